// The text page of mode 3: 80 x 25 character cells, each a character byte
// (code page 866) and an attribute byte (foreground colour in the low nibble,
// background in bits 4-6), with the BIOS's cursor.
//
// The BIOS teletype (interrupt 10h, AH = 0Eh) writes here, and with it
// everything the program prints on the console (machine/console.h). The
// adapter shows the page whenever it is in text mode: each cell is drawn with
// the ROM's 8 x 16 font in the 16 default colours, so the page is a picture of
// 640 x 400 pixels. Setting mode 3 clears it.
#pragma once

#include <cstdint>

namespace machine::textpage {

constexpr int COLUMNS = 80;
constexpr int ROWS = 25;
constexpr int CELL_WIDTH = 8;
constexpr int CELL_HEIGHT = 16;
constexpr int PICTURE_WIDTH = COLUMNS * CELL_WIDTH;   // 640
constexpr int PICTURE_HEIGHT = ROWS * CELL_HEIGHT;    // 400
// Light grey on black: what a cleared page and a scrolled-in line hold.
constexpr uint8_t DEFAULT_ATTRIBUTE = 0x07;

struct Cell {
    uint8_t character;
    uint8_t attribute;
};

// Blanks every cell in the default attribute and puts the cursor home
// (setting mode 3, and power-on).
void Clear();

// The BIOS teletype: carriage return, line feed, backspace and bell act on
// the cursor (the bell is not written); every other byte is written at the
// cursor, keeping the cell's attribute, and the cursor moves on, to the next
// line after column 79. A line feed on the last row scrolls the page up one
// line and blanks the new bottom line.
void Teletype(uint8_t byte);

Cell CellAt(int column, int row);  // a blank cell outside the page
// Writes a character with its attribute without moving the cursor (the
// BIOS's write-character-and-attribute service); nothing outside the page.
void PutCell(int column, int row, Cell cell);
int CursorColumn();
int CursorRow();

// The picture of the page: 640 x 400 colour indices (0..15), row by row.
void ToColorIndices(uint8_t* out);
// The same as 0xFFRRGGBB pixels.
void ToRgb(uint32_t* out);

// True once if the page changed since the last call (the window host
// presents a frame only then).
bool TakeDirty();

}  // namespace machine::textpage
