// Saved screen areas and one-bit images, pixel by pixel.
#include <vector>

#include "gfx_fixture.h"

namespace {

using ImageTest = GfxTest;

struct Block {
    std::vector<uint8_t> planes[4];
    explicit Block(uint32_t size) {
        for (auto& p : planes) p.assign(size, 0xEE);
    }
};

TEST_F(ImageTest, RestoreGivesBackTheRectangleOnly) {
    struct Case {
        int x1, y1, x2, y2;
    } cases[] = {
        {3, 2, 5, 9},       // one byte column: bits 4..2
        {13, 1, 13, 4},     // one pixel wide
        {6, 0, 9, 7},       // two edge columns
        {10, 3, 333, 30},   // edges and middles
        {0, 0, 639, 5},     // whole rows
        {8, 4, 23, 6},      // aligned both sides
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "area " << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2);
        PaintNoise(0, 40);
        const std::vector<uint8_t> original = Snapshot(0, 40);
        const uint32_t size = ScreenAreaPlaneBytes(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(size, static_cast<uint32_t>(((c.x2 / 8) - (c.x1 / 8) + 1) * (c.y2 - c.y1 + 1)));
        Block block(size + 1);  // one guard byte
        SaveScreenArea(c.x1, c.y1, c.x2, c.y2, block.planes[0].data(), block.planes[1].data(),
                       block.planes[2].data(), block.planes[3].data());
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(block.planes[i][size], 0xEE) << "save wrote past plane buffer " << i;
            // First buffer byte: the byte holding (x1, y1) of plane 3 - i.
            EXPECT_EQ(block.planes[i][0],
                      machine::vga::PlaneByte(3 - i, static_cast<uint16_t>(c.y1 * 80 + c.x1 / 8)));
        }
        // Draw over everything, then restore.
        Paint(0, 40, 9);
        const std::vector<uint8_t> covered = Snapshot(0, 40);
        RestoreScreenArea(c.x1, c.y1, c.x2, c.y2, block.planes[0].data(), block.planes[1].data(),
                          block.planes[2].data(), block.planes[3].data());
        EXPECT_TRUE(PixelsAre(0, 40, [&](int x, int y) {
            bool inside = x >= c.x1 && x <= c.x2 && y >= c.y1 && y <= c.y2;
            return (inside ? original : covered)[y * 640 + x];
        }));
    }
}

// Model of DrawMonoImage: pixel j of row r at x + j, 1 = ink.
class MonoImageTest : public GfxTest {
protected:
    static std::vector<uint8_t> Image(int w, int h) {
        int row_bytes = (w - 1) / 8 + 1;
        std::vector<uint8_t> img(row_bytes * h);
        for (size_t i = 0; i < img.size(); ++i) img[i] = static_cast<uint8_t>(i * 53 + 0x3C);
        return img;
    }
};

TEST_F(MonoImageTest, ImagesPaintExactlyTheirRectangle) {
    struct Case {
        int x, y, w, h;
        int columns;  // byte columns touched per row
    } cases[] = {
        {100, 2, 16, 14, 3},  // s = 4: 4 + 8 + 4 pixels
        {96, 1, 24, 13, 3},   // aligned: three whole columns
        {64, 0, 8, 5, 1},     // one aligned column
        {5, 3, 2, 6, 1},      // two pixels inside one byte
        {3, 0, 40, 9, 6},     // s = 3, several middle columns
        {630, 4, 17, 3, 3},   // runs past the right edge into the next row
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h << " at " << c.x << "," << c.y);
        EXPECT_EQ((c.x + c.w - 1) / 8 - c.x / 8 + 1, c.columns);
        PaintNoise(0, 30);
        const std::vector<uint8_t> before = Snapshot(0, 30);
        // The image sits at the very end of its buffer, so an over-read of
        // the last row would leave it (the sanitizer builds catch that).
        const std::vector<uint8_t> img = Image(c.w, c.h);
        std::vector<uint8_t> exact(img);
        SetTextColors(1, 14);
        DrawMonoImage(exact.data(), c.x, c.y, c.w, c.h);
        const int row_bytes = (c.w - 1) / 8 + 1;
        EXPECT_TRUE(PixelsAre(0, 30, [&](int px, int py) {
            // Linear pixel position, so a shape past the edge continues below.
            int lin = py * 640 + px, start = c.y * 640 + c.x;
            for (int r = 0; r < c.h; ++r) {
                int j = lin - (start + r * 640);
                if (j >= 0 && j < c.w)
                    return img[r * row_bytes + j / 8] & (0x80 >> (j % 8)) ? 1 : 14;
            }
            return int{before[py * 640 + px]};
        }));
    }
}

TEST_F(MonoImageTest, InkEqualToPaperFillsTheRectangle) {
    PaintNoise(0, 20);
    const std::vector<uint8_t> before = Snapshot(0, 20);
    const std::vector<uint8_t> img = Image(21, 7);
    SetTextColors(12, 12);
    DrawMonoImage(img.data(), 11, 3, 21, 7);
    EXPECT_TRUE(PixelsAre(0, 20, [&](int x, int y) {
        return x >= 11 && x < 32 && y >= 3 && y < 10 ? 12 : int{before[y * 640 + x]};
    }));
}

}  // namespace
