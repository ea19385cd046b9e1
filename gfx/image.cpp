// Screen image blocks: plane-by-plane save and restore of a rectangle, and
// one-bit images painted in the text colours with the adapter's rotator.
#include "gfx/image.h"

#include <cstddef>

#include "gfx/display.h"
#include "gfx/draw.h"
#include "gfx/text.h"
#include "machine/vga.h"

namespace vga = machine::vga;

namespace {

// Byte of pixel (x, y) in each plane; the sum wraps at 16 bits, as every frame-buffer offset here
// does.
inline uint16_t ByteOffset(int x, int y) {
    return static_cast<uint16_t>(y * BYTES_PER_LINE + (x >> 3));
}

// The write for the byte column k of an image row: the tail of byte k - 1
// and the head of byte k, which the rotator puts in place. Bytes past the
// row's end read as 0; they only ever fall outside the drawn mask.
inline uint8_t ImageValue(const uint8_t* row, int row_bytes, int k, uint8_t H) {
    uint8_t cur = k < row_bytes ? row[k] : 0;
    uint8_t prev = k >= 1 && k - 1 < row_bytes ? row[k - 1] : 0;
    // Example: s = 3 gives H = F8h; the rotator turns the value right by 3, so the screen byte's
    // first 3 pixels come from the last 3 bits of byte k - 1 and its other 5 from the first 5 bits
    // of byte k.
    return static_cast<uint8_t>((cur & H) | (prev & ~H));
}

// Rows or columns gathered per write call: the size of the values table.
constexpr int ROW_BATCH = 64;

}  // namespace

uint32_t ScreenAreaPlaneBytes(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    // Example: x1 = 3, x2 = 12 spans bytes 0 and 1, so n = 2; edge bytes count whole.
    int n = (x2 >> 3) - (x1 >> 3) + 1;
    int rows = y2 - y1 + 1;
    if (n < 1 || rows < 1) return 0;
    return static_cast<uint32_t>(n) * static_cast<uint32_t>(rows);
}

void MoveScreenArea(uint8_t save, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                    uint8_t* plane3, uint8_t* plane2, uint8_t* plane1, uint8_t* plane0) {
    const uint16_t seg = iTargetSeg;
    // Buffer i holds plane 3 - i: Read Map 3 - i when saving, Map Mask 8 >> i when restoring.
    uint8_t* buffers[4] = {plane3, plane2, plane1, plane0};  // plane 3 first
    const int n = (x2 >> 3) - (x1 >> 3) + 1;
    const int rows = y2 - y1 + 1;

    // These come before the empty-rectangle check, so each return leaves write mode 0, replace, no
    // rotate and set/reset off in all planes; mode 0 also selects read mode 0 for the save.
    SetGCReg(GC_SET_RESET, 0);
    SetGCReg(GC_ENABLE_SET_RESET, 0xF0);
    SetGCReg(GC_MODE, 0);
    SetGCReg(GC_DATA_ROTATE, 0x00);
    if (n < 1 || rows < 1) return;  // outside the contract: move nothing
    const uint16_t first = ByteOffset(x1, y1);

    if (save) {
        for (int i = 0; i < 4; ++i) {
            SetGCReg(GC_READ_MAP, static_cast<uint8_t>(3 - i));
            uint8_t* out = buffers[i];
            uint16_t row = first;
            for (int r = 0; r < rows; ++r, row = static_cast<uint16_t>(row + BYTES_PER_LINE), out += n)
                vga::ReadSeries(seg, row, 1, n, out);
        }
        return;
    }

    uint8_t left = LEFT_EDGE_MASK[x1 & 7];
    const uint8_t right = RIGHT_EDGE_MASK[x2 & 7];
    // A single byte column takes both masks, e.g. x1 = 2, x2 = 5 gives 3Fh & FCh = 3Ch.
    if (n == 1) left &= right;
    uint16_t row = first;
    for (int r = 0; r < rows; ++r, row = static_cast<uint16_t>(row + BYTES_PER_LINE)) {
        for (int i = 0; i < 4; ++i) {
            SetSeqReg(SEQ_MAP_MASK, static_cast<uint8_t>(8 >> i));
            // Row r of a plane starts r * n bytes in, as the save laid it out.
            const uint8_t* in = buffers[i] + static_cast<std::size_t>(r) * n;
            SetGCReg(GC_BIT_MASK, left);
            vga::ModifySeries(seg, row, 1, 1, in);
            if (n > 2) {
                SetGCReg(GC_BIT_MASK, 0xFF);
                vga::WriteSeries(seg, static_cast<uint16_t>(row + 1), 1, n - 2, in + 1);
            }
            if (n > 1) {
                SetGCReg(GC_BIT_MASK, right);
                vga::ModifySeries(seg, static_cast<uint16_t>(row + n - 1), 1, 1, in + n - 1);
            }
        }
    }
}

