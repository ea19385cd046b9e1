// Shared fixture of the display tests: a machine reset to a VGA in mode 18,
// a known background, and pixel comparisons that name the first difference.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

#include "gfx/display.h"
#include "gfx/draw.h"
#include "gfx/image.h"
#include "gfx/text.h"
#include "machine/machine.h"
#include "machine/vga.h"

class GfxTest : public ::testing::Test {
public:
    void SetUp() override {
        machine::Settings settings;
        settings.adapter = machine::AdapterKind::Vga;
        machine::Reset(settings);
        SetGraphicsMode(VGA_GRAPHICS_MODE);
        SetFillMode(0);
        SetRasterOp(RASTER_REPLACE);
    }

    // Fills rows y1..y2 of the whole width with a colour straight into the
    // planes (not through the code under test).
    static void Paint(int y1, int y2, uint8_t color) {
        for (int y = y1; y <= y2; ++y)
            for (int b = 0; b < BYTES_PER_LINE; ++b)
                for (int p = 0; p < 4; ++p)
                    machine::vga::SetPlaneByte(p, static_cast<uint16_t>(y * 80 + b),
                                               (color >> p) & 1 ? 0xFF : 0x00);
    }

    // Paints a fixed multi-colour noise so "keeps its colour" is meaningful.
    static void PaintNoise(int y1, int y2) {
        uint32_t seed = 12345;
        for (int y = y1; y <= y2; ++y)
            for (int b = 0; b < BYTES_PER_LINE; ++b)
                for (int p = 0; p < 4; ++p) {
                    seed = seed * 1103515245u + 12345u;
                    machine::vga::SetPlaneByte(p, static_cast<uint16_t>(y * 80 + b),
                                               static_cast<uint8_t>(seed >> 16));
                }
    }

    // A copy of the colours of rows y1..y2.
    static std::vector<uint8_t> Snapshot(int y1, int y2) {
        std::vector<uint8_t> s;
        for (int y = y1; y <= y2; ++y)
            for (int x = 0; x < 640; ++x) s.push_back(machine::vga::PixelColor(x, y));
        return s;
    }

    // Expects every pixel of rows y1..y2 to be `expected(x, y)`; reports the
    // first mismatch only.
    static ::testing::AssertionResult PixelsAre(int y1, int y2,
                                                const std::function<int(int, int)>& expected) {
        for (int y = y1; y <= y2; ++y)
            for (int x = 0; x < 640; ++x) {
                int want = expected(x, y), got = machine::vga::PixelColor(x, y);
                if (want != got)
                    return ::testing::AssertionFailure()
                           << "pixel (" << x << ", " << y << ") is " << got << ", expected " << want;
            }
        return ::testing::AssertionSuccess();
    }
};

// A test parameterised on the adapter prints it and is named after it
// (".../vga", ".../ega"):
//   INSTANTIATE_TEST_SUITE_P(BothAdapters, MySuite,
//                            testing::Values(machine::AdapterKind::Vga, machine::AdapterKind::Ega),
//                            AdapterName);
namespace machine {
inline const char* AdapterKindName(AdapterKind kind) {
    switch (kind) {
        case AdapterKind::Vga: return "vga";
        case AdapterKind::Ega: return "ega";
        case AdapterKind::None: return "none";
    }
    return "unknown";
}
inline void PrintTo(AdapterKind kind, std::ostream* os) { *os << AdapterKindName(kind); }
}  // namespace machine

inline std::string AdapterName(const ::testing::TestParamInfo<machine::AdapterKind>& info) {
    return machine::AdapterKindName(info.param);
}
