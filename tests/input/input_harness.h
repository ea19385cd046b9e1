// A machine in a known state for the input tests, and the one test host
// (tests/support/test_host.h) handing over a planned list of inputs, one at
// each look for input (like the script host). When the plan is used up, each
// look lets one timer tick pass, so every wait ends.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>

#include "input/events.h"
#include "input/hooks.h"
#include "machine/bios.h"
#include "machine/host.h"
#include "machine/machine.h"
#include "tests/support/fresh_toolkit.h"
#include "tests/support/test_host.h"

namespace test {

// Power-on machine with every toolkit state reset and the input hooks installed.
class InputTest : public ::testing::Test {
protected:
    TestHost host;  // its defaults: the plan, then a tick a look

    void SetUp() override { Start(0); }
    void TearDown() override {
        RemoveInput();
        machine::SetHost(nullptr);
    }

    void Start(uint32_t start_ticks) {
        machine::Settings settings;
        settings.start_ticks = start_ticks;
        RemoveInput();
        machine::Reset(settings);
        machine::SetHost(&host);
        FreshToolkit();
        iTicks = start_ticks;
    }

    // Appends a mouse event through the driver's callback path.
    static void Mouse(uint16_t mask, uint16_t buttons, int16_t x = 10, int16_t y = 10) {
        machine::RaiseMouse(mask, buttons, x, y);
    }
    static int Waiting() {
        const int read = iEventRead == iEventCapacity ? 0 : iEventRead;
        return (iEventWrite - read + MAX_EVENTS) % MAX_EVENTS;
    }
    // Takes without letting the host deliver anything new.
    static int16_t TakeQuietly() {
        machine::Host* h = machine::CurrentHost();
        machine::SetHost(nullptr);
        const int16_t r = TakeEvent();
        machine::SetHost(h);
        return r;
    }
};

}  // namespace test
