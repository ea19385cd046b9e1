// The stand-in EGA/VGA adapter: four 64 KiB planes, the Sequencer and Graphics
// Controller registers behind their index/data ports, and the four latches.
//
// Registers are decoded when they are written; a read loads the latches; a
// write is a pure function of the written byte, the latches and the decoded
// registers, as the hardware computes it (defined once, in vga_write.h, for
// every form of a write). Addresses are 16-bit offsets from segment A000h and
// always wrap, so no coordinate can reach outside the planes.
//
// Sections: ports and memory, runs, vector units, host side, and inside the
// adapter (its state and the inline forms of the accesses).
#pragma once

#include <cstdint>

#include "machine/vga_write.h"

namespace machine::vga {

constexpr uint16_t SEQ_INDEX = 0x3C4, SEQ_DATA = 0x3C5;
constexpr uint16_t GC_INDEX = 0x3CE, GC_DATA = 0x3CF;
constexpr uint16_t VIDEO_SEGMENT = 0xA000;

// Port I/O. OutWord writes the low byte to `port` and the high byte to
// `port` + 1, as a 16-bit OUT does on an index/data pair.
void OutByte(uint16_t port, uint8_t value);
inline void OutWord(uint16_t port, uint16_t value);
uint8_t InByte(uint16_t port);

// Memory access at segment:offset within A000h..AFFFh (the offset into the
// planes is (segment - A000h) * 16 + offset, wrapped to 16 bits).
inline uint8_t ReadByte(uint16_t segment, uint16_t offset);   // loads the latches
inline void WriteByte(uint16_t segment, uint16_t offset, uint8_t value);

// Runs of accesses, each exactly the sequence of single ReadByte/WriteByte
// calls it names (the drawing code's string moves and column loops); the
// address advances by `step` after each access and wraps at 64 KiB.
//   WriteRepeat: `count` writes of `value` (the latches stay as they are).
//   WriteSeries: writes of values[0..count-1].
//   ModifyRepeat: for each address a read (loading the latches), then a
//     write of `value`.
//   ModifySeries: the same with values[0..count-1].
//   ReadSeries: reads into out[0..count-1] (the last read's latches remain).
void WriteRepeat(uint16_t segment, uint16_t offset, int step, int count, uint8_t value);
inline void WriteSeries(uint16_t segment, uint16_t offset, int step, int count, const uint8_t* values);
void ModifyRepeat(uint16_t segment, uint16_t offset, int step, int count, uint8_t value);
inline void ModifySeries(uint16_t segment, uint16_t offset, int step, int count, const uint8_t* values);
inline void ReadSeries(uint16_t segment, uint16_t offset, int step, int count, uint8_t* out);
//   WriteColumns: for each column c (address offset + c), writes
//     column_values[c][0..rows-1] down it, row_step apart; column after
//     column, no reads (the latches stay as they are).
void WriteColumns(uint16_t segment, uint16_t offset, int columns, int row_step, int rows,
                  const uint8_t* const* column_values);

// The video BIOS's mode set: the visible rows of the mode (0 for text),
// display memory cleared, registers at the mode's defaults.
void ProgramMode(int visible_rows);

// The four latches, plane 0 in the low byte (tests).
uint32_t Latches();

// The processor's vector units that runs of one plane's bytes (saving and
// restoring screen areas) may use; every unit gives the same planes. The
// widest this processor has is used; tests choose each in turn. Returns the
// unit now in use (never wider than the best).
enum class VectorUnit : uint8_t { None, Sse2, Avx512 };
VectorUnit BestVectorUnit();
VectorUnit UseVectorUnit(VectorUnit unit);

// Host side and tests: the raw planes, and the visible page as colours.
uint8_t PlaneByte(int plane, uint16_t offset);
void SetPlaneByte(int plane, uint16_t offset, uint8_t value);  // tests only
uint8_t PixelColor(int x, int y);  // 0..15, from the visible page

// Visible page geometry of the current mode (640 x 350, 640 x 480, or 0 rows
// in text mode).
int VisibleRows();

// The 16 default colours as 0xRRGGBB.
extern const uint32_t DEFAULT_PALETTE[16];

// The visible page as 0xFFRRGGBB pixels, row by row (640 x VisibleRows()).
void VisiblePageToRgb(uint32_t* out);

// True once if the planes changed since the last call (the window host
// presents a frame only then).
bool TakeDirty();

void ResetAdapter();  // power-on state; called by machine::Reset

// ---- inside the adapter ----
//
// The state lives here, rather than hidden in vga.cpp, only so that the port
// writes and single accesses above compile inline into the drawing loops: a
// drawing call makes thousands of them, and a register write with a constant
// index then costs a compare and a store or two. Nothing outside the adapter's
// own files (vga*) touches it.
//
// Display memory is one 32-bit word per 16-bit address, plane p in byte p, so
// that a write touches all four planes at once. Registers are decoded when
// they are written (a plane's byte of a mask is 00h or FFh); the decoded
// values always stand for the stored registers. What a write does with them
// is defined once, in vga_write.h.
namespace detail {

constexpr int PLANE_SIZE = 65536;
constexpr int SEQ_REGISTERS = 8;
constexpr int GC_REGISTERS = 16;
constexpr uint8_t SEQ_MAP_MASK_INDEX = 2;
constexpr uint8_t GC_BIT_MASK_INDEX = 8;

alignas(64) inline uint32_t g_planes[PLANE_SIZE];  // whole cache lines
inline uint32_t g_latches = 0;
inline uint8_t g_seq_index = 0, g_gc_index = 0;
// The registers as the mode set leaves them (Map Mask 0Fh, Color Don't Care
// 0Fh, Bit Mask FFh), matching the decoded values below from the start.
inline uint8_t g_seq[SEQ_REGISTERS] = {0, 0, 0x0F};
inline uint8_t g_gc[GC_REGISTERS] = {0, 0, 0, 0, 0, 0, 0, 0x0F, 0xFF};
inline bool g_dirty = true;

// Decoded registers: those of a write, and those of a read.
inline WriteRegisters g_write{};
inline uint32_t g_compare = 0;              // colour compare (read mode 1)
inline uint32_t g_care = 0xFFFFFFFFu;       // planes compared
inline uint8_t g_read_mode = 0;
inline uint8_t g_read_plane = 0;

void DecodeSeq(uint8_t index);  // the decoded form of a register just stored
void DecodeGC(uint8_t index);

inline uint32_t Address(uint16_t segment, uint16_t offset) {
    return static_cast<uint16_t>((segment - VIDEO_SEGMENT) * 16u + offset);
}

// One write of `value` at `address` with the current latches and registers.
inline void Store(uint32_t address, uint8_t value) {
    uint32_t& cell = g_planes[address];
    cell = MapMasked(cell, WriteResult(g_write, g_latches, value), g_write.map_mask);
}

inline uint8_t Load(uint32_t address) {
    g_latches = g_planes[address];
    if (g_read_mode == 0) return static_cast<uint8_t>(g_latches >> (8 * g_read_plane));
    // Read mode 1: a bit is set where the pixel's colour matches the Color
    // Compare register in every plane the Color Don't Care register selects.
    uint32_t differ = (g_latches ^ g_compare) & g_care;
    uint8_t any = static_cast<uint8_t>(differ | differ >> 8 | differ >> 16 | differ >> 24);
    return static_cast<uint8_t>(~any);
}

// A run of ModifySeries longer than one byte.
void ModifyRun(uint16_t segment, uint16_t offset, int step, int count, const uint8_t* values);
// A run of WriteSeries that is not a plain row (see below).
void WriteRun(uint16_t segment, uint16_t offset, int step, int count, const uint8_t* values);

// Plain writes (see PlainWrites) of bytes[0..count-1] to `count` words from
// `cell`: each byte into every plane of `put`, nothing elsewhere. Set to the
// form for the vector unit in use (vga_rows.cpp).
void SpreadRowPortable(uint32_t* cell, const uint8_t* bytes, int count, uint32_t put);
inline void (*g_spread_row)(uint32_t* cell, const uint8_t* bytes, int count, uint32_t put) = SpreadRowPortable;

// Reads in read mode 0 of `count` words from `cell`: out[i] = the byte of the
// word at bit `shift`. Set like g_spread_row.
void GatherRowPortable(const uint32_t* cell, int shift, int count, uint8_t* out);
inline void (*g_gather_row)(const uint32_t* cell, int shift, int count, uint8_t* out) = GatherRowPortable;

// A run of ReadSeries that is not one plain row.
void ReadRun(uint16_t segment, uint16_t offset, int step, int count, uint8_t* out);

}  // namespace detail

inline void OutWord(uint16_t port, uint16_t value) {
    using namespace detail;
    const uint8_t index = static_cast<uint8_t>(value), data = static_cast<uint8_t>(value >> 8);
    // The drawing code's usual form: an index and its register's new value.
    // A register that keeps its value keeps its decoding too.
    if (port == GC_INDEX) {
        g_gc_index = index;
        const uint8_t i = index & (GC_REGISTERS - 1);
        if (g_gc[i] == data) return;
        g_gc[i] = data;
        if (i == GC_BIT_MASK_INDEX) g_write.bit_mask = SpreadByte(data);  // the one loops change
        else DecodeGC(i);
        return;
    }
    if (port == SEQ_INDEX) {
        g_seq_index = index;
        const uint8_t i = index & (SEQ_REGISTERS - 1);
        if (g_seq[i] == data) return;
        g_seq[i] = data;
        if (i == SEQ_MAP_MASK_INDEX) g_write.map_mask = ExpandPlanes(data);
        else DecodeSeq(i);
        return;
    }
    OutByte(port, index);
    OutByte(static_cast<uint16_t>(port + 1), data);
}

inline uint8_t ReadByte(uint16_t segment, uint16_t offset) {
    return detail::Load(detail::Address(segment, offset));
}

inline void WriteByte(uint16_t segment, uint16_t offset, uint8_t value) {
    detail::Store(detail::Address(segment, offset), value);
    detail::g_dirty = true;
}

inline void WriteSeries(uint16_t segment, uint16_t offset, int step, int count, const uint8_t* values) {
    using namespace detail;
    const uint32_t a = Address(segment, offset);
    if (step == 1 && count > 0 && a + static_cast<uint32_t>(count) <= PLANE_SIZE && PlainWrites(g_write)) {
        // The middle bytes of a restored row: straight into the planes.
        g_dirty = true;
        g_spread_row(g_planes + a, values, count, g_write.map_mask);
        return;
    }
    WriteRun(segment, offset, step, count, values);
}

inline void ReadSeries(uint16_t segment, uint16_t offset, int step, int count, uint8_t* out) {
    using namespace detail;
    const uint32_t a = Address(segment, offset);
    if (step == 1 && count > 0 && a + static_cast<uint32_t>(count) <= PLANE_SIZE && g_read_mode == 0) {
        // A saved row of one plane: straight out of the planes.
        g_gather_row(g_planes + a, 8 * g_read_plane, count, out);
        g_latches = g_planes[a + count - 1];
        return;
    }
    ReadRun(segment, offset, step, count, out);
}

inline void ModifySeries(uint16_t segment, uint16_t offset, int step, int count, const uint8_t* values) {
    if (count == 1) {  // an edge byte: not worth setting up a run
        ReadByte(segment, offset);
        WriteByte(segment, offset, values[0]);
        return;
    }
    detail::ModifyRun(segment, offset, step, count, values);
}

}  // namespace machine::vga
