// Lines and bars checked pixel by pixel on the planes.
#include <set>
#include <utility>
#include <vector>

#include "gfx_fixture.h"

namespace {

constexpr uint8_t BACKGROUND = 6;
constexpr uint8_t CHECKER[FILL_PATTERN_BYTES] = {
    0x55, 0x55, 0xAA, 0xAA, 0x55, 0x55, 0xAA, 0xAA, 0x55, 0x55, 0xAA, 0xAA, 0x55, 0x55, 0xAA, 0xAA,
    0x55, 0x55, 0xAA, 0xAA, 0x55, 0x55, 0xAA, 0xAA, 0x55, 0x55, 0xAA, 0xAA, 0x55, 0x55, 0xAA, 0xAA};

// An irregular pattern: every row and both column parities differ, so a
// misplaced anchor shows.
std::vector<uint8_t> OddPattern() {
    std::vector<uint8_t> p(FILL_PATTERN_BYTES);
    for (int k = 0; k < FILL_PATTERN_BYTES; ++k) p[k] = static_cast<uint8_t>(k * 37 + 11);
    return p;
}

bool PatternBit(const std::vector<uint8_t>& p, int x, int y) {
    return p[(y % 16) * 2 + (x / 8) % 2] & (0x80 >> (x % 8));
}

using DrawTest = GfxTest;

TEST_F(DrawTest, SolidBarsTouchExactlyTheirRectangle) {
    struct Case {
        int x1, y1, x2, y2;
    } cases[] = {
        {8, 0, 15, 0},      // one whole byte column
        {3, 0, 5, 0},       // inside one byte: mask 1Ch
        {6, 0, 9, 0},       // two edge columns (03h, C0h), no middle
        {7, 2, 8, 5},       // one pixel on each side of a byte border
        {0, 0, 639, 3},     // the whole width
        {5, 1, 100, 9},     // edges and an odd number of middle bytes
        {17, 3, 17, 3},     // a single pixel
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "bar " << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2);
        Paint(0, 12, BACKGROUND);
        SetColor(13);
        FillBar(c.x1, c.y1, c.x2, c.y2);
        EXPECT_TRUE(PixelsAre(0, 12, [&](int x, int y) {
            return x >= c.x1 && x <= c.x2 && y >= c.y1 && y <= c.y2 ? 13 : BACKGROUND;
        }));
    }
}

TEST_F(DrawTest, BarPastTheRightEdgeContinuesOnTheNextRow) {
    Paint(0, 3, BACKGROUND);
    SetColor(15);
    FillBar(632, 0, 647, 0);  // the last byte of row 0 and the first of row 1
    EXPECT_TRUE(PixelsAre(0, 3, [](int x, int y) {
        return (y == 0 && x >= 632) || (y == 1 && x < 8) ? 15 : BACKGROUND;
    }));
}

TEST_F(DrawTest, PatternBarsAreAnchoredToTheScreen) {
    const std::vector<uint8_t> pattern = OddPattern();
    SetFillPattern(pattern.data(), 14, 1);
    SetFillMode(1);
    struct Case {
        int x1, y1, x2, y2;
    } cases[] = {
        {0, 0, 639, 40},  {8, 3, 40, 20},   {13, 5, 14, 33}, {3, 17, 5, 18},
        {9, 1, 90, 37},   {6, 0, 9, 2},     {16, 16, 31, 31}, {1, 7, 638, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "bar " << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2);
        Paint(0, 45, BACKGROUND);
        FillBar(c.x1, c.y1, c.x2, c.y2);
        EXPECT_TRUE(PixelsAre(0, 45, [&](int x, int y) {
            if (x < c.x1 || x > c.x2 || y < c.y1 || y > c.y2) return int{BACKGROUND};
            return PatternBit(pattern, x, y) ? 14 : 1;
        }));
    }
}

TEST_F(DrawTest, CheckerboardBarsJoinWithoutSeam) {
    SetFillPattern(CHECKER, 15, 8);
    SetFillMode(1);
    Paint(0, 20, BACKGROUND);
    FillBar(0, 0, 13, 20);
    FillBar(14, 0, 77, 9);
    FillBar(14, 10, 77, 20);
    EXPECT_TRUE(PixelsAre(0, 20, [](int x, int y) {
        if (x > 77) return int{BACKGROUND};
        return (x + y) % 2 ? 15 : 8;  // 55h on even rows: odd x set
    }));
}

