// The script host's screenshots: the visible page as an RGB PNG file.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "host/picture.h"
#include "machine/machine.h"
#include "machine/vga.h"

namespace {

namespace vga = machine::vga;

// Gives pixel x of row `y` the colour x mod 16 straight in the planes.
void PaintPaletteRow(int y) {
    // Pixels use planar layout. Each screen row is 80 bytes in every plane, one bit per pixel,
    // with the leftmost pixel in bit 7, and bit p of the colour goes to plane p. For x = 13 that
    // is byte y * 80 + 1 and bit 0x04; colour 13 (1101b) sets the bit in planes 0, 2 and 3 and
    // clears it in plane 1.
    for (int x = 0; x < 640; ++x)
        for (int p = 0; p < 4; ++p) {
            const auto a = static_cast<uint16_t>(y * 80 + x / 8);
            const auto bit = static_cast<uint8_t>(0x80 >> (x % 8));
            // Each byte holds eight pixels and is written eight times per plane as x moves across
            // it. Writing without the old value would wipe the pixels set earlier in the same
            // byte.
            const uint8_t old = vga::PlaneByte(p, a);
            vga::SetPlaneByte(p, a, ((x % 16) >> p) & 1 ? old | bit : old & ~bit);
        }
}

// Holds the decoded image as packed 3-byte RGB rows. At packs one pixel into 0xRRGGBB so it
// compares directly with DEFAULT_PALETTE entries.
struct Png {
    unsigned width = 0, height = 0;
    std::vector<uint8_t> rgb;
    uint32_t At(int x, int y) const {
        const uint8_t* px = &rgb[(static_cast<size_t>(y) * width + x) * 3];
        return uint32_t{px[0]} << 16 | uint32_t{px[1]} << 8 | px[2];
    }
};

// Uses libpng's simplified API. Setting the format after the header is read makes libpng convert
// whatever the file stores to RGB. A row stride of 0 means rows are packed, which matches At's
// indexing. It returns false if the file cannot be opened or decoded.
bool ReadPng(const std::string& path, Png* out) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_RGB;
    out->width = image.width;
    out->height = image.height;
    out->rgb.resize(PNG_IMAGE_SIZE(image));
    return png_image_finish_read(&image, nullptr, out->rgb.data(), 0, nullptr) != 0;
}

TEST(PictureTest, VisiblePageIsWrittenInThePaletteColours) {
    struct Case {
        const char* name;
        int rows;
    };
    // Only row 7 and the last row are painted after the reset. Row 6 must stay black, and the last
    // row checks that the picture has every row of the mode.
    const Case cases[] = {{"vga", 480}, {"ega", 350}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        machine::Reset(machine::Settings{});
        vga::ProgramMode(c.rows);
        PaintPaletteRow(7);
        PaintPaletteRow(c.rows - 1);
        const std::string path = testing::TempDir() + "picture_test_" + c.name + ".png";
        ASSERT_TRUE(host::WriteVisiblePagePng(path));
        Png png;
        ASSERT_TRUE(ReadPng(path, &png));
        // The file is removed before the pixel checks, so a failing ASSERT_EQ below does not leave
        // it behind.
        std::remove(path.c_str());
        EXPECT_EQ(png.width, 640u);
        EXPECT_EQ(png.height, static_cast<unsigned>(c.rows));
        for (int x = 0; x < 640; ++x) {
            ASSERT_EQ(png.At(x, 7), vga::DEFAULT_PALETTE[x % 16]) << "x " << x;
            ASSERT_EQ(png.At(x, 6), 0u) << "x " << x;
            ASSERT_EQ(png.At(x, c.rows - 1), vga::DEFAULT_PALETTE[x % 16]) << "last row, x " << x;
        }
    }
}

TEST(PictureTest, NothingIsWrittenWithoutAPageOrAPlace) {
    machine::Reset(machine::Settings{});
    const std::string path = testing::TempDir() + "picture_test_text.png";
    // Any leftover file from an earlier run is removed first, so the exists check sees only what
    // this call did.
    std::remove(path.c_str());
    vga::ProgramMode(0);  // text mode has no page to write
    EXPECT_FALSE(host::WriteVisiblePagePng(path));
    EXPECT_FALSE(std::filesystem::exists(path));
    vga::ProgramMode(480);
    // A folder that does not exist is not created; the write fails and returns false.
    EXPECT_FALSE(host::WriteVisiblePagePng(testing::TempDir() + "no-such-folder/shot.png"));
}

}  // namespace
