// The window host's queue of input reports: in order, one handed over at
// each look for input, the oldest movements merged beyond a second.
#include "host/input_queue.h"

#include "host/window_recorder.h"
#include "machine/machine.h"
#include "machine/mouse.h"

namespace host {

namespace {

bool IsMovement(const InputReport& r) {
    return r.kind == InputReport::Mouse && r.mask == machine::mouse::MOVED;
}

}  // namespace

void InputQueue::Push(const InputReport& report) {
    reports_.push_back(report);
    // Movements more than a second older than this report merge when one
    // follows another. Unsigned: a clock that went back makes every report
    // old, which costs only positions.
    std::size_t i = 0;
    while (i + 1 < reports_.size() && report.ms - reports_[i + 1].ms > MERGE_AFTER_MS) {
        if (IsMovement(reports_[i]) && IsMovement(reports_[i + 1]))
            reports_.erase(reports_.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
    while (reports_.size() > MAX_REPORTS && MergeOldestMovement()) {
    }
}

bool InputQueue::MergeOldestMovement() {
    for (std::size_t i = 0; i + 1 < reports_.size(); ++i) {
        if (!IsMovement(reports_[i]) || !IsMovement(reports_[i + 1])) continue;
        // The later movement stays: the pointer ends up where it went.
        reports_.erase(reports_.begin() + static_cast<std::ptrdiff_t>(i));
        return true;
    }
    return false;
}

bool InputQueue::DeliverOne() {
    if (reports_.empty()) return false;
    const InputReport r = reports_.front();
    reports_.pop_front();
    // A recording notes each report as the machine gets it, in the order
    // and between the ticks it gets it, so that a replay feeds the same.
    switch (r.kind) {
    case InputReport::Key:
        RecordKey(r.key);
        machine::RaiseKeystroke(r.key);
        break;
    case InputReport::Mouse:
        RecordMouse(r.mask, r.x, r.y);
        machine::RaiseMouse(r.mask, r.buttons, r.x, r.y);
        break;
    case InputReport::Wheel:
        RecordWheel(r.wheel, r.x, r.y);
        machine::RaiseWheel(r.wheel, r.buttons, r.x, r.y);
        break;
    }
    return true;
}

}  // namespace host
