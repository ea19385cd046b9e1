// The BIOS keyboard buffer, tick count, equipment list and low memory.
#include <gtest/gtest.h>

#include <vector>

#include "machine/bios.h"
#include "machine/cpu.h"
#include "machine/machine.h"

namespace {

using namespace machine;

// Each test begins from a power-on machine with default Settings.
class BiosTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(Settings{}); }
    std::vector<uint16_t> Drain() {
        std::vector<uint16_t> keys;
        while (bios::KeyAvailable()) keys.push_back(bios::ReadKey());
        return keys;
    }
};

TEST_F(BiosTest, KeyboardBufferKeepsOneSlotFree) {
    struct Case { int typed; int kept; };
    // The buffer holds at most 15 keys. The 16th and any later key is lost, so typing 16 or 20
    // keys still keeps only 15.
    const Case cases[] = {{0, 0}, {1, 1}, {14, 14}, {15, 15}, {16, 15}, {20, 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Resetting for each case makes every case start with an empty buffer.
        Reset(Settings{});
        for (int k = 1; k <= c.typed; ++k) RaiseKeystroke(static_cast<uint16_t>(0x1E00 + k));
        std::vector<uint16_t> keys = Drain();
        ASSERT_EQ(static_cast<int>(keys.size()), c.kept);
        for (int k = 0; k < c.kept; ++k) EXPECT_EQ(keys[k], 0x1E00 + k + 1);  // oldest first, later ones lost
        // Reading from an empty buffer gives 0.
        EXPECT_EQ(bios::ReadKey(), 0);
    }
}

TEST_F(BiosTest, KeyboardBufferWrapsAroundInOrder) {
    // Typing and draining 10 keys first moves the buffer's start, so the next 15 keys cross its
    // end and must still come out in order.
    for (int k = 0; k < 10; ++k) RaiseKeystroke(static_cast<uint16_t>(0x100 + k));
    EXPECT_EQ(Drain().size(), 10u);
    for (int k = 0; k < 15; ++k) RaiseKeystroke(static_cast<uint16_t>(0x200 + k));
    std::vector<uint16_t> keys = Drain();
    ASSERT_EQ(keys.size(), 15u);
    for (int k = 0; k < 15; ++k) EXPECT_EQ(keys[k], 0x200 + k);
}

TEST_F(BiosTest, KeyWithoutKeyWordStoresNothing) {
    RaiseKeystroke(0);  // Shift alone
    EXPECT_FALSE(bios::KeyAvailable());
}

TEST_F(BiosTest, TickCountRollsOverAtMidnight) {
    struct Case { uint32_t start; int ticks; uint32_t count; bool rolled; };
    // One tick from TICKS_PER_DAY - 1 gives a count of 0 and sets the rolled flag. Three ticks
    // from there give a count of 2, with the flag still set.
    const Case cases[] = {
        {0, 1, 1, false},
        {bios::TICKS_PER_DAY - 2, 1, bios::TICKS_PER_DAY - 1, false},
        {bios::TICKS_PER_DAY - 1, 1, 0, true},
        {bios::TICKS_PER_DAY - 1, 3, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        Settings s;
        s.start_ticks = c.start;
        Reset(s);
        for (int k = 0; k < c.ticks; ++k) RaiseTimerTick();
        bool rolled = false;
        EXPECT_EQ(bios::ReadTickCount(&rolled), c.count);
        EXPECT_EQ(rolled, c.rolled);
        bios::ReadTickCount(&rolled);
        EXPECT_FALSE(rolled);  // reading clears the flag
    }
}

TEST_F(BiosTest, EquipmentListCountsDisketteDrives) {
    // Bit 0 and bits 6 to 7 are checked: one drive gives 0x01, and mapping B: adds 0x40 for a
    // second drive, giving 0x41.
    EXPECT_EQ(bios::EquipmentList() & 0xC1, 0x01);  // one drive
    Settings s;
    s.drives[1] = "/tmp";
    Reset(s);
    EXPECT_EQ(bios::EquipmentList() & 0xC1, 0x41);  // B: mapped: two drives
}

TEST_F(BiosTest, LowMemoryHoldsTheSingleFloppyByte) {
    bios::WriteLowByte(0x504, 1);
    EXPECT_EQ(bios::ReadLowByte(0x504), 1);
    // An address outside low memory is neither stored nor read back: the write does nothing and
    // the read gives 0. A Reset clears the bytes that were stored.
    bios::WriteLowByte(0xFFFF, 7);  // outside low memory: ignored
    EXPECT_EQ(bios::ReadLowByte(0xFFFF), 0);
    Reset(Settings{});
    EXPECT_EQ(bios::ReadLowByte(0x504), 0);
}

}  // namespace
