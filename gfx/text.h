// Text output: the system font descriptor, the text colours and the one
// routine that paints opaque text (every pixel of a character cell becomes
// ink or paper).
//
// The glyph table is 256 glyphs, one byte a pixel row, bit 7 leftmost. It is
// either a buffer in memory (with its length: no character code and no
// metrics can make DrawText read outside it; bytes beyond it draw as paper)
// or a table in the video ROM reached by a far pointer, whose offsets wrap
// inside the 64 KiB ROM segment as on the PC.
#pragma once

#include <cstdint>

#include "machine/bios_video.h"

constexpr int GLYPH_COUNT = 256;

void SetFont(const uint8_t* glyphs, uint32_t length);  // a buffer of `length` bytes
void SetFont(machine::bios::FarPtr rom_glyphs);         // a table in the ROM
// Bytes from one glyph to the next (only its low 8 bits count), the byte
// offset of the first drawn row, and the number of rows drawn.
void SetFontMetrics(int16_t stride, int16_t first_row, int16_t rows);
// Stores ink and paper and writes the paper byte (after SetGraphicsMode).
void SetTextColors(uint8_t ink, uint8_t paper);
// Paints each byte up to the terminating 0 as its glyph (no control codes),
// cells 8 pixels wide from (x, y).
void DrawText(const char* text, int16_t x, int16_t y);
inline void DrawText(const uint8_t* text, int16_t x, int16_t y) {
    DrawText(reinterpret_cast<const char*>(text), x, y);
}

// The text colours, for the image output that paints in them.
uint8_t TextInk();
uint8_t TextPaper();
uint8_t TextColorDifference();  // ink XOR paper: planes where they differ
