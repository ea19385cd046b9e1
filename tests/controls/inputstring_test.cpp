// Input strings: definition, every key of the field, mouse selection, the
// pointer shape over a field and the caret's blinking.
#include <unistd.h>

#include <string>
#include <vector>

#include "control_harness.h"
#include "controls/topmenu.h"
#include "core/dispatch.h"

namespace {

constexpr int16_t FX = 100, FY = 100;  // the field's corner in every test
constexpr char LONG_TEXT[] = "abcdefghijklmnopqrstuvwxyz0123";  // 30 characters

constexpr uint16_t LEFT = 0x4B00, LEFT_GREY = 0x4BE0, RIGHT = 0x4D00, DEL = 0x5300,
                   DEL_GREY = 0x53E0, BACKSPACE = 0x0E08, HOME = 0x4700, END = 0x4FE0,
                   KEY_A = 0x1E61, KEY_X = 0x2D78;

class InputStringTest : public test::ControlTest {
protected:
    // Defines slot 0 at (FX, FY), makes it active and, when asked, puts the
    // view and caret somewhere else.
    void Field(const char* text, int16_t view, int16_t max, int16_t select = 0) {
        iCurIS = 0;
        DefineInputString(text, FX, FY, view, max);
        SetISActivity(select);
    }
    void Place(int16_t first, int16_t caret) {
        iISFirst[0] = first;
        iISCaret[0] = caret;
        DrawISText();
        MoveCaret(static_cast<int16_t>(FX + 8 * caret), FY);
    }
    int16_t Key(uint16_t word) {
        TakeKey(word);
        const int16_t taken = ISEvent();
        MarkEventHandled();
        return taken;
    }
    // A pixel of the caret's column (over a blank cell in these tests): 7
    // while the caret shows over the white field, 15 while it is hidden.
    uint8_t CaretPixel() { return Pixel(FX + 8 * iISCaret[0], FY + 8); }
};

// ---- Keys ------------------------------------------------------------------------

struct KeyCase {
    const char* name;
    const char* text;
    int16_t view, max;
    int16_t select;         // SetISActivity's argument
    int16_t first, caret;   // placed before the keys; -1: as defined
    int16_t sel_end;        // a selection made before the keys; -2 none
    std::vector<uint16_t> keys;
    int repeat;             // the keys are sent this many times
    std::string want_text;
    int16_t want_first, want_caret, want_sel;
    int want_beeps;
};

const std::string A47(47, 'a');
const std::string L30(LONG_TEXT);

const KeyCase KEY_CASES[] = {
    {"left at column 0 goes back to the start", LONG_TEXT, 10, 48, 0, 4, 0, -2, {LEFT}, 1,
     L30, 0, 4, -2, 0},
    {"left at column 0 scrolls by the step", LONG_TEXT, 10, 48, 0, 12, 0, -2, {LEFT}, 1,
     L30, 3, 9, -2, 0},
    {"left at the very start beeps", LONG_TEXT, 10, 48, 0, 0, 0, -2, {LEFT}, 1,
     L30, 0, 0, -2, 1},
    {"grey left inside the view", LONG_TEXT, 10, 48, 0, 0, 5, -2, {LEFT_GREY}, 1,
     L30, 0, 4, -2, 0},
    {"right at the edge scrolls and moves one place", LONG_TEXT, 10, 48, 0, 0, 10, -2, {RIGHT}, 1,
     L30, 9, 2, -2, 0},
    {"right near the maximum shows index M - 1", "abcdefghijklmnopqrs", 10, 20, 0, 5, 10, -2,
     {RIGHT}, 1, "abcdefghijklmnopqrs", 10, 6, -2, 0},
    {"right behind the last character beeps", "abc", 10, 48, 0, -1, -1, -2, {RIGHT}, 1,
     "abc", 0, 3, -2, 1},
    {"47 characters fit a 28/48 field", "", 28, 48, 0, -1, -1, -2, {KEY_A}, 47,
     A47, 20, 27, -2, 0},
    {"the 48th character beeps", "", 28, 48, 0, -1, -1, -2, {KEY_A}, 48, A47, 20, 27, -2, 1},
    {"a typed character replaces the selection", "abc", 10, 48, 1, -1, -1, -2, {KEY_X}, 1,
     "x", 0, 1, -2, 0},
    {"backspace with a selection drops it and deletes one", "abcdef", 10, 48, 1, -1, -1, -2,
     {BACKSPACE}, 1, "abcde", 0, 5, -2, 0},
    {"backspace at column 0 scrolls back by the step", LONG_TEXT, 10, 48, 0, 12, 0, -2,
     {BACKSPACE}, 1, "abcdefghijkmnopqrstuvwxyz0123", 3, 8, -2, 0},
    {"backspace at column 0 near the start", LONG_TEXT, 10, 48, 0, 4, 0, -2, {BACKSPACE}, 1,
     "abcefghijklmnopqrstuvwxyz0123", 0, 3, -2, 0},
    {"backspace at the very start beeps", "abc", 10, 48, 0, 0, 0, -2, {BACKSPACE}, 1,
     "abc", 0, 0, -2, 1},
    {"delete takes the selection, then the character at the caret", "abcdef", 10, 48, 0, 0, 2,
     4, {DEL}, 1, "abf", 0, 2, -2, 0},
    {"delete of a selection that reaches the end beeps after it", "abcdef", 10, 48, 1, -1, -1,
     -2, {DEL}, 1, "", 0, 0, -2, 1},
    {"grey delete in the middle", "abcdef", 10, 48, 0, 0, 1, -2, {DEL_GREY}, 1, "acdef", 0, 1,
     -2, 0},
    {"delete at the end beeps", "abc", 10, 48, 0, -1, -1, -2, {DEL}, 1, "abc", 0, 3, -2, 1},
    {"home", LONG_TEXT, 10, 48, 0, -1, -1, -2, {HOME}, 1, L30, 0, 0, -2, 0},
    {"end leaves the step free on the right", LONG_TEXT, 10, 48, 0, -1, -1, -2, {HOME, END}, 1,
     L30, 29, 1, -2, 0},
    {"end near the maximum", "abcdefghijklmnopqrstuvwxyz0123456789ABCD", 10, 48, 0, -1, -1,
     -2, {HOME, END}, 1, "abcdefghijklmnopqrstuvwxyz0123456789ABCD", 38, 2, -2, 0},
    {"end on an empty field beeps", "", 10, 48, 0, -1, -1, -2, {END}, 1, "", 0, 0, -2, 1},
    {"left drops the selection", "abcdef", 10, 48, 1, -1, -1, -2, {LEFT}, 1, "abcdef", 0, 5, -2,
     0},
};

TEST_F(InputStringTest, KeysEditScrollAndBeep) {
    for (const KeyCase& c : KEY_CASES) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Field(c.text, c.view, c.max, c.select);
        if (c.first >= 0) Place(c.first, c.caret);
        if (c.sel_end >= 0) SetISSelection(c.sel_end);
        for (int r = 0; r < c.repeat; ++r)
            for (uint16_t k : c.keys) EXPECT_EQ(Key(k), 1) << "key " << std::hex << k;
        EXPECT_EQ(std::string(ISText[0]), c.want_text);
        EXPECT_EQ(iISLength[0], static_cast<int16_t>(c.want_text.size()));
        EXPECT_EQ(iISFirst[0], c.want_first);
        EXPECT_EQ(iISCaret[0], c.want_caret);
        EXPECT_EQ(iISSelEnd, c.want_sel);
        EXPECT_EQ(host.beeps, c.want_beeps);
        // After every handled key the caret shows at its column again.
        EXPECT_EQ(iCaretDrawn[0], 1);
        EXPECT_EQ(iCaretX[0], FX + 8 * iISCaret[0]);
    }
}

