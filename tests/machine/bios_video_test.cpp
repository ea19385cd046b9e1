// The video BIOS: its answers per adapter kind, the mode set and the ROM.
#include <gtest/gtest.h>

#include "machine/bios_video.h"
#include "machine/host.h"
#include "machine/machine.h"
#include "machine/textpage.h"
#include "machine/vga.h"

namespace {

namespace bios = machine::bios;
using machine::AdapterKind;

void ResetAs(AdapterKind kind) {
    machine::Settings settings;
    settings.adapter = kind;
    machine::Reset(settings);
}

TEST(BiosVideoTest, QueriesAnswerForTheAdapterKind) {
    struct Case {
        AdapterKind kind;
        bool combination;      // AL = 1Ah from 1A00h
        bool ega_answers;      // BL != 10h from 12h/10h
        bool fonts[3];         // selectors 2, 3, 6
    } cases[] = {
        {AdapterKind::Vga, true, true, {true, true, true}},
        {AdapterKind::Ega, false, true, {true, true, false}},
        {AdapterKind::None, false, false, {false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "adapter kind " << int(c.kind));
        ResetAs(c.kind);
        uint8_t bl = 0xEE;
        EXPECT_EQ(bios::ReadDisplayCombination(&bl) == 0x1A, c.combination);
        if (c.combination) {
            EXPECT_EQ(bl, 0x08);  // VGA with analog colour display
        }
        EXPECT_EQ(bios::EgaInformation() != 0x10, c.ega_answers);
        const uint8_t selectors[3] = {2, 3, 6};
        for (int i = 0; i < 3; ++i) {
            bios::FarPtr p = bios::FontInformation(selectors[i]);
            EXPECT_EQ(!p.IsNull(), c.fonts[i]) << "selector " << int(selectors[i]);
            if (!p.IsNull()) {
                EXPECT_EQ(p.segment, bios::ROM_SEGMENT);
            }
        }
        EXPECT_TRUE(bios::FontInformation(0).IsNull());
        EXPECT_TRUE(bios::FontInformation(7).IsNull());
    }
}

TEST(BiosVideoTest, ModeSetClearsMemoryAndFixesTheRows) {
    ResetAs(AdapterKind::Vga);
    EXPECT_EQ(bios::CurrentVideoMode(), 3);
    struct Case {
        uint8_t mode;
        int rows;
    } cases[] = {{16, 350}, {18, 480}, {3, 0}};
    for (const Case& c : cases) {
        machine::vga::SetPlaneByte(2, 0x9900, 0x5A);
        bios::SetVideoMode(c.mode);
        EXPECT_EQ(bios::CurrentVideoMode(), c.mode);
        EXPECT_EQ(machine::vga::VisibleRows(), c.rows);
        EXPECT_EQ(machine::vga::PlaneByte(2, 0x9900), 0);
    }
    bios::SetVideoMode(18);
    bios::SetVideoMode(0x13);  // not offered: nothing changes
    EXPECT_EQ(bios::CurrentVideoMode(), 18);
}

TEST(BiosVideoTest, RomIsAnOptionRomAndCanBeReplaced) {
    ResetAs(AdapterKind::Vga);
    EXPECT_EQ(bios::RomByte(0), 0x55);
    EXPECT_EQ(bios::RomByte(1), 0xAA);
    EXPECT_EQ(bios::RomByte(2), 128);  // 64 KiB in 512-byte blocks
    std::vector<uint8_t> image(65536);
    for (size_t i = 0; i < image.size(); ++i) image[i] = uint8_t(i ^ (i >> 8));
    bios::LoadRomImage(image.data());
    EXPECT_EQ(bios::RomByte(0x1234), uint8_t(0x34 ^ 0x12));
    EXPECT_EQ(bios::RomBase()[0xFFFF], 0);
    machine::Reset(machine::Settings{});  // power-on brings the built-in ROM back
    EXPECT_EQ(bios::RomByte(0), 0x55);
}

// Text mode is a screen of its own: the host keeps its window (it shows the
// text page there, so a fatal message printed next is seen in it), and
// setting the mode blanks the page; a graphics mode leaves the page alone.
TEST(BiosVideoTest, TextModeKeepsTheHostsWindowAndClearsTheTextPage) {
    struct CountingHost final : machine::Host {
        int closes = 0;
        void Poll() override {}
        void Sound(const machine::speaker::Tone*, std::size_t) override {}
        void Close() override { ++closes; }
    } host;
    ResetAs(AdapterKind::Vga);
    machine::SetHost(&host);
    bios::WriteTeletype('A');
    bios::SetVideoMode(18);
    bios::SetVideoMode(16);
    EXPECT_EQ(machine::textpage::CellAt(0, 0).character, 'A');
    bios::SetVideoMode(3);
    EXPECT_EQ(host.closes, 0);
    EXPECT_EQ(bios::CurrentVideoMode(), bios::TEXT_MODE);
    EXPECT_EQ(machine::textpage::CellAt(0, 0).character, ' ');
    EXPECT_EQ(machine::textpage::CursorColumn(), 0);
    machine::SetHost(nullptr);
}

}  // namespace
