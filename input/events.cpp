// The event ring, the history, the predicates, the waits and the fatal exit.
#include "input/events.h"

#include <cstdio>
#include <cstdlib>

#include "controls/caret.h"
#include "gfx/display.h"
#include "input/hooks.h"
#include "machine/machine.h"

int16_t iEventWrite = 0;
int16_t iEventRead = 0;
int16_t iEventCapacity = 0;

int16_t iRingIsMouse[MAX_EVENTS];
int16_t iRingPending[MAX_EVENTS];
int16_t iRingMouseX[MAX_EVENTS];
int16_t iRingMouseY[MAX_EVENTS];
int16_t iRingMouseMask[MAX_EVENTS];
int16_t iRingLeftButton[MAX_EVENTS];
int16_t iRingRightButton[MAX_EVENTS];
int16_t iRingLeftRelease[MAX_EVENTS];
int16_t iRingRightRelease[MAX_EVENTS];
int16_t iRingKeyCode[MAX_EVENTS];
int16_t iRingWheel[MAX_EVENTS];

int16_t iIsMouse[EVENT_HISTORY];
int16_t iMouseX[EVENT_HISTORY];
int16_t iMouseY[EVENT_HISTORY];
int16_t iMouseMask[EVENT_HISTORY];
int16_t iLeftButton[EVENT_HISTORY];
int16_t iRightButton[EVENT_HISTORY];
int16_t iLeftRelease[EVENT_HISTORY];
int16_t iRightRelease[EVENT_HISTORY];
int16_t iKeyCode[EVENT_HISTORY];
int16_t iWheel[EVENT_HISTORY];
int16_t iPending = 0;

uint32_t iTicks = 0;
int16_t iRunning = 0;

namespace {

// Shifts one history array by one entry (3 <- 2 <- 1 <- 0) and loads entry 0
// from the ring slot.
void ShiftIn(int16_t* history, const int16_t* ring, int slot) {
    for (int i = EVENT_HISTORY - 1; i > 0; --i) history[i] = history[i - 1];
    history[0] = ring[slot];
}

}  // namespace

int16_t TakeEvent() {
    machine::ServiceInterrupts();
    if (iEventRead == iEventCapacity) iEventRead = 0;
    if (iEventWrite == iEventRead) return 0;
    ++iEventRead;
    // The slot taken is the one before iEventRead; the producers' full test
    // keeps them off it until the next take.
    const int slot = iEventRead - 1;
    ShiftIn(iIsMouse, iRingIsMouse, slot);
    ShiftIn(iMouseX, iRingMouseX, slot);
    ShiftIn(iMouseY, iRingMouseY, slot);
    ShiftIn(iMouseMask, iRingMouseMask, slot);
    ShiftIn(iLeftButton, iRingLeftButton, slot);
    ShiftIn(iRightButton, iRingRightButton, slot);
    ShiftIn(iLeftRelease, iRingLeftRelease, slot);
    ShiftIn(iRightRelease, iRingRightRelease, slot);
    ShiftIn(iKeyCode, iRingKeyCode, slot);
    ShiftIn(iWheel, iRingWheel, slot);
    iPending = iRingPending[slot];
    return 1;
}

void MarkEventHandled() {
    iPending = 0;
    // The slot the event came from is no longer read; clear its flag too.
    if (iEventRead > 0 && iEventRead <= MAX_EVENTS) iRingPending[iEventRead - 1] = 0;
}

int16_t PollInput() {
    TakeEvent();
    return iRunning;
}

void StopMainLoop() { iRunning = 0; }

void ResetEventState() {
    for (int i = 0; i < MAX_EVENTS; ++i) {
        iRingIsMouse[i] = iRingPending[i] = iRingMouseX[i] = iRingMouseY[i] = iRingMouseMask[i] = 0;
        iRingLeftButton[i] = iRingRightButton[i] = iRingLeftRelease[i] = iRingRightRelease[i] = 0;
        iRingKeyCode[i] = iRingWheel[i] = 0;
    }
    for (int i = 0; i < EVENT_HISTORY; ++i) {
        iIsMouse[i] = iMouseX[i] = iMouseY[i] = iMouseMask[i] = 0;
        iLeftButton[i] = iRightButton[i] = iLeftRelease[i] = iRightRelease[i] = iKeyCode[i] = iWheel[i] = 0;
    }
    iEventWrite = iEventRead = iEventCapacity = 0;
    iPending = 0;
    iTicks = 0;
    iRunning = 0;
}

int16_t EventPending() {
    BlinkCaret();
    return iPending;
}

int16_t IsMouseMoved(int16_t i) {
    return iIsMouse[i] == 1 && iMouseMask[i] == 1 && iLeftButton[i] == 0 &&
           iRightButton[i] == 0 && iLeftRelease[i] == 0 && iRightRelease[i] == 0;
}

int16_t IsLeftPressed(int16_t i) {
    return iIsMouse[i] == 1 && iLeftButton[i] == 1 && iRightButton[i] == 0;
}

int16_t IsRightPressed(int16_t i) {
    return iIsMouse[i] == 1 && iRightButton[i] == 1 && iLeftButton[i] == 0;
}

int16_t IsLeftReleased(int16_t i) {
    if (iIsMouse[i] != 1) return 0;
    if (iLeftRelease[i] == 1) return 1;                            // (a)
    if (iLeftButton[i] == 1 && iRightButton[i] == 1) return 1;     // (b)
    // (c) the right button went down while the left one was held alone in the
    // event before. Entry i + 1 exists only for i < EVENT_HISTORY - 1.
    if (i + 1 < EVENT_HISTORY && iIsMouse[i + 1] == 1 && iLeftButton[i + 1] == 1 &&
        iRightButton[i + 1] == 0 && iRightButton[i] == 1 && iRightRelease[i] == 0)
        return 1;
    return 0;
}

int16_t IsLeftPressStart() {
    const bool wheel_alone = IsWheelTurned(1) && iLeftButton[1] == 0 && iRightButton[1] == 0;
    return (IsMouseMoved(1) || IsLeftReleased(1) || wheel_alone) && IsLeftPressed(0);
}

int16_t IsWheelTurned(int16_t i) { return iIsMouse[i] == 1 && iWheel[i] != 0 ? 1 : 0; }

int16_t WaitFor(uint32_t limit, EventPredicate predicate, int16_t argument) {
    const uint32_t start = iTicks;
    MarkEventHandled();
    TakeEvent();
    for (;;) {
        if (predicate && predicate(argument)) return 1;
        // Unsigned: a count that went back at midnight gives a huge elapsed
        // time and ends the wait at once.
        const uint32_t elapsed = iTicks - start;
        if (elapsed > limit) return 0;
        MarkEventHandled();
        TakeEvent();
    }
}

int16_t IsDoubleClick() {
    if (!WaitFor(3, IsLeftPressed, 0)) return 0;
    return WaitFor(3, IsLeftReleased, 0);
}

void FatalExit(const char* message) {
    RemoveInput();
    SetTextMode();  // the host gives the terminal back before the message
    // The message is a format without arguments: "%%" prints one percent
    // sign; any other conversion is printed as written, never expanded.
    for (const char* p = message; p && *p; ++p) {
        if (p[0] == '%' && p[1] == '%') ++p;
        std::fputc(*p, stdout);
    }
    std::fflush(stdout);
    std::fputs("Abnormal program termination\n", stderr);
    std::fflush(stderr);
    std::exit(3);
}
