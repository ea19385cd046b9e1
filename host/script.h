// The script host: input from a script file, virtual time, screenshots.
//
// A script is one command a line ('#' starts a comment). The whole script is
// read and checked before the program starts, so a bad line stops the run
// before anything happens. At every look for input the host hands over the
// next event (a mouse report, a keystroke or one timer tick); `shot` is taken
// at the first look after everything before it was handed over. When the
// script is used up while the program still runs, the process ends with
// exit code 0, or with the code of the script's `end N` command: a caller
// that wants the program to end itself (File, Exit) tells the two apart.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "machine/host.h"

namespace host {

// The most notches one `wheel` line turns: what BH can carry.
constexpr int MAX_WHEEL_NOTCHES = 127;

// One step the host performs at a look for input.
struct ScriptStep {
    enum Kind : uint8_t { Mouse, Key, Tick, Shot, Wheel, EndCode };
    Kind kind = Mouse;
    uint16_t mask = 0;     // Mouse: condition mask
    uint16_t buttons = 0;  // Mouse: bit 0 left, bit 1 right
    int16_t x = 0, y = 0;  // Mouse: position; for press/release the pointer's
    bool at_pointer = false;  // Mouse: take the position from the driver
    uint16_t key = 0;      // Key: BIOS enhanced key word
    int16_t notches = 0;   // Wheel: positive towards the user (down), at the pointer
    uint32_t count = 1;    // Tick: ticks still to pass; EndCode: the exit code
    std::string file;      // Shot: PNG path
};

// Parses a whole script. On a bad line returns false with a message naming
// the line in *error. Relative shot files are taken from `start_dir`.
bool ParseScript(const std::string& text, const std::string& start_dir,
                 std::vector<ScriptStep>* steps, std::string* error);

// The BIOS key word for a key name of the `key` command; 0 if unknown.
uint16_t KeyWordForName(const std::string& name);

// The named keys of the `key` command (Enter, Esc, F1 ...), each with the key
// word it types, in the order the script language lists them.
struct NamedKey {
    const char* name;
    uint16_t word;
};
std::span<const NamedKey> NamedKeys();

// Reads and parses the script file; null with a message in *error when the
// file cannot be read or a line is bad.
machine::Host* CreateScriptHost(const std::string& script_path, const std::string& start_dir,
                                std::string* error);

}  // namespace host
