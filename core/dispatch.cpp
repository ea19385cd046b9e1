// The main loop's step, the dispatch chain and the keyboard focus.
//
// Sections: state; the main loop's step; focus;
// traversal; keys.
#include "core/dispatch.h"

#include "app/entry.h"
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
    if (machine::TakeCloseRequest()) AskExit();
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
        const ControlKind* held = KindOfFocus(f->iKind);
        if (held != nullptr && held->holdsFocus != nullptr && held->holdsFocus(*f)) return;
        if (f->iKind == kind && f->iArg == arg && f->iItem == item) return;
    }
    MouseHide();
    ClearFocus();
    if (const ControlKind* k = KindOfFocus(kind)) k->setFocus(arg, item);
    MouseShow();
}

// ---- Traversal ------------------------------------------------------------------------------------

namespace {

// The kinds Tab visits, in the focus walk's order, and where `kind` stands
// among them (-1: not one of them).
struct TabKinds {
    const ControlKind* kinds[MAX_TAB_KINDS];
    int count = 0;
    int IndexOf(const ControlKind* kind) const {
        for (int i = 0; i < count; ++i)
            if (kinds[i] == kind) return i;
        return -1;
    }
};

TabKinds KindsTabVisits() {
    TabKinds t;
    for (const ControlKind* k : KindsInOrder(Walk::Focus))
        if (k->step != nullptr && t.count < MAX_TAB_KINDS) t.kinds[t.count++] = k;
    return t;
}

// From the kind at `index`, starting after (before) `from`, step by step
// round the kinds until one finds a place. A miss counts in iFocusMisses and
// passes on to the next kind from its start; a find resets the misses. A kind
// that may give up ends the traversal with no change once more than
// FOCUS_MISS_LIMIT misses came in a row.
void Traverse(const TabKinds& t, int index, FocusCursor from, bool forward) {
    if (t.count == 0) return;
    for (;;) {
        const ControlKind* k = t.kinds[index];
        FocusRec target;
        if (k->step(forward, from, &target)) {
            FocusTarget = target;
            iFocusMisses = 0;
            SetFocus(FocusTarget.iKind, FocusTarget.iArg, FocusTarget.iItem);
            return;
        }
        if (k->mayGiveUp && iFocusMisses > FOCUS_MISS_LIMIT) {
            iFocusMisses = 0;
            return;
        }
        ++iFocusMisses;
        index = forward ? (index + 1) % t.count : (index + t.count - 1) % t.count;
        from = forward ? t.kinds[index]->first : t.kinds[index]->last;
    }
}

// One Tab (Shift-Tab) step from the current focus. With nothing focused both
// start at the first kind going forward. A focused place continues within
// its kind; a kind of one place hands on to its neighbour's start.
void FocusStep(bool forward) {
    const TabKinds t = KindsTabVisits();
    if (t.count == 0) return;
    const FocusRec* f = GetFocus();
    const int at = f != nullptr ? t.IndexOf(KindOfFocus(f->iKind)) : -1;
    if (at < 0) {
        Traverse(t, 0, t.kinds[0]->first, true);
        return;
    }
    const ControlKind* k = t.kinds[at];
    if (!k->onePlace) {
        Traverse(t, at, FocusCursor{f->iArg, f->iItem}, forward);
        return;
    }
    const int next = forward ? (at + 1) % t.count : (at + t.count - 1) % t.count;
    Traverse(t, next, forward ? t.kinds[next]->first : t.kinds[next]->last, forward);
}

}  // namespace

void FocusForward() { FocusStep(true); }

void FocusBackward() { FocusStep(false); }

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

// Enter and the cursor keys go to the focused kind's row; Esc to the kind
// that takes it whatever has the focus (the top menu, which closes the level).
int16_t NavKeys() {
    if (iIsMouse[0] != 0) return 0;
    const uint16_t key = static_cast<uint16_t>(iKeyCode[0]);
    const FocusRec* f = GetFocus();
    const ControlKind* focused = f != nullptr ? KindOfFocus(f->iKind) : nullptr;
    if (key == KEY_ENTER || key == KEY_PAD_ENTER)
        return focused != nullptr && focused->enter != nullptr ? focused->enter() : 0;
    if (key == KEY_ESCAPE) {
        for (const ControlKind& k : ControlKinds())
            if (k.escape != nullptr) return k.escape();
        return 0;
    }
    const NavKey* nav = FindNavKey(key);
    if (nav == nullptr) return 0;
    return focused != nullptr && focused->move != nullptr ? focused->move(nav->move) : 0;
}
