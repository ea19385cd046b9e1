// The path of levels and the top-menu buttons.
//
// Sections: state; path; drawing and definition; highlight and press;
// activation; keyboard; the event handler.
#include "controls/topmenu.h"

#include <cstring>

#include "app/entry.h"
#include "core/dispatch.h"
#include "core/frames.h"
#include "core/int16.h"
#include "core/levels.h"
#include "core/startup.h"
#include "gfx/draw.h"
#include "gfx/text.h"
#include "input/events.h"
#include "input/mouse.h"

// ---- State ----------------------------------------------------------------------------

int16_t iLevel = 0;
// Level 0 starts as the current level, so its entry waits for a press (PATH_NONE) and every entry
// above it is PATH_BEYOND.
int16_t Path[MAX_LEVEL_NUM] = {PATH_NONE, PATH_BEYOND, PATH_BEYOND, PATH_BEYOND,
                               PATH_BEYOND, PATH_BEYOND, PATH_BEYOND};
// Row l holds the whole path as it stood when PushPath left level l; PopPath copies that row back
// on its way down to level l.
int16_t SavedPath[MAX_LEVEL_NUM][MAX_LEVEL_NUM];
// The panel of each level: clicks inside the current one are handled by the release step rather
// than closing the level.
Rect LevelBox[MAX_LEVEL_NUM];
// While either flag is set, presses that would close levels or reach buttons on lower levels beep
// instead.
int16_t iModalBox = 0;
int16_t iCriticalBox = 0;

const char* TMText[MAX_LEVEL_NUM][MAX_TM_NUM];
Rect TMRect[MAX_LEVEL_NUM][MAX_TM_NUM];
int16_t TMDefined[MAX_LEVEL_NUM][MAX_TM_NUM];
int16_t TMType[MAX_LEVEL_NUM][MAX_TM_NUM];
// After ResetPath and ResetTMLevel, -2 marks a level whose highlight was never set;
// UnhighlightTMButton and ReleaseTMButton leave -1.
int16_t iTMHighlight[MAX_LEVEL_NUM];
int16_t iTMOpen[MAX_LEVEL_NUM];
// Each Define... function sets this before every DefineTMButton call, which writes the slot it
// names.
int16_t iTMIndex = 0;
// Mouse moves and releases refresh iMoveHit, presses refresh iPressHit; LeftDown acts on a button
// only when both name the same one.
TMHit iMoveHit = {-1, TM_NO_BUTTON};
TMHit iPressHit = {-1, TM_NO_BUTTON};

// Only the box flags and the two hits are reset; the path and the button tables are left as they
// are.
void ResetTopMenuState() {
    iModalBox = iCriticalBox = 0;
    iMoveHit = iPressHit = {-1, TM_NO_BUTTON};
}

namespace {

constexpr int16_t LAST_LEVEL = MAX_LEVEL_NUM - 1;
constexpr uint8_t LABEL_INK = 0, LABEL_HIGHLIGHT = 15, BUTTON_FACE = 7;

// Widths are 8 pixels a character everywhere in this file, e.g. "Cancel" is 48 pixels.
int16_t LabelLength(const char* text) { return I16(std::strlen(text)); }

bool Defined(int16_t i) {
    // The range check keeps the negative "none" values (-1, -2) and slots past 19 from indexing
    // the table.
    return i >= 0 && i < MAX_TM_NUM && TMDefined[iLevel][i] == 1;
}

// The number of buttons: the run of defined slots from slot 0.
int16_t ButtonCount() {
    int16_t n = 0;
    while (n < MAX_TM_NUM && TMDefined[iLevel][n] == 1) ++n;
    return n;
}

// Redraws only the label in `ink` over the button face, leaving the frame, so a highlight change
// does not alter the raised or sunken look.
void DrawLabel(int16_t i, uint8_t ink) {
    const Rect& r = TMRect[iLevel][i];
    MouseHide();
    SetTextColors(ink, BUTTON_FACE);
    DrawText(TMText[iLevel][i], I16(r.x1 + 2), I16(r.y1 + 2));
    MouseShow();
}

// The caller hides and shows the mouse around this.
void DrawButtonState(int16_t i, int16_t state) {
    const Rect& r = TMRect[iLevel][i];
    DrawTMButton(r.x1, r.y1, state, TMText[iLevel][i]);
}

}  // namespace

