// The caret: a small service of its own that marks an insertion point, one
// per level, so that a box over a field keeps the field's caret for when it
// closes. Input strings are its only user; the main loop's poll
// (EventPending) calls BlinkCaret, and the kind table resets and removes it
// with its level.
//
// Its shape: A > 0 and B = 0 a vertical bar the font's height, A = 0 and
// B > 0 an underline a character wide, both > 0 a block a character wide.
//
// Sections: timing and colour; state (per level); the service.
#pragma once

#include <cstdint>

#include "controls/topmenu.h"

// ---- Timing and colour -----------------------------------------------------------------

// The caret is visible while more than CARET_ON_TICKS have not yet passed,
// hidden for more than CARET_OFF_TICKS: 26 ticks on, 3 off.
constexpr uint32_t CARET_ON_TICKS = 25;
constexpr uint32_t CARET_OFF_TICKS = 2;
// Dark grey drawn with exclusive-or (grey over a white field).
constexpr uint8_t CARET_COLOR = 8;

// ---- State (per level) -------------------------------------------------------------------

extern int16_t iCaretX[MAX_LEVEL_NUM];
extern int16_t iCaretY[MAX_LEVEL_NUM];
extern int16_t iCaretA[MAX_LEVEL_NUM];        // shape: A > 0, B = 0 a vertical bar
extern int16_t iCaretB[MAX_LEVEL_NUM];
extern int16_t iCaretDrawn[MAX_LEVEL_NUM];    // 1 while visible on the screen
extern int16_t iCaretEnabled[MAX_LEVEL_NUM];  // 1 while it may blink, -1 otherwise
extern int16_t iCaretDefined[MAX_LEVEL_NUM];
extern uint32_t lCaretLastBlink;              // one time stamp for all levels

// ---- The service (on the current level) ----------------------------------------------------

void DefineCaret(int16_t x, int16_t y, int16_t a, int16_t b);
void MoveCaret(int16_t x, int16_t y);
void CaretOn();
void CaretOff();
void UndefineCaret();
void ToggleCaret();
void BlinkCaret();
void ResetCaretLevel();  // enabled = -1, not drawn, not defined
// A fresh start inside one process (the tests start many machines in one):
// no blink yet, as the program starts. The program itself never needs it.
void ResetCaretState();
