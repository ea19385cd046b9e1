// The two screens an in-process test runs on (a suite parameterised on them
// is named ".../vga", ".../ega"); the screen of a machine just reset for a
// test, as start-up leaves it: the graphics mode, solid fills that replace,
// the ROM font of that screen and the system font's metrics and last row;
// and a snapshot of what it shows. Shared by the harnesses that draw.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "core/startup.h"
#include "gfx/display.h"
#include "gfx/draw.h"
#include "gfx/text.h"
#include "machine/machine.h"
#include "machine/vga.h"

namespace test {

struct Screen {
    const char* name;
    machine::AdapterKind adapter;
    uint8_t mode, font;
    int16_t fh, max_y;
};
inline const Screen SCREENS[] = {
    {"vga", machine::AdapterKind::Vga, VGA_GRAPHICS_MODE, ROM_FONT_8X16, 16, 479},
    {"ega", machine::AdapterKind::Ega, EGA_GRAPHICS_MODE, ROM_FONT_8X14, 14, 349},
};
inline void PrintTo(const Screen& s, std::ostream* out) { *out << s.name; }
inline std::string ScreenName(const ::testing::TestParamInfo<Screen>& info) { return info.param.name; }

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
