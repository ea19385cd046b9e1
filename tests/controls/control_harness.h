// A machine in a known state for the control tests: a VGA in mode 18 with
// the ROM's 8 x 16 font, the input hooks installed, level 0 empty, and a
// host that hands over planned inputs one at each look for input and counts
// the beeps.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <vector>

#include "controls/boolchoice.h"
#include "controls/inputstring.h"
#include "controls/topmenu.h"
#include "core/levels.h"
#include "core/resources.h"
#include "core/startup.h"
#include "gfx/display.h"
#include "gfx/draw.h"
#include "gfx/text.h"
#include "input/events.h"
#include "input/hooks.h"
#include "machine/host.h"
#include "machine/machine.h"
#include "machine/vga.h"
#include "tests/core/fresh_screen.h"
#include "tests/input/fresh_input.h"

namespace test {

struct MouseReport {
    uint16_t mask, buttons;
    int16_t x, y;
};

class ControlHost : public machine::Host {
public:
    std::deque<MouseReport> plan;
    int beeps = 0;
    int idle_polls = 0;
    MouseReport last{0, 0, 0, 0};
    void Poll() override {
        if (plan.empty()) {
            // A loop that waits for the end of a left action must not hang
            // the test: after a while the button comes up where it was.
            if (++idle_polls > 1000) {
                idle_polls = 0;
                machine::RaiseMouse(4, 0, last.x, last.y);
            }
            return;
        }
        last = plan.front();
        plan.pop_front();
        machine::RaiseMouse(last.mask, last.buttons, last.x, last.y);
    }
    void Sound(const machine::speaker::Tone*, std::size_t) override { ++beeps; }
};

class ControlTest : public ::testing::Test {
protected:
    ControlHost host;

    void SetUp() override {
        machine::Settings settings;
        settings.adapter = machine::AdapterKind::Vga;
        machine::Reset(settings);
        host = ControlHost();
        machine::SetHost(&host);
        FreshScreen(VGA_GRAPHICS_MODE, ROM_FONT_8X16, 16, 479);
        FreshInput();
        iTicks = 0;
        lCaretLastBlink = 0;
        // Every level empty, as start-up leaves them; level 0 current.
        ResetLevels();
        iLevel = 0;
        pStdCursor = &StdCursor;  // as start-up leaves it
        iCurIS = 0;
        iISSelEnd = IS_NO_SELECTION;
        iISCursor = 0;
        iCurChoiceGroup = 0;
        Paint(7);
    }
    void TearDown() override {
        RemoveInput();
        machine::SetHost(nullptr);
    }

    static void UseRomFont(uint8_t selector, int16_t height) {
        SetFont(GetRomFont(selector));
        SetFontMetrics(height, 0, height);
        iSystemFontHeight = height;
    }

    // The whole screen in one colour, straight into the planes.
    static void Paint(uint8_t color) {
        for (uint16_t offset = 0; offset < 480 * 80; ++offset)
            for (int p = 0; p < 4; ++p)
                machine::vga::SetPlaneByte(p, offset, (color >> p) & 1 ? 0xFF : 0x00);
    }

    // A keystroke becomes the current, pending event.
    static void TakeKey(uint16_t word) {
        machine::RaiseKeystroke(word);
        ASSERT_EQ(TakeEvent(), 1);
    }
    // A mouse report becomes the current, pending event.
    static void TakeMouse(uint16_t mask, uint16_t buttons, int16_t x, int16_t y) {
        machine::RaiseMouse(mask, buttons, x, y);
        ASSERT_EQ(TakeEvent(), 1);
    }

    static uint8_t Pixel(int x, int y) { return machine::vga::PixelColor(x, y); }
    // The colours of the whole visible page.
    static std::vector<uint8_t> Snapshot() {
        std::vector<uint8_t> colours;
        colours.reserve(640 * 480);
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) colours.push_back(Pixel(x, y));
        return colours;
    }
};

}  // namespace test
