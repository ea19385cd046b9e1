// Input strings.
//
// Sections: state; drawing; editing steps; keys; mouse; definition and
// activity; dispatch; focus scans.
#include "controls/inputstring.h"

#include <cstring>

#include "core/dispatch.h"
#include "core/frames.h"
#include "core/resources.h"
#include "core/startup.h"
#include "gfx/draw.h"
#include "gfx/text.h"
#include "input/events.h"
#include "input/mouse.h"

// ---- State -----------------------------------------------------------------------

char ISText[MAX_IS_NUM][IS_BUF_LEN];
int16_t iISLength[MAX_IS_NUM];
int16_t iISFirst[MAX_IS_NUM];
int16_t iISCaret[MAX_IS_NUM];
int16_t iISViewLen[MAX_IS_NUM];
int16_t iISMaxLen[MAX_IS_NUM];
Rect ISRect[MAX_IS_NUM];
int16_t iISState[MAX_LEVEL_NUM][MAX_IS_NUM];

int16_t iCurIS = 0;
int16_t iISSelEnd = IS_NO_SELECTION;
int16_t iISCursor = 0;

void ResetInputStringState() {
    iCurIS = 0;
    iISSelEnd = IS_NO_SELECTION;
    iISCursor = 0;
}


namespace {

// Key words the field acts on (scan code high, character low; the grey
// cursor block gives E0h as the character).
constexpr uint16_t WORD_LEFT = 0x4B00, WORD_LEFT_GREY = 0x4BE0;
constexpr uint16_t WORD_RIGHT = 0x4D00, WORD_RIGHT_GREY = 0x4DE0;
constexpr uint16_t WORD_DELETE = 0x5300, WORD_DELETE_GREY = 0x53E0;
constexpr uint16_t WORD_BACKSPACE = 0x0E08;
constexpr uint16_t WORD_HOME = 0x4700, WORD_HOME_GREY = 0x47E0;
constexpr uint16_t WORD_END = 0x4F00, WORD_END_GREY = 0x4FE0;
// Keys left to the top menu and the focus ring.
constexpr uint16_t WORD_ENTER = 0x1C0D, WORD_ESC = 0x011B;
constexpr uint16_t WORD_TAB = 0x0F09, WORD_SHIFT_TAB = 0x0F00;
constexpr uint8_t GREY_KEY_CHAR = 0xE0;
constexpr uint8_t FIRST_TYPED_CHAR = 31;  // 31..255 are typed into the field

int16_t Min(int16_t a, int16_t b) { return a < b ? a : b; }

// Columns of the view that hold text (the caret and the selection never go
// past them).
int16_t VisibleLength(int16_t slot) { return iISLength[slot] - iISFirst[slot]; }

void DrawISCell(int16_t slot, int16_t column) {
    const int16_t index = iISFirst[slot] + column;
    char cell[2] = {' ', 0};
    if (index >= 0 && index < iISLength[slot]) cell[0] = ISText[slot][index];
    DrawText(cell, static_cast<int16_t>(ISRect[slot].x1 + IS_CHAR_WIDTH * column),
             ISRect[slot].y1);
}

// The caret's place for the current slot's caret column.
int16_t CaretPixelX() {
    return static_cast<int16_t>(ISRect[iCurIS].x1 + IS_CHAR_WIDTH * iISCaret[iCurIS]);
}

void ShowCaretAtColumn() { MoveCaret(CaretPixelX(), ISRect[iCurIS].y1); }

// Scrolls the view right by the step after the caret went past the right
// edge; near the maximum length only as far as to show index M - 1.
void ScrollPastRightEdge() {
    int16_t& f = iISFirst[iCurIS];
    int16_t& col = iISCaret[iCurIS];
    const int16_t v = iISViewLen[iCurIS], m = iISMaxLen[iCurIS];
    const int16_t s = ISScrollStep(iCurIS);
    if (f + v + s >= m - 1) {
        col = static_cast<int16_t>(col - (m - v - f - 1));
        f = static_cast<int16_t>(m - v);
    } else {
        f = static_cast<int16_t>(f + s);
        col = static_cast<int16_t>(col - (s - 1));
    }
}

// Removes `count` characters at `index` of the current slot (its zero moves
// along).
void RemoveChars(int16_t index, int16_t count) {
    char* text = ISText[iCurIS];
    const int16_t n = iISLength[iCurIS];
    std::memmove(text + index, text + index + count, static_cast<size_t>(n - index - count + 1));
    iISLength[iCurIS] = static_cast<int16_t>(n - count);
}

void DropSelectionAndRedraw() {
    iISSelEnd = IS_NO_SELECTION;
    DrawISText();
}

}  // namespace

