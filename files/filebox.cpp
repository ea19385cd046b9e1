// The file-name boxes.
#include "files/filebox.h"

#include <cstdio>
#include <cstring>

#include "controls/inputstring.h"
#include "controls/topmenu.h"
#include "core/dispatch.h"
#include "core/frames.h"
#include "core/int16.h"
#include "core/levels.h"
#include "core/startup.h"
#include "files/scrolllist.h"
#include "files/selector.h"
#include "gfx/text.h"
#include "input/mouse.h"

// FileNameBox stores the caller's pointer here even when it is null, though its field is then
// defined with an empty string. LoadFileNameBox stores the mask before it knows whether the screen
// could be saved.
const char* pFileNameText = nullptr;

namespace {

constexpr int16_t NAME_VIEW = 28, NAME_MAX = 48;  // the save box's field
constexpr int16_t MASK_VIEW = 23, MASK_MAX = 33;  // the load box's field
constexpr int16_t DIR_TITLE_WIDTH = 29;
constexpr int16_t LIST_VIEW = 7;

// The title as shown, at most FILE_TITLE_LEN characters: a longer one keeps
// its head and its tail around "...". Built straight into the buffer, so no
// title, however long, is copied whole.
void ShortTitle(char* buffer, const char* title) {
    const size_t length = std::strlen(title);
    if (length <= static_cast<size_t>(FILE_TITLE_LEN)) {
        std::snprintf(buffer, FILE_TITLE_SIZE, "%s", title);
        return;
    }
    // With FILE_TITLE_LEN 31 and FILE_TITLE_KEEP 15 the tail is 13 characters. A 40-character
    // title shows characters 0..14, then "...", then characters 27..39, which is exactly 31
    // characters.
    const size_t tail = FILE_TITLE_LEN - FILE_TITLE_KEEP - 3;
    std::snprintf(buffer, FILE_TITLE_SIZE, "%.*s...%s", static_cast<int>(FILE_TITLE_KEEP), title,
                  title + length - tail);
}

}  // namespace

int16_t FileNameBox(int16_t x, int16_t y, const char* title, const char* text) {
    const int16_t fh = iSystemFontHeight, cw = iSystemFontWidth;
    Rect& box = LevelBox[iLevel];
    SetRect(x, y, I16(x + 37 * cw), I16(y + 7 * fh), &box);
    // The rectangle goes into LevelBox[iLevel] first because SaveLevelArea saves the screen under
    // it. On failure nothing has been drawn yet.
    if (!SaveLevelArea(&box)) return 0;
    MouseHide();
    DrawPanel(box.x1, box.y1, box.x2, box.y2);

    char shown[FILE_TITLE_SIZE];
    ShortTitle(shown, title != nullptr ? title : "");
    SetTextColors(0, 7);
    DrawText(shown, I16(x + 3 * cw), I16(y + fh / 2));

    // iCurIS picks slot 0 for the field that DefineInputString defines next.
    pFileNameText = text;
    iCurIS = 0;
    DefineInputString(text != nullptr ? text : "", I16(x + 6 * cw), I16(y + 2 * fh), NAME_VIEW, NAME_MAX);

    // With a 16-pixel font the button row sits at y + 96 - 3 - 12 = y + 81, inside the box's
    // bottom at y + 112.
    DefineOkCancelButtons(I16(y + 6 * fh - 3 - 3 * fh / 4), TM_MENU);
    SetFocus(FOCUS_TM, 0, 0);
    MouseShow();
    return 1;
}

int16_t SaveFileNameBox(int16_t x, int16_t y, const char* title, const char* text) {
    char dir[PATH_SIZE];
    GetCurrentPath(dir, sizeof dir);
    char whole[SAVE_TITLE_SIZE];
    // The directory follows the title directly. snprintf cuts the pair to SAVE_TITLE_SIZE - 1
    // characters, and ShortTitle later keeps its head and tail.
    std::snprintf(whole, sizeof whole, "%s%s", title != nullptr ? title : "", dir);
    return FileNameBox(x, y, whole, text);
}

int16_t LoadFileNameBox(int16_t x, int16_t y, const char* mask) {
    const int16_t fh = iSystemFontHeight, cw = iSystemFontWidth;
    pFileNameText = mask;
    Rect& box = LevelBox[iLevel];
    SetRect(x, y, I16(x + 34 * cw), I16(y + 14 * fh + 1), &box);
    if (!SaveLevelArea(&box)) return 0;
    MouseHide();
    DrawPanel(x, y, I16(x + 34 * cw), I16(y + 14 * fh));

    SetTextColors(0, 7);
    DrawText("Load file name :", I16(x + 3 * cw), I16(y + fh / 2));
    iCurIS = 0;
    DefineInputString(mask, I16(x + 6 * cw), I16(y + 2 * fh), MASK_VIEW, MASK_MAX);
    DrawDirTitle(I16(x + 3 * cw), I16(y + 3 * fh / 2 + 2 * fh + 3), DIR_TITLE_WIDTH);
    MouseShow();

    // The pointer is shown while the list is built. When building fails, the level already pushed
    // is closed again.
    if (!DefineScrollList(I16(x + 6 * cw), I16(y + 5 * fh + 3), mask, LIST_VIEW)) {
        CloseLevel();
        return 0;
    }
    MouseHide();
    const int16_t bx = I16(x + 24 * cw), by = I16(y + 9 * fh - fh / 4);
    // iTMIndex chooses the slot that each DefineTMButton fills. Slot 0 is the menu button; slot 1,
    // placed 2 * (fh + 3) pixels lower, closes the box.
    iTMIndex = 0;
    DefineTMButton(bx, by, ButtonTexts[0], TM_MENU);
    iTMIndex = 1;
    DefineTMButton(bx, I16(by + 2 * (fh + 3)), ButtonTexts[1], TM_CLOSE);
    SetFocus(FOCUS_IS, 1, 0);
    MouseShow();
    return 1;
}
