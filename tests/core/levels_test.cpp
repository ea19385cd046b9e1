// Saved level areas, the reserve, and closing levels.
#include <gtest/gtest.h>

#include "core/levels.h"
#include "tests/core/level_fixture.h"

namespace {

using test::LevelTest;

TEST(LevelAreaSize, RowsTimesWidthRule) {
    struct Case {
        Rect r;
        uint16_t bytes;
    };
    const Case cases[] = {
        {{3, 0, 102, 19}, 280},   // 20 x ((99 + 2) / 8 + 2) = 20 x 14
        {{0, 0, 0, 0}, 2},        // one pixel: 1 x (2 / 8 + 2)
        {{0, 0, 6, 0}, 3},        // 8 / 8 + 2
        {{155, 204, 483, 274}, 71 * 43},  // a one-line ask box on the VGA
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.r.x1 << "," << c.r.y1 << "-" << c.r.x2 << "," << c.r.y2);
        EXPECT_EQ(LevelAreaPlaneBytes(&c.r), c.bytes);
    }
}

class LevelsTest : public LevelTest {};

TEST_F(LevelsTest, SavedAreaComesBackExactlyInsideTheBox) {
    // Something to save: a panel with a raised button in it, edges on odd
    // pixels so that partial bytes are exercised.
    DrawPanel(3, 5, 301, 200);
    DrawRaisedFrame(21, 33, 99, 51);
    uint8_t before[320][210];
    for (int x = 0; x < 320; ++x)
        for (int y = 0; y < 210; ++y) before[x][y] = Pixel(x, y);
    iLevel = 1;
    SetRect(19, 30, 170, 90, &LevelBox[1]);
    ASSERT_EQ(SaveLevelArea(&LevelBox[1]), 1);
    SetColor(4);
    FillBar(0, 0, 319, 209);
    RestoreLevelArea(&LevelBox[1]);
    for (int x = 0; x < 320; ++x)
        for (int y = 0; y < 210; ++y) {
            const bool inside = x >= 19 && x <= 170 && y >= 30 && y <= 90;
            ASSERT_EQ(Pixel(x, y), inside ? before[x][y] : 4) << x << "," << y;
        }
    // The blocks go back to the arena: a whole-screen area (four blocks of
    // 480 x 82 bytes) can be saved again and again.
    Rect screen;
    SetRect(0, 0, 639, 479, &screen);
    for (int i = 0; i < 20; ++i) {
        ASSERT_EQ(SaveLevelArea(&screen), 1) << "round " << i;
        RestoreLevelArea(&screen);
    }
}

// The critical-error flag stays set after its box until the file selector
// clears it; a box saved into blocks before that still gets its own screen
// back and its blocks freed, and the reserve's content is left alone.
TEST_F(LevelsTest, AnAreaComesBackFromWhereItWasSavedWhateverTheFlagsAtTheRestore) {
    struct Case {
        const char* what;
        int16_t critical_at_save, critical_at_restore;
    };
    const Case cases[] = {
        {"blocks, flag raised meanwhile", 0, 1},
        {"reserve, flag cleared meanwhile", 1, 0},
    };
    Rect box;
    SetRect(0, 0, 639, 60, &box);  // 61 x 82 bytes: fits a quarter of the reserve
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DrawPanel(0, 0, 639, 100);
        DrawRaisedFrame(21, 33, 99, 51);
        const uint32_t before = ScreenSum();
        for (int round = 0; round < 30; ++round) {  // more than the arena holds without freeing
            iLevel = 1;
            iCriticalBox = c.critical_at_save;
            ASSERT_EQ(SaveLevelArea(&box), 1) << "round " << round;
            SetColor(4);
            FillBar(0, 0, 639, 60);
            iCriticalBox = c.critical_at_restore;
            RestoreLevelArea(&box);
            ASSERT_EQ(ScreenSum(), before) << "round " << round;
        }
        iCriticalBox = 0;
    }
}

TEST_F(LevelsTest, CloseAllLevelsClosesTopDownEachRestoringItsOwnScreen) {
    // Three boxes overlapping, each saving what the one below drew.
    const uint32_t desktop = ScreenSum();
    for (int16_t l = 1; l <= 3; ++l) {
        PushPath();
        SetRect(static_cast<int16_t>(40 * l), static_cast<int16_t>(30 * l),
                static_cast<int16_t>(40 * l + 200), static_cast<int16_t>(30 * l + 100), &LevelBox[l]);
        ASSERT_EQ(SaveLevelArea(&LevelBox[l]), 1);
        DrawPanel(LevelBox[l].x1, LevelBox[l].y1, LevelBox[l].x2, LevelBox[l].y2);
        DefineRow(static_cast<int16_t>(LevelBox[l].x1 + 10), static_cast<int16_t>(LevelBox[l].y1 + 10),
                  {"  Ok  "}, TM_CLOSE);
    }
    ASSERT_EQ(iLevel, 3);
    CloseAllLevels();
    EXPECT_EQ(iLevel, 0);
    EXPECT_EQ(ScreenSum(), desktop);
    for (int16_t l = 1; l <= 3; ++l) EXPECT_EQ(TMDefined[l][0], 0) << "level " << l;
}

}  // namespace
