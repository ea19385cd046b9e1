// The screen of a machine just reset for a test, as start-up leaves it: the
// graphics mode, solid fills that replace, the ROM font of that screen and
// the system font's metrics and last row. Shared by the harnesses that draw
// controls.
#pragma once

#include <cstdint>

#include "core/startup.h"
#include "gfx/display.h"
#include "gfx/draw.h"
#include "gfx/text.h"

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

}  // namespace test
