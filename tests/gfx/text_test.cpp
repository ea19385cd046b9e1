// Text output against a pixel model: cell k of a string covers x + 8k ..
// x + 8k + 7, pixel j of it shows bit 7 - j of the glyph row.
#include <cstring>
#include <string>
#include <vector>

#include "gfx_fixture.h"
#include "machine/bios_video.h"

namespace {

constexpr int HEIGHT = 16;

// Every glyph row differs from its neighbours, so a shift or a wrong row shows.
std::vector<uint8_t> SyntheticFont(int height) {
    std::vector<uint8_t> font(GLYPH_COUNT * height);
    for (int c = 0; c < GLYPH_COUNT; ++c)
        for (int r = 0; r < height; ++r) font[c * height + r] = static_cast<uint8_t>(c * 7 + r * 29 + 1);
    return font;
}

class TextTest : public GfxTest {
protected:
    std::vector<uint8_t> font = SyntheticFont(HEIGHT);
    void SetUp() override {
        GfxTest::SetUp();
        SetFont(font.data(), static_cast<uint32_t>(font.size()));
        SetFontMetrics(HEIGHT, 0, HEIGHT);
    }
    // Expected colour of (px, py) for `text` at (x, y) over the snapshot.
    static int Model(const std::vector<uint8_t>& font, const std::vector<uint8_t>& before, int y0,
                     const std::string& text, int x, int y, uint8_t ink, uint8_t paper, int px, int py) {
        int n = static_cast<int>(text.size());
        if (py >= y && py < y + HEIGHT && px >= x && px < x + 8 * n) {
            int k = (px - x) / 8, j = (px - x) % 8;
            uint8_t row = font[static_cast<uint8_t>(text[k]) * HEIGHT + (py - y)];
            return row & (0x80 >> j) ? ink : paper;
        }
        return before[(py - y0) * 640 + px];
    }
};

TEST_F(TextTest, StringsAtAnyColumnPaintExactlyTheirCells) {
    struct Case {
        std::string text;
        int x, y;
        uint8_t ink, paper;
    } cases[] = {
        {"Ab", 16, 3, 0, 7},        // byte-aligned
        {"Ab", 19, 3, 0, 7},        // shifted by 3: pixels 16..18 keep their colour
        {"x", 21, 5, 15, 1},        // one character across two bytes
        {"\t\r\n", 8, 2, 4, 11},    // control codes are glyphs too
        {"\x80\xAF\xE0\xFF", 33, 10, 14, 9},  // upper half of the table
        {"Same", 13, 4, 5, 5},      // ink = paper: the whole box in that colour
        {std::string(10, 'W'), 640 - 80, 20, 2, 13},   // ends at the right edge
        {std::string(11, 'q'), 640 - 88 + 5, 1, 10, 0}, // runs one byte past it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "\"" << c.text << "\" at " << c.x << "," << c.y);
        PaintNoise(0, 40);
        const std::vector<uint8_t> before = Snapshot(0, 40);
        SetTextColors(c.ink, c.paper);
        DrawText(c.text.c_str(), c.x, c.y);
        const int n = static_cast<int>(c.text.size());
        const bool wraps = c.x + 8 * n > 640;
        EXPECT_TRUE(PixelsAre(0, 40, [&](int px, int py) {
            if (wraps && py >= c.y + 1 && py <= c.y + HEIGHT && px < c.x + 8 * n - 640) {
                // The part past the edge lands at the start of the next row.
                int k = (px + 640 - c.x) / 8, j = (px + 640 - c.x) % 8;
                uint8_t row = font[static_cast<uint8_t>(c.text[k]) * HEIGHT + (py - 1 - c.y)];
                return row & (0x80 >> j) ? int{c.ink} : int{c.paper};
            }
            return Model(font, before, 0, c.text, c.x, c.y, c.ink, c.paper, px, py);
        }));
    }
}

TEST_F(TextTest, PaperByteAndTileFollowTheMode) {
    struct Case {
        uint8_t mode;
        uint16_t scratch;  // plane offset of the off-screen segment
    } cases[] = {{EGA_GRAPHICS_MODE, 0x8000}, {VGA_GRAPHICS_MODE, 0x9900}};
    const std::vector<uint8_t> pattern(FILL_PATTERN_BYTES, 0xF0);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << int(c.mode));
        SetGraphicsMode(c.mode);
        SetFillPattern(pattern.data(), 9, 4);
        SetTextColors(0, 10);
        for (int p = 0; p < 4; ++p) {
            EXPECT_EQ(machine::vga::PlaneByte(p, uint16_t(c.scratch + PAPER_BYTE_OFFSET)), (10 >> p) & 1 ? 0xFF : 0x00);
            uint8_t tile = ((9 >> p) & 1 ? 0xF0 : 0) | ((4 >> p) & 1 ? 0x0F : 0);
            EXPECT_EQ(machine::vga::PlaneByte(p, uint16_t(c.scratch + 31)), tile);
        }
        // The visible page is untouched by both.
        EXPECT_TRUE(PixelsAre(0, 20, [](int, int) { return 0; }));
    }
}

