// Paths and names as DOS writes them.
//
// Sections: helpers; case; splits; shortening.
#include "files/dospath.h"

#include <cstdio>
#include <cstring>

#include "core/int16.h"

// ---- Helpers -----------------------------------------------------------------------------------

namespace {

bool IsDriveLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// A bounded copy into a buffer of `size` bytes, always terminated.
void CopyText(char* to, const char* from, size_t size) {
    std::snprintf(to, size, "%s", from != nullptr ? from : "");
}

}  // namespace

// ---- Case --------------------------------------------------------------------------------------

char LowerCaseChar(char ch) {
    const auto b = static_cast<uint8_t>(ch);
    if (b >= 'A' && b <= 'Z') return static_cast<char>(b + 0x20);
    if (b >= 0x80 && b <= 0x8F) return static_cast<char>(b + 0x20);  // А..П
    if (b >= 0x90 && b <= 0x9F) return static_cast<char>(b + 0x50);  // Р..Я
    if (b == 0xF0 || b == 0xF2 || b == 0xF4 || b == 0xF6) return static_cast<char>(b + 1);  // Ё Є Ї Ў
    return ch;
}

char UpperCaseChar(char ch) {
    const auto b = static_cast<uint8_t>(ch);
    if (b >= 'a' && b <= 'z') return static_cast<char>(b - 0x20);
    if (b >= 0xA0 && b <= 0xAF) return static_cast<char>(b - 0x20);  // а..п
    if (b >= 0xE0 && b <= 0xEF) return static_cast<char>(b - 0x50);  // р..я
    if (b == 0xF1 || b == 0xF3 || b == 0xF5 || b == 0xF7) return static_cast<char>(b - 1);  // ё є ї ў
    return ch;
}

// ---- Splits -------------------------------------------------------------------------------------

void SplitPath(const char* path, PathParts* parts) {
    parts->drive[0] = parts->dir[0] = parts->name[0] = parts->ext[0] = 0;
    if (path == nullptr) return;
    char whole[PATH_SIZE];
    CopyText(whole, path, sizeof whole);
    const char* p = whole;
    if (p[0] != 0 && p[1] == ':') {
        std::memcpy(parts->drive, p, 2);
        parts->drive[2] = 0;
        p += 2;
    }
    const char* last_separator = nullptr;
    for (const char* c = p; *c != 0; ++c)
        if (IsSeparator(*c)) last_separator = c;
    const char* file = p;
    if (last_separator != nullptr) {
        const size_t n = static_cast<size_t>(last_separator - p + 1);
        std::memcpy(parts->dir, p, n);
        parts->dir[n] = 0;
        file = last_separator + 1;
    }
    // "." and ".." are names of their own, not an empty name with an extension.
    const char* dot = std::strcmp(file, ".") == 0 || std::strcmp(file, "..") == 0 ? nullptr : std::strrchr(file, '.');
    const size_t name_len = dot != nullptr ? static_cast<size_t>(dot - file) : std::strlen(file);
    std::memcpy(parts->name, file, name_len);
    parts->name[name_len] = 0;
    CopyText(parts->ext, dot != nullptr ? dot : "", sizeof parts->ext);
}

void SplitTypedPath(const char* text, PathParts* parts) {
    while (text != nullptr && *text == ' ') ++text;
    SplitPath(text, parts);
    parts->drive[DOS_SPLIT_DRIVE] = 0;
    if (std::strlen(parts->dir) > static_cast<size_t>(DOS_SPLIT_DIR)) parts->dir[DOS_SPLIT_DIR] = 0;
    if (std::strlen(parts->name) > static_cast<size_t>(DOS_SPLIT_NAME)) parts->name[DOS_SPLIT_NAME] = 0;
    if (std::strlen(parts->ext) > static_cast<size_t>(DOS_SPLIT_EXT)) parts->ext[DOS_SPLIT_EXT] = 0;
}

int16_t DriveOfPath(const char* path) {
    PathParts parts;
    SplitPath(path, &parts);
    const char letter = parts.drive[0];
    if (!IsDriveLetter(letter)) return -1;
    return I16((letter | 0x20) - 'a');
}

// ---- Shortening ---------------------------------------------------------------------------------

void ShortenString(char* s, int16_t keep, int16_t max) {
    const int32_t length = static_cast<int32_t>(std::strlen(s));
    const int32_t excess = length - max;
    if (excess <= 0) return;
    // No room for the dots: the string is cut to what fits.
    if (max <= 3) {
        s[max > 0 ? max : 0] = 0;
        return;
    }
    // keep + 3 <= max for every caller; a smaller max keeps fewer characters
    // rather than reading past the string.
    if (keep < 0) keep = 0;
    if (keep > max - 3) keep = I16(max - 3);
    char* tail = s + keep + 3 + excess;
    const size_t tail_len = std::strlen(tail);
    std::memcpy(s + keep, "...", 3);
    std::memmove(s + keep + 3, tail, tail_len + 1);
    s[max] = 0;
}
