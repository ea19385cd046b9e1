// The life of a level: emptying every level's controls at start-up, saving
// and restoring the screen under a level's box, the low-memory question, and
// closing levels.
//
// A level's saved area is four blocks, one a plane, held from SaveLevelArea
// to RestoreLevelArea; while the critical-error box or the low-memory
// question is up, the start-up reserve serves instead, so that those two
// boxes never need fresh memory. Resetting and closing walk the kind table
// (core/controlkinds.h), each in its own order.
//
// Sections: start-up; saved areas; closing.
#pragma once

#include <cstdint>

#include "core/frames.h"

// ---- Start-up ----------------------------------------------------------------------------

// Puts the controls of every level 0 to 6 into their empty state, each with
// iLevel set to that level (iLevel is left at the last one).
void ResetLevels();

// ---- Saved areas -----------------------------------------------------------------------

constexpr uint16_t SAVE_RESERVE_PLANE = 5200;  // a quarter of the reserve

extern int16_t iLowMemoryBox;  // 1 while the low-memory question is up
// A fresh start inside one process (the tests start many machines in one):
// no level's area saved (those of an earlier machine went with its memory)
// and no low-memory question up, as the program starts. The program itself
// never needs it.
void ResetSavedAreas();

// Bytes one plane of the rectangle needs: rows x ((x2 - x1 + 2) / 8 + 2),
// in 16-bit arithmetic.
uint16_t LevelAreaPlaneBytes(const Rect* rect);
// 1 when the screen under `rect` is saved for the current level; 0 when the
// memory ran out: the user was asked whether to exit and the level that the
// box was to use is given back (PopPath).
int16_t SaveLevelArea(const Rect* rect);
void RestoreLevelArea(const Rect* rect);
// Asks `question` (a yes/no box saved into the reserve); a yes stops the
// main loop.
void AskLowMemory(const char* question);

// ---- Closing -------------------------------------------------------------------------------

// Clears the focus, closes every kind of control of the current level,
// restores the screen under its box and pops the path.
void CloseLevel();
// CloseLevel while iLevel > 0; the menu bar is never closed.
void CloseAllLevels();