TEST_F(TextTest, EmptyStringChangesNothing) {
    for (int x : {16, 19}) {
        PaintNoise(0, 20);
        const std::vector<uint8_t> before = Snapshot(0, 20);
        SetTextColors(0, 7);
        DrawText("", x, 2);
        EXPECT_EQ(Snapshot(0, 20), before) << "x = " << x;
    }
}

TEST_F(TextTest, GlyphsOutsideAShortTableDrawAsPaper) {
    // A table that ends inside glyph 1: glyph 1's missing rows and every
    // higher glyph are paper; nothing is read past the buffer.
    std::vector<uint8_t> short_font(font.begin(), font.begin() + HEIGHT + 4);
    SetFont(short_font.data(), static_cast<uint32_t>(short_font.size()));
    SetTextColors(15, 1);
    Paint(0, 20, 0);
    DrawText("\x01\xFF", 16, 0);
    EXPECT_TRUE(PixelsAre(0, 20, [&](int px, int py) {
        if (py >= HEIGHT || px < 16 || px >= 32) return 0;
        if (px < 24 && py < 4) return font[HEIGHT + py] & (0x80 >> (px - 16)) ? 15 : 1;
        return 1;
    }));
    // Metrics far outside the table read nothing either.
    SetFontMetrics(255, 30000, 3);
    DrawText("\xFF\x01", 19, 0);
    EXPECT_EQ(machine::vga::PixelColor(20, 1), 1);
}

TEST_F(TextTest, MetricsSelectRowsAndStride) {
    // Stride 16 with first row 2 and 5 rows draws rows 2..6 of each glyph;
    // only the low 8 bits of the stride count.
    SetFontMetrics(static_cast<int16_t>(0x100 + HEIGHT), 2, 5);
    SetTextColors(15, 0);
    Paint(0, 20, 3);
    DrawText("K", 40, 4);
    EXPECT_TRUE(PixelsAre(0, 20, [&](int px, int py) {
        if (px < 40 || px >= 48 || py < 4 || py >= 9) return 3;
        return font['K' * HEIGHT + 2 + (py - 4)] & (0x80 >> (px - 40)) ? 15 : 0;
    }));
}

TEST_F(TextTest, TallMetricsReadOnIntoTheNextGlyphsAndStopAtTheTableEnd) {
    // 100 rows of stride 16 from glyph 250: rows past glyph 255 are paper.
    constexpr int ROWS = 100;
    SetFontMetrics(HEIGHT, 0, ROWS);
    for (int x : {16, 19}) {
        SCOPED_TRACE(::testing::Message() << "x = " << x);
        PaintNoise(0, 110);
        const std::vector<uint8_t> before = Snapshot(0, 110);
        SetTextColors(9, 6);
        DrawText("\xFA\x41\xFD", x, 2);
        EXPECT_TRUE(PixelsAre(0, 110, [&](int px, int py) {
            if (px < x || px >= x + 24 || py < 2 || py >= 2 + ROWS) return int{before[py * 640 + px]};
            const uint8_t chars[3] = {0xFA, 0x41, 0xFD};
            uint32_t index = chars[(px - x) / 8] * HEIGHT + (py - 2);
            uint8_t row = index < font.size() ? font[index] : 0;
            return row & (0x80 >> ((px - x) % 8)) ? 9 : 6;
        }));
    }
}

TEST_F(TextTest, RomFontReadsWrapInsideTheRomSegment) {
    // A glyph table placed so that the upper glyphs wrap to offset 0.
    std::vector<uint8_t> rom(65536, 0);
    const uint16_t start = 0xF800;
    for (int i = 0; i < GLYPH_COUNT * HEIGHT; ++i) rom[static_cast<uint16_t>(start + i)] = font[i];
    machine::bios::LoadRomImage(rom.data());
    SetFont(machine::bios::FarPtr{0xC000, start});
    SetTextColors(0, 15);
    Paint(0, 20, 0);
    DrawText("\x01\xFE", 0, 0);  // glyph 254 lies past FFFFh: offset 07E0h
    EXPECT_TRUE(PixelsAre(0, 20, [&](int px, int py) {
        if (px >= 16 || py >= HEIGHT) return 0;
        uint8_t ch = px < 8 ? 1 : 0xFE;
        return font[ch * HEIGHT + py] & (0x80 >> (px % 8)) ? 0 : 15;
    }));
}

}  // namespace
