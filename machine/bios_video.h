// The stand-in video BIOS (interrupt 10h) and the 64 KiB video ROM at C000h.
//
// The ROM holds the built-in 8x8, 8x14 and 8x16 fonts (code page 866), so that
// a search of the ROM really finds them, as on the hardware.
#pragma once

#include <cstdint>

namespace machine::bios {

constexpr uint16_t ROM_SEGMENT = 0xC000;

// Far pointer: segment and offset, as the BIOS hands them out.
struct FarPtr {
    uint16_t segment = 0;
    uint16_t offset = 0;
    bool IsNull() const { return segment == 0 && offset == 0; }
};

constexpr uint8_t TEXT_MODE = 3;

// AH = 0: set video mode 16, 18 or 3 (clears the screen; in mode 3 the text
// page, machine/textpage.h).
void SetVideoMode(uint8_t mode);
uint8_t CurrentVideoMode();
// AH = 0Eh: the teletype writes one character on the text page at the cursor.
void WriteTeletype(uint8_t character);
// AX = 1A00h: read display combination. Returns AL (1Ah when supported);
// *bl receives the display code.
uint8_t ReadDisplayCombination(uint8_t* bl);
// AH = 12h, BL = 10h: EGA information. Returns BL (10h when no EGA answers).
uint8_t EgaInformation();
// AX = 1130h, BH = selector: font information; returns ES:BP (null for a
// selector whose font the adapter lacks).
FarPtr FontInformation(uint8_t selector);

// A byte of the ROM segment; a pointer to its 64 KiB (for glyph tables that a
// far pointer into the ROM designates).
uint8_t RomByte(uint16_t offset);
const uint8_t* RomBase();
// Tests: put a synthetic image into the ROM (65536 bytes).
void LoadRomImage(const uint8_t* image);

void ResetVideoBios();  // power-on ROM and mode; called by machine::Reset

}  // namespace machine::bios
