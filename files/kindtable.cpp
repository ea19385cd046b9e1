// The table of control kinds and the small adapters that give each kind's
// own operations the row's shape. This is the one file that names every
// kind of control; it stands above all of them, and the core walks it
// through core/controlkinds.h alone.
//
// Sections: adapters (one block a kind); the table; walks.
#include "core/controlkinds.h"

#include "controls/boolchoice.h"
#include "controls/inputstring.h"
#include "controls/topmenu.h"
#include "core/int16.h"
#include "files/scrollbar.h"
#include "files/scrolllist.h"
#include "files/selector.h"

// ---- Adapters ---------------------------------------------------------------------------

namespace {

// Top-menu buttons.

bool TMHasFocus(FocusRec* found) {
    const int16_t h = iTMHighlight[iLevel];
    if (h < 0 || h >= MAX_TM_NUM || TMDefined[iLevel][h] != 1) return false;
    *found = {FOCUS_TM, iTMOpen[iLevel], h};
    return true;
}

// The input strings lose the focus together with the buttons: the first
// button and the first field hold it together.
void TMClearFocus(const FocusRec&) {
    for (int16_t slot = 0; slot < MAX_IS_NUM; ++slot) {
        iCurIS = slot;
        DeactivateIS();
    }
    UnhighlightTMButton();
}

void TMSetFocus(int16_t, int16_t item) {
    SelectTMButton(item);
    if (LevelHasIS() && item == FirstTM()) {
        iCurIS = NextIS(-1);
        SetISActivity(0);
    }
}

// While a button is open the focus stays on it.
bool TMHoldsFocus(const FocusRec& f) { return f.iArg == f.iItem; }

// The first button is skipped in both directions on levels with an input
// string: focusing the field already shows it as the default.
bool TMStep(bool forward, FocusCursor from, FocusRec* target) {
    int16_t b = forward ? NextTM(from.item) : PrevTM(from.item);
    if (b >= 0 && LevelHasIS() && b == FirstTM()) b = forward ? NextTM(b) : -2;
    if (b < 0) return false;
    *target = {FOCUS_TM, 0, b};
    return true;
}

// The cursor keys walk a menu; on a dialog with a field they are the field's.
int16_t TMMove(NavMove m) {
    static constexpr void (*MENU_MOVES[])() = {TMPrev, TMNext, TMFirst, TMLast, TMFirst, TMLast};
    if (LevelHasIS()) return 0;
    MENU_MOVES[static_cast<int>(m)]();
    return 1;
}

// Input strings.

bool ISHasFocus(FocusRec* found) {
    for (int16_t slot = 0; slot < MAX_IS_NUM; ++slot)
        if (iISState[iLevel][slot] >= 0) {
            *found = {FOCUS_IS, I16(iISSelEnd >= 0 ? 1 : 0), slot};
            return true;
        }
    return false;
}

void ISClearFocus(const FocusRec& f) {
    iCurIS = f.iItem;
    DeactivateIS();
    UnhighlightTMButton();
}

bool ISStep(bool forward, FocusCursor from, FocusRec* target) {
    const int16_t slot = forward ? NextIS(from.item) : PrevIS(from.item);
    if (slot < 0) return false;
    *target = {FOCUS_IS, 1, slot};
    return true;
}

// The first button shows as the default together with the field.
void ISSetFocus(int16_t arg, int16_t item) {
    iCurIS = item;
    SetISActivity(arg);
    if (FirstTM() >= 0) SelectTMButton(FirstTM());
}

// Bool boxes.

bool BoolHasFocus(FocusRec* found) {
    if (iBoolFocus < 0 || iBoolFocus >= MAX_BOOL_NUM || iBoolDefined[iLevel][iBoolFocus] != 1)
        return false;
    *found = {FOCUS_BOOL, iBoolFocus, iBoolFocus};
    return true;
}

void BoolClearFocus(const FocusRec& f) { FocusBool(f.iItem); }
void BoolSetFocus(int16_t, int16_t item) { FocusBool(item); }

bool BoolStep(bool forward, FocusCursor from, FocusRec* target) {
    const int16_t slot = forward ? NextBool(from.item) : PrevBool(from.item);
    if (slot < 0) return false;
    *target = {FOCUS_BOOL, 0, slot};
    return true;
}

int16_t BoolEnter() {
    ToggleFocusedBool();
    return 1;
}

// Choice groups.

bool ChoiceHasFocus(FocusRec* found) {
    for (int16_t g = 0; g < MAX_CHOICE_GROUP; ++g) {
        const int16_t item = iChoiceFocus[g];
        if (item >= 0 && item < MAX_CHOICE_NUM && iChoiceDefined[iLevel][g][item] == 1) {
            *found = {FOCUS_CHOICE, g, item};
            return true;
        }
    }
    return false;
}

void ChoiceClearFocus(const FocusRec& f) { FocusChoice(f.iArg, -1); }
void ChoiceSetFocus(int16_t arg, int16_t item) { FocusChoice(arg, item); }

bool ChoiceStep(bool forward, FocusCursor from, FocusRec* target) {
    const int16_t item = forward ? NextChoice(from.group, from.item) : PrevChoice(from.group, from.item);
    if (item < 0) return false;
    *target = {FOCUS_CHOICE, iFoundGroup, item};
    return true;
}

int16_t ChoiceEnter() {
    ToggleFocusedChoice();
    return 1;
}

// The scroll list.

bool SLHasFocus(FocusRec* found) {
    if (iSLDefined[iLevel] == 0 || iActiveLine < 0) return false;
    *found = {FOCUS_SL, iActiveLine, 0};
    return true;
}

void SLClearFocus(const FocusRec&) { ClearActiveSLpoint(); }
void SLSetFocus(int16_t arg, int16_t) { SetActiveSLpoint(arg); }

// The list is one place: its first line.
bool SLStep(bool, FocusCursor, FocusRec* target) {
    if (iSLDefined[iLevel] == 0) return false;
    *target = {FOCUS_SL, 0, 0};
    return true;
}

int16_t SLMove(NavMove m) {
    static constexpr int16_t (*LIST_MOVES[])() = {SLLineUp, SLLineDown, SLPageUp,
                                                   SLPageDown, SLHome, SLEnd};
    return LIST_MOVES[static_cast<int>(m)]();
}

// ---- The table ------------------------------------------------------------------------------

// The dispatch chain's order. Ranks, by walk:
//   reset: TM, IS, scroll bars, choice, bool, scroll list, caret;
//   close: scroll list (its blocks go first), TM, IS, scroll bars, choice,
//          bool, caret;
//   focus: IS, SL, TM, bool, choice (a field is reported before the button
//          that holds the focus with it; Tab runs round in this order, and
//          only the field's step may give a traversal up).
constexpr ControlKind KINDS[] = {
    {.name = "top menu", .focus = FOCUS_TM, .reset = ResetTMLevel, .close = ResetTMLevel,
     .event = TMEvent, .hasFocus = TMHasFocus, .clearFocus = TMClearFocus, .setFocus = TMSetFocus,
     .holdsFocus = TMHoldsFocus, .enter = nullptr, .move = TMMove, .escape = TMEscape,
     .step = TMStep, .first = {0, -1}, .last = {0, MAX_TM_NUM}, .onePlace = false,
     .mayGiveUp = false, .rank = {0, 1, 2}},
    {.name = "input strings", .focus = FOCUS_IS, .reset = ResetISLevel, .close = ResetISLevel,
     .event = ISEvent, .hasFocus = ISHasFocus, .clearFocus = ISClearFocus, .setFocus = ISSetFocus,
     .holdsFocus = nullptr, .enter = nullptr, .move = nullptr, .escape = nullptr,
     .step = ISStep, .first = {0, -1}, .last = {0, MAX_IS_NUM}, .onePlace = false,
     .mayGiveUp = true, .rank = {1, 2, 0}},
    {.name = "bool boxes", .focus = FOCUS_BOOL, .reset = ResetBoolLevel, .close = ResetBoolLevel,
     .event = BoolEvent, .hasFocus = BoolHasFocus, .clearFocus = BoolClearFocus,
     .setFocus = BoolSetFocus, .holdsFocus = nullptr, .enter = BoolEnter, .move = nullptr,
     .escape = nullptr, .step = BoolStep, .first = {0, -1}, .last = {0, MAX_BOOL_NUM},
     .onePlace = false, .mayGiveUp = false, .rank = {4, 5, 3}},
    {.name = "choice groups", .focus = FOCUS_CHOICE, .reset = ResetChoiceLevel,
     .close = ResetChoiceLevel, .event = ChoiceEvent, .hasFocus = ChoiceHasFocus,
     .clearFocus = ChoiceClearFocus, .setFocus = ChoiceSetFocus, .holdsFocus = nullptr,
     .enter = ChoiceEnter, .move = nullptr, .escape = nullptr, .step = ChoiceStep,
     .first = {0, -1}, .last = {MAX_CHOICE_GROUP - 1, MAX_CHOICE_NUM}, .onePlace = false,
     .mayGiveUp = false, .rank = {3, 4, 4}},
    {.name = "scroll bars", .focus = FOCUS_NONE, .reset = ResetScrollBars,
     .close = ResetScrollBars, .event = HandleScrollBars, .hasFocus = nullptr,
     .clearFocus = nullptr, .setFocus = nullptr, .holdsFocus = nullptr, .enter = nullptr,
     .move = nullptr, .escape = nullptr, .step = nullptr, .first = {}, .last = {},
     .onePlace = false, .mayGiveUp = false, .rank = {2, 3, 5}},
    {.name = "scroll list", .focus = FOCUS_SL, .reset = ResetScrollList, .close = CloseScrollList,
     .event = HandleScrollList, .hasFocus = SLHasFocus, .clearFocus = SLClearFocus,
     .setFocus = SLSetFocus, .holdsFocus = nullptr, .enter = ActivateSLItem, .move = SLMove,
     .escape = nullptr, .step = SLStep, .first = {0, 0}, .last = {0, 0}, .onePlace = true,
     .mayGiveUp = false, .rank = {5, 0, 1}},
    {.name = "caret", .focus = FOCUS_NONE, .reset = ResetCaretLevel, .close = UndefineCaret,
     .event = nullptr, .hasFocus = nullptr, .clearFocus = nullptr, .setFocus = nullptr,
     .holdsFocus = nullptr, .enter = nullptr, .move = nullptr, .escape = nullptr,
     .step = nullptr, .first = {}, .last = {}, .onePlace = false, .mayGiveUp = false,
     .rank = {6, 6, 6}},
};
static_assert(CheckKindTable(KINDS), "two kinds share a place in a walk or a FOCUS_ value");

constexpr std::array<const ControlKind*, std::size(KINDS)> ORDERS[WALK_NUM] = {
    KindOrder(KINDS, Walk::Reset), KindOrder(KINDS, Walk::Close), KindOrder(KINDS, Walk::Focus)};

}  // namespace

// ---- Walks ----------------------------------------------------------------------------------

std::span<const ControlKind> ControlKinds() { return KINDS; }

std::span<const ControlKind* const> KindsInOrder(Walk walk) {
    return ORDERS[static_cast<int>(walk)];
}
