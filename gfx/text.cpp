// Text output. Aligned text costs one frame-buffer write per glyph row: the
// adapter XORs the glyph into the latched paper in the planes where ink and
// paper differ (set/reset keeps the others at paper). Unaligned text lets the
// adapter's rotator do the shift, so only the first and last byte columns of
// a string need read-modify-writes.
//
// Sections: font descriptor and glyph fetch, colours, DrawText.
#include "gfx/text.h"

#include "gfx/display.h"
#include "gfx/draw.h"
#include "machine/vga.h"

namespace vga = machine::vga;

namespace {

// ---- font descriptor and glyph fetch ----

// The glyph table: a buffer with its length, or the ROM from rom_offset.
const uint8_t* pGlyphs = nullptr;
uint32_t lGlyphLength = 0;
bool bFontInRom = false;
uint16_t iRomOffset = 0;

int16_t iGlyphStride = 16;
int16_t iFirstRow = 0;
int16_t iFontRows = 16;

uint8_t bInk = 0;
uint8_t bPaper = 0;
uint8_t bDiff = 0;

// glyph(ch, r): the byte at table + ch * stride + first row + r. A ROM table
// wraps inside its segment; a buffer yields 0 (paper) beyond its end.
inline uint8_t Glyph(uint8_t ch, int r) {
    uint32_t index = uint32_t{ch} * static_cast<uint8_t>(iGlyphStride) +
                     static_cast<uint16_t>(iFirstRow) + static_cast<uint32_t>(r);
    if (bFontInRom) return machine::bios::RomByte(static_cast<uint16_t>(iRomOffset + index));
    return index < lGlyphLength ? pGlyphs[index] : 0;
}

inline uint8_t RotateRight(uint8_t v, int n) {
    return n ? static_cast<uint8_t>((v >> n) | (v << (8 - n))) : v;
}

// Rows are drawn in batches of this many so the values fit on the stack.
constexpr int ROW_BATCH = 64;

}  // namespace

void SetFont(const uint8_t* glyphs, uint32_t length) {
    pGlyphs = glyphs;
    lGlyphLength = glyphs ? length : 0;
    bFontInRom = false;
}

void SetFont(machine::bios::FarPtr rom_glyphs) {
    // Linear address relative to the ROM segment; only C000h..CFFFh is ROM.
    int32_t linear = (int32_t{rom_glyphs.segment} - machine::bios::ROM_SEGMENT) * 16 + rom_glyphs.offset;
    if (linear < 0 || linear > 0xFFFF) {
        SetFont(nullptr, 0);
        return;
    }
    bFontInRom = true;
    iRomOffset = static_cast<uint16_t>(linear);
    pGlyphs = nullptr;
    lGlyphLength = 0;
}

void SetFontMetrics(int16_t stride, int16_t first_row, int16_t rows) {
    iGlyphStride = stride;
    iFirstRow = first_row;
    iFontRows = rows;
}

// ---- colours ----

void SetTextColors(uint8_t ink, uint8_t paper) {
    SetSeqReg(SEQ_MAP_MASK, 0xFF);
    SetGCReg(GC_BIT_MASK, 0xFF);
    SetGCReg(GC_MODE, 2);
    SetGCReg(GC_DATA_ROTATE, 0x00);
    bInk = ink;
    bPaper = paper;
    vga::WriteByte(iOffScreenSeg, PAPER_BYTE_OFFSET, paper);
    bDiff = ink ^ paper;
}

uint8_t TextInk() { return bInk; }
uint8_t TextPaper() { return bPaper; }
uint8_t TextColorDifference() { return bDiff; }

// ---- DrawText ----

