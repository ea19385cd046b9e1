// The toolkit's two modal boxes: the message box (one "  Ok  " button) and
// the ask box ("  Ok  " and "Cancel"), with their printf-style entry points
// and the text layout they use.
//
// Each box pushes a level of its own, centres a 329-pixel-wide panel on the
// screen, wraps its text into lines of BOX_TEXT_WIDTH columns and runs its own
// event loop until a button is activated; the main loop waits meanwhile.
//
// Both the formatted text and the wrapped text live in buffers of
// BOX_TEXT_SIZE bytes. Formatting is cut at the buffer's end, and a text whose
// wrapped form would not fit is refused like a text that is too long, so
// nothing is ever written past either buffer.
#pragma once

#include <cstdint>

constexpr int16_t BOX_TEXT_WIDTH = 35;   // the wrap width in characters
constexpr int16_t BOX_TEXT_SIZE = 456;   // formatted and wrapped text, bytes
constexpr int16_t TAB_COLUMNS = 8;
constexpr int16_t BOX_LEFT = 155;        // the panel's x range
constexpr int16_t BOX_RIGHT = 483;

// 1 for "  Ok  ", 0 for "Cancel" or when the box could not be opened.
int16_t AskBoxPrintf(const char* format, ...);
// TM_OK, or 0 when the box could not be opened.
int16_t MessageBoxPrintf(const char* format, ...);

int16_t AskBox(const char* text);
int16_t MessageBox(const char* text);

// The event loop of a box with an Ok and Cancel pair that close it (the ask
// box, the critical-error box): 1 for Ok, 0 for Cancel.
int16_t WaitForOkOrCancel();

// The estimated size of the wrapped text in bytes.
int16_t MeasureText(const char* text, int16_t width);
// Copies with tabs expanded to the next multiple of 8 columns, counted from
// the start of the whole text. `size` bounds the destination: 1, or 0 when
// the expansion (with its zero) would not fit (the destination then holds a
// cut, zero-terminated text).
int16_t ExpandTabs(const char* source, char* destination, int16_t size);
// The lines, zero-terminated one after the other, into `destination` of
// `size` bytes; returns their number (at least 1), or 0 when they would not
// fit into `size` bytes.
int16_t WrapText(const char* source, char* destination, int16_t width,
                 int16_t size = BOX_TEXT_SIZE);
// The length of the token at `text`: a run of spaces or a run of other
// characters; 0 at the terminating zero.
int16_t ScanToken(const char* text);
// Shifts the rest of the text (with its zero) one byte right and writes a zero
// at `at`; 0 when the text already fills `size` bytes.
int16_t InsertLineBreak(char* text, int16_t at, int16_t size);
