// The vector table. At power-on vectors 8 and 9 hold the machine's own BIOS
// handlers, which the system's handlers chain to, and 23h holds DOS's own
// break handler, which ends the program as DOS does on Ctrl-C until the
// program points the vector elsewhere; the others are empty.
#include "machine/cpu.h"

#include "machine/bios.h"
#include "machine/dos.h"

namespace machine {

Registers regs;

namespace {
InterruptHandler g_vectors[VECTOR_COUNT];

// Exit code of a program ended by Ctrl-C before it hooked the break (the
// same as the user's own abort at start-up).
constexpr uint8_t BREAK_EXIT_CODE = 1;

void DosBreakHandler() { dos::Exit(BREAK_EXIT_CODE); }
}  // namespace

void ResetVectors() {
    for (auto& v : g_vectors) v = nullptr;
    g_vectors[0x08] = bios::TimerInterrupt;
    g_vectors[0x09] = bios::KeyboardInterrupt;
    g_vectors[0x23] = DosBreakHandler;
    regs = Registers{};
}

InterruptHandler GetVectorEntry(uint8_t vector) { return g_vectors[vector]; }
void SetVectorEntry(uint8_t vector, InterruptHandler handler) { g_vectors[vector] = handler; }

void RaiseInterrupt(uint8_t vector) {
    if (InterruptHandler h = g_vectors[vector]) h();
}

}  // namespace machine
