// A machine for the scroll-bar and scroll-list tests on either screen: the
// adapter in its graphics mode with the ROM font of the screen's height,
// drive C: a temporary directory, every toolkit state reset, the input hooks
// installed, every level empty; and the one test host (tests/support/
// test_host.h) playing a script (the script host's language) into the input
// ring, one step at each look for input, keeping its shots in memory. When
// the steps run out, time goes on one tick a look, and every 64th look the
// left button comes up, so that a loop waiting for the end of a press cannot
// hang a test.
//
//   Play("move 410 290\npress left\nwait 20\nshot held\nrelease left\n");
//   Pixel(x, y), Shot("held")[y * 640 + x]
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "controls/inputstring.h"
#include "controls/topmenu.h"
#include "core/dispatch.h"
#include "core/frames.h"
#include "core/levels.h"
#include "core/resources.h"
#include "core/startup.h"
#include "files/scrollbar.h"
#include "files/scrolllist.h"
#include "gfx/display.h"
#include "gfx/draw.h"
#include "gfx/text.h"
#include "host/script.h"
#include "input/events.h"
#include "input/hooks.h"
#include "machine/host.h"
#include "machine/machine.h"
#include "machine/vga.h"
#include "tests/machine/temp_drive.h"
#include "tests/support/fresh_toolkit.h"
#include "tests/support/screens.h"
#include "tests/support/test_host.h"

namespace test {

inline uint8_t Pixel(int x, int y) { return machine::vga::PixelColor(x, y); }

// A pixel of a shot; 0xFF outside it.
inline uint8_t At(const std::vector<uint8_t>& shot, int x, int y) {
    const size_t i = static_cast<size_t>(y) * 640 + x;
    return i < shot.size() ? shot[i] : 0xFF;
}

class ListTest : public ::testing::TestWithParam<Screen> {
protected:
    TestHost host;
    TempDrive drive;

    void SetUp() override {
        host.release_every = 64;
        const Screen& s = GetParam();
        machine::Settings settings;
        settings.adapter = s.adapter;
        settings.drives[2] = drive.path();
        machine::Reset(settings);
        machine::SetHost(&host);
        // No list and no bar anywhere; every bar at position 0.
        FreshToolkit(s);
        reserve_.assign(SAVE_RESERVE_SIZE, 0);
        SaveReserve = reserve_.data();
        // Arrows that show where they are drawn: every pixel ink.
        std::memset(ArrLeftIcon, 0xFF, sizeof ArrLeftIcon);
        std::memset(ArrRightIcon, 0xFF, sizeof ArrRightIcon);
        std::memset(ArrUpIcon, 0xFF, sizeof ArrUpIcon);
        std::memset(ArrDownIcon, 0xFF, sizeof ArrDownIcon);
        Paint(COLOR_FACE);
    }
    void TearDown() override {
        RemoveInput();
        machine::SetHost(nullptr);
    }

    // Queues the script's steps for whatever looks for input next.
    void Feed(const std::string& script) {
        std::vector<host::ScriptStep> steps;
        std::string error;
        ASSERT_TRUE(host::ParseScript(script, "/tmp", &steps, &error)) << error;
        host.plan.clear();
        for (const host::ScriptStep& step : steps) host.plan.push_back(PlanStep(step));
    }
    // The main loop over the script, until every step was handed over and
    // dealt with.
    void Play(const std::string& script) {
        Feed(script);
        while (!host.plan.empty()) {
            PollInput();
            HandleEvent();
        }
    }
    const std::vector<uint8_t>& Shot(const std::string& name) {
        static const std::vector<uint8_t> none;
        auto it = host.shots.find("/tmp/" + name);
        EXPECT_NE(it, host.shots.end()) << "no shot " << name;
        return it == host.shots.end() ? none : it->second;
    }

    // The whole screen in one colour, straight into the planes.
    static void Paint(uint8_t color) {
        for (uint16_t offset = 0; offset < 480 * 80; ++offset)
            for (int p = 0; p < 4; ++p)
                machine::vga::SetPlaneByte(p, offset, (color >> p) & 1 ? 0xFF : 0x00);
    }
    // Pixels of `colour` in the rectangle.
    static int Count(int x1, int y1, int x2, int y2, uint8_t colour) {
        int n = 0;
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x) n += Pixel(x, y) == colour;
        return n;
    }

private:
    // A script's step as a step of the plan; what is neither a key, a wait
    // nor a shot is a mouse report.
    static Step PlanStep(const host::ScriptStep& step) {
        switch (step.kind) {
            case host::ScriptStep::Key: return KeyIn(step.key);
            case host::ScriptStep::Tick: return TickIn(step.count);
            case host::ScriptStep::Shot: return ShotIn(step.file);
            default: {
                Step mouse(step.mask, step.buttons, step.x, step.y);
                mouse.at_pointer = step.at_pointer;
                return mouse;
            }
        }
    }

    std::vector<uint8_t> reserve_;
};

}  // namespace test
