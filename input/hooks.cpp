// Interrupt hooks and the handlers behind them.
#include "input/hooks.h"

#include "files/dos.h"
#include "input/events.h"
#include "input/mouse.h"
#include "machine/bios.h"
#include "machine/cpu.h"
#include "machine/mouse.h"

int16_t iCritErrorAX = 0;

namespace {

constexpr uint8_t TIMER_VECTOR = 0x08;
constexpr uint8_t KEYBOARD_VECTOR = 0x09;
constexpr uint8_t BREAK_VECTOR = 0x23;
constexpr uint8_t CRITICAL_ERROR_VECTOR = 0x24;

// Previous handlers, read before ours went in. A hook is restored only when
// it was installed, so a fatal exit during start-up leaves the BIOS handlers
// in place.
machine::InterruptHandler g_saved_timer = nullptr;
machine::InterruptHandler g_saved_keyboard = nullptr;
machine::InterruptHandler g_saved_break = nullptr;
bool g_timer_hooked = false;
bool g_keyboard_hooked = false;
bool g_mouse_hooked = false;

uint8_t g_saved_break_state = 0;

CriticalErrorRoutine g_critical_routine = nullptr;

}  // namespace

void InstallInput() {
    SetMouseHandler();
    g_mouse_hooked = true;
    g_saved_keyboard = DosGetVector(KEYBOARD_VECTOR);
    DosSetVector(KEYBOARD_VECTOR, KeyboardHandler);
    g_keyboard_hooked = true;
    g_saved_timer = DosGetVector(TIMER_VECTOR);
    DosSetVector(TIMER_VECTOR, TimerHandler);
    g_timer_hooked = true;
    HookBreak();
    iEventWrite = 0;
    iEventRead = 0;
    iEventCapacity = MAX_EVENTS;
}

void RemoveInput() {
    if (g_timer_hooked) {
        DosSetVector(TIMER_VECTOR, g_saved_timer);
        g_timer_hooked = false;
    }
    if (g_mouse_hooked) {
        RemoveMouseHandler();
        g_mouse_hooked = false;
    }
    if (g_keyboard_hooked) {
        DosSetVector(KEYBOARD_VECTOR, g_saved_keyboard);
        g_keyboard_hooked = false;
    }
}

void HookBreak() {
    g_saved_break_state = DosGetBreakFlag();
    DosSetBreakFlag(0);
    g_saved_break = DosGetVector(BREAK_VECTOR);
    DosSetVector(BREAK_VECTOR, BreakHandler);
}

void SetCriticalErrorHandler(CriticalErrorRoutine routine) {
    g_critical_routine = routine;
    DosSetVector(CRITICAL_ERROR_VECTOR, CriticalErrorHandler);
}

void KeyboardHandler() {
    // The BIOS reads the key and, for a key that makes one, buffers its word.
    if (g_saved_keyboard) g_saved_keyboard();
    if (!EventRingFull()) {
        // Shift, Ctrl or Alt alone and key releases leave the buffer empty.
        if (!machine::bios::KeyAvailable()) return;
        const int slot = iEventWrite;
        iRingKeyCode[slot] = static_cast<int16_t>(machine::bios::ReadKey());
        iRingIsMouse[slot] = 0;
        iRingPending[slot] = 1;
        AdvanceEventWrite();
    }
    // Whatever else waits in the BIOS buffer is dropped: the ring is the only
    // keyboard queue.
    while (machine::bios::KeyAvailable()) machine::bios::ReadKey();
}

void MouseHandler(uint16_t ax, uint16_t bx, uint16_t cx, uint16_t dx) {
    if (EventRingFull()) return;  // the callback is lost
    const int slot = iEventWrite;
    namespace mouse = machine::mouse;
    iRingLeftButton[slot] = (bx & mouse::LEFT_BUTTON) ? 1 : 0;
    iRingRightButton[slot] = (bx & mouse::RIGHT_BUTTON) ? 1 : 0;
    iRingMouseX[slot] = static_cast<int16_t>(cx);
    iRingMouseY[slot] = static_cast<int16_t>(dx);
    iRingMouseMask[slot] = static_cast<int16_t>(ax);
    // A release counts alone or together with a movement, not with another
    // button's change.
    const uint16_t change = ax & ~mouse::MOVED;
    // A wheel turn brings its count of notches in BH, a signed byte.
    iRingWheel[slot] = (ax & mouse::WHEEL_MOVED) ? static_cast<int8_t>(bx >> 8) : 0;
    iRingLeftRelease[slot] = change == mouse::LEFT_RELEASED ? 1 : 0;
    iRingRightRelease[slot] = change == mouse::RIGHT_RELEASED ? 1 : 0;
    iRingIsMouse[slot] = 1;
    iRingPending[slot] = 1;
    AdvanceEventWrite();
}

void TimerHandler() {
    if (g_saved_timer) g_saved_timer();
    // One 32-bit store: the main loop never sees half a count.
    iTicks = machine::bios::ReadTickCount();
}

void BreakHandler() {}

void CriticalErrorHandler() {
    iCritErrorAX = static_cast<int16_t>(machine::regs.ax);
    const int16_t answer = g_critical_routine ? g_critical_routine() : 0;
    // DOS takes the low byte of AX as the answer: 0 ignore, 1 retry.
    machine::regs.ax = static_cast<uint16_t>((machine::regs.ax & 0xFF00) |
                                             (static_cast<uint16_t>(answer) & 0xFF));
}
