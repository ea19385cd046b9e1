// The scroll list.
//
// Sections: state; items; defining and drawing; the mouse and levels; focus
// and keys.
#include "files/scrolllist.h"

#include <algorithm>
#include <cstring>

#include "controls/msgbox.h"
#include "controls/topmenu.h"
#include "core/dispatch.h"
#include "core/frames.h"
#include "core/int16.h"
#include "core/levels.h"
#include "core/startup.h"
#include "files/dosfile.h"
#include "files/scrollbar.h"
#include "files/selector.h"
#include "gfx/draw.h"
#include "gfx/text.h"
#include "input/events.h"
#include "input/mouse.h"

// ---- State ------------------------------------------------------------------------------

int16_t iSLDefined[MAX_LEVEL_NUM] = {};
int16_t iSLHeld[MAX_LEVEL_NUM] = {};
int16_t iActiveLine = -1;
int16_t iLastItem = -1;
SLItem* pCurItem = nullptr;
int16_t iView = SL_MIN_VIEW;
int16_t iTopItem = 0;
int16_t iSLX = 0, iSLY = 0;
Rect SLLineRect[MAX_SL_VIEW_NUM] = {};
Rect SLRect = {};

void ResetScrollListState() {
    // The items of an earlier machine went with its memory: forgotten, never
    // given back.
    pCurItem = nullptr;
    iLastItem = -1;
    iActiveLine = -1;
    for (int16_t l = 0; l < MAX_LEVEL_NUM; ++l) iSLDefined[l] = iSLHeld[l] = 0;
    iView = SL_MIN_VIEW;
    iTopItem = 0;
    iSLX = iSLY = 0;
    for (Rect& line : SLLineRect) line = {};
    SLRect = {};
}

namespace {

constexpr int16_t SL_BAR = 0;  // the list's scroll bar slot
constexpr int16_t SL_WHEEL_LINES = 3;
constexpr uint8_t SL_INK = COLOR_BLACK, SL_PAPER = COLOR_HIGHLIGHT;
// A line below the last item. As wide as a line, so that a redraw covers
// every pixel of a highlight drawn there before.
constexpr char BLANK_LINE[SL_TEXT_LEN + 1] = "              ";
static_assert(sizeof(BLANK_LINE) == SL_TEXT_LEN + 1);

constexpr const char* VIEW_ERROR =
    "SL iView must be : (7,4,4 - depends on iSystemFontHeight ( 8,14,16)\n"
    "\t <= iView < MAX_SL_VIEW_NUM - 1\n";

bool ListHere() { return iSLDefined[iLevel] != 0; }

void DrawLineFrame(int16_t line) {
    const Rect& r = SLLineRect[line];
    MouseHide();
    DrawFocusFrame(I16(r.x1 + 1), I16(r.y1 + 1), I16(r.x2 - 1), I16(r.y2 - 1));
    MouseShow();
}

// Removes the highlight, scrolls to `top` when asked, and highlights `line`.
void MoveHighlight(bool scroll, int16_t top, int16_t line) {
    MouseHide();
    ClearActiveSLpoint();
    if (scroll) {
        iScrollBar = SL_BAR;
        SetScrollPos(top, SB_SET);
    }
    SetActiveSLpoint(line);
    MouseShow();
}

}  // namespace


// ---- Items ---------------------------------------------------------------------------------

int16_t AppendSLItem(int16_t kind, const char* name, const char* text) {
    auto* item = static_cast<SLItem*>(AllocBlock(sizeof(SLItem)));
    if (item == nullptr) {
        AskLowMemory("Not enough SL memory. Exit ?");
        return 0;
    }
    std::memset(item, 0, sizeof(SLItem));
    item->kind = kind;
    if (name != nullptr) std::strncpy(item->name, name, sizeof(item->name) - 1);
    std::memset(item->text, ' ', SL_TEXT_LEN);
    if (text != nullptr) std::memcpy(item->text, text, std::min<size_t>(std::strlen(text), SL_TEXT_LEN));
    // Appending always happens at the end; the cursor may have wandered.
    SLItem* last = MoveToSLItem(iLastItem);
    item->index = static_cast<int16_t>(iLastItem + 1);
    item->previous = last;
    if (last != nullptr) last->next = item;
    iLastItem = item->index;
    pCurItem = item;
    return 1;
}

SLItem* MoveToSLItem(int16_t index) {
    if (pCurItem == nullptr || index < 0 || index > iLastItem) return nullptr;
    while (pCurItem->index > index && pCurItem->previous != nullptr) pCurItem = pCurItem->previous;
    while (pCurItem->index < index && pCurItem->next != nullptr) pCurItem = pCurItem->next;
    return pCurItem;
}

void FreeScrollList() {
    // There is one list at a time: a level that does not hold it (a message
    // box over the load box, say) must not release what the level below shows.
    if (iSLHeld[iLevel] == 0) return;
    iSLHeld[iLevel] = 0;
    SLItem* item = MoveToSLItem(iLastItem);
    while (item != nullptr) {
        SLItem* previous = item->previous;  // taken before the block goes
        FreeBlock(item);
        item = previous;
    }
    pCurItem = nullptr;
    iLastItem = -1;
}

// ---- Defining and drawing -------------------------------------------------------------------

int16_t SLMinView() { return iSystemFontHeight <= 8 ? SL_MIN_VIEW_SMALL_FONT : SL_MIN_VIEW; }

