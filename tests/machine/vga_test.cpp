// The stand-in adapter: one table of writes worked out by hand, the ports,
// the address wrap, the runs, and the picture of the visible page.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "machine/machine.h"
#include "machine/vga.h"

namespace {

namespace vga = machine::vga;

// The write and read calls take a segment and offset. With segment A000h the offset is the plane
// offset itself; AddressesWrapAt64K covers the other segments.
constexpr uint16_t SEG = 0xA000;
// Latches used by every write case: plane 0..3 = 0Fh, F0h, AAh, 55h.
constexpr uint8_t LATCH[4] = {0x0F, 0xF0, 0xAA, 0x55};

class VgaTest : public ::testing::Test {
protected:
    void SetUp() override {
        machine::Reset(machine::Settings{});
        // Each test starts from power-on with the adapter set by ProgramMode(480).
        vga::ProgramMode(480);
    }
    // One word goes to the index port: the register index in the low byte and its value in the
    // high byte, as PortsRememberTheIndex checks for 0702h.
    static void SetGC(uint8_t index, uint8_t value) { vga::OutWord(vga::GC_INDEX, uint16_t(value << 8 | index)); }
    // Sequencer register 2 is the Map Mask; only the planes set in it are written.
    static void SetMapMask(uint8_t value) { vga::OutWord(vga::SEQ_INDEX, uint16_t(value << 8 | 2)); }
    static void PutPlanes(uint16_t offset, const uint8_t (&bytes)[4]) {
        for (int p = 0; p < 4; ++p) vga::SetPlaneByte(p, offset, bytes[p]);
    }
};

TEST_F(VgaTest, WritesCombineAsTheAdapterComputes) {
    // dest 2 holds zeros while the latches come from offset 0. A write there shows only the latch
    // bits the write lets through, with nothing left from the destination.
    struct Case {
        const char* name;
        uint8_t write_mode, function, rotate, set_reset, enable_sr, bit_mask, map_mask;
        uint16_t dest;  // 0: the latched address itself; 2: an address of zeros
        uint8_t value;
        uint8_t want[4];
    } cases[] = {
        {"mode 0 replace", 0, 0, 0, 0, 0, 0xFF, 0xF, 0, 0x3C, {0x3C, 0x3C, 0x3C, 0x3C}},
        {"mode 0 replace, bit mask 0Fh", 0, 0, 0, 0, 0, 0x0F, 0xF, 0, 0x3C, {0x0C, 0xFC, 0xAC, 0x5C}},
        {"mode 0 xor", 0, 3, 0, 0, 0, 0xFF, 0xF, 0, 0xFF, {0xF0, 0x0F, 0x55, 0xAA}},
        {"mode 0 and", 0, 1, 0, 0, 0, 0xFF, 0xF, 0, 0x3C, {0x0C, 0x30, 0x28, 0x14}},
        {"mode 0 or", 0, 2, 0, 0, 0, 0xFF, 0xF, 0, 0x3C, {0x3F, 0xFC, 0xBE, 0x7D}},
        {"mode 0 rotate 3", 0, 0, 3, 0, 0, 0xFF, 0xF, 0, 0x81, {0x30, 0x30, 0x30, 0x30}},
        {"mode 0 set/reset planes 0,1", 0, 0, 0, 0x5, 0x3, 0xFF, 0xF, 0, 0x3C, {0xFF, 0x00, 0x3C, 0x3C}},
        {"mode 0 xor into latches, set/reset F9h", 0, 3, 0, 0, 0xF9, 0xFF, 0xF, 0, 0xC3, {0x0F, 0x33, 0x69, 0x55}},
        {"mode 0 xor, rotate 2, bit mask F0h", 0, 3, 2, 0, 0, 0xF0, 0xF, 0, 0x0F, {0xCF, 0x30, 0x6A, 0x95}},
        {"mode 0 map mask 5", 0, 0, 0, 0, 0, 0xFF, 0x5, 0, 0x3C, {0x3C, 0xF0, 0x3C, 0x55}},
        {"mode 0 bit mask 0: latch copy", 0, 0, 0, 0, 0, 0x00, 0xF, 2, 0x99, {0x0F, 0xF0, 0xAA, 0x55}},
        {"mode 2 replace", 2, 0, 0, 0, 0, 0xFF, 0xF, 0, 0x09, {0xFF, 0x00, 0x00, 0xFF}},
        {"mode 2 replace, bit mask C3h", 2, 0, 0, 0, 0, 0xC3, 0xF, 0, 0x06, {0x0C, 0xF3, 0xEB, 0x14}},
        {"mode 2 xor, bit mask F0h", 2, 3, 0, 0, 0, 0xF0, 0xF, 0, 0x0F, {0xFF, 0x00, 0x5A, 0xA5}},
        {"mode 2 and", 2, 1, 0, 0, 0, 0xFF, 0xF, 0, 0x05, {0x0F, 0x00, 0xAA, 0x00}},
        {"mode 2 or", 2, 2, 0, 0, 0, 0xFF, 0xF, 0, 0x02, {0x0F, 0xFF, 0xAA, 0x55}},
        {"mode 2 ignores rotation and set/reset", 2, 0, 5, 0xF, 0xF, 0xFF, 0xF, 0, 0x01, {0xFF, 0x00, 0x00, 0x00}},
        {"mode 2 map mask 0", 2, 0, 0, 0, 0, 0xFF, 0x0, 0, 0x0F, {0x0F, 0xF0, 0xAA, 0x55}},
        {"mode 2 high bits of colour ignored", 2, 0, 0, 0, 0, 0xFF, 0xF, 0, 0xF4, {0x00, 0x00, 0xFF, 0x00}},
        // Write mode 1 stores the latches; the byte, the function, rotation,
        // Set/Reset and the Bit Mask take no part, the Map Mask still does.
        {"mode 1 latch copy", 1, 0, 0, 0, 0, 0xFF, 0xF, 2, 0x99, {0x0F, 0xF0, 0xAA, 0x55}},
        {"mode 1 ignores function, rotation, set/reset, bit mask", 1, 3, 5, 0xF, 0xF, 0x00, 0xF, 2, 0xFF,
         {0x0F, 0xF0, 0xAA, 0x55}},
        {"mode 1 map mask 6", 1, 0, 0, 0, 0, 0xFF, 0x6, 2, 0x00, {0x00, 0xF0, 0xAA, 0x00}},
        // Write mode 3: Set/Reset is the data of every plane; the rotated byte
        // ANDed with the Bit Mask picks the bits; Enable Set/Reset is ignored.
        {"mode 3 replace, set/reset planes 0,2", 3, 0, 0, 0x5, 0, 0xFF, 0xF, 0, 0x3C, {0x3F, 0xC0, 0xBE, 0x41}},
        {"mode 3 bit mask 0Fh narrows the byte", 3, 0, 0, 0xF, 0, 0x0F, 0xF, 0, 0x3C, {0x0F, 0xFC, 0xAE, 0x5D}},
        {"mode 3 rotate 3, set/reset planes 1,3", 3, 0, 3, 0xA, 0, 0xFF, 0xF, 0, 0x81, {0x0F, 0xF0, 0x8A, 0x75}},
        {"mode 3 xor", 3, 3, 0, 0xF, 0, 0xFF, 0xF, 0, 0xFF, {0xF0, 0x0F, 0x55, 0xAA}},
        {"mode 3 and, bit mask F0h", 3, 1, 0, 0x3, 0, 0xF0, 0xF, 0, 0xFF, {0x0F, 0xF0, 0x0A, 0x05}},
        {"mode 3 or, byte 55h", 3, 2, 0, 0x4, 0, 0xFF, 0xF, 0, 0x55, {0x0F, 0xF0, 0xFF, 0x55}},
        {"mode 3 ignores enable set/reset", 3, 0, 0, 0x9, 0x6, 0xFF, 0xF, 0, 0xFF, {0xFF, 0x00, 0x00, 0xFF}},
        {"mode 3 map mask 3 over zeros", 3, 0, 0, 0xF, 0, 0xFF, 0x3, 2, 0xF0, {0xFF, 0xF0, 0x00, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Planes get LATCH at offset 0 and zeros at offset 2, then a read of offset 0 loads the
        // latches. Example, "mode 0 replace, bit mask 0Fh": plane 1 = (3Ch & 0Fh) | (F0h & F0h) =
        // FCh.
        PutPlanes(0, LATCH);
        PutPlanes(2, {0, 0, 0, 0});
        vga::ReadByte(SEG, 0);
        // Register 3 holds the function in bits 3-4 and the rotation in bits 0-2. Register 5 holds
        // the write mode, 0 the Set/Reset, 1 the Enable Set/Reset and 8 the Bit Mask. In mode 2,
        // value 09h fills planes 0 and 3 with FFh.
        SetGC(3, uint8_t(c.function << 3 | c.rotate));
        SetGC(5, c.write_mode);
        SetGC(0, c.set_reset);
        SetGC(1, c.enable_sr);
        SetGC(8, c.bit_mask);
        SetMapMask(c.map_mask);
        vga::WriteByte(SEG, c.dest, c.value);
        for (int p = 0; p < 4; ++p) EXPECT_EQ(vga::PlaneByte(p, c.dest), c.want[p]) << "plane " << p;
    }
}

TEST_F(VgaTest, ReadLoadsLatchesAndReturnsTheSelectedPlane) {
    PutPlanes(0x1234, {0x11, 0x22, 0x33, 0x44});
    for (uint8_t plane = 0; plane < 4; ++plane) {
        SetGC(4, plane);
        // Register 4 selects the plane that is read, so planes 0..3 return 11h, 22h, 33h and 44h.
        EXPECT_EQ(vga::ReadByte(SEG, 0x1234), 0x11 * (plane + 1));
    }
    // The four latches packed into one word, plane 0 in the low byte.
    EXPECT_EQ(vga::Latches(), 0x44332211u);
}

TEST_F(VgaTest, PortsRememberTheIndex) {
    vga::OutByte(vga::GC_INDEX, 8);
    vga::OutByte(vga::GC_DATA, 0x3C);
    // A data write goes to the last selected index, so the second write replaces Bit Mask 3Ch with
    // 5Ah.
    vga::OutByte(vga::GC_DATA, 0x5A);  // the index stays selected
    EXPECT_EQ(vga::InByte(vga::GC_INDEX), 8);
    EXPECT_EQ(vga::InByte(vga::GC_DATA), 0x5A);
    vga::OutWord(vga::SEQ_INDEX, 0x0702);
    EXPECT_EQ(vga::InByte(vga::SEQ_INDEX), 2);
    EXPECT_EQ(vga::InByte(vga::SEQ_DATA), 0x07);
}

// Expected mapping: (segment - A000h) * 16 + offset, cut to 16 bits. A990h:0000h gives 9900h;
// AFFFh:001Fh gives FFF0h + 1Fh = 1000Fh, which wraps to 000Fh.
TEST_F(VgaTest, AddressesWrapAt64K) {
    SetGC(5, 2);
    struct Case {
        uint16_t segment, offset, plane_offset;
    } cases[] = {{0xA000, 0xFFFF, 0xFFFF}, {0xAFFF, 0x001F, 0x000F}, {0xA990, 0x0000, 0x9900},
                 {0xA800, 0x0020, 0x8020}, {0xA000, 0x0000, 0x0000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << c.segment << ":" << c.offset);
        vga::ProgramMode(480);
        SetGC(5, 2);
        // In write mode 2, colour 0Fh fills every plane byte with FFh; plane 2 is checked directly
        // and then read back through register 4.
        vga::WriteByte(c.segment, c.offset, 0x0F);
        EXPECT_EQ(vga::PlaneByte(2, c.plane_offset), 0xFF);
        SetGC(4, 2);
        EXPECT_EQ(vga::ReadByte(c.segment, c.offset), 0xFF);
    }
}

// Each run must leave the planes and latches exactly as its sequence of
// single accesses would: short and long runs (long ones take a table of
// results; 39 bytes end in groups of 16, 4 and single bytes), plain copies,
// wrapping addresses and partial masks.
TEST_F(VgaTest, RunsEqualTheirSingleAccesses) {
    struct Setup {
        // mode is the whole Graphics Mode register. Its low bits are the write mode, and 08h adds
        // read mode 1.
        uint8_t mode, function, rotate, bit_mask, map_mask, enable_sr;  // mode: the Graphics Mode register
    } setups[] = {{2, 0, 0, 0xFF, 0xF, 0}, {0, 3, 2, 0x3C, 0x5, 0x9}, {0, 0, 0, 0x00, 0xF, 0},
                  {2, 1, 0, 0xA5, 0xE, 0},  {0, 0, 0, 0xFF, 0x4, 0x0}, {0, 0, 0, 0xFF, 0xF, 0x2},
                  {0, 0, 0, 0xFF, 0xB, 0x4}, {1, 0, 0, 0xFF, 0xF, 0}, {3, 2, 1, 0x7E, 0xF, 0},
                  {0x08, 3, 0, 0xFF, 0xF, 0}};  // read mode 1: reads still load the latches
    std::vector<uint8_t> values(1200);
    // Varied run data: byte i is (i * 151 + 7) mod 256.
    for (size_t i = 0; i < values.size(); ++i) values[i] = uint8_t(i * 151 + 7);
    enum Kind { WRITE_REPEAT, WRITE_SERIES, MODIFY_REPEAT, MODIFY_SERIES, WRITE_COLUMNS, READ_SERIES };
    constexpr int COLUMNS = 3;
    // Each setup is run with the unit BestVectorUnit reports and with None, Sse2 and Avx512 forced
    // in turn. The last line puts the best unit back for later tests.
    const vga::VectorUnit best = vga::BestVectorUnit();
    for (vga::VectorUnit unit : {best, vga::VectorUnit::None, vga::VectorUnit::Sse2, vga::VectorUnit::Avx512})
    for (const Setup& s : setups)
        for (int kind = WRITE_REPEAT; kind <= READ_SERIES; ++kind)
            for (int count : {5, 39, 700})
                for (int step : {1, 2, 80})
                    for (uint16_t start : {uint16_t{0x0100}, uint16_t{0xFFFE}}) {
                        // Only runs of one step that do not wrap use the vector units.
                        if (unit != best && (step != 1 || start != 0x0100)) continue;
                        // The trace shows the value UseVectorUnit returns for the requested unit.
                        SCOPED_TRACE(::testing::Message() << "unit " << int(vga::UseVectorUnit(unit)) << " mode "
                                                          << int(s.mode) << " function " << int(s.function)
                                                          << " map " << int(s.map_mask) << " kind " << kind
                                                          << " count " << count << " step " << step << " start "
                                                          << start);
                        // result[0] comes from the run call and result[1] from single accesses.
                        // Each holds 65536 packed plane words, then the latches, then the bytes
                        // read.
                        std::vector<uint32_t> result[2];
                        for (int pass = 0; pass < 2; ++pass) {
                            vga::ProgramMode(480);
                            // A pattern at every third offset, so runs pass over differing plane
                            // contents.
                            for (int i = 0; i < 65536; i += 3)
                                for (int p = 0; p < 4; ++p) vga::SetPlaneByte(p, uint16_t(i), uint8_t(i * 31 + p * 77));
                            SetGC(5, s.mode);
                            SetGC(3, uint8_t(s.function << 3 | s.rotate));
                            SetGC(1, s.enable_sr);
                            // Set/Reset 6 is fixed, so each setup's Enable Set/Reset decides which
                            // planes take it.
                            SetGC(0, 0x6);
                            SetGC(4, 2);
                            SetGC(8, s.bit_mask);
                            SetMapMask(s.map_mask);
                            // Latches are loaded from start - 50 before either pass. The write
                            // kinds, which read nothing, then combine with the same latches in
                            // both passes.
                            vga::ReadByte(SEG, uint16_t(start - 50));
                            // Sized for COLUMNS times count. ReadSeries fills only the first count
                            // bytes; the rest stay zero in both passes.
                            std::vector<uint8_t> read(count * COLUMNS, 0);
                            // Three sources at different points in values. The reference loop
                            // writes column c at start + c + i * step.
                            const uint8_t* columns[COLUMNS] = {values.data(), values.data() + 300, values.data() + 9};
                            if (pass == 0) {
                                switch (kind) {
                                case WRITE_REPEAT: vga::WriteRepeat(SEG, start, step, count, values[0]); break;
                                case WRITE_SERIES: vga::WriteSeries(SEG, start, step, count, values.data()); break;
                                case MODIFY_REPEAT: vga::ModifyRepeat(SEG, start, step, count, values[0]); break;
                                case MODIFY_SERIES: vga::ModifySeries(SEG, start, step, count, values.data()); break;
                                case WRITE_COLUMNS: vga::WriteColumns(SEG, start, COLUMNS, step, count, columns); break;
                                default: vga::ReadSeries(SEG, start, step, count, read.data()); break;
                                }
                            } else {
                                const int ncol = kind == WRITE_COLUMNS ? COLUMNS : 1;
                                for (int c = 0; c < ncol; ++c)
                                    for (int i = 0; i < count; ++i) {
                                        // The address is cut to 16 bits, so start FFFEh wraps past
                                        // 64K for every count.
                                        uint16_t a = uint16_t(start + c + i * step);
                                        if (kind == READ_SERIES) {
                                            read[i] = vga::ReadByte(SEG, a);
                                            continue;
                                        }
                                        // The modify kinds read each address before writing it, so
                                        // every write combines with that address's own latches.
                                        if (kind == MODIFY_REPEAT || kind == MODIFY_SERIES) vga::ReadByte(SEG, a);
                                        uint8_t v = kind == WRITE_COLUMNS                            ? columns[c][i]
                                                    : kind == WRITE_SERIES || kind == MODIFY_SERIES ? values[i]
                                                                                                    : values[0];
                                        vga::WriteByte(SEG, a, v);
                                    }
                            }
                            for (int i = 0; i < 65536; ++i)
                                result[pass].push_back(vga::PlaneByte(0, uint16_t(i)) |
                                                       vga::PlaneByte(1, uint16_t(i)) << 8 |
                                                       vga::PlaneByte(2, uint16_t(i)) << 16 |
                                                       uint32_t(vga::PlaneByte(3, uint16_t(i))) << 24);
                            // The latches are compared too, so a run must leave the same last
                            // latch state as its single accesses.
                            result[pass].push_back(vga::Latches());
                            result[pass].insert(result[pass].end(), read.begin(), read.end());
                        }
                        ASSERT_TRUE(result[0] == result[1]);
                    }
    vga::UseVectorUnit(best);
}

TEST_F(VgaTest, VisiblePageShowsThePaletteColours) {
    // Pixel x of row 7 gets colour x mod 16.
    for (int x = 0; x < 640; ++x)
        for (int p = 0; p < 4; ++p) {
            // Eighty bytes per row, bit 7 the leftmost pixel, and bit p of the colour in plane p.
            // For x = 13 (1101b), planes 0, 2 and 3 get bit 04h at byte 7 * 80 + 1.
            uint16_t a = uint16_t(7 * 80 + x / 8);
            uint8_t bit = uint8_t(0x80 >> (x % 8));
            uint8_t old = vga::PlaneByte(p, a);
            vga::SetPlaneByte(p, a, ((x % 16) >> p) & 1 ? old | bit : old & ~bit);
        }
    std::vector<uint32_t> page(640 * 480);
    vga::VisiblePageToRgb(page.data());
    for (int x = 0; x < 640; ++x) {
        // PixelColor gives the colour index. The RGB page holds DEFAULT_PALETTE of that index with
        // the top byte FFh; untouched row 6 is colour 0, black.
        EXPECT_EQ(vga::PixelColor(x, 7), x % 16);
        ASSERT_EQ(page[7 * 640 + x], 0xFF000000u | vga::DEFAULT_PALETTE[x % 16]) << "x " << x;
        ASSERT_EQ(page[6 * 640 + x], 0xFF000000u) << "x " << x;
    }
}

}  // namespace
