// The focus traversal with Tab and Shift-Tab, and the navigation keys.
#include <gtest/gtest.h>

#include "core/dispatch.h"
#include "tests/core/level_fixture.h"

namespace {

using test::LevelTest;

// Adds a builder for a level-1 dialog and a focus reader that never returns null.
class DispatchTest : public LevelTest {
protected:
    // A dialog on level 1: one input string, then "  Ok  " and "Cancel".
    void Dialog() {
        PushPath();
        SetRect(100, 100, 500, 250, &LevelBox[1]);
        // The field is defined as input string 0, which is the item FOCUS_IS reports in the Tab
        // test.
        iCurIS = 0;
        DefineInputString("name.ico", 120, 120, 28, 48);
        DefineRow(120, 200, {"  Ok  ", "Cancel"}, TM_CLOSE);
        // Focusing the field with arg 1 is what the Tab test later checks as the whole text being
        // marked.
        SetFocus(FOCUS_IS, 1, 0);
    }
    static FocusRec Focus() {
        const FocusRec* f = GetFocus();
        // When nothing has the focus it yields kind 0, so the steps can compare fields without
        // testing for null.
        return f ? *f : FocusRec{0, 0, 0};
    }
};

TEST_F(DispatchTest, TabAndShiftTabOnADialogWithOneFieldAndTwoButtons) {
    Dialog();
    struct Step {
        uint16_t key;
        int16_t kind, item;
        int16_t highlight;  // the level's highlighted button
    };
    // Ok is never reached by the keys, but shows highlighted with the field.
    ASSERT_EQ(Focus().iKind, FOCUS_IS);
    EXPECT_EQ(iTMHighlight[1], 0);
    // Tab from the field skips Ok and lands on Cancel (item 1, highlight 1); Tab from Cancel wraps
    // back to the field and the highlight returns to Ok (0); Shift-Tab walks the same two stops
    // backwards.
    const Step cycle[] = {
        {KEY_TAB, FOCUS_TM, 1, 1},
        {KEY_TAB, FOCUS_IS, 0, 0},
        {KEY_SHIFT_TAB, FOCUS_TM, 1, 1},
        {KEY_SHIFT_TAB, FOCUS_IS, 0, 0},
        {KEY_SHIFT_TAB, FOCUS_TM, 1, 1},
    };
    int i = 0;
    for (const Step& s : cycle) {
        SCOPED_TRACE(i++);
        TakeKey(s.key);
        EXPECT_EQ(FocusKeys(), 1);
        MarkEventHandled();
        const FocusRec f = Focus();
        EXPECT_EQ(f.iKind, s.kind);
        EXPECT_EQ(f.iItem, s.item);
        EXPECT_EQ(iTMHighlight[1], s.highlight);
        // Every step finds a target, so no misses are counted.
        EXPECT_EQ(iFocusMisses, 0);
        if (s.kind == FOCUS_IS) {
            EXPECT_EQ(f.iArg, 1) << "the whole text is marked";
        }
    }
}

// Level 1 has a box but no controls: each key is still taken, yet no focus appears and no miss is
// counted.
TEST_F(DispatchTest, NothingFocusableChangesNothingAndLeavesNoMisses) {
    PushPath();
    SetRect(100, 100, 500, 250, &LevelBox[1]);
    for (uint16_t key : {KEY_TAB, KEY_SHIFT_TAB, KEY_TAB}) {
        SCOPED_TRACE(key);
        TakeKey(key);
        EXPECT_EQ(FocusKeys(), 1);
        MarkEventHandled();
        EXPECT_EQ(GetFocus(), nullptr);
        EXPECT_EQ(iFocusMisses, 0);
    }
}

TEST_F(DispatchTest, NavigationKeysMoveAlongAMenuButNotOnADialog) {
    DefineRow(10, 10, {" A ", " B ", " C "}, TM_MENU);
    SetFocus(FOCUS_TM, 0, 0);
    struct Step {
        uint16_t key;
        int16_t taken, highlight;
    };
    // Esc and a letter are refused on level 0, and the highlight stays on 1 from the step before
    // them.
    const Step steps[] = {
        {0x4D00, 1, 1}, {0x50E0, 1, 2}, {0x4DE0, 1, 0},  // Right, grey Down, wrap
        {0x4F00, 1, 2}, {0x4700, 1, 0}, {0x51E0, 1, 2},  // End, Home, PgDn
        {0x4900, 1, 0}, {0x4B00, 1, 2}, {0x48E0, 1, 1},  // PgUp, Left wraps, Up
        {0x011B, 0, 1},                                  // Esc on level 0
        {0x1E61, 0, 1},                                  // a letter
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << std::hex << s.key);
        TakeKey(s.key);
        EXPECT_EQ(NavKeys(), s.taken);
        MarkEventHandled();
        EXPECT_EQ(iTMHighlight[0], s.highlight);
    }
    // On the dialog's close row, focused on Cancel, the cursor key is refused and the highlight
    // stays on 1.
    Dialog();
    SetFocus(FOCUS_TM, 0, 1);
    TakeKey(0x4D00);
    EXPECT_EQ(NavKeys(), 0);
    EXPECT_EQ(iTMHighlight[1], 1);
}

// B is pressed before level 1 opens, so Esc must close level 1, clear iTMOpen[0] and hand the
// focus back to item 1 on level 0.
TEST_F(DispatchTest, EscClosesTheLevelAndFocusesTheButtonThatOpenedIt) {
    DefineRow(10, 10, {" A ", " B "}, TM_MENU);
    SetFocus(FOCUS_TM, 0, 1);
    PressTMButton(1);
    PushPath();
    SetRect(10, 40, 200, 120, &LevelBox[1]);
    ASSERT_EQ(SaveLevelArea(&LevelBox[1]), 1);
    DefineRow(20, 50, {" x "}, TM_MENU);
    SetFocus(FOCUS_TM, 0, 0);
    TakeKey(KEY_ESCAPE);
    EXPECT_EQ(DispatchEvent(), 1);
    EXPECT_EQ(iLevel, 0);
    EXPECT_EQ(iTMOpen[0], -1);
    const FocusRec f = Focus();
    EXPECT_EQ(f.iKind, FOCUS_TM);
    EXPECT_EQ(f.iItem, 1);
}

}  // namespace
