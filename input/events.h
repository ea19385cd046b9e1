// The event ring and the current event.
//
// Interrupt-time producers (the keyboard handler and the mouse callback of
// input/hooks) append InputEvents to a ring of MAX_EVENTS slots; the main loop
// is the ring's only reader. The ring is a set of parallel arrays, one per
// field, all indexed by slot number. The event taken last and the three taken
// before it form the event history: entry 0 of each history array is the
// current event that every control, the dispatch chain and the application
// read (iMouseX[0], iKeyCode[0], iIsMouse[0], iPending).
//
// Sections: limits and state; consuming events; predicates over the history;
// waits and the fatal exit; producer helpers.
#pragma once

#include <cstdint>

// ---- Limits and state -------------------------------------------------------

constexpr int16_t MAX_EVENTS = 20;    // ring slots; one always stays free
constexpr int EVENT_HISTORY = 4;      // current event and three before it

// Ring indices. iEventWrite is written only by producers, iEventRead only by
// the consumer; iEventRead may rest at iEventCapacity between two takes (the
// wrap happens at the start of the next take).
extern int16_t iEventWrite;
extern int16_t iEventRead;
extern int16_t iEventCapacity;

// The ring's slots: one array per InputEvent field.
extern int16_t iRingIsMouse[MAX_EVENTS];
extern int16_t iRingPending[MAX_EVENTS];
extern int16_t iRingMouseX[MAX_EVENTS];
extern int16_t iRingMouseY[MAX_EVENTS];
extern int16_t iRingMouseMask[MAX_EVENTS];
extern int16_t iRingLeftButton[MAX_EVENTS];
extern int16_t iRingRightButton[MAX_EVENTS];
extern int16_t iRingLeftRelease[MAX_EVENTS];
extern int16_t iRingRightRelease[MAX_EVENTS];
extern int16_t iRingKeyCode[MAX_EVENTS];
extern int16_t iRingWheel[MAX_EVENTS];

// The history: entry 0 is the current event, 1..3 the older ones, most
// recent first. All entries are 0 until the first event is taken. A field
// that the event's kind does not write keeps an older, meaningless value:
// test iIsMouse first.
extern int16_t iIsMouse[EVENT_HISTORY];
extern int16_t iMouseX[EVENT_HISTORY];
extern int16_t iMouseY[EVENT_HISTORY];
extern int16_t iMouseMask[EVENT_HISTORY];
extern int16_t iLeftButton[EVENT_HISTORY];
extern int16_t iRightButton[EVENT_HISTORY];
extern int16_t iLeftRelease[EVENT_HISTORY];
extern int16_t iRightRelease[EVENT_HISTORY];
extern int16_t iKeyCode[EVENT_HISTORY];
// Notches of a wheel turn (mask bit 7), positive towards the user; 0 for
// every other mouse event.
extern int16_t iWheel[EVENT_HISTORY];
// Only the current event has a pending flag.
extern int16_t iPending;

// The BIOS tick count, stored by the timer handler on every tick.
extern uint32_t iTicks;

// The main loop's running flag: 1 from the end of start-up until StopMainLoop.
extern int16_t iRunning;

// ---- Consuming events ------------------------------------------------------

// Takes the oldest waiting event into entry 0, shifting the history. Returns
// 1, or 0 (changing nothing) when the ring is empty. Lets the machine deliver
// pending interrupts first.
int16_t TakeEvent();
void MarkEventHandled();
// The main loop's condition: one TakeEvent, then iRunning.
int16_t PollInput();
void StopMainLoop();
// A fresh start inside one process (the tests start many machines in one):
// the ring and the history empty, no tick counted, the main loop not running,
// as the program starts. The program itself never needs it.
void ResetEventState();
// Runs the caret service once, then returns iPending.
int16_t EventPending();

// ---- Predicates over the history (i = history entry) --------------------------

int16_t IsMouseMoved(int16_t i);
int16_t IsLeftPressed(int16_t i);
int16_t IsRightPressed(int16_t i);
int16_t IsLeftReleased(int16_t i);  // i in 0..2: also reads entry i + 1
int16_t IsLeftPressStart();
// A turn of the wheel with no button held counts as a movement before a
// press start.
int16_t IsWheelTurned(int16_t i);

// ---- Waits and the fatal exit -----------------------------------------------

using EventPredicate = int16_t (*)(int16_t);
// Consumes events until `predicate` (if any) is true for the current event
// (returns 1) or more than `limit` ticks have passed (returns 0).
int16_t WaitFor(uint32_t limit, EventPredicate predicate, int16_t argument);
// A second click: a left press within 3 ticks, then its end within 3 more.
int16_t IsDoubleClick();
// Removes the input hooks, switches to text mode, prints `message` on
// standard output and ends the process abnormally (exit code 3).
[[noreturn]] void FatalExit(const char* message);

// ---- Producer helpers (used by the interrupt handlers) -------------------------

// The producers' full test: one slot always stays free, and it works while
// iEventRead rests at iEventCapacity.
inline bool EventRingFull() {
    return iEventWrite + 1 == iEventRead ||
           (iEventWrite + 1 == iEventCapacity && iEventRead == 0);
}
// Moves iEventWrite to the next slot, wrapping to 0 at iEventCapacity.
inline void AdvanceEventWrite() {
    ++iEventWrite;
    if (iEventWrite >= iEventCapacity) iEventWrite = 0;
}
