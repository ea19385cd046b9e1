// Input strings.
//
// An input string is a one-line text field: a white field in a sunken frame
// showing a window of iISViewLen characters onto a text of at most
// iISMaxLen - 1 characters. It scrolls sideways by the step, is edited with
// the keyboard and selected with the mouse; a blinking caret marks the
// insertion point. The four slots are shared by all levels (text, scroll
// position and geometry belong to whichever level defined the slot last);
// only the activity state is kept per level.
//
// The caret that marks the insertion point is a service of its own
// (controls/caret.h); input strings are its only user.
//
// Sections: limits; slot state; input strings; internal steps.
#pragma once

#include <cstdint>

#include "controls/caret.h"
#include "controls/topmenu.h"
#include "core/frames.h"

// ---- Limits ------------------------------------------------------------------

constexpr int16_t MAX_IS_NUM = 4;     // slots 0..3
constexpr int16_t IS_BUF_LEN = 50;    // text buffer of a slot, with its zero
constexpr int16_t IS_STEP = 10;       // the scroll step is min(view, IS_STEP) - 1
constexpr int16_t MAX_IS_LEN = 48;    // largest maximum length
constexpr int16_t MIN_IS_VIEW = 2;    // smallest view length
constexpr int16_t IS_CHAR_WIDTH = 8;  // pixels a character of the field takes

constexpr int16_t IS_UNDEFINED = -2;  // per-level state: not defined here
constexpr int16_t IS_IDLE = -1;       // defined, not receiving keys
constexpr int16_t IS_ACTIVE = 1;      // the field that receives the keys
constexpr int16_t IS_NO_SELECTION = -2;

// Colours: field and text black on white, the selection white on light grey.
constexpr uint8_t IS_PAPER = 15;
constexpr uint8_t IS_INK = 0;
constexpr uint8_t IS_SEL_PAPER = 7;
constexpr uint8_t IS_SEL_INK = 15;

// ---- Slot state ---------------------------------------------------------------

extern char ISText[MAX_IS_NUM][IS_BUF_LEN];  // zero-terminated; read by callers
extern int16_t iISLength[MAX_IS_NUM];        // characters in the text
extern int16_t iISFirst[MAX_IS_NUM];         // index of the first visible one
extern int16_t iISCaret[MAX_IS_NUM];         // caret column in the view, 0..view
extern int16_t iISViewLen[MAX_IS_NUM];
extern int16_t iISMaxLen[MAX_IS_NUM];        // the text holds at most this - 1
extern Rect ISRect[MAX_IS_NUM];              // (x, y, x + 8 * view, y + fh)
extern int16_t iISState[MAX_LEVEL_NUM][MAX_IS_NUM];

extern int16_t iCurIS;     // the slot the operations act on
extern int16_t iISSelEnd;  // the moving end of the selection (a column), -2 none
extern int16_t iISCursor;  // 1 while the pointer shows the input-string shape

// ---- Input strings ------------------------------------------------------------------

// Defines slot iCurIS on the current level with a copy of `text`, idle, and
// draws it. maxLen must lie in IS_STEP..MAX_IS_LEN and viewLen be at least 2
// (a programming error otherwise: FatalExit). A text longer than maxLen - 1
// characters is cut to maxLen - 1.
void DefineInputString(const char* text, int16_t x, int16_t y, int16_t viewLen,
                       int16_t maxLen);
// DefineInputString for slot iCurIS with its own place and lengths.
void RedefineIS(const char* text);
// Makes slot iCurIS active on the current level and gives it the caret;
// select = 1 puts the caret at the end and selects the visible text before it.
void SetISActivity(int16_t select);
// Makes slot iCurIS idle (nothing when it is not defined on this level).
void DeactivateIS();
// All four slots undefined on the current level, the level's caret removed.
void ResetISLevel();
// A fresh start inside one process (the tests start many machines in one):
// slot 0 current, no selection, the standard pointer, as the program starts.
// The program itself never needs it.
void ResetInputStringState();
// The input-string step of the dispatch chain: 1 when it took the event.
int16_t ISEvent();
// The first slot defined on the current level under the pointer, -2 none.
int16_t ISHitTest();
// Focus scans: the first slot defined on the current level after (before)
// `slot`, -2 none. NextIS(-1) >= 0 tells that the level has an input string.
int16_t NextIS(int16_t slot);
int16_t PrevIS(int16_t slot);
// The current level has an input string.
bool LevelHasIS();

// ---- Internal steps (slot iCurIS) ----------------------------------------------------

int16_t ISScrollStep(int16_t slot);  // min(view, IS_STEP) - 1
void DrawISText();
void DrawISRange(int16_t a, int16_t b, int16_t selected);
void SetISSelection(int16_t p);
void DeleteISSelection();
void ISEnd();
int16_t ISKey(uint16_t key);
int16_t ISColumnAt();
void ISMouseSelect();