TEST_F(InputStringTest, KeysTheFieldLeavesAloneGoOnWithTheCaretBlinking) {
    const uint16_t keys[] = {0x4800, 0x50E0, 0x4900, 0x51E0, 0x3B00, 0x1C0D, 0xE00D,
                             0x011B, 0x0F09, 0x0F00, 0x52E0, 0x1E01, 0x2000};
    Field("abc", 10, 48);
    for (uint16_t k : keys) {
        SCOPED_TRACE(k);
        EXPECT_EQ(Key(k), 0);
        EXPECT_STREQ(ISText[0], "abc");
        EXPECT_EQ(iCaretEnabled[0], 1);
        EXPECT_EQ(iCaretDrawn[0], 1);
    }
    EXPECT_EQ(host.beeps, 0);
}

TEST_F(InputStringTest, CharactersFrom31UpAreTyped) {
    Field("", 10, 48);
    EXPECT_EQ(Key(0x0C1F), 1);
    EXPECT_EQ(Key(0x21E0), 0);  // E0h with a scan code: a grey key, not a character
    EXPECT_EQ(Key(0x00E0), 1);  // E0h alone is the character
    EXPECT_EQ(iISLength[0], 2);
    EXPECT_EQ(static_cast<uint8_t>(ISText[0][0]), 0x1F);
    EXPECT_EQ(static_cast<uint8_t>(ISText[0][1]), 0xE0);
}

