// Scroll bars.
#include "files/scrollbar.h"

ScrollBarRec ScrollBars[MAX_LEVEL_NUM][MAX_SCROLL_BARS] = {};
int16_t iScrollBar = 0;

void ResetScrollBars() {
    for (ScrollBarRec& bar : ScrollBars[iLevel]) bar.state = -2;
}

int16_t HandleScrollBars() { return 0; }
