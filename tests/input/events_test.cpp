// The event ring, the predicates over the history, the waits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/events.h"
#include "input/hooks.h"
#include "input_harness.h"
#include "machine/bios.h"

namespace {

using test::InputTest;
using test::KeyIn;
using test::MouseIn;
using test::TickIn;

// ---- The ring -------------------------------------------------------------------

TEST_F(InputTest, NineteenWaitTheTwentiethIsLostUntilOneIsTaken) {
    // The ring keeps one slot free, so 19 is the most that can wait. An event raised when 19 are
    // waiting is dropped, not queued over the oldest.
    for (int i = 0; i < 19; ++i) Mouse(1, 0, static_cast<int16_t>(i), 0);
    EXPECT_EQ(Waiting(), 19);
    Mouse(1, 0, 99, 0);  // lost: one slot stays free
    EXPECT_EQ(Waiting(), 19);
    // Taking the oldest waiting event frees its slot. Entry 0 of the history is the event just
    // taken, here the one with x 0.
    ASSERT_EQ(TakeQuietly(), 1);
    EXPECT_EQ(iMouseX[0], 0);
    Mouse(1, 0, 77, 0);  // accepted again
    EXPECT_EQ(Waiting(), 19);
    // Order is first in, first out: the 18 left from the first run come out before the event
    // accepted after the loss.
    for (int i = 1; i < 19; ++i) {
        ASSERT_EQ(TakeQuietly(), 1);
        EXPECT_EQ(iMouseX[0], i);
    }
    ASSERT_EQ(TakeQuietly(), 1);
    EXPECT_EQ(iMouseX[0], 77);
    EXPECT_EQ(TakeQuietly(), 0);
}

TEST_F(InputTest, InterleavedAppendsAndTakesWrapInOrder) {
    // Batches of different sizes push both indices round the ring several
    // times, through the resting value iEventRead == 20.
    int next_in = 0, next_out = 0;
    // The batch sizes add up to 93 events. Each batch is fully drained before the next, so no more
    // than 19 ever wait and none is lost.
    for (int batch : {7, 13, 19, 1, 18, 5, 19, 11}) {
        SCOPED_TRACE("batch " + std::to_string(batch));
        for (int i = 0; i < batch; ++i) Mouse(1, 0, static_cast<int16_t>(next_in++), 0);
        for (int i = 0; i < batch; ++i) {
            ASSERT_EQ(TakeQuietly(), 1);
            ASSERT_EQ(iMouseX[0], next_out++);
        }
        EXPECT_EQ(TakeQuietly(), 0);
    }
    EXPECT_EQ(next_out, 93);
}

// A take that finds the ring empty changes neither iPending nor entry 0. Only MarkEventHandled
// clears the pending flag.
TEST_F(InputTest, EmptyTakeKeepsTheCurrentEventPending) {
    machine::RaiseKeystroke(0x1E61);
    ASSERT_EQ(TakeQuietly(), 1);
    EXPECT_EQ(iPending, 1);
    EXPECT_EQ(TakeQuietly(), 0);
    EXPECT_EQ(iPending, 1);
    EXPECT_EQ(iKeyCode[0], 0x1E61);
    MarkEventHandled();
    EXPECT_EQ(iPending, 0);
}

// Each take shifts the history down one entry, so after the three takes entry 0 is the last mouse
// event, entry 1 the key, and entry 2 the first mouse event.
TEST_F(InputTest, HistoryShiftsAndKeyEventsKeepOldMouseFields) {
    iRingMouseX[1] = 42;  // left in slot 1 by an older mouse event
    Mouse(1, 0, 5, 6);
    machine::RaiseKeystroke(0x1C0D);
    Mouse(2, 1, 7, 8);
    for (int i = 0; i < 3; ++i) TakeQuietly();
    EXPECT_EQ(iIsMouse[0], 1);
    EXPECT_EQ(iIsMouse[1], 0);
    EXPECT_EQ(iKeyCode[1], 0x1C0D);
    EXPECT_EQ(iIsMouse[2], 1);
    EXPECT_EQ(iMouseX[2], 5);
    EXPECT_EQ(iIsMouse[3], 0);  // nothing taken before: still 0
    // The key event went into slot 1 and wrote no mouse field: the current
    // entry shows what the slot held.
    EXPECT_EQ(iMouseX[1], 42);
}

// The release fields are set only when their release bit is the only button bit in the mask. Masks
// 5 and 17 count, but 12 (left release with right press) and 20 (both releases) do not. For
// presses, mask 8 with buttons 3 sets both left and right, while mask 12 with buttons 2 sets only
// right.
TEST_F(InputTest, MouseFieldsFromTheConditionMask) {
    struct Case {
        uint16_t mask, buttons;
        int16_t left, right, left_release, right_release;
    };
    const Case cases[] = {
        {1, 0, 0, 0, 0, 0},  {2, 1, 1, 0, 0, 0},  {4, 0, 0, 0, 1, 0},  {5, 0, 0, 0, 1, 0},
        {16, 0, 0, 0, 0, 1}, {17, 0, 0, 0, 0, 1}, {20, 0, 0, 0, 0, 0}, {12, 2, 0, 1, 0, 0},
        {8, 3, 1, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mask " + std::to_string(c.mask));
        Mouse(c.mask, c.buttons, 3, 4);
        ASSERT_EQ(TakeQuietly(), 1);
        EXPECT_EQ(iIsMouse[0], 1);
        EXPECT_EQ(iMouseMask[0], c.mask);
        EXPECT_EQ(iLeftButton[0], c.left);
        EXPECT_EQ(iRightButton[0], c.right);
        EXPECT_EQ(iLeftRelease[0], c.left_release);
        EXPECT_EQ(iRightRelease[0], c.right_release);
        EXPECT_EQ(iMouseX[0], 3);
        EXPECT_EQ(iMouseY[0], 4);
    }
}

// ---- Predicates ------------------------------------------------------------------

struct Ev {
    // Selects whether the case raises a mouse report with mask_or_key as its mask, or a keystroke
    // with it as the key word.
    bool mouse;
    uint16_t mask_or_key, buttons;
};

// The predicates read the history, so the same final event gives different answers depending on
// what came before. IsMouseMoved is false while a button is held. IsLeftPressStart needs the press
// to follow a plain movement or the end of a left action, not a drag or a key. The (a), (b) and
// (c) cases list the three ways IsLeftReleased becomes true.
TEST_F(InputTest, PredicatesOverTheHistory) {
    struct Case {
        const char* name;
        std::vector<Ev> events;  // oldest first; the last becomes entry 0
        int16_t moved, left, right, left_released, press_start;
    };
    const Case cases[] = {
        {"movement only", {{true, 1, 0}}, 1, 0, 0, 0, 0},
        {"moving with the left button held is no movement", {{true, 1, 0}, {true, 1, 1}}, 0, 1, 0, 0, 1},
        {"left press after a movement", {{true, 1, 0}, {true, 2, 1}}, 0, 1, 0, 0, 1},
        {"dragging is pressed but no start", {{true, 1, 0}, {true, 2, 1}, {true, 1, 1}}, 0, 1, 0, 0, 0},
        {"press after the end of a left action", {{true, 2, 1}, {true, 4, 0}, {true, 2, 1}}, 0, 1, 0, 0, 1},
        {"press after a key is no start", {{false, 0x1C0D, 0}, {true, 2, 1}}, 0, 1, 0, 0, 0},
        {"(a) left released", {{true, 2, 1}, {true, 4, 0}}, 0, 0, 0, 1, 0},
        {"(a) moved and released, mask 5", {{true, 2, 1}, {true, 5, 0}}, 0, 0, 0, 1, 0},
        {"(b) both buttons down", {{true, 1, 0}, {true, 8, 3}}, 0, 0, 0, 1, 0},
        {"(b) whatever came before", {{false, 0x011B, 0}, {true, 1, 3}}, 0, 0, 0, 1, 0},
        {"(c) mask 12 after a left-only press", {{true, 2, 1}, {true, 12, 2}}, 0, 0, 1, 1, 0},
        {"(c) needs the left press before", {{true, 1, 0}, {true, 12, 2}}, 0, 0, 1, 0, 0},
        {"mask 20 releases both: no left release", {{true, 8, 3}, {true, 20, 0}}, 0, 0, 0, 0, 0},
        {"right press alone", {{true, 1, 0}, {true, 8, 2}}, 0, 0, 1, 0, 0},
        {"key event: no mouse predicate", {{true, 2, 1}, {false, 0x1E61, 0}}, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const Ev& e : c.events) {
            if (e.mouse) Mouse(e.mask_or_key, e.buttons);
            else machine::RaiseKeystroke(e.mask_or_key);
            ASSERT_EQ(TakeQuietly(), 1);
        }
        EXPECT_EQ(IsMouseMoved(0), c.moved);
        EXPECT_EQ(IsLeftPressed(0), c.left);
        EXPECT_EQ(IsRightPressed(0), c.right);
        EXPECT_EQ(IsLeftReleased(0), c.left_released);
        EXPECT_EQ(IsLeftPressStart(), c.press_start);
        // A movement clears the history's meaning for the next case.
        Mouse(1, 0);
        Mouse(1, 0);
        TakeQuietly();
        TakeQuietly();
    }
}

// ---- WaitFor and IsDoubleClick ----------------------------------------------------

TEST_F(InputTest, WaitWithoutPredicateEndsAfterLimitPlusOneTicks) {
    // Without a predicate the wait runs limit + 1 ticks, so even limit 0 waits one tick. The
    // planned events are taken along the way, which the empty plan afterwards confirms.
    for (uint32_t limit : {0u, 3u, 8u}) {
        SCOPED_TRACE("limit " + std::to_string(limit));
        const uint32_t start = iTicks;
        host.plan = {MouseIn(1, 0), KeyIn(0x1E61)};  // events are consumed too
        EXPECT_EQ(WaitFor(limit, nullptr, 0), 0);
        EXPECT_EQ(iTicks - start, limit + 1);
        EXPECT_TRUE(host.plan.empty());
    }
}

// The predicate is checked after the first take, so an already-true predicate ends the wait after
// a single poll, before any tick.
TEST_F(InputTest, WaitReturnsAtOnceWhenThePredicateAlreadyHolds) {
    Mouse(2, 1);
    ASSERT_EQ(TakeQuietly(), 1);
    host.polls = 0;
    EXPECT_EQ(WaitFor(3, IsLeftPressed, 0), 1);
    EXPECT_EQ(host.polls, 1);  // one take, nothing new, predicate still true
}

// The count is set to the day's last tick, so the wait's first tick wraps it to 0.
TEST_F(InputTest, WaitEndsAtOnceWhenTheCountGoesBackAtMidnight) {
    Start(machine::bios::TICKS_PER_DAY - 1);
    host.polls = 0;
    // The first tick rolls the count over to 0: the unsigned difference is
    // huge, and the wait ends with 0 instead of waiting 4 ticks.
    EXPECT_EQ(WaitFor(3, IsLeftPressed, 0), 0);
    EXPECT_EQ(iTicks, 0u);
    EXPECT_EQ(host.polls, 1);
}

// Start sets both clocks to 1000. Each timer tick reaches iTicks only through the hook, which
// RemoveInput takes away.
TEST_F(InputTest, TicksReachTheHistoryClockThroughTheTimerHook) {
    Start(1000);
    for (int i = 0; i < 18; ++i) machine::RaiseTimerTick();
    EXPECT_EQ(iTicks, 1018u);
    RemoveInput();
    machine::RaiseTimerTick();  // the BIOS still counts, iTicks no longer
    EXPECT_EQ(iTicks, 1018u);
    EXPECT_EQ(machine::bios::ReadTickCount(), 1019u);
}

// Each wait has its own three-tick limit. Three ticks before the press and three before the
// release (six in all) still count as a double click, but four before either one does not.
TEST_F(InputTest, DoubleClickWithinThreeTicks) {
    struct Case {
        int ticks_before_press, ticks_before_release;
        int16_t expected;
    };
    const Case cases[] = {{0, 0, 1}, {3, 0, 1}, {0, 3, 1}, {3, 3, 1},
                          {4, 0, 0}, {0, 4, 0}, {2, 2, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE("ticks " + std::to_string(c.ticks_before_press) + "/" +
                     std::to_string(c.ticks_before_release));
        // The first click's release is the current event.
        Mouse(2, 1);
        Mouse(4, 0);
        TakeQuietly();
        TakeQuietly();
        // The leftover plan is cleared and any events still waiting are drained, so the next case
        // starts from an empty ring.
        host.plan.clear();
        for (int i = 0; i < c.ticks_before_press; ++i) host.plan.push_back(TickIn());
        host.plan.push_back(MouseIn(2, 1));
        for (int i = 0; i < c.ticks_before_release; ++i) host.plan.push_back(TickIn());
        host.plan.push_back(MouseIn(4, 0));
        EXPECT_EQ(IsDoubleClick(), c.expected);
        host.plan.clear();
        while (TakeQuietly()) {}
    }
}

// The movement before the second press is skipped while the button is up. The drag that follows
// counts as the press continuing, not as its end.
TEST_F(InputTest, DoubleClickIgnoresMovementWhileTheButtonIsUp) {
    Mouse(4, 0);
    TakeQuietly();
    host.plan = {MouseIn(1, 0), MouseIn(2, 1), MouseIn(1, 1), MouseIn(4, 0)};
    // The drag after the press is still "left pressed", not its end; the
    // release comes within the second wait.
    EXPECT_EQ(IsDoubleClick(), 1);
}

// PollInput returns iRunning's value, and StopMainLoop is what sets it to 0.
TEST_F(InputTest, PollInputReturnsTheRunningFlag) {
    iRunning = 1;
    EXPECT_EQ(PollInput(), 1);
    StopMainLoop();
    EXPECT_EQ(PollInput(), 0);
}

}  // namespace
