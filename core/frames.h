// The toolkit's shared look: the rectangle and its hit test, frames and
// bevels, the dotted focus outline, multi-line text and the beep. These are
// leaves: they draw through gfx/ and know nothing of levels or controls (the
// life of a level's box is core/levels.h).
//
// Bevels lie two pixels outside the rectangle they are given, so a button's
// bar and its bevel meet exactly.
//
// Sections: rectangles; frames; text lines and the beep.
#pragma once

#include <cstdint>

// ---- Rectangles ---------------------------------------------------------------------

// Both corners belong to the rectangle.
struct Rect {
    int16_t x1, y1, x2, y2;
};

void SetRect(int16_t x1, int16_t y1, int16_t x2, int16_t y2, Rect* rect);
// 1 when the current event's pointer position lies in the rectangle.
int16_t PointInRect(const Rect* rect);

// ---- Frames ----------------------------------------------------------------------------

constexpr uint8_t COLOR_BLACK = 0;
constexpr uint8_t COLOR_FACE = 7;       // light grey
constexpr uint8_t COLOR_SHADOW = 8;     // dark grey
constexpr uint8_t COLOR_HIGHLIGHT = 15; // white

// The 16 x 16 dotted pattern of the focus outline.
extern const uint8_t FOCUS_PATTERN[32];

void DrawFrame(int16_t x1, int16_t y1, int16_t x2, int16_t y2);  // current colour
void DrawPanel(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void DrawRaisedFrame(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void DrawSunkenFrame(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void DrawGroupFrame(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
// Exclusive-or: drawn twice on the same rectangle it leaves no trace.
void DrawFocusFrame(int16_t x1, int16_t y1, int16_t x2, int16_t y2);

// ---- Text lines and the beep -------------------------------------------------------

// `count` consecutive zero-terminated strings, black on light grey, one every
// iSystemFontHeight pixels from (x, y).
void DrawTextLines(int16_t x, int16_t y, int16_t count, const char* lines);

// Sounds only for a keyboard event or a fresh left press, so that dragging
// outside a modal box does not beep on every movement.
void Beep();