// ---- Definition, drawing, failures ------------------------------------------------------

TEST_F(InputStringTest, DefinitionShowsTheEndOfALongTextInAWhiteSunkenField) {
    iCurIS = 0;
    DefineInputString(LONG_TEXT, FX, FY, 10, 48);
    EXPECT_EQ(iISState[0][0], IS_IDLE);
    EXPECT_EQ(iISFirst[0], 20);
    EXPECT_EQ(iISCaret[0], 10);
    EXPECT_EQ(ISRect[0].x1, FX);
    EXPECT_EQ(ISRect[0].x2, FX + 80);
    EXPECT_EQ(ISRect[0].y2, FY + 16);
    EXPECT_EQ(Pixel(FX + 3, FY), 15);        // the field's paper
    EXPECT_EQ(Pixel(FX + 80, FY + 15), 15);  // the fill reaches the far column
    EXPECT_EQ(Pixel(FX - 2, FY - 2), 8);     // the sunken frame's outer top line
    EXPECT_EQ(Pixel(FX - 2, FY + 5), 15);    // and its white outer left side
    EXPECT_EQ(Pixel(FX + 81, FY + 5), 8);    // its dark inner right side
    EXPECT_EQ(iCaretDefined[0], 0);          // an idle field has no caret
}

TEST_F(InputStringTest, ATextLongerThanTheFieldMayHoldIsCut) {
    const std::string text(60, 'q');
    iCurIS = 0;
    DefineInputString(text.c_str(), FX, FY, 10, 20);
    EXPECT_EQ(iISLength[0], 19);
    EXPECT_EQ(std::string(ISText[0]), std::string(19, 'q'));
    EXPECT_EQ(iISFirst[0], 9);
}

TEST_F(InputStringTest, SelectedCharactersAreWhiteOnGreyUntilDropped) {
    Field("abc", 10, 48, 1);
    EXPECT_EQ(iISCaret[0], 3);
    EXPECT_EQ(iISSelEnd, 0);
    // Paper pixels of the top row, one column right of the caret's line.
    EXPECT_EQ(Pixel(FX + 1, FY), 7);    // the first cell: selected
    EXPECT_EQ(Pixel(FX + 25, FY), 15);  // after the text: not selected
    Key(HOME);
    EXPECT_EQ(Pixel(FX + 1, FY), 15);
}

