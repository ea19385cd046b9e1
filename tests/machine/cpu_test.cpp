// The vector table at power-on: the BIOS handlers behind 8 and 9, and DOS's
// own break handler behind 23h, which ends a program that has not hooked the
// break yet (Ctrl-C at the missing-mouse question, say).
#include <gtest/gtest.h>

#include "machine/bios.h"
#include "machine/cpu.h"
#include "machine/machine.h"

namespace {

TEST(CpuTest, PowerOnVectors) {
    machine::Reset(machine::Settings{});
    EXPECT_EQ(machine::GetVectorEntry(0x08), &machine::bios::TimerInterrupt);
    EXPECT_EQ(machine::GetVectorEntry(0x09), &machine::bios::KeyboardInterrupt);
    EXPECT_NE(machine::GetVectorEntry(0x23), nullptr);
    EXPECT_EQ(machine::GetVectorEntry(0x24), nullptr);
}

TEST(CpuDeathTest, BreakBeforeTheProgramHooksItEndsTheProgram) {
    machine::Reset(machine::Settings{});
    EXPECT_EXIT(machine::RaiseBreak(), testing::ExitedWithCode(1), "");
}

TEST(CpuTest, BreakAfterTheProgramHooksItReachesItsHandler) {
    machine::Reset(machine::Settings{});
    static int calls = 0;
    calls = 0;
    machine::SetVectorEntry(0x23, [] { ++calls; });
    machine::RaiseBreak();
    EXPECT_EQ(calls, 1);
}

}  // namespace
