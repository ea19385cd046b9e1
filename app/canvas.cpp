// The editing canvas.
//
// Sections: state; cell sizes; drawing; the pen; events.
#include "app/canvas.h"

#include <cstdio>
#include <cstring>

#include "app/commands.h"
#include "app/history.h"
#include "controls/topmenu.h"
#include "core/dispatch.h"
#include "core/int16.h"
#include "core/levels.h"
#include "core/startup.h"
#include "files/dospath.h"
#include "gfx/draw.h"
#include "gfx/image.h"
#include "gfx/text.h"
#include "input/events.h"
#include "input/mouse.h"

// ---- State ---------------------------------------------------------------------------------

int16_t iCellWidth = 0;
int16_t iCellHeight = 0;
int16_t iGrid = 0;
int16_t iBackColor = 15;
int16_t iPenSize = 1;
int16_t iCanvasShown = 0;
Rect CanvasRect = {0, 0, 0, 0};

void ResetCanvasState() {
    iCellWidth = iCellHeight = 0;
    iGrid = 0;
    iBackColor = 15;
    iPenSize = 1;
    iCanvasShown = 0;
    CanvasRect = {0, 0, 0, 0};
}

namespace {

constexpr int16_t PANEL_X1 = 470, PANEL_X2 = 620;  // the info panel, 3h .. 11h down
constexpr int16_t PANEL_FRAME = 2;                 // the raised frame's lines outside the panel
constexpr int16_t PANEL_TEXT_X = 482;
constexpr int16_t PREVIEW_X = 494;                 // the icon at real size
constexpr int16_t ERASE_X1 = 47, ERASE_X2 = 453;   // the canvas area the desktop covers again
constexpr char SIZE_LABEL[] = "Icon size :";
constexpr int16_t SIZE_LABEL_COLUMNS = 12;         // "Icon size : "

int16_t Top() { return I16(3 * iSystemFontHeight); }
int16_t PixelWidth() { return I16(8 * iIconByteWidth); }
// The preview's top row: below the name and the size lines.
int16_t PreviewY() {
    const int16_t h = iSystemFontHeight;
    return I16(3 * h + h / 4 + 2 * (h + 3));
}

int16_t PanelBottom() { return I16(11 * iSystemFontHeight); }

// The desktop again over the whole canvas area, so that nothing of a larger
// document drawn before stays.
void EraseCanvasArea() {
    FillDesktop(ERASE_X1, I16(Top() - 3), ERASE_X2, I16(iMaxY - 5 * iSystemFontHeight + 53));
}

// The part of the preview that is shown: a wide document's is cut at the
// screen's right edge, a tall one's at the panel's bottom.
int16_t PreviewShownWidth() {
    const int16_t room = I16(SCREEN_WIDTH - PREVIEW_X);
    return PixelWidth() < room ? PixelWidth() : room;
}
int16_t PreviewShownRows() {
    const int16_t room = I16(PanelBottom() - PreviewY());
    return iIconPixelHeight < room ? iIconPixelHeight : room;
}

void DrawPreview() {
    SetTextColors(0, 15);
    const int16_t w = PreviewShownWidth(), rows = PreviewShownRows();
    if (w == PixelWidth()) {
        DrawMonoImage(IconBits, PREVIEW_X, PreviewY(), w, rows);
        return;
    }
    // Cut rows are drawn one by one: an image's rows are as wide as it is.
    for (int16_t y = 0; y < rows; ++y)
        DrawMonoImage(IconBits + y * iIconByteWidth, PREVIEW_X, I16(PreviewY() + y), w, 1);
}

// The preview's frame: a side the cut took away is not drawn, so that what
// is cut shows as open.
void DrawPreviewFrame() {
    const int16_t x1 = PREVIEW_X - 1, y1 = I16(PreviewY() - 1);
    const int16_t x2 = I16(PREVIEW_X + PreviewShownWidth()), y2 = I16(PreviewY() + PreviewShownRows());
    const bool right = PreviewShownWidth() == PixelWidth(), bottom = PreviewShownRows() == iIconPixelHeight;
    const int16_t x_end = right ? x2 : I16(SCREEN_WIDTH - 1), y_end = bottom ? y2 : I16(y2 - 1);
    SetColor(0);
    DrawLine(x1, y1, x_end, y1);
    DrawLine(x1, y1, x1, y_end);
    if (right) DrawLine(x2, y1, x2, y_end);
    if (bottom) DrawLine(x1, y2, x_end, y2);
}

}  // namespace

// ---- Cell sizes ------------------------------------------------------------------------------

int16_t CellWidthFor(uint8_t width, uint8_t height) {
    if (width == 0 || height == 0) return 0;
    const int16_t across = I16(CANVAS_MAX_WIDTH / (8 * width));
    const int16_t down = I16(((iMaxY - 5 * iSystemFontHeight) / height) * 4 / 3);
    return across < down ? across : down;
}

