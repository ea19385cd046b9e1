// Screen image blocks: saving and restoring a rectangle of the frame buffer
// plane by plane, and painting one-bit images in the text colours.
//
// A saved block is four buffers (plane 3, 2, 1, 0), each rows x n bytes with
// n = x2 / 8 - x1 / 8 + 1: whole frame-buffer bytes, edges included. A restore
// changes only the pixels x1..x2, so a block must go back where it came from.
#pragma once

#include <cstdint>

// The one routine behind both: `save` non-zero copies the screen into the
// buffers, 0 writes the buffers back into the rectangle.
void MoveScreenArea(uint8_t save, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                    uint8_t* plane3, uint8_t* plane2, uint8_t* plane1, uint8_t* plane0);

inline void SaveScreenArea(int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                           uint8_t* plane3, uint8_t* plane2, uint8_t* plane1, uint8_t* plane0) {
    MoveScreenArea(1, x1, y1, x2, y2, plane3, plane2, plane1, plane0);
}
inline void RestoreScreenArea(int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                              uint8_t* plane3, uint8_t* plane2, uint8_t* plane1, uint8_t* plane0) {
    MoveScreenArea(0, x1, y1, x2, y2, plane3, plane2, plane1, plane0);
}

// Bytes a buffer of a saved block needs for the rectangle (one plane).
uint32_t ScreenAreaPlaneBytes(int16_t x1, int16_t y1, int16_t x2, int16_t y2);

// Paints the w x h image at (x, y): 1 bits ink, 0 bits paper (the text
// colours). Rows are (w - 1) / 8 + 1 bytes; bits past the w-th are ignored,
// and the image is never read past its h rows.
void DrawMonoImage(const uint8_t* image, int16_t x, int16_t y, int16_t w, int16_t h);
