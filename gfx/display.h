// Display start-up and fonts: which adapter is present, entering and leaving
// the 16-colour graphics mode, and the two ways of finding a bitmap font in
// the adapter's ROM.
//
// The graphics mode also fixes the off-screen segment, whose first 33 bytes
// (all four planes) are the scratch memory of the drawing code: the coloured
// fill tile at offsets 0..31 and the paper byte of the text output at 32.
#pragma once

#include <cstdint>

#include "machine/bios_video.h"

// Adapter codes returned by DetectAdapter.
constexpr int16_t ADAPTER_NONE = 0;
constexpr int16_t ADAPTER_EGA = 1;
constexpr int16_t ADAPTER_VGA = 2;

// Graphics modes and their display segments.
constexpr uint8_t EGA_GRAPHICS_MODE = 16;   // 640 x 350
constexpr uint8_t VGA_GRAPHICS_MODE = 18;   // 640 x 480
constexpr uint8_t TEXT_MODE = 3;            // 80 x 25 colour text
constexpr uint16_t SCREEN_SEGMENT = 0xA000;
constexpr uint16_t EGA_OFFSCREEN_SEGMENT = 0xA800;  // just past 350 rows
constexpr uint16_t VGA_OFFSCREEN_SEGMENT = 0xA990;  // just past 480 rows

// Scratch bytes in the off-screen segment.
constexpr uint16_t FILL_TILE_OFFSET = 0;    // 32 bytes: the coloured fill tile
constexpr uint16_t PAPER_BYTE_OFFSET = 32;  // one byte of paper colour

// BIOS font selectors (AX = 1130h, BH = selector), by font height.
constexpr uint8_t ROM_FONT_8X14 = 2;
constexpr uint8_t ROM_FONT_8X8 = 3;
constexpr uint8_t ROM_FONT_8X16 = 6;

// Display segments, set by SetGraphicsMode only. Every primitive draws into
// iTargetSeg (the screen) and keeps its scratch bytes in iOffScreenSeg.
extern uint16_t iScreenSeg;
extern uint16_t iTargetSeg;
extern uint16_t iOffScreenSeg;

int16_t DetectAdapter();                 // 0 none, 1 EGA, 2 VGA
void SetGraphicsMode(uint8_t mode);      // 16 or 18
void SetTextMode();
machine::bios::FarPtr GetRomFont(uint8_t selector);
// Searches the 64 KiB ROM at C000h for a glyph table of this height whose
// glyphs 0 and 32 are blank and glyph 219 is the full block; null if none.
machine::bios::FarPtr FindRomFont(int16_t height);
