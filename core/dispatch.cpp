// The main loop's step, the dispatch chain and the keyboard focus.
//
// Sections: state; the main loop's step; focus;
// traversal; keys.
#include "core/dispatch.h"

#include "app/entry.h"
#include "controls/boolchoice.h"
#include "controls/inputstring.h"
#include "controls/topmenu.h"
#include "core/int16.h"
#include "files/scrolllist.h"
#include "input/events.h"
#include "input/mouse.h"
#include "machine/machine.h"

// ---- State ------------------------------------------------------------------------------

int16_t iFocusMisses = 0;
FocusRec FocusTarget = {0, 0, 0};

namespace {

FocusRec CurrentFocus;

}  // namespace

// ---- The main loop's step -----------------------------------------------------------------

void HandleEvent() {
    // The window's close button asks as File, Exit does, once the main loop
    // runs again (never from inside a box's own loop).
    if (machine::TakeCloseRequest() && iLevel < MAX_LEVEL_NUM - 1) AskExit();
    if (EventPending() == 0) return;
    if (DispatchEvent() == 0) CanvasEvent();
    MarkEventHandled();
}

int16_t DispatchEvent() {
    // Enter reaches the top menu first; input strings see editing keys
    // before the navigation keys; Tab gets through to FocusKeys because the
    // input strings pass it on.
    for (const ControlKind& k : ControlKinds())
        if (k.event != nullptr && k.event() != 0) return 1;
    return FocusKeys() != 0 || NavKeys() != 0 ? 1 : 0;
}

// ---- Focus -------------------------------------------------------------------------------------

FocusRec* GetFocus() {
    for (const ControlKind* k : KindsInOrder(Walk::Focus))
        if (k->hasFocus != nullptr && k->hasFocus(&CurrentFocus)) return &CurrentFocus;
    return nullptr;
}

void ClearFocus() {
    const FocusRec* found = GetFocus();
    if (found == nullptr) return;
    const FocusRec f = *found;
    MouseHide();
    KindOfFocus(f.iKind)->clearFocus(f);
    MouseShow();
}

void SetFocus(int16_t kind, int16_t arg, int16_t item) {
    if (const FocusRec* f = GetFocus()) {
        // While a button is open the focus stays on it.
        if (f->iKind == FOCUS_TM && f->iArg == f->iItem) return;
        if (f->iKind == kind && f->iArg == arg && f->iItem == item) return;
    }
    MouseHide();
    ClearFocus();
    if (const ControlKind* k = KindOfFocus(kind)) k->setFocus(arg, item);
    MouseShow();
}

// ---- Traversal ------------------------------------------------------------------------------------

