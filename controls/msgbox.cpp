// The message box, the ask box and their text layout.
//
// Sections: layout; the boxes; printf entry points.
#include "controls/msgbox.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "controls/topmenu.h"
#include "core/dispatch.h"
#include "core/frames.h"
#include "core/int16.h"
#include "core/levels.h"
#include "core/resources.h"
#include "core/startup.h"
#include "input/events.h"
#include "input/mouse.h"

namespace {
constexpr char TAB = '\t';
constexpr int16_t INT16_LIMIT = 0x7FFF;
}  // namespace

// ---- Layout ------------------------------------------------------------------------------------

int16_t MeasureText(const char* text, int16_t width) {
    int32_t col = 0;
    for (const char* p = text; *p != 0 && col < INT16_LIMIT; ++p)
        col = *p == TAB ? (col / TAB_COLUMNS + 1) * TAB_COLUMNS : col + 1;
    col += 1;  // the terminating zero
    const int32_t size = col + (width > 0 ? col / width : 0);
    return I16(size > INT16_LIMIT ? INT16_LIMIT : size);
}

int16_t ExpandTabs(const char* source, char* destination, int16_t size) {
    int16_t out = 0;
    for (const char* p = source;; ++p) {
        if (*p == 0) break;
        int16_t n = 1;
        char c = *p;
        if (c == TAB) {
            n = I16(TAB_COLUMNS - out % TAB_COLUMNS);
            c = ' ';
        }
        if (out + n >= size) {
            destination[out] = 0;
            return 0;
        }
        for (int16_t i = 0; i < n; ++i) destination[out++] = c;
    }
    destination[out] = 0;
    return 1;
}

int16_t ScanToken(const char* text) {
    if (*text == 0) return 0;
    const bool spaces = *text == ' ';
    int16_t n = 0;
    while (text[n] != 0 && (text[n] == ' ') == spaces) ++n;
    return n;
}

int16_t InsertLineBreak(char* text, int16_t at, int16_t size) {
    const int16_t length = I16(std::strlen(text));
    if (length + 2 > size) return 0;  // the text, its zero and the new one
    std::memmove(text + at + 1, text + at, static_cast<size_t>(length - at + 1));
    text[at] = 0;
    return 1;
}

int16_t WrapText(const char* source, char* destination, int16_t width, int16_t size) {
    if (!ExpandTabs(source, destination, size)) return 0;
    int16_t lines = 1;
    int16_t line_start = 0;
    int16_t line_len = 0;
    // The break that ends a line is a zero inside the text; the scan goes on
    // behind it, so positions are counted from line_start.
    for (;;) {
        const int16_t prev = line_len;
        const int16_t t = ScanToken(destination + line_start + prev);
        if (t == 0) break;
        line_len = I16(prev + t);
        if (line_len <= width) continue;
        if (prev > 0) {
            if (!InsertLineBreak(destination + line_start, prev, I16(size - line_start))) return 0;
            line_start = I16(line_start + prev + 1);
            line_len = t;
            ++lines;
            if (line_len <= width) continue;
        }
        while (line_len > width) {
            if (!InsertLineBreak(destination + line_start, width, I16(size - line_start))) return 0;
            line_start = I16(line_start + width + 1);
            line_len = I16(line_len - width);
            ++lines;
        }
    }
    return lines;
}

// ---- The boxes ------------------------------------------------------------------------------------

namespace {

char LayoutBuffer[BOX_TEXT_SIZE];

enum class BoxKind { Ask, Message };

// Pushes the box's level, saves the screen and draws the panel and its
// text. 0 when the screen could not be saved (the level is given back).
int16_t OpenBox(const char* text, const char* too_long) {
    iModalBox = 1;
    if (MeasureText(text, BOX_TEXT_WIDTH) > BOX_TEXT_SIZE) FatalExit(too_long);
    const int16_t lines = WrapText(text, LayoutBuffer, BOX_TEXT_WIDTH, BOX_TEXT_SIZE);
    if (lines == 0) FatalExit(too_long);
    const int16_t fh = iSystemFontHeight, cw = iSystemFontWidth, H = iMaxY;
    const int16_t m = I16(3 * fh / 4);
    const int16_t h = I16(m + fh * lines + (fh + 2 * m + 3));
    const int16_t half = I16(h / 2);
    PushPath();
    Rect& box = LevelBox[iLevel];
    SetRect(BOX_LEFT, I16(H / 2 - half), BOX_RIGHT, I16(H / 2 + half), &box);
    if (!SaveLevelArea(&box)) {
        // Nothing is up: the other levels' controls must not stay inert.
        iModalBox = 0;
        return 0;
    }
    if (pStdCursor != nullptr) SetPointerShape(pStdCursor);
    MouseHide();
    DrawPanel(box.x1, box.y1, box.x2, box.y2);
    DrawTextLines(I16(box.x1 + 3 * cw), I16(box.y1 + m), lines, LayoutBuffer);
    return 1;
}

int16_t ButtonRowY() {
    const int16_t fh = iSystemFontHeight;
    return I16(LevelBox[iLevel].y2 - 3 * fh / 4 - fh - 3);
}

}  // namespace

int16_t WaitForOkOrCancel() {
    for (;;) {
        if (!TakeEvent()) continue;
        const int16_t r = TMEvent();
        if (r == TM_OK || r == TM_CANCEL) {
            MarkEventHandled();
            return r == TM_OK ? 1 : 0;
        }
        FocusKeys();
        MarkEventHandled();
    }
}

int16_t AskBox(const char* text) {
    if (!OpenBox(text, "Too long string in AskBox\n")) return 0;
    DefineOkCancelButtons(ButtonRowY(), TM_CLOSE);
    SetFocus(FOCUS_TM, 0, 0);
    MouseShow();
    return WaitForOkOrCancel();
}

int16_t MessageBox(const char* text) {
    if (!OpenBox(text, "Too long string in MessageBox\n")) return 0;
    const char* ok = ButtonTexts[0];
    iTMIndex = 0;
    DefineTMButton(I16(316 - 4 * static_cast<int>(std::strlen(ok))), ButtonRowY(), ok, TM_CLOSE);
    SelectTMButton(0);
    MouseShow();
    for (;;) {
        if (!TakeEvent()) continue;
        const int16_t r = TMEvent();
        MarkEventHandled();
        if (r == TM_OK || r == TM_CANCEL) return r;
    }
}

// ---- Printf entry points ------------------------------------------------------------------------

namespace {

char FormatBuffer[BOX_TEXT_SIZE];

// Formats into FormatBuffer, never past it. A text that would not fit ends
// the program with the box's too-long message, as an overlong plain text does.
void FormatBoxText(const char* too_long, const char* format, va_list args) {
    va_list probe;
    va_copy(probe, args);
    const int needed = std::vsnprintf(nullptr, 0, format, probe);
    va_end(probe);
    std::memset(FormatBuffer, 0, sizeof FormatBuffer);
    if (needed >= BOX_TEXT_SIZE) FatalExit(too_long);
    if (std::vsnprintf(FormatBuffer, sizeof FormatBuffer, format, args) < 0) FormatBuffer[0] = 0;
    if (pStdCursor != nullptr) SetPointerShape(pStdCursor);
}

}  // namespace

int16_t AskBoxPrintf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    FormatBoxText("Too long string in AskBox\n", format, args);
    va_end(args);
    return AskBox(FormatBuffer) != 0 ? 1 : 0;
}

int16_t MessageBoxPrintf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    FormatBoxText("Too long string in MessageBox\n", format, args);
    va_end(args);
    return MessageBox(FormatBuffer);
}
