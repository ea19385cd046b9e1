// Rectangles, frames, the beep.
//
// Sections: rectangles; frames; text lines and the beep.
#include "core/frames.h"

#include "core/int16.h"
#include "core/startup.h"
#include "gfx/draw.h"
#include "gfx/text.h"
#include "input/events.h"
#include "machine/speaker.h"

// ---- Rectangles -------------------------------------------------------------------

void SetRect(int16_t x1, int16_t y1, int16_t x2, int16_t y2, Rect* rect) {
    // Stores the corners as given, without ordering them; PointInRect needs x1 <= x2 and y1 <= y2,
    // or no point tests inside.
    rect->x1 = x1;
    rect->y1 = y1;
    rect->x2 = x2;
    rect->y2 = y2;
}

int16_t PointInRect(const Rect* rect) {
    // Both corners count: for x1 = 10 and x2 = 20, a pointer at x = 20 is inside and x = 21 is
    // not.
    const int16_t x = iMouseX[0], y = iMouseY[0];
    return x >= rect->x1 && x <= rect->x2 && y >= rect->y1 && y <= rect->y2 ? 1 : 0;
}

// ---- Frames -------------------------------------------------------------------------

const uint8_t FOCUS_PATTERN[32] = {
    0x88, 0x88, 0x55, 0x55, 0x22, 0x22, 0x55, 0x55, 0x88, 0x88, 0x55, 0x55, 0x22, 0x22, 0x55, 0x55,
    0x88, 0x88, 0x55, 0x55, 0x22, 0x22, 0x55, 0x55, 0x88, 0x88, 0x55, 0x55, 0x22, 0x22, 0x55, 0x55,
};

namespace {

// One coloured line of a bevel table.
struct BevelLine {
    // The first line of a table must carry a colour, or the bevel would draw in whatever colour
    // was last set.
    int8_t color;  // -1: keep the colour of the line before
    // The first RAISED line, {LO, LO, HI, LO, -2, -2, 2, -2}, runs from (x1 - 2, y1 - 2) to (x2 +
    // 2, y1 - 2): a white top edge two pixels above the rectangle.
    int8_t ax, ay, bx, by;  // offsets: 0/1 select x1/x2 (y1/y2), then a delta
    int8_t dax, day, dbx, dby;
};

// Corner selectors for the bevel tables: which corner coordinate a point
// starts from.
constexpr int8_t LO = 0, HI = 1;

// Each line runs from (corner ax + dax, corner ay + day) to (corner bx + dbx,
// corner by + dby).
constexpr BevelLine RAISED[] = {
    {COLOR_HIGHLIGHT, LO, LO, HI, LO, -2, -2, 2, -2},
    {-1, HI, LO, HI, HI, 1, -1, 1, 1},
    {-1, HI, LO, HI, HI, 2, -2, 2, 2},
    {COLOR_SHADOW, LO, LO, LO, HI, -2, -1, -2, 2},
    {-1, LO, HI, HI, HI, -2, 2, 1, 2},
    {-1, LO, LO, LO, HI, -1, 0, -1, 1},
    {-1, LO, HI, HI, HI, -1, 1, 0, 1},
};
// The lines of RAISED with shadow and highlight swapped, plus a second dark line at y1 - 1 and
// light grey lines one pixel in on the left and bottom.
constexpr BevelLine SUNKEN[] = {
    {COLOR_SHADOW, LO, LO, HI, LO, -2, -2, 2, -2},
    {-1, LO, LO, HI, LO, -1, -1, 1, -1},
    {-1, HI, LO, HI, HI, 1, -1, 1, 1},
    {-1, HI, LO, HI, HI, 2, -2, 2, 2},
    {COLOR_FACE, LO, LO, LO, HI, -1, 0, -1, 1},
    {-1, LO, HI, HI, HI, -1, 1, 0, 1},
    {COLOR_HIGHLIGHT, LO, LO, LO, HI, -2, -1, -2, 2},
    {-1, LO, HI, HI, HI, -2, 2, 1, 2},
};

// The colour of the table's last coloured line stays set after the call.
template <int N>
void DrawBevel(const BevelLine (&lines)[N], int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    for (const BevelLine& l : lines) {
        if (l.color >= 0) SetColor(static_cast<uint8_t>(l.color));
        // I16 wraps each corner plus its offset back to 16 bits, so a rectangle at the screen's
        // edge can give coordinates beyond it.
        DrawLine(I16((l.ax == LO ? x1 : x2) + l.dax), I16((l.ay == LO ? y1 : y2) + l.day),
                 I16((l.bx == LO ? x1 : x2) + l.dbx), I16((l.by == LO ? y1 : y2) + l.dby));
    }
}

}  // namespace

