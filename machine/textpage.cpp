// The text page of mode 3 and the BIOS teletype that writes it.
#include "machine/textpage.h"

#include "machine/rom_fonts.h"
#include "machine/vga.h"

namespace machine::textpage {

namespace {

constexpr uint8_t BLANK = ' ';
constexpr uint8_t BELL = 0x07;
constexpr uint8_t BACKSPACE = 0x08;
constexpr uint8_t LINE_FEED = 0x0A;
constexpr uint8_t CARRIAGE_RETURN = 0x0D;

// Indexed [row][column]; Teletype keeps the cursor inside the page, since writing past column 79
// and a line feed on row 24 both bring it back in.
Cell g_cells[ROWS][COLUMNS];
int g_column = 0;
int g_row = 0;
bool g_dirty = true;

void BlankRow(int row) {
    for (Cell& c : g_cells[row]) c = {BLANK, DEFAULT_ATTRIBUTE};
}

// The column stays where it is. On the last row the cursor stays on row 24 while rows 1 to 24 move
// up one and row 24 is blanked in the default attribute.
void LineFeed() {
    if (g_row < ROWS - 1) {
        ++g_row;
        return;
    }
    for (int r = 0; r + 1 < ROWS; ++r)
        for (int c = 0; c < COLUMNS; ++c) g_cells[r][c] = g_cells[r + 1][c];
    BlankRow(ROWS - 1);
}

}  // namespace

void Clear() {
    for (int r = 0; r < ROWS; ++r) BlankRow(r);
    g_column = g_row = 0;
    g_dirty = true;
}

void Teletype(uint8_t byte) {
    switch (byte) {
    case BELL: return;
    // Moves the cursor only: the character stays in its cell and the page is not marked changed.
    case BACKSPACE:
        if (g_column > 0) --g_column;
        return;
    case CARRIAGE_RETURN: g_column = 0; return;
    case LINE_FEED: LineFeed(); break;
    default:
        // Only the character byte is replaced; the cell keeps the attribute it already had.
        g_cells[g_row][g_column].character = byte;
        // Writing in column 79 sends the cursor to column 0 of the next row, and scrolls the page
        // when that row is the last one.
        if (++g_column == COLUMNS) {
            g_column = 0;
            LineFeed();
        }
        break;
    }
    g_dirty = true;
}

Cell CellAt(int column, int row) {
    if (column < 0 || column >= COLUMNS || row < 0 || row >= ROWS) return {BLANK, DEFAULT_ATTRIBUTE};
    return g_cells[row][column];
}

void PutCell(int column, int row, Cell cell) {
    if (column < 0 || column >= COLUMNS || row < 0 || row >= ROWS) return;
    g_cells[row][column] = cell;
    g_dirty = true;
}

int CursorColumn() { return g_column; }
int CursorRow() { return g_row; }

void ToColorIndices(uint8_t* out) {
    for (int y = 0; y < PICTURE_HEIGHT; ++y) {
        const int row = y / CELL_HEIGHT, line = y % CELL_HEIGHT;
        for (int column = 0; column < COLUMNS; ++column) {
            const Cell cell = g_cells[row][column];
            const uint8_t bits = rom_fonts::FONT_8X16[cell.character * CELL_HEIGHT + line];
            const uint8_t fore = cell.attribute & 0x0F;
            // An attribute of 9Eh gives foreground 14 and background 1; in 8Eh the set bit 7 is
            // dropped, so it gives background 0.
            const uint8_t back = (cell.attribute >> 4) & 0x07;  // bit 7 blinks; it is not shown
            // Bit 7 of the glyph row is the leftmost of the cell's 8 pixels.
            for (int b = 0; b < CELL_WIDTH; ++b) *out++ = (bits & (0x80 >> b)) ? fore : back;
        }
    }
}

void ToRgb(uint32_t* out) {
    // One static buffer of 640 x 400 indices, shared by every call.
    static uint8_t indices[PICTURE_WIDTH * PICTURE_HEIGHT];
    ToColorIndices(indices);
    for (uint8_t index : indices) *out++ = 0xFF000000u | vga::DEFAULT_PALETTE[index];
}

bool TakeDirty() {
    const bool dirty = g_dirty;
    g_dirty = false;
    return dirty;
}

}  // namespace machine::textpage
