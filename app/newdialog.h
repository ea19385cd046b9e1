// The New dialog: the new document's name in input string 0 and its size on
// two sliders (width in bytes on scroll bar 0, height in rows on scroll bar
// 1), with the chosen size shown as an outline at real size. Its Ok creates
// the empty document and draws the canvas; a refused Ok keeps it open.
#pragma once

#include <cstdint>

constexpr int16_t NEW_MAX_BYTE_WIDTH = 10;  // 80 pixels; the height's limit is 4h - 1

extern uint8_t iNewByteWidth;
extern uint8_t iNewPixelHeight;

// The dialog on the current level at (a, b) with `text` in the name field:
// 0 when the screen under it could not be saved.
int16_t NewDialog(int16_t a, int16_t b, const char* text);
// New, Ok.
void NewOk();
// The sliders' callbacks: store the position, show it, move the outline.
void NewWidthChanged(int16_t position);
void NewHeightChanged(int16_t position);
// Replaces the outline on the screen by one of the chosen size.
void UpdateSizePreview();
