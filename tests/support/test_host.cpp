// The one test host: the plan, the boxes, a dry plan (tests/support/test_host.h).
#include "tests/support/test_host.h"

#include "controls/topmenu.h"
#include "core/dispatch.h"
#include "core/startup.h"
#include "input/events.h"
#include "machine/machine.h"
#include "machine/mouse.h"
#include "machine/vga.h"

namespace test {

// Rows 0 to iMaxY, 640 colours each, row by row: a VGA picture holds 640 × 480 = 307200 entries.
std::vector<uint8_t> Snapshot() {
    std::vector<uint8_t> colours;
    colours.reserve(static_cast<size_t>(640) * (iMaxY + 1));
    for (int y = 0; y <= iMaxY; ++y)
        for (int x = 0; x < 640; ++x) colours.push_back(machine::vga::PixelColor(x, y));
    return colours;
}

// Input comes first from the plan, then from answering a modal box; only when neither gives any
// does Dry supply its fallback input.
void TestHost::Poll() {
    ++polls;
    if (PlayStep()) return;
    if (AnswerBox()) return;
    Dry();
}

bool TestHost::PlayStep() {
    // Shot steps raise no input, so every shot at the head of the plan is stored by name in one
    // poll; a later shot with the same name replaces the earlier one.
    while (!plan.empty() && plan.front().kind == Step::Shot) {
        shots[plan.front().name] = Snapshot();
        plan.pop_front();
    }
    if (plan.empty()) return false;
    Step& front = plan.front();
    switch (front.kind) {
        case Step::Tick:
            // A Tick step with count 3 raises one tick on each of three polls before it leaves the
            // plan.
            machine::RaiseTimerTick();
            if (--front.count == 0) plan.pop_front();
            return true;
        case Step::Key: {
            const uint16_t key = front.key;
            plan.pop_front();
            machine::RaiseKeystroke(key);
            return true;
        }
        default: {
            // The step is copied before pop_front destroys it; the position used is kept in last_x
            // and last_y for Dry's releases.
            const Step step = front;
            plan.pop_front();
            last_x = step.at_pointer ? machine::mouse::State().x : step.x;
            last_y = step.at_pointer ? machine::mouse::State().y : step.y;
            machine::RaiseMouse(step.mask, step.buttons, last_x, last_y);
            return true;
        }
    }
}

bool TestHost::AnswerBox() {
    // The critical-error box is modal too, inside the DOS call that failed.
    if (!iModalBox && !iCriticalBox) {
        // Once settled, the look count starts again whenever no box is up, so looks never add up
        // across boxes.
        if (settled) box_looks = 0;
        return false;
    }
    if (on_box) {
        const std::function<void()> f = std::move(on_box);
        on_box = nullptr;
        f();
    }
    if (!keys.empty()) {
        pictures.push_back(Snapshot());
        const uint16_t key = keys.front();
        keys.pop_front();
        machine::RaiseKeystroke(key);
        return true;
    }
    if (answer_after <= 0) return false;
    // The critical-error box raises its flag before it draws its buttons.
    if (settled && (!TMDefined[iLevel][0] || iEventRead != iEventWrite)) {
        box_looks = 0;
        return false;
    }
    // A box is answered only on the answer_after-th counted look: with answer_after 3, on the
    // third poll.
    if (++box_looks < answer_after) return false;
    box_looks = 0;
    ++stuck;
    if (keep_boxes) {
        BoxPicture p;
        p.box = LevelBox[iLevel];
        for (int y = p.box.y1; y <= p.box.y2; ++y)
            for (int x = p.box.x1; x <= p.box.x2; ++x) p.pixels.push_back(machine::vga::PixelColor(x, y));
        boxes.push_back(p);
    }
    if (before_answer) before_answer();
    // A message has no Cancel: it is answered with Enter either way.
    if (!cancel || !TMDefined[iLevel][1]) {
        machine::RaiseKeystroke(KEY_ENTER);
        return true;
    }
    // Three mouse reports with masks 1, 2 and 4, all at the centre of the Cancel button, the
    // middle one with button 1; mask 4 is the report Dry sends as its release.
    const Rect& b = TMRect[iLevel][1];
    const int16_t x = static_cast<int16_t>((b.x1 + b.x2) / 2), y = static_cast<int16_t>((b.y1 + b.y2) / 2);
    machine::RaiseMouse(1, 0, x, y);
    machine::RaiseMouse(2, 1, x, y);
    machine::RaiseMouse(4, 0, x, y);
    return true;
}

void TestHost::Dry() {
    ++dry_looks;
    // Every enter_every-th dry look sends only Enter: with enter_every 5, looks 5, 10, 15 and so
    // on.
    if (enter_every > 0 && dry_looks % static_cast<uint64_t>(enter_every) == 0) {
        machine::RaiseKeystroke(KEY_ENTER);
        return;
    }
    if (dry_tick) machine::RaiseTimerTick();
    // This shares dry_looks with Enter, so a release due on a look that sent Enter is skipped.
    if (release_every > 0 && dry_looks % static_cast<uint64_t>(release_every) == 0) {
        const int16_t x = release_at_last ? last_x : machine::mouse::State().x;
        const int16_t y = release_at_last ? last_y : machine::mouse::State().y;
        machine::RaiseMouse(4, 0, x, y);
    }
}

}  // namespace test
