// Initialize and Shutdown against a machine with a temporary drive C:.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/resources.h"
#include "core/startup.h"
#include "gfx/text.h"
#include "input/events.h"
#include "input/hooks.h"
#include "machine/bios.h"
#include "machine/bios_video.h"
#include "machine/dos.h"
#include "machine/host.h"
#include "machine/machine.h"
#include "machine/mouse.h"
#include "machine/vga.h"

namespace {

// Each test uses a fresh directory from mkdtemp as drive C:, with the built data directory as
// resource_dir, which stands behind bare names that C: lacks. TearDown drops any host that a test
// installed and removes the directory.
class StartupTest : public ::testing::Test {
protected:
    std::string drive_;
    machine::Settings settings_;

    void SetUp() override {
        char templ[] = "/tmp/pixwright-startup-XXXXXX";
        ASSERT_NE(mkdtemp(templ), nullptr);
        drive_ = templ;
        settings_.drives[2] = drive_;
        settings_.resource_dir = PW_DATA_DIR;
    }
    void TearDown() override {
        machine::SetHost(nullptr);
        std::filesystem::remove_all(drive_);
    }
    // Every other setting is prepared before Boot, and Boot sets only the adapter. A test can
    // therefore change settings_ first, and Reset starts the machine over on each call.
    void Boot(machine::AdapterKind adapter) {
        settings_.adapter = adapter;
        machine::Reset(settings_);
    }
    // The file is filled with one byte value. With 0xFF every glyph row is solid ink, which
    // GlyphFromTestFont detects.
    void WriteFile(const std::string& name, size_t size, uint8_t fill) {
        std::ofstream(drive_ + "/" + name, std::ios::binary) << std::string(size, static_cast<char>(fill));
    }
    // Draws "A" at the top left in white on black and says whether its top
    // row is all ink (the test font) rather than blank (every ROM font).
    static bool GlyphFromTestFont() {
        SetTextColors(15, 0);
        DrawText("A", 0, 0);
        // Only the top row of the 8-pixel-wide cell at (0, 0) is checked.
        for (int x = 0; x < 8; ++x)
            if (machine::vga::PixelColor(x, 0) != 15) return false;
        return true;
    }
};

TEST_F(StartupTest, AdapterDecidesModeRowsAndFont) {
    struct Case {
        machine::AdapterKind adapter;
        int16_t height, max_y;
        uint8_t mode;
    };
    // VGA should give mode 18 with 480 lines and a 16-row font. EGA should give mode 16 with 350
    // lines and a 14-row font. Both use 8-pixel-wide glyphs.
    for (const Case& c : {Case{machine::AdapterKind::Vga, 16, 479, 18},
                          Case{machine::AdapterKind::Ega, 14, 349, 16}}) {
        SCOPED_TRACE(c.height);
        Boot(c.adapter);
        Initialize(EGA_FONT_FILE, EGA_FONT_HEIGHT, VGA_FONT_FILE, VGA_FONT_HEIGHT, &StdCursor);
        EXPECT_EQ(iSystemFontHeight, c.height);
        EXPECT_EQ(iSystemFontWidth, 8);
        EXPECT_EQ(iMaxY, c.max_y);
        EXPECT_EQ(iRunning, 1);
        EXPECT_EQ(machine::bios::CurrentVideoMode(), c.mode);
        EXPECT_EQ(pStdCursor, &StdCursor);
        EXPECT_NE(SaveReserve, nullptr);
        EXPECT_STREQ(StartDir, "C:\\");
        // The pointer is shown and kept at x 0..638, y 0..iMaxY - 1.
        EXPECT_EQ(machine::mouse::State().show_counter, 0);
        // A move to (2000, 2000) is clamped to x 638 and y iMaxY - 1, which is 478 on VGA and 348
        // on EGA. A move to (-5, -5) is clamped to (0, 0).
        machine::RaiseMouse(1, 0, 2000, 2000);
        EXPECT_EQ(machine::mouse::State().x, 638);
        EXPECT_EQ(machine::mouse::State().y, c.max_y - 1);
        machine::RaiseMouse(1, 0, -5, -5);
        EXPECT_EQ(machine::mouse::State().x, 0);
        EXPECT_EQ(machine::mouse::State().y, 0);
    }
}

TEST_F(StartupTest, FontFileIsTakenOnlyWhenItHoldsExactlyOneTable) {
    struct Case {
        const char* name;
        machine::AdapterKind adapter;
        const char* file;
        long size_delta;
        bool from_file;
    };
    const Case cases[] = {
        {"VGA file of 4096 bytes", machine::AdapterKind::Vga, "vga!font.fnt", 0, true},
        {"VGA file one byte long", machine::AdapterKind::Vga, "vga!font.fnt", 1, false},
        {"VGA file one byte short", machine::AdapterKind::Vga, "vga!font.fnt", -1, false},
        {"EGA file of 3584 bytes", machine::AdapterKind::Ega, "ega!font.fnt", 0, true},
        {"EGA ignores a VGA file", machine::AdapterKind::Ega, "vga!font.fnt", 0, false},
        {"VGA ignores an EGA file", machine::AdapterKind::Vga, "ega!font.fnt", 0, false},
    };
    // The font buffer is taken whether or not the file fills it, so every
    // start on one adapter leaves the same memory free.
    uint16_t free_after_start[3] = {};
    // A table is 256 glyphs times the font height: 4096 bytes for VGA at 16 rows, 3584 for EGA at
    // 14. The first letter of the file name picks that height, and size_delta makes the file one
    // byte over or under.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(drive_ + "/vga!font.fnt");
        std::filesystem::remove(drive_ + "/ega!font.fnt");
        const long height = c.file[0] == 'v' ? 16 : 14;
        WriteFile(c.file, static_cast<size_t>(256 * height + c.size_delta), 0xFF);
        Boot(c.adapter);
        Initialize(EGA_FONT_FILE, EGA_FONT_HEIGHT, VGA_FONT_FILE, VGA_FONT_HEIGHT, &StdCursor);
        EXPECT_EQ(GlyphFromTestFont(), c.from_file);
        // A request for 0xFFFF paragraphs cannot be met, and DOS then returns the largest free
        // block in bx. The first start on each adapter records that value, indexed by the
        // adapter's enum value, and every later start on the same adapter must match it.
        const uint16_t largest = machine::dos::Allocate(0xFFFF).bx;
        uint16_t& expected = free_after_start[static_cast<int>(c.adapter)];
        if (expected == 0) expected = largest;
        EXPECT_EQ(largest, expected);
    }
}