int16_t ISScrollStep(int16_t slot) {
    return static_cast<int16_t>(Min(iISViewLen[slot], IS_STEP) - 1);
}

// ---- Drawing ------------------------------------------------------------------------

void DrawISText() {
    MouseHide();
    SetTextColors(IS_INK, IS_PAPER);
    for (int16_t column = 0; column < iISViewLen[iCurIS]; ++column) DrawISCell(iCurIS, column);
    MouseShow();
}

void DrawISRange(int16_t a, int16_t b, int16_t selected) {
    if (a > b) {
        const int16_t t = a;
        a = b;
        b = t;
    }
    b = Min(b, VisibleLength(iCurIS));
    if (a < 0) a = 0;
    MouseHide();
    if (selected)
        SetTextColors(IS_SEL_INK, IS_SEL_PAPER);
    else
        SetTextColors(IS_INK, IS_PAPER);
    for (int16_t column = a; column < b; ++column) DrawISCell(iCurIS, column);
    MouseShow();
}

// ---- Editing steps ------------------------------------------------------------------

void SetISSelection(int16_t p) {
    const int16_t caret = iISCaret[iCurIS];
    const int16_t old = iISSelEnd;
    if (p < 0) {
        if (old >= 0) DrawISRange(caret, old, 0);
        iISSelEnd = IS_NO_SELECTION;
        return;
    }
    p = Min(p, VisibleLength(iCurIS));
    if (old >= 0) {
        // Both ends share the caret: what was selected and is no longer lies
        // between the new end and the old one when both are on the same side
        // and the old end was farther, else it is the whole old range.
        const bool same_side = (old >= caret && p >= caret) || (old <= caret && p <= caret);
        if (!same_side)
            DrawISRange(caret, old, 0);
        else if ((old > caret && old > p) || (old < caret && old < p))
            DrawISRange(p, old, 0);
    }
    DrawISRange(caret, p, 1);
    iISSelEnd = p;
}

void DeleteISSelection() {
    if (iISSelEnd < 0) return;
    const int16_t caret = iISCaret[iCurIS];
    const int16_t lo = Min(caret, iISSelEnd);
    const int16_t hi = caret > iISSelEnd ? caret : iISSelEnd;
    iISCaret[iCurIS] = lo;
    RemoveChars(static_cast<int16_t>(iISFirst[iCurIS] + lo), static_cast<int16_t>(hi - lo));
    DropSelectionAndRedraw();
}

void ISEnd() {
    int16_t& f = iISFirst[iCurIS];
    int16_t& col = iISCaret[iCurIS];
    const int16_t n = iISLength[iCurIS], v = iISViewLen[iCurIS], m = iISMaxLen[iCurIS];
    const int16_t s = ISScrollStep(iCurIS);
    if (n <= v) {
        f = 0;
        col = n;
    } else if (n + v >= m) {
        f = static_cast<int16_t>(m - v);
        col = static_cast<int16_t>(n - f);
    } else {
        // The text ends s columns before the right edge.
        col = static_cast<int16_t>(v - s);
        f = static_cast<int16_t>(n - col);
    }
    DropSelectionAndRedraw();
}

// ---- Keys --------------------------------------------------------------------------------

