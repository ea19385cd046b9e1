// Bool boxes and choice groups: clicks, Enter on the focus, callbacks, focus
// frames, label placement, the focus scans and the icon files.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "control_harness.h"
#include "core/dispatch.h"

namespace {

// Item j of a choice group sits ROW pixels below item j - 1, starting at (OX, OY); the clicks and
// the icon checks use the same spacing.
constexpr int16_t OX = 200, OY = 120, ROW = 24;  // item j of a group at (OX, OY + ROW * j)
// Painted under every test so that pixels left by the controls, which are 0 and 7 in the checks,
// differ from the background.
constexpr uint8_t BACKGROUND = 9;

// A global, because the callbacks are plain functions that get only the reported value; SetUp
// empties it. Definitions report too: -2 for a choice, and the initial value for a bool box.
std::vector<int16_t> calls;  // what the callbacks were given, in order
void Record(int16_t value) { calls.push_back(value); }

class OptionsTest : public test::ControlTest {
protected:
    // All-0x00 icons for unselected and all-0xFF icons for selected make any icon pixel show the
    // state: 7 when unselected, 0 when selected, as IconPixel reads it.
    void SetUp() override {
        ControlTest::SetUp();
        Paint(BACKGROUND);
        calls.clear();
        // Unmistakable icons: unselected all paper, selected all ink.
        for (int i = 0; i < OPTION_ICON_BYTES; ++i) {
            BoolIcon[i] = ChoiceIcon[i] = 0x00;
            ABoolIcon[i] = AChoiceIcon[i] = 0xFF;
        }
    }
    // iCurChoiceGroup and iCurChoice are set before each DefineChoice, which gives the slot being
    // defined; the labels repeat every three items.
    void Choices(int16_t group, int count) {
        static const char* const labels[] = {" White ", " Light Gray ", " Light Blue "};
        iCurChoiceGroup = group;
        for (int16_t j = 0; j < count; ++j) {
            iCurChoice = j;
            DefineChoice(OX, static_cast<int16_t>(OY + ROW * j), labels[j % 3], Record);
        }
    }
    // One event through the handler, as the dispatch chain offers it.
    int16_t Offer(int16_t (*handler)(), uint16_t mask, uint16_t buttons, int16_t x, int16_t y) {
        // MarkEventHandled after the handler ends the event, so the next Offer starts a fresh one;
        // the return value is the handler's 1 for taken and 0 for not taken.
        TakeMouse(mask, buttons, x, y);
        const int16_t taken = handler();
        MarkEventHandled();
        return taken;
    }
    void ClickChoice(int16_t j) {
        // Five pixels into the row and 40 right of OX, inside item j; a press with mask 2 and
        // buttons 1, then a release with mask 4.
        const int16_t y = static_cast<int16_t>(OY + ROW * j + 5);
        EXPECT_EQ(Offer(ChoiceEvent, 2, 1, OX + 40, y), 1);
        EXPECT_EQ(Offer(ChoiceEvent, 4, 0, OX + 40, y), 1);
    }
    // Three pixels in from the item's corner, inside its icon.
    static uint8_t IconPixel(int16_t j) { return Pixel(OX + 3, OY + ROW * j + 3); }
};

// Clicking the selected item clears the group to CHOICE_CLICKED_OFF and reports -2; a third click
// selects it again.
TEST_F(OptionsTest, ASecondClickOnTheSelectedChoiceClearsTheGroup) {
    Choices(0, 3);
    EXPECT_EQ(calls, (std::vector<int16_t>{-2, -2, -2}));  // each definition reports the group
    calls.clear();
    ClickChoice(1);
    EXPECT_EQ(iChoiceSelected[0], 1);
    EXPECT_EQ(IconPixel(1), 0);
    ClickChoice(1);
    EXPECT_EQ(iChoiceSelected[0], CHOICE_CLICKED_OFF);
    EXPECT_EQ(IconPixel(1), 7);
    ClickChoice(1);
    EXPECT_EQ(iChoiceSelected[0], 1);
    EXPECT_EQ(IconPixel(1), 0);
    EXPECT_EQ(calls, (std::vector<int16_t>{1, -2, 1}));
}

// Clicking 2 after 0 reports -2 for clearing 0 before it reports 2, and the focus moves to the
// clicked item.
TEST_F(OptionsTest, MovingTheSelectionClearsTheOldItemFirst) {
    Choices(0, 3);
    calls.clear();
    ClickChoice(0);
    ClickChoice(2);
    EXPECT_EQ(calls, (std::vector<int16_t>{0, -2, 2}));
    EXPECT_EQ(IconPixel(0), 7);
    EXPECT_EQ(IconPixel(2), 0);
    EXPECT_EQ(iChoiceFocus[0], 2);
}

// Enter on the selected focus clears the group to CHOICE_NONE rather than CHOICE_CLICKED_OFF; when
// another item is selected, Enter moves the selection to the focus and reports -2, then 2.
TEST_F(OptionsTest, EnterOnTheFocusedChoiceSelectsOrClears) {
    Choices(1, 3);
    SetFocus(FOCUS_CHOICE, 1, 2);
    calls.clear();
    ToggleFocusedChoice();
    EXPECT_EQ(iChoiceSelected[1], 2);
    ToggleFocusedChoice();
    EXPECT_EQ(iChoiceSelected[1], CHOICE_NONE);
    // SelectChoice also reports the new item, 0, through the callback.
    SelectChoice(1, 0);
    ToggleFocusedChoice();  // the focus is on 2: the selection moves there
    EXPECT_EQ(iChoiceSelected[1], 2);
    EXPECT_EQ(calls, (std::vector<int16_t>{2, -2, 0, -2, 2}));
}

// A press inside a control is taken and moves the focus there. The release outside the pressed
// control is not taken, changes neither the value nor the selection, and runs no callback.
TEST_F(OptionsTest, AReleaseOutsideThePressedControlDoesNothing) {
    Choices(0, 2);
    iCurBool = 0;
    DefineBool(OX, 300, " Grid ", Record);
    calls.clear();
    EXPECT_EQ(Offer(BoolEvent, 2, 1, OX + 5, 305), 1);
    EXPECT_EQ(iBoolFocus, 0);
    EXPECT_EQ(Offer(BoolEvent, 4, 0, OX + 5, 360), 0);
    EXPECT_EQ(iBoolValue[0], 0);
    EXPECT_EQ(Offer(ChoiceEvent, 2, 1, OX + 5, OY + 5), 1);
    EXPECT_EQ(Offer(ChoiceEvent, 4, 0, 10, 10), 0);
    EXPECT_EQ(iChoiceSelected[0], CHOICE_NONE);
    EXPECT_TRUE(calls.empty());
}

TEST_F(OptionsTest, AClickTogglesABoolBoxOnTheRelease) {
    iCurBool = 3;
    DefineBool(OX, 300, " Grid ", Record);
    EXPECT_EQ(calls, (std::vector<int16_t>{0}));
    // The box spans 32 pixels before the label plus 8 for each of the label's 6 characters: OX +
    // 80.
    EXPECT_EQ(BoolRect[3].x2, OX + 8 * 6 + 32);
    EXPECT_EQ(BoolRect[3].y2, 300 + 14);
    for (int16_t want : {1, 0}) {
        // The press alone leaves the value unchanged; only the release toggles it, after which the
        // icon pixel is 0 when on and 7 when off.
        EXPECT_EQ(Offer(BoolEvent, 2, 1, OX + 60, 310), 1);
        EXPECT_EQ(iBoolValue[3], 1 - want);
        EXPECT_EQ(Offer(BoolEvent, 4, 0, OX + 60, 310), 1);
        EXPECT_EQ(iBoolValue[3], want);
        EXPECT_EQ(Pixel(OX + 3, 303), want ? 0 : 7);
    }
    EXPECT_EQ(calls, (std::vector<int16_t>{0, 1, 0}));
    ToggleFocusedBool();  // Enter on the focused box
    EXPECT_EQ(iBoolValue[3], 1);
}

TEST_F(OptionsTest, FocusFramesComeAndGoWithoutTrace) {
    iCurBool = 0;
    DefineBool(OX, 300, " Grid ", nullptr);
    Choices(0, 2);
    // Each frame must restore exactly what was under it, so after each removal the snapshot equals
    // this one.
    const auto before = test::ControlTest::Snapshot();
    FocusBool(0);
    EXPECT_NE(test::ControlTest::Snapshot(), before);
    FocusBool(0);  // the slot that has the frame: removed
    EXPECT_EQ(iBoolFocus, -1);
    EXPECT_EQ(test::ControlTest::Snapshot(), before);
    FocusChoice(0, 1);
    EXPECT_NE(test::ControlTest::Snapshot(), before);
    // Item -1 takes the frame off the group.
    FocusChoice(0, -1);
    EXPECT_EQ(test::ControlTest::Snapshot(), before);
}

TEST_F(OptionsTest, LabelsAreCentredOnTheIcon) {
    struct Case {
        uint8_t selector;
        int16_t height, dy;
    } cases[] = {{ROM_FONT_8X16, 16, -1}, {ROM_FONT_8X14, 14, 0}, {ROM_FONT_8X8, 8, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        Paint(BACKGROUND);
        UseRomFont(c.selector, c.height);
        iCurBool = 1;
        DefineBool(OX, 300, "\xDB", nullptr);  // the full block: every row inked
        // The label starts 32 pixels right of OX; the rows just outside the glyph must stay
        // background.
        const int top = 300 + c.dy, x = OX + 32;
        EXPECT_EQ(Pixel(x, top - 1), BACKGROUND);
        EXPECT_EQ(Pixel(x, top), 0);
        EXPECT_EQ(Pixel(x, top + c.height - 1), 0);
        EXPECT_EQ(Pixel(x, top + c.height), BACKGROUND);
    }
}

TEST_F(OptionsTest, ScansFindTheControlsOfTheCurrentLevelInOrder) {
    // Group 0 holds items 1 and 5, and group 2 holds items 0 and 9, all on level 0.
    const int16_t defined[][2] = {{0, 1}, {0, 5}, {2, 0}, {2, 9}};
    for (const auto& d : defined) {
        iCurChoiceGroup = d[0];
        iCurChoice = d[1];
        DefineChoice(OX, OY, "x", nullptr);
    }
    struct Case {
        // next and prev are the items found after and before (group, item), with their groups in
        // iFoundGroup; -2 means none, which leaves iFoundGroup at -1. The scans cross groups, so
        // after (0, 5) comes (2, 0), and items -1 and 10 stand before and after every item of
        // their group.
        int16_t group, item, next, next_group, prev, prev_group;
    } cases[] = {
        {0, -1, 1, 0, -2, -1}, {0, 1, 5, 0, -2, -1}, {0, 5, 0, 2, 1, 0},
        {2, 0, 9, 2, 5, 0},    {2, 9, -2, -1, 0, 2}, {2, 10, -2, -1, 9, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.group << "," << c.item);
        // Reset before each scan so that a miss shows as -1.
        iFoundGroup = -1;
        EXPECT_EQ(NextChoice(c.group, c.item), c.next);
        EXPECT_EQ(iFoundGroup, c.next_group);
        iFoundGroup = -1;
        EXPECT_EQ(PrevChoice(c.group, c.item), c.prev);
        EXPECT_EQ(iFoundGroup, c.prev_group);
    }
    // Bool slots 2 and 7; a scan from -1 finds the first slot, and -2 means there are no more.
    for (int16_t slot : {2, 7}) {
        iCurBool = slot;
        DefineBool(OX, OY, "b", nullptr);
    }
    EXPECT_EQ(NextBool(-1), 2);
    EXPECT_EQ(NextBool(2), 7);
    EXPECT_EQ(NextBool(7), -2);
    EXPECT_EQ(PrevBool(10), 7);
    EXPECT_EQ(PrevBool(2), -2);
    iLevel = 1;  // nothing of level 0 counts on level 1
    EXPECT_EQ(NextBool(-1), -2);
    EXPECT_EQ(NextChoice(0, -1), -2);
    // Set back so that level 0 is current again.
    iLevel = 0;
}

TEST_F(OptionsTest, ClosingALevelForgetsSelectionFocusAndDefinitions) {
    Choices(0, 2);
    iCurBool = 0;
    DefineBool(OX, 300, " Grid ", nullptr);
    SelectChoice(0, 1);
    SetFocus(FOCUS_BOOL, 0, 0);
    // Both kinds of control are reset; the checks below cover the choice selection and focus, the
    // bool focus, and presses where each kind was defined.
    ResetChoiceLevel();
    ResetBoolLevel();
    EXPECT_EQ(iChoiceSelected[0], CHOICE_NONE);
    EXPECT_EQ(iChoiceFocus[0], -1);
    EXPECT_EQ(iBoolFocus, -1);
    // A click where the controls were is no longer theirs.
    EXPECT_EQ(Offer(ChoiceEvent, 2, 1, OX + 5, OY + 5), 0);
    EXPECT_EQ(Offer(BoolEvent, 2, 1, OX + 5, 305), 0);
}

// ---- Icon files -------------------------------------------------------------------------------

class ControlIconFiles : public test::ControlTest {
protected:
    std::filesystem::path dir;
    // Drive index 2 is mapped to a fresh directory named after the process id, so separate test
    // processes use separate directories; machine::Reset applies the settings.
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("pw_icons_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        machine::Settings settings;
        settings.drives[2] = dir.string();
        machine::Reset(settings);
    }
    // Removes the directory and every file written into it.
    void TearDown() override { std::filesystem::remove_all(dir); }
    // Byte k of the file is k, so after the two-byte header, byte i of a slot should be i + 2.
    void Write(const char* name, int bytes) {
        std::ofstream f(dir / name, std::ios::binary);
        for (int i = 0; i < bytes; ++i) f.put(static_cast<char>(i));
    }
};

TEST_F(ControlIconFiles, LongFilesAreCutToTheSlotAndAMissingOneFails) {
    // The bool files hold more than a slot's bytes and must be cut to OPTION_ICON_BYTES.
    Write("bool.icn", 2 + 40);
    Write("abool.icn", 2 + 28);
    Write("choice.icn", 2 + 10);  // a short file fills what it has
    // Preset so that the bytes the short file does not reach can be seen unchanged.
    for (int i = 0; i < OPTION_ICON_BYTES; ++i) ChoiceIcon[i] = 0xAA;
    EXPECT_EQ(LoadControlIcons(), 0);  // "achoice.icn" is missing
    Write("achoice.icn", 2 + 28);
    // With all four files present, the load succeeds; the short choice.icn fills only its first 10
    // bytes.
    EXPECT_EQ(LoadControlIcons(), 1);
    for (int i = 0; i < OPTION_ICON_BYTES; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(BoolIcon[i], i + 2);  // the two leading bytes are skipped
        EXPECT_EQ(AChoiceIcon[i], i + 2);
        EXPECT_EQ(ChoiceIcon[i], i < 10 ? i + 2 : 0xAA);
    }
}

}  // namespace
