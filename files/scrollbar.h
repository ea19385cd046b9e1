// Scroll bars (also used as sliders): MAX_SCROLL_BARS slots per level, each
// with an arrow button at both ends and a track in which a thumb shows the
// position. Whenever a position is set and drawn the bar calls its owner's
// callback with it, and the owner redraws what the bar controls.
//
// The table starts all zero and creating a bar never resets its position, so
// an owner sets `position` before CreateScrollBar to start elsewhere than 0.
//
// The user moves a bar with its arrows (one step, then after ARROW_REPEAT_TICKS
// one step a timer tick while the button is held), by a click on the track
// beside the thumb (one page) or by dragging the thumb. While a thumb is
// dragged an exclusive-or outline shows where it would go; iDragOutline >= 0
// exactly while that outline is on the screen, and meanwhile setting a
// position (modes 1 and 3) does nothing, so that nothing draws over it.
//
// Sections: limits and types; the table and the drag; operations.
#pragma once

#include <cstdint>

#include "controls/topmenu.h"
#include "core/frames.h"
#include "core/int16.h"

// ---- Limits and types ----------------------------------------------------------------

constexpr int16_t MAX_SCROLL_BARS = 3;

constexpr int16_t SB_VERTICAL = 0;
constexpr int16_t SB_HORIZONTAL = 1;

// Drag modes.
constexpr int16_t SB_DRAG_OUTLINE = 1;  // an outline moves; the position is set on release
constexpr int16_t SB_DRAG_FOLLOW = 2;   // the position follows the pointer

// SetScrollPos modes.
constexpr int16_t SB_SET = 1;      // set, draw and notify
constexpr int16_t SB_OUTLINE = 2;  // toggle the drag outline
constexpr int16_t SB_SET_AND_OUTLINE = 3;

// Ticks an arrow waits after its first step before it repeats.
constexpr uint32_t ARROW_REPEAT_TICKS = 8;

// Parts of a bar that a hit test finds.
constexpr int16_t SB_FIRST_ARROW = 1;   // left or upper
constexpr int16_t SB_SECOND_ARROW = 2;  // right or lower
constexpr int16_t SB_TRACK = 3;

// Geometry fixed by the arrow icons.
constexpr int16_t SB_H_ARROW = 28;      // horizontal: arrow width less one
constexpr int16_t SB_H_HEIGHT = 17;     // horizontal: bar height less one
constexpr int16_t SB_V_ARROW = 20;      // vertical: arrow size less one
constexpr int16_t SB_MIN_H_THUMB = 18;  // thumb lengths in pixels
constexpr int16_t SB_MIN_V_THUMB = 16;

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
    int16_t dragMode;     // SB_DRAG_OUTLINE or SB_DRAG_FOLLOW
    ScrollCallback callback;  // may be null
};

// A hit test's answer: which part of which slot; only `valid` is written
// when the pointer is over no active bar.
struct ScrollHit {
    int16_t part;  // SB_FIRST_ARROW, SB_SECOND_ARROW or SB_TRACK
    int16_t bar;   // slot 0..2
    int16_t valid; // 0 or 1
};

// ---- The table and the drag ------------------------------------------------------------

extern ScrollBarRec ScrollBars[MAX_LEVEL_NUM][MAX_SCROLL_BARS];
// The slot that CreateScrollBar and SetScrollPos act on, on level iLevel.
// HandleScrollBars sets it to the bar under the pointer.
extern int16_t iScrollBar;

// The position the drag outline is drawn at, -2 when none is shown.
extern int16_t iDragOutline;
// At the start of a thumb drag: the pointer's scroll position less the bar's.
extern int16_t iGrabDelta;
// Filled at every plain movement and left release (hover), and at every
// left-button event (current). A press acts only where the pointer hovered
// before it, so a drag that began elsewhere never moves a bar.
extern ScrollHit HoverHit;
extern ScrollHit CurrentHit;
// The arrow button being held, while PressArrow runs.
extern const Rect* pPressedArrow;

// ---- Operations ----------------------------------------------------------------------------

// Defines slot iScrollBar of the current level (state -1) and draws it at
// its stored position, which notifies the owner. The owner sets the state
// to 1 to make it active.
void CreateScrollBar(int16_t x, int16_t y, int16_t length, int16_t page, int16_t total,
                     int16_t step, int16_t orientation, int16_t dragMode, ScrollCallback callback);
// SB_SET: set, draw and notify; SB_OUTLINE: toggle the drag outline (drawn
// twice at one position it is gone); SB_SET_AND_OUTLINE: both. A position
// outside 0..total - page is cut into it.
void SetScrollPos(int16_t position, int16_t mode);

// Sets the state of the current level's three slots to undefined.
void ResetScrollBars();
// A fresh start inside one process (the tests start many machines in one):
// every bar of every level undefined at position 0, no outline, no hit, as
// the program starts. The program itself never needs it.
void ResetScrollBarState();
// 1 when a bar took the current event, else 0.
int16_t HandleScrollBars();

// Fills `hit` with the active bar part of the current level under the pointer.
void HitScrollBar(ScrollHit* hit);
// The position of bar iScrollBar that the pointer stands for on its track.
int16_t PointerToScrollPos();
// 1 when the pointer lies on the thumb of bar iScrollBar.
int16_t PointerOnThumb();
// The left button went down on an arrow of bar iScrollBar: one step, a wait
// of ARROW_REPEAT_TICKS, then one step a tick until the button comes up or
// the pointer leaves the arrow, or the bar reaches its end.
void PressArrow();
// The arrow button `arrow` of bar iScrollBar, pressed or at rest.
void DrawArrowPressed(const Rect* arrow);
void DrawArrowReleased(const Rect* arrow);