int16_t ISKey(uint16_t key) {
    const uint8_t ch = static_cast<uint8_t>(key & 0xFF);
    const bool listed = key == WORD_LEFT || key == WORD_LEFT_GREY || key == WORD_RIGHT ||
                        key == WORD_RIGHT_GREY || key == WORD_DELETE || key == WORD_DELETE_GREY ||
                        key == WORD_BACKSPACE || key == WORD_HOME || key == WORD_HOME_GREY ||
                        key == WORD_END || key == WORD_END_GREY;
    // Keys the field does not know go on along the chain with the caret
    // left blinking as it was.
    if (!listed && ((ch == GREY_KEY_CHAR && (key >> 8) != 0) || ch < FIRST_TYPED_CHAR)) return 0;

    CaretOff();
    int16_t& f = iISFirst[iCurIS];
    int16_t& col = iISCaret[iCurIS];
    const int16_t v = iISViewLen[iCurIS], m = iISMaxLen[iCurIS];
    const int16_t s = ISScrollStep(iCurIS);

    if (key == WORD_LEFT || key == WORD_LEFT_GREY) {
        if (f == 0 && col == 0) {
            Beep();
        } else {
            if (col > 0) {
                --col;
            } else if (f < s) {
                // The view goes back to the start; the caret stays before the
                // same character.
                col = f;
                f = 0;
            } else {
                f = static_cast<int16_t>(f - s);
                col = s;
            }
            DropSelectionAndRedraw();
        }
    } else if (key == WORD_RIGHT || key == WORD_RIGHT_GREY) {
        if (f + col >= m - 1 || f + col >= iISLength[iCurIS]) {
            Beep();
        } else {
            if (col == v)
                ScrollPastRightEdge();
            else
                ++col;
            DropSelectionAndRedraw();
        }
    } else if (key == WORD_DELETE || key == WORD_DELETE_GREY) {
        DeleteISSelection();
        if (f + col >= iISLength[iCurIS]) {
            Beep();
        } else {
            RemoveChars(static_cast<int16_t>(f + col), 1);
            DrawISText();
        }
    } else if (key == WORD_BACKSPACE) {
        if (f == 0 && col == 0) {
            Beep();
        } else {
            RemoveChars(static_cast<int16_t>(f + col - 1), 1);
            if (col > 0) {
                --col;
            } else if (f < s) {
                col = static_cast<int16_t>(f - 1);
                f = 0;
            } else {
                f = static_cast<int16_t>(f - s);
                col = static_cast<int16_t>(s - 1);
            }
            // The selection is dropped, not deleted.
            DropSelectionAndRedraw();
        }
    } else if (key == WORD_HOME || key == WORD_HOME_GREY) {
        f = 0;
        col = 0;
        DropSelectionAndRedraw();
    } else if (key == WORD_END || key == WORD_END_GREY) {
        if (iISLength[iCurIS] == 0)
            Beep();
        else
            ISEnd();
    } else {
        DeleteISSelection();
        const int16_t n = iISLength[iCurIS];
        if (n >= m - 1) {
            Beep();
        } else {
            char* text = ISText[iCurIS];
            const int16_t at = static_cast<int16_t>(f + col);
            std::memmove(text + at + 1, text + at, static_cast<size_t>(n - at + 1));
            text[at] = static_cast<char>(ch);
            if (col == v)
                ScrollPastRightEdge();
            else
                ++col;
            iISLength[iCurIS] = static_cast<int16_t>(n + 1);
            DrawISText();
        }
    }
    ShowCaretAtColumn();
    return 1;
}

// ---- Mouse ---------------------------------------------------------------------------------

int16_t ISColumnAt() {
    const int16_t x = ISRect[iCurIS].x1;
    if (iMouseX[0] < x) return 0;
    return Min(static_cast<int16_t>((iMouseX[0] - x) / IS_CHAR_WIDTH),
               static_cast<int16_t>(iISViewLen[iCurIS] - 1));
}

void ISMouseSelect() {
    int16_t last = ISColumnAt();
    iISCaret[iCurIS] = Min(last, VisibleLength(iCurIS));
    ShowCaretAtColumn();
    MarkEventHandled();
    // The field's own loop until the left action ends: the view does not
    // scroll, so the selection covers at most the visible characters.
    while (!IsLeftReleased(0)) {
        if (!TakeEvent()) continue;
        if (iIsMouse[0]) {
            const int16_t column = ISColumnAt();
            if (column != last) {
                last = column;
                CaretOff();
                SetISSelection(Min(VisibleLength(iCurIS), column));
                CaretOn();
            }
        }
        MarkEventHandled();
    }
}

// ---- Definition and activity ------------------------------------------------------------

void DefineInputString(const char* text, int16_t x, int16_t y, int16_t viewLen,
                       int16_t maxLen) {
    if (maxLen < IS_STEP || maxLen > MAX_IS_LEN)
        FatalExit("DefineInputString length conflict with IS_STEP or MAX_IS_LEN\n");
    if (viewLen < MIN_IS_VIEW) FatalExit("DefineInputString view length must greater or equal 2\n");

    // Redefining the active field (a name put into it) takes its caret and
    // selection along, so neither is left behind at the old place.
    const bool active = iISState[iLevel][iCurIS] == IS_ACTIVE;
    if (active) {
        CaretOff();
        iISSelEnd = IS_NO_SELECTION;
    }

    const int16_t fh = iSystemFontHeight;
    SetRect(x, y, static_cast<int16_t>(x + IS_CHAR_WIDTH * viewLen), static_cast<int16_t>(y + fh),
            &ISRect[iCurIS]);
    iISMaxLen[iCurIS] = maxLen;
    iISViewLen[iCurIS] = viewLen;
    if (!active) iISState[iLevel][iCurIS] = IS_IDLE;

    // The text is cut to what the field may hold; the source may be the
    // slot's own buffer (RedefineIS).
    char copy[IS_BUF_LEN];
    const size_t n = strnlen(text, static_cast<size_t>(maxLen - 1));
    std::memcpy(copy, text, n);
    copy[n] = 0;
    std::memcpy(ISText[iCurIS], copy, n + 1);
    const int16_t len = static_cast<int16_t>(n);
    iISFirst[iCurIS] = len > viewLen ? static_cast<int16_t>(len - viewLen) : 0;
    iISCaret[iCurIS] = static_cast<int16_t>(len - iISFirst[iCurIS]);
    iISLength[iCurIS] = len;

    MouseHide();
    SetColor(IS_PAPER);
    FillBar(x, y, static_cast<int16_t>(x + IS_CHAR_WIDTH * viewLen), static_cast<int16_t>(y + fh));
    DrawISText();
    DrawSunkenFrame(x, y, static_cast<int16_t>(x + IS_CHAR_WIDTH * viewLen),
                    static_cast<int16_t>(y + fh - 1));
    MouseShow();
    if (active) ShowCaretAtColumn();
}