int16_t DefineScrollList(int16_t x, int16_t y, const char* mask, int16_t view) {
    if (view < SLMinView() || view >= MAX_SL_VIEW_NUM - 1) FatalExit(VIEW_ERROR);
    // A rebuild that runs out of memory has already replaced the items the
    // level showed: those made are shown, so that a line always shows the
    // item it stands for. A first build that fails draws nothing.
    const bool shown = ListHere();
    const int16_t built = BuildFileList(mask);
    if (!built && !shown) return 0;

    MouseHide();
    iSLX = x;
    iSLY = y;
    iView = view;
    iActiveLine = -1;
    iTopItem = 0;
    iSLDefined[iLevel] = 1;

    const int16_t h = iSystemFontHeight;
    const int16_t right = I16(x + SL_TEXT_PIXELS);
    for (int16_t i = 0; i < view; ++i)
        SetRect(x, I16(y + i * h), right, I16(y + (i + 1) * h), &SLLineRect[i]);
    const int16_t bottom = I16(y + view * h);
    SetRect(x, y, right, bottom, &SLRect);

    SetColor(COLOR_HIGHLIGHT);
    FillBar(I16(x - 3), I16(y - 3), I16(right + 3), I16(bottom + 3));
    DrawSunkenFrame(I16(x - 1), I16(y - 1), I16(right + 1), I16(bottom + 1));

    iScrollBar = SL_BAR;
    CreateScrollBar(I16(right + 6), I16(y - 4), I16(h * view + 9), view,
                    std::max<int16_t>(I16(iLastItem + 1), view), 1, SB_VERTICAL, SB_DRAG_OUTLINE,
                    DrawScrollList);
    ScrollBars[iLevel][SL_BAR].state = 1;
    MouseShow();
    return built;
}

int16_t RedefineScrollList(const char* mask) { return DefineScrollList(iSLX, iSLY, mask, iView); }

void DrawScrollList(int16_t top) {
    if (top > iLastItem - iView + 1) top = I16(iLastItem - iView + 1);
    if (top < 0) top = 0;
    iTopItem = top;
    MouseHide();
    SLItem* item = MoveToSLItem(top);
    SetTextColors(SL_INK, SL_PAPER);
    for (int16_t i = 0; i < iView; ++i) {
        const Rect& r = SLLineRect[i];
        if (i > iLastItem || item == nullptr) {
            DrawText(BLANK_LINE, r.x1, r.y1);
            continue;
        }
        DrawText(item->text, r.x1, r.y1);
        if (item->next != nullptr) item = pCurItem = item->next;
    }
    // The text covered the highlight.
    if (iActiveLine >= 0) DrawLineFrame(iActiveLine);
    MouseShow();
}

// ---- The mouse and levels ------------------------------------------------------------------

void ResetScrollList() {
    iActiveLine = -1;
    iSLDefined[iLevel] = 0;
}

int16_t HandleScrollList() {
    if (!ListHere()) return 0;
    // The wheel over the list scrolls it WHEEL_LINES lines a notch; the
    // highlight stays on its line.
    if (IsWheelTurned(0)) {
        if (!PointInRect(&SLRect)) return 0;
        iScrollBar = SL_BAR;
        SetScrollPos(I16(iTopItem + SL_WHEEL_LINES * iWheel[0]), SB_SET);
        return 1;
    }
    if (IsLeftPressed(0) && PointInRect(&SLRect)) {
        int16_t line = 0;
        while (line < iView - 1 && !PointInRect(&SLLineRect[line])) ++line;
        if (line == iActiveLine) return 1;
        MouseHide();
        SetFocus(FOCUS_SL, line, 0);
        MouseShow();
        return 1;
    }
    if (IsLeftReleased(0) && PointInRect(&SLRect) && iActiveLine >= 0) {
        ActivateSLItem();
        return 1;
    }
    return 0;
}

void CloseScrollList() {
    FreeScrollList();
    iSLDefined[iLevel] = 0;
}

// ---- Focus and keys ----------------------------------------------------------------------------

void SetActiveSLpoint(int16_t line) {
    if (line < 0 || line >= iView) FatalExit("SetActiveSLpoint\n");
    iActiveLine = line;
    DrawLineFrame(line);
}

void ClearActiveSLpoint() {
    if (iActiveLine < 0) return;
    DrawLineFrame(iActiveLine);
    iActiveLine = -1;
}

int16_t SLLineDown() {
    if (!ListHere()) return 0;
    const int16_t line = iActiveLine;
    if (line < iView - 1)
        MoveHighlight(false, 0, I16(line + 1));  // also onto a line below the last item
    else if (iTopItem + line < iLastItem)
        MoveHighlight(true, I16(iTopItem + 1), line);
    return 1;
}

int16_t SLLineUp() {
    if (!ListHere()) return 0;
    const int16_t line = iActiveLine;
    if (line > 0)
        MoveHighlight(false, 0, I16(line - 1));
    else if (iTopItem > 0)
        MoveHighlight(true, I16(iTopItem - 1), 0);
    return 1;
}

int16_t SLPageDown() {
    if (!ListHere()) return 0;
    const int16_t next = iTopItem + iView < iLastItem ? I16(iTopItem + iView) : I16(iLastItem - iView + 1);
    MoveHighlight(true, next, I16(iView - 1));
    return 1;
}

int16_t SLPageUp() {
    if (!ListHere()) return 0;
    if (iTopItem >= iView)
        MoveHighlight(true, I16(iTopItem - iView), 0);
    else
        MoveHighlight(iTopItem > 0, 0, 0);
    return 1;
}

int16_t SLHome() {
    if (!ListHere()) return 0;
    MoveHighlight(true, 0, 0);
    return 1;
}

int16_t SLEnd() {
    if (!ListHere()) return 0;
    MoveHighlight(true, I16(iLastItem - iView + 1), I16(iView - 1));
    return 1;
}
