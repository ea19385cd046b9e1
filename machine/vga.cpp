// The stand-in EGA/VGA adapter: the ports, the runs and the host's view of
// the planes. A write is a handful of word operations on the decoded
// registers (see WriteResult in the header):
//   data   = rotated byte, with set/reset planes replaced (write mode 0),
//            or the colour expanded to planes (write mode 2);
//   alu    = data combined with the latches by the function (replace, AND,
//            OR, XOR);
//   result = alu inside the Bit Mask, latches outside it;
//   memory = result in the Map Mask planes, unchanged elsewhere.
//
// Sections: decoding, ports, runs, host side.
#include "machine/vga.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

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
    if (index == SEQ_MAP_MASK_INDEX) g_map_mask = ExpandPlanes(g_seq[index] & 0x0F);
}

void detail::DecodeGC(uint8_t index) {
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

// The portable forms of the runs of one plane's row (see the runs).
void detail::GatherRowPortable(const uint32_t* cell, int shift, int count, uint8_t* out) {
    for (int i = 0; i < count; ++i) out[i] = static_cast<uint8_t>(cell[i] >> shift);
}

void detail::SpreadRowPortable(uint32_t* cell, const uint8_t* bytes, int count, uint32_t put) {
    for (int i = 0; i < count; ++i) cell[i] = (cell[i] & ~put) | ((bytes[i] * EVERY_PLANE) & put);
}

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

// ---- one plane's row, with the widest vector unit at hand ----
//
// The spread forms store bytes[0..count-1] into `count` consecutive plane
// words from `cell`, each byte in every plane of `put` and nothing elsewhere:
// what write mode 0 does when it replaces with the Bit Mask open and no
// set/reset (the restore of a saved area, one plane at a time). The gather
// forms set out[0..count-1] to one plane's byte (at bit `shift` of its word)
// of `count` consecutive words: the reads of a saved row in read mode 0.
// The vector forms do exactly what the portable loops in the decoding
// section do, in groups; UseVectorUnit points g_spread_row and g_gather_row
// at the forms of the unit in use.

VectorUnit g_vector_unit = VectorUnit::None;

#if defined(__x86_64__) && defined(__GNUC__)

// All sixteen words of a vector. (The masked forms of the conversions are
// used with it because the plain ones start from an undefined vector, which
// the compiler then warns about.)
constexpr __mmask16 EVERY_WORD = 0xFFFF;

// The planes of `put` as a byte mask over sixteen words.
inline uint64_t PlaneBytes(uint32_t put) {
    const uint64_t planes = (put & 1) | (put >> 7 & 2) | (put >> 14 & 4) | (put >> 21 & 8);
    return planes * 0x1111111111111111ull;
}

// Sixteen words a store, written only in the planes' bytes, so no word is
// read: the last group may overlap the one before it, and a row of fewer
// than sixteen words is one store with the words past it masked off.
__attribute__((target("avx512f,avx512bw"))) void SpreadIntoPlanesAvx512(uint32_t* cell, const uint8_t* bytes,
                                                                         int count, uint32_t put) {
    const uint64_t planes = PlaneBytes(put);
    // Each word's low byte copied to its other three.
    const __m512i spread = _mm512_set4_epi32(0x0C0C0C0C, 0x08080808, 0x04040404, 0x00000000);
    if (count < 16) {
        alignas(16) uint8_t sixteen[16] = {};
        std::memcpy(sixteen, bytes, static_cast<size_t>(count));
        const __m128i bytes16 = _mm_load_si128(reinterpret_cast<const __m128i*>(sixteen));
        const __m512i words = _mm512_maskz_cvtepu8_epi32(EVERY_WORD, bytes16);
        const uint64_t these = planes & ((uint64_t{1} << (4 * count)) - 1);
        _mm512_mask_storeu_epi8(cell, these, _mm512_shuffle_epi8(words, spread));
        return;
    }
    for (int i = 0;; i += 16) {
        if (i + 16 > count) i = count - 16;
        const __m128i bytes16 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
        const __m512i words = _mm512_maskz_cvtepu8_epi32(EVERY_WORD, bytes16);
        _mm512_mask_storeu_epi8(cell + i, planes, _mm512_shuffle_epi8(words, spread));
        if (i + 16 == count) return;
    }
}

// Sixteen words a load, each cut to its plane's byte; the last group may
// overlap the one before it.
__attribute__((target("avx512f,avx512bw"))) void GatherPlaneAvx512(const uint32_t* cell, int shift, int count,
                                                                    uint8_t* out) {
    const __m128i by = _mm_cvtsi32_si128(shift);
    if (count < 16) {
        const __m512i words = _mm512_maskz_loadu_epi32(static_cast<__mmask16>((1u << count) - 1), cell);
        alignas(16) uint8_t sixteen[16];
        const __m512i shifted = _mm512_maskz_srl_epi32(EVERY_WORD, words, by);
        _mm_store_si128(reinterpret_cast<__m128i*>(sixteen), _mm512_maskz_cvtepi32_epi8(EVERY_WORD, shifted));
        std::memcpy(out, sixteen, static_cast<size_t>(count));
        return;
    }
    for (int i = 0;; i += 16) {
        if (i + 16 > count) i = count - 16;
        const __m512i words = _mm512_loadu_si512(cell + i);
        const __m512i shifted = _mm512_maskz_srl_epi32(EVERY_WORD, words, by);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm512_maskz_cvtepi32_epi8(EVERY_WORD, shifted));
        if (i + 16 == count) return;
    }
}
#else  // never chosen: BestVectorUnit does not offer the unit here
void SpreadIntoPlanesAvx512(uint32_t*, const uint8_t*, int, uint32_t) {}
void GatherPlaneAvx512(const uint32_t*, int, int, uint8_t*) {}
#endif

