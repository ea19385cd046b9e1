// The stand-in EGA/VGA adapter: the ports, the runs and the host's view of
// the planes. What a write does is defined in vga_write.h; the runs here are
// made from it, and the vector forms of one plane's rows are in vga_rows.cpp.
//
// Sections: decoding, ports, runs, host side.
#include "machine/vga.h"

#include <array>
#include <cstring>
#include <utility>

namespace machine::vga {

const uint32_t DEFAULT_PALETTE[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

using namespace detail;

namespace {

int g_visible_rows = 0;

}  // namespace

// ---- decoding ----

void detail::DecodeSeq(uint8_t index) {
    if (index == SEQ_MAP_MASK_INDEX) g_write.map_mask = ExpandPlanes(g_seq[index]);
}

void detail::DecodeGC(uint8_t index) {
    uint8_t v = g_gc[index];
    switch (index) {
    case 0: g_write.set_reset = ExpandPlanes(v); break;
    case 1: g_write.enable_sr = ExpandPlanes(v); break;
    case 2: g_compare = ExpandPlanes(v); break;
    case 3:
        g_write.rotate = v & 7;
        g_write.function = (v >> 3) & 3;
        break;
    case 4: g_read_plane = v & 3; break;
    case 5:
        g_write.write_mode = v & 3;
        g_read_mode = (v >> 3) & 1;
        break;
    case 7: g_care = ExpandPlanes(v); break;
    case GC_BIT_MASK_INDEX: g_write.bit_mask = SpreadByte(v); break;
    default: break;
    }
}

namespace {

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

uint8_t InByte(uint16_t port) {
    switch (port) {
    case SEQ_INDEX: return g_seq_index;
    case SEQ_DATA: return g_seq[g_seq_index & (SEQ_REGISTERS - 1)];
    case GC_INDEX: return g_gc_index;
    case GC_DATA: return g_gc[g_gc_index & (GC_REGISTERS - 1)];
    default: return 0xFF;
    }
}

// ---- runs ----
//
// Each run is exactly its sequence of single accesses. Its loops are made
// from the one WriteResult, instantiated for every write mode and function
// so that each loop keeps only its own stages. They take the registers and
// the latches as locals: stores into the planes could otherwise alias them,
// and the compiler would reload every register for every byte.

namespace {

// Writes values[c][r] at a0 + c * column_step + r * row_step, column by
// column; with MODIFY each write is preceded by a read of its address.
// `repeat` uses values[0][0] for every write. Returns the latches after the
// run.
template <int MODE, int FUNCTION, bool MODIFY>
uint32_t RunLoop(const WriteRegisters r, uint32_t latches, uint32_t a0, int column_step, int columns, int row_step,
                 int rows, const uint8_t* const* values, bool repeat) {
    uint32_t* planes = g_planes;
    for (int c = 0; c < columns; ++c) {
        const uint8_t* column = values[repeat ? 0 : c];
        uint32_t a = (a0 + static_cast<uint32_t>(c * column_step)) & 0xFFFF;
        for (int i = 0; i < rows; ++i, a = (a + row_step) & 0xFFFF) {
            if constexpr (MODIFY) latches = planes[a];
            const uint32_t result = WriteResult(r, MODE, FUNCTION, latches, column[repeat ? 0 : i]);
            planes[a] = MapMasked(planes[a], result, r.map_mask);
        }
    }
    return latches;
}

using RunLoopForm = uint32_t (*)(WriteRegisters, uint32_t, uint32_t, int, int, int, int, const uint8_t* const*, bool);

// The loops of every write mode and function, at mode * FUNCTIONS + function.
template <bool MODIFY, int... FORM>
constexpr std::array<RunLoopForm, sizeof...(FORM)> RunLoops(std::integer_sequence<int, FORM...>) {
    return {RunLoop<FORM / FUNCTIONS, FORM % FUNCTIONS, MODIFY>...};
}
constexpr auto WRITE_LOOPS = RunLoops<false>(std::make_integer_sequence<int, WRITE_MODES * FUNCTIONS>{});
constexpr auto MODIFY_LOOPS = RunLoops<true>(std::make_integer_sequence<int, WRITE_MODES * FUNCTIONS>{});

// Runs of at least this many writes without reads use a table of results.
constexpr int TABLE_RUN = 512;

// A table of results holds for the registers and latches it was made from.
struct TableKey {
    WriteRegisters registers;
    uint32_t latches;
    bool operator==(const TableKey&) const = default;
};
TableKey g_table_key{};
bool g_table_valid = false;
uint32_t g_table[256];  // inside the Map Mask only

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

// A run of plain writes (see PlainWrites): rows go to the vector unit.
void PlainRun(uint32_t a0, int column_step, int columns, int row_step, int rows,
              const uint8_t* const* values) {
    const uint32_t put = g_write.map_mask;
    uint32_t* planes = g_planes;
    for (int c = 0; c < columns; ++c) {
        const uint8_t* column = values[c];
        uint32_t a = (a0 + static_cast<uint32_t>(c * column_step)) & 0xFFFF;
        if (row_step == 1 && a + static_cast<uint32_t>(rows) <= PLANE_SIZE) {
            g_spread_row(planes + a, column, rows, put);  // no wrap
            continue;
        }
        for (int r = 0; r < rows; ++r, a = (a + row_step) & 0xFFFF)
            planes[a] = MapMasked(planes[a], SpreadByte(column[r]), put);
    }
}

// Every run but WriteRepeat comes here.
void Run(uint16_t segment, uint16_t offset, int column_step, int columns, int row_step, int rows,
         const uint8_t* const* values, bool repeat, bool modify) {
    if (columns <= 0 || rows <= 0) return;
    g_dirty = true;
    const uint32_t a0 = Address(segment, offset);
    if (!modify && !repeat && PlainWrites(g_write)) {
        PlainRun(a0, column_step, columns, row_step, rows, values);
        return;
    }
    if (!modify && !repeat && columns * rows >= TABLE_RUN) {
        // The latches stay as they are during the run, so each possible byte
        // has one result: work them out once and look them up. The table is
        // kept while the registers and latches it was made from stay the same
        // (successive lines of text reuse it).
        const TableKey key{g_write, g_latches};
        if (!g_table_valid || !(key == g_table_key)) {
            for (int v = 0; v < 256; ++v)
                g_table[v] = WriteResult(g_write, g_latches, static_cast<uint8_t>(v)) & g_write.map_mask;
            g_table_key = key;
            g_table_valid = true;
        }
        TableRun(a0, column_step, columns, row_step, rows, values, g_table, ~g_write.map_mask);
        return;
    }
    const RunLoopForm loop = (modify ? MODIFY_LOOPS : WRITE_LOOPS)[g_write.write_mode * FUNCTIONS + g_write.function];
    g_latches = loop(g_write, g_latches, a0, column_step, columns, row_step, rows, values, repeat);
}

}  // namespace

void WriteRepeat(uint16_t segment, uint16_t offset, int step, int count, uint8_t value) {
    if (count <= 0) return;
    g_dirty = true;
    // No read in between: every write stores the same word.
    const uint32_t result = WriteResult(g_write, g_latches, value);
    const uint32_t keep = ~g_write.map_mask, put = result & g_write.map_mask;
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

void detail::WriteRun(uint16_t segment, uint16_t offset, int step, int count, const uint8_t* values) {
    Run(segment, offset, 0, 1, step, count, &values, false, false);
}

void ModifyRepeat(uint16_t segment, uint16_t offset, int step, int count, uint8_t value) {
    const uint8_t* values = &value;
    Run(segment, offset, 0, 1, step, count, &values, true, true);
}

void detail::ModifyRun(uint16_t segment, uint16_t offset, int step, int count, const uint8_t* values) {
    Run(segment, offset, 0, 1, step, count, &values, false, true);
}

void WriteColumns(uint16_t segment, uint16_t offset, int columns, int row_step, int rows,
                  const uint8_t* const* column_values) {
    Run(segment, offset, 1, columns, row_step, rows, column_values, false, false);
}

void detail::ReadRun(uint16_t segment, uint16_t offset, int step, int count, uint8_t* out) {
    if (count <= 0) return;
    uint32_t a = Address(segment, offset);
    if (g_read_mode != 0) {
        for (int i = 0; i < count; ++i, a = (a + step) & 0xFFFF) out[i] = Load(a);
        return;
    }
    const int shift = 8 * g_read_plane;
    uint32_t last = a;
    for (int i = 0; i < count; ++i, a = (a + step) & 0xFFFF) {
        last = a;
        out[i] = static_cast<uint8_t>(g_planes[a] >> shift);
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