TEST_F(InputStringTest, ProgrammingErrorsEndTheProgram) {
    struct Case {
        const char* name;
        int16_t view, max;
        const char* message;
    } cases[] = {
        {"max below the step", 5, 9, "DefineInputString length conflict with IS_STEP or MAX_IS_LEN\n"},
        {"max above the limit", 5, 49, "DefineInputString length conflict with IS_STEP or MAX_IS_LEN\n"},
        {"view below 2", 1, 20, "DefineInputString view length must greater or equal 2\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The message goes to standard output; join it to the error stream
        // that the death test reads.
        EXPECT_EXIT(
            {
                dup2(2, 1);
                DefineInputString("x", FX, FY, c.view, c.max);
            },
            ::testing::ExitedWithCode(3), c.message);
    }
    EXPECT_EXIT(
        {
            dup2(2, 1);
            iCurIS = 2;
            SetISActivity(0);
        },
        ::testing::ExitedWithCode(3), "SetISActivity\n");
}

// A name put into the active field takes the caret and the selection along:
// no caret is left drawn at the old place, none is lost.
TEST_F(InputStringTest, RedefiningTheActiveFieldMovesItsCaret) {
    Field("abc", 10, 48, 1);
    ASSERT_EQ(iISSelEnd, 0);
    RedefineIS("abcdefg");
    EXPECT_EQ(iISState[0][0], IS_ACTIVE);
    EXPECT_EQ(iISSelEnd, IS_NO_SELECTION);
    EXPECT_EQ(iCaretX[0], FX + 56);
    EXPECT_EQ(iCaretDrawn[0], 1);
    EXPECT_EQ(Pixel(FX + 24, FY), 15);     // the old column: no caret left behind
    EXPECT_EQ(Pixel(FX + 56, FY + 8), 7);  // the caret behind the new text
    EXPECT_EQ(Pixel(FX + 1, FY), 15);      // nothing shown selected
    // The caret keeps blinking at its new place and only there.
    iTicks = 100;
    BlinkCaret();
    EXPECT_EQ(Pixel(FX + 56, FY + 8), 15);
    EXPECT_EQ(Pixel(FX + 24, FY), 15);
}

// Activating a field that is already active draws its caret once: it shows,
// blinks off without a trace and comes back. A text as long as the view puts
// the caret on the field's right edge, outside every character cell.
TEST_F(InputStringTest, ActivatingTheActiveFieldAgainShowsOneCaret) {
    struct Case {
        const char* name;
        const char* text;
        int16_t first_select, again_select;
    } cases[] = {
        {"again without selection", "abc", 0, 0},
        {"again with selection", "abc", 0, 1},
        {"selected, then plain", "abc", 1, 0},
        {"caret on the right edge, selected", "abcdefghij", 0, 1},
        {"caret on the right edge, plain", "abcdefghij", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Field(c.text, 10, 48, c.first_select);
        iCurIS = 0;
        SetISActivity(c.again_select);
        const int x = FX + 8 * iISCaret[0];
        auto caret_shows = [&] { return Pixel(x, FY + 8) == 7; };  // 15 when hidden
        EXPECT_EQ(iCaretDrawn[0], 1);
        EXPECT_TRUE(caret_shows());
        iTicks = 100;
        BlinkCaret();  // off
        EXPECT_EQ(iCaretDrawn[0], 0);
        EXPECT_FALSE(caret_shows());
        iTicks = 110;
        BlinkCaret();  // on again
        EXPECT_TRUE(caret_shows());
        iCurIS = 0;
        DeactivateIS();
        EXPECT_FALSE(caret_shows());
    }
}

// Deactivating every slot (as the focus does when it leaves a button) must
// not take the caret or the selection from the active one.
TEST_F(InputStringTest, DeactivatingAnIdleSlotLeavesTheActiveOneAlone) {
    iCurIS = 1;
    DefineInputString("xyz", FX, FY + 40, 10, 48);
    Field("abc", 10, 48, 1);
    iCurIS = 1;
    DeactivateIS();
    EXPECT_EQ(iISSelEnd, 0);
    EXPECT_EQ(iCaretDefined[0], 1);
    EXPECT_EQ(iISState[0][0], IS_ACTIVE);
    EXPECT_EQ(Pixel(FX + 1, FY), 7);
}

// ---- Caret -----------------------------------------------------------------------------------

TEST_F(InputStringTest, CaretShowsForTwentySixTicksAndHidesForThree) {
    Field("abc", 10, 48);
    ASSERT_EQ(CaretPixel(), 7);  // 15 exclusive-or 8 over the white field
    struct Step {
        uint32_t ticks;
        uint8_t pixel;
    } steps[] = {{25, 7}, {26, 15}, {28, 15}, {29, 7}, {54, 7}, {55, 15}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.ticks);
        iTicks = s.ticks;
        BlinkCaret();
        EXPECT_EQ(CaretPixel(), s.pixel);
    }
    // A count that wrapped at midnight changes the caret at once.
    iTicks = 3;
    BlinkCaret();
    EXPECT_EQ(CaretPixel(), 7);
}

TEST_F(InputStringTest, CaretDoesNotBlinkWhenSwitchedOffOrOnAnotherLevel) {
    Field("abc", 10, 48);
    CaretOff();
    iTicks = 1000;
    BlinkCaret();
    EXPECT_EQ(CaretPixel(), 15);
    CaretOn();
    EXPECT_EQ(CaretPixel(), 7);
    iLevel = 1;  // a level without a caret
    BlinkCaret();
    iLevel = 0;
    EXPECT_EQ(CaretPixel(), 7);
    // Removing the field's activity takes the caret off the screen.
    iCurIS = 0;
    DeactivateIS();
    EXPECT_EQ(CaretPixel(), 15);
    EXPECT_EQ(iISState[0][0], IS_IDLE);
    EXPECT_EQ(iCaretDefined[0], 0);
}

// ---- Mouse -------------------------------------------------------------------------------------

TEST_F(InputStringTest, PointerShapeFollowsTheFieldAndADragSelects) {
    iCurIS = 0;
    DefineInputString("abcdefgh", FX, FY, 10, 48);
    TakeMouse(1, 0, FX + 4, FY + 4);
    EXPECT_EQ(ISEvent(), 1);
    EXPECT_EQ(iISCursor, 1);
    MarkEventHandled();
    // Press in column 1, drag to column 4, release there.
    machine::RaiseMouse(2, 1, FX + 8 + 3, FY + 4);
    machine::RaiseMouse(1, 1, FX + 8 * 2 + 1, FY + 4);
    machine::RaiseMouse(1, 1, FX + 8 * 4 + 1, FY + 30);  // the y is not looked at
    machine::RaiseMouse(4, 0, FX + 8 * 4 + 1, FY + 30);
    ASSERT_EQ(TakeEvent(), 1);
    EXPECT_EQ(ISEvent(), 1);
    EXPECT_EQ(iISState[0][0], IS_ACTIVE);
    EXPECT_EQ(iISCaret[0], 1);
    EXPECT_EQ(iISSelEnd, 4);
    EXPECT_EQ(TakeEvent(), 0);  // the field's loop took everything up to the release
    EXPECT_EQ(Pixel(FX + 9, FY), 7);   // column 1 selected (right of the caret)
    EXPECT_EQ(Pixel(FX + 33, FY), 15);  // column 4 not
    // Leaving the field gives the standard shape back.
    TakeMouse(1, 0, FX - 20, FY + 4);
    EXPECT_EQ(ISEvent(), 1);
    EXPECT_EQ(iISCursor, 0);
}

TEST_F(InputStringTest, APressReachedWithTheButtonHeldDoesNotPlaceTheCaret) {
    iCurIS = 0;
    DefineInputString("abcdefgh", FX, FY, 10, 48);
    TakeMouse(2, 1, FX - 40, FY + 4);
    EXPECT_EQ(ISEvent(), 0);
    TakeMouse(1, 1, FX + 20, FY + 4);  // dragged onto the field
    EXPECT_EQ(ISEvent(), 0);
    EXPECT_EQ(iISCursor, 0);
    EXPECT_EQ(iISState[0][0], IS_IDLE);
}

TEST_F(InputStringTest, ClickBeyondTheTextPutsTheCaretBehindIt) {
    iCurIS = 0;
    DefineInputString("ab", FX, FY, 10, 48);
    TakeMouse(1, 0, FX + 70, FY + 4);
    ISEvent();
    machine::RaiseMouse(2, 1, FX + 70, FY + 4);
    machine::RaiseMouse(4, 0, FX + 70, FY + 4);
    ASSERT_EQ(TakeEvent(), 1);
    EXPECT_EQ(ISEvent(), 1);
    EXPECT_EQ(iISCaret[0], 2);
    EXPECT_EQ(iISSelEnd, -2);
}

// ---- In the dispatch chain ----------------------------------------------------------------------

// A dialog with one field and the buttons Ok and Cancel: the field edits,
// the keys it leaves alone go on, and Tab moves between it and Cancel.
TEST_F(InputStringTest, InADialogTheFieldSharesTheKeysWithTheButtons) {
    for (iLevel = MAX_LEVEL_NUM - 1; iLevel >= 0; --iLevel) ResetTMLevel();
    iLevel = 0;
    ResetPath();
    iTMIndex = 0;
    DefineTMButton(300, 200, ButtonTexts[0], TM_CLOSE);
    iTMIndex = 1;
    DefineTMButton(400, 200, ButtonTexts[1], TM_CLOSE);
    iCurIS = 0;
    DefineInputString("name", FX, FY, 10, 48);
    SetFocus(FOCUS_IS, 1, 0);
    EXPECT_EQ(iTMHighlight[0], 0);  // Ok is shown as the default beside the field

    auto handle = [](uint16_t key) {
        machine::RaiseKeystroke(key);
        ASSERT_EQ(TakeEvent(), 1);
        HandleEvent();
        EXPECT_EQ(iPending, 0);
    };
    handle(0x4800);  // Up: neither the field's nor the buttons' on this level
    EXPECT_STREQ(ISText[0], "name");
    EXPECT_EQ(iISSelEnd, 0);
    EXPECT_EQ(iTMHighlight[0], 0);
    handle(KEY_X);  // replaces the marked text
    EXPECT_STREQ(ISText[0], "x");
    handle(0x0F09);  // Tab: to Cancel, the field gives up its caret
    EXPECT_EQ(iTMHighlight[0], 1);
    EXPECT_EQ(iISState[0][0], IS_IDLE);
    EXPECT_EQ(iCaretDefined[0], 0);
    handle(0x0F09);  // Tab: back to the field, its whole text marked
    EXPECT_EQ(iISState[0][0], IS_ACTIVE);
    EXPECT_EQ(iISSelEnd, 0);
    EXPECT_EQ(iISCaret[0], 1);
    EXPECT_EQ(iTMHighlight[0], 0);
    handle(0x0F00);  // Shift-Tab: Cancel again (Ok is never reached by Tab)
    EXPECT_EQ(iTMHighlight[0], 1);
    EXPECT_EQ(host.beeps, 0);
}

// ---- Levels and scans -------------------------------------------------------------------------

TEST_F(InputStringTest, ScansFindTheSlotsDefinedOnTheCurrentLevel) {
    iCurIS = 1;
    DefineInputString("a", FX, FY, 5, 20);
    iCurIS = 3;
    DefineInputString("b", FX, FY + 40, 5, 20);
    struct Case {
        int16_t from, next, prev;
    } cases[] = {{-1, 1, -2}, {1, 3, -2}, {3, -2, 1}, {4, -2, 3}, {2, 3, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        EXPECT_EQ(NextIS(c.from), c.next);
        EXPECT_EQ(PrevIS(c.from), c.prev);
    }
    iLevel = 1;
    EXPECT_EQ(NextIS(-1), -2);
    iLevel = 0;
    ResetISLevel();
    EXPECT_EQ(NextIS(-1), -2);
}

}  // namespace
