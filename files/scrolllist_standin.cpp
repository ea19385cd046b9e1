// TEMPORARY STAND-IN, removed when the scroll list's drawing is merged:
// DefineScrollList and RedefineScrollList that build the items and mark the
// level as having a list, but draw nothing (no lines, no scroll bar).
#include "files/scrolllist_standin.h"

#include "controls/topmenu.h"
#include "files/scrolllist.h"
#include "files/selector.h"

int16_t iTopItem = 0;
int16_t iView = 0;

namespace {
int16_t iStandInX = 0, iStandInY = 0;
}  // namespace

int16_t DefineScrollList(int16_t x, int16_t y, const char* mask, int16_t view) {
    iStandInX = x;
    iStandInY = y;
    iView = view;
    iActiveLine = -1;
    iTopItem = 0;
    iSLDefined[iLevel] = 1;
    return BuildFileList(mask);
}

int16_t RedefineScrollList(const char* mask) { return DefineScrollList(iStandInX, iStandInY, mask, iView); }