int16_t NextTM(int16_t slot) {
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

bool LevelHasIS() { return NextIS(-1) >= 0; }

namespace {

enum class Step { IS, SL, TM, BOOL, CHOICE };

// Where a step starts: a slot, or (group, item) for choices.
struct Cursor {
    Step step;
    int16_t from;
    int16_t group;
};

// A miss passes to the next step; a find resets the misses. The input-string
// step alone may end a traversal: after more than FOCUS_MISS_LIMIT misses in
// a row it gives up with no change.
enum class Outcome { Found, Missed, GaveUp };

Outcome Found(int16_t kind, int16_t arg, int16_t item) {
    FocusTarget = {kind, arg, item};
    iFocusMisses = 0;
    return Outcome::Found;
}

Outcome Missed() {
    ++iFocusMisses;
    return Outcome::Missed;
}

Outcome ISStep(int16_t s) {
    if (s >= 0) return Found(FOCUS_IS, 1, s);
    if (iFocusMisses > FOCUS_MISS_LIMIT) {
        iFocusMisses = 0;
        return Outcome::GaveUp;
    }
    return Missed();
}

// The first button is skipped on levels with an input string: focusing the
// field already shows it as the default.
bool SkipsFirst(int16_t button) { return LevelHasIS() && button == FirstTM(); }

void Traverse(Cursor c, bool forward) {
    for (;;) {
        Outcome o = Outcome::Missed;
        Cursor next = c;
        switch (c.step) {
            case Step::IS:
                o = ISStep(forward ? NextIS(c.from) : PrevIS(c.from));
                next = forward ? Cursor{Step::SL, 0, 0} : Cursor{Step::CHOICE, MAX_CHOICE_NUM, I16(MAX_CHOICE_GROUP - 1)};
                break;
            case Step::SL:
                o = iSLDefined[iLevel] != 0 ? Found(FOCUS_SL, 0, 0) : Missed();
                next = forward ? Cursor{Step::TM, -1, 0} : Cursor{Step::IS, MAX_IS_NUM, 0};
                break;
            case Step::TM: {
                int16_t b = forward ? NextTM(c.from) : PrevTM(c.from);
                if (b >= 0 && SkipsFirst(b)) b = forward ? NextTM(b) : -2;
                o = b >= 0 ? Found(FOCUS_TM, 0, b) : Missed();
                next = forward ? Cursor{Step::BOOL, -1, 0} : Cursor{Step::SL, 0, 0};
                break;
            }
            case Step::BOOL: {
                const int16_t s = forward ? NextBool(c.from) : PrevBool(c.from);
                o = s >= 0 ? Found(FOCUS_BOOL, 0, s) : Missed();
                next = forward ? Cursor{Step::CHOICE, -1, 0} : Cursor{Step::TM, MAX_TM_NUM, 0};
                break;
            }
            case Step::CHOICE: {
                const int16_t s = forward ? NextChoice(c.group, c.from) : PrevChoice(c.group, c.from);
                o = s >= 0 ? Found(FOCUS_CHOICE, iFoundGroup, s) : Missed();
                next = forward ? Cursor{Step::IS, -1, 0} : Cursor{Step::BOOL, MAX_BOOL_NUM, 0};
                break;
            }
        }
        if (o == Outcome::GaveUp) return;
        if (o == Outcome::Found) {
            SetFocus(FocusTarget.iKind, FocusTarget.iArg, FocusTarget.iItem);
            return;
        }
        c = next;
    }
}

}  // namespace

void FocusForward() {
    const FocusRec* f = GetFocus();
    Cursor c{Step::IS, -1, 0};
    if (f != nullptr) {
        switch (f->iKind) {
            case FOCUS_IS: c = {Step::IS, f->iItem, 0}; break;
            case FOCUS_SL: c = {Step::TM, -1, 0}; break;
            case FOCUS_TM: c = {Step::TM, f->iItem, 0}; break;
            case FOCUS_BOOL: c = {Step::BOOL, f->iItem, 0}; break;
            case FOCUS_CHOICE: c = {Step::CHOICE, f->iItem, f->iArg}; break;
        }
    }
    Traverse(c, true);
}

void FocusBackward() {
    const FocusRec* f = GetFocus();
    // Shift-Tab with nothing focused behaves like Tab.
    if (f == nullptr) {
        Traverse({Step::IS, -1, 0}, true);
        return;
    }
    Cursor c{Step::IS, MAX_IS_NUM, 0};
    switch (f->iKind) {
        case FOCUS_IS: c = {Step::IS, f->iItem, 0}; break;
        case FOCUS_SL: c = {Step::IS, MAX_IS_NUM, 0}; break;
        case FOCUS_TM: c = {Step::TM, f->iItem, 0}; break;
        case FOCUS_BOOL: c = {Step::BOOL, f->iItem, 0}; break;
        case FOCUS_CHOICE: c = {Step::CHOICE, f->iItem, f->iArg}; break;
    }
    Traverse(c, false);
}

// ---- Keys -------------------------------------------------------------------------------------------

int16_t FocusKeys() {
    if (iPending != 1 || iIsMouse[0] != 0) return 0;
    const uint16_t key = static_cast<uint16_t>(iKeyCode[0]);
    if (key == KEY_TAB) {
        FocusForward();
        return 1;
    }
    if (key == KEY_SHIFT_TAB) {
        FocusBackward();
        return 1;
    }
    return 0;
}

namespace {

// The cursor keys: the scan code names the key, the low byte is 00h or E0h
// (the grey block).
struct NavKey {
    uint8_t scan;
    NavMove move;
};
constexpr NavKey NAV_KEYS[] = {
    {0x4B, NavMove::LineUp},    // Left
    {0x48, NavMove::LineUp},    // Up
    {0x4D, NavMove::LineDown},  // Right
    {0x50, NavMove::LineDown},  // Down
    {0x49, NavMove::PageUp},    // PgUp
    {0x51, NavMove::PageDown},  // PgDn
    {0x47, NavMove::Home},      // Home
    {0x4F, NavMove::End},       // End
};

const NavKey* FindNavKey(uint16_t key) {
    const uint8_t low = static_cast<uint8_t>(key & 0xFF);
    if (low != 0x00 && low != 0xE0) return nullptr;
    for (const NavKey& k : NAV_KEYS)
        if (k.scan == key >> 8) return &k;
    return nullptr;
}

}  // namespace

// Enter and the cursor keys go to the focused kind's row; Esc always to the
// top menu, which closes the level.
int16_t NavKeys() {
    if (iIsMouse[0] != 0) return 0;
    const uint16_t key = static_cast<uint16_t>(iKeyCode[0]);
    const FocusRec* f = GetFocus();
    const ControlKind* focused = f != nullptr ? KindOfFocus(f->iKind) : nullptr;
    if (key == KEY_ENTER || key == KEY_PAD_ENTER)
        return focused != nullptr && focused->enter != nullptr ? focused->enter() : 0;
    if (key == KEY_ESCAPE) return TMEscape();
    const NavKey* nav = FindNavKey(key);
    if (nav == nullptr) return 0;
    return focused != nullptr && focused->move != nullptr ? focused->move(nav->move) : 0;
}
