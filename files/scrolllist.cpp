// The scroll list.
#include "files/scrolllist.h"

void ResetScrollList() {}

int16_t HandleScrollList() { return 0; }
