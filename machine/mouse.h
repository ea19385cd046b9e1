// The stand-in mouse driver (interrupt 33h): functions 0, 1, 2, 7, 8, 9, 12
// and 11h, plus what the host needs to draw the pointer and report movements.
//
// The wheel is reported as DOS drivers with a wheel reported it: a program
// that asked with function 11h and registered its callback for bit 7 of the
// condition mask gets wheel turns there, with the signed count of notches in
// BH (positive towards the user). A program that never asked gets nothing.
#pragma once

#include <cstdint>

namespace machine::mouse {

// Bits of the condition mask: what a report says happened, and what a
// callback is registered for (AX of function 12 and of the callback).
constexpr uint16_t MOVED = 0x01;
constexpr uint16_t LEFT_PRESSED = 0x02;
constexpr uint16_t LEFT_RELEASED = 0x04;
constexpr uint16_t RIGHT_PRESSED = 0x08;
constexpr uint16_t RIGHT_RELEASED = 0x10;
constexpr uint16_t ALL_CONDITIONS = MOVED | LEFT_PRESSED | LEFT_RELEASED | RIGHT_PRESSED | RIGHT_RELEASED;
constexpr uint16_t WHEEL_MOVED = 0x80;

// Function 11h's answers: AX = 574Dh ("WM") from a driver that knows the
// wheel; CX bit 0: the mouse has one.
constexpr uint16_t WHEEL_API = 0x574D;
constexpr uint16_t WHEEL_PRESENT = 0x0001;

// Bits of the button state (BX).
constexpr uint16_t LEFT_BUTTON = 0x01;
constexpr uint16_t RIGHT_BUTTON = 0x02;

// The driver's callback: AX = condition mask, BX = buttons, CX = x, DX = y.
using Callback = void (*)(uint16_t ax, uint16_t bx, uint16_t cx, uint16_t dx);

uint16_t Reset();                                // 0: FFFFh when installed, else 0
void Show();                                     // 1
void Hide();                                     // 2
void SetHorizontalRange(int16_t min, int16_t max);  // 7
void SetVerticalRange(int16_t min, int16_t max);    // 8
// 9: 16 screen-mask words then 16 cursor-mask words; hot spot.
void SetGraphicsCursor(const uint16_t masks[32], int16_t hot_x, int16_t hot_y);
void SetHandler(uint16_t condition_mask, Callback callback);  // 12
// 11h: WHEEL_API with *capabilities = WHEEL_PRESENT; from now on the wheel is
// reported. 0 without a driver.
uint16_t WheelSupport(uint16_t* capabilities);

// Host side.
struct PointerState {
    bool installed;
    int16_t show_counter;  // 0 = visible, negative = hidden
    int16_t x, y;
    uint16_t buttons;
    int16_t hot_x, hot_y;
    uint16_t screen_mask[16], cursor_mask[16];
};
const PointerState& State();
bool PointerVisible();
// A movement or button change as the hardware reports it: clipped to the
// range, kept as the pointer position, and passed to the callback when the
// condition mask shares a bit with the one it was registered with.
void Report(uint16_t mask, uint16_t buttons, int16_t x, int16_t y);
// A turn of the wheel by `count` notches (positive towards the user) at
// (x, y) with `buttons` held: to the callback, with BH = count, when the
// program asked for the wheel and registered for WHEEL_MOVED.
void ReportWheel(int16_t count, uint16_t buttons, int16_t x, int16_t y);
// True once if the pointer's look or place changed since the last call.
bool TakeDirty();

void ResetDriver(bool installed);  // power-on state; called by machine::Reset

}  // namespace machine::mouse