void RedefineIS(const char* text) {
    DefineInputString(text, ISRect[iCurIS].x1, ISRect[iCurIS].y1, iISViewLen[iCurIS],
                      iISMaxLen[iCurIS]);
}

void SetISActivity(int16_t select) {
    if (iISState[iLevel][iCurIS] == IS_UNDEFINED) FatalExit("SetISActivity\n");
    RedefineIS(ISText[iCurIS]);
    // A field that was active already got its caret back from the
    // redefinition; DefineCaret below starts from "not drawn", so the caret
    // must be off the screen first or it would be drawn a second time
    // (exclusive-or: gone while it counts as shown).
    CaretOff();
    iISState[iLevel][iCurIS] = IS_ACTIVE;
    if (select == 1) {
        ISEnd();
        SetISSelection(0);
    }
    DefineCaret(CaretPixelX(), ISRect[iCurIS].y1, 1, 0);
}

void DeactivateIS() {
    // An idle slot has neither the caret nor the selection (both belong to
    // the active one), so only an active slot gives them up.
    if (iISState[iLevel][iCurIS] != IS_ACTIVE) return;
    UndefineCaret();
    SetISSelection(IS_NO_SELECTION);
    iISState[iLevel][iCurIS] = IS_IDLE;
}

void ResetISLevel() {
    for (int16_t slot = 0; slot < MAX_IS_NUM; ++slot) iISState[iLevel][slot] = IS_UNDEFINED;
    UndefineCaret();
    // Closing a level puts the standard pointer back; the flag follows it.
    iISCursor = 0;
}

// ---- Dispatch -----------------------------------------------------------------------------

int16_t ISHitTest() {
    for (int16_t slot = 0; slot < MAX_IS_NUM; ++slot)
        if (iISState[iLevel][slot] != IS_UNDEFINED && PointInRect(&ISRect[slot])) return slot;
    return -2;
}

int16_t ISEvent() {
    if (IsMouseMoved(0)) {
        const int16_t i = ISHitTest();
        if (i >= 0 && iISCursor == 0) {
            SetPointerShape(&ISCursor);
            iISCursor = 1;
            return 1;
        }
        if (i < 0 && iISCursor == 1) {
            SetPointerShape(pStdCursor);
            iISCursor = 0;
            return 1;
        }
    }
    // A press reaches a field only after the pointer came onto it with no
    // button down.
    if (IsLeftPressed(0) && iISCursor == 1) {
        const int16_t i = ISHitTest();
        if (i >= 0) {
            SetFocus(FOCUS_IS, 0, i);
            iCurIS = i;
            ISMouseSelect();
            return 1;
        }
        SetPointerShape(pStdCursor);
        iISCursor = 0;
        return 1;
    }
    if (iIsMouse[0]) return 0;
    const uint16_t key = static_cast<uint16_t>(iKeyCode[0]);
    if (key == WORD_ENTER || key == WORD_ESC || key == WORD_TAB || key == WORD_SHIFT_TAB) return 0;
    for (int16_t slot = 0; slot < MAX_IS_NUM; ++slot) {
        if (iISState[iLevel][slot] == IS_ACTIVE) {
            iCurIS = slot;
            return ISKey(key);
        }
    }
    return 0;
}

// ---- Focus scans -----------------------------------------------------------------------------

int16_t NextIS(int16_t slot) {
    for (int16_t i = static_cast<int16_t>(slot + 1); i < MAX_IS_NUM; ++i)
        if (i >= 0 && iISState[iLevel][i] != IS_UNDEFINED) return i;
    return -2;
}

int16_t PrevIS(int16_t slot) {
    for (int16_t i = static_cast<int16_t>(slot - 1); i >= 0; --i)
        if (i < MAX_IS_NUM && iISState[iLevel][i] != IS_UNDEFINED) return i;
    return -2;
}

bool LevelHasIS() { return NextIS(-1) >= 0; }
