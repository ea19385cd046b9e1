// Mouse driver wrappers (interrupt 33h).
#include "input/mouse.h"

#include "input/hooks.h"
#include "machine/mouse.h"

uint16_t MouseReset() { return machine::mouse::Reset(); }
void MouseShow() { machine::mouse::Show(); }
void MouseHide() { machine::mouse::Hide(); }

void MouseSetRange(int16_t x_min, int16_t y_min, int16_t x_max, int16_t y_max) {
    machine::mouse::SetHorizontalRange(x_min, x_max);
    machine::mouse::SetVerticalRange(y_min, y_max);
}

void MouseSetCursor(const uint16_t* masks, int16_t hot_x, int16_t hot_y) {
    machine::mouse::SetGraphicsCursor(masks, hot_x, hot_y);
}

// The wheel is asked for (function 11h) before the handler goes in; a driver
// without one never sets bit 7.
void SetMouseHandler() {
    uint16_t capabilities = 0;
    machine::mouse::WheelSupport(&capabilities);
    machine::mouse::SetHandler(MOUSE_ALL_CONDITIONS | MOUSE_WHEEL_TURNED, MouseHandler);
}
void RemoveMouseHandler() { machine::mouse::SetHandler(0, MouseHandler); }
