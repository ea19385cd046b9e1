// The built-in code page 866 fonts of the video ROM. The tables are made at
// build time from a console font package (tools/fontgen.cpp) and are compiled
// into the library pw_rom_fonts; nothing of the package is kept in the tree.
// Layout: 256 glyphs of `height` bytes, one byte a pixel row, bit 7 leftmost.
#pragma once

#include <cstdint>

namespace machine::rom_fonts {

constexpr int GLYPHS = 256;
extern const uint8_t FONT_8X8[GLYPHS * 8];
extern const uint8_t FONT_8X14[GLYPHS * 14];
extern const uint8_t FONT_8X16[GLYPHS * 16];

}  // namespace machine::rom_fonts
