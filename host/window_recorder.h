// Recordings: with PIXWRIGHT_RECORD=FILE the window host writes what the user
// does into FILE as a script of the script host (host/script.h): pointer
// moves, button presses and releases, keys and typed text, and between them
// the timer ticks that passed as `wait N`. Each line is flushed when it is
// written, so a recording cut short by a crash keeps everything up to it.
// Running the file with PIXWRIGHT_SCRIPT replays the session to the same
// screens and the same files.
//
// What is recorded is what the host hands the machine (the key words, the
// mouse reports in screen pixels, the ticks), so a replay feeds the program
// the very same input in the very same order. A key word that no key name
// of the script language types is written as its number (key 0xHHHH).
#pragma once

#include <cstdint>
#include <string>

namespace host {

// Starts writing the recording to `path` (created or cut): false with the
// reason in *error when the file cannot be written.
bool StartRecording(const std::string& path, std::string* error);

// What the host raised; each does nothing while no recording runs.
void RecordTicks(uint32_t count);
void RecordKey(uint16_t key_word);
void RecordMouse(uint16_t mask, int16_t x, int16_t y);
// A turn of the wheel by `notches` (positive towards the user) at (x, y).
void RecordWheel(int16_t notches, int16_t x, int16_t y);

// Writes the ticks since the last input and closes the file (the end of the
// session); safe to call more than once.
void EndRecording();

// The script text for a key word: a key name, or 0xHHHH. Exposed for tests.
std::string KeyNameForWord(uint16_t key_word);

}  // namespace host
