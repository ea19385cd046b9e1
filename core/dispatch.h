// The main loop's step, the dispatch chain, and the keyboard focus.
//
// HandleEvent offers the current event to a fixed chain of control handlers
// (top menu, input strings, bool boxes, choices, scroll bars, scroll list,
// Tab and Shift-Tab, the navigation keys) and gives what none takes to the
// application's CanvasEvent. The focus is not stored anywhere of its own: it
// is read back from the control tables of the current level every time, and
// moved by calling the controls' own operations.
//
// Sections: focus records; the main loop's step; focus; traversal; keys.
#pragma once

#include <cstdint>

// ---- Focus records ----------------------------------------------------------------

constexpr int16_t FOCUS_IS = 1;
constexpr int16_t FOCUS_SL = 2;
constexpr int16_t FOCUS_TM = 3;
constexpr int16_t FOCUS_BOOL = 4;
constexpr int16_t FOCUS_CHOICE = 5;

struct FocusRec {
    int16_t iKind;
    int16_t iArg;   // IS: 1 with a selection; SL: active line; TM: open button;
                    // BOOL: slot; CHOICE: group
    int16_t iItem;  // IS: slot; SL: 0; TM: button; BOOL: slot; CHOICE: item
};

// Traversal steps that found nothing in a row; a traversal gives up after
// more than FOCUS_MISS_LIMIT, that is after two rounds over the five kinds.
extern int16_t iFocusMisses;
constexpr int16_t FOCUS_MISS_LIMIT = 5;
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
// Top-menu scans over the current level's 20 slots: the next (previous)
// defined slot after (before) `slot`, -2 none.
int16_t NextTM(int16_t slot);
int16_t PrevTM(int16_t slot);

// ---- Keys ---------------------------------------------------------------------------------------------

// 1 when the event was Tab or Shift-Tab (also when the focus did not move).
int16_t FocusKeys();
// Enter, Esc and the cursor keys for the focused control; 1 when taken.
int16_t NavKeys();
