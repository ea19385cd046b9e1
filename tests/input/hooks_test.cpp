// The keyboard, break and critical-error hooks, the mouse wrappers and the
// fatal exit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/events.h"
#include "input/hooks.h"
#include "input/mouse.h"
#include "input_harness.h"
#include "machine/bios.h"
#include "machine/cpu.h"
#include "machine/dos.h"
#include "machine/mouse.h"

namespace {

using test::InputTest;

// Reads key words until the BIOS reports none left, oldest first; an empty result shows that the
// keyboard hook took each key out of the BIOS buffer itself.
std::vector<uint16_t> DrainBios() {
    std::vector<uint16_t> keys;
    while (machine::bios::KeyAvailable()) keys.push_back(machine::bios::ReadKey());
    return keys;
}

TEST_F(InputTest, KeyboardHandlerMakesOneEventPerKeyWord) {
    struct Case {
        const char* name;
        std::vector<uint16_t> presses;   // key words raised (0: Shift alone, a release)
        std::vector<uint16_t> expected;  // events in the ring
    };
    const Case cases[] = {
        {"Shift alone makes no event", {0, 0}, {}},
        {"Shift with A", {0, 0x1E41, 0}, {0x1E41}},
        {"Ctrl-C is a key like any other", {0x2E03}, {0x2E03}},
        {"grey Up keeps E0h", {0x48E0, 0x4800}, {0x48E0, 0x4800}},
    };
    // The cases run one after another on the same machine, so each case relies on the one before
    // it leaving the ring and the BIOS buffer empty. A zero key word (Shift alone, or a release)
    // must add nothing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (uint16_t key : c.presses) machine::RaiseKeystroke(key);
        std::vector<uint16_t> got;
        // TakeQuietly keeps the host from delivering anything new, so the loop ends as soon as the
        // ring is empty.
        while (TakeQuietly()) {
            EXPECT_EQ(iIsMouse[0], 0);
            EXPECT_EQ(iPending, 1);
            got.push_back(static_cast<uint16_t>(iKeyCode[0]));
        }
        EXPECT_EQ(got, c.expected);
        EXPECT_TRUE(DrainBios().empty()) << "the BIOS buffer is always left empty";
    }
}

TEST_F(InputTest, TypedAheadBufferYieldsOnlyItsOldestKey) {
    // With the hooks removed, 0x1E61 and 0x3062 wait in the BIOS buffer. Once the hooks are back,
    // the key raised next comes out as the oldest waiting key, 0x1E61. Neither of the other two
    // reaches the ring, and the BIOS buffer ends up empty.
    RemoveInput();  // keys now queue in the BIOS
    machine::RaiseKeystroke(0x1E61);
    machine::RaiseKeystroke(0x3062);
    InstallInput();
    machine::RaiseKeystroke(0x2E63);
    ASSERT_EQ(TakeQuietly(), 1);
    EXPECT_EQ(iKeyCode[0], 0x1E61);
    EXPECT_EQ(TakeQuietly(), 0);
    EXPECT_TRUE(DrainBios().empty());
}

TEST_F(InputTest, KeyOnAFullRingIsLostWithTheTypedAhead) {
    // Nineteen mouse events fill the ring, so the key raised next finds no room. It is dropped,
    // and it is not left in the BIOS buffer either. The nineteen mouse events all stay.
    for (int i = 0; i < 19; ++i) Mouse(1, 0);
    machine::RaiseKeystroke(0x1E61);
    EXPECT_EQ(Waiting(), 19);
    EXPECT_TRUE(DrainBios().empty());
    for (int i = 0; i < 19; ++i) {
        ASSERT_EQ(TakeQuietly(), 1);
        EXPECT_EQ(iIsMouse[0], 1);
    }
}

