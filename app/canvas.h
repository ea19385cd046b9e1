// The editing canvas: the document's pixels as magnified cells on a grid at
// the left of the screen, the info panel beside it (name, size and the icon at
// its real size), and the pen that sets and clears pixels. The grid, the
// colour of clear pixels and the pen size are chosen in the Options dialog
// (app/options.h).
//
// A pixel (x, y) of a W x H document is bit 7 - x mod 8 of byte
// y * W + x / 8 of IconBits; 1 is set. The cell of (x, y) covers
// CANVAS_X + x * cw .. CANVAS_X - 1 + (x + 1) * cw across and
// 3h + y * ch .. 3h + (y + 1) * ch - 1 down (h the font height).
#pragma once

#include <cstdint>

#include "app/entry.h"  // CanvasEvent is implemented in canvas.cpp
#include "core/frames.h"

constexpr int16_t CANVAS_X = 50;          // the grid's left edge; its top is 3h
constexpr int16_t CANVAS_MAX_WIDTH = 400; // pixels the grid may take across
constexpr uint8_t SET_PIXEL_COLOR = 8;
constexpr uint8_t GRID_COLOR = 0;

extern int16_t iCellWidth;
extern int16_t iCellHeight;   // three quarters of the width
extern int16_t iGrid;         // 1: grid lines drawn
extern int16_t iBackColor;    // colour of clear pixels: 15, 7 or 9
extern int16_t iPenSize;      // 1, 3, 5 or 7
extern int16_t iCanvasShown;  // 1 once the canvas was drawn
extern Rect CanvasRect;       // where presses draw
// A fresh start inside one process (the tests start many machines in one):
// no canvas shown, no grid, white, the smallest pen, as the program starts.
// The program itself never needs it.
void ResetCanvasState();

// The cell width a `width`-byte by `height`-row document gets on this
// screen (its height is three quarters of it); 0 when either is 0.
int16_t CellWidthFor(uint8_t width, uint8_t height);
// 1 when a `width` x `height` document can be shown on this screen: cells
// at least one pixel high and the preview inside the screen.
int16_t CanvasCanShow(uint8_t width, uint8_t height);
// Sets iCellWidth and iCellHeight for the current document.
void ComputeCellSize();
void DrawCanvas();
void DrawInfoPanel();
// The desktop again where the canvas and the info panel were: no document.
void HideCanvas();
void SetCanvasPixel(int16_t x, int16_t y, int16_t on);
void PenStroke(int16_t x, int16_t y, int16_t on);
// The pen stamped on every cell of the straight line from cell (x0, y0) to
// (x1, y1), both included, then the preview redrawn once: 1 sets, 0 clears.
void PenLine(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t on);
