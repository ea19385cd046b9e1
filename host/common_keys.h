// Key words shared by the hosts: what the BIOS's enhanced keyboard service
// reports for a printable ASCII character typed on a US keyboard.
#pragma once

#include <cstdint>

namespace host {

// Scan code of the key that types the character (high byte) and the
// character (low byte); 0 for a character outside 20h..7Eh.
uint16_t AsciiKeyWord(unsigned char c);

}  // namespace host