TEST_F(InputTest, AfterRemoveInputKeysQueueInTheBiosAgain) {
    RemoveInput();
    machine::RaiseKeystroke(0x1E61);
    machine::RaiseKeystroke(0x1C0D);
    // Without the hooks, the mouse event adds nothing to the ring, and both keys stay in the BIOS
    // buffer in the order they were raised.
    Mouse(2, 1);
    EXPECT_EQ(TakeQuietly(), 0);
    EXPECT_EQ(DrainBios(), (std::vector<uint16_t>{0x1E61, 0x1C0D}));
    // The BIOS handlers are back behind vectors 8 and 9.
    EXPECT_EQ(machine::GetVectorEntry(0x09), &machine::bios::KeyboardInterrupt);
    EXPECT_EQ(machine::GetVectorEntry(0x08), &machine::bios::TimerInterrupt);
}

TEST_F(InputTest, BreakIsHarmlessAndChecksAreOff) {
    EXPECT_EQ(machine::GetVectorEntry(0x23), &BreakHandler);
    EXPECT_EQ(machine::dos::GetBreakFlag(), 0);  // DOS checks no more for Ctrl-C
    // The break goes to BreakHandler and does not end the program, and the Ctrl-C key word after
    // it arrives as an ordinary key event.
    machine::RaiseBreak();
    machine::RaiseKeystroke(0x2E03);
    ASSERT_EQ(TakeQuietly(), 1);
    EXPECT_EQ(iKeyCode[0], 0x2E03);
}

// g_answer is what AnswerRoutine hands back, and g_routine_calls counts how often the
// critical-error handler called it.
int16_t g_answer = 0;
int g_routine_calls = 0;
int16_t AnswerRoutine() {
    ++g_routine_calls;
    return g_answer;
}

TEST_F(InputTest, CriticalErrorHandlerStoresTheWordAndHandsBackTheAnswer) {
    SetCriticalErrorHandler(AnswerRoutine);
    EXPECT_EQ(machine::GetVectorEntry(0x24), &CriticalErrorHandler);
    // For both answers, the handler calls the routine once, stores the incoming AX (0x0001) in
    // iCritErrorAX, and leaves the answer in AL.
    for (int16_t answer : {1, 0}) {
        SCOPED_TRACE("answer " + std::to_string(answer));
        g_answer = answer;
        g_routine_calls = 0;
        machine::regs.ax = 0x0001;  // disk error on B:
        machine::RaiseInterrupt(0x24);
        EXPECT_EQ(g_routine_calls, 1);
        EXPECT_EQ(iCritErrorAX, 0x0001);
        EXPECT_EQ(machine::regs.ax & 0xFF, answer);
    }
}

TEST_F(InputTest, MouseWrappersReachTheDriver) {
    EXPECT_EQ(MouseReset(), MOUSE_INSTALLED);
    // MouseReset drops the callback, so mouse events would not reach the ring until
    // SetMouseHandler installs it again.
    SetMouseHandler();  // the reset forgot the callback, as a driver does
    const int16_t shown = machine::mouse::State().show_counter;
    // Two hides and one show leave the counter one below where it started; the second show
    // restores it.
    MouseHide();
    MouseHide();
    MouseShow();
    EXPECT_EQ(machine::mouse::State().show_counter, shown - 1);
    MouseShow();
    // The range clamps the reported position, so a move to 700,500 arrives as 638,478.
    MouseSetRange(0, 0, 638, 478);
    Mouse(1, 0, 700, 500);
    ASSERT_EQ(TakeQuietly(), 1);
    EXPECT_EQ(iMouseX[0], 638);
    EXPECT_EQ(iMouseY[0], 478);
    uint16_t masks[32] = {};
    masks[0] = 0x1234;
    MouseSetCursor(masks, -1, -1);
    EXPECT_EQ(machine::mouse::State().screen_mask[0], 0x1234);
    EXPECT_EQ(machine::mouse::State().hot_x, -1);
    // Once the handler is removed, a mouse event adds nothing to the ring.
    RemoveMouseHandler();
    Mouse(1, 0);
    EXPECT_EQ(TakeQuietly(), 0);
}

using FatalExitDeathTest = InputTest;

TEST_F(FatalExitDeathTest, EndsWithCodeThreeInTextMode) {
    // The threadsafe style re-runs the test binary for the death test. The anchored pattern
    // requires the message on stderr to be exactly the fixed line, without the text passed in.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(FatalExit("PushPath Error"), ::testing::ExitedWithCode(3),
                "^Abnormal program termination\n$");
}

}  // namespace
