// Where the window host puts the picture and how it maps window points back
// to screen pixels.
#include <gtest/gtest.h>

#include "host/window_view.h"

namespace {

// The 640 x 480 picture is scaled by the largest whole factor that fits and then centred. At 1000
// x 1000 the factor is 1, so x = (1000 - 640) / 2 = 180 and y = (1000 - 480) / 2 = 260. Below 1x
// it shrinks to keep 4:3: 300 x 400 gives 300 x 225 with y = (400 - 225) / 2 = 87, the half
// dropped. A zero-sized window still gets a 1 x 1 picture.
TEST(WindowView, PictureIsWholeMultipleLetterboxedOrShrunk) {
    struct Case {
        int w, h;
        host::View view;
    } cases[] = {
        {1280, 960, {0, 0, 1280, 960}},
        {1280, 1024, {0, 32, 1280, 960}},  // letterboxed above and below
        {1400, 960, {60, 0, 1280, 960}},   // pillarboxed
        {1000, 1000, {180, 260, 640, 480}},
        {640, 480, {0, 0, 640, 480}},
        {320, 240, {0, 0, 320, 240}},      // smaller than 1x: shrunk, still 4:3
        {300, 400, {0, 87, 300, 225}},
        {1, 1, {0, 0, 1, 1}},               // a tiny window still has a picture
        {0, 0, {0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        const host::View v = host::PictureView(c.w, c.h);
        EXPECT_EQ(v.x, c.view.x);
        EXPECT_EQ(v.y, c.view.y);
        EXPECT_EQ(v.w, c.view.w);
        EXPECT_EQ(v.h, c.view.h);
    }
}

// The factor is the smaller of the two whole ratios, with a minimum of 1. At 2560 x 1440 the width
// allows 4 and the height 3, so the result is 3.
TEST(WindowView, InitialScaleIsTheLargestThatFits) {
    struct Case {
        int w, h, scale;
    } cases[] = {{1280, 1024, 2}, {1920, 1080, 2}, {2560, 1440, 3}, {800, 600, 1}, {100, 100, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        EXPECT_EQ(host::InitialScale(c.w, c.h), c.scale);
    }
}

// The window point is moved by the view's origin, scaled by 640 over the view width and by the row
// count over the view height, then clamped to the screen. For the EGA cases wy 480 gives 480 * 350
// / 960 = 175, and wy 959 gives 349 after truncation.
TEST(WindowView, WindowPointsMapToScreenPixelsClipped) {
    const host::View vga2x{0, 32, 1280, 960};
    const host::View ega2x{0, 0, 1280, 960};
    struct Case {
        const char* name;
        host::View view;
        int rows, wx, wy;
        int16_t x, y;
    } cases[] = {
        {"top left", vga2x, 480, 0, 32, 0, 0},
        {"bottom right", vga2x, 480, 1279, 991, 639, 479},
        {"second pixel of a doubled column", vga2x, 480, 641, 33, 320, 0},
        {"border above", vga2x, 480, -15, 6, 0, 0},
        {"border below and right", vga2x, 480, 1300, 1010, 639, 479},
        {"EGA lines stretched to 4:3", ega2x, 350, 100, 959, 50, 349},
        {"EGA middle", ega2x, 350, 100, 480, 50, 175},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting at -1 makes a call that writes nothing fail the check rather than pass on a
        // leftover 0.
        int16_t x = -1, y = -1;
        host::WindowToScreen(c.view, c.rows, c.wx, c.wy, &x, &y);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
    }
}

}  // namespace
