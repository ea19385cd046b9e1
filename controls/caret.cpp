// The caret: one per level, drawn with exclusive-or so that a second
// drawing takes it away again, blinked by the main loop's poll.
//
// Sections: state; drawing; the service.
#include "controls/caret.h"

#include "core/startup.h"
#include "gfx/draw.h"
#include "input/events.h"
#include "input/mouse.h"

// ---- State -----------------------------------------------------------------------

int16_t iCaretX[MAX_LEVEL_NUM];
int16_t iCaretY[MAX_LEVEL_NUM];
int16_t iCaretA[MAX_LEVEL_NUM];
int16_t iCaretB[MAX_LEVEL_NUM];
int16_t iCaretDrawn[MAX_LEVEL_NUM];
int16_t iCaretEnabled[MAX_LEVEL_NUM];
int16_t iCaretDefined[MAX_LEVEL_NUM];
uint32_t lCaretLastBlink = 0;

void ResetCaretState() { lCaretLastBlink = 0; }

// ---- Drawing ---------------------------------------------------------------------------

void ToggleCaret() {
    const int16_t x = iCaretX[iLevel], y = iCaretY[iLevel];
    const int16_t a = iCaretA[iLevel], b = iCaretB[iLevel];
    const int16_t bottom = static_cast<int16_t>(y + iSystemFontHeight - 1);
    MouseHide();
    SetColor(CARET_COLOR);
    SetRasterOp(RASTER_XOR);
    if (a > 0 && b == 0) {
        DrawLine(x, y, x, bottom);
    } else if (a == 0 && b > 0) {
        DrawLine(x, bottom, static_cast<int16_t>(x + 7), bottom);
    } else if (a > 0 && b > 0) {
        for (int16_t i = 0; i < 8; ++i)
            DrawLine(static_cast<int16_t>(x + i), y, static_cast<int16_t>(x + i), bottom);
    }
    SetRasterOp(RASTER_REPLACE);
    MouseShow();
}

// ---- The service ------------------------------------------------------------------------

void DefineCaret(int16_t x, int16_t y, int16_t a, int16_t b) {
    iCaretDrawn[iLevel] = 0;
    iCaretA[iLevel] = a;
    iCaretB[iLevel] = b;
    iCaretDefined[iLevel] = 1;
    MoveCaret(x, y);
}

void MoveCaret(int16_t x, int16_t y) {
    CaretOff();
    iCaretX[iLevel] = x;
    iCaretY[iLevel] = y;
    CaretOn();
}

void CaretOn() {
    // A caret that was never defined has no place to be drawn at.
    if (!iCaretDefined[iLevel]) return;
    iCaretEnabled[iLevel] = 1;
    if (!iCaretDrawn[iLevel]) {
        ToggleCaret();
        iCaretDrawn[iLevel] = 1;
    }
}

void CaretOff() {
    iCaretEnabled[iLevel] = -1;
    if (iCaretDrawn[iLevel]) {
        ToggleCaret();
        iCaretDrawn[iLevel] = 0;
    }
}

void UndefineCaret() {
    CaretOff();
    iCaretDrawn[iLevel] = 0;
    iCaretDefined[iLevel] = 0;
}

void BlinkCaret() {
    if (iCaretDefined[iLevel] != 1 || iCaretEnabled[iLevel] != 1) return;
    const uint32_t now = iTicks;
    // Unsigned: a count that wrapped at midnight gives a huge difference and
    // an immediate change.
    const uint32_t elapsed = now - lCaretLastBlink;
    if (iCaretDrawn[iLevel]) {
        if (elapsed > CARET_ON_TICKS) {
            ToggleCaret();
            iCaretDrawn[iLevel] = 0;
            lCaretLastBlink = now;
        }
    } else if (elapsed > CARET_OFF_TICKS) {
        ToggleCaret();
        iCaretDrawn[iLevel] = 1;
        lCaretLastBlink = now;
    }
}

void ResetCaretLevel() {
    iCaretEnabled[iLevel] = -1;
    iCaretDrawn[iLevel] = 0;
    iCaretDefined[iLevel] = 0;
}
