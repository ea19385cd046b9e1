// The control tests' machine (every toolkit state reset, so every level's
// tables empty and the path reset, as after start-up: level 0, no buttons
// anywhere), with helpers for rows of buttons and a screen checksum.
#pragma once

#include <cstring>
#include <initializer_list>

#include "controls/topmenu.h"
#include "tests/controls/control_harness.h"

namespace test {

class LevelTest : public ControlTest {
protected:
    // Buttons in a row at (x, y), one per label, each `type`, on the
    // current level.
    static void DefineRow(int16_t x, int16_t y, std::initializer_list<const char*> labels,
                          int16_t type) {
        iTMIndex = 0;
        for (const char* label : labels) {
            DefineTMButton(x, y, label, type);
            x = static_cast<int16_t>(x + 8 * std::strlen(label) + 12);
            ++iTMIndex;
        }
    }

    // A screen checksum: every plane byte of the visible VGA page.
    static uint32_t ScreenSum() {
        uint32_t sum = 0;
        for (uint16_t offset = 0; offset < 480 * 80; ++offset)
            for (int p = 0; p < 4; ++p)
                sum = sum * 31 + machine::vga::PlaneByte(p, offset);
        return sum;
    }
};

}  // namespace test