// ---- Path ---------------------------------------------------------------------------------

void PushPath() {
    MouseHide();
    // Level 6 is the top of the stack, so a push from there would write past every per-level
    // array.
    if (iLevel >= LAST_LEVEL) FatalExit("PushPath Error");
    std::memcpy(SavedPath[iLevel], Path, sizeof Path);
    ++iLevel;
    MouseShow();
}

void PopPath() {
    MouseHide();
    if (iLevel <= 0) FatalExit("PopPath Error");
    --iLevel;
    // The parent's open button is the one that opened the level being closed; it is drawn raised
    // again and gets the focus back.
    const int16_t b = iTMOpen[iLevel];
    if (b >= 0) {
        ReleaseTMButton();
        SetFocus(FOCUS_TM, 0, b);
    }
    // Restoring last means the path entry ReleaseTMButton just cleared is replaced by the value
    // saved at PushPath.
    std::memcpy(Path, SavedPath[iLevel], sizeof Path);
    MouseShow();
}

void ResetPath() {
    iLevel = 0;
    iTMHighlight[0] = -1;
    Path[0] = PATH_NONE;
    for (int16_t l = 1; l < MAX_LEVEL_NUM; ++l) {
        Path[l] = PATH_BEYOND;
        // Levels above 0 get -2 rather than -1, the same "never set" mark ResetTMLevel uses.
        iTMHighlight[l] = -2;
    }
    iRunning = 1;
}

void ResetTMLevel() {
    iTMHighlight[iLevel] = -2;
    iTMOpen[iLevel] = -1;
    // Only the defined flags are cleared; texts, rectangles and types stay but are ignored because
    // Defined and TMHitTest check the flag first.
    for (int16_t i = 0; i < MAX_TM_NUM; ++i) TMDefined[iLevel][i] = 0;
}

// ---- Drawing and definition -------------------------------------------------------------

void DrawTMButton(int16_t x, int16_t y, int16_t state, const char* text) {
    const int16_t fh = iSystemFontHeight;
    const int16_t w = I16(8 * LabelLength(text));
    MouseHide();
    SetColor(BUTTON_FACE);
    // The face is w + 4 pixels wide and fh + 3 high, e.g. "  Ok  " (6 characters) gives a 52-pixel
    // face at an 8 × 14 font.
    FillBar(x, y, I16(x + w + 4), I16(y + fh + 3));
    if (state == 0) {
        SetTextColors(LABEL_INK, BUTTON_FACE);
        DrawText(text, I16(x + 2), I16(y + 2));
        DrawRaisedFrame(I16(x + 2), I16(y + 2), I16(x + w + 2), I16(y + fh + 1));
    } else {
        SetTextColors(LABEL_HIGHLIGHT, BUTTON_FACE);
        // The pressed state shifts the label one pixel left and one down and inks it in the
        // highlight colour, so it reads as pushed in.
        DrawText(text, I16(x + 1), I16(y + 3));
        DrawSunkenFrame(I16(x + 2), I16(y + 2), I16(x + w + 2), I16(y + fh + 1));
    }
    MouseShow();
}

void DefineTMButton(int16_t x, int16_t y, const char* text, int16_t type) {
    const int16_t i = iTMIndex;
    TMText[iLevel][i] = text;
    TMDefined[iLevel][i] = 1;
    // The hit rectangle is x to x + 8 × length across and fh + 6 down; TMHitTest uses it, not the
    // drawn face.
    SetRect(x, y, I16(x + 8 * LabelLength(text)), I16(y + iSystemFontHeight + 6), &TMRect[iLevel][i]);
    TMType[iLevel][i] = type;
    DrawTMButton(x, y, 0, text);
}

