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

// The glyph table as one DrawText call sees it, in locals. glyph(ch, r) is
// the byte at table + ch * stride + first row + r: a ROM table wraps inside
// its segment; a buffer yields 0 (paper) beyond its end.
struct GlyphView {
    const uint8_t* base;
    uint32_t length;   // bytes readable from base (ROM: up to the segment end)
    bool rom;
    uint16_t rom_offset;
    uint32_t stride, first;

    GlyphView()
        : base(bFontInRom ? machine::bios::RomBase() + iRomOffset : pGlyphs),
          length(bFontInRom ? 0x10000u - iRomOffset : lGlyphLength),
          rom(bFontInRom),
          rom_offset(iRomOffset),
          stride(static_cast<uint8_t>(iGlyphStride)),
          first(static_cast<uint16_t>(iFirstRow)) {}

    uint8_t At(uint8_t ch, int r) const {
        uint32_t index = ch * stride + first + static_cast<uint32_t>(r);
        if (index < length) return base[index];
        if (rom) return machine::bios::RomByte(static_cast<uint16_t>(rom_offset + index));
        return 0;
    }
    // The glyph's rows r0 .. r0 + count - 1 as a pointer, when they lie
    // wholly inside the table without a wrap; else null.
    const uint8_t* Rows(uint8_t ch, int r0, int count) const {
        uint32_t index = ch * stride + first + static_cast<uint32_t>(r0);
        return index + static_cast<uint32_t>(count) <= length ? base + index : nullptr;
    }
};

inline uint8_t RotateRight(uint8_t v, int n) {
    return n ? static_cast<uint8_t>((v >> n) | (v << (8 - n))) : v;
}

// Character columns are written in batches: up to BYTES_PER_LINE columns of
// up to ROW_BATCH rows, so the gathered values fit a fixed scratch table. Within a
// batch the writes go column by column, as the drawing loop does them.
constexpr int ROW_BATCH = 64;
constexpr int COLUMN_BATCH = BYTES_PER_LINE;

// Writes columns k0 .. k_end - 1 of a string starting at byte b, column k
// taking value(k, r) in row r (the adapter's registers already set up).
template <class Value>
void WriteTextColumns(uint16_t seg, uint16_t b, int k0, int k_end, int rows, Value value) {
    static uint8_t scratch[COLUMN_BATCH][ROW_BATCH];
    if (rows > ROW_BATCH) {
        // Tall metrics: one column at a time, in pieces of ROW_BATCH rows.
        for (int k = k0; k < k_end; ++k)
            for (int r0 = 0; r0 < rows; r0 += ROW_BATCH) {
                const int count = rows - r0 < ROW_BATCH ? rows - r0 : ROW_BATCH;
                machine::vga::WriteSeries(seg, static_cast<uint16_t>(b + k + r0 * BYTES_PER_LINE), BYTES_PER_LINE,
                                          count, value(k, r0, count, scratch[0]));
            }
        return;
    }
    const uint8_t* columns[COLUMN_BATCH];
    for (int kb = k0; kb < k_end; kb += COLUMN_BATCH) {
        const int n = k_end - kb < COLUMN_BATCH ? k_end - kb : COLUMN_BATCH;
        for (int i = 0; i < n; ++i) columns[i] = value(kb + i, 0, rows, scratch[i]);
        machine::vga::WriteColumns(seg, static_cast<uint16_t>(b + kb), n, BYTES_PER_LINE, rows, columns);
    }
}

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
    const GlyphView font;
    const uint16_t seg = iTargetSeg;
    const int rows = iFontRows;
    const uint16_t b = static_cast<uint16_t>(y * BYTES_PER_LINE + (x >> 3));
    const int s = x & 7;
    const uint8_t F = static_cast<uint8_t>(0xFF >> s);
    const uint8_t L = static_cast<uint8_t>(~F);
    const uint8_t H = static_cast<uint8_t>(0xFF << s);
    int n = 0;
    while (str[n]) ++n;

    SetSeqReg(SEQ_MAP_MASK, 0x0F);
    if (s == 0) {
        SetGCReg(GC_BIT_MASK, 0xFF);
        SetGCReg(GC_DATA_ROTATE, RASTER_XOR);
        SetGCReg(GC_MODE, 0);
        SetGCReg(GC_SET_RESET, 0);
        SetGCReg(GC_ENABLE_SET_RESET, static_cast<uint8_t>(~bDiff));
        vga::ReadByte(iOffScreenSeg, PAPER_BYTE_OFFSET);
        // Each glyph row is written as it stands: one write per byte.
        WriteTextColumns(seg, b, 0, n, rows, [&](int k, int r0, int count, uint8_t* scratch) {
            if (const uint8_t* direct = font.Rows(str[k], r0, count)) return direct;
            for (int i = 0; i < count; ++i) scratch[i] = font.At(str[k], r0 + i);
            return static_cast<const uint8_t*>(scratch);
        });
        return;
    }

    if (n == 0) return;
    // First column: paper from x on, then the first glyph's ink.
    SetGCReg(GC_MODE, 2);
    SetGCReg(GC_DATA_ROTATE, 0x00);
    vga::OutByte(machine::vga::GC_INDEX, GC_BIT_MASK);
    uint16_t at = b;
    for (int r = 0; r < rows; ++r, at = static_cast<uint16_t>(at + BYTES_PER_LINE)) {
        vga::OutByte(machine::vga::GC_DATA, F);
        vga::ReadByte(seg, at);
        vga::WriteByte(seg, at, bPaper);
        vga::OutByte(machine::vga::GC_DATA, RotateRight(font.At(str[0], r), s) & F);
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
    WriteTextColumns(seg, b, 1, n, rows, [&](int k, int r0, int count, uint8_t* scratch) {
        const uint8_t* cur = font.Rows(str[k], r0, count);
        const uint8_t* prev = font.Rows(str[k - 1], r0, count);
        const uint8_t head = H, tail = static_cast<uint8_t>(~H);  // locals: scratch may alias
        if (cur && prev) {
            for (int i = 0; i < count; ++i) scratch[i] = static_cast<uint8_t>((cur[i] & head) | (prev[i] & tail));
        } else {
            for (int i = 0; i < count; ++i)
                scratch[i] = static_cast<uint8_t>((font.At(str[k], r0 + i) & H) |
                                                  (font.At(str[k - 1], r0 + i) & ~H));
        }
        return static_cast<const uint8_t*>(scratch);
    });

    // Last column: the first s pixels take the tail of the last glyph.
    const uint8_t last = str[n - 1];
    SetGCReg(GC_MODE, 2);
    SetGCReg(GC_DATA_ROTATE, 0x00);
    vga::OutByte(machine::vga::GC_INDEX, GC_BIT_MASK);
    at = static_cast<uint16_t>(b + n);
    for (int r = 0; r < rows; ++r, at = static_cast<uint16_t>(at + BYTES_PER_LINE)) {
        vga::OutByte(machine::vga::GC_DATA, L);
        vga::ReadByte(seg, at);
        vga::WriteByte(seg, at, bPaper);
        vga::OutByte(machine::vga::GC_DATA, RotateRight(font.At(last, r), s) & L);
        vga::ReadByte(seg, at);
        vga::WriteByte(seg, at, bInk);
    }
}
