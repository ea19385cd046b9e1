// The toolkit's shared look and the life of a level's box on the screen: the
// rectangle and its hit test, frames and bevels, the dotted focus outline,
// multi-line text, the beep, saving and restoring the screen under a level's
// box, and closing levels.
//
// Bevels lie two pixels outside the rectangle they are given, so a button's
// bar and its bevel meet exactly. A level's saved area is four blocks, one a
// plane, held from SaveLevelArea to RestoreLevelArea; while the critical-error
// box or the low-memory question is up, the start-up reserve serves instead,
// so that those two boxes never need fresh memory.
//
// Sections: rectangles; frames; text lines and the beep; saved areas; levels.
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

// ---- Saved areas -----------------------------------------------------------------------

constexpr uint16_t SAVE_RESERVE_PLANE = 5200;  // a quarter of the reserve

extern int16_t iLowMemoryBox;  // 1 while the low-memory question is up

// Bytes one plane of the rectangle needs: rows x ((x2 - x1 + 2) / 8 + 2),
// in 16-bit arithmetic.
uint16_t LevelAreaPlaneBytes(const Rect* rect);
// 1 when the screen under `rect` is saved for the current level; 0 when the
// memory ran out: the user was asked whether to exit and the level that the
// box was to use is given back (PopPath).
int16_t SaveLevelArea(const Rect* rect);
void RestoreLevelArea(const Rect* rect);

// ---- Levels -------------------------------------------------------------------------------

// Clears the focus, resets every control table of the current level,
// restores the screen under its box and pops the path.
void CloseLevel();
// CloseLevel while iLevel > 0; the menu bar is never closed.
void CloseAllLevels();
