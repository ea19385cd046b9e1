// The kinds of control a level can hold, as one table: what the level's
// life cycle, the dispatch chain and the keyboard focus do with each kind.
//
// Every walk over the kinds goes through this table: the start-up reset of a
// level, closing a level, offering an event, finding, clearing and setting
// the focus, and moving it with Tab and Shift-Tab. The table lies in the
// order the dispatch chain offers events (top menu, input strings, bool
// boxes, choice groups, scroll bars, scroll list; the caret, which takes no
// events, last). The other walks keep their own, older orders, which are
// observable (closing the scroll list gives memory blocks back; when a field
// and a button hold the focus together the one asked first is the one
// reported), so each row carries its rank in each of them. Ranks are unique
// within a walk (checked when compiled, by CheckKindTable below).
//
// The core walks the table without knowing any kind: this header is all it
// sees. The table itself, the one place that names every kind, is defined
// above all of them, at the top of the toolkit (files/kindtable.cpp). A
// new kind is one file of its own and one row there (and a FOCUS_ value below
// if it can take the focus).
//
// Sections: focus records; the row; walks.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

// ---- Focus records ----------------------------------------------------------------

constexpr int16_t FOCUS_NONE = 0;  // a kind that never takes the focus
constexpr int16_t FOCUS_IS = 1;
constexpr int16_t FOCUS_SL = 2;
constexpr int16_t FOCUS_TM = 3;
constexpr int16_t FOCUS_BOOL = 4;
constexpr int16_t FOCUS_CHOICE = 5;

struct FocusRec {
    int16_t iKind;
    int16_t iArg;   // IS: 1 with a selection; SL: active line; TM: open button;
                    // BOOL: slot; CHOICE: group
    int16_t iItem;  // IS: slot; SL: 0; TM: button; BOOL: slot; CHOICE: item
};

// Where a Tab or Shift-Tab pass over one kind stands: an item, and the group
// it lies in for kinds whose items come in groups (choice groups).
struct FocusCursor {
    int16_t group;
    int16_t item;
};

// What a cursor key asks of the focused control.
enum class NavMove : uint8_t { LineUp, LineDown, PageUp, PageDown, Home, End };

// ---- The row -------------------------------------------------------------------------

// The walks besides the dispatch chain, which follows the table's order.
enum class Walk : uint8_t { Reset, Close, Focus };
constexpr int WALK_NUM = 3;

// One kind of control. Every operation acts on the current level; a null
// operation means the kind has nothing to do in that walk.
struct ControlKind {
    const char* name;
    int16_t focus;               // its FOCUS_ value, FOCUS_NONE for none
    void (*reset)();             // the empty state, at start-up
    void (*close)();             // when the level closes
    int16_t (*event)();          // 1 when it took the current event
    bool (*hasFocus)(FocusRec* found);  // true (and fills `found`) when focused
    void (*clearFocus)(const FocusRec& focus);
    void (*setFocus)(int16_t arg, int16_t item);
    // True when the focus `focus` of this kind stays where it is whatever
    // SetFocus is asked (an open menu button keeps it).
    bool (*holdsFocus)(const FocusRec& focus);
    int16_t (*enter)();          // Enter on the focused control; 1 when taken
    int16_t (*move)(NavMove m);  // a cursor key on the focused control
    int16_t (*escape)();         // Esc, whatever has the focus; 1 when taken
    // Tab and Shift-Tab, in the focus walk's order, round and round:
    // `step` finds the kind's next (forward) or previous focus place after
    // (before) `from` and fills `target`; false when there is none.
    bool (*step)(bool forward, FocusCursor from, FocusRec* target);
    FocusCursor first;           // a forward pass over the kind starts after it
    FocusCursor last;            // a backward pass starts before it
    bool onePlace;               // Tab from it goes straight on to the next kind
    bool mayGiveUp;              // a miss here may end a traversal
    uint8_t rank[WALK_NUM];      // its place in each walk, by Walk
};

// The table's own checks, for the file that defines it: every walk gives each
// kind a place of its own, and no two kinds share a FOCUS_ value.
constexpr bool CheckKindTable(std::span<const ControlKind> kinds) {
    for (std::size_t i = 0; i < kinds.size(); ++i)
        for (std::size_t j = i + 1; j < kinds.size(); ++j) {
            for (int w = 0; w < WALK_NUM; ++w)
                if (kinds[i].rank[w] == kinds[j].rank[w]) return false;
            if (kinds[i].focus != FOCUS_NONE && kinds[i].focus == kinds[j].focus) return false;
        }
    return true;
}

// The kinds of `kinds` in the order `walk` visits them.
template <std::size_t N>
constexpr std::array<const ControlKind*, N> KindOrder(const ControlKind (&kinds)[N], Walk walk) {
    std::array<const ControlKind*, N> order{};
    for (std::size_t i = 0; i < N; ++i) order[i] = &kinds[i];
    const int w = static_cast<int>(walk);
    std::sort(order.begin(), order.end(),
              [w](const ControlKind* a, const ControlKind* b) { return a->rank[w] < b->rank[w]; });
    return order;
}

// ---- Walks --------------------------------------------------------------------------------

// Defined with the table (files/kindtable.cpp).

// Every kind, in the dispatch chain's order.
std::span<const ControlKind> ControlKinds();
// Every kind, in the order `walk` visits them.
std::span<const ControlKind* const> KindsInOrder(Walk walk);
// The kind whose FOCUS_ value is `focus`, or null.
const ControlKind* KindOfFocus(int16_t focus);
