// Display start-up and fonts: adapter detection, mode changes and the ROM
// font queries, all through the machine's video BIOS.
#include "gfx/display.h"

#include "machine/bios_video.h"

using machine::bios::FarPtr;

uint16_t iScreenSeg = SCREEN_SEGMENT;
uint16_t iTargetSeg = SCREEN_SEGMENT;
uint16_t iOffScreenSeg = VGA_OFFSCREEN_SEGMENT;

int16_t DetectAdapter() {
    uint8_t display_code = 0;  // not examined: any answer means a VGA
    if (machine::bios::ReadDisplayCombination(&display_code) == 0x1A) return ADAPTER_VGA;
    if (machine::bios::EgaInformation() != 0x10) return ADAPTER_EGA;
    return ADAPTER_NONE;
}

void SetGraphicsMode(uint8_t mode) {
    machine::bios::SetVideoMode(mode);
    iScreenSeg = SCREEN_SEGMENT;
    iTargetSeg = iScreenSeg;
    iOffScreenSeg = mode > EGA_GRAPHICS_MODE ? VGA_OFFSCREEN_SEGMENT : EGA_OFFSCREEN_SEGMENT;
}

void SetTextMode() { machine::bios::SetVideoMode(TEXT_MODE); }

FarPtr GetRomFont(uint8_t selector) { return machine::bios::FontInformation(selector); }

namespace {

// True when the `height` bytes from `offset` (wrapping in the segment) all
// equal `value`.
bool RunOf(uint16_t offset, int height, uint8_t value) {
    for (int i = 0; i < height; ++i)
        if (machine::bios::RomByte(static_cast<uint16_t>(offset + i)) != value) return false;
    return true;
}

}  // namespace

FarPtr FindRomFont(int16_t height) {
    constexpr uint32_t SCAN_LIMIT = 65535;  // bytes the zero scan may pass in all
    constexpr int BLANK_GLYPH = 32, FULL_BLOCK_GLYPH = 219;
    uint32_t scanned = 0;
    uint16_t pos = 0;
    for (;;) {
        // Next zero byte at or after pos.
        while (scanned < SCAN_LIMIT && machine::bios::RomByte(pos) != 0) {
            ++pos;
            ++scanned;
        }
        if (scanned >= SCAN_LIMIT) return {};
        uint16_t o = pos;
        if (RunOf(o, height, 0x00) &&
            RunOf(static_cast<uint16_t>(o + BLANK_GLYPH * height), height, 0x00) &&
            RunOf(static_cast<uint16_t>(o + FULL_BLOCK_GLYPH * height), height, 0xFF))
            return {machine::bios::ROM_SEGMENT, o};
        ++pos;
        ++scanned;
    }
}