// Pixels a line sets, read back from a black screen drawn in colour 15.
std::set<std::pair<int, int>> LinePixels(int x1, int y1, int x2, int y2) {
    GfxTest::Paint(0, 30, 0);
    SetColor(15);
    DrawLine(x1, y1, x2, y2);
    std::set<std::pair<int, int>> set;
    for (int y = 0; y <= 30; ++y)
        for (int x = 0; x < 640; ++x)
            if (machine::vga::PixelColor(x, y) == 15) set.insert({x, y});
    return set;
}

TEST_F(DrawTest, LinesSetTheirPixelsInEitherDirection) {
    using Pixels = std::set<std::pair<int, int>>;
    struct Case {
        int x1, y1, x2, y2;
        Pixels pixels;
    } cases[] = {
        {0, 0, 3, 1, {{0, 0}, {1, 0}, {2, 0}, {3, 1}}},
        {3, 1, 0, 0, {{0, 0}, {1, 0}, {2, 0}, {3, 1}}},
        {0, 0, 1, 3, {{0, 0}, {0, 1}, {0, 2}, {1, 3}}},
        {1, 3, 0, 0, {{0, 0}, {0, 1}, {0, 2}, {1, 3}}},
        {20, 5, 20, 5, {{20, 5}}},
        {5, 2, 9, 2, {{5, 2}, {6, 2}, {7, 2}, {8, 2}, {9, 2}}},
        {9, 2, 5, 2, {{5, 2}, {6, 2}, {7, 2}, {8, 2}, {9, 2}}},
        {10, 0, 7, 3, {{10, 0}, {9, 1}, {8, 2}, {7, 3}}},  // 45 degrees, leftwards
        {7, 3, 10, 0, {{10, 0}, {9, 1}, {8, 2}, {7, 3}}},
        {30, 1, 30, 4, {{30, 1}, {30, 2}, {30, 3}, {30, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "line " << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2);
        EXPECT_EQ(LinePixels(c.x1, c.y1, c.x2, c.y2), c.pixels);
    }
}

TEST_F(DrawTest, XorLineTwiceRestoresThePixels) {
    PaintNoise(0, 40);
    const std::vector<uint8_t> before = Snapshot(0, 40);
    SetColor(15);
    SetRasterOp(RASTER_XOR);
    DrawLine(3, 2, 200, 37);
    EXPECT_NE(Snapshot(0, 40), before);
    DrawLine(3, 2, 200, 37);
    EXPECT_EQ(Snapshot(0, 40), before);
    // XOR with 15 inverts: one pixel to check the function really applies.
    SetRasterOp(RASTER_XOR);
    uint8_t old = machine::vga::PixelColor(100, 39);
    DrawLine(100, 39, 100, 39);
    EXPECT_EQ(machine::vga::PixelColor(100, 39), old ^ 15);
}

TEST_F(DrawTest, PatternLineTakesColoursFromTheAnchoredPattern) {
    const std::vector<uint8_t> pattern = OddPattern();
    SetFillPattern(pattern.data(), 12, 3);
    SetFillMode(1);
    Paint(0, 30, 0);
    DrawLine(2, 29, 70, 29);   // horizontal
    DrawLine(40, 0, 40, 25);   // vertical
    EXPECT_TRUE(PixelsAre(0, 30, [&](int x, int y) {
        bool on = (y == 29 && x >= 2 && x <= 70) || (x == 40 && y <= 25);
        if (!on) return 0;
        return PatternBit(pattern, x, y) ? 12 : 3;
    }));
    // The raster op still applies: OR of colour 3/12 into colour 0 pixels.
    SetRasterOp(RASTER_OR);
    Paint(0, 30, 0);
    DrawLine(2, 29, 70, 29);
    EXPECT_TRUE(PixelsAre(29, 29, [&](int x, int y) {
        if (x < 2 || x > 70) return 0;
        return PatternBit(pattern, x, y) ? 12 : 3;
    }));
}

TEST_F(DrawTest, FillPatternTileHoldsTheColouredPattern) {
    const std::vector<uint8_t> pattern = OddPattern();
    SetFillPattern(pattern.data(), 10, 5);
    for (int k = 0; k < FILL_PATTERN_BYTES; ++k) {
        uint16_t off = static_cast<uint16_t>(0x9900 + k);
        for (int p = 0; p < 4; ++p) {
            uint8_t want = 0;
            want |= (10 >> p) & 1 ? pattern[k] : 0;
            want |= (5 >> p) & 1 ? static_cast<uint8_t>(~pattern[k]) : 0;
            EXPECT_EQ(machine::vga::PlaneByte(p, off), want) << "tile byte " << k << " plane " << p;
        }
    }
}

}  // namespace
