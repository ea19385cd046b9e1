// The critical-error box: where it stands, what it says, how Enter, Tab and
// the buttons answer, that it gives the screen back, and the two cases in
// which it answers "ignore" without asking.
#include <gtest/gtest.h>

#include "controls/critbox.h"
#include "input/hooks.h"
#include "tests/files/selector_fixture.h"

namespace {

using test::SelectorTest;

struct AnswerCase {
    const char* name;
    std::vector<uint16_t> keys;
    int16_t answer;
};

class CritBoxAnswerTest : public SelectorTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(CritBoxAnswerTest, EnterAnswersWithTheHighlightedButton) {
    const AnswerCase& a = GetParam();
    Start();
    ClearFocus();  // the box takes the focus away first
    const test::ScreenShot before = test::Snapshot();
    iCritErrorAX = 0x3802;  // a disk error on C:
    host.keys.assign(a.keys.begin(), a.keys.end());
    EXPECT_EQ(CriticalErrorBox(), a.answer);
    const test::ScreenShot after = test::Snapshot();  // before Shows draws its samples
    EXPECT_EQ(iCritErrorAnswer, a.answer);
    EXPECT_EQ(host.stuck, 0);
    ASSERT_FALSE(host.pictures.empty());
    const test::ScreenShot& box = host.pictures[0];
    // The panel (208, 175)-(464, 303): black frame, grey face.
    EXPECT_EQ(box[175 * 640 + 300], 0);
    EXPECT_EQ(box[303 * 640 + 300], 0);
    EXPECT_EQ(box[240 * 640 + 208], 0);
    EXPECT_EQ(box[240 * 640 + 464], 0);
    EXPECT_EQ(box[290 * 640 + 300], 7);
    EXPECT_TRUE(Shows(box, 208 + 23, 175 + 6, "      System    Error     "));
    EXPECT_TRUE(Shows(box, 256, 207, "Disk Error on Drive C:"));
    EXPECT_TRUE(Shows(box, 316, 227, "Retry ?"));
    // "  Ok  " highlighted (white label) at (232, 275), "Cancel" at rest.
    EXPECT_TRUE(Shows(box, 234, 277, "  Ok  ", 15, 7));
    EXPECT_TRUE(Shows(box, 394, 277, "Cancel", 0, 7));
    // The screen under the box is back and the level given back; the flag
    // stays for the caller of the failed DOS call.
    EXPECT_EQ(after, before);
    EXPECT_EQ(iLevel, 0);
    EXPECT_EQ(iCriticalBox, 1);
}

INSTANTIATE_TEST_SUITE_P(Answers, CritBoxAnswerTest,
                         ::testing::Values(AnswerCase{"enter_retries", {KEY_ENTER}, 1},
                                           AnswerCase{"tab_enter_ignores", {KEY_TAB, KEY_ENTER}, 0},
                                           AnswerCase{"tab_tab_enter_retries", {KEY_TAB, KEY_TAB, KEY_ENTER}, 1}),
                         [](const ::testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

TEST_F(SelectorTest, TheButtonsAnswerToTheMouse) {
    Start();
    struct Case {
        int16_t x;
        int16_t answer;
    } cases[] = {{240, 1}, {400, 0}};
    for (const Case& c : cases) {
        iCritErrorAX = 0x3800;
        host.mouse = {{2, 1, c.x, 280}, {4, 0, c.x, 280}};
        EXPECT_EQ(CriticalErrorBox(), c.answer) << c.x;
        iCriticalBox = 0;
    }
}

TEST_F(SelectorTest, TheBoxNeedsNoMemoryOfItsOwn) {
    Start();
    std::vector<void*> taken;
    for (void* b = AllocBlock(1024); b != nullptr; b = AllocBlock(1024)) taken.push_back(b);
    while (void* b = AllocBlock(16)) taken.push_back(b);
    ClearFocus();  // the box takes the focus away first
    const test::ScreenShot before = test::Snapshot();
    host.keys = {KEY_TAB, KEY_ENTER};
    EXPECT_EQ(ChangeToPath("a:"), 0);
    EXPECT_EQ(test::Snapshot(), before);  // given back from the reserve
    ASSERT_EQ(host.pictures.size(), 2u);
    EXPECT_TRUE(Shows(host.pictures[0], test::CRIT_TEXT_X, test::CRIT_TEXT_Y, "Disk Error on Drive A:"));
    EXPECT_EQ(iCriticalBox, 0);
    EXPECT_EQ(DosCurrentDisk(), 2);
    for (void* b : taken) FreeBlock(b);
}

TEST_F(SelectorTest, ANonDiskErrorIsReportedAndIgnored) {
    Start();
    iCritErrorAX = static_cast<int16_t>(0x8000);
    host.keys = {KEY_ENTER};
    EXPECT_EQ(CriticalErrorBox(), 0);
    ASSERT_EQ(host.pictures.size(), 1u);
    EXPECT_TRUE(ShowsMessage(host.pictures[0], "Unrecognized Device Error."));
    EXPECT_EQ(iLevel, 0);
}

TEST_F(SelectorTest, WithEveryLevelInUseTheFaultIsIgnoredWithoutABox) {
    Start();
    iLevel = MAX_LEVEL_NUM - 1;
    const test::ScreenShot before = test::Snapshot();
    iCritErrorAX = 0x3800;
    EXPECT_EQ(CriticalErrorBox(), 0);
    EXPECT_EQ(iLevel, MAX_LEVEL_NUM - 1);
    EXPECT_EQ(test::Snapshot(), before);
    iLevel = 0;
}

}  // namespace
