// Bool boxes and choice groups: the toolkit's two option controls.
//
// A bool box is a check box: a 16 x 14 icon, empty or marked, and a label. A
// choice group is a set of mutually exclusive items (radio buttons): at most
// one item is selected, and selecting the selected item again clears the
// group. Both report changes through an optional callback per control; the
// application may also read iBoolValue and iChoiceSelected directly, but must
// do so before the level closes (closing any level clears the focus and the
// choice selections).
//
// Slots are shared by all levels; only the defined flags are kept per level.
//
// Sections: limits and icons; bool boxes; choice groups; focus scans.
#pragma once

#include <cstdint>

#include "controls/topmenu.h"
#include "core/frames.h"

// ---- Limits and icons ---------------------------------------------------------

constexpr int16_t MAX_BOOL_NUM = 10;
constexpr int16_t MAX_CHOICE_GROUP = 3;
constexpr int16_t MAX_CHOICE_NUM = 10;

constexpr int16_t OPTION_ICON_WIDTH = 16;
constexpr int16_t OPTION_ICON_HEIGHT = 14;
constexpr uint16_t OPTION_ICON_BYTES = 28;  // 2 bytes a row, 14 rows
constexpr int16_t OPTION_LABEL_DX = 32;  // label x from the icon's x

constexpr int16_t CHOICE_NONE = -2;      // after a reset or a clear
constexpr int16_t CHOICE_CLICKED_OFF = -1;  // a click cleared the group

// The images, in the order their files are read.
extern uint8_t BoolIcon[OPTION_ICON_BYTES];      // "bool.icn": empty box
extern uint8_t ABoolIcon[OPTION_ICON_BYTES];     // "abool.icn": marked box
extern uint8_t ChoiceIcon[OPTION_ICON_BYTES];    // "choice.icn": not selected
extern uint8_t AChoiceIcon[OPTION_ICON_BYTES];   // "achoice.icn": selected

// Reads the four icons; 1 when all were read, 0 at the first failure. A file
// longer than its slot is cut to the slot.
int16_t LoadControlIcons();

using OptionCallback = void (*)(int16_t);

// ---- Bool boxes ----------------------------------------------------------------

extern int16_t iBoolValue[MAX_BOOL_NUM];     // 0 off, 1 on
extern Rect BoolRect[MAX_BOOL_NUM];          // icon and label: the hit area
extern const char* BoolText[MAX_BOOL_NUM];   // not copied
extern int16_t iBoolTextX[MAX_BOOL_NUM];     // label position: icon x + 32
extern int16_t iBoolTextY[MAX_BOOL_NUM];     // and the icon's y
extern OptionCallback BoolCallback[MAX_BOOL_NUM];
extern int16_t iBoolDefined[MAX_LEVEL_NUM][MAX_BOOL_NUM];
extern int16_t iCurBool;    // the slot DefineBool fills
extern int16_t iBoolFocus;  // the slot with the focus frame, -1 none

// Slot iCurBool, starting off; the callback (if any) is called with 0.
void DefineBool(int16_t x, int16_t y, const char* text, OptionCallback callback);
void ToggleBool(int16_t slot);
void ToggleFocusedBool();
// Moves the focus frame to `slot`, or removes it when `slot` has it.
void FocusBool(int16_t slot);
int16_t BoolEvent();
void ResetBoolLevel();

// ---- Choice groups -------------------------------------------------------------

extern int16_t iChoiceSelected[MAX_CHOICE_GROUP];  // negative: none
extern int16_t iChoiceFocus[MAX_CHOICE_GROUP];     // -1 none
extern Rect ChoiceRect[MAX_CHOICE_GROUP][MAX_CHOICE_NUM];
extern const char* ChoiceText[MAX_CHOICE_GROUP][MAX_CHOICE_NUM];
extern int16_t iChoiceTextX[MAX_CHOICE_GROUP][MAX_CHOICE_NUM];
extern int16_t iChoiceTextY[MAX_CHOICE_GROUP][MAX_CHOICE_NUM];
extern OptionCallback ChoiceCallback[MAX_CHOICE_GROUP][MAX_CHOICE_NUM];
extern int16_t iChoiceDefined[MAX_LEVEL_NUM][MAX_CHOICE_GROUP][MAX_CHOICE_NUM];
extern int16_t iCurChoiceGroup;  // the group DefineChoice fills, whose frame shows
extern int16_t iCurChoice;       // the item DefineChoice fills

// Group iCurChoiceGroup, item iCurChoice, drawn unselected.
void DefineChoice(int16_t x, int16_t y, const char* text, OptionCallback callback);
void ClearChoice(int16_t group);
// Clears the group, then selects `item` (a negative item leaves it cleared).
void SelectChoice(int16_t group, int16_t item);
void ToggleFocusedChoice();
// Moves the focus frame; item -1 removes it.
void FocusChoice(int16_t group, int16_t item);
int16_t ChoiceEvent();
void ResetChoiceLevel();
// A fresh start inside one process (the tests start many machines in one):
// nothing selected, no focus frame, group 0 and its first choice current,
// as the program starts. The program itself never needs it.
void ResetBoolChoiceState();

// ---- Focus scans (the traversal of the focus ring) -------------------------------------

// The first bool slot defined on the current level after (before) `slot`,
// -2 none.
int16_t NextBool(int16_t slot);
int16_t PrevBool(int16_t slot);
// The first item defined on the current level after (item) in `group`, then
// from item 0 in every later group (before it, then from item 9 in every
// earlier group); -2 none. The group it was found in goes to iFoundGroup.
extern int16_t iFoundGroup;
int16_t NextChoice(int16_t group, int16_t item);
int16_t PrevChoice(int16_t group, int16_t item);
