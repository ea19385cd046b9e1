// The two screens an in-process test runs on; a suite parameterised on them
// is named ".../vga", ".../ega". tests/support/fresh_toolkit.h sets a
// machine's screen up as start-up leaves it on one of them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "gfx/display.h"
#include "machine/machine.h"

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
// The VGA screen, for the suites that run on it alone.
inline const Screen& VGA_SCREEN = SCREENS[0];
inline void PrintTo(const Screen& s, std::ostream* out) { *out << s.name; }
inline std::string ScreenName(const ::testing::TestParamInfo<Screen>& info) { return info.param.name; }

}  // namespace test
