// The table of keys: for each key the BIOS word unshifted, with Shift, with
// Ctrl and with Alt, as the enhanced keyboard BIOS produces them.
#include "host/window_keys.h"

#include <array>
#include <cstring>

#include "host/common_keys.h"
#include "machine/codepage.h"

namespace host {

namespace {

enum class Kind : uint8_t {
    Text,    // printable: plain and Shift come from the text event
    Key,     // always from the key-down
    Keypad,  // digit form when NumLock and Shift differ, cursor form otherwise
};

struct KeyRow {
    SDL_Scancode code;
    Kind kind;
    // For Text rows plain and shift give the scan code and the US character
    // (used to find the scan code of typed ASCII); for Keypad rows plain is the
    // digit form and shift the cursor form. 0 = no word.
    uint16_t plain, shift, ctrl, alt;
};

constexpr KeyRow KEYS[] = {
    // Letters: Ctrl gives the control character, Alt the scan code alone.
    {SDL_SCANCODE_A, Kind::Text, 0x1E61, 0x1E41, 0x1E01, 0x1E00},
    {SDL_SCANCODE_B, Kind::Text, 0x3062, 0x3042, 0x3002, 0x3000},
    {SDL_SCANCODE_C, Kind::Text, 0x2E63, 0x2E43, 0x2E03, 0x2E00},
    {SDL_SCANCODE_D, Kind::Text, 0x2064, 0x2044, 0x2004, 0x2000},
    {SDL_SCANCODE_E, Kind::Text, 0x1265, 0x1245, 0x1205, 0x1200},
    {SDL_SCANCODE_F, Kind::Text, 0x2166, 0x2146, 0x2106, 0x2100},
    {SDL_SCANCODE_G, Kind::Text, 0x2267, 0x2247, 0x2207, 0x2200},
    {SDL_SCANCODE_H, Kind::Text, 0x2368, 0x2348, 0x2308, 0x2300},
    {SDL_SCANCODE_I, Kind::Text, 0x1769, 0x1749, 0x1709, 0x1700},
    {SDL_SCANCODE_J, Kind::Text, 0x246A, 0x244A, 0x240A, 0x2400},
    {SDL_SCANCODE_K, Kind::Text, 0x256B, 0x254B, 0x250B, 0x2500},
    {SDL_SCANCODE_L, Kind::Text, 0x266C, 0x264C, 0x260C, 0x2600},
    {SDL_SCANCODE_M, Kind::Text, 0x326D, 0x324D, 0x320D, 0x3200},
    {SDL_SCANCODE_N, Kind::Text, 0x316E, 0x314E, 0x310E, 0x3100},
    {SDL_SCANCODE_O, Kind::Text, 0x186F, 0x184F, 0x180F, 0x1800},
    {SDL_SCANCODE_P, Kind::Text, 0x1970, 0x1950, 0x1910, 0x1900},
    {SDL_SCANCODE_Q, Kind::Text, 0x1071, 0x1051, 0x1011, 0x1000},
    {SDL_SCANCODE_R, Kind::Text, 0x1372, 0x1352, 0x1312, 0x1300},
    {SDL_SCANCODE_S, Kind::Text, 0x1F73, 0x1F53, 0x1F13, 0x1F00},
    {SDL_SCANCODE_T, Kind::Text, 0x1474, 0x1454, 0x1414, 0x1400},
    {SDL_SCANCODE_U, Kind::Text, 0x1675, 0x1655, 0x1615, 0x1600},
    {SDL_SCANCODE_V, Kind::Text, 0x2F76, 0x2F56, 0x2F16, 0x2F00},
    {SDL_SCANCODE_W, Kind::Text, 0x1177, 0x1157, 0x1117, 0x1100},
    {SDL_SCANCODE_X, Kind::Text, 0x2D78, 0x2D58, 0x2D18, 0x2D00},
    {SDL_SCANCODE_Y, Kind::Text, 0x1579, 0x1559, 0x1519, 0x1500},
    {SDL_SCANCODE_Z, Kind::Text, 0x2C7A, 0x2C5A, 0x2C1A, 0x2C00},
    // The digit row: only Ctrl-2 (NUL) and Ctrl-6 (RS) make control words.
    {SDL_SCANCODE_1, Kind::Text, 0x0231, 0x0221, 0, 0x7800},
    {SDL_SCANCODE_2, Kind::Text, 0x0332, 0x0340, 0x0300, 0x7900},
    {SDL_SCANCODE_3, Kind::Text, 0x0433, 0x0423, 0, 0x7A00},
    {SDL_SCANCODE_4, Kind::Text, 0x0534, 0x0524, 0, 0x7B00},
    {SDL_SCANCODE_5, Kind::Text, 0x0635, 0x0625, 0, 0x7C00},
    {SDL_SCANCODE_6, Kind::Text, 0x0736, 0x075E, 0x071E, 0x7D00},
    {SDL_SCANCODE_7, Kind::Text, 0x0837, 0x0826, 0, 0x7E00},
    {SDL_SCANCODE_8, Kind::Text, 0x0938, 0x092A, 0, 0x7F00},
    {SDL_SCANCODE_9, Kind::Text, 0x0A39, 0x0A28, 0, 0x8000},
    {SDL_SCANCODE_0, Kind::Text, 0x0B30, 0x0B29, 0, 0x8100},
    {SDL_SCANCODE_MINUS, Kind::Text, 0x0C2D, 0x0C5F, 0x0C1F, 0x8200},
    {SDL_SCANCODE_EQUALS, Kind::Text, 0x0D3D, 0x0D2B, 0, 0x8300},
    {SDL_SCANCODE_LEFTBRACKET, Kind::Text, 0x1A5B, 0x1A7B, 0x1A1B, 0x1A00},
    {SDL_SCANCODE_RIGHTBRACKET, Kind::Text, 0x1B5D, 0x1B7D, 0x1B1D, 0x1B00},
    {SDL_SCANCODE_BACKSLASH, Kind::Text, 0x2B5C, 0x2B7C, 0x2B1C, 0x2B00},
    {SDL_SCANCODE_SEMICOLON, Kind::Text, 0x273B, 0x273A, 0, 0x2700},
    {SDL_SCANCODE_APOSTROPHE, Kind::Text, 0x2827, 0x2822, 0, 0x2800},
    {SDL_SCANCODE_GRAVE, Kind::Text, 0x2960, 0x297E, 0, 0x2900},
    {SDL_SCANCODE_COMMA, Kind::Text, 0x332C, 0x333C, 0, 0x3300},
    {SDL_SCANCODE_PERIOD, Kind::Text, 0x342E, 0x343E, 0, 0x3400},
    {SDL_SCANCODE_SLASH, Kind::Text, 0x352F, 0x353F, 0, 0x3500},
    {SDL_SCANCODE_SPACE, Kind::Text, 0x3920, 0x3920, 0x3920, 0x3920},
    // Editing keys of the main block.
    {SDL_SCANCODE_ESCAPE, Kind::Key, 0x011B, 0x011B, 0x011B, 0x0100},
    {SDL_SCANCODE_BACKSPACE, Kind::Key, 0x0E08, 0x0E08, 0x0E7F, 0x0E00},
    {SDL_SCANCODE_TAB, Kind::Key, 0x0F09, 0x0F00, 0x9400, 0xA500},
    {SDL_SCANCODE_RETURN, Kind::Key, 0x1C0D, 0x1C0D, 0x1C0A, 0x1C00},
    // Function keys.
    {SDL_SCANCODE_F1, Kind::Key, 0x3B00, 0x5400, 0x5E00, 0x6800},
    {SDL_SCANCODE_F2, Kind::Key, 0x3C00, 0x5500, 0x5F00, 0x6900},
    {SDL_SCANCODE_F3, Kind::Key, 0x3D00, 0x5600, 0x6000, 0x6A00},
    {SDL_SCANCODE_F4, Kind::Key, 0x3E00, 0x5700, 0x6100, 0x6B00},
    {SDL_SCANCODE_F5, Kind::Key, 0x3F00, 0x5800, 0x6200, 0x6C00},
    {SDL_SCANCODE_F6, Kind::Key, 0x4000, 0x5900, 0x6300, 0x6D00},
    {SDL_SCANCODE_F7, Kind::Key, 0x4100, 0x5A00, 0x6400, 0x6E00},
    {SDL_SCANCODE_F8, Kind::Key, 0x4200, 0x5B00, 0x6500, 0x6F00},
    {SDL_SCANCODE_F9, Kind::Key, 0x4300, 0x5C00, 0x6600, 0x7000},
    {SDL_SCANCODE_F10, Kind::Key, 0x4400, 0x5D00, 0x6700, 0x7100},
    {SDL_SCANCODE_F11, Kind::Key, 0x8500, 0x8700, 0x8900, 0x8B00},
    {SDL_SCANCODE_F12, Kind::Key, 0x8600, 0x8800, 0x8A00, 0x8C00},
    // The grey cursor block: E0h in the low byte, Alt forms without it.
    {SDL_SCANCODE_INSERT, Kind::Key, 0x52E0, 0x52E0, 0x92E0, 0xA200},
    {SDL_SCANCODE_HOME, Kind::Key, 0x47E0, 0x47E0, 0x77E0, 0x9700},
    {SDL_SCANCODE_PAGEUP, Kind::Key, 0x49E0, 0x49E0, 0x84E0, 0x9900},
    {SDL_SCANCODE_DELETE, Kind::Key, 0x53E0, 0x53E0, 0x93E0, 0xA300},
    {SDL_SCANCODE_END, Kind::Key, 0x4FE0, 0x4FE0, 0x75E0, 0x9F00},
    {SDL_SCANCODE_PAGEDOWN, Kind::Key, 0x51E0, 0x51E0, 0x76E0, 0xA100},
    {SDL_SCANCODE_UP, Kind::Key, 0x48E0, 0x48E0, 0x8DE0, 0x9800},
    {SDL_SCANCODE_LEFT, Kind::Key, 0x4BE0, 0x4BE0, 0x73E0, 0x9B00},
    {SDL_SCANCODE_DOWN, Kind::Key, 0x50E0, 0x50E0, 0x91E0, 0xA000},
    {SDL_SCANCODE_RIGHT, Kind::Key, 0x4DE0, 0x4DE0, 0x74E0, 0x9D00},
    // The keypad's operator keys and Enter do not depend on NumLock.
    {SDL_SCANCODE_KP_DIVIDE, Kind::Key, 0xE02F, 0xE02F, 0x9500, 0xA400},
    {SDL_SCANCODE_KP_MULTIPLY, Kind::Key, 0x372A, 0x372A, 0x9600, 0x3700},
    {SDL_SCANCODE_KP_MINUS, Kind::Key, 0x4A2D, 0x4A2D, 0x8E00, 0x4A00},
    {SDL_SCANCODE_KP_PLUS, Kind::Key, 0x4E2B, 0x4E2B, 0x9000, 0x4E00},
    {SDL_SCANCODE_KP_ENTER, Kind::Key, 0xE00D, 0xE00D, 0xE00A, 0xA600},
    // The keypad's digits: cursor forms without E0h. Alt with a keypad digit
    // enters a character code on the PC; it makes no key word by itself.
    {SDL_SCANCODE_KP_7, Kind::Keypad, 0x4737, 0x4700, 0x7700, 0},
    {SDL_SCANCODE_KP_8, Kind::Keypad, 0x4838, 0x4800, 0x8D00, 0},
    {SDL_SCANCODE_KP_9, Kind::Keypad, 0x4939, 0x4900, 0x8400, 0},
    {SDL_SCANCODE_KP_4, Kind::Keypad, 0x4B34, 0x4B00, 0x7300, 0},
    {SDL_SCANCODE_KP_5, Kind::Keypad, 0x4C35, 0x4C00, 0x8F00, 0},
    {SDL_SCANCODE_KP_6, Kind::Keypad, 0x4D36, 0x4D00, 0x7400, 0},
    {SDL_SCANCODE_KP_1, Kind::Keypad, 0x4F31, 0x4F00, 0x7500, 0},
    {SDL_SCANCODE_KP_2, Kind::Keypad, 0x5032, 0x5000, 0x9100, 0},
    {SDL_SCANCODE_KP_3, Kind::Keypad, 0x5133, 0x5100, 0x7600, 0},
    {SDL_SCANCODE_KP_0, Kind::Keypad, 0x5230, 0x5200, 0x9200, 0},
    {SDL_SCANCODE_KP_PERIOD, Kind::Keypad, 0x532E, 0x5300, 0x9300, 0},
};

// Modifier keys and lock keys make no key word on the PC either.
constexpr SDL_Scancode SILENT_KEYS[] = {
    SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RSHIFT, SDL_SCANCODE_LCTRL,
    SDL_SCANCODE_RCTRL,  SDL_SCANCODE_LALT,   SDL_SCANCODE_RALT,
    SDL_SCANCODE_LGUI,   SDL_SCANCODE_RGUI,   SDL_SCANCODE_CAPSLOCK,
    SDL_SCANCODE_NUMLOCKCLEAR, SDL_SCANCODE_SCROLLLOCK, SDL_SCANCODE_MODE,
    SDL_SCANCODE_PAUSE,  SDL_SCANCODE_PRINTSCREEN, SDL_SCANCODE_APPLICATION,
};

const KeyRow* FindRow(SDL_Scancode code) {
    for (const KeyRow& row : KEYS)
        if (row.code == code) return &row;
    return nullptr;
}

}  // namespace

KeyDown TranslateKeyDown(SDL_Scancode code, uint16_t modifiers) {
    for (SDL_Scancode silent : SILENT_KEYS)
        if (code == silent) return {0, false};
    const KeyRow* row = FindRow(code);
    if (!row) return {0, true};

    const bool shift = (modifiers & KMOD_SHIFT) != 0;
    const bool ctrl = (modifiers & KMOD_CTRL) != 0;
    // The right Alt is AltGr on many layouts: with a printable key it types
    // the layout's third character, which arrives as text.
    const bool alt = (modifiers & KMOD_LALT) != 0 ||
                     ((modifiers & KMOD_RALT) != 0 && row->kind != Kind::Text);
    if (row->kind == Kind::Text && (modifiers & KMOD_RALT) && !(modifiers & KMOD_LALT) && !ctrl)
        return {0, true};

    if (alt) return {row->alt, false};
    if (ctrl) return {row->ctrl, false};
    switch (row->kind) {
    case Kind::Text:
        return {0, true};
    case Kind::Keypad: {
        // Shift turns the digit keys back into cursor keys while NumLock is
        // on, and into digits while it is off.
        const bool digits = ((modifiers & KMOD_NUM) != 0) != shift;
        return {digits ? row->plain : row->shift, false};
    }
    case Kind::Key:
        break;
    }
    return {shift ? row->shift : row->plain, false};
}

int Cp866FromUnicode(uint32_t code_point) {
    if (code_point >= 0x20 && code_point < 0x7F) return static_cast<int>(code_point);
    if (code_point < 0x80) return -1;  // control characters come from key-downs
    return machine::codepage::FromUnicode(code_point);
}

std::vector<uint16_t> TranslateText(const char* utf8, SDL_Scancode key) {
    std::vector<uint16_t> words;
    const KeyRow* row = FindRow(key);
    const uint8_t key_scan = row ? static_cast<uint8_t>(row->plain >> 8) : 0;
    const std::size_t size = std::strlen(utf8);
    for (std::size_t pos = 0; pos < size;) {
        const uint32_t cp = machine::codepage::DecodeUtf8(utf8, size, &pos);
        const int ch = Cp866FromUnicode(cp);
        if (ch < 0) continue;
        const uint8_t scan = ch < 0x80 ? static_cast<uint8_t>(AsciiKeyWord(static_cast<unsigned char>(ch)) >> 8) : key_scan;
        words.push_back(static_cast<uint16_t>(scan << 8 | ch));
    }
    return words;
}

}  // namespace host
