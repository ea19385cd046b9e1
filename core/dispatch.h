// The main loop's step, the dispatch chain, and the keyboard focus.
//
// HandleEvent offers the current event to the control kinds in the order of
// the kind table (top menu, input strings, bool boxes, choices, scroll bars,
// scroll list), then to Tab and Shift-Tab and the navigation keys, and gives
// what none takes to the application's CanvasEvent. The focus is not stored
// anywhere of its own: it is read back from the control tables of the current
// level every time, and moved by calling the controls' own operations, each
// reached through its kind's row.
//
// Sections: focus records; the main loop's step; focus; traversal; keys.
#pragma once

#include <cstdint>

#include "core/controlkinds.h"

// ---- Focus records ----------------------------------------------------------------

// FocusRec and the FOCUS_ values are the kind table's (core/controlkinds.h).

// Traversal steps that found nothing in a row; a traversal gives up after
// more than FOCUS_MISS_LIMIT, that is after two rounds over the five kinds.
extern int16_t iFocusMisses;
constexpr int16_t FOCUS_MISS_LIMIT = 5;
// The most kinds of control that Tab may visit.
constexpr int MAX_TAB_KINDS = 8;
extern FocusRec FocusTarget;

// Key words the focus and navigation keys act on.
constexpr uint16_t KEY_TAB = 0x0F09;
constexpr uint16_t KEY_SHIFT_TAB = 0x0F00;
constexpr uint16_t KEY_ENTER = 0x1C0D;
constexpr uint16_t KEY_PAD_ENTER = 0xE00D;
constexpr uint16_t KEY_ESCAPE = 0x011B;

// ---- The main loop's step -----------------------------------------------------------------

void HandleEvent();
// 1 when a step of the chain took the current event.
int16_t DispatchEvent();

// ---- Focus -------------------------------------------------------------------------------------

// The control of the current level that has the focus, or null.
FocusRec* GetFocus();
void SetFocus(int16_t kind, int16_t arg, int16_t item);
void ClearFocus();

// ---- Traversal -----------------------------------------------------------------------------------

void FocusForward();
void FocusBackward();

// ---- Keys ---------------------------------------------------------------------------------------------

// 1 when the event was Tab or Shift-Tab (also when the focus did not move).
int16_t FocusKeys();
// Enter, Esc and the cursor keys for the focused control; 1 when taken.
int16_t NavKeys();
