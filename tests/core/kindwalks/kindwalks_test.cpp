// Every walk of the core over the kinds of control, run over a table of this
// test's own instead of the toolkit's: the dispatch chain, the start-up reset,
// closing a level, finding the focus, Tab and Shift-Tab, Enter, Esc and the
// cursor keys. The rows only log what was asked of them, so a walk that
// names a kind of its own, skips a row or visits rows out of order fails here.
//
// This program defines the table (ControlKinds, KindsInOrder) itself; the
// toolkit's table is then never linked in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/controlkinds.h"
#include "core/dispatch.h"
#include "core/levels.h"
#include "tests/core/level_fixture.h"

namespace {

std::vector<std::string> Log;

// Three focusable kinds and one that only takes events:
//   "slots": places 0..SLOT_NUM-1, those in SlotOn[] defined; gives up;
//   "pane":  one place, when PaneOn;
//   "grid":  GRID_GROUPS groups of GRID_ITEMS items, those in GridOn[][];
//   "wheel": takes an event when WheelTakes; Esc goes to it.
constexpr int16_t SLOT_NUM = 3;
constexpr int16_t GRID_GROUPS = 2;
constexpr int16_t GRID_ITEMS = 2;
constexpr int16_t FOCUS_SLOTS = 11, FOCUS_PANE = 12, FOCUS_GRID = 13;

bool SlotOn[SLOT_NUM];
bool PaneOn;
bool GridOn[GRID_GROUPS][GRID_ITEMS];
bool WheelTakes;
FocusRec Focused{FOCUS_NONE, 0, 0};  // where the rows say the focus is

template <int16_t KIND>
bool HasFocus(FocusRec* found) {
    Log.push_back("has " + std::to_string(KIND));
    if (Focused.iKind != KIND) return false;
    *found = Focused;
    return true;
}
template <int16_t KIND>
void ClearFocusOf(const FocusRec&) {
    Log.push_back("clear " + std::to_string(KIND));
    Focused = {FOCUS_NONE, 0, 0};
}
template <int16_t KIND>
void SetFocusOf(int16_t arg, int16_t item) {
    Log.push_back("set " + std::to_string(KIND) + " " + std::to_string(arg) + " " +
                  std::to_string(item));
    Focused = {KIND, arg, item};
}
template <char NAME>
void Reset() { Log.push_back(std::string("reset ") + NAME); }
template <char NAME>
void Close() { Log.push_back(std::string("close ") + NAME); }
template <char NAME, bool TAKES>
int16_t Event() {
    Log.push_back(std::string("event ") + NAME);
    return TAKES ? 1 : 0;
}
int16_t WheelEvent() {
    Log.push_back("event w");
    return WheelTakes ? 1 : 0;
}
template <char NAME>
int16_t Enter() {
    Log.push_back(std::string("enter ") + NAME);
    return 1;
}
int16_t PaneMove(NavMove m) {
    Log.push_back("move p " + std::to_string(static_cast<int>(m)));
    return 1;
}
int16_t WheelEscape() {
    Log.push_back("escape w");
    return 1;
}

bool SlotStep(bool forward, FocusCursor from, FocusRec* target) {
    for (int16_t s = forward ? from.item + 1 : from.item - 1; s >= 0 && s < SLOT_NUM;
         s += forward ? 1 : -1)
        if (SlotOn[s]) {
            *target = {FOCUS_SLOTS, 0, s};
            return true;
        }
    return false;
}
bool PaneStep(bool, FocusCursor, FocusRec* target) {
    if (!PaneOn) return false;
    *target = {FOCUS_PANE, 0, 0};
    return true;
}
// Groups in order; within the starting group after (before) from.item, in
// every later (earlier) group from its first (last) item.
bool GridStep(bool forward, FocusCursor from, FocusRec* target) {
    int16_t item = from.item;
    for (int16_t g = from.group; g >= 0 && g < GRID_GROUPS; g += forward ? 1 : -1) {
        for (int16_t i = forward ? item + 1 : item - 1; i >= 0 && i < GRID_ITEMS;
             i += forward ? 1 : -1)
            if (GridOn[g][i]) {
                *target = {FOCUS_GRID, g, i};
                return true;
            }
        item = forward ? -1 : GRID_ITEMS;
    }
    return false;
}

// The open place of the pane keeps the focus (arg 1).
bool PaneHolds(const FocusRec& f) { return f.iArg == 1; }

// Table order is the dispatch order; ranks {reset, close, focus}.
constexpr ControlKind KINDS[] = {
    {.name = "wheel", .focus = FOCUS_NONE, .reset = Reset<'w'>, .close = Close<'w'>,
     .event = WheelEvent, .hasFocus = nullptr, .clearFocus = nullptr, .setFocus = nullptr,
     .holdsFocus = nullptr, .enter = nullptr, .move = nullptr, .escape = WheelEscape,
     .step = nullptr, .first = {}, .last = {}, .onePlace = false, .mayGiveUp = false,
     .rank = {3, 0, 3}},
    {.name = "grid", .focus = FOCUS_GRID, .reset = Reset<'g'>, .close = Close<'g'>,
     .event = Event<'g', false>, .hasFocus = HasFocus<FOCUS_GRID>,
     .clearFocus = ClearFocusOf<FOCUS_GRID>, .setFocus = SetFocusOf<FOCUS_GRID>,
     .holdsFocus = nullptr, .enter = Enter<'g'>, .move = nullptr, .escape = nullptr,
     .step = GridStep, .first = {0, -1}, .last = {GRID_GROUPS - 1, GRID_ITEMS}, .onePlace = false,
     .mayGiveUp = false, .rank = {0, 3, 2}},
    {.name = "slots", .focus = FOCUS_SLOTS, .reset = Reset<'s'>, .close = Close<'s'>,
     .event = Event<'s', false>, .hasFocus = HasFocus<FOCUS_SLOTS>,
     .clearFocus = ClearFocusOf<FOCUS_SLOTS>, .setFocus = SetFocusOf<FOCUS_SLOTS>,
     .holdsFocus = nullptr, .enter = nullptr, .move = nullptr, .escape = nullptr,
     .step = SlotStep, .first = {0, -1}, .last = {0, SLOT_NUM}, .onePlace = false,
     .mayGiveUp = true, .rank = {2, 1, 0}},
    {.name = "pane", .focus = FOCUS_PANE, .reset = Reset<'p'>, .close = Close<'p'>,
     .event = Event<'p', false>, .hasFocus = HasFocus<FOCUS_PANE>,
     .clearFocus = ClearFocusOf<FOCUS_PANE>, .setFocus = SetFocusOf<FOCUS_PANE>,
     .holdsFocus = PaneHolds, .enter = Enter<'p'>, .move = PaneMove, .escape = nullptr,
     .step = PaneStep, .first = {0, 0}, .last = {0, 0}, .onePlace = true, .mayGiveUp = false,
     .rank = {1, 2, 1}},
};
static_assert(CheckKindTable(KINDS));
constexpr std::array<const ControlKind*, std::size(KINDS)> ORDERS[WALK_NUM] = {
    KindOrder(KINDS, Walk::Reset), KindOrder(KINDS, Walk::Close), KindOrder(KINDS, Walk::Focus)};

}  // namespace