int16_t CanvasCanShow(uint8_t width, uint8_t height) {
    // The preview is cut at the screen's edge and the panel's bottom, so
    // only the cells limit what can be shown.
    return CellWidthFor(width, height) * 3 / 4 == 0 ? 0 : 1;
}

void ComputeCellSize() {
    iCellWidth = CellWidthFor(iIconByteWidth, iIconPixelHeight);
    iCellHeight = I16(iCellWidth * 3 / 4);
}

// ---- Drawing ---------------------------------------------------------------------------------

void DrawCanvas() {
    iCanvasShown = 1;
    ComputeCellSize();
    MouseHide();
    const int16_t top = Top();
    const int16_t cw = iCellWidth, ch = iCellHeight;
    const int16_t w = PixelWidth(), rows = iIconPixelHeight;
    const int16_t right = I16(CANVAS_X + w * cw), bottom = I16(top + rows * ch);

    EraseCanvasArea();

    SetRect(CANVAS_X, top, I16(right - 3), I16(bottom - 3), &CanvasRect);
    SetColor(static_cast<uint8_t>(iBackColor));
    FillBar(CANVAS_X, top, right, bottom);
    DrawRaisedFrame(CANVAS_X, top, right, bottom);

    SetColor(SET_PIXEL_COLOR);
    for (int16_t x = 0; x < w; ++x)
        for (int16_t y = 0; y < rows; ++y)
            if (IconBits[y * iIconByteWidth + x / 8] & PIXEL_MASK[x % 8])
                FillBar(I16(CANVAS_X + x * cw), I16(top + y * ch), I16(CANVAS_X - 1 + (x + 1) * cw),
                        I16(top + (y + 1) * ch - 1));

    if (iGrid) {
        SetColor(GRID_COLOR);
        for (int16_t y = top; y <= bottom; y = I16(y + ch)) DrawLine(CANVAS_X, y, right, y);
        for (int16_t x = CANVAS_X; x <= right; x = I16(x + cw)) DrawLine(x, top, x, bottom);
        SetRasterOp(RASTER_REPLACE);
    }
    DrawInfoPanel();
    MouseShow();
}

void HideCanvas() {
    iCanvasShown = 0;
    CanvasRect = {0, 0, 0, 0};
    MouseHide();
    EraseCanvasArea();
    FillDesktop(PANEL_X1 - PANEL_FRAME, I16(Top() - PANEL_FRAME), PANEL_X2 + PANEL_FRAME,
                I16(PanelBottom() + PANEL_FRAME));
    MouseShow();
}

void DrawInfoPanel() {
    const int16_t h = iSystemFontHeight;
    // A wider document's size and preview passed the panel on the right:
    // the desktop again there, up to the screen's edge.
    FillDesktop(I16(PANEL_X2 + PANEL_FRAME + 1), I16(Top() - PANEL_FRAME), I16(SCREEN_WIDTH - 1),
                I16(PanelBottom() + PANEL_FRAME));
    SetColor(15);
    FillBar(PANEL_X1, Top(), PANEL_X2, PanelBottom());
    DrawRaisedFrame(PANEL_X1, Top(), PANEL_X2, PanelBottom());

    // The name is shown in capitals, in code page 866 like every name, so
    // that a Cyrillic name is not shown half in capitals. The document keeps
    // its name in small letters (the document names itself so).
    SetTextColors(0, 15);
    char shown[FILE_NAME_SIZE];
    std::size_t n = 0;
    for (; n + 1 < sizeof shown && FileName[n] != 0; ++n) shown[n] = UpperCaseChar(FileName[n]);
    shown[n] = 0;
    DrawText(shown, PANEL_TEXT_X, I16(Top() + h / 4));

    const int16_t size_y = I16(Top() + h / 4 + h + 3);
    DrawText(SIZE_LABEL, PANEL_TEXT_X, size_y);
    char size[16];
    std::snprintf(size, sizeof size, "%dx%d", PixelWidth(), static_cast<int>(iIconPixelHeight));
    DrawText(size, I16(PANEL_TEXT_X + 8 * SIZE_LABEL_COLUMNS), size_y);

    DrawPreviewFrame();
    DrawPreview();
}

// ---- The pen ---------------------------------------------------------------------------------

