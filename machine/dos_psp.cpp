// The program segment prefix and its command tail (see dos_psp.h).
#include "machine/dos_psp.h"

#include <cstring>

#include "machine/codepage.h"
#include "machine/dos.h"
#include "machine/dos_internal.h"

namespace machine::dos {

namespace {

// INT 20h at offset 0, as every PSP starts; the rest is zero but the tail.
constexpr uint8_t INT_20H[2] = {0xCD, 0x20};

uint8_t g_psp[PSP_BYTES];

// The name in code page 866; a character it lacks, a blank or a control
// character becomes '_' (such a name cannot be on a DOS drive, and a blank
// would end the tail's first word).
std::string CodePageName(const std::string& utf8) {
    std::string out;
    if (codepage::ToCodePage866(utf8, &out) && out.find(' ') == std::string::npos) return out;
    out.clear();
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const std::size_t start = pos;
        const uint32_t cp = codepage::DecodeUtf8(utf8, &pos);
        if (cp == codepage::BAD_UTF8 && pos == start) ++pos;
        const int byte = cp == codepage::BAD_UTF8 ? -1 : codepage::FromUnicode(cp);
        out += byte > ' ' ? static_cast<char>(byte) : '_';
    }
    return out;
}

// The DOS name under which the host file `host_name` of the host directory
// `host_dir` is seen (code page 866): its own 8.3 name, or its alias; for a
// name that is not there, the name itself in code page 866 (see
// CodePageName), so that opening it fails as it should.
std::string DosNameOfHostFile(const std::string& host_dir, const std::string& host_name) {
    // The directory's own listing gives every host name its DOS name; the
    // search starts at the root of a drive made of that very directory.
    const std::string all = internal::PaddedForm("*.*");
    internal::DirEntry entry;
    std::string after;
    bool first = true;
    while (internal::FindEntry(host_dir, host_dir, all, ATTR_HIDDEN | ATTR_SYSTEM, after, first, &entry)) {
        if (entry.host_name == host_name) return entry.dos_name;
        after = entry.dos_name;
        first = false;
    }
    return CodePageName(host_name);
}

}  // namespace

const uint8_t* ProgramPrefix() { return g_psp; }

std::string CommandTail() {
    const uint8_t length = g_psp[COMMAND_TAIL_OFFSET];
    std::string text(reinterpret_cast<const char*>(g_psp + COMMAND_TAIL_OFFSET + 1),
                     length <= COMMAND_TAIL_MAX ? length : COMMAND_TAIL_MAX);
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    const std::size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

void ResetProgramPrefix(const std::string& drive_c_dir, const std::string& command_file) {
    std::memset(g_psp, 0, sizeof g_psp);
    std::memcpy(g_psp, INT_20H, sizeof INT_20H);
    std::string text;
    if (!command_file.empty()) {
        // As typed at the prompt: one blank after the program's name.
        text = " " + DosNameOfHostFile(drive_c_dir, command_file);
        if (text.size() > COMMAND_TAIL_MAX) text.resize(COMMAND_TAIL_MAX);
    }
    g_psp[COMMAND_TAIL_OFFSET] = static_cast<uint8_t>(text.size());
    std::memcpy(g_psp + COMMAND_TAIL_OFFSET + 1, text.data(), text.size());
    g_psp[COMMAND_TAIL_OFFSET + 1 + text.size()] = COMMAND_TAIL_END;
}

}  // namespace machine::dos
