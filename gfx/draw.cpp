// Planar drawing primitives. Every primitive programs, at its start, each
// register it relies on and restores none; a pixel outside the Bit Mask keeps
// its colour because the byte is read first (loading the latches) and then
// written.
//
// Sections: drawing state and registers, SetFillPattern, DrawLine, FillBar.
#include "gfx/draw.h"

#include <utility>

#include "gfx/display.h"
#include "machine/vga.h"

namespace vga = machine::vga;

const uint8_t PIXEL_MASK[8] = {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01};
const uint8_t LEFT_EDGE_MASK[8] = {0xFF, 0x7F, 0x3F, 0x1F, 0x0F, 0x07, 0x03, 0x01};
const uint8_t RIGHT_EDGE_MASK[8] = {0x80, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC, 0xFE, 0xFF};

namespace {

// ---- drawing state and registers ----

uint8_t bColor = 0;
uint8_t bFillMode = 0;
uint8_t bRasterOp = RASTER_REPLACE;
uint8_t FillPattern[FILL_PATTERN_BYTES] = {
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
uint8_t bPatternColor1 = 0;
uint8_t bPatternColor0 = 0;

// Pattern index of a pixel: its row in the pattern and the parity of its
// byte column. Negative coordinates address like their 16-bit wrap.
inline int PatternIndex(int x, int y) { return (y & 15) * 2 + ((x >> 3) & 1); }

inline uint16_t ByteOffset(int x, int y) {
    return static_cast<uint16_t>(y * BYTES_PER_LINE + (x >> 3));
}

}  // namespace

void SetColor(uint8_t color) { bColor = color; }
void SetFillMode(uint8_t mode) { bFillMode = mode; }
void SetRasterOp(uint8_t op) { bRasterOp = op; }

// ---- SetFillPattern ----

void SetFillPattern(const uint8_t* pattern, uint8_t color1, uint8_t color0) {
    bPatternColor1 = color1;
    bPatternColor0 = color0;
    const uint16_t seg = iOffScreenSeg;
    // Every tile pixel colour0 first.
    SetGCReg(GC_SET_RESET, 0);
    SetGCReg(GC_ENABLE_SET_RESET, 0xF0);
    SetGCReg(GC_BIT_MASK, 0xFF);
    SetGCReg(GC_MODE, 2);
    SetSeqReg(SEQ_MAP_MASK, 0x0F);
    SetGCReg(GC_DATA_ROTATE, 0x00);
    vga::WriteRepeat(seg, FILL_TILE_OFFSET, 1, FILL_PATTERN_BYTES, color0);
    // Then, in the planes where the colours differ, the pattern bits XORed
    // into colour0 turn the 1 bits into colour1.
    SetGCReg(GC_MODE, 0);
    SetSeqReg(SEQ_MAP_MASK, static_cast<uint8_t>(color0 ^ color1));
    SetGCReg(GC_DATA_ROTATE, RASTER_XOR);
    vga::ReadByte(seg, FILL_TILE_OFFSET);
    for (int k = 0; k < FILL_PATTERN_BYTES; ++k) FillPattern[k] = pattern[k];
    vga::WriteSeries(seg, FILL_TILE_OFFSET, 1, FILL_PATTERN_BYTES, FillPattern);
}

// ---- DrawLine ----

void DrawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    const uint16_t seg = iTargetSeg;
    SetGCReg(GC_DATA_ROTATE, bRasterOp);
    SetGCReg(GC_MODE, 2);
    SetSeqReg(SEQ_MAP_MASK, 0x0F);

    int ax = x1, ay = y1, bx = x2, by = y2;
    if (ay > by) {  // always from the upper end
        std::swap(ax, bx);
        std::swap(ay, by);
    }
    const int dy = by - ay;
    const int dx = bx >= ax ? bx - ax : ax - bx;
    const bool rightwards = bx >= ax;
    const bool x_major = dx >= dy;
    const int major = x_major ? dx : dy;
    const int minor = x_major ? dy : dx;

    uint16_t offset = ByteOffset(ax, ay);
    uint8_t mask = PIXEL_MASK[ax & 7];
    int p = PatternIndex(ax, ay);

    auto step_x = [&] {
        if (rightwards) {
            mask = static_cast<uint8_t>(mask >> 1);
            if (mask == 0) {
                mask = 0x80;
                ++offset;
                p ^= 1;
            }
        } else {
            mask = static_cast<uint8_t>(mask << 1);
            if (mask == 0) {
                mask = 0x01;
                --offset;
                p ^= 1;
            }
        }
    };
    auto step_y = [&] {
        offset = static_cast<uint16_t>(offset + BYTES_PER_LINE);
        p = (p + 2) & (FILL_PATTERN_BYTES - 1);
    };

