// Interrupt 2Fh, the multiplex interrupt: the services the stand-in PC
// answers there for a program that runs in a window of the real world.
//
// - AX = 168Eh, DX = 0, title in ES:DI: names the program's window, as the
//   call did for a DOS box under a windowing system. The machine hands the
//   title to its host at once.
// - AH = C5h, a multiplex number of those left to programs: the document to
//   keep should the machine be switched off from outside (a signal, the
//   window destroyed). AL = 01h names it (ES:DI its name, DS:SI its bytes, CX
//   its length); AL = 02h says there is nothing to keep. The machine only
//   remembers where the bytes are; they are read when the end comes, so a
//   change in place needs no new call.
#pragma once

#include <cstdint>

namespace machine::multiplex {

// 168Eh with DX = 0: 1 when the title was taken (DX other than 0 and a null
// title are refused with 0). The title is a zero-ended string in code page
// 866; it is cut at MAX_TITLE bytes.
constexpr int MAX_TITLE = 79;
uint16_t SetTitle(uint16_t dx, const char* title);
// The last title set, "" before any.
const char* CurrentTitle();

// C501h and C502h.
void KeepDocument(const char* name, const uint8_t* bytes, uint16_t length);
void KeepNothing();

// Host side: what is to be kept, or null. `name` is a copy (code page 866);
// `bytes` points into the program's memory.
struct Keepsake {
    char name[MAX_TITLE + 1];
    const uint8_t* bytes;
    uint16_t length;
};
const Keepsake* DocumentToKeep();

void ResetMultiplex();  // nothing kept, no title; called by machine::Reset

}  // namespace machine::multiplex
