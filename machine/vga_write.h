// What one write to the adapter's memory does: the data path from the
// written byte, the latches and the decoded registers to the word that lands
// in the planes. Every form of a write (the single access, the table of
// results, the runs, the plain rows) is made from the functions here, so a
// change to the data path is made once.
//
// A word holds one address of all four planes, plane p in byte p. The data
// path, stage by stage:
//   data   = the rotated byte in every plane, with the Enable Set/Reset planes
//            taken from Set/Reset (write mode 0); the latches themselves
//            (write mode 1); the low four bits of the byte, each filling its
//            plane (write mode 2); Set/Reset, with the rotated byte narrowing
//            the Bit Mask (write mode 3);
//   alu    = data combined with the latches by the function (replace, AND,
//            OR, XOR; write mode 1 skips this and the Bit Mask);
//   result = alu inside the Bit Mask, latches outside it;
//   memory = result in the Map Mask planes, the old word elsewhere.
#pragma once

#include <cstdint>

namespace machine::vga::detail {

constexpr uint32_t EVERY_PLANE = 0x01010101u;
constexpr int WRITE_MODES = 4;
constexpr int FUNCTIONS = 4;  // 0 replace, 1 AND, 2 OR, 3 XOR

// A 4-bit plane set as a word with FFh in each chosen plane's byte (a table:
// write mode 2 expands every colour it writes).
struct PlaneSets {
    uint32_t word[16];
    constexpr PlaneSets() : word{} {
        for (int bits = 0; bits < 16; ++bits)
            for (int p = 0; p < 4; ++p)
                if (bits & (1 << p)) word[bits] |= 0xFFu << (8 * p);
    }
};
inline constexpr PlaneSets PLANE_SETS{};
constexpr uint32_t ExpandPlanes(uint8_t bits) { return PLANE_SETS.word[bits & 0x0F]; }

// A byte copied into every plane.
constexpr uint32_t SpreadByte(uint8_t value) { return value * EVERY_PLANE; }

// `n` is 0..7.
constexpr uint8_t RotateRight(uint8_t value, int n) {
    const unsigned v = value;
    return static_cast<uint8_t>((v >> n) | (v << (8 - n)));
}

// The registers a write depends on, decoded: each 32-bit mask has 00h or FFh
// in a plane's byte (the Bit Mask its byte in every plane).
struct WriteRegisters {
    uint32_t set_reset = 0;            // Set/Reset value per plane
    uint32_t enable_sr = 0;            // planes taken from Set/Reset
    uint32_t bit_mask = 0xFFFFFFFFu;   // bits taken from the logical unit
    uint32_t map_mask = 0xFFFFFFFFu;   // planes written
    uint8_t rotate = 0;                // 0..7
    uint8_t function = 0;              // 0..3
    uint8_t write_mode = 0;            // 0..3
    constexpr bool operator==(const WriteRegisters&) const = default;
};

// The word the adapter produces, before the Map Mask, for a write of `value`
// with `latches` and the registers `r`, in write mode `mode` with function
// `function`. The runs pass constants for both (so each of their loops keeps
// only its own stages); the other forms pass r.write_mode and r.function.
[[gnu::always_inline]] constexpr uint32_t WriteResult(const WriteRegisters& r, int mode, int function,
                                                      uint32_t latches, uint8_t value) {
    uint32_t data = 0;
    uint32_t bit_mask = r.bit_mask;
    switch (mode) {
    case 0:
        data = (SpreadByte(RotateRight(value, r.rotate)) & ~r.enable_sr) | (r.set_reset & r.enable_sr);
        break;
    case 1:
        return latches;  // latch copy: the registers do not take part
    case 2:
        data = ExpandPlanes(value);
        break;
    default:  // 3: the rotated byte ANDed with the Bit Mask selects the pixels
        data = r.set_reset;
        bit_mask &= SpreadByte(RotateRight(value, r.rotate));
        break;
    }
    switch (function) {
    case 1: data &= latches; break;
    case 2: data |= latches; break;
    case 3: data ^= latches; break;
    default: break;
    }
    return (data & bit_mask) | (latches & ~bit_mask);
}

[[gnu::always_inline]] constexpr uint32_t WriteResult(const WriteRegisters& r, uint32_t latches, uint8_t value) {
    return WriteResult(r, r.write_mode, r.function, latches, value);
}

// The last stage: the word in memory after a write whose result is `result`.
constexpr uint32_t MapMasked(uint32_t old, uint32_t result, uint32_t map_mask) {
    return (old & ~map_mask) | (result & map_mask);
}

// True when every write stores the written byte itself in every Map Mask
// plane, whatever the latches: write mode 0, no rotation, replace, Bit Mask
// FFh, no Set/Reset in a written plane. Each stage of WriteResult then passes
// the byte through unchanged, which lets the plain rows skip the data path.
constexpr bool PlainWrites(const WriteRegisters& r) {
    return r.write_mode == 0 && r.rotate == 0 && r.function == 0 && r.bit_mask == 0xFFFFFFFFu &&
           (r.enable_sr & r.map_mask) == 0;
}

// PlainWrites must promise no more than the data path keeps: checked here on
// registers it accepts, for every byte and latches that differ in every bit.
constexpr bool PlainWritesKeepTheByte(const WriteRegisters& r) {
    constexpr uint32_t LATCHES[] = {0u, 0xFFFFFFFFu, 0x5AA50FF0u};
    for (uint32_t latches : LATCHES)
        for (int v = 0; v < 256; ++v) {
            const uint8_t byte = static_cast<uint8_t>(v);
            if ((WriteResult(r, latches, byte) & r.map_mask) != (SpreadByte(byte) & r.map_mask)) return false;
        }
    return true;
}
inline constexpr WriteRegisters PLAIN_WITH_SET_RESET_ELSEWHERE{
    .set_reset = 0x00FF00FFu, .enable_sr = 0xFF0000FFu, .map_mask = 0x00FFFF00u};
static_assert(PlainWrites(WriteRegisters{}) && PlainWritesKeepTheByte(WriteRegisters{}));
static_assert(PlainWrites(PLAIN_WITH_SET_RESET_ELSEWHERE) && PlainWritesKeepTheByte(PLAIN_WITH_SET_RESET_ELSEWHERE));

}  // namespace machine::vga::detail
