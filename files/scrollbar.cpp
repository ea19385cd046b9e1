// Scroll bars.
#include "files/scrollbar.h"

void ResetScrollBars() {}

int16_t HandleScrollBars() { return 0; }
