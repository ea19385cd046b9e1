// The adapter's rows of one plane, with the widest vector unit at hand: the
// plain writes of a restored row and the reads of a saved one, the runs that
// move the most bytes.
//
// The spread forms store bytes[0..count-1] into `count` consecutive plane
// words from `cell`, each byte in every plane of `put` and nothing elsewhere:
// what a write does when PlainWrites holds (vga_write.h), so the data path
// reduces to the Map Mask merge of the byte spread into every plane. The
// gather forms set out[0..count-1] to one plane's byte (at bit `shift` of its
// word) of `count` consecutive words: the reads of a saved row in read mode 0.
// The vector forms do exactly what the portable loops do, in groups;
// UseVectorUnit points g_spread_row and g_gather_row at the forms of the unit
// in use, the widest one from the start.
#include <cstring>

#include "machine/vga.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace machine::vga {

using namespace detail;

void detail::GatherRowPortable(const uint32_t* cell, int shift, int count, uint8_t* out) {
    for (int i = 0; i < count; ++i) out[i] = static_cast<uint8_t>(cell[i] >> shift);
}

void detail::SpreadRowPortable(uint32_t* cell, const uint8_t* bytes, int count, uint32_t put) {
    for (int i = 0; i < count; ++i) cell[i] = MapMasked(cell[i], SpreadByte(bytes[i]), put);
}

namespace {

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

}  // namespace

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

}  // namespace machine::vga
