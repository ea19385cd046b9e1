// The kinds of control a level can hold, as one table: what the level's
// life cycle, the dispatch chain and the keyboard focus do with each kind.
//
// Every walk over the kinds goes through this table: the start-up reset of a
// level, closing a level, offering an event, and finding, clearing and
// setting the focus. The table lies in the order the dispatch chain offers
// events (top menu, input strings, bool boxes, choice groups, scroll bars,
// scroll list; the caret, which takes no events, last). The other walks keep
// their own, older orders, which are observable (closing the scroll list
// gives memory blocks back; when a field and a button hold the focus together
// the one asked first is the one reported), so each row carries its rank in
// each of them. Ranks are unique within a walk (checked when compiled).
//
// A new kind is one file of its own and one row in core/controlkinds.cpp (and
// a FOCUS_ value below if it can take the focus).
//
// Sections: focus records; the row; walks.
#pragma once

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
    int16_t (*enter)();          // Enter on the focused control; 1 when taken
    int16_t (*move)(NavMove m);  // a cursor key on the focused control
    uint8_t rank[WALK_NUM];      // its place in each walk, by Walk
};

// ---- Walks --------------------------------------------------------------------------------

// Every kind, in the dispatch chain's order.
std::span<const ControlKind> ControlKinds();
// Every kind, in the order `walk` visits them.
std::span<const ControlKind* const> KindsInOrder(Walk walk);
// The kind whose FOCUS_ value is `focus`, or null.
const ControlKind* KindOfFocus(int16_t focus);
