// The stand-in EGA/VGA adapter.
//
// Display memory is kept as one 32-bit word per 16-bit address, plane p in
// byte p, so that a write touches all four planes at once, as the adapter's
// data path does. Registers are decoded into 32-bit masks when they are
// written (a plane's byte of a mask is 00h or FFh), so a write is a handful of
// word operations:
//   data   = rotated byte, with set/reset planes replaced (write mode 0),
//            or the colour expanded to planes (write mode 2);
//   alu    = data combined with the latches by the function (replace, AND,
//            OR, XOR);
//   result = alu inside the Bit Mask, latches outside it;
//   memory = result in the Map Mask planes, unchanged elsewhere.
//
// Sections: state and decoding, ports, single accesses, runs, host side.
#include "machine/vga.h"

#include <bit>
#include <cstring>

namespace machine::vga {

const uint32_t DEFAULT_PALETTE[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

namespace {

constexpr int PLANE_SIZE = 65536;
constexpr int SEQ_REGISTERS = 8;
constexpr int GC_REGISTERS = 16;
constexpr uint32_t EVERY_PLANE = 0x01010101u;

// ---- state and decoding ----

uint32_t g_planes[PLANE_SIZE];
uint32_t g_latches = 0;
uint8_t g_seq_index = 0, g_gc_index = 0;
uint8_t g_seq[SEQ_REGISTERS];
uint8_t g_gc[GC_REGISTERS];
int g_visible_rows = 0;
bool g_dirty = true;

// Decoded registers.
uint32_t g_map_mask = 0xFFFFFFFFu;   // planes written
uint32_t g_set_reset = 0;            // set/reset value per plane
uint32_t g_enable_sr = 0;            // planes taken from set/reset
uint32_t g_bit_mask = 0xFFFFFFFFu;   // bits taken from the ALU
uint32_t g_compare = 0, g_care = 0;  // colour compare (read mode 1)
uint8_t g_rotate = 0;
uint8_t g_function = 0;              // 0 replace, 1 AND, 2 OR, 3 XOR
uint8_t g_write_mode = 0;
uint8_t g_read_mode = 0;
uint8_t g_read_plane = 0;

// A 4-bit plane set as a word with FFh in each chosen plane's byte.
constexpr uint32_t ExpandPlanes(uint8_t bits) {
    return ((bits & 1) ? 0x000000FFu : 0) | ((bits & 2) ? 0x0000FF00u : 0) |
           ((bits & 4) ? 0x00FF0000u : 0) | ((bits & 8) ? 0xFF000000u : 0);
}

void DecodeSeq(uint8_t index) {
    if (index == 2) g_map_mask = ExpandPlanes(g_seq[2] & 0x0F);
}

void DecodeGC(uint8_t index) {
    uint8_t v = g_gc[index];
    switch (index) {
    case 0: g_set_reset = ExpandPlanes(v & 0x0F); break;
    case 1: g_enable_sr = ExpandPlanes(v & 0x0F); break;
    case 2: g_compare = ExpandPlanes(v & 0x0F); break;
    case 3:
        g_rotate = v & 7;
        g_function = (v >> 3) & 3;
        break;
    case 4: g_read_plane = v & 3; break;
    case 5:
        g_write_mode = v & 3;
        g_read_mode = (v >> 3) & 1;
        break;
    case 7: g_care = ExpandPlanes(v & 0x0F); break;
    case 8: g_bit_mask = v * EVERY_PLANE; break;
    default: break;
    }
}

inline uint32_t Address(uint16_t segment, uint16_t offset) {
    return static_cast<uint16_t>((segment - VIDEO_SEGMENT) * 16u + offset);
}

inline uint8_t RotateRight(uint8_t v, int n) {
    return n ? static_cast<uint8_t>((v >> n) | (v << (8 - n))) : v;
}

// The word the adapter would put into memory (before the Map Mask) for a
// write of `value` with the current latches and registers.
inline uint32_t WriteResult(uint8_t value) {
    uint32_t data;
    uint32_t bit_mask = g_bit_mask;
    switch (g_write_mode) {
    case 0:
        data = RotateRight(value, g_rotate) * EVERY_PLANE;
        data = (data & ~g_enable_sr) | (g_set_reset & g_enable_sr);
        break;
    case 1:
        return g_latches;  // latch copy: the registers do not take part
    case 2:
        data = ExpandPlanes(value & 0x0F);
        break;
    default:  // 3: the rotated byte ANDed with the Bit Mask selects the pixels
        data = g_set_reset;
        bit_mask &= RotateRight(value, g_rotate) * EVERY_PLANE;
        break;
    }
    switch (g_function) {
    case 1: data &= g_latches; break;
    case 2: data |= g_latches; break;
    case 3: data ^= g_latches; break;
    default: break;
    }
    return (data & bit_mask) | (g_latches & ~bit_mask);
}

inline void Store(uint32_t address, uint32_t result) {
    uint32_t& cell = g_planes[address];
    cell = (cell & ~g_map_mask) | (result & g_map_mask);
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

void DefaultRegisters() {
    std::memset(g_seq, 0, sizeof g_seq);
    std::memset(g_gc, 0, sizeof g_gc);
    g_seq[2] = 0x0F;
    g_gc[7] = 0x0F;
    g_gc[8] = 0xFF;
    g_seq_index = g_gc_index = 0;
    for (uint8_t i = 0; i < SEQ_REGISTERS; ++i) DecodeSeq(i);
    for (uint8_t i = 0; i < GC_REGISTERS; ++i) DecodeGC(i);
    g_latches = 0;
}

}  // namespace

// ---- ports ----

void OutByte(uint16_t port, uint8_t value) {
    switch (port) {
    case SEQ_INDEX: g_seq_index = value; break;
    case SEQ_DATA: {
        uint8_t i = g_seq_index & (SEQ_REGISTERS - 1);
        g_seq[i] = value;
        DecodeSeq(i);
        break;
    }
    case GC_INDEX: g_gc_index = value; break;
    case GC_DATA: {
        uint8_t i = g_gc_index & (GC_REGISTERS - 1);
        g_gc[i] = value;
        DecodeGC(i);
        break;
    }
    default: break;
    }
}

void OutWord(uint16_t port, uint16_t value) {
    OutByte(port, static_cast<uint8_t>(value));
    OutByte(static_cast<uint16_t>(port + 1), static_cast<uint8_t>(value >> 8));
}

uint8_t InByte(uint16_t port) {
    switch (port) {
    case SEQ_INDEX: return g_seq_index;
    case SEQ_DATA: return g_seq[g_seq_index & (SEQ_REGISTERS - 1)];
    case GC_INDEX: return g_gc_index;
    case GC_DATA: return g_gc[g_gc_index & (GC_REGISTERS - 1)];
    default: return 0xFF;
    }
}

// ---- single accesses ----

uint8_t ReadByte(uint16_t segment, uint16_t offset) { return Load(Address(segment, offset)); }

void WriteByte(uint16_t segment, uint16_t offset, uint8_t value) {
    Store(Address(segment, offset), WriteResult(value));
    g_dirty = true;
}

// ---- runs ----
//
// The runs copy the decoded registers and the latches into locals first:
// stores into the planes could otherwise alias them, and the compiler would
// reload every register for every byte.

namespace {

// The decoded registers and the latches of one run, in locals.
struct WriteUnit {
    uint32_t map_mask = g_map_mask;
    uint32_t keep_data = ~g_enable_sr;
    uint32_t forced = g_set_reset & g_enable_sr;
    uint32_t bit_mask = g_bit_mask;
    uint8_t rotate = g_rotate;
    uint32_t latches = g_latches;
};

// One write of a run, for write modes 0 and 2 and a fixed function.
template <int MODE, int FUNCTION>
inline uint32_t UnitResult(const WriteUnit& u, uint8_t value) {
    uint32_t data;
    if constexpr (MODE == 0) {
        uint32_t rotated = ((uint32_t{value} >> u.rotate) | (uint32_t{value} << (8 - u.rotate))) & 0xFF;
        data = ((rotated * EVERY_PLANE) & u.keep_data) | u.forced;
    } else {
        data = ExpandPlanes(value & 0x0F);
    }
    if constexpr (FUNCTION == 1) data &= u.latches;
    if constexpr (FUNCTION == 2) data |= u.latches;
    if constexpr (FUNCTION == 3) data ^= u.latches;
    return (data & u.bit_mask) | (u.latches & ~u.bit_mask);
}

// Writes values[c][r] at offset + c * column_step + r * row_step, column by
// column; with MODIFY each write is preceded by a read of its address.
// `repeat` uses values[0][0] for every write.
template <int MODE, int FUNCTION, bool MODIFY>
void RunLoop(WriteUnit& u, uint32_t a0, int column_step, int columns, int row_step, int rows,
             const uint8_t* const* values, bool repeat) {
    uint32_t* planes = g_planes;
    const uint32_t keep = ~u.map_mask, put = u.map_mask;
    for (int c = 0; c < columns; ++c) {
        const uint8_t* column = values[repeat ? 0 : c];
        uint32_t a = (a0 + static_cast<uint32_t>(c * column_step)) & 0xFFFF;
        for (int r = 0; r < rows; ++r, a = (a + row_step) & 0xFFFF) {
            if constexpr (MODIFY) u.latches = planes[a];
            uint32_t result = UnitResult<MODE, FUNCTION>(u, column[repeat ? 0 : r]);
            planes[a] = (planes[a] & keep) | (result & put);
        }
    }
}

template <int MODE, bool MODIFY>
void RunByFunction(WriteUnit& u, uint8_t function, uint32_t a0, int column_step, int columns, int row_step,
                   int rows, const uint8_t* const* values, bool repeat) {
    switch (function) {
    case 0: RunLoop<MODE, 0, MODIFY>(u, a0, column_step, columns, row_step, rows, values, repeat); break;
    case 1: RunLoop<MODE, 1, MODIFY>(u, a0, column_step, columns, row_step, rows, values, repeat); break;
    case 2: RunLoop<MODE, 2, MODIFY>(u, a0, column_step, columns, row_step, rows, values, repeat); break;
    default: RunLoop<MODE, 3, MODIFY>(u, a0, column_step, columns, row_step, rows, values, repeat); break;
    }
}

// Runs of at least this many writes without reads use a table of results.
constexpr int TABLE_RUN = 512;

// What a table of results depends on.
struct TableKey {
    uint8_t write_mode, rotate, function;
    uint32_t set_reset, enable_sr, bit_mask, map_mask, latches;
    bool operator==(const TableKey&) const = default;
};
TableKey g_table_key{};
bool g_table_valid = false;
uint32_t g_table[256];

void TableRun(uint32_t a0, int column_step, int columns, int row_step, int rows,
              const uint8_t* const* values, const uint32_t* table, uint32_t keep) {
    uint32_t* planes = g_planes;
    for (int c = 0; c < columns; ++c) {
        const uint8_t* column = values[c];
        uint32_t a = (a0 + static_cast<uint32_t>(c * column_step)) & 0xFFFF;
        if (row_step >= 0 && a + static_cast<uint32_t>(row_step) * static_cast<uint32_t>(rows - 1) < PLANE_SIZE) {
            // No wrap inside this column.
            uint32_t* cell = planes + a;
            if (keep == 0) {
                for (int r = 0; r < rows; ++r, cell += row_step) *cell = table[column[r]];
            } else {
                for (int r = 0; r < rows; ++r, cell += row_step) *cell = (*cell & keep) | table[column[r]];
            }
            continue;
        }
        for (int r = 0; r < rows; ++r, a = (a + row_step) & 0xFFFF)
            planes[a] = (planes[a] & keep) | table[column[r]];
    }
}

// Byte p of a plane word in memory holds plane p's byte.
constexpr int PlaneByteIndex(int plane) {
    return std::endian::native == std::endian::little ? plane : 3 - plane;
}

// Write mode 0, replace, no rotation, no set/reset, Bit Mask FFh: the byte
// itself lands in every Map Mask plane (the restore of a saved area, one
// plane at a time, is a plain byte copy).
void PlainRun(uint32_t a0, int column_step, int columns, int row_step, int rows,
              const uint8_t* const* values) {
    int single = -1;
    for (int p = 0; p < 4; ++p)
        if (g_map_mask == 0xFFu << (8 * p)) single = p;
    const uint32_t keep = ~g_map_mask, put = g_map_mask;
    uint32_t* planes = g_planes;
    uint8_t* bytes = single >= 0 ? reinterpret_cast<uint8_t*>(g_planes) + PlaneByteIndex(single) : nullptr;
    for (int c = 0; c < columns; ++c) {
        const uint8_t* column = values[c];
        uint32_t a = (a0 + static_cast<uint32_t>(c * column_step)) & 0xFFFF;
        if (bytes && row_step == 1 && a + static_cast<uint32_t>(rows) <= PLANE_SIZE) {
            uint8_t* to = bytes + 4 * a;  // no wrap: a plain strided copy
            for (int r = 0; r < rows; ++r) to[4 * r] = column[r];
        } else if (bytes) {
            for (int r = 0; r < rows; ++r, a = (a + row_step) & 0xFFFF) bytes[4 * a] = column[r];
        } else {
            for (int r = 0; r < rows; ++r, a = (a + row_step) & 0xFFFF)
                planes[a] = (planes[a] & keep) | ((column[r] * EVERY_PLANE) & put);
        }
    }
}

// Every run comes here. Write modes 1 and 3 and read mode 1 take the long
// way through the single accesses.
void Run(uint16_t segment, uint16_t offset, int column_step, int columns, int row_step, int rows,
         const uint8_t* const* values, bool repeat, bool modify) {
    if (columns <= 0 || rows <= 0) return;
    g_dirty = true;
    const uint32_t a0 = Address(segment, offset);
    if ((g_write_mode != 0 && g_write_mode != 2) || (modify && g_read_mode != 0)) {
        for (int c = 0; c < columns; ++c) {
            uint32_t a = (a0 + static_cast<uint32_t>(c * column_step)) & 0xFFFF;
            for (int r = 0; r < rows; ++r, a = (a + row_step) & 0xFFFF) {
                if (modify) Load(a);
                Store(a, WriteResult(values[repeat ? 0 : c][repeat ? 0 : r]));
            }
        }
        return;
    }
    WriteUnit u;
    if (!modify && !repeat && g_write_mode == 0 && g_rotate == 0 && g_function == 0 &&
        g_bit_mask == 0xFFFFFFFFu && (g_enable_sr & g_map_mask) == 0) {
        PlainRun(a0, column_step, columns, row_step, rows, values);
        return;
    }
    if (!modify && !repeat && columns * rows >= TABLE_RUN) {
        // The latches stay as they are during the run, so each possible byte
        // has one result: work them out once and look them up. The table is
        // kept while the registers and latches it was made from stay the same
        // (successive lines of text reuse it).
        const TableKey key{g_write_mode, g_rotate, g_function, g_set_reset, g_enable_sr,
                           g_bit_mask,   g_map_mask, g_latches};
        if (!g_table_valid || !(key == g_table_key)) {
            for (int v = 0; v < 256; ++v) g_table[v] = WriteResult(static_cast<uint8_t>(v)) & g_map_mask;
            g_table_key = key;
            g_table_valid = true;
        }
        TableRun(a0, column_step, columns, row_step, rows, values, g_table, ~g_map_mask);
        return;
    }
    if (g_write_mode == 0) {
        if (modify) RunByFunction<0, true>(u, g_function, a0, column_step, columns, row_step, rows, values, repeat);
        else RunByFunction<0, false>(u, g_function, a0, column_step, columns, row_step, rows, values, repeat);
    } else {
        if (modify) RunByFunction<2, true>(u, g_function, a0, column_step, columns, row_step, rows, values, repeat);
        else RunByFunction<2, false>(u, g_function, a0, column_step, columns, row_step, rows, values, repeat);
    }
    g_latches = u.latches;
}

}  // namespace

void WriteRepeat(uint16_t segment, uint16_t offset, int step, int count, uint8_t value) {
    if (count <= 0) return;
    g_dirty = true;
    // No read in between: every write stores the same word.
    const uint32_t result = WriteResult(value);
    const uint32_t keep = ~g_map_mask, put = result & g_map_mask;
    uint32_t* planes = g_planes;
    uint32_t a = Address(segment, offset);
    if (step == 1 && keep == 0 && a + static_cast<uint32_t>(count) <= PLANE_SIZE) {
        // Two words at a time; the compiler makes wide stores of it.
        uint32_t* cell = planes + a;
        const uint64_t pair = put * 0x100000001ull;
        int i = 0;
        for (; i + 4 <= count; i += 4) {
            std::memcpy(cell + i, &pair, sizeof pair);
            std::memcpy(cell + i + 2, &pair, sizeof pair);
        }
        for (; i < count; ++i) cell[i] = put;
        return;
    }
    if (step > 0 && a + static_cast<uint32_t>(step) * static_cast<uint32_t>(count - 1) < PLANE_SIZE) {
        uint32_t* cell = planes + a;  // no wrap (a pattern bar's every other byte)
        if (keep == 0) {
            for (int i = 0; i < count; ++i, cell += step) *cell = put;
        } else {
            for (int i = 0; i < count; ++i, cell += step) *cell = (*cell & keep) | put;
        }
        return;
    }
    for (int i = 0; i < count; ++i, a = (a + step) & 0xFFFF) planes[a] = (planes[a] & keep) | put;
}

void WriteSeries(uint16_t segment, uint16_t offset, int step, int count, const uint8_t* values) {
    Run(segment, offset, 0, 1, step, count, &values, false, false);
}

void ModifyRepeat(uint16_t segment, uint16_t offset, int step, int count, uint8_t value) {
    const uint8_t* values = &value;
    Run(segment, offset, 0, 1, step, count, &values, true, true);
}

void ModifySeries(uint16_t segment, uint16_t offset, int step, int count, const uint8_t* values) {
    if (count == 1) {  // an edge byte: not worth setting up a run
        ReadByte(segment, offset);
        WriteByte(segment, offset, values[0]);
        return;
    }
    Run(segment, offset, 0, 1, step, count, &values, false, true);
}

void WriteColumns(uint16_t segment, uint16_t offset, int columns, int row_step, int rows,
                  const uint8_t* const* column_values) {
    Run(segment, offset, 1, columns, row_step, rows, column_values, false, false);
}

void ReadSeries(uint16_t segment, uint16_t offset, int step, int count, uint8_t* out) {
    if (count <= 0) return;
    uint32_t a = Address(segment, offset);
    if (g_read_mode != 0) {
        for (int i = 0; i < count; ++i, a = (a + step) & 0xFFFF) out[i] = Load(a);
        return;
    }
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(g_planes) + PlaneByteIndex(g_read_plane);
    if (step == 1 && a + static_cast<uint32_t>(count) <= PLANE_SIZE) {
        // No wrap: a strided copy, four bytes gathered into one store.
        const uint8_t* from = bytes + 4 * a;
        int i = 0;
        if constexpr (std::endian::native == std::endian::little) {
            const uint32_t* words = g_planes + a;
            const int shift = 8 * g_read_plane;
            for (; i + 4 <= count; i += 4) {
                uint32_t four = ((words[i] >> shift) & 0xFF) | ((words[i + 1] >> shift) & 0xFF) << 8 |
                                ((words[i + 2] >> shift) & 0xFF) << 16 | ((words[i + 3] >> shift) & 0xFF) << 24;
                std::memcpy(out + i, &four, sizeof four);
            }
        }
        for (; i < count; ++i) out[i] = from[4 * i];
        g_latches = g_planes[a + count - 1];
        return;
    }
    uint32_t last = a;
    for (int i = 0; i < count; ++i, a = (a + step) & 0xFFFF) {
        last = a;
        out[i] = bytes[4 * a];
    }
    g_latches = g_planes[last];
}

// ---- host side ----

void ProgramMode(int visible_rows) {
    g_visible_rows = visible_rows;
    std::memset(g_planes, 0, sizeof g_planes);
    DefaultRegisters();
    g_dirty = true;
}

uint32_t Latches() { return g_latches; }

uint8_t PlaneByte(int plane, uint16_t offset) {
    return static_cast<uint8_t>(g_planes[offset] >> (8 * (plane & 3)));
}

void SetPlaneByte(int plane, uint16_t offset, uint8_t value) {
    int shift = 8 * (plane & 3);
    g_planes[offset] = (g_planes[offset] & ~(0xFFu << shift)) | (uint32_t{value} << shift);
    g_dirty = true;
}

uint8_t PixelColor(int x, int y) {
    if (x < 0 || x >= 640 || y < 0) return 0;
    uint32_t a = static_cast<uint32_t>(y * 80 + x / 8);
    if (a >= PLANE_SIZE) return 0;
    uint32_t w = g_planes[a] >> (7 - (x & 7));
    return static_cast<uint8_t>((w & 1) | ((w >> 7) & 2) | ((w >> 14) & 4) | ((w >> 21) & 8));
}

int VisibleRows() { return g_visible_rows; }

namespace {

// Spreads the 8 bits of a plane byte into the low bit of 8 nibbles, the
// leftmost pixel (bit 7) in nibble 0.
struct PageTables {
    uint32_t spread[256];
    uint64_t pair[256];  // two colour indices (low nibble first) -> two pixels
    PageTables() {
        for (int b = 0; b < 256; ++b) {
            uint32_t s = 0;
            for (int i = 0; i < 8; ++i)
                if (b & (0x80 >> i)) s |= 1u << (4 * i);
            spread[b] = s;
        }
        for (int c = 0; c < 256; ++c) {
            uint64_t lo = 0xFF000000u | DEFAULT_PALETTE[c & 15];
            uint64_t hi = 0xFF000000u | DEFAULT_PALETTE[c >> 4];
            pair[c] = lo | (hi << 32);
        }
    }
};
const PageTables g_page_tables;

}  // namespace

void VisiblePageToRgb(uint32_t* out) {
    const int bytes = g_visible_rows * 80;
    const uint32_t* spread = g_page_tables.spread;
    const uint64_t* pair = g_page_tables.pair;
    for (int a = 0; a < bytes; ++a) {
        uint32_t w = g_planes[a];
        uint32_t n = spread[w & 0xFF] | spread[(w >> 8) & 0xFF] << 1 |
                     spread[(w >> 16) & 0xFF] << 2 | spread[w >> 24] << 3;
        uint64_t px[4] = {pair[n & 0xFF], pair[(n >> 8) & 0xFF], pair[(n >> 16) & 0xFF],
                          pair[n >> 24]};
        std::memcpy(out + 8 * a, px, sizeof px);
    }
}

bool TakeDirty() {
    bool d = g_dirty;
    g_dirty = false;
    return d;
}

void ResetAdapter() { ProgramMode(0); }

}  // namespace machine::vga