void SetCanvasPixel(int16_t x, int16_t y, int16_t on) {
    uint8_t& byte = IconBits[y * iIconByteWidth + x / 8];
    const uint8_t mask = PIXEL_MASK[x % 8];
    if (on == 1) {
        byte = static_cast<uint8_t>(byte | mask);
        SetColor(SET_PIXEL_COLOR);
    } else {
        byte = static_cast<uint8_t>(byte & ~mask);
        SetColor(static_cast<uint8_t>(iBackColor));
    }
    // With the grid on, the cell's top and left lines are the grid's.
    const int16_t cw = iCellWidth, ch = iCellHeight, top = Top();
    FillBar(I16(CANVAS_X + x * cw + iGrid), I16(top + y * ch + iGrid), I16(CANVAS_X - 1 + (x + 1) * cw),
            I16(top + (y + 1) * ch - 1));
}

void PenStroke(int16_t x, int16_t y, int16_t on) {
    const int16_t n = I16((iPenSize - 1) / 2);
    // Clipped at the icon's edges, never wrapped to the other side.
    const int16_t x1 = x - n < 0 ? 0 : I16(x - n);
    const int16_t x2 = x + n > PixelWidth() - 1 ? I16(PixelWidth() - 1) : I16(x + n);
    const int16_t y1 = y - n < 0 ? 0 : I16(y - n);
    const int16_t y2 = y + n > iIconPixelHeight - 1 ? I16(iIconPixelHeight - 1) : I16(y + n);
    MouseHide();
    for (int16_t px = x1; px <= x2; ++px)
        for (int16_t py = y1; py <= y2; ++py) SetCanvasPixel(px, py, on);
    DrawPreview();
    MouseShow();
}

// ---- Events ----------------------------------------------------------------------------------

namespace {

// The cell under a screen point of the canvas.
int16_t CellX(int16_t x) { return I16((x - CANVAS_X) / iCellWidth); }
int16_t CellY(int16_t y) { return I16((y - Top()) / iCellHeight); }

bool InCanvas(int16_t x, int16_t y) {
    return x >= CanvasRect.x1 && x <= CanvasRect.x2 && y >= CanvasRect.y1 && y <= CanvasRect.y2;
}

// History entry i holds the button `on` (1 left, 0 right) alone.
bool Holds(int16_t i, int16_t on) { return on == 1 ? IsLeftPressed(i) != 0 : IsRightPressed(i) != 0; }

}  // namespace

void PenLine(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t on) {
    const int16_t n = I16((iPenSize - 1) / 2);
    const int16_t last_x = I16(PixelWidth() - 1), last_y = I16(iIconPixelHeight - 1);
    const int dx = x1 > x0 ? x1 - x0 : x0 - x1, sx = x0 < x1 ? 1 : -1;
    const int dy = y1 > y0 ? y0 - y1 : y1 - y0, sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    int x = x0, y = y0;
    MouseHide();
    // Bresenham's walk from (x0, y0) to (x1, y1): every cell of the line gets
    // the pen. The pen is clipped at the icon's edges, never wrapped.
    for (bool first = true;; first = false) {
        for (int px = x - n; px <= x + n; ++px)
            for (int py = y - n; py <= y + n; ++py) {
                if (px < 0 || py < 0 || px > last_x || py > last_y) continue;
                const bool set = (IconBits[py * iIconByteWidth + px / 8] & PIXEL_MASK[px % 8]) != 0;
                // Cells already as the pen leaves them are drawn again only
                // under the first stamp, as a single press always did.
                if (set == (on == 1) && !first) continue;
                if (set != (on == 1)) NoteStrokeChange();
                SetCanvasPixel(I16(px), I16(py), on);
            }
        if (x == x1 && y == y1) break;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
    DrawPreview();
    MouseShow();
}

int16_t CanvasEvent() {
    if (iLevel > 0) return 0;
    if (iIsMouse[0] != 1) return HistoryKey();
    if (IsWheelTurned(0)) return 0;
    const int16_t on = IsLeftPressed(0) ? 1 : IsRightPressed(0) ? 0 : -1;
    if (on < 0) {
        // Both buttons up: the stroke, if any, is over.
        if (iLeftButton[0] == 0 && iRightButton[0] == 0) EndStroke();
        return 0;
    }
    if (!iCanvasShown || !PointInRect(&CanvasRect)) return 0;
    const int16_t x = CellX(iMouseX[0]), y = CellY(iMouseY[0]);
    // A press that no held button led up to starts a new stroke; one that
    // follows a report of the same button held continues it (after leaving
    // the canvas too, so that press to release stays one step).
    if (!Holds(1, on)) EndStroke();
    BeginStroke();
    // The pointer jumps between reports: the line from the previous report's
    // cell joins them, when that report was on the canvas with the same
    // button held.
    if (Holds(1, on) && InCanvas(iMouseX[1], iMouseY[1]))
        PenLine(CellX(iMouseX[1]), CellY(iMouseY[1]), x, y, on);
    else
        PenLine(x, y, x, y, on);
    return 1;
}
