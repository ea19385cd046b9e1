// Adapter detection, mode segments and the ROM font search.
#include <fstream>
#include <iterator>
#include <vector>

#include "gfx_fixture.h"
#include "machine/bios_video.h"
#include "machine/rom_fonts.h"

namespace {

using machine::AdapterKind;
using machine::bios::FarPtr;

void ResetAs(AdapterKind kind) {
    machine::Settings settings;
    settings.adapter = kind;
    machine::Reset(settings);
}

TEST(DisplayTest, DetectAdapterAnswersByTheBiosQueries) {
    struct Case {
        AdapterKind kind;
        int16_t code;
    } cases[] = {{AdapterKind::Vga, ADAPTER_VGA}, {AdapterKind::Ega, ADAPTER_EGA}, {AdapterKind::None, ADAPTER_NONE}};
    for (const Case& c : cases) {
        ResetAs(c.kind);
        EXPECT_EQ(DetectAdapter(), c.code) << "adapter kind " << int(c.kind);
    }
}

TEST(DisplayTest, ModesSetRowsAndOffScreenSegment) {
    ResetAs(AdapterKind::Vga);
    SetGraphicsMode(VGA_GRAPHICS_MODE);
    EXPECT_EQ(iOffScreenSeg, 0xA990);
    EXPECT_EQ(iTargetSeg, 0xA000);
    EXPECT_EQ(machine::vga::VisibleRows(), 480);
    SetGraphicsMode(EGA_GRAPHICS_MODE);
    EXPECT_EQ(iOffScreenSeg, 0xA800);
    EXPECT_EQ(machine::vga::VisibleRows(), 350);
    SetTextMode();
    EXPECT_EQ(machine::bios::CurrentVideoMode(), 3);
    EXPECT_EQ(machine::vga::VisibleRows(), 0);
}

// A ROM of non-zero filler with a glyph table of `height` at `offset`.
std::vector<uint8_t> RomWithTable(int height, uint16_t offset) {
    std::vector<uint8_t> rom(65536, 0x5A);
    for (int i = 0; i < 256 * height; ++i) rom[static_cast<uint16_t>(offset + i)] = 0x11;
    for (int r = 0; r < height; ++r) {
        rom[static_cast<uint16_t>(offset + r)] = 0;
        rom[static_cast<uint16_t>(offset + 32 * height + r)] = 0;
        rom[static_cast<uint16_t>(offset + 219 * height + r)] = 0xFF;
    }
    return rom;
}

TEST(DisplayTest, FindRomFontOnSyntheticRoms) {
    ResetAs(AdapterKind::Vga);
    // A table of height 14 at 5000h.
    std::vector<uint8_t> rom = RomWithTable(14, 0x5000);
    machine::bios::LoadRomImage(rom.data());
    FarPtr p = FindRomFont(14);
    EXPECT_EQ(p.segment, 0xC000);
    EXPECT_EQ(p.offset, 0x5000);
    // The same ROM has no table of height 16; glyph 0 alone is not enough.
    EXPECT_TRUE(FindRomFont(16).IsNull());
    // Near misses before the table: a blank glyph 0 and space without the
    // full block, and a lone zero byte.
    rom[0x100] = 0;
    for (int r = 0; r < 14; ++r) rom[0x1000 + r] = rom[0x1000 + 32 * 14 + r] = 0;
    machine::bios::LoadRomImage(rom.data());
    EXPECT_EQ(FindRomFont(14).offset, 0x5000);
    // A table whose glyph 219 lies past FFFFh wraps to the segment's start.
    rom = RomWithTable(16, 0xF000);
    machine::bios::LoadRomImage(rom.data());
    EXPECT_EQ(FindRomFont(16).offset, 0xF000);
    // A ROM of zeros with no full block anywhere: null after the whole scan.
    std::vector<uint8_t> zeros(65536, 0);
    machine::bios::LoadRomImage(zeros.data());
    EXPECT_TRUE(FindRomFont(8).IsNull());
    std::vector<uint8_t> none(65536, 0x77);
    machine::bios::LoadRomImage(none.data());
    EXPECT_TRUE(FindRomFont(14).IsNull());
}

TEST(DisplayTest, BuiltInRomFontsAreFoundWhereTheBiosPointsAndMatchTheFiles) {
    ResetAs(AdapterKind::Vga);
    struct Case {
        int16_t height;
        uint8_t selector;
        const uint8_t* table;
        const char* file;
    } cases[] = {{8, ROM_FONT_8X8, machine::rom_fonts::FONT_8X8, nullptr},
                 {14, ROM_FONT_8X14, machine::rom_fonts::FONT_8X14, "ega!font.fnt"},
                 {16, ROM_FONT_8X16, machine::rom_fonts::FONT_8X16, "vga!font.fnt"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "height " << c.height);
        FarPtr bios = GetRomFont(c.selector);
        FarPtr found = FindRomFont(c.height);
        EXPECT_EQ(bios.segment, 0xC000);
        EXPECT_EQ(found.segment, bios.segment);
        EXPECT_EQ(found.offset, bios.offset);
        for (int i = 0; i < 256 * c.height; ++i)
            ASSERT_EQ(machine::bios::RomByte(static_cast<uint16_t>(bios.offset + i)), c.table[i]) << "byte " << i;
        if (c.file) {
            std::ifstream in(std::string(PW_DATA_DIR) + "/" + c.file, std::ios::binary);
            std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            ASSERT_EQ(data.size(), size_t(256 * c.height));
            EXPECT_TRUE(std::equal(data.begin(), data.end(), c.table));
        }
    }
    // Glyph 65 of the 14-line font: bytes 910..923; 'A' has ink.
    int ink = 0;
    for (int i = 910; i < 924; ++i) ink += machine::rom_fonts::FONT_8X14[i] != 0;
    EXPECT_GT(ink, 5);
}

}  // namespace
