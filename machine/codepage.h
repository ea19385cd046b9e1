// Code page 866, the machine's 8-bit character set, and UTF-8, the host's.
//
// DOS names, typed text and script text all cross between the two here, so
// there is one table of the upper half and one UTF-8 decoder for the whole
// program.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace machine::codepage {

// The Unicode code point of a code page 866 byte (bytes below 80h are ASCII).
uint32_t ToUnicode(uint8_t byte);

// The code page 866 byte of a code point, or -1 when the code page has none.
int FromUnicode(uint32_t code_point);

// Decodes one UTF-8 character at text[*pos] and moves past it. A broken or
// cut-off sequence, an overlong form (a character written in more bytes than
// it needs), a surrogate (D800h..DFFFh) or a code point past MAX_CODE_POINT
// gives BAD_UTF8 and moves one byte on: a text never decodes to a character
// it does not plainly hold.
constexpr uint32_t BAD_UTF8 = 0xFFFFFFFF;
constexpr uint32_t MAX_CODE_POINT = 0x10FFFF;
uint32_t DecodeUtf8(const char* text, std::size_t size, std::size_t* pos);
inline uint32_t DecodeUtf8(const std::string& text, std::size_t* pos) {
    return DecodeUtf8(text.data(), text.size(), pos);
}

// Appends the UTF-8 form of a code point below 10000h.
void EncodeUtf8(uint32_t code_point, std::string* out);

// Whole texts: UTF-8 host names to code page 866 bytes and back.
// ToCodePage866 returns false when a character has no place in the code page
// (or the UTF-8 is broken), and leaves *cp866 as it was.
bool ToCodePage866(const std::string& utf8, std::string* cp866);
std::string FromCodePage866(const std::string& cp866);

}  // namespace machine::codepage
