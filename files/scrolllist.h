// The scroll list: one list of items per level, shown through a window of
// lines beside scroll bar 0.
//
// Only the per-level reset and the dispatch-chain handler exist so far; a
// level without a list takes no event.
#pragma once

#include <cstdint>

// Start state of the current level: no list, no active line.
void ResetScrollList();
// 1 when the list took the current event, else 0.
int16_t HandleScrollList();
