// DOS names over host names: code page 866, 8.3 validity, stable aliases and
// directory listings.
//
// Sections: code page 866; name rules; aliases and listings.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <map>
#include <set>

#include "machine/codepage.h"
#include "machine/dos.h"
#include "machine/dos_internal.h"

namespace machine::dos {

// ---- Code page 866 ---------------------------------------------------------

using codepage::BAD_UTF8;
using codepage::FromCodePage866;
using codepage::ToCodePage866;

namespace internal {

// ---- Name rules ------------------------------------------------------------

namespace {

bool IsNameByte(uint8_t b, bool wildcards) {
    if (b < 0x20 || b == 0x7F) return false;
    if (wildcards && (b == '?' || b == '*')) return true;
    static constexpr char FORBIDDEN[] = " \"*+,./:;<=>?[\\]|";
    for (const char* f = FORBIDDEN; *f; ++f)
        if (b == static_cast<uint8_t>(*f)) return false;
    return true;
}

uint8_t UpperByte(uint8_t b) {
    if (b >= 'a' && b <= 'z') return b - 0x20;
    if (b >= 0xA0 && b <= 0xAF) return b - 0x20;  // а..п
    if (b >= 0xE0 && b <= 0xEF) return b - 0x50;  // р..я
    if (b == 0xF1 || b == 0xF3 || b == 0xF5 || b == 0xF7) return b - 1;  // ё є ї ў
    return b;
}

}  // namespace

bool IsValidDosName(const std::string& name, bool wildcards) {
    std::size_t dot = name.find('.');
    std::string base = name.substr(0, dot);
    std::string ext = dot == std::string::npos ? "" : name.substr(dot + 1);
    if (base.empty() || base.size() > 8 || ext.size() > 3) return false;
    if (dot != std::string::npos && ext.empty()) return false;
    for (char c : base)
        if (!IsNameByte(static_cast<uint8_t>(c), wildcards)) return false;
    for (char c : ext)
        if (!IsNameByte(static_cast<uint8_t>(c), wildcards)) return false;
    return true;
}

bool IsDeviceName(const std::string& name) {
    static constexpr const char* DEVICES[] = {"CON", "NUL", "AUX", "PRN", "CLOCK$", "COM1", "COM2",
                                              "COM3", "COM4", "LPT1", "LPT2", "LPT3"};
    std::string base = UpperCase(name.substr(0, name.find('.')));
    for (const char* d : DEVICES)
        if (base == d) return true;
    return false;
}

std::string UpperCase(const std::string& cp866) {
    std::string out = cp866;
    for (char& c : out) c = static_cast<char>(UpperByte(static_cast<uint8_t>(c)));
    return out;
}

std::string PaddedForm(const std::string& name) {
    std::string padded(11, ' ');
    if (name == "." || name == "..") {
        padded.replace(0, name.size(), name);
        return padded;
    }
    std::size_t dot = name.find('.');
    std::string parts[2] = {name.substr(0, dot), dot == std::string::npos ? "" : name.substr(dot + 1)};
    const int widths[2] = {8, 3};
    int at = 0;
    for (int p = 0; p < 2; ++p) {
        for (int k = 0; k < widths[p]; ++k) {
            if (k >= static_cast<int>(parts[p].size())) break;
            char c = parts[p][k];
            if (c == '*') {
                for (int r = k; r < widths[p]; ++r) padded[at + r] = '?';
                break;
            }
            padded[at + k] = c;
        }
        at += widths[p];
    }
    return UpperCase(padded);
}

bool MatchesPadded(const std::string& pattern_padded, const std::string& name_padded) {
    for (int k = 0; k < 11; ++k)
        if (pattern_padded[k] != '?' && pattern_padded[k] != name_padded[k]) return false;
    return true;
}

// ---- Aliases and listings ----------------------------------------------------

namespace {

// Per host directory: the DOS name given to each host name, kept for the run
// so that a name never changes while the program shows it.
struct DirNames {
    std::map<std::string, std::string> dos_of_host;
    std::set<std::string> used;
};
std::map<std::string, DirNames> g_names;

// The alias of a host name that is not a valid 8.3 name: up to six characters
// of its base, "~N", up to three of its last extension; N counts up until the
// name is free in its directory.
std::string MakeAlias(const std::string& host_name, const std::set<std::string>& used) {
    std::string cleaned;  // code page 866, invalid characters as '_', dots kept
    for (std::size_t i = 0; i < host_name.size();) {
        const uint32_t cp = codepage::DecodeUtf8(host_name, &i);
        if (cp == BAD_UTF8) {
            cleaned.push_back('_');
            continue;
        }
        if (cp == '.') {
            cleaned.push_back('.');
            continue;
        }
        if (cp == ' ') continue;
        int b = codepage::FromUnicode(cp);
        cleaned.push_back(b >= 0 && IsNameByte(static_cast<uint8_t>(b), false) ? static_cast<char>(UpperByte(b)) : '_');
    }
    std::size_t first = cleaned.find_first_not_of('.');
    cleaned = first == std::string::npos ? "" : cleaned.substr(first);
    std::size_t dot = cleaned.rfind('.');
    std::string ext = dot == std::string::npos ? "" : cleaned.substr(dot + 1, 3);
    std::string base = cleaned.substr(0, dot);
    base.erase(std::remove(base.begin(), base.end(), '.'), base.end());
    if (base.empty()) base = "_";
    for (int n = 1; n < 1000000; ++n) {
        std::string tail = "~" + std::to_string(n);
        std::string name = base.substr(0, 8 - tail.size()) + tail;
        if (!ext.empty()) name += "." + ext;
        if (!used.count(name)) return name;
    }
    return "_~0";
}

uint16_t DosTime(const struct tm& t) {
    return static_cast<uint16_t>((t.tm_hour << 11) | (t.tm_min << 5) | (t.tm_sec / 2));
}
uint16_t DosDate(const struct tm& t) {
    int year = std::clamp(t.tm_year - 80, 0, 127);
    return static_cast<uint16_t>((year << 9) | ((t.tm_mon + 1) << 5) | t.tm_mday);
}

std::string RealPath(const std::string& path) {
    char buffer[PATH_MAX];
    return realpath(path.c_str(), buffer) ? std::string(buffer) : std::string();
}

// True when `path` (a symbolic link) resolves inside `root`.
bool InsideRoot(const std::string& path, const std::string& root) {
    std::string real = RealPath(path);
    std::string real_root = RealPath(root);
    if (real.empty() || real_root.empty()) return false;
    return real == real_root || real.compare(0, real_root.size() + 1, real_root + "/") == 0;
}

}  // namespace

std::vector<DirEntry> ListDirectory(const std::string& host_dir, const std::string& root) {
    std::vector<DirEntry> entries;
    DIR* dir = opendir(host_dir.c_str());
    if (!dir) return entries;
    std::vector<std::string> names;
    while (dirent* d = readdir(dir)) {
        std::string name = d->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
    std::sort(names.begin(), names.end());

    // Valid 8.3 names keep their own name when it is free; the others, and
    // names that clash with one already given, get aliases after them.
    DirNames& known = g_names[host_dir];
    for (int pass = 0; pass < 2; ++pass) {
        for (const std::string& name : names) {
            if (known.dos_of_host.count(name)) continue;
            std::string cp;
            // A host file named like a device could never be opened by that
            // name, so it is given an alias too.
            bool valid = ToCodePage866(name, &cp) && IsValidDosName(cp, false) && !IsDeviceName(cp);
            std::string dos = valid ? UpperCase(cp) : "";
            if (pass == 0) {
                if (valid && !known.used.count(dos)) {
                    known.dos_of_host[name] = dos;
                    known.used.insert(dos);
                }
            } else {
                dos = MakeAlias(name, known.used);
                known.dos_of_host[name] = dos;
                known.used.insert(dos);
            }
        }
    }

    for (const std::string& name : names) {
        std::string path = host_dir + "/" + name;
        struct stat link_info {};
        struct stat info {};
        if (lstat(path.c_str(), &link_info) != 0) continue;
        if (S_ISLNK(link_info.st_mode) && !InsideRoot(path, root)) continue;
        if (stat(path.c_str(), &info) != 0) continue;
        if (!S_ISDIR(info.st_mode) && !S_ISREG(info.st_mode)) continue;
        DirEntry e;
        e.host_name = name;
        e.dos_name = known.dos_of_host[name];
        if (S_ISDIR(info.st_mode)) {
            e.attribute = ATTR_DIRECTORY;
        } else {
            e.size = info.st_size > 0xFFFFFFFFLL ? 0xFFFFFFFFu : static_cast<uint32_t>(info.st_size);
            // Read-only when the owner may not write it (even for a user who could)
            // or when this user may not.
            if (!(info.st_mode & S_IWUSR) || access(path.c_str(), W_OK) != 0) e.attribute |= ATTR_READ_ONLY;
        }
        if (name[0] == '.') e.attribute = (e.attribute & ATTR_DIRECTORY) ? ATTR_DIRECTORY | ATTR_HIDDEN
                                                                          : e.attribute | ATTR_HIDDEN;
        struct tm t {};
        time_t mtime = info.st_mtime;
        localtime_r(&mtime, &t);
        e.time = DosTime(t);
        e.date = DosDate(t);
        entries.push_back(e);
    }
    std::sort(entries.begin(), entries.end(),
              [](const DirEntry& a, const DirEntry& b) { return a.dos_name < b.dos_name; });
    return entries;
}

bool LookUp(const std::string& host_dir, const std::string& root, const std::string& dos_name,
            DirEntry* entry) {
    std::string wanted = UpperCase(dos_name);
    for (const DirEntry& e : ListDirectory(host_dir, root)) {
        if (e.dos_name == wanted) {
            *entry = e;
            return true;
        }
    }
    return false;
}

void ForgetAliases() { g_names.clear(); }

}  // namespace internal
}  // namespace machine::dos