TEST_F(StartupTest, WithoutFontFilesTheRomFontServes) {
    // Pointing resource_dir at an empty directory means neither font file is found anywhere. The
    // icons and shapes are copied onto C: so the rest of Initialize still finds them.
    settings_.resource_dir = drive_ + "/none";  // no fallback files either
    std::filesystem::create_directory(settings_.resource_dir);
    for (const char* name : {"arrleft.icn", "arrright.icn", "arrup.icn", "arrdown.icn", "bool.icn",
                             "abool.icn", "choice.icn", "achoice.icn", "stdarr.crs", "wait.crs",
                             "select.crs", "is.crs"})
        std::filesystem::copy_file(std::string(PW_DATA_DIR) + "/" + name, drive_ + "/" + name);
    Boot(machine::AdapterKind::Vga);
    Initialize(EGA_FONT_FILE, EGA_FONT_HEIGHT, VGA_FONT_FILE, VGA_FONT_HEIGHT, &StdCursor);
    EXPECT_EQ(iSystemFontHeight, 16);
    EXPECT_FALSE(GlyphFromTestFont());
    // The ROM's full block (219) fills its cell: the font is really there.
    SetTextColors(15, 0);
    DrawText("\xDB", 8, 0);
    // Pixel (8, 8) is in the middle row of the cell that starts at x 8, and it is ink only when
    // the ROM glyph is really drawn.
    EXPECT_EQ(machine::vga::PixelColor(8, 8), 15);
}

TEST_F(StartupTest, ShutdownReturnsToTheStartDirectory) {
    std::filesystem::create_directories(drive_ + "/START");
    std::filesystem::create_directories(drive_ + "/OTHER");
    Boot(machine::AdapterKind::Vga);
    // The directory is changed before Initialize so that StartDir records C:\START.
    ASSERT_FALSE(machine::dos::ChangeDirectory("\\START").carry);
    Initialize(EGA_FONT_FILE, EGA_FONT_HEIGHT, VGA_FONT_FILE, VGA_FONT_HEIGHT, &StdCursor);
    EXPECT_STREQ(StartDir, "C:\\START");
    // The file selector moved elsewhere and picked drive B: on the one floppy.
    ASSERT_FALSE(machine::dos::ChangeDirectory("\\OTHER").carry);
    // Shutdown must then put this byte back to 0, return to START, select drive C: (CurrentDisk 2)
    // and set text mode 3.
    machine::bios::WriteLowByte(0x0504, 1);
    Shutdown();
    char dir[machine::dos::MAX_DIRECTORY_BYTES] = {};
    // Drive 0 means the default drive. The path comes back without the drive letter or the leading
    // backslash, hence "START".
    ASSERT_FALSE(machine::dos::CurrentDirectory(0, dir).carry);
    EXPECT_STREQ(dir, "START");
    EXPECT_EQ(machine::dos::CurrentDisk(), 2);
    EXPECT_EQ(machine::bios::ReadLowByte(0x0504), 0);
    EXPECT_EQ(machine::bios::CurrentVideoMode(), 3);
}

}  // namespace
