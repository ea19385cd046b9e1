// The path of levels and the top-menu buttons: pushing and popping, keyboard
// movement, and the press-and-drag rules of TMEvent.
#include <gtest/gtest.h>

#include "controls/topmenu.h"
#include "core/dispatch.h"
#include "tests/core/level_fixture.h"

namespace {

using test::LevelTest;

class TopMenuTest : public LevelTest {};

// Each round sets Path[l] to l + 10 and pushes, so round 0 gives iLevel 1 with SavedPath[0][0] ==
// 10; rounds run until iLevel reaches MAX_LEVEL_NUM - 1, the deepest level.
TEST_F(TopMenuTest, PushPathReachesLevelSixAndSavesEachPath) {
    for (int16_t l = 0; l < MAX_LEVEL_NUM - 1; ++l) {
        SCOPED_TRACE(l);
        Path[l] = static_cast<int16_t>(l + 10);
        PushPath();
        EXPECT_EQ(iLevel, l + 1);
        EXPECT_EQ(SavedPath[l][l], l + 10);
        // The entry past the new level starts as PATH_NONE before the next push copies the path.
        Path[l + 1] = PATH_NONE;
    }
    // Pops undo the pushes in reverse, from the deepest level back to 0, each time checking that
    // the saved Path[l] (l + 10) comes back.
    for (int16_t l = MAX_LEVEL_NUM - 2; l >= 0; --l) {
        SCOPED_TRACE(l);
        Path[l + 1] = 99;  // whatever the level did is forgotten
        PopPath();
        EXPECT_EQ(iLevel, l);
        EXPECT_EQ(Path[l], l + 10);
        // After a pop, the entry past the current level reads PATH_BEYOND, neither the PATH_NONE
        // set on the way up nor the 99 written before the pop.
        EXPECT_EQ(Path[l + 1], PATH_BEYOND);
    }
}

// Each EXPECT_EXIT statement runs in a child process, so the pushes made there leave iLevel at 0
// here for the pop that follows.
TEST_F(TopMenuTest, SeventhPushAndPopOnLevelZeroAreFatal) {
    EXPECT_EXIT(
        {
            for (int i = 0; i < MAX_LEVEL_NUM; ++i) PushPath();
        },
        testing::ExitedWithCode(3), "Abnormal program termination");
    // Popping on level 0 is as fatal as pushing past the last level.
    EXPECT_EXIT(PopPath(), testing::ExitedWithCode(3), "Abnormal program termination");
    DefineRow(10, 10, {" A ", " B "}, TM_MENU);
    // The row has slots 0 and 1 only, so selecting slot 2 ends the program the same way.
    EXPECT_EXIT(SelectTMButton(2), testing::ExitedWithCode(3), "Abnormal program termination");
}

TEST_F(TopMenuTest, KeyboardMovementWrapsBothWays) {
    DefineRow(10, 10, {" A ", " B ", " C "}, TM_MENU);
    SetFocus(FOCUS_TM, 0, 0);
    struct Step {
        void (*move)();
        int16_t highlight;
    };
    // From the highlight on 0: Next goes 1, 2, then wraps to 0; Prev from 0 wraps to 2; First
    // gives 0; Last gives 2.
    const Step steps[] = {{TMNext, 1}, {TMNext, 2}, {TMNext, 0}, {TMPrev, 2},
                          {TMFirst, 0}, {TMPrev, 2}, {TMLast, 2}, {TMFirst, 0}};
    int i = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(i++);
        s.move();
        EXPECT_EQ(iTMHighlight[0], s.highlight);
    }
}

// Level 1's box is 0..300 by 0..100 and holds the two buttons, so the drag point (200, 80) is
// inside the level but on neither button.
TEST_F(TopMenuTest, DraggingOffAPressedButtonCancelsIt) {
    iLevel = 1;
    SetRect(0, 0, 300, 100, &LevelBox[1]);
    DefineRow(10, 10, {"  Ok  ", "Cancel"}, TM_CLOSE);
    SetFocus(FOCUS_TM, 0, 0);
    struct Step {
        const char* what;
        uint16_t mask, buttons;
        int16_t x, y;
        // result is what TMEvent returns, open is iTMOpen[1] and path is Path[1]; a path of -2
        // means Path[1] is not checked for that step.
        int16_t result, open, path;
    };
    const Step steps[] = {
        {"move onto Ok", 1, 0, 20, 15, 0, -1, -2},
        {"press", 2, 1, 20, 15, 1, 0, 0},
        {"drag off", 1, 1, 200, 80, 0, -1, -1},
        {"drag back presses again", 1, 1, 20, 15, 1, 0, 0},
        {"drag off again", 1, 1, 200, 80, 0, -1, -1},
        {"release outside", 4, 0, 200, 80, 0, -1, -1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        TakeMouse(s.mask, s.buttons, s.x, s.y);
        EXPECT_EQ(TMEvent(), s.result);
        EXPECT_EQ(iTMOpen[1], s.open);
        if (s.path != -2) {
            EXPECT_EQ(Path[1], s.path);
        }
        EXPECT_EQ(iLevel, 1);  // nothing was activated
    }
}

// The press begins at x 300, inside level 0's box but off both buttons, so dragging onto " A "
// while still held must not open it.
TEST_F(TopMenuTest, APressThatStartsOffAButtonDoesNotPressIt) {
    DefineRow(10, 10, {" A ", " B "}, TM_MENU);
    SetRect(0, 0, 639, 30, &LevelBox[0]);
    TakeMouse(1, 0, 300, 20);
    TMEvent();
    TakeMouse(2, 1, 300, 20);
    TMEvent();
    TakeMouse(1, 1, 15, 15);  // dragged onto " A "
    TMEvent();
    EXPECT_EQ(iTMOpen[0], -1);
}

// Each case opens level 1 with a two-button close row, focuses one slot and takes a key; TMEvent
// answers TM_OK for slot 0 and TM_CANCEL for slot 1.
TEST_F(TopMenuTest, EnterOnACloseButtonAnswersBySlot) {
    struct Case {
        int16_t slot;
        int16_t result;
    };
    for (const Case c : {Case{0, TM_OK}, Case{1, TM_CANCEL}}) {
        SCOPED_TRACE(c.slot);
        PushPath();
        SetRect(100, 100, 400, 200, &LevelBox[1]);
        ASSERT_EQ(SaveLevelArea(&LevelBox[1]), 1);
        DefineRow(120, 150, {"  Ok  ", "Cancel"}, TM_CLOSE);
        SetFocus(FOCUS_TM, 0, c.slot);
        TakeKey(0x1C0D);
        EXPECT_EQ(TMEvent(), c.result);
        // The level is closed back to 0, so the next case's PushPath opens level 1 again.
        EXPECT_EQ(iLevel, 0);
    }
}

}  // namespace
