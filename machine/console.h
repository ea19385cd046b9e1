// The console device (CON): where the program's standard output and standard
// error go. On the PC the C runtime wrote them through DOS to the console,
// which put each byte on the screen with the BIOS teletype; here each byte
// goes onto the text page (machine/textpage.h) the same way, and on to the
// terminal the program was started from, so that both show it.
#pragma once

#include <cstddef>

namespace machine::console {

// Writes `size` bytes to the console: through the BIOS teletype onto the text
// page, a line feed as carriage return and line feed (the C runtime's text
// mode), and unchanged to the host's file descriptor `fd` (1 standard output,
// 2 standard error).
void Write(int fd, const char* data, std::size_t size);

// Points the C runtime's stdout and stderr at the console. Called once by the
// program before it starts; tests that check the text page call Write.
void ConnectStandardStreams();

}  // namespace machine::console