std::span<const ControlKind> ControlKinds() { return KINDS; }
std::span<const ControlKind* const> KindsInOrder(Walk walk) { return ORDERS[static_cast<int>(walk)]; }

namespace {

class KindWalks : public test::LevelTest {
protected:
    void SetUp() override {
        test::LevelTest::SetUp();
        for (bool& s : SlotOn) s = false;
        for (auto& g : GridOn)
            for (bool& i : g) i = false;
        PaneOn = WheelTakes = false;
        Focused = {FOCUS_NONE, 0, 0};
        iFocusMisses = 0;
        Log.clear();
    }
    // The log without the focus questions that every walk asks first.
    static std::vector<std::string> Acts() {
        std::vector<std::string> acts;
        for (const std::string& line : Log)
            if (line.rfind("has ", 0) != 0) acts.push_back(line);
        return acts;
    }
    static std::vector<std::string> V(std::initializer_list<const char*> l) {
        return {l.begin(), l.end()};
    }
};

TEST_F(KindWalks, ResetAndCloseVisitEveryRowInItsRankOrder) {
    ResetLevels();
    // Seven levels, each in the reset order.
    ASSERT_EQ(Log.size(), 7u * 4u);
    EXPECT_EQ(std::vector<std::string>(Log.begin(), Log.begin() + 4),
              V({"reset g", "reset p", "reset s", "reset w"}));
    iLevel = 0;  // the reset leaves the last level current
    PushPath();
    Log.clear();
    CloseLevel();
    EXPECT_EQ(Acts(), V({"close w", "close s", "close p", "close g"}));
    EXPECT_EQ(iLevel, 0);
}

TEST_F(KindWalks, AnEventIsOfferedInTableOrderUntilOneTakesIt) {
    WheelTakes = true;
    TakeKey(0x1E61);  // 'a'
    EXPECT_EQ(DispatchEvent(), 1);
    EXPECT_EQ(Acts(), V({"event w"}));
    Log.clear();
    WheelTakes = false;
    EXPECT_EQ(DispatchEvent(), 0);
    EXPECT_EQ(Acts(), V({"event w", "event g", "event s", "event p"}));
}

TEST_F(KindWalks, TheFocusIsAskedInFocusOrderAndSetThroughItsRow) {
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_EQ(Log, V({"has 11", "has 12", "has 13"}));
    SetFocus(FOCUS_GRID, 1, 0);
    EXPECT_EQ(Acts(), V({"set 13 1 0"}));
    // An open pane keeps the focus whatever is asked.
    Focused = {FOCUS_PANE, 1, 0};
    Log.clear();
    SetFocus(FOCUS_SLOTS, 0, 2);
    EXPECT_TRUE(Acts().empty());
    Focused = {FOCUS_PANE, 0, 0};
    SetFocus(FOCUS_SLOTS, 0, 2);
    EXPECT_EQ(Acts(), V({"clear 12", "set 11 0 2"}));
}

// Tab runs round the focusable rows in focus order (slots, pane, grid), each
// within itself first; Shift-Tab the other way. The one-place pane hands on
// to its neighbour's start.
TEST_F(KindWalks, TabAndShiftTabRunRoundTheRowsInFocusOrder) {
    SlotOn[0] = SlotOn[2] = true;
    PaneOn = true;
    GridOn[0][1] = GridOn[1][0] = true;
    struct Step {
        uint16_t key;
        FocusRec expected;
    };
    const Step steps[] = {
        {KEY_TAB, {FOCUS_SLOTS, 0, 0}},   {KEY_TAB, {FOCUS_SLOTS, 0, 2}},
        {KEY_TAB, {FOCUS_PANE, 0, 0}},    {KEY_TAB, {FOCUS_GRID, 0, 1}},
        {KEY_TAB, {FOCUS_GRID, 1, 0}},    {KEY_TAB, {FOCUS_SLOTS, 0, 0}},
        {KEY_SHIFT_TAB, {FOCUS_GRID, 1, 0}}, {KEY_SHIFT_TAB, {FOCUS_GRID, 0, 1}},
        {KEY_SHIFT_TAB, {FOCUS_PANE, 0, 0}}, {KEY_SHIFT_TAB, {FOCUS_SLOTS, 0, 2}},
    };
    int i = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(i++);
        TakeKey(s.key);
        EXPECT_EQ(FocusKeys(), 1);
        MarkEventHandled();
        EXPECT_EQ(Focused.iKind, s.expected.iKind);
        EXPECT_EQ(Focused.iArg, s.expected.iArg);
        EXPECT_EQ(Focused.iItem, s.expected.iItem);
        EXPECT_EQ(iFocusMisses, 0);
    }
}

