// The path of levels and the top-menu buttons.
//
// The user interface is a stack of up to MAX_LEVEL_NUM levels: level 0 holds
// the menu bar, each pull-down or dialog above it takes the next level. The
// path records the button pressed on each level (-1 on the current level
// until one is pressed, -2 beyond it); activating a menu button pushes a
// level and calls UserCommand, which reads the path. Every level owns 20
// top-menu buttons: menu-bar entries, pull-down entries and dialog buttons.
//
// Invariants: slots are filled from 0 without gaps, so the number of buttons
// of a level is the run of defined slots from slot 0; while a button is open
// (drawn pressed) it is also the highlighted one.
//
// Sections: limits and types; levels and path; buttons; operations.
#pragma once

#include <cstdint>

#include "core/frames.h"

// ---- Limits and types ----------------------------------------------------------------

constexpr int16_t MAX_LEVEL_NUM = 7;  // depths 0..6
constexpr int16_t MAX_TM_NUM = 20;    // button slots a level
constexpr int16_t PATH_NONE = -1;     // the current level's entry before a press
constexpr int16_t PATH_BEYOND = -2;   // entries above the current level
constexpr int16_t TM_NO_BUTTON = -2;  // a hit test that found nothing

constexpr int16_t TM_CLOSE = 1;  // closes its dialog level
constexpr int16_t TM_MENU = 2;   // pushes a level and calls UserCommand

// TMEvent and TMEnter results besides 0 and 1.
constexpr int16_t TM_OPENED = 2;
constexpr int16_t TM_OK = 3;
constexpr int16_t TM_CANCEL = 4;

constexpr int BUTTON_TEXT_NUM = 11;  // "  Ok  ", "Cancel" and the application's

// A (level, button) pair; no button is (-1, -2).
struct TMHit {
    int16_t iLevel;
    int16_t iButton;
};

// ---- Levels and path -------------------------------------------------------------------

extern int16_t iLevel;
extern int16_t Path[MAX_LEVEL_NUM];
extern int16_t SavedPath[MAX_LEVEL_NUM][MAX_LEVEL_NUM];
extern Rect LevelBox[MAX_LEVEL_NUM];
extern int16_t iModalBox;     // an ask or message box is up
extern int16_t iCriticalBox;  // the critical-error box was up (cleared by its caller)

// ---- Buttons ------------------------------------------------------------------------------

extern const char* TMText[MAX_LEVEL_NUM][MAX_TM_NUM];
extern Rect TMRect[MAX_LEVEL_NUM][MAX_TM_NUM];
extern int16_t TMDefined[MAX_LEVEL_NUM][MAX_TM_NUM];
extern int16_t TMType[MAX_LEVEL_NUM][MAX_TM_NUM];
extern int16_t iTMHighlight[MAX_LEVEL_NUM];  // negative: none
extern int16_t iTMOpen[MAX_LEVEL_NUM];       // -1: none
extern int16_t iTMIndex;                     // the slot DefineTMButton fills
extern TMHit iMoveHit;
extern TMHit iPressHit;

// Labels shared by the toolkit and the application: 0 "  Ok  ", 1 "Cancel",
// then the application's menu texts. The application defines the table and
// starts it with the toolkit's own two labels, which the boxes' buttons use.
inline constexpr char TM_OK_TEXT[] = "  Ok  ";
inline constexpr char TM_CANCEL_TEXT[] = "Cancel";
extern const char* ButtonTexts[BUTTON_TEXT_NUM];

// ---- Operations ------------------------------------------------------------------------------

void PushPath();   // FatalExit "PushPath Error" on level 6
void PopPath();    // FatalExit "PopPath Error" on level 0
void ResetPath();
// A fresh start inside one process (the tests start many machines in one):
// no box up and no button hit, as the program starts. The program itself
// never needs it.
void ResetTopMenuState();
void ResetTMLevel();

void DefineTMButton(int16_t x, int16_t y, const char* text, int16_t type);
// The "  Ok  " and "Cancel" pair of a box, on the current level's box at row
// `y`: Ok (button 0, of type `ok_type`) three characters in from the left
// edge, Cancel (button 1, TM_CLOSE) three in from the right.
void DefineOkCancelButtons(int16_t y, int16_t ok_type);
void DrawTMButton(int16_t x, int16_t y, int16_t state, const char* text);
void DefineTopMenu(int16_t x, int16_t y, int16_t first, int16_t count);
// 0 when the screen under the pull-down could not be saved.
int16_t DefinePullDown(int16_t x, int16_t y, int16_t first, int16_t count);

void SelectTMButton(int16_t i);  // FatalExit "SelectTMButton\n" on an undefined slot
void UnhighlightTMButton();
void PressTMButton(int16_t i);
void ReleaseTMButton();

void TMNext();
void TMPrev();
void TMFirst();
void TMLast();
int16_t TMEnter();
int16_t TMEscape();
void TMHitTest(TMHit* out);
int16_t TMEvent();
// Focus scans over the current level's 20 slots: the next (previous) defined
// slot after (before) `slot`, -2 none.
int16_t NextTM(int16_t slot);
int16_t PrevTM(int16_t slot);
// NextTM(-1): the current level's first button, -2 none.
int16_t FirstTM();
