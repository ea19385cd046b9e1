// The stand-in processor's interrupt machinery: a vector table of C++ handlers
// and the few registers that handlers exchange with their callers.
//
// Only what the system needs of a CPU is here: vectors 8 (timer), 9 (keyboard),
// 23h (break) and 24h (critical error) are raised by the machine itself; the
// system reads and writes vectors only through DOS functions 35h and 25h.
#pragma once

#include <cstdint>

namespace machine {

// An interrupt handler. Arguments travel in `regs`, as they did in registers.
using InterruptHandler = void (*)();

// Registers that an interrupt handler reads on entry and writes as its answer:
// interrupt 24h gets DOS's error word in ax and answers in the low byte of ax.
struct Registers {
    uint16_t ax = 0, bx = 0, cx = 0, dx = 0;
};
extern Registers regs;

constexpr int VECTOR_COUNT = 256;

InterruptHandler GetVectorEntry(uint8_t vector);
void SetVectorEntry(uint8_t vector, InterruptHandler handler);

// Power-on vector table (the BIOS handlers behind 8 and 9); machine::Reset.
void ResetVectors();

// Raises an interrupt: calls the handler in the vector table, if any.
void RaiseInterrupt(uint8_t vector);

}  // namespace machine
