// Shared inside the stand-in DOS: host directory listings seen through DOS
// names. Only machine/dos*.cpp include this.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace machine::dos::internal {

// One entry of a host directory as DOS sees it.
struct DirEntry {
    std::string host_name;  // the name on the host (UTF-8 bytes)
    std::string dos_name;   // 8.3 name or alias, upper case, code page 866
    uint8_t attribute = 0;
    uint32_t size = 0;
    uint16_t time = 0, date = 0;
};

// Lists a host directory: every entry gets a DOS name that is stable for the
// run and unique in the directory. Entries that lead outside `root` (symbolic
// links pointing elsewhere) are left out. Sorted by DOS name.
std::vector<DirEntry> ListDirectory(const std::string& host_dir, const std::string& root);

// Finds the entry whose DOS name equals `dos_name` ignoring case.
bool LookUp(const std::string& host_dir, const std::string& root, const std::string& dos_name,
            DirEntry* entry);

// True when `name` (code page 866) is a valid 8.3 name; wildcards '?' and '*'
// are accepted only when `wildcards` is set.
bool IsValidDosName(const std::string& name, bool wildcards);
// True when the part of `name` before its dot names a DOS device (CON, NUL,
// PRN, AUX, CLOCK$, COM1-4, LPT1-3), in any case.
bool IsDeviceName(const std::string& name);
// Upper case of code page 866 bytes: Latin and Cyrillic letters.
std::string UpperCase(const std::string& cp866);
// The 11-byte blank-padded form of a name or pattern ('*' expanded to '?').
std::string PaddedForm(const std::string& name);
bool MatchesPadded(const std::string& pattern_padded, const std::string& name_padded);

// Forgets every alias (machine reset).
void ForgetAliases();

}  // namespace machine::dos::internal