    vga::OutByte(machine::vga::GC_INDEX, GC_BIT_MASK);
    int shown_mask = -1;
    int err = major;
    for (int i = 0; i <= major; ++i) {
        if (x_major || mask != shown_mask) {
            vga::OutByte(machine::vga::GC_DATA, mask);
            shown_mask = mask;
        }
        uint8_t color = bColor;
        if (bFillMode) color = (FillPattern[p] & mask) ? bPatternColor1 : bPatternColor0;
        vga::ReadByte(seg, offset);
        vga::WriteByte(seg, offset, color);
        err -= minor;
        if (err <= 0) {
            if (x_major) step_y(); else step_x();
            err += major;
        }
        if (x_major) step_x(); else step_y();
    }
}

// ---- FillBar ----

void FillBar(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    const uint16_t seg = iTargetSeg;
    SetSeqReg(SEQ_MAP_MASK, 0x0F);
    SetGCReg(GC_DATA_ROTATE, 0x00);
    SetGCReg(GC_MODE, 2);

    const int n = (x2 >> 3) - (x1 >> 3) + 1;
    const int rows = y2 - y1 + 1;
    if (n < 1 || rows < 1) return;  // outside the contract: draw nothing
    const int m = n - 2;
    uint8_t left = LEFT_EDGE_MASK[x1 & 7];
    const uint8_t right = RIGHT_EDGE_MASK[x2 & 7];
    if (n == 1) left &= right;
    const uint16_t first = ByteOffset(x1, y1);

    if (!bFillMode) {
        SetGCReg(GC_BIT_MASK, left);
        vga::ModifyRepeat(seg, first, BYTES_PER_LINE, rows, bColor);
        if (n > 1 && m > 0) {
            SetGCReg(GC_BIT_MASK, 0xFF);
            uint16_t row = static_cast<uint16_t>(first + 1);
            for (int r = 0; r < rows; ++r, row = static_cast<uint16_t>(row + BYTES_PER_LINE))
                vga::WriteRepeat(seg, row, 1, m, bColor);
        }
        if (n > 1) {
            SetGCReg(GC_BIT_MASK, right);
            vga::ModifyRepeat(seg, static_cast<uint16_t>(first + n - 1), BYTES_PER_LINE, rows, bColor);
        }
        return;
    }

    // Pattern mode, row by row: the edges get colour0 then the pattern's 1
    // bits in colour1; the middle bytes are latch copies of the tile.
    const uint16_t tile = iOffScreenSeg;
    int p_row = PatternIndex(x1, y1);
    uint16_t row = first;
    vga::OutByte(machine::vga::GC_INDEX, GC_BIT_MASK);
    for (int r = 0; r < rows; ++r, row = static_cast<uint16_t>(row + BYTES_PER_LINE)) {
        int p = p_row;
        vga::OutByte(machine::vga::GC_DATA, left);
        vga::ReadByte(seg, row);
        vga::WriteByte(seg, row, bPatternColor0);
        vga::OutByte(machine::vga::GC_DATA, left & FillPattern[p]);
        vga::ReadByte(seg, row);
        vga::WriteByte(seg, row, bPatternColor1);
        p ^= 1;
        if (m > 0) {
            vga::OutByte(machine::vga::GC_DATA, 0x00);
            vga::ReadByte(tile, static_cast<uint16_t>(FILL_TILE_OFFSET + p));
            vga::WriteRepeat(seg, static_cast<uint16_t>(row + 1), 2, (m + 1) / 2, 0);
            p ^= 1;
            if (m / 2 > 0) {
                vga::ReadByte(tile, static_cast<uint16_t>(FILL_TILE_OFFSET + p));
                vga::WriteRepeat(seg, static_cast<uint16_t>(row + 2), 2, m / 2, 0);
            }
        }
        if (n > 1) {
            p = p_row ^ ((n - 1) & 1);
            const uint16_t last = static_cast<uint16_t>(row + n - 1);
            vga::OutByte(machine::vga::GC_DATA, right);
            vga::ReadByte(seg, last);
            vga::WriteByte(seg, last, bPatternColor0);
            vga::OutByte(machine::vga::GC_DATA, right & FillPattern[p]);
            vga::ReadByte(seg, last);
            vga::WriteByte(seg, last, bPatternColor1);
        }
        p_row = (p_row + 2) & (FILL_PATTERN_BYTES - 1);
    }
}
