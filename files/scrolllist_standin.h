// TEMPORARY STAND-IN, removed when the scroll list's drawing is merged: the
// view's globals that the file selector reads, which the list's own header
// will declare.
#pragma once

#include <cstdint>

extern int16_t iTopItem;  // index of the item on the view's first line
extern int16_t iView;     // lines of the view
