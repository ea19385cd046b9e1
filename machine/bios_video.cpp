// The stand-in video BIOS and its 64 KiB ROM.
//
// The ROM image is laid out as an option ROM: the 55h AAh signature and the
// size in 512-byte blocks, an identification text, then filler standing in for
// the BIOS code (a fixed pseudo-random sequence, so a search meets zero bytes
// and near-misses as it would in a real ROM), and the three font tables at
// fixed offsets. The display-combination and EGA-information answers follow
// the adapter kind of the machine's settings.
#include "machine/bios_video.h"

#include <cstring>

#include "machine/machine.h"
#include "machine/rom_fonts.h"
#include "machine/textpage.h"
#include "machine/vga.h"

namespace machine::bios {

namespace {

constexpr int ROM_SIZE = 65536;
constexpr uint16_t FONT_8X8_OFFSET = 0x3000;
constexpr uint16_t FONT_8X14_OFFSET = 0x4000;
constexpr uint16_t FONT_8X16_OFFSET = 0x5000;
constexpr uint8_t DISPLAY_COMBINATION_SUPPORTED = 0x1A;
constexpr uint8_t VGA_COLOR_DISPLAY = 0x08;
constexpr uint8_t EGA_MEMORY_256K = 0x03;
constexpr uint8_t NO_EGA_ANSWER = 0x10;
constexpr char ROM_IDENTIFICATION[] = "PIXWRIGHT STAND-IN EGA/VGA VIDEO BIOS";

uint8_t g_rom[ROM_SIZE];
uint8_t g_mode = 3;

void BuildRom() {
    // Filler first: a 32-bit linear congruential sequence, high bytes.
    uint32_t seed = 0x1990C000u;
    for (int i = 0; i < ROM_SIZE; ++i) {
        seed = seed * 1664525u + 1013904223u;
        g_rom[i] = static_cast<uint8_t>(seed >> 24);
    }
    g_rom[0] = 0x55;
    g_rom[1] = 0xAA;
    g_rom[2] = static_cast<uint8_t>(ROM_SIZE / 512);
    std::memcpy(g_rom + 0x1E, ROM_IDENTIFICATION, sizeof ROM_IDENTIFICATION);
    std::memcpy(g_rom + FONT_8X8_OFFSET, rom_fonts::FONT_8X8, sizeof rom_fonts::FONT_8X8);
    std::memcpy(g_rom + FONT_8X14_OFFSET, rom_fonts::FONT_8X14, sizeof rom_fonts::FONT_8X14);
    std::memcpy(g_rom + FONT_8X16_OFFSET, rom_fonts::FONT_8X16, sizeof rom_fonts::FONT_8X16);
}

AdapterKind Adapter() { return CurrentSettings().adapter; }

}  // namespace

void SetVideoMode(uint8_t mode) {
    switch (mode) {
    case 16: vga::ProgramMode(350); break;
    case 18: vga::ProgramMode(480); break;
    case TEXT_MODE:
        vga::ProgramMode(0);
        textpage::Clear();
        break;
    default: return;  // a mode this BIOS does not offer: nothing changes
    }
    g_mode = mode;
}

uint8_t CurrentVideoMode() { return g_mode; }

void WriteTeletype(uint8_t character) { textpage::Teletype(character); }

uint8_t ReadDisplayCombination(uint8_t* bl) {
    if (Adapter() == AdapterKind::Vga) {
        if (bl) *bl = VGA_COLOR_DISPLAY;
        return DISPLAY_COMBINATION_SUPPORTED;
    }
    return 0x00;  // AL comes back as it went in: the function is unknown
}

uint8_t EgaInformation() {
    return Adapter() == AdapterKind::None ? NO_EGA_ANSWER : EGA_MEMORY_256K;
}

FarPtr FontInformation(uint8_t selector) {
    AdapterKind kind = Adapter();
    if (kind == AdapterKind::None) return {};
    switch (selector) {
    case 2: return {ROM_SEGMENT, FONT_8X14_OFFSET};
    case 3: return {ROM_SEGMENT, FONT_8X8_OFFSET};
    case 6:  // the 8x16 font came with the VGA
        if (kind == AdapterKind::Vga) return {ROM_SEGMENT, FONT_8X16_OFFSET};
        return {};
    default: return {};
    }
}

uint8_t RomByte(uint16_t offset) { return g_rom[offset]; }
const uint8_t* RomBase() { return g_rom; }

void LoadRomImage(const uint8_t* image) { std::memcpy(g_rom, image, ROM_SIZE); }

void ResetVideoBios() {
    BuildRom();
    g_mode = TEXT_MODE;
    textpage::Clear();
}

}  // namespace machine::bios