// Misses count across rows; the row that may give up ends the traversal once
// more than FOCUS_MISS_LIMIT came in a row, with the focus where it was.
TEST_F(KindWalks, ATraversalThatFindsNothingGivesUpAtTheRowThatMay) {
    TakeKey(KEY_TAB);
    EXPECT_EQ(FocusKeys(), 1);
    EXPECT_EQ(Focused.iKind, FOCUS_NONE);
    EXPECT_EQ(iFocusMisses, 0);
    // Three rows a round: slots misses at 0, 3, 6 (> 5: it gives up).
    const auto acts = Acts();
    EXPECT_TRUE(acts.empty()) << acts.size();
}

TEST_F(KindWalks, EnterCursorKeysAndEscReachTheRowsThatTakeThem) {
    Focused = {FOCUS_PANE, 0, 0};
    struct Case {
        const char* name;
        uint16_t key;
        std::vector<std::string> acts;
    };
    const Case cases[] = {
        {"Enter", KEY_ENTER, V({"enter p"})},
        {"PgDn", 0x5100, V({"move p 3"})},
        {"Esc", KEY_ESCAPE, V({"escape w"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log.clear();
        TakeKey(c.key);
        EXPECT_EQ(NavKeys(), 1);
        MarkEventHandled();
        EXPECT_EQ(Acts(), c.acts);
    }
    // A focused row without a cursor-key operation lets the key pass.
    Focused = {FOCUS_SLOTS, 0, 1};
    TakeKey(0x5100);
    EXPECT_EQ(NavKeys(), 0);
}

}  // namespace
