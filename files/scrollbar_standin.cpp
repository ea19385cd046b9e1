// TEMPORARY STAND-IN, deleted when the scroll bars land: CreateScrollBar
// records the slot and notifies its owner of the preset position, so that
// the New dialog links and opens; no bar is drawn and none reacts.
#include "files/scrollbar.h"

void CreateScrollBar(int16_t x, int16_t y, int16_t length, int16_t page, int16_t total, int16_t step,
                     int16_t orientation, int16_t dragMode, ScrollCallback callback) {
    ScrollBarRec& bar = ScrollBars[iLevel][iScrollBar];
    bar.state = -1;
    bar.orientation = orientation;
    bar.total = total;
    bar.page = page;
    bar.step = step;
    bar.dragMode = dragMode;
    bar.callback = callback;
    if (callback) callback(bar.position);
}