void DrawMonoImage(const uint8_t* image, int16_t x, int16_t y, int16_t w, int16_t h) {
    if (!image || w < 1 || h < 1) return;
    const uint16_t seg = iTargetSeg;
    // Example: x = 5, w = 10 gives s = 5, xe = 14, span = 1, row_bytes = 2, F = 07h, E = FEh and H
    // = E0h, so only the two edge columns are drawn.
    const int s = x & 7;
    const int xe = x + w - 1;
    const int span = (xe >> 3) - (x >> 3);
    const int row_bytes = (w - 1) / 8 + 1;
    const uint8_t F = static_cast<uint8_t>(0xFF >> s);
    const uint8_t E = RIGHT_EDGE_MASK[xe & 7];
    const uint8_t H = static_cast<uint8_t>(0xFF << s);
    const uint8_t paper = TextPaper();
    const uint16_t first = ByteOffset(x, y);
    uint8_t values[ROW_BATCH];

    SetSeqReg(SEQ_MAP_MASK, 0x0F);
    SetGCReg(GC_SET_RESET, 0);
    // Planes where ink equals paper take set/reset 0, which XORed into the latched paper keeps
    // paper; the other planes XOR the image bits into paper, turning 1 bits into ink.
    SetGCReg(GC_ENABLE_SET_RESET, static_cast<uint8_t>(~TextColorDifference()));

    // Middle columns, one write per byte for all four planes.
    if (span >= 2) {
        SetGCReg(GC_MODE, 0);
        SetGCReg(GC_DATA_ROTATE, static_cast<uint8_t>(RASTER_XOR + s));
        SetGCReg(GC_BIT_MASK, 0xFF);
        // Loads the latches with the paper byte SetTextColors stored; the middle loop only writes,
        // so the latches keep paper for every byte it writes.
        vga::ReadByte(iOffScreenSeg, PAPER_BYTE_OFFSET);
        for (int r = 0; r < h; ++r) {
            const uint8_t* src = image + static_cast<std::size_t>(r) * row_bytes;
            const uint16_t row = static_cast<uint16_t>(first + r * BYTES_PER_LINE);
            for (int k0 = 1; k0 < span; k0 += ROW_BATCH) {
                const int count = span - k0 < ROW_BATCH ? span - k0 : ROW_BATCH;
                for (int i = 0; i < count; ++i) values[i] = ImageValue(src, row_bytes, k0 + i, H);
                vga::WriteSeries(seg, static_cast<uint16_t>(row + k0), 1, count, values);
            }
        }
    }

    // An edge column: paper inside the mask, then the image XORed into it.
    auto edge = [&](int k, uint8_t mask) {
        const uint16_t column = static_cast<uint16_t>(first + k);
        SetGCReg(GC_MODE, 2);
        SetGCReg(GC_DATA_ROTATE, 0x00);
        SetGCReg(GC_BIT_MASK, mask);
        // Write mode 2 paints paper under the mask, so the XOR pass below starts from paper in the
        // masked pixels.
        vga::ModifyRepeat(seg, column, BYTES_PER_LINE, h, paper);
        SetGCReg(GC_MODE, 0);
        SetGCReg(GC_DATA_ROTATE, static_cast<uint8_t>(RASTER_XOR + s));
        for (int r0 = 0; r0 < h; r0 += ROW_BATCH) {
            const int count = h - r0 < ROW_BATCH ? h - r0 : ROW_BATCH;
            for (int i = 0; i < count; ++i)
            {
                const uint8_t* src = image + static_cast<std::size_t>(r0 + i) * row_bytes;
                // Column 0 has no previous byte: the rotator moves the first 8 - s bits of src[0]
                // to x onwards, and the rest falls outside F.
                values[i] = k == 0 ? src[0] : ImageValue(src, row_bytes, k, H);
            }
            vga::ModifySeries(seg, static_cast<uint16_t>(column + r0 * BYTES_PER_LINE), BYTES_PER_LINE,
                              count, values);
        }
    };
    // span 0 means the image fits in one byte column, so both edge masks apply to it.
    edge(0, span == 0 ? static_cast<uint8_t>(F & E) : F);
    if (span >= 1) edge(span, E);
}
