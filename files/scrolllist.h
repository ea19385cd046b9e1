// The scroll list: one list of directory items at a time, shown through a
// window of `iView` lines beside scroll bar 0 of the level that defined it.
//
// The list's state is a single set of globals; two per-level flags tie it to
// the level that defined it, so that closing that level releases its items
// and the focus cycle knows whether the current level has a list. The list
// has the keyboard focus exactly when iActiveLine >= 0.
//
// The items are a doubly linked list in index order, one memory block each;
// a cursor moves along the links by index, so reaching an item n places away
// costs n steps.
//
// Not built yet: until DefineScrollList exists no level ever has a list, so
// every operation below that needs one finds iSLDefined 0 and does nothing.
#pragma once

#include <cstdint>

constexpr int16_t MAX_SL_VIEW_NUM = 20;
constexpr int16_t SL_TEXT_LEN = 14;

// Item kinds.
constexpr int16_t SL_FILE = 1;
constexpr int16_t SL_PARENT = 2;
constexpr int16_t SL_DIR = 3;
constexpr int16_t SL_DRIVE = 4;

struct SLItem {
    int16_t kind;
    int16_t index;              // 0 for the first item, each next one more
    char name[15];              // lower case, zero-terminated; unset for SL_PARENT
    char text[SL_TEXT_LEN + 1]; // the line as shown: exactly SL_TEXT_LEN characters
    SLItem* previous;
    SLItem* next;
};

// Index of the last item (items - 1); -1 while the list is empty.
extern int16_t iLastItem;
// The item cursor; null while the list is empty.
extern SLItem* pCurItem;

// Appends an item with the next index and leaves the cursor on it. When no
// block is left, asks "Not enough SL memory. Exit ?" (a yes stops the main
// loop) and returns 0; the list keeps the items made so far.
int16_t AppendSLItem(int16_t kind, const char* name, const char* text);
// Moves the cursor to the item of `index` along the links; returns it, or
// null when the list has no such item.
SLItem* MoveToSLItem(int16_t index);
// Releases every item when the current level holds the list (its held flag
// cleared), leaving an empty list; a level that does not hold it changes nothing.
void FreeScrollList();

// Per level: 1 while the level has a scroll list.
extern int16_t iSLDefined[];
// Per level: 1 while the level holds the item blocks.
extern int16_t iSLHeld[];
// Highlighted line of the view, 0..iView-1, or -1 for none.
extern int16_t iActiveLine;

// Builds the list of `mask` (BuildFileList) and draws it with `iView` lines at
// (x, y) beside scroll bar 0 of the current level: 1, or 0 when building failed.
int16_t DefineScrollList(int16_t x, int16_t y, const char* mask, int16_t iView);
// DefineScrollList at the place and view it was last given, with a new mask.
int16_t RedefineScrollList(const char* mask);

// Start state of the current level: no list, no active line.
void ResetScrollList();
// 1 when the list took the current event, else 0.
int16_t HandleScrollList();
// Releases the items the current level holds and marks it without a list.
void CloseScrollList();

// Focus: highlight a line of the view / remove the highlight.
void SetActiveSLpoint(int16_t line);
void ClearActiveSLpoint();

// Key operations while the list has the focus; each returns 1 (key taken).
int16_t SLLineUp();
int16_t SLLineDown();
int16_t SLPageUp();
int16_t SLPageDown();
int16_t SLHome();
int16_t SLEnd();