void DefineOkCancelButtons(int16_t y, int16_t ok_type) {
    constexpr int16_t CANCEL_PIXELS = 8 * 6;  // "Cancel"
    const Rect& box = LevelBox[iLevel];
    const int16_t cw = iSystemFontWidth;
    iTMIndex = 0;
    // With an 8-pixel font on the 155..483 box, Ok starts at 155 + 24 = 179 and Cancel at 483 − 24
    // − 48 = 411, so Cancel ends 24 pixels inside the right edge.
    DefineTMButton(I16(box.x1 + 3 * cw), y, ButtonTexts[0], ok_type);
    iTMIndex = 1;
    DefineTMButton(I16(box.x2 - 3 * cw - CANCEL_PIXELS), y, ButtonTexts[1], TM_CLOSE);
}

void DefineTopMenu(int16_t x, int16_t y, int16_t first, int16_t count) {
    const int16_t fh = iSystemFontHeight;
    // The bar spans SCREEN_WIDTH pixels from x; its level box is fh + 5 high while the panel is
    // drawn fh + 7 high.
    SetRect(x, y, I16(x + SCREEN_WIDTH), I16(y + fh + 5), &LevelBox[iLevel]);
    MouseHide();
    DrawPanel(x, y, I16(x + SCREEN_WIDTH), I16(y + fh + 7));
    int16_t bx = I16(x + 4);
    for (int16_t i = 0; i < count; ++i) {
        const char* text = ButtonTexts[first + i];
        iTMIndex = i;
        DefineTMButton(bx, I16(y + 2), text, TM_MENU);
        // Buttons sit 6 pixels apart, e.g. "File" (32 pixels) moves the next button 38 pixels to
        // the right.
        bx = I16(bx + 8 * LabelLength(text) + 6);
    }
    SetFocus(FOCUS_TM, 0, 0);
    MouseShow();
}

int16_t DefinePullDown(int16_t x, int16_t y, int16_t first, int16_t count) {
    const int16_t fh = iSystemFontHeight;
    // The labels of one menu are padded to the same length: the first sets
    // the width.
    const int16_t m = LabelLength(ButtonTexts[first]);
    Rect& box = LevelBox[iLevel];
    // With fh = 14 and 3 entries the panel is 3 × 19 + 2 = 59 pixels high; each entry starts 19
    // pixels below the one before.
    SetRect(x, y, I16(x + 8 * m + 12), I16(y + count * (fh + 5) + 2), &box);
    // The screen under the panel is saved before anything is drawn; on failure no panel is drawn
    // and no button is defined on this level.
    if (!SaveLevelArea(&box)) return 0;
    MouseHide();
    DrawPanel(box.x1, box.y1, box.x2, box.y2);
    for (int16_t i = 0; i < count; ++i) {
        iTMIndex = i;
        DefineTMButton(I16(x + 4), I16(y + 2 + i * (fh + 5)), ButtonTexts[first + i], TM_MENU);
    }
    SetFocus(FOCUS_TM, 0, 0);
    MouseShow();
    return 1;
}

// ---- Highlight and press ------------------------------------------------------------------

void SelectTMButton(int16_t i) {
    if (!Defined(i)) FatalExit("SelectTMButton\n");
    // While a button is open it keeps the highlight, so a new selection waits until
    // ReleaseTMButton runs.
    if (iTMHighlight[iLevel] == i || iTMOpen[iLevel] >= 0) return;
    iTMHighlight[iLevel] = i;
    DrawLabel(i, LABEL_HIGHLIGHT);
}

void UnhighlightTMButton() {
    const int16_t h = iTMHighlight[iLevel];
    // Nothing changes while a button is open, which keeps the open button highlighted.
    if (iTMOpen[iLevel] >= 0 || h < 0) return;
    if (Defined(h)) DrawLabel(h, LABEL_INK);
    iTMHighlight[iLevel] = -1;
}

void PressTMButton(int16_t i) {
    if (iTMOpen[iLevel] == i) return;
    iTMOpen[iLevel] = i;
    MouseHide();
    DrawButtonState(i, 1);
    MouseShow();
    // The path entry of this level becomes the pressed slot, which UserCommand reads after
    // OpenLevel pushes.
    Path[iLevel] = i;
}

void ReleaseTMButton() {
    const int16_t open = iTMOpen[iLevel];
    if (open < 0) return;
    // While a button is open it is also the highlighted one.
    MouseHide();
    if (Defined(open)) DrawButtonState(open, 0);
    MouseShow();
    iTMOpen[iLevel] = -1;
    iTMHighlight[iLevel] = -1;
    // The entry goes back to PATH_NONE, as if no button on this level had been pressed.
    Path[iLevel] = PATH_NONE;
}

