// The editing canvas: the application's handler for every event that no
// control takes.
#pragma once

#include <cstdint>

void CanvasEvent();
