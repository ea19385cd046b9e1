// The critical-error box: the routine that the DOS critical-error hook calls
// when a drive fails during a DOS call. It answers 1 (retry) or 0 (ignore).
#pragma once

#include <cstdint>

int16_t CriticalErrorBox();
