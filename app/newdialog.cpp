// The New dialog.
#include "app/newdialog.h"

#include <cstdio>

#include "app/canvas.h"
#include "app/document.h"
#include "app/commands.h"
#include "controls/inputstring.h"
#include "controls/topmenu.h"
#include "core/dispatch.h"
#include "core/frames.h"
#include "core/int16.h"
#include "core/levels.h"
#include "core/startup.h"
#include "files/scrollbar.h"
#include "gfx/draw.h"
#include "gfx/text.h"
#include "input/mouse.h"

// These are set only by the sliders' callbacks, and NewOk hands them to CreateNewIcon as they
// stand.
uint8_t iNewByteWidth = 0;
uint8_t iNewPixelHeight = 0;

namespace {

constexpr int16_t NEW_WIDTH = 350;
constexpr int16_t SLIDER_LENGTH = 180;
constexpr int16_t NAME_VIEW = 27, NAME_MAX = 40;
// The numbers start 8 pixels per column past the labels, whatever iSystemFontWidth is.
constexpr int16_t LABEL_COLUMNS = 23;        // "Icon  Byte  Width    : "
constexpr int16_t OUTLINE_WIDTH = 80;        // room kept for the widest outline
constexpr uint8_t OUTLINE_COLOR = 7;         // exclusive-or on the grey face: black

// The outline now on the screen and where the numbers go; set anew each
// time the dialog opens.
uint8_t iShownWidth = 0, iShownHeight = 0;
// When this is 0 there is no outline on the screen to erase. NewDialog clears it before the bars
// are created, because their callbacks already draw.
int16_t iOutlineShown = 0;
int16_t iOutlineX = 0, iOutlineY = 0;
int16_t iWidthValueX = 0, iWidthValueY = 0;
int16_t iHeightValueX = 0, iHeightValueY = 0;

// "%d " means 10 becomes "10 " and 9 becomes "9 ", so the blank covers the second digit left by
// the longer number.
void ShowValue(int16_t value, int16_t x, int16_t y) {
    char text[8];
    std::snprintf(text, sizeof text, "%d ", value);  // the blank wipes a longer number's digit
    SetTextColors(0, 7);
    MouseHide();
    DrawText(text, x, y);
    MouseShow();
}

// iCurIS must name input string 0, the name field, before focus goes to the input strings.
void FocusNameField() {
    iCurIS = 0;
    SetFocus(FOCUS_IS, 1, 0);
}

}  // namespace

// The bar calls this when it is created and on every move; the position is kept as a byte.
void NewWidthChanged(int16_t position) {
    iNewByteWidth = static_cast<uint8_t>(position);
    ShowValue(position, iWidthValueX, iWidthValueY);
    UpdateSizePreview();
}

void NewHeightChanged(int16_t position) {
    iNewPixelHeight = static_cast<uint8_t>(position);
    ShowValue(position, iHeightValueX, iHeightValueY);
    UpdateSizePreview();
}

// With exclusive-or, drawing the old frame again removes it, so iShownWidth and iShownHeight must
// always match what is on the screen. For example, a width of 3 bytes and 16 rows gives a frame 24
// pixels wide and 16 high.
void UpdateSizePreview() {
    MouseHide();
    SetRasterOp(RASTER_XOR);
    SetColor(OUTLINE_COLOR);
    // Drawn again with exclusive-or, the old outline goes away.
    if (iOutlineShown)
        DrawFrame(iOutlineX, iOutlineY, I16(iOutlineX + 8 * iShownWidth), I16(iOutlineY + iShownHeight));
    DrawFrame(iOutlineX, iOutlineY, I16(iOutlineX + 8 * iNewByteWidth), I16(iOutlineY + iNewPixelHeight));
    iShownWidth = iNewByteWidth;
    iShownHeight = iNewPixelHeight;
    SetRasterOp(RASTER_REPLACE);
    iOutlineShown = 1;
    MouseShow();
}

int16_t NewDialog(int16_t a, int16_t b, const char* text) {
    // With h 16, the box is 350 by 224 pixels.
    const int16_t h = iSystemFontHeight, c8 = iSystemFontWidth;
    const int16_t right = I16(a + NEW_WIDTH), bottom = I16(b + 14 * h);
    SetRect(a, b, right, bottom, &LevelBox[iLevel]);
    // When the area cannot be saved, nothing has been drawn yet.
    if (!SaveLevelArea(&LevelBox[iLevel])) return 0;

    MouseHide();
    SetColor(7);
    FillBar(a, b, right, bottom);
    DrawSunkenFrame(I16(a + 5), I16(b + 5), I16(right - 5), I16(bottom - 5));
    SetTextColors(0, 7);

    iShownWidth = iShownHeight = 0;
    iOutlineShown = 0;
    // The outline's left edge is kept OUTLINE_WIDTH plus three columns from the right edge, so
    // even the widest outline stays inside the box.
    iOutlineX = I16(right - 3 * c8 - OUTLINE_WIDTH);
    iOutlineY = I16(bottom - h / 4 - 4 * h - 3 * (h + 3));

    DrawText("New file name :", I16(a + 3 * c8), I16(b + 2 * (h / 4)));
    iCurIS = 0;
    DefineInputString(text, I16(a + 6 * c8), I16(b + 4 * (h / 4) + h - 3), NAME_VIEW, NAME_MAX);

    const int16_t label_x = I16(a + 3 * c8), value_x = I16(label_x + 8 * LABEL_COLUMNS);
    const int16_t y_w = I16(b + 2 * (h / 4) + 5 * (h + 3) / 2);
    SetTextColors(0, 7);
    DrawText("Icon  Byte  Width    :", label_x, y_w);
    DrawText("Icon size:", iOutlineX, y_w);
    iWidthValueX = value_x;
    iWidthValueY = y_w;

    const int16_t y_h = I16(b + 4 * (h + 3) + 3 * h / 2 + 2 * (h / 4));
    DrawText("Icon  Pixel  Height  :", label_x, y_h);
    iHeightValueX = value_x;
    iHeightValueY = y_h;

    // Creating a bar calls its callback with the preset position, which
    // shows the number and the outline.
    iScrollBar = 0;
    // Each bar starts at the current document's size, so its callback at creation shows that size.
    ScrollBars[iLevel][0].position = iIconByteWidth;
    CreateScrollBar(I16(a + 6 * c8), I16(y_w + 3 * h / 2), SLIDER_LENGTH, 1, NEW_MAX_BYTE_WIDTH + 1, 1,
                    SB_HORIZONTAL, 2, NewWidthChanged);
    ScrollBars[iLevel][0].state = 1;

    iScrollBar = 1;
    ScrollBars[iLevel][1].position = iIconPixelHeight;
    // The bar's bound for the height grows with the font; with h 16 it is 64.
    CreateScrollBar(I16(a + 6 * c8), I16(y_h + 3 * h / 2), SLIDER_LENGTH, 1, I16(4 * h), 1, SB_HORIZONTAL, 1,
                    NewHeightChanged);
    ScrollBars[iLevel][1].state = 1;

    DefineOkCancelButtons(I16(bottom - 3 * (h + 3) / 2), TM_MENU);

    FocusNameField();
    MouseShow();
    return 1;
}

// The path is popped before the attempt. On failure CreateNewIcon has already shown its message,
// so the dialog stays open with the name field redefined and focused for another try.
void NewOk() {
    PopPath();
    if (CreateNewIcon(iNewByteWidth, iNewPixelHeight)) {
        CloseAllLevels();
        DrawCanvas();
        return;
    }
    iCurIS = 0;
    RedefineIS(ICON_MASK);
    FocusNameField();
}
