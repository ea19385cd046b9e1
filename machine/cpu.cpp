// The vector table. At power-on vectors 8 and 9 hold the machine's own BIOS
// handlers, which the system's handlers chain to; the others are empty.
#include "machine/cpu.h"

#include "machine/bios.h"

namespace machine {

Registers regs;

namespace {
InterruptHandler g_vectors[VECTOR_COUNT];
}  // namespace

void ResetVectors() {
    for (auto& v : g_vectors) v = nullptr;
    g_vectors[0x08] = bios::TimerInterrupt;
    g_vectors[0x09] = bios::KeyboardInterrupt;
    regs = Registers{};
}

InterruptHandler GetVectorEntry(uint8_t vector) { return g_vectors[vector]; }
void SetVectorEntry(uint8_t vector, InterruptHandler handler) { g_vectors[vector] = handler; }

void RaiseInterrupt(uint8_t vector) {
    if (InterruptHandler h = g_vectors[vector]) h();
}

}  // namespace machine
