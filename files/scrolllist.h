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
// The list scrolls only through scroll bar 0 of its level (page iView, total
// the number of items but at least iView), whose callback DrawScrollList
// redraws every line: the bar's position is always the top item.
//
// Sections: limits and items; the list's state; defining and drawing; focus
// and keys.
#pragma once

#include <cstdint>

#include "core/frames.h"

// ---- Limits and items -------------------------------------------------------------------

constexpr int16_t MAX_SL_VIEW_NUM = 20;
constexpr int16_t SL_TEXT_LEN = 14;
constexpr int16_t SL_TEXT_PIXELS = SL_TEXT_LEN * 8;  // a line's width
// The fewest lines a list may show: with the 8-line font, and with the 14-
// and 16-line fonts. The most is MAX_SL_VIEW_NUM - 2.
constexpr int16_t SL_MIN_VIEW_SMALL_FONT = 7;
constexpr int16_t SL_MIN_VIEW = 4;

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
// A fresh start inside one process (the tests start many machines in one):
// the list of an earlier machine forgotten, not given back (its items went
// with that machine's memory), and no level holding a list, as the program
// starts. The program itself never needs it.
void ResetScrollListState();

// ---- The list's state -------------------------------------------------------------------

// Per level: 1 while the level has a scroll list.
extern int16_t iSLDefined[];
// Per level: 1 while the level holds the item blocks.
extern int16_t iSLHeld[];
// Highlighted line of the view, 0..iView-1, or -1 for none.
extern int16_t iActiveLine;
// Lines shown, and the index of the item on the first of them.
extern int16_t iView;
extern int16_t iTopItem;
// Top-left pixel of the first line.
extern int16_t iSLX, iSLY;
// Line i: (x, y + i h, x + SL_TEXT_PIXELS, y + (i + 1) h), h the font height;
// neighbouring lines share a row, which belongs to the upper one. Only the
// first iView are used.
extern Rect SLLineRect[MAX_SL_VIEW_NUM];
// All the lines: (x, y, x + SL_TEXT_PIXELS, y + iView h).
extern Rect SLRect;

// ---- Defining and drawing ------------------------------------------------------------------

// The fewest lines the system font allows.
int16_t SLMinView();
// Builds the items for `mask` (a path pattern such as "*.ico") on the current
// level and draws the list with its first line at (x, y) and scroll bar 0 of
// the level beside it. The bar keeps its position, cut to the new list. 1
// when built and drawn; 0 when memory ran out (a list the level showed
// before is redrawn with the items that were made). A view outside
// SLMinView()..MAX_SL_VIEW_NUM - 2 ends the program.
int16_t DefineScrollList(int16_t x, int16_t y, const char* mask, int16_t view);
// DefineScrollList at the list's place and size with a new mask.
int16_t RedefineScrollList(const char* mask);
// Scroll bar 0's callback: the view from item `top`, cut so that the view is
// as full as the list allows.
void DrawScrollList(int16_t top);

// Start state of the current level: no list, no active line.
void ResetScrollList();
// 1 when the list took the current event, else 0.
int16_t HandleScrollList();
// Releases the items the current level holds and marks it without a list.
void CloseScrollList();

// ---- Focus and keys -------------------------------------------------------------------

// Focus: highlight a line of the view (a line outside it ends the program) /
// remove the highlight.
void SetActiveSLpoint(int16_t line);
void ClearActiveSLpoint();

// Key operations while the list has the focus; each returns 1 (key taken),
// or 0 on a level without a list.
int16_t SLLineUp();
int16_t SLLineDown();
int16_t SLPageUp();
int16_t SLPageDown();
int16_t SLHome();
int16_t SLEnd();