void DrawFrame(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    DrawLine(x1, y1, x2, y1);
    DrawLine(x1, y1, x1, y2);
    DrawLine(x2, y1, x2, y2);
    DrawLine(x1, y2, x2, y2);
}

// The second frame is one pixel in on the left and right only, so the side edges come out two
// pixels wide and the top and bottom one.
void DrawPanel(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    SetColor(COLOR_FACE);
    FillBar(x1, y1, x2, y2);
    SetColor(COLOR_BLACK);
    DrawFrame(x1, y1, x2, y2);
    DrawFrame(I16(x1 + 1), y1, I16(x2 - 1), y2);
}

void DrawRaisedFrame(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    DrawBevel(RAISED, x1, y1, x2, y2);
}

void DrawSunkenFrame(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    DrawBevel(SUNKEN, x1, y1, x2, y2);
}

void DrawGroupFrame(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    SetColor(COLOR_BLACK);
    DrawLine(x1, y1, x2, y1);
    DrawLine(x2, y1, x2, y2);
    DrawLine(I16(x2 + 1), y1, I16(x2 + 1), y2);
    DrawLine(I16(x1 + 1), I16(y1 + 2), I16(x1 + 1), I16(y2 - 1));
    DrawLine(I16(x1 + 2), I16(y1 + 2), I16(x1 + 2), I16(y2 - 1));
    DrawLine(I16(x1 + 1), I16(y2 - 1), I16(x2 - 1), I16(y2 - 1));
    SetColor(COLOR_HIGHLIGHT);
    DrawLine(x1, I16(y1 + 1), I16(x2 - 1), I16(y1 + 1));
    DrawLine(I16(x2 - 1), I16(y1 + 1), x2, y2);
    DrawLine(x1, I16(y1 + 1), x1, y2);
    DrawLine(x1, y2, I16(x2 - 1), y2);
}

// The raster operation and fill mode are set back at the end; left as they were, every later
// drawing would go on as exclusive-or.
void DrawFocusFrame(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    SetColor(COLOR_FACE);
    SetRasterOp(RASTER_XOR);
    SetFillPattern(FOCUS_PATTERN, COLOR_FACE, COLOR_BLACK);
    SetFillMode(1);
    DrawFrame(x1, y1, x2, y2);
    SetRasterOp(RASTER_REPLACE);
    SetFillMode(0);
}

// ---- Text lines and the beep -------------------------------------------------------

void DrawTextLines(int16_t x, int16_t y, int16_t count, const char* lines) {
    // `lines` is one buffer of strings, each after the other's terminator: for "OK\0Cancel\0" and
    // count 2, the loop steps past the terminator of "OK" to reach "Cancel".
    SetTextColors(COLOR_BLACK, COLOR_FACE);
    for (int16_t i = 0; i < count; ++i) {
        DrawText(lines, x, y);
        while (*lines) ++lines;
        ++lines;
        y = I16(y + iSystemFontHeight);
    }
}

namespace {
// A pause, then three rising tones.
constexpr machine::speaker::Tone BEEP_TONES[] = {{0, 15}, {70, 15}, {140, 15}, {280, 15}};
}  // namespace

void Beep() {
    // A mouse event that is not the start of a left press returns silently.
    if (iIsMouse[0] != 0 && !IsLeftPressStart()) return;
    // The count works out to four tones: the pause and the three rising ones.
    machine::speaker::Play(BEEP_TONES, sizeof BEEP_TONES / sizeof BEEP_TONES[0]);
}
