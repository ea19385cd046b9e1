// A machine in a known state for the control tests: a VGA in mode 18 with
// the ROM's 8 x 16 font, every toolkit state reset (tests/support/
// fresh_toolkit.h), the input hooks installed, level 0 empty, and the one
// test host (tests/support/test_host.h) handing over planned mouse reports
// one at each look for input and counting the beeps. Once the plan is used
// up nothing more comes, except that a loop waiting for the end of a left
// action must not hang the test: after 1000 empty looks the button comes up
// where the last report left it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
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
#include "tests/support/fresh_toolkit.h"
#include "tests/support/screens.h"
#include "tests/support/test_host.h"

namespace test {

class ControlTest : public ::testing::Test {
protected:
    TestHost host;

    void SetUp() override {
        host = TestHost{};  // a test may start the fixture again
        host.dry_tick = false;
        host.release_every = 1001;
        host.release_at_last = true;
        machine::Settings settings;
        settings.adapter = machine::AdapterKind::Vga;
        machine::Reset(settings);
        machine::SetHost(&host);
        FreshToolkit(VGA_SCREEN);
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
    static std::vector<uint8_t> Snapshot() { return test::Snapshot(); }
};

}  // namespace test
