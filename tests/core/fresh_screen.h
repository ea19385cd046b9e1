// The screen of a machine just reset for a test, as start-up leaves it: the
// graphics mode, solid fills that replace, the ROM font of that screen and
// the system font's metrics and last row; and a snapshot of what it shows.
// Shared by the harnesses that draw controls.
#pragma once

#include <cstdint>
#include <vector>

#include "core/startup.h"
#include "gfx/display.h"
#include "gfx/draw.h"
#include "gfx/text.h"
#include "machine/vga.h"

namespace test {

inline void FreshScreen(uint8_t mode, uint8_t rom_font, int16_t font_height, int16_t max_y) {
    SetGraphicsMode(mode);
    SetFillMode(0);
    SetRasterOp(RASTER_REPLACE);
    SetFont(GetRomFont(rom_font));
    SetFontMetrics(font_height, 0, font_height);
    iSystemFontHeight = font_height;
    iSystemFontWidth = 8;
    iMaxY = max_y;
}

// The visible page's colours, row by row, 640 to a row, down to iMaxY.
inline std::vector<uint8_t> Snapshot() {
    std::vector<uint8_t> colours;
    colours.reserve(static_cast<size_t>(640) * (iMaxY + 1));
    for (int y = 0; y <= iMaxY; ++y)
        for (int x = 0; x < 640; ++x) colours.push_back(machine::vga::PixelColor(x, y));
    return colours;
}

}  // namespace test