void DrawText(const char* text, int16_t x, int16_t y) {
    if (!text) return;
    const auto* str = reinterpret_cast<const uint8_t*>(text);
    const uint16_t seg = iTargetSeg;
    const int rows = iFontRows;
    const uint16_t b = static_cast<uint16_t>(y * BYTES_PER_LINE + (x >> 3));
    const int s = x & 7;
    const uint8_t F = static_cast<uint8_t>(0xFF >> s);
    const uint8_t L = static_cast<uint8_t>(~F);
    const uint8_t H = static_cast<uint8_t>(0xFF << s);
    uint8_t values[ROW_BATCH];

    SetSeqReg(SEQ_MAP_MASK, 0x0F);
    if (s == 0) {
        SetGCReg(GC_BIT_MASK, 0xFF);
        SetGCReg(GC_DATA_ROTATE, RASTER_XOR);
        SetGCReg(GC_MODE, 0);
        SetGCReg(GC_SET_RESET, 0);
        SetGCReg(GC_ENABLE_SET_RESET, static_cast<uint8_t>(~bDiff));
        vga::ReadByte(iOffScreenSeg, PAPER_BYTE_OFFSET);
        for (int k = 0; str[k]; ++k) {
            const uint16_t column = static_cast<uint16_t>(b + k);
            for (int r0 = 0; r0 < rows; r0 += ROW_BATCH) {
                const int count = rows - r0 < ROW_BATCH ? rows - r0 : ROW_BATCH;
                for (int i = 0; i < count; ++i) values[i] = Glyph(str[k], r0 + i);
                vga::WriteSeries(seg, static_cast<uint16_t>(column + r0 * BYTES_PER_LINE),
                                 BYTES_PER_LINE, count, values);
            }
        }
        return;
    }

    if (!str[0]) return;
    // First column: paper from x on, then the first glyph's ink.
    SetGCReg(GC_MODE, 2);
    SetGCReg(GC_DATA_ROTATE, 0x00);
    vga::OutByte(machine::vga::GC_INDEX, GC_BIT_MASK);
    uint16_t at = b;
    for (int r = 0; r < rows; ++r, at = static_cast<uint16_t>(at + BYTES_PER_LINE)) {
        vga::OutByte(machine::vga::GC_DATA, F);
        vga::ReadByte(seg, at);
        vga::WriteByte(seg, at, bPaper);
        vga::OutByte(machine::vga::GC_DATA, RotateRight(Glyph(str[0], r), s) & F);
        vga::ReadByte(seg, at);
        vga::WriteByte(seg, at, bInk);
    }

    // Middle columns: the tail of the previous glyph and the head of the
    // current one, shifted into place by the rotator, one write a row.
    SetGCReg(GC_MODE, 0);
    SetGCReg(GC_DATA_ROTATE, static_cast<uint8_t>(RASTER_XOR + s));
    SetGCReg(GC_BIT_MASK, 0xFF);
    SetGCReg(GC_SET_RESET, 0);
    SetGCReg(GC_ENABLE_SET_RESET, static_cast<uint8_t>(~bDiff));
    vga::ReadByte(iOffScreenSeg, PAPER_BYTE_OFFSET);
    int k = 1;
    for (; str[k]; ++k) {
        const uint16_t column = static_cast<uint16_t>(b + k);
        for (int r0 = 0; r0 < rows; r0 += ROW_BATCH) {
            const int count = rows - r0 < ROW_BATCH ? rows - r0 : ROW_BATCH;
            for (int i = 0; i < count; ++i)
                values[i] = static_cast<uint8_t>((Glyph(str[k], r0 + i) & H) |
                                                 (Glyph(str[k - 1], r0 + i) & ~H));
            vga::WriteSeries(seg, static_cast<uint16_t>(column + r0 * BYTES_PER_LINE),
                             BYTES_PER_LINE, count, values);
        }
    }

    // Last column: the first s pixels take the tail of the last glyph.
    const uint8_t last = str[k - 1];
    SetGCReg(GC_MODE, 2);
    SetGCReg(GC_DATA_ROTATE, 0x00);
    vga::OutByte(machine::vga::GC_INDEX, GC_BIT_MASK);
    at = static_cast<uint16_t>(b + k);
    for (int r = 0; r < rows; ++r, at = static_cast<uint16_t>(at + BYTES_PER_LINE)) {
        vga::OutByte(machine::vga::GC_DATA, L);
        vga::ReadByte(seg, at);
        vga::WriteByte(seg, at, bPaper);
        vga::OutByte(machine::vga::GC_DATA, RotateRight(Glyph(last, r), s) & L);
        vga::ReadByte(seg, at);
        vga::WriteByte(seg, at, bInk);
    }
}
