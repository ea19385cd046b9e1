// The editing canvas: the application's handler for every event that no
// control takes.
#pragma once

#include <cstdint>

#include "app/entry.h"  // CanvasEvent is implemented in canvas.cpp
