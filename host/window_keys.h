// The window host's keyboard: turns the window system's keys and typed text
// into the BIOS enhanced key words a US keyboard would put into the buffer
// (scan code high, character low).
//
// Two sources feed the buffer, and each key press uses exactly one of them:
//   - the key-down event, for every key that is not a printable character
//     (Esc, Enter, Tab, Backspace, the function keys, the grey cursor block
//     with E0h low, the keypad) and for printable keys held with Ctrl or Alt;
//   - the text that the window system composed, for printable characters, so
//     that any layout types what its keys show. Text outside ASCII becomes its
//     code page 866 character with the scan code of the key that typed it.
// The functions here only look at SDL's key codes and modifier bits; they
// need no window and no SDL initialisation, so they are tested on their own.
#pragma once

#include <SDL_keyboard.h>

#include <cstdint>
#include <vector>

namespace host {

struct KeyDown {
    uint16_t word;      // 0: the key-down makes no key word
    bool text_follows;  // the key's character comes from the text event
};

// One key press (or auto-repeat) with the modifier bits held (SDL KMOD_*).
// A key SDL does not know is taken as a printable key (its text follows).
KeyDown TranslateKeyDown(SDL_Scancode code, uint16_t modifiers);

// The code page 866 byte of a Unicode character, or -1 when it has none.
// Control characters (below 20h and 7Fh) have none either.
int Cp866FromUnicode(uint32_t code_point);

// The key words for composed UTF-8 text: one word per character that code
// page 866 can show; ASCII characters carry their US scan code, others the
// scan code of `key` (0 when the key is unknown). Invalid UTF-8 is skipped.
std::vector<uint16_t> TranslateText(const char* utf8, SDL_Scancode key);

}  // namespace host
