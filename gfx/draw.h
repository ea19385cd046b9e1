// Planar drawing primitives: the one-pixel line and the filled bar, written
// straight into the 16-colour planar frame buffer through the adapter's
// Sequencer and Graphics Controller, plus the drawing state they use.
//
// Frame buffer: pixel (x, y) is bit 7 - (x mod 8) of byte y * 80 + x / 8 in
// each of the four planes (plane 0 = colour bit 0). Offsets are 16-bit and
// wrap, so no coordinate reaches outside display memory; nothing is clipped.
//
// The fill pattern is anchored to the screen: pixel (x, y) takes pattern byte
// (y mod 16) * 2 + ((x / 8) mod 2), bit 7 - (x mod 8), whatever shape draws it.
#pragma once

#include <cstdint>

#include "machine/vga.h"

constexpr int16_t BYTES_PER_LINE = 80;
constexpr int16_t SCREEN_WIDTH = 640;
constexpr int FILL_PATTERN_BYTES = 32;  // 16 x 16 pixels, two bytes a row

// Raster ops for lines (function bits of Data Rotate/Function Select).
constexpr uint8_t RASTER_REPLACE = 0x00;
constexpr uint8_t RASTER_AND = 0x08;
constexpr uint8_t RASTER_OR = 0x10;
constexpr uint8_t RASTER_XOR = 0x18;

// Adapter register indexes and the mask tables shared with text and images.
constexpr uint8_t SEQ_MAP_MASK = 2;
constexpr uint8_t GC_SET_RESET = 0;
constexpr uint8_t GC_ENABLE_SET_RESET = 1;
constexpr uint8_t GC_DATA_ROTATE = 3;
constexpr uint8_t GC_READ_MAP = 4;
constexpr uint8_t GC_MODE = 5;
constexpr uint8_t GC_BIT_MASK = 8;

extern const uint8_t PIXEL_MASK[8];       // 80h >> (x mod 8)
extern const uint8_t LEFT_EDGE_MASK[8];   // the pixel and all right of it
extern const uint8_t RIGHT_EDGE_MASK[8];  // the pixel and all left of it

// Register writes as the drawing code does them: one 16-bit OUT, the index
// to the index port and the value to the data port.
inline void SetSeqReg(uint8_t index, uint8_t value) {
    machine::vga::OutWord(machine::vga::SEQ_INDEX, static_cast<uint16_t>(value << 8 | index));
}
inline void SetGCReg(uint8_t index, uint8_t value) {
    machine::vga::OutWord(machine::vga::GC_INDEX, static_cast<uint16_t>(value << 8 | index));
}

void SetColor(uint8_t color);
void SetFillMode(uint8_t mode);    // 0 solid, non-zero pattern
void SetRasterOp(uint8_t op);      // lines only: 00h, 08h, 10h, 18h
// Stores the 32 pattern bytes and their colours and builds the coloured tile
// in the off-screen segment; must follow SetGraphicsMode.
void SetFillPattern(const uint8_t* pattern, uint8_t color1, uint8_t color0);
void DrawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void FillBar(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
