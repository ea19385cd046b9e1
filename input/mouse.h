// The program's only contact with the mouse driver: seven thin wrappers over
// its functions 0, 1, 2, 7, 8, 9 and 12.
//
// Hide and show nest through the driver's counter: every MouseHide is matched
// by exactly one MouseShow, and the pointer stays hidden until the outermost
// show.
#pragma once

#include <cstdint>

#include "machine/mouse.h"

constexpr uint16_t MOUSE_INSTALLED = 0xFFFF;   // function 0's answer with a driver
constexpr uint16_t MOUSE_ALL_CONDITIONS = machine::mouse::ALL_CONDITIONS;  // moved, left/right pressed/released
constexpr uint16_t MOUSE_WHEEL_TURNED = machine::mouse::WHEEL_MOVED;    // bit 7: the wheel, count in BH

uint16_t MouseReset();  // FFFFh when a driver is installed
void MouseShow();
void MouseHide();
// Function 7 gets x min/max, function 8 y min/max.
void MouseSetRange(int16_t x_min, int16_t y_min, int16_t x_max, int16_t y_max);
// `masks`: 16 screen-mask words, then 16 cursor-mask words.
void MouseSetCursor(const uint16_t* masks, int16_t hot_x, int16_t hot_y);
void SetMouseHandler();     // MouseHandler for all five conditions
void RemoveMouseHandler();  // condition mask 0: no further calls
