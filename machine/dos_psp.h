// The program segment prefix: the 256 bytes DOS puts before a program, of
// which the program reads one part, its command tail at offset 80h (a length
// byte, then the text after the program's name, then a carriage return that
// the length does not count).
//
// The stand-in DOS builds it at reset from the host file the program was
// started with (Settings::command_file, a name in drive C:'s folder): the tail
// holds just that file's DOS name, its own 8.3 name or its alias, as a user
// would have typed it at the DOS prompt. Without a file the tail is empty.
#pragma once

#include <cstdint>
#include <string>

namespace machine::dos {

constexpr int PSP_BYTES = 256;
constexpr int COMMAND_TAIL_OFFSET = 0x80;
// The tail's text at most: the length byte and the carriage return take two
// of the 128 bytes.
constexpr int COMMAND_TAIL_MAX = 126;
constexpr uint8_t COMMAND_TAIL_END = 0x0D;

// 62h: the program's PSP (its 256 bytes; the arena has no room for it, so
// the pointer stands in for the segment DOS returns in BX).
const uint8_t* ProgramPrefix();

// The command tail's text without its blanks before and after: the DOS name
// of the file, or empty.
std::string CommandTail();

// At reset (called by ResetDos once drive C:'s folder is known): the tail
// names `command_file` of that folder, or nothing when it is empty.
void ResetProgramPrefix(const std::string& drive_c_dir, const std::string& command_file);

}  // namespace machine::dos
