// A machine in a known state for the input tests, and a host that hands over
// a planned list of inputs, one at each look for input (like the script host).
// When the plan is used up, each look lets one timer tick pass, so every wait
// ends.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>

#include "input/events.h"
#include "input/hooks.h"
#include "machine/bios.h"
#include "machine/host.h"
#include "machine/machine.h"
#include "tests/input/fresh_input.h"

namespace test {

struct Input {
    enum Kind { Mouse, Key, Tick } kind;
    uint16_t mask = 0, buttons = 0;
    int16_t x = 0, y = 0;
    uint16_t key = 0;
};
inline Input MouseIn(uint16_t mask, uint16_t buttons, int16_t x = 10, int16_t y = 10) {
    return Input{Input::Mouse, mask, buttons, x, y, 0};
}
inline Input KeyIn(uint16_t key) { return Input{Input::Key, 0, 0, 0, 0, key}; }
inline Input TickIn() { return Input{Input::Tick}; }

class PlannedHost : public machine::Host {
public:
    std::deque<Input> plan;
    int polls = 0;
    void Poll() override {
        ++polls;
        if (plan.empty()) {
            machine::RaiseTimerTick();
            return;
        }
        const Input in = plan.front();
        plan.pop_front();
        switch (in.kind) {
            case Input::Mouse: machine::RaiseMouse(in.mask, in.buttons, in.x, in.y); break;
            case Input::Key: machine::RaiseKeystroke(in.key); break;
            case Input::Tick: machine::RaiseTimerTick(); break;
        }
    }
    void Sound(const machine::speaker::Tone*, std::size_t) override {}
};

// Power-on machine with the input hooks installed and the history cleared.
class InputTest : public ::testing::Test {
protected:
    PlannedHost host;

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
        FreshInput();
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
