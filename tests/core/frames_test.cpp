// Rectangles, bevels, the focus outline and the beep.
#include <gtest/gtest.h>

#include "core/frames.h"
#include "tests/core/level_fixture.h"

namespace {

using test::LevelTest;

class FramesTest : public LevelTest {};

// Both corners count as inside: x 10..30 and y 20..40 pass, one pixel beyond any edge fails;
// PointInRect tests the position given to TakeMouse.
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

// The bevel lies two pixels outside the rectangle: the outer ring at 98, 122 and 112, the inner
// one at 99, 121 and 111; white on top and right, dark grey on left and bottom.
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

// The sunken bevel swaps the colours: dark grey on the top and right, white on the left and
// bottom.
TEST_F(FramesTest, SunkenBevel) {
    DrawSunkenFrame(100, 100, 120, 110);
    EXPECT_EQ(Pixel(110, 98), 8);
    EXPECT_EQ(Pixel(110, 99), 8);
    EXPECT_EQ(Pixel(121, 105), 8);
    EXPECT_EQ(Pixel(122, 105), 8);
    EXPECT_EQ(Pixel(98, 105), 15);
    EXPECT_EQ(Pixel(110, 112), 15);
    Paint(1);
    // Drawn again after Paint(1), the inner left and inner bottom read light grey (7).
    DrawSunkenFrame(100, 100, 120, 110);
    EXPECT_EQ(Pixel(99, 105), 7);   // inner left: light grey
    EXPECT_EQ(Pixel(110, 111), 7);  // inner bottom: light grey
}

// The left side is black for two columns (50 and 51), and grey starts at 52; the top edge is black
// at row 60, with grey at 61.
TEST_F(FramesTest, PanelHasTwoPixelSides) {
    DrawPanel(50, 60, 150, 90);
    EXPECT_EQ(Pixel(50, 75), 0);
    EXPECT_EQ(Pixel(51, 75), 0);
    EXPECT_EQ(Pixel(52, 75), 7);
    EXPECT_EQ(Pixel(149, 75), 0);
    EXPECT_EQ(Pixel(100, 60), 0);
    EXPECT_EQ(Pixel(100, 61), 7);
}

// The focus outline undoes itself when drawn twice, so ScreenSum returns to its earlier value.
TEST_F(FramesTest, FocusFrameTwiceLeavesTheScreenAsBefore) {
    DrawPanel(40, 40, 200, 120);
    const uint32_t before = ScreenSum();
    DrawFocusFrame(60, 50, 180, 100);
    EXPECT_NE(ScreenSum(), before);
    DrawFocusFrame(60, 50, 180, 100);
    EXPECT_EQ(ScreenSum(), before);
}

// host.beeps counts every beep: only the fresh press (mask 2) and the key add one, while the move,
// the held drag and the release do not.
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

}  // namespace
