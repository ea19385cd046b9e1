// The window host's queue of input reports.
//
// The window system delivers pointer and key reports in bursts; the system
// takes one event from its ring at each look for input, and a ring that is
// full loses what comes next. So the host keeps the reports here, in order,
// and hands one over at each look: the ring never holds more than the
// system is about to take, and a burst is delayed, never dropped.
//
// The queue is bounded by time: a movement more than MERGE_AFTER_MS older
// than the newest report is merged into the movement that follows it, if
// one does (the later position wins), and beyond MAX_REPORTS reports the
// oldest such pair merges whatever its age. Presses, releases, wheel turns
// and keys are never merged or dropped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

namespace host {

struct InputReport {
    enum Kind : uint8_t { Mouse, Wheel, Key };
    Kind kind = Mouse;
    uint16_t mask = 0;     // Mouse: condition mask
    uint16_t buttons = 0;  // Mouse, Wheel: buttons held
    int16_t x = 0, y = 0;  // Mouse, Wheel: screen pixels
    int16_t wheel = 0;     // Wheel: notches, positive towards the user
    uint16_t key = 0;      // Key: BIOS enhanced key word
    uint32_t ms = 0;       // when it came, in the host's milliseconds
};

class InputQueue {
public:
    static constexpr uint32_t MERGE_AFTER_MS = 1000;
    static constexpr std::size_t MAX_REPORTS = 4096;

    void Push(const InputReport& report);
    bool Empty() const { return reports_.empty(); }
    // Hands the oldest report to the machine (a keystroke, a mouse report or
    // a wheel turn): true when there was one.
    bool DeliverOne();

private:
    // Merges the oldest movement followed by another movement: false when
    // there is none.
    bool MergeOldestMovement();

    std::deque<InputReport> reports_;
};

}  // namespace host
