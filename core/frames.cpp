// Rectangles, frames, the beep, saved screen areas and closing levels.
//
// Sections: rectangles; frames; text lines and the beep; saved areas; levels.
#include "core/frames.h"

#include "controls/inputstring.h"
#include "controls/msgbox.h"
#include "controls/boolchoice.h"
#include "controls/topmenu.h"
#include "core/dispatch.h"
#include "core/int16.h"
#include "core/resources.h"
#include "core/startup.h"
#include "files/dosfile.h"
#include "files/scrollbar.h"
#include "files/scrolllist.h"
#include "gfx/draw.h"
#include "gfx/image.h"
#include "gfx/text.h"
#include "input/events.h"
#include "input/mouse.h"
#include "machine/speaker.h"

// ---- Rectangles -------------------------------------------------------------------

void SetRect(int16_t x1, int16_t y1, int16_t x2, int16_t y2, Rect* rect) {
    rect->x1 = x1;
    rect->y1 = y1;
    rect->x2 = x2;
    rect->y2 = y2;
}

int16_t PointInRect(const Rect* rect) {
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
    int8_t color;  // -1: keep the colour of the line before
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

template <int N>
void DrawBevel(const BevelLine (&lines)[N], int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    for (const BevelLine& l : lines) {
        if (l.color >= 0) SetColor(static_cast<uint8_t>(l.color));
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
    if (iIsMouse[0] != 0 && !IsLeftPressStart()) return;
    machine::speaker::Play(BEEP_TONES, sizeof BEEP_TONES / sizeof BEEP_TONES[0]);
}

// ---- Saved areas -----------------------------------------------------------------------

int16_t iLowMemoryBox = 0;

namespace {

constexpr int PLANES = 4;
// The blocks of each level's saved area, plane 3 first; null when none.
uint8_t* LevelArea[MAX_LEVEL_NUM][PLANES];
// 1 when the level's area went into the reserve. The restore follows where
// the save went rather than the flags at the time of the restore: the
// critical-error flag outlives its box, and a box saved into blocks before
// it was raised must still get its own blocks back (and free them).
int16_t iLevelInReserve[MAX_LEVEL_NUM];

uint8_t* ReservePlane(int p) { return SaveReserve + p * SAVE_RESERVE_PLANE; }

void MoveArea(uint8_t save, const Rect* r, uint8_t* const planes[PLANES]) {
    MouseHide();
    MoveScreenArea(save, r->x1, r->y1, r->x2, r->y2, planes[0], planes[1], planes[2], planes[3]);
    MouseShow();
}

}  // namespace

uint16_t LevelAreaPlaneBytes(const Rect* rect) {
    return static_cast<uint16_t>((rect->y2 - rect->y1 + 1) * ((rect->x2 - rect->x1 + 2) / 8 + 2));
}

int16_t SaveLevelArea(const Rect* rect) {
    const uint16_t size = LevelAreaPlaneBytes(rect);
    // What the copy really writes: never more than a block or a quarter of
    // the reserve holds.
    const uint32_t copied = ScreenAreaPlaneBytes(rect->x1, rect->y1, rect->x2, rect->y2);
    uint8_t** blocks = LevelArea[iLevel];
    // The reserve only holds what fits in its quarters; a larger area takes
    // blocks like any other box.
    if ((iCriticalBox || iLowMemoryBox) && SaveReserve != nullptr && copied <= SAVE_RESERVE_PLANE) {
        uint8_t* reserve[PLANES] = {ReservePlane(0), ReservePlane(1), ReservePlane(2), ReservePlane(3)};
        MoveArea(1, rect, reserve);
        iLevelInReserve[iLevel] = 1;
        return 1;
    }
    for (int p = 0; p < PLANES; ++p) blocks[p] = nullptr;
    int obtained = 0;
    while (copied <= size && obtained < PLANES) {
        blocks[obtained] = static_cast<uint8_t*>(AllocBlock(size));
        if (blocks[obtained] == nullptr) break;
        ++obtained;
    }
    if (obtained == PLANES) {
        MoveArea(1, rect, blocks);
        iLevelInReserve[iLevel] = 0;
        return 1;
    }
    for (int p = 0; p < obtained; ++p) {
        FreeBlock(blocks[p]);
        blocks[p] = nullptr;
    }
    // The question itself lives in the reserve; if even that failed there is
    // nobody left to ask.
    if (iLowMemoryBox) {
        PopPath();
        return 0;
    }
    iLowMemoryBox = 1;
    if (AskBoxPrintf("Not enough memory. Exit ?")) StopMainLoop();
    iLowMemoryBox = 0;
    PopPath();
    return 0;
}

void RestoreLevelArea(const Rect* rect) {
    uint8_t** blocks = LevelArea[iLevel];
    if (iLevelInReserve[iLevel]) {
        iLevelInReserve[iLevel] = 0;
        uint8_t* reserve[PLANES] = {ReservePlane(0), ReservePlane(1), ReservePlane(2), ReservePlane(3)};
        MoveArea(0, rect, reserve);
        return;
    }
    // A level whose box saved nothing (the menu bar) has nothing to restore.
    if (blocks[0] == nullptr) return;
    MoveArea(0, rect, blocks);
    for (int p = 0; p < PLANES; ++p) {
        FreeBlock(blocks[p]);
        blocks[p] = nullptr;
    }
}

// ---- Levels -------------------------------------------------------------------------------

void CloseLevel() {
    MouseHide();
    ClearFocus();
    CloseScrollList();
    ResetTMLevel();
    ResetISLevel();
    ResetScrollBars();
    ResetChoiceLevel();
    ResetBoolLevel();
    UndefineCaret();
    RestoreLevelArea(&LevelBox[iLevel]);
    PopPath();
    iModalBox = 0;
    if (pStdCursor != nullptr) SetPointerShape(pStdCursor);
    MouseShow();
}

void CloseAllLevels() {
    while (iLevel > 0) CloseLevel();
}
