// Code page 866 and UTF-8.
#include "machine/codepage.h"

namespace machine::codepage {

namespace {

// Unicode code points of bytes 80h..FFh: Cyrillic letters, box drawing,
// then Ё ё Є є Ї ї Ў ў and a few signs.
constexpr uint16_t UPPER_HALF[128] = {
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
    0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457, 0x040E, 0x045E,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x2116, 0x00A4, 0x25A0, 0x00A0};

}  // namespace

uint32_t ToUnicode(uint8_t byte) { return byte < 0x80 ? byte : UPPER_HALF[byte - 0x80]; }

int FromUnicode(uint32_t code_point) {
    if (code_point < 0x80) return static_cast<int>(code_point);
    for (int i = 0; i < 128; ++i)
        if (UPPER_HALF[i] == code_point) return 0x80 + i;
    return -1;
}

uint32_t DecodeUtf8(const char* text, std::size_t size, std::size_t* pos) {
    const auto byte = [&](std::size_t i) { return static_cast<uint8_t>(text[i]); };
    const uint8_t lead = byte(*pos);
    const int extra = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2
                    : (lead & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0) {
        ++*pos;
        return BAD_UTF8;
    }
    constexpr uint8_t LEAD_BITS[4] = {0x7F, 0x1F, 0x0F, 0x07};
    // The smallest code point each length may carry: a longer form of a
    // smaller one (C0 AF for '/') would let a name hide a character it does
    // not show, so it is as broken as a cut-off sequence.
    constexpr uint32_t SMALLEST[4] = {0, 0x80, 0x800, 0x10000};
    uint32_t cp = lead & LEAD_BITS[extra];
    for (int i = 1; i <= extra; ++i) {
        if (*pos + i >= size || (byte(*pos + i) & 0xC0) != 0x80) {
            ++*pos;
            return BAD_UTF8;
        }
        cp = cp << 6 | (byte(*pos + i) & 0x3F);
    }
    const bool surrogate = cp >= 0xD800 && cp <= 0xDFFF;
    if (cp < SMALLEST[extra] || surrogate || cp > MAX_CODE_POINT) {
        ++*pos;
        return BAD_UTF8;
    }
    *pos += extra + 1;
    return cp;
}

void EncodeUtf8(uint32_t cp, std::string* out) {
    if (cp < 0x80) {
        out->push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out->push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out->push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

bool ToCodePage866(const std::string& utf8, std::string* cp866) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const int byte = FromUnicode(DecodeUtf8(utf8, &i));
        if (byte < 0) return false;  // BAD_UTF8 has no byte either
        out.push_back(static_cast<char>(byte));
    }
    *cp866 = out;
    return true;
}

std::string FromCodePage866(const std::string& cp866) {
    std::string out;
    for (char c : cp866) EncodeUtf8(ToUnicode(static_cast<uint8_t>(c)), &out);
    return out;
}

}  // namespace machine::codepage
