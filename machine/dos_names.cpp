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

#include "machine/dos.h"
#include "machine/dos_internal.h"

namespace machine::dos {

// ---- Code page 866 ---------------------------------------------------------

namespace {

// Unicode code points of bytes 80h..FFh.
constexpr uint16_t CP866_HIGH[128] = {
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

// Decodes one UTF-8 sequence at text[*i]; returns false on a malformed one.
bool DecodeUtf8(const std::string& text, std::size_t* i, uint32_t* cp) {
    const auto byte = [&](std::size_t k) { return static_cast<uint8_t>(text[k]); };
    uint8_t b = byte(*i);
    int extra = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0) return false;
    uint32_t v = extra == 0 ? b : b & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        if (*i + k >= text.size() || (byte(*i + k) & 0xC0) != 0x80) return false;
        v = (v << 6) | (byte(*i + k) & 0x3F);
    }
    *i += extra + 1;
    *cp = v;
    return true;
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

// The code page 866 byte of a code point, or -1.
int Cp866Byte(uint32_t cp) {
    if (cp < 0x80) return static_cast<int>(cp);
    for (int k = 0; k < 128; ++k)
        if (CP866_HIGH[k] == cp) return 0x80 + k;
    return -1;
}

}  // namespace

bool ToCodePage866(const std::string& utf8, std::string* cp866) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        uint32_t cp = 0;
        if (!DecodeUtf8(utf8, &i, &cp)) return false;
        int b = Cp866Byte(cp);
        if (b < 0) return false;
        out.push_back(static_cast<char>(b));
    }
    *cp866 = out;
    return true;
}

std::string FromCodePage866(const std::string& cp866) {
    std::string out;
    for (char c : cp866) {
        uint8_t b = static_cast<uint8_t>(c);
        EncodeUtf8(b < 0x80 ? b : CP866_HIGH[b - 0x80], &out);
    }
    return out;
}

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
        uint32_t cp = 0;
        if (!DecodeUtf8(host_name, &i, &cp)) {
            ++i;
            cleaned.push_back('_');
            continue;
        }
        if (cp == '.') {
            cleaned.push_back('.');
            continue;
        }
        if (cp == ' ') continue;
        int b = Cp866Byte(cp);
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