// With SSE2, sixteen or four words at a time, each word read and written
// whole. The groups never overlap: a load that straddles two fresh stores
// cannot be forwarded from them and stalls.
void SpreadIntoPlanesSse2(uint32_t* cell, const uint8_t* bytes, int count, uint32_t put) {
    int i = 0;
#if defined(__SSE2__)
    {
        const __m128i planes = _mm_set1_epi32(static_cast<int>(put));
        auto store4 = [&](int at, __m128i spread) {
            auto* to = reinterpret_cast<__m128i*>(cell + at);
            const __m128i old = _mm_loadu_si128(to);
            _mm_storeu_si128(to, _mm_or_si128(_mm_andnot_si128(planes, old), _mm_and_si128(planes, spread)));
        };
        for (; i + 16 <= count; i += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
            const __m128i lo = _mm_unpacklo_epi8(v, v), hi = _mm_unpackhi_epi8(v, v);
            store4(i, _mm_unpacklo_epi16(lo, lo));
            store4(i + 4, _mm_unpackhi_epi16(lo, lo));
            store4(i + 8, _mm_unpacklo_epi16(hi, hi));
            store4(i + 12, _mm_unpackhi_epi16(hi, hi));
        }
        for (; i + 4 <= count; i += 4) {
            int32_t four;
            std::memcpy(&four, bytes + i, sizeof four);
            const __m128i v = _mm_cvtsi32_si128(four);
            const __m128i pairs = _mm_unpacklo_epi8(v, v);
            store4(i, _mm_unpacklo_epi16(pairs, pairs));
        }
    }
#endif
    SpreadRowPortable(cell + i, bytes + i, count - i, put);
}

// With SSE2, sixteen or four words at a time; a short tail is gathered as
// the last full group, overlapping (only `out` is written twice).
void GatherPlaneSse2(const uint32_t* cell, int shift, int count, uint8_t* out) {
    int i = 0;
#if defined(__SSE2__)
    {
        const __m128i low = _mm_set1_epi32(0xFF);
        const __m128i by = _mm_cvtsi32_si128(shift);
        auto take4 = [&](int at) {
            return _mm_and_si128(_mm_srl_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(cell + at)), by),
                                 low);
        };
        auto gather16 = [&](int at) {
            const __m128i first = _mm_packs_epi32(take4(at), take4(at + 4));
            const __m128i second = _mm_packs_epi32(take4(at + 8), take4(at + 12));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + at), _mm_packus_epi16(first, second));
        };
        auto gather4 = [&](int at) {
            __m128i four = _mm_packs_epi32(take4(at), take4(at));
            four = _mm_packus_epi16(four, four);
            const int32_t bytes = _mm_cvtsi128_si32(four);
            std::memcpy(out + at, &bytes, sizeof bytes);
        };
        if (count >= 16) {
            for (; i + 16 <= count; i += 16) gather16(i);
            if (i < count) gather16(count - 16);
            return;
        }
        if (count >= 4) {
            for (; i + 4 <= count; i += 4) gather4(i);
            if (i < count) gather4(count - 4);
            return;
        }
    }
#endif
    GatherRowPortable(cell + i, shift, count - i, out + i);
}

// A run of plain writes (see PlainWrites).
void PlainRun(uint32_t a0, int column_step, int columns, int row_step, int rows,
              const uint8_t* const* values) {
    const uint32_t keep = ~g_map_mask, put = g_map_mask;
    uint32_t* planes = g_planes;
    for (int c = 0; c < columns; ++c) {
        const uint8_t* column = values[c];
        uint32_t a = (a0 + static_cast<uint32_t>(c * column_step)) & 0xFFFF;
        if (row_step == 1 && a + static_cast<uint32_t>(rows) <= PLANE_SIZE) {
            g_spread_row(planes + a, column, rows, put);  // no wrap
            continue;
        }
        for (int r = 0; r < rows; ++r, a = (a + row_step) & 0xFFFF)
            planes[a] = (planes[a] & keep) | ((column[r] * EVERY_PLANE) & put);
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
    if (!modify && !repeat && PlainWrites()) {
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

VectorUnit BestVectorUnit() {
#if defined(__x86_64__) && defined(__GNUC__)
    __builtin_cpu_init();  // this may run before the library's own start-up
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw")) return VectorUnit::Avx512;
#endif
#if defined(__SSE2__)
    return VectorUnit::Sse2;
#else
    return VectorUnit::None;
#endif
}

VectorUnit UseVectorUnit(VectorUnit unit) {
    const VectorUnit best = BestVectorUnit();
    g_vector_unit = static_cast<uint8_t>(unit) < static_cast<uint8_t>(best) ? unit : best;
    switch (g_vector_unit) {
    case VectorUnit::Avx512:
        g_spread_row = SpreadIntoPlanesAvx512;
        g_gather_row = GatherPlaneAvx512;
        break;
    case VectorUnit::Sse2:
        g_spread_row = SpreadIntoPlanesSse2;
        g_gather_row = GatherPlaneSse2;
        break;
    default:
        g_spread_row = SpreadRowPortable;
        g_gather_row = GatherRowPortable;
        break;
    }
    return g_vector_unit;
}

namespace {

// The widest unit from the start (until then the portable forms serve).
const VectorUnit g_initial_unit = UseVectorUnit(BestVectorUnit());

}  // namespace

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
