// The critical-error box.
#include "controls/critbox.h"

#include <cstdio>

#include "controls/msgbox.h"
#include "controls/topmenu.h"
#include "core/dispatch.h"
#include "core/frames.h"
#include "core/int16.h"
#include "core/levels.h"
#include "core/resources.h"
#include "core/startup.h"
#include "gfx/text.h"
#include "input/events.h"
#include "input/hooks.h"
#include "input/mouse.h"

int16_t iCritErrorAnswer = 0;

namespace {

constexpr int16_t LAST_LEVEL = MAX_LEVEL_NUM - 1;
constexpr int16_t BOX_WIDTH_CHARS = 32;
constexpr int16_t BOX_HEIGHT_LINES = 8;

// Every answer passes through here so that a caller who finds iCriticalBox set can read the final
// outcome from iCritErrorAnswer.
int16_t Answer(int16_t answer) {
    iCritErrorAnswer = answer;
    return answer;
}

}  // namespace

int16_t CriticalErrorBox() {
    // This is set before any early return, so it stays set on every path.
    iCriticalBox = 1;
    if (pStdCursor != nullptr) SetPointerShape(pStdCursor);
    const auto ax = static_cast<uint16_t>(iCritErrorAX);
    // The low byte of the word is the drive number counted from A. For example, ax = 0x0002 gives
    // "Drive C:".
    if (ax & CRIT_NOT_DISK) {
        MessageBoxPrintf("Unrecognized Device Error.");
        return Answer(0);
    }
    char text[CRIT_TEXT_SIZE];
    std::snprintf(text, sizeof text, "Disk Error on Drive %c:", static_cast<char>('A' + (ax & 0xFF)));
    // With every level in use there is no room for the box: the fault is
    // ignored and the DOS call fails as DOS reports it.
    if (iLevel >= LAST_LEVEL) return Answer(0);
    ClearFocus();
    PushPath();

    const int16_t fh = iSystemFontHeight, cw = iSystemFontWidth;
    // The box is 32 characters wide and 8 lines tall, centred vertically. For example, with fh = 8
    // it spans iMaxY/2 - 32 to iMaxY/2 + 32.
    const int16_t x1 = I16(13 * fh), y1 = I16(iMaxY / 2 - 4 * fh);
    Rect& box = LevelBox[iLevel];
    SetRect(x1, y1, I16(x1 + BOX_WIDTH_CHARS * cw), I16(y1 + BOX_HEIGHT_LINES * fh), &box);
    MouseHide();
    SaveLevelArea(&box);  // the reserve serves while iCriticalBox is set
    DrawPanel(box.x1, box.y1, box.x2, box.y2);

    SetTextColors(0, 7);
    DrawText("      System    Error     ", I16(x1 + 23), I16(y1 + 6));
    DrawText(text, I16(x1 + 6 * cw), I16(y1 + 2 * fh));
    DrawText("Retry ?", I16(x1 + 6 * cw + 60), I16(y1 + 2 * fh + 20));

    // The button row sits one and a half button heights (fh + 3 each) above the box's bottom.
    DefineOkCancelButtons(I16(box.y2 - (fh + 3) - (fh + 3) / 2), TM_CLOSE);
    SelectTMButton(0);
    MouseShow();
    // OK gives 1 (retry) and Cancel gives 0 (ignore).
    return Answer(WaitForOkOrCancel());
}
