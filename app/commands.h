// The icon editor's start and its menu commands: the document's state, the
// desktop and the menu bar, and the command table that UserCommand runs for
// the path of pressed buttons.
#pragma once

#include <cstdint>

#include "app/entry.h"

constexpr uint16_t FILE_BUFF_SIZE = 3584;  // the document as stored: header and rows
constexpr int FILE_NAME_SIZE = 81;         // 80 bytes of path and its zero
// The mask the load box lists, and the text the New dialog's field starts
// with (and gets back after a refused Ok).
inline constexpr char ICON_MASK[] = "*.ico";

extern uint8_t* FileBuff;
extern uint8_t* IconBits;           // FileBuff + 2 once a document exists
extern uint8_t iIconByteWidth;
extern uint8_t iIconPixelHeight;
extern char FileName[FILE_NAME_SIZE];
extern int16_t iIconLoaded;         // 1 once a document was loaded or created
// A fresh start inside one process (the tests start many machines in one):
// no document and no name, as the program starts (the buffer is UserStart's).
// The program itself never needs it.
void ResetDocumentState();

// Fills the rectangle with the desktop's checkerboard (dark grey on white).
void FillDesktop(int16_t x1, int16_t y1, int16_t x2, int16_t y2);

// The toolkit's banner along the bottom character row (code page 866).
extern const char BANNER_TEXT[];
// The about text: takes a string and an integer (the year, twice).
extern const char ABOUT_TEXT[];
extern const char EXIT_QUESTION[];

// The entry points (app/entry.h) implemented here: UserStart makes the
// document buffer, the desktop, the banner and the menu bar; UserCommand runs
// the command table; AskExit is the Exit command's question, on yes the main
// loop stops. The other two are CanvasEvent (app/canvas) and LoadIcon
// (app/document).
