// Rectangles, bevels, the focus outline, the beep, saved level areas and
// closing levels.
#include <gtest/gtest.h>

#include <cstring>

#include "core/frames.h"
#include "files/dosfile.h"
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

class FramesTest : public LevelTest {};

TEST_F(FramesTest, PointInRectAcceptsAllFourEdges) {
    Rect r;
    SetRect(10, 20, 30, 40, &r);
    struct Case {
        int16_t x, y;
        int16_t in;
    };
    const Case cases[] = {{10, 20, 1}, {30, 40, 1}, {10, 40, 1}, {30, 20, 1}, {20, 30, 1},
                          {9, 30, 0},  {31, 30, 0}, {20, 19, 0}, {20, 41, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        TakeMouse(1, 0, c.x, c.y);
        EXPECT_EQ(PointInRect(&r), c.in);
    }
}

TEST_F(FramesTest, RaisedBevelKeepsTheInnerTopRow) {
    DrawRaisedFrame(100, 100, 120, 110);
    EXPECT_EQ(Pixel(98, 98), 15);    // outer top: white
    EXPECT_EQ(Pixel(122, 105), 15);  // outer right: white
    EXPECT_EQ(Pixel(121, 105), 15);  // inner right: white
    EXPECT_EQ(Pixel(98, 105), 8);    // outer left: dark grey
    EXPECT_EQ(Pixel(99, 105), 8);    // inner left
    EXPECT_EQ(Pixel(110, 112), 8);   // outer bottom
    EXPECT_EQ(Pixel(110, 111), 8);   // inner bottom
    EXPECT_EQ(Pixel(110, 99), 7);    // the inner top row keeps what lay under it
    EXPECT_EQ(Pixel(110, 105), 7);   // inside untouched
}

TEST_F(FramesTest, SunkenBevel) {
    DrawSunkenFrame(100, 100, 120, 110);
    EXPECT_EQ(Pixel(110, 98), 8);
    EXPECT_EQ(Pixel(110, 99), 8);
    EXPECT_EQ(Pixel(121, 105), 8);
    EXPECT_EQ(Pixel(122, 105), 8);
    EXPECT_EQ(Pixel(98, 105), 15);
    EXPECT_EQ(Pixel(110, 112), 15);
    Paint(1);
    DrawSunkenFrame(100, 100, 120, 110);
    EXPECT_EQ(Pixel(99, 105), 7);   // inner left: light grey
    EXPECT_EQ(Pixel(110, 111), 7);  // inner bottom: light grey
}

TEST_F(FramesTest, PanelHasTwoPixelSides) {
    DrawPanel(50, 60, 150, 90);
    EXPECT_EQ(Pixel(50, 75), 0);
    EXPECT_EQ(Pixel(51, 75), 0);
    EXPECT_EQ(Pixel(52, 75), 7);
    EXPECT_EQ(Pixel(149, 75), 0);
    EXPECT_EQ(Pixel(100, 60), 0);
    EXPECT_EQ(Pixel(100, 61), 7);
}

TEST_F(FramesTest, FocusFrameTwiceLeavesTheScreenAsBefore) {
    DrawPanel(40, 40, 200, 120);
    const uint32_t before = ScreenSum();
    DrawFocusFrame(60, 50, 180, 100);
    EXPECT_NE(ScreenSum(), before);
    DrawFocusFrame(60, 50, 180, 100);
    EXPECT_EQ(ScreenSum(), before);
}

TEST_F(FramesTest, BeepOnlyForKeysAndFreshLeftPresses) {
    struct Step {
        const char* what;
        bool key;
        uint16_t mask, buttons;
        int beeps;  // after this step
    };
    const Step steps[] = {
        {"move", false, 1, 0, 0},
        {"press", false, 2, 1, 1},
        {"drag while held", false, 1, 1, 1},
        {"release", false, 4, 0, 1},
        {"key", true, 0, 0, 2},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        if (s.key) TakeKey(0x1E61);
        else TakeMouse(s.mask, s.buttons, 100, 100);
        Beep();
        EXPECT_EQ(host.beeps, s.beeps);
    }
}

TEST_F(FramesTest, SavedAreaComesBackExactlyInsideTheBox) {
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
TEST_F(FramesTest, AnAreaComesBackFromWhereItWasSavedWhateverTheFlagsAtTheRestore) {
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

TEST_F(FramesTest, CloseAllLevelsClosesTopDownEachRestoringItsOwnScreen) {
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
