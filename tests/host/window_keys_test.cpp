// The window host's key translation: SDL keys with modifiers against the BIOS
// enhanced key words, and composed text against code page 866 key words.
#include <gtest/gtest.h>

#include <vector>

#include "host/window_keys.h"

namespace {

// One row of the key table: an SDL scancode and modifier mask, the word TranslateKeyDown must
// return (0 when it returns none), and whether the key's character is instead expected from the
// text event that follows. A word of 0 alone cannot tell "nothing" from "wait for the text";
// text_follows is what separates "Ctrl-1" (0, false) from "a" (0, true).
struct KeyCase {
    const char* name;
    SDL_Scancode code;
    uint16_t mods;
    uint16_t word;
    bool text_follows;
};

// Short names keep the rows on one line. ALTGR is the right Alt: the table expects it to act as
// Alt on Left (0x9B00) yet to leave Q to the layout's text.
constexpr uint16_t SHIFT = KMOD_LSHIFT, CTRL = KMOD_LCTRL, ALT = KMOD_LALT,
                   ALTGR = KMOD_RALT, NUM = KMOD_NUM;

// The high byte of each word is the scan code and the low byte the character. Grey keys carry E0h
// in the low byte, while keypad keys carry 00h or their digit. Traced through the keypad 4 rows:
// no modifier gives 0x4B00, NUM gives 0x4B34, NUM|SHIFT gives 0x4B00 and SHIFT alone gives 0x4B34.
// So the digit comes when exactly one of NumLock and Shift is on. CapsLock leaves grey keys alone,
// and a scancode SDL does not know still waits for its text.
const KeyCase KEY_CASES[] = {
    // The keys the dispatch chain and the input strings act on.
    {"Esc", SDL_SCANCODE_ESCAPE, 0, 0x011B, false},
    {"Enter", SDL_SCANCODE_RETURN, 0, 0x1C0D, false},
    {"keypad Enter", SDL_SCANCODE_KP_ENTER, 0, 0xE00D, false},
    {"keypad Enter, NumLock", SDL_SCANCODE_KP_ENTER, NUM, 0xE00D, false},
    {"Tab", SDL_SCANCODE_TAB, 0, 0x0F09, false},
    {"Shift-Tab", SDL_SCANCODE_TAB, SHIFT, 0x0F00, false},
    {"right Shift-Tab", SDL_SCANCODE_TAB, KMOD_RSHIFT, 0x0F00, false},
    {"Backspace", SDL_SCANCODE_BACKSPACE, 0, 0x0E08, false},
    {"Delete", SDL_SCANCODE_DELETE, 0, 0x53E0, false},
    {"Left", SDL_SCANCODE_LEFT, 0, 0x4BE0, false},
    {"Right", SDL_SCANCODE_RIGHT, 0, 0x4DE0, false},
    {"Up", SDL_SCANCODE_UP, 0, 0x48E0, false},
    {"Down", SDL_SCANCODE_DOWN, 0, 0x50E0, false},
    {"PgUp", SDL_SCANCODE_PAGEUP, 0, 0x49E0, false},
    {"PgDn", SDL_SCANCODE_PAGEDOWN, 0, 0x51E0, false},
    {"Home", SDL_SCANCODE_HOME, 0, 0x47E0, false},
    {"End", SDL_SCANCODE_END, 0, 0x4FE0, false},
    {"Left with NumLock and CapsLock on", SDL_SCANCODE_LEFT, NUM | KMOD_CAPS, 0x4BE0, false},
    {"Shift-Left", SDL_SCANCODE_LEFT, SHIFT, 0x4BE0, false},
    // The keypad: cursor forms without E0h; NumLock and Shift swap them.
    {"keypad Left", SDL_SCANCODE_KP_4, 0, 0x4B00, false},
    {"keypad 4, NumLock", SDL_SCANCODE_KP_4, NUM, 0x4B34, false},
    {"keypad Left, NumLock and Shift", SDL_SCANCODE_KP_4, NUM | SHIFT, 0x4B00, false},
    {"keypad 4, Shift", SDL_SCANCODE_KP_4, SHIFT, 0x4B34, false},
    {"keypad Up", SDL_SCANCODE_KP_8, 0, 0x4800, false},
    {"keypad Right", SDL_SCANCODE_KP_6, 0, 0x4D00, false},
    {"keypad Down", SDL_SCANCODE_KP_2, 0, 0x5000, false},
    {"keypad Home", SDL_SCANCODE_KP_7, 0, 0x4700, false},
    {"keypad End", SDL_SCANCODE_KP_1, 0, 0x4F00, false},
    {"keypad PgUp", SDL_SCANCODE_KP_9, 0, 0x4900, false},
    {"keypad PgDn", SDL_SCANCODE_KP_3, 0, 0x5100, false},
    {"keypad Delete", SDL_SCANCODE_KP_PERIOD, 0, 0x5300, false},
    {"keypad point, NumLock", SDL_SCANCODE_KP_PERIOD, NUM, 0x532E, false},
    {"keypad minus", SDL_SCANCODE_KP_MINUS, NUM, 0x4A2D, false},
    {"keypad slash", SDL_SCANCODE_KP_DIVIDE, 0, 0xE02F, false},
    // Ctrl and Alt forms.
    {"Ctrl-Left", SDL_SCANCODE_LEFT, CTRL, 0x73E0, false},
    {"Alt-Left", SDL_SCANCODE_LEFT, ALT, 0x9B00, false},
    {"right Alt-Left", SDL_SCANCODE_LEFT, ALTGR, 0x9B00, false},
    {"Ctrl-keypad Home", SDL_SCANCODE_KP_7, CTRL, 0x7700, false},
    {"Ctrl-Enter", SDL_SCANCODE_RETURN, CTRL, 0x1C0A, false},
    {"Ctrl-Backspace", SDL_SCANCODE_BACKSPACE, CTRL, 0x0E7F, false},
    {"Ctrl-Tab", SDL_SCANCODE_TAB, CTRL, 0x9400, false},
    {"Alt-Esc", SDL_SCANCODE_ESCAPE, ALT, 0x0100, false},
    {"Ctrl-A", SDL_SCANCODE_A, CTRL, 0x1E01, false},
    {"Ctrl-C", SDL_SCANCODE_C, KMOD_RCTRL, 0x2E03, false},
    {"Ctrl-Shift-Z", SDL_SCANCODE_Z, CTRL | SHIFT, 0x2C1A, false},
    {"Alt-X", SDL_SCANCODE_X, ALT, 0x2D00, false},
    {"Alt-1", SDL_SCANCODE_1, ALT, 0x7800, false},
    {"Alt wins over Ctrl", SDL_SCANCODE_X, ALT | CTRL, 0x2D00, false},
    {"Ctrl-1 makes no word and no text", SDL_SCANCODE_1, CTRL, 0, false},
    {"Ctrl-6", SDL_SCANCODE_6, CTRL, 0x071E, false},
    {"Ctrl-Space", SDL_SCANCODE_SPACE, CTRL, 0x3920, false},
    // Function keys.
    {"F1", SDL_SCANCODE_F1, 0, 0x3B00, false},
    {"Shift-F1", SDL_SCANCODE_F1, SHIFT, 0x5400, false},
    {"Ctrl-F10", SDL_SCANCODE_F10, CTRL, 0x6700, false},
    {"Alt-F12", SDL_SCANCODE_F12, ALT, 0x8C00, false},
    // Printable keys: the character comes with the text.
    {"a", SDL_SCANCODE_A, 0, 0, true},
    {"Shift-a", SDL_SCANCODE_A, SHIFT, 0, true},
    {"CapsLock a", SDL_SCANCODE_A, KMOD_CAPS, 0, true},
    {"Space", SDL_SCANCODE_SPACE, 0, 0, true},
    {"AltGr-q types the layout's character", SDL_SCANCODE_Q, ALTGR, 0, true},
    {"a key SDL does not know", SDL_SCANCODE_UNKNOWN, 0, 0, true},
    // Keys that make no word.
    {"Shift alone", SDL_SCANCODE_LSHIFT, SHIFT, 0, false},
    {"Ctrl alone", SDL_SCANCODE_RCTRL, CTRL, 0, false},
    {"NumLock", SDL_SCANCODE_NUMLOCKCLEAR, 0, 0, false},
};

// Every table row goes through the same call, so one wrong row reports its name through
// SCOPED_TRACE without stopping the others.
TEST(WindowKeys, KeyDownGivesTheBiosWord) {
    for (const KeyCase& c : KEY_CASES) {
        SCOPED_TRACE(c.name);
        const host::KeyDown key = host::TranslateKeyDown(c.code, c.mods);
        // std::hex here applies only to this failure message's stream, so the words are compared
        // as numbers and printed in the same hex form as the table.
        EXPECT_EQ(key.word, c.word) << std::hex << "got " << key.word << " want " << c.word;
        EXPECT_EQ(key.text_follows, c.text_follows);
    }
}

// One text case: the UTF-8 that SDL's text event delivers, the scancode of the key-down that came
// before it, and the words expected in order. The list is empty when nothing in the text can be
// typed.
struct TextCase {
    const char* name;
    const char* utf8;
    SDL_Scancode key;
    std::vector<uint16_t> words;
};

// The scan code comes from two places. An ASCII character takes its own US scan code whatever key
// was pressed: "." on the slash key gives 0x342E. A non-ASCII character takes the pressed key's
// scan code, or 0 for an unknown key. In the mixed case on F, the Cyrillic letter gets 0x21A0 and
// "b" gets its own 0x3062. Invalid bytes and characters with no code page 866 byte are dropped,
// not turned into a placeholder word.
TEST(WindowKeys, TextGivesCodePage866Words) {
    const TextCase cases[] = {
        {"ASCII carries its US scan code", "a", SDL_SCANCODE_A, {0x1E61}},
        {"upper case", "A", SDL_SCANCODE_A, {0x1E41}},
        {"ASCII from another layout's key", ".", SDL_SCANCODE_SLASH, {0x342E}},
        {"digit", "7", SDL_SCANCODE_7, {0x0837}},
        {"space", " ", SDL_SCANCODE_SPACE, {0x3920}},
        {"Cyrillic takes the key's scan code", "\xD1\x84", SDL_SCANCODE_A, {0x1EE4}},  // ф
        {"capital Cyrillic", "\xD0\xA4", SDL_SCANCODE_A, {0x1E94}},                    // Ф
        {"short i", "\xD0\xB9", SDL_SCANCODE_Q, {0x10A9}},                             // й
        {"Yo", "\xD0\x81", SDL_SCANCODE_GRAVE, {0x29F0}},                              // Ё
        {"numero sign", "\xE2\x84\x96", SDL_SCANCODE_3, {0x04FC}},                    // №
        {"unknown key", "\xD1\x8F", SDL_SCANCODE_UNKNOWN, {0x00EF}},                   // я
        {"several characters of one composition", "\xD0\xB0" "b", SDL_SCANCODE_F,
         {0x21A0, 0x3062}},
        {"no code page 866 form", "\xE2\x82\xAC", SDL_SCANCODE_E, {}},                 // €
        {"control character", "\x7F", SDL_SCANCODE_A, {}},
        {"invalid UTF-8 is skipped", "\xFF" "a" "\xD0", SDL_SCANCODE_A, {0x1E61}},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        // std::vector equality also checks the count, so an extra or a missing word fails just as
        // a wrong one does.
        EXPECT_EQ(host::TranslateText(c.utf8, c.key), c.words);
    }
}

// A negative result from Cp866FromUnicode means there is no byte for that code point. The spot
// checks below fix chosen bytes. The full scan then shows the mapping reaches each byte from 0x20
// to 0xFF except 0x7F from exactly one code point, and reaches no control byte.
TEST(WindowKeys, EveryCodePage866CharacterIsTypable) {
    // The upper half maps one to one; the menu title " Файл " is among it.
    int seen[256] = {};
    // Paired with bytes[] by index; most pairs are the first and last code point of a run that
    // maps to consecutive bytes, so a range shifted by one shows up here.
    const uint32_t samples[] = {0x0410, 0x042F, 0x0430, 0x043F, 0x0440, 0x044F,
                                0x0401, 0x0451, 0x2591, 0x2580, 0x00A0};
    const int bytes[] = {0x80, 0x9F, 0xA0, 0xAF, 0xE0, 0xEF, 0xF0, 0xF1, 0xB0, 0xDF, 0xFF};
    for (std::size_t i = 0; i < std::size(samples); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(host::Cp866FromUnicode(samples[i]), bytes[i]);
    }
    // Only code points below 0x10000 are scanned, so a byte reachable only from above that would
    // count as unseen.
    for (uint32_t cp = 0; cp < 0x10000; ++cp) {
        const int b = host::Cp866FromUnicode(cp);
        if (b >= 0) ++seen[b];
    }
    for (int b = 0; b < 256; ++b) {
        SCOPED_TRACE(b);
        EXPECT_EQ(seen[b], (b >= 0x20 && b != 0x7F) ? 1 : 0);
    }
}

}  // namespace
