// The table of control kinds and the small adapters that give each kind's
// own operations the row's shape. This is the one file that names every
// kind of control.
//
// Sections: adapters (one block a kind); the table; walks.
#include "core/controlkinds.h"

#include <algorithm>
#include <array>

#include "controls/boolchoice.h"
#include "controls/inputstring.h"
#include "controls/topmenu.h"
#include "core/dispatch.h"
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
//          that holds the focus with it).
constexpr ControlKind KINDS[] = {
    //  name            focus         reset             close             event
    //  hasFocus        clearFocus        setFocus        enter          move     {reset, close, focus}
    {"top menu",      FOCUS_TM,     ResetTMLevel,     ResetTMLevel,     TMEvent,
     TMHasFocus,      TMClearFocus,     TMSetFocus,     nullptr,       TMMove,  {0, 1, 2}},
    {"input strings", FOCUS_IS,     ResetISLevel,     ResetISLevel,     ISEvent,
     ISHasFocus,      ISClearFocus,     ISSetFocus,     nullptr,       nullptr, {1, 2, 0}},
    {"bool boxes",    FOCUS_BOOL,   ResetBoolLevel,   ResetBoolLevel,   BoolEvent,
     BoolHasFocus,    BoolClearFocus,   BoolSetFocus,   BoolEnter,     nullptr, {4, 5, 3}},
    {"choice groups", FOCUS_CHOICE, ResetChoiceLevel, ResetChoiceLevel, ChoiceEvent,
     ChoiceHasFocus,  ChoiceClearFocus, ChoiceSetFocus, ChoiceEnter,   nullptr, {3, 4, 4}},
    {"scroll bars",   FOCUS_NONE,   ResetScrollBars,  ResetScrollBars,  HandleScrollBars,
     nullptr,         nullptr,          nullptr,        nullptr,       nullptr, {2, 3, 5}},
    {"scroll list",   FOCUS_SL,     ResetScrollList,  CloseScrollList,  HandleScrollList,
     SLHasFocus,      SLClearFocus,     SLSetFocus,     ActivateSLItem, SLMove, {5, 0, 1}},
    {"caret",         FOCUS_NONE,   ResetCaretLevel,  UndefineCaret,    nullptr,
     nullptr,         nullptr,          nullptr,        nullptr,       nullptr, {6, 6, 6}},
};
constexpr int KIND_NUM = sizeof KINDS / sizeof KINDS[0];

// The kinds of one walk, by rank.
constexpr std::array<const ControlKind*, KIND_NUM> Order(Walk walk) {
    std::array<const ControlKind*, KIND_NUM> order{};
    for (int i = 0; i < KIND_NUM; ++i) order[i] = &KINDS[i];
    const int w = static_cast<int>(walk);
    std::sort(order.begin(), order.end(),
              [w](const ControlKind* a, const ControlKind* b) { return a->rank[w] < b->rank[w]; });
    return order;
}

constexpr bool RanksUnique(Walk walk) {
    const auto order = Order(walk);
    const int w = static_cast<int>(walk);
    for (int i = 1; i < KIND_NUM; ++i)
        if (order[i - 1]->rank[w] == order[i]->rank[w]) return false;
    return true;
}

constexpr bool FocusValuesUnique() {
    for (int i = 0; i < KIND_NUM; ++i)
        for (int j = i + 1; j < KIND_NUM; ++j)
            if (KINDS[i].focus != FOCUS_NONE && KINDS[i].focus == KINDS[j].focus) return false;
    return true;
}

static_assert(RanksUnique(Walk::Reset) && RanksUnique(Walk::Close) && RanksUnique(Walk::Focus),
              "two kinds share a place in a walk");
static_assert(FocusValuesUnique(), "two kinds share a FOCUS_ value");

constexpr std::array<const ControlKind*, KIND_NUM> ORDERS[WALK_NUM] = {
    Order(Walk::Reset), Order(Walk::Close), Order(Walk::Focus)};

}  // namespace

// ---- Walks ----------------------------------------------------------------------------------

std::span<const ControlKind> ControlKinds() { return KINDS; }

std::span<const ControlKind* const> KindsInOrder(Walk walk) {
    return ORDERS[static_cast<int>(walk)];
}

const ControlKind* KindOfFocus(int16_t focus) {
    if (focus == FOCUS_NONE) return nullptr;
    for (const ControlKind& k : KINDS)
        if (k.focus == focus) return &k;
    return nullptr;
}
