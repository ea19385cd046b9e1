// The one host of the in-process tests and the fuzz targets, configured by
// plain data instead of a class for each harness. At each look for input it
// does the first of these that applies:
//
//   1. the plan: shots are taken at once, then one step is handed over (a
//      mouse report, a key, or one of a run of timer ticks);
//   2. a message, ask or critical-error box is up: `on_box` runs once, then
//      the next of `keys` is typed (after a picture of the screen), else the
//      box is answered by itself once it has waited `answer_after` looks
//      (with Enter, or with a click on Cancel when `cancel` is set and the
//      box has one), after a picture of the box and `before_answer`;
//   3. the plan is dry: a timer tick (`dry_tick`), every `enter_every`th dry
//      look Enter instead, and every `release_every`th the left button comes
//      up, so that no wait or loop for the end of a press can hang a test.
//
// What each harness sets is in its own header (tests/input/input_harness.h,
// tests/controls/control_harness.h, tests/files/list_harness.h,
// tests/files/selector_fixture.h, tests/app/app_fixture.h, fuzz/support.cpp).
// The host only raises what a real one would, through machine/machine.h.
#pragma once

#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/frames.h"
#include "machine/host.h"

namespace test {

// The visible page's colours, row by row, 640 to a row, down to iMaxY.
std::vector<uint8_t> Snapshot();

// One planned step; four numbers make a mouse report, so that a plan can be
// written {{2, 1, x, y}, {4, 0, x, y}}.
struct Step {
    enum Kind : uint8_t { Mouse, Key, Tick, Shot };
    Step() = default;
    Step(uint16_t mask_, uint16_t buttons_, int16_t x_, int16_t y_) : mask(mask_), buttons(buttons_), x(x_), y(y_) {}
    uint16_t mask = 0, buttons = 0;  // Mouse: the condition mask and the buttons
    int16_t x = 0, y = 0;            // Mouse: the position
    Kind kind = Mouse;
    bool at_pointer = false;         // Mouse: at the driver's pointer instead
    uint16_t key = 0;                // Key: the BIOS key word
    uint32_t count = 1;              // Tick: ticks still to pass, one a look
    std::string name;                // Shot: the name it is kept under
};
inline Step MouseIn(uint16_t mask, uint16_t buttons, int16_t x = 10, int16_t y = 10) {
    return Step{mask, buttons, x, y};
}
inline Step KeyIn(uint16_t key) {
    Step s;
    s.kind = Step::Key;
    s.key = key;
    return s;
}
inline Step TickIn(uint32_t count = 1) {
    Step s;
    s.kind = Step::Tick;
    s.count = count;
    return s;
}
inline Step ShotIn(std::string name) {
    Step s;
    s.kind = Step::Shot;
    s.name = std::move(name);
    return s;
}

// What a box showed when it was answered: its rectangle and its pixels.
struct BoxPicture {
    Rect box{0, 0, 0, 0};
    std::vector<uint8_t> pixels;
    bool operator==(const BoxPicture& o) const {
        return std::memcmp(&box, &o.box, sizeof box) == 0 && pixels == o.pixels;
    }
};

// What the host is told and what it keeps: plain data, set field by field.
// `host = TestHost{}` starts it again, as just made.
class TestHost : public machine::Host {
public:
    // ---- The plan ----
    std::deque<Step> plan;
    std::map<std::string, std::vector<uint8_t>> shots;  // Shot steps' pictures

    // ---- Boxes ----
    std::function<void()> on_box;       // once, at the first look while a box is up
    std::deque<uint16_t> keys;          // typed while a box is up, one a look
    std::vector<std::vector<uint8_t>> pictures;  // the screen before each of `keys`
    // A box is answered by itself at its answer_after-th look (0: never).
    // With `settled`, only looks with its buttons drawn and nothing in the
    // ring count, and any other look starts the count again: what the box
    // was given before has then been taken and dealt with.
    int answer_after = 0;
    bool settled = false;
    bool cancel = false;                 // answer with a click on Cancel when it has one
    bool keep_boxes = false;             // keep a picture of each box answered
    std::vector<BoxPicture> boxes;       // those pictures, in order
    std::function<void()> before_answer;  // runs as each box is answered
    int stuck = 0;                       // boxes answered by themselves

    // ---- A dry plan ----
    bool dry_tick = true;       // each dry look lets a timer tick pass
    int enter_every = 0;        // every n-th dry look is Enter instead (0: never)
    int release_every = 0;      // every n-th dry look the left button comes up (0: never)
    bool release_at_last = false;  // there at the last planned report, not the pointer

    // ---- Counters ----
    // Wide: a fuzz run makes many of both.
    int64_t polls = 0;  // every look
    int64_t beeps = 0;

    void Poll() override;
    void Sound(const machine::speaker::Tone*, std::size_t) override { ++beeps; }

private:
    bool PlayStep();
    bool AnswerBox();
    void Dry();

    int box_looks = 0;        // looks at the box up now
    uint64_t dry_looks = 0;   // looks with the plan dry
    int16_t last_x = 0, last_y = 0;  // the last planned mouse report
};

}  // namespace test
