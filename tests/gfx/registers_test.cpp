// Every primitive programs, at its start, each adapter register it relies on
// and trusts nothing left behind: run after the registers were left in any
// state, it draws exactly what it draws after a clean mode set.
#include <functional>
#include <vector>

#include "gfx_fixture.h"

namespace {

using RegistersTest = GfxTest;

// All four planes of the whole 64 KiB, the off-screen scratch included.
std::vector<uint8_t> AllPlanes() {
    // Plane 0 to plane 3, each in ascending address order, so one comparison covers 256 KiB and
    // catches a stray write anywhere in the segment, not only on the visible rows.
    std::vector<uint8_t> all;
    all.reserve(4 * 65536);
    for (int p = 0; p < 4; ++p)
        for (int a = 0; a < 65536; ++a) all.push_back(machine::vga::PlaneByte(p, static_cast<uint16_t>(a)));
    return all;
}

// Each case draws once after a clean setup to get the reference planes, then again after each
// register state in lefts; every later run must match the reference byte for byte.
TEST_F(RegistersTest, PrimitivesProgramEveryRegisterTheyRelyOn) {
    static const uint8_t PATTERN[FILL_PATTERN_BYTES] = {0x81, 0x42, 0x24, 0x18, 0x3C, 0x5A, 0xA5, 0xC3,
                                                        0x0F, 0xF0, 0x33, 0xCC, 0x55, 0xAA, 0x01, 0x80,
                                                        0x7E, 0xE7, 0x99, 0x66, 0x11, 0x22, 0x44, 0x88,
                                                        0xFE, 0x7F, 0x10, 0x08, 0xDB, 0xBD, 0x6C, 0x36};
    static const uint8_t IMAGE[3 * 9] = {0xDE, 0xAD, 0xBE, 0xEF, 0x12, 0x34, 0x56, 0x78, 0x9A,
                                         0xBC, 0xDE, 0xF0, 0x0F, 0x1E, 0x2D, 0x3C, 0x4B, 0x5A,
                                         0x69, 0x78, 0x87, 0x96, 0xA5, 0xB4, 0xC3, 0xD2, 0xE1};
    // Static so the capture-free lambdas can reach it; the restore case overwrites its contents,
    // so it does not depend on the save case having run first.
    static std::vector<uint8_t> saved[4];
    struct Case {
        const char* name;
        std::function<void()> draw;
    } cases[] = {
        {"SetFillPattern", [] { SetFillPattern(PATTERN, 11, 4); }},
        {"SetTextColors", [] { SetTextColors(14, 1); }},
        {"solid FillBar", [] { SetColor(13); FillBar(5, 3, 100, 20); }},
        {"pattern FillBar", [] { SetFillMode(1); FillBar(9, 1, 90, 37); }},
        {"DrawLine", [] { SetColor(10); DrawLine(3, 2, 200, 37); DrawLine(40, 0, 44, 30); }},
        {"XOR DrawLine", [] { SetColor(15); SetRasterOp(RASTER_XOR); DrawLine(70, 30, 2, 4); }},
        {"pattern DrawLine", [] { SetFillMode(1); DrawLine(2, 29, 70, 29); }},
        {"aligned DrawText", [] { DrawText("Ab\x80", 16, 3); }},
        {"unaligned DrawText", [] { DrawText("Ab\x80", 19, 3); }},
        {"DrawMonoImage", [] { DrawMonoImage(IMAGE, 21, 5, 20, 9); }},
        {"SaveScreenArea", [] {
             // Per plane (90/8 - 13/8 + 1) * (30 - 2 + 1) = 11 * 29 = 319 bytes.
             for (auto& p : saved) p.assign(ScreenAreaPlaneBytes(13, 2, 90, 30), 0);
             SaveScreenArea(13, 2, 90, 30, saved[0].data(), saved[1].data(), saved[2].data(), saved[3].data());
             // Saving writes only to the buffers, so buffer p is copied into plane 3 - p from
             // offset 0; that reversed order matches the first-byte check in image_test.
             Paint(0, 40, 0);  // the buffers' contents show on the planes
             for (int p = 0; p < 4; ++p)
                 for (size_t i = 0; i < saved[p].size(); ++i)
                     machine::vga::SetPlaneByte(3 - p, static_cast<uint16_t>(i), saved[p][i]);
         }},
        {"RestoreScreenArea", [] {
             for (auto& p : saved) {
                 p.resize(ScreenAreaPlaneBytes(13, 2, 90, 30));
                 // Adding the size keeps the bytes varied and the same on every call.
                 for (size_t i = 0; i < p.size(); ++i) p[i] = static_cast<uint8_t>(i * 29 + p.size());
             }
             RestoreScreenArea(13, 2, 90, 30, saved[0].data(), saved[1].data(), saved[2].data(), saved[3].data());
         }},
    };
    // Registers as some other code might leave them: every write mode, read
    // mode 1, rotation, each function, set/reset on, planes masked off.
    struct Left {
        // Values for graphics controller indexes 0 to 8, written in that order.
        uint8_t gc[9];
        uint8_t map_mask;
    } lefts[] = {
        {{0x0A, 0x0F, 0x05, 0x1D, 0x03, 0x0B, 0x00, 0x00, 0x00}, 0x00},
        {{0x05, 0x0A, 0x00, 0x0B, 0x01, 0x01, 0x00, 0x07, 0x5A}, 0x06},
        {{0x0F, 0xF0, 0x0F, 0x13, 0x02, 0x0A, 0x00, 0x0F, 0x81}, 0x09},
    };
    // Re-running SetUp with the fixed noise seed makes every run start from identical planes, so
    // the reference and perturbed runs differ only in the registers left behind.
    auto setup = [this] {
        SetUp();
        PaintNoise(0, 60);
        SetFillPattern(PATTERN, 12, 3);
        SetTextColors(6, 3);  // planes 1 and 3 agree: set/reset takes part
    };
    // 16 bytes per glyph, matching the height of 16 passed to SetFontMetrics.
    static const std::vector<uint8_t> font = [] {
        std::vector<uint8_t> f(GLYPH_COUNT * 16);
        for (size_t i = 0; i < f.size(); ++i) f[i] = static_cast<uint8_t>(i * 31 + 7);
        return f;
    }();
    for (const Case& c : cases) {
        setup();
        SetFont(font.data(), static_cast<uint32_t>(font.size()));
        SetFontMetrics(16, 0, 16);
        c.draw();
        const std::vector<uint8_t> clean = AllPlanes();
        for (const Left& left : lefts) {
            SCOPED_TRACE(::testing::Message() << c.name << " after registers " << int(left.gc[3]) << "/"
                                              << int(left.gc[5]));
            setup();
            // Loads the latches with noise bytes, so a primitive that reads the latches without
            // first loading them draws differently.
            machine::vga::ReadByte(0xA000, 1234);  // latches from the noise
            // Data in the high byte, index in the low: gc[3] = 1Dh becomes 1D03h.
            for (uint8_t i = 0; i < 9; ++i)
                machine::vga::OutWord(machine::vga::GC_INDEX, static_cast<uint16_t>(left.gc[i] << 8 | i));
            machine::vga::OutWord(machine::vga::SEQ_INDEX, static_cast<uint16_t>(left.map_mask << 8 | 2));
            c.draw();
            // A mismatch reports the scoped trace rather than printing both 256 KiB vectors.
            EXPECT_TRUE(AllPlanes() == clean);
        }
    }
}

}  // namespace