// ---- Activation ---------------------------------------------------------------------------

namespace {

// Steps 2 to 6 of a menu button's activation: the button is already open.
int16_t OpenLevel() {
    // Pushing first saves the path with the pressed slot in it; the new level's entry then starts
    // at PATH_NONE before UserCommand runs.
    PushPath();
    Path[iLevel] = PATH_NONE;
    MarkEventHandled();
    UserCommand();
    return TM_OPENED;
}

int16_t ActivateMenu(int16_t b) {
    // No level can open above the last one, so a menu button there does nothing and 0 is returned.
    if (iLevel >= LAST_LEVEL) return 0;
    PressTMButton(b);
    return OpenLevel();
}

// Slot 0 of a dialog is its Ok button, every other one cancels.
int16_t ActivateClose(int16_t b) {
    if (iLevel <= 0) return 0;
    // The result is chosen before CloseLevel, from the slot alone.
    const int16_t result = b == 0 ? TM_OK : TM_CANCEL;
    CloseLevel();
    return result;
}

bool SameHit(const TMHit& a, const TMHit& b) {
    return a.iLevel == b.iLevel && a.iButton == b.iButton;
}

}  // namespace

int16_t TMEnter() {
    const int16_t b = iTMHighlight[iLevel];
    if (!Defined(b)) return 0;
    // Menu buttons open a level and return TM_OPENED; close buttons on a dialog level return TM_OK
    // or TM_CANCEL; anything else gives 0.
    if (TMType[iLevel][b] == TM_MENU && iLevel < LAST_LEVEL) return ActivateMenu(b);
    if (TMType[iLevel][b] == TM_CLOSE && iLevel >= 1) return ActivateClose(b);
    return 0;
}

int16_t NextTM(int16_t slot) {
    // Unlike TMNext, this skips undefined slots; NextTM(-1) starts the scan at slot 0.
    for (int16_t i = I16(slot + 1); i < MAX_TM_NUM; ++i)
        if (i >= 0 && TMDefined[iLevel][i] == 1) return i;
    return -2;
}

int16_t PrevTM(int16_t slot) {
    for (int16_t i = I16(slot - 1); i >= 0; --i)
        if (i < MAX_TM_NUM && TMDefined[iLevel][i] == 1) return i;
    return -2;
}

int16_t FirstTM() { return NextTM(-1); }

int16_t TMEscape() {
    if (iLevel == 0) return 0;
    // The parent's open button is read before CloseLevel runs, so its focus can be restored
    // afterwards.
    const int16_t b = iTMOpen[iLevel - 1];
    CloseLevel();
    ReleaseTMButton();
    if (b >= 0) SetFocus(FOCUS_TM, 0, b);
    return 1;
}

// ---- Keyboard -----------------------------------------------------------------------------

namespace {
void MoveHighlight(int16_t to) {
    UnhighlightTMButton();
    SelectTMButton(to);
}
}  // namespace

void TMNext() {
    const int16_t h = iTMHighlight[iLevel];
    // Past the last button the highlight wraps to slot 0, e.g. with 3 buttons highlight 2 goes to
    // 0, and -1 also goes to 0.
    MoveHighlight(Defined(I16(h + 1)) ? I16(h + 1) : 0);
}

void TMPrev() {
    const int16_t h = iTMHighlight[iLevel];
    // From slot 0, or from no highlight, the highlight wraps to the last button.
    MoveHighlight(h > 0 ? I16(h - 1) : I16(ButtonCount() - 1));
}

void TMFirst() { MoveHighlight(0); }

void TMLast() { MoveHighlight(I16(ButtonCount() - 1)); }

// ---- The event handler --------------------------------------------------------------------

void TMHitTest(TMHit* out) {
    // The search runs from the current level down, so a button on an upper panel wins over one
    // under it.
    for (int16_t l = iLevel; l >= 0; --l)
        for (int16_t i = 0; i < MAX_TM_NUM; ++i)
            if (TMDefined[l][i] == 1 && PointInRect(&TMRect[l][i])) {
                out->iLevel = l;
                out->iButton = i;
                return;
            }
    out->iLevel = -1;
    out->iButton = TM_NO_BUTTON;
}

