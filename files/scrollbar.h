// Scroll bars (also used as sliders): three slots per level, each with two
// arrows, a track and a thumb.
//
// Only the per-level reset and the dispatch-chain handler exist so far; a
// level without bars takes no event.
#pragma once

#include <cstdint>

// Sets the state of the current level's three slots to undefined.
void ResetScrollBars();
// 1 when a bar took the current event, else 0.
int16_t HandleScrollBars();
