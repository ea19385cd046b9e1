// Scroll bars (also used as sliders): MAX_SCROLL_BARS slots per level, each
// with an arrow button at both ends and a track in which a thumb shows the
// position. Whenever a position is set and drawn the bar calls its owner's
// callback with it, and the owner redraws what the bar controls.
//
// The table starts all zero and creating a bar never resets its position, so
// an owner sets `position` before CreateScrollBar to start elsewhere than 0.
//
// Not built yet: only the per-level reset and the handler exist; a level
// without bars takes no event.
#pragma once

#include <cstdint>

#include "controls/topmenu.h"
#include "core/frames.h"

constexpr int16_t MAX_SCROLL_BARS = 3;

constexpr int16_t SB_VERTICAL = 0;
constexpr int16_t SB_HORIZONTAL = 1;

using ScrollCallback = void (*)(int16_t position);

struct ScrollBarRec {
    int16_t state;        // -2 no bar, -1 created, 1 active (reacts to the mouse)
    int16_t orientation;  // SB_HORIZONTAL or SB_VERTICAL
    Rect firstArrow;      // left or upper arrow button
    Rect secondArrow;     // right or lower arrow button
    Rect track;           // between the arrows
    int16_t total;        // units in the whole range
    int16_t page;         // units shown at once: position runs 0..total - page
    int16_t step;         // units of one arrow step
    int16_t position;
    int16_t thumbLength;  // pixels along the track
    int16_t dragMode;     // 1: outline while dragging, set on release; 2: follows
    ScrollCallback callback;  // may be null
};

extern ScrollBarRec ScrollBars[MAX_LEVEL_NUM][MAX_SCROLL_BARS];
// The slot that CreateScrollBar and SetScrollPos act on, on level iLevel.
extern int16_t iScrollBar;

// Defines slot iScrollBar of the current level (state -1) and draws it.
void CreateScrollBar(int16_t x, int16_t y, int16_t length, int16_t page, int16_t total,
                     int16_t step, int16_t orientation, int16_t dragMode, ScrollCallback callback);
// Mode 1: set, draw and notify; 2: toggle the drag outline; 3: both.
void SetScrollPos(int16_t position, int16_t mode);

// Sets the state of the current level's three slots to undefined.
void ResetScrollBars();
// 1 when a bar took the current event, else 0.
int16_t HandleScrollBars();