namespace {

// The left button went down or moved while down. Returns true when the
// release step is to run next (it then finds no release and falls through).
bool LeftDown(int16_t* result) {
    TMHitTest(&iPressHit);
    const int16_t b = iPressHit.iButton;
    const bool on_button = b >= 0;
    *result = 0;
    // A press counts as on a button only when the last move saw the same button.
    if (on_button && SameHit(iPressHit, iMoveHit)) {
        if (iPressHit.iLevel < iLevel) {
            // A lower level's button under the current panel is covered by it, so the release step
            // takes over.
            if (PointInRect(&LevelBox[iLevel])) return true;
            // A fresh press on a lower level's button closes the levels above
            // it and presses it, unless a modal box is up.
            if (!iModalBox && !iCriticalBox && IsLeftPressStart()) {
                while (iLevel > iPressHit.iLevel) CloseLevel();
                SetFocus(FOCUS_TM, 0, b);
                PressTMButton(b);
                return false;
            }
            Beep();
            return false;
        }
        const int16_t open = iTMOpen[iLevel];
        *result = 1;
        // The pointer moved to another button while one was pressed: the open one pops up and
        // keeps the focus, and nothing is pressed until a new press starts.
        if (open >= 0 && open != b) {
            ReleaseTMButton();
            SetFocus(FOCUS_TM, 0, open);
        } else if (open < 0) {
            SetFocus(FOCUS_TM, 0, b);
            PressTMButton(b);
        }
        return false;
    }
    // Dragging off a pressed button pops it up and cancels the press.
    const int16_t open = iTMOpen[iLevel];
    if (open >= 0) {
        ReleaseTMButton();
        SetFocus(FOCUS_TM, 0, open);
    }
    // Inside the panel, or over a button the last move had not reached yet, the release step runs
    // next.
    if (PointInRect(&LevelBox[iLevel]) || on_button) return true;
    if (iModalBox || iCriticalBox) {
        Beep();
        return false;
    }
    // Level 0 has no level to close, and a press whose hit differs from the last move's is
    // ignored.
    if (iLevel == 0 || !SameHit(iPressHit, iMoveHit)) return false;
    // A click outside every button and outside the panel closes one level.
    if (IsLeftPressStart()) {
        const int16_t parent_open = iTMOpen[iLevel - 1];
        CloseLevel();
        if (parent_open >= 0) SetFocus(FOCUS_TM, 0, parent_open);
    }
    return false;
}

}  // namespace

// Moves only refresh iMoveHit; presses go through LeftDown; a release activates the open button by
// its type, or moves the focus to the current-level button under the pointer; keyboard events
// reach TMEnter.
int16_t TMEvent() {
    if (IsMouseMoved(0)) {
        TMHitTest(&iMoveHit);
        return 0;
    }
    if (IsLeftPressed(0)) {
        int16_t result = 0;
        if (!LeftDown(&result)) return result;
    }
    if (IsLeftReleased(0)) {
        TMHitTest(&iMoveHit);
        const int16_t open = iTMOpen[iLevel];
        if (open >= 0) {
            // The open button is already pressed, so only the push and UserCommand remain, without
            // PressTMButton.
            if (TMType[iLevel][open] == TM_MENU && iLevel < LAST_LEVEL) return OpenLevel();
            if (TMType[iLevel][open] == TM_CLOSE && iLevel > 0) return ActivateClose(open);
        } else if (iMoveHit.iLevel == iLevel && iMoveHit.iButton >= 0 &&
                   iMoveHit.iButton != iTMHighlight[iLevel]) {
            SetFocus(FOCUS_TM, 0, iMoveHit.iButton);
            return 0;
        }
    }
    // Only keyboard events are checked for Enter; both Enter keys activate the highlighted button
    // and only positive results are returned.
    if (iIsMouse[0] == 0) {
        const uint16_t key = static_cast<uint16_t>(iKeyCode[0]);
        if (key == KEY_ENTER || key == KEY_PAD_ENTER) {
            const int16_t r = TMEnter();
            if (r > 0) return r;
        }
    }
    return 0;
}
