// DOS names over host names: code page 866, 8.3 validity, stable aliases and
// the directory cache that holds them.
//
// Sections: code page 866; name rules; the directory cache.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <map>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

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

// ---- The directory cache -------------------------------------------------------

namespace {

// How long after a directory's last change its time stamps are not trusted.
// A stamp has the file system's granularity (a clock tick on most, two
// seconds on FAT), so a change made in the same tick as the listing would
// leave the stamps as they were; a directory that changed within this margin
// of being listed is therefore listed again on its next look.
constexpr int64_t RACY_MARGIN_NS = 2'000'000'000;

// What a listing knows of an entry without asking the host again: the kind
// follows from the listing's type byte, or from one stat the first time an
// entry of unknown type (or a symbolic link) is looked at.
enum class Kind : uint8_t { Unknown, File, Directory, Left };  // Left: not shown

struct CachedEntry {
    std::string host_name;
    std::string dos_name;  // upper case, code page 866
    std::string padded;    // PaddedForm(dos_name), for pattern matching
    Kind kind = Kind::Unknown;
};

// The host directory's stamps: the listing holds while they stay the same.
struct Stamps {
    dev_t dev = 0;
    ino_t ino = 0;
    int64_t mtime_ns = 0, ctime_ns = 0;
    bool operator==(const Stamps&) const = default;
};

using Names = std::unordered_set<std::string>;

struct DirCache {
    bool listed = false;    // entries hold a listing taken at `stamps`
    Stamps stamps;
    int64_t listed_at_ns = 0;  // the clock when that listing began
    std::vector<CachedEntry> entries;  // sorted by dos_name, unique
    // Every host name ever seen here and the DOS name it had (taken again
    // when the name comes back and that DOS name is free), and every alias
    // ever made here (never handed to a second file). A file that stays
    // keeps its DOS name for the run.
    std::unordered_map<std::string, std::string> dos_of_host;
    std::unordered_set<std::string> aliases_made;
    // The host name of each DOS name that the program's own delete or rename
    // took away here, handed back to the next file it makes under that name.
    std::unordered_map<std::string, std::string> host_given_up;
    // The next number to try for each alias stem (base and extension), so
    // that a folder of thousands of like names is named in linear time.
    std::map<std::string, int> next_alias_number;
};
std::map<std::string, DirCache> g_dirs;  // by host directory path

int64_t Nanoseconds(const struct timespec& t) { return int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec; }

int64_t ClockNow() {
    struct timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    return Nanoseconds(now);
}

bool ReadStamps(const std::string& host_dir, Stamps* stamps) {
    struct stat info {};
    if (stat(host_dir.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return false;
    stamps->dev = info.st_dev;
    stamps->ino = info.st_ino;
    stamps->mtime_ns = Nanoseconds(info.st_mtim);
    stamps->ctime_ns = Nanoseconds(info.st_ctim);
    return true;
}

// The alias of a host name that is not a valid 8.3 name: up to six characters
// of its base, "~N", up to three of its last extension; N counts up until the
// name is free in its directory. Bytes that are not UTF-8 become '_'.
std::string MakeAlias(const std::string& host_name, DirCache& cache, const Names& taken) {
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
    base = base.substr(0, 7);
    // Numbers below the stem's next one were given or found taken before;
    // skipping them keeps every name unique and costs only the numbers.
    int& next = cache.next_alias_number[base + "." + ext];
    for (int n = std::max(next, 1); n < 10000000; ++n) {
        std::string tail = "~" + std::to_string(n);
        std::string name = base.substr(0, 8 - tail.size()) + tail;
        if (!ext.empty()) name += "." + ext;
        if (!taken.count(name) && !cache.aliases_made.count(name)) {
            next = n + 1;
            return name;
        }
    }
    return "_~0";
}

// The DOS name of a host name that is new to the listing, given the names
// its other entries hold: its own 8.3 name when it has one and that is free
// (so a file the program creates opens by the name it was created with), else
// the name it had before in this run when that is free, else a new alias.
// A host file named like a device could never be opened by that name, so it
// is given an alias too.
std::string NameNewcomer(const std::string& host_name, DirCache& cache, const Names& taken,
                         bool own_names_only) {
    std::string cp;
    const bool valid = ToCodePage866(host_name, &cp) && IsValidDosName(cp, false) && !IsDeviceName(cp);
    if (valid && !taken.count(UpperCase(cp))) return UpperCase(cp);
    if (own_names_only) return "";
    auto before = cache.dos_of_host.find(host_name);
    if (before != cache.dos_of_host.end() && !taken.count(before->second)) return before->second;
    std::string alias = MakeAlias(host_name, cache, taken);
    cache.aliases_made.insert(alias);
    return alias;
}

Kind KindOfType(unsigned char type) {
    switch (type) {
        case DT_REG: return Kind::File;
        case DT_DIR: return Kind::Directory;
        case DT_LNK:
        case DT_UNKNOWN: return Kind::Unknown;
        default: return Kind::Left;  // devices, pipes, sockets
    }
}

bool ByDosName(const CachedEntry& a, const CachedEntry& b) { return a.dos_name < b.dos_name; }

// Reads the host directory again. Entries that were listed before keep their
// DOS names; new ones are named in two rounds (own names first, in host name
// order, then aliases), so that the names given do not depend on the order
// the host lists in.
void Relist(const std::string& host_dir, DirCache& cache) {
    cache.listed = false;
    const int64_t began = ClockNow();
    Stamps stamps;
    if (!ReadStamps(host_dir, &stamps)) {
        cache.entries.clear();
        return;
    }
    DIR* dir = opendir(host_dir.c_str());
    if (!dir) {
        cache.entries.clear();  // unreadable: an empty listing, tried again next time
        return;
    }
    std::vector<std::pair<std::string, Kind>> found;
    while (dirent* d = readdir(dir)) {
        std::string name = d->d_name;
        // The hidden files of writes in progress are never shown; one that a
        // killed process left is cleared here.
        if (IsWriteTemp(name)) {
            RemoveIfOrphaned(host_dir, name);
            continue;
        }
        Kind kind = KindOfType(d->d_type);
        if (name != "." && name != ".." && kind != Kind::Left) found.emplace_back(std::move(name), kind);
    }
    closedir(dir);
    std::sort(found.begin(), found.end());

    std::unordered_map<std::string, const CachedEntry*> before;
    for (const CachedEntry& e : cache.entries) before[e.host_name] = &e;
    std::vector<CachedEntry> entries(found.size());
    Names taken;
    for (std::size_t k = 0; k < found.size(); ++k) {
        entries[k].host_name = found[k].first;
        entries[k].kind = found[k].second;
        auto was = before.find(found[k].first);
        if (was != before.end()) {
            entries[k].dos_name = was->second->dos_name;
            taken.insert(entries[k].dos_name);
        }
    }
    for (int round = 0; round < 2; ++round) {
        for (CachedEntry& e : entries) {
            if (!e.dos_name.empty()) continue;
            e.dos_name = NameNewcomer(e.host_name, cache, taken, round == 0);
            if (e.dos_name.empty()) continue;
            taken.insert(e.dos_name);
            cache.dos_of_host[e.host_name] = e.dos_name;
        }
    }
    for (CachedEntry& e : entries) e.padded = PaddedForm(e.dos_name);
    std::sort(entries.begin(), entries.end(), ByDosName);
    cache.entries = std::move(entries);
    cache.stamps = stamps;
    cache.listed_at_ns = began;
    cache.listed = true;
}

// The cache of a host directory, listed again when the directory's stamps
// changed, or are too recent to tell (see RACY_MARGIN_NS). Without `check`
// the listing is taken as it stands (a search in progress goes on over it).
DirCache& Cache(const std::string& host_dir, bool check) {
    DirCache& cache = g_dirs[host_dir];
    if (cache.listed && !check) return cache;
    Stamps now;
    const bool holds = cache.listed && ReadStamps(host_dir, &now) && now == cache.stamps &&
                       cache.listed_at_ns - std::max(now.mtime_ns, now.ctime_ns) >= RACY_MARGIN_NS;
    if (!holds) Relist(host_dir, cache);
    return cache;
}

// Settles an entry of unknown kind: a symbolic link is shown only while it
// stays inside the drive, and then as what it points to. A link is checked
// at every look, never kept: what it points to can move outside the drive
// without its own directory changing.
Kind Resolve(const std::string& host_dir, const std::string& root, CachedEntry& e) {
    if (e.kind != Kind::Unknown) return e.kind;
    const std::string path = host_dir + "/" + e.host_name;
    struct stat link_info {};
    struct stat info {};
    if (lstat(path.c_str(), &link_info) != 0) return Kind::Left;  // gone: listed again later
    const bool link = S_ISLNK(link_info.st_mode);
    if (link && RealPathInside(path, root).empty()) return Kind::Left;
    if (stat(path.c_str(), &info) != 0) return Kind::Left;
    const Kind kind = S_ISDIR(info.st_mode) ? Kind::Directory : S_ISREG(info.st_mode) ? Kind::File : Kind::Left;
    if (!link) e.kind = kind;
    return kind;
}

uint8_t KindAttribute(Kind kind, const std::string& host_name) {
    uint8_t attribute = kind == Kind::Directory ? ATTR_DIRECTORY : 0;
    if (host_name[0] == '.') attribute |= ATTR_HIDDEN;
    return attribute;
}

uint16_t DosTime(const struct tm& t) {
    return static_cast<uint16_t>((t.tm_hour << 11) | (t.tm_min << 5) | (t.tm_sec / 2));
}
uint16_t DosDate(const struct tm& t) {
    int year = std::clamp(t.tm_year - 80, 0, 127);
    return static_cast<uint16_t>((year << 9) | ((t.tm_mon + 1) << 5) | t.tm_mday);
}

// What DOS reports of an entry, read from the host now: sizes, times and
// write permission change without the directory changing, so they are never
// kept. False when the entry is gone or is no longer a file or directory.
bool Describe(const std::string& host_dir, const CachedEntry& c, DirEntry* e) {
    const std::string path = host_dir + "/" + c.host_name;
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !(S_ISDIR(info.st_mode) || S_ISREG(info.st_mode))) return false;
    e->host_name = c.host_name;
    e->dos_name = c.dos_name;
    e->size = 0;
    if (S_ISDIR(info.st_mode)) {
        e->attribute = ATTR_DIRECTORY;
    } else {
        e->size = info.st_size > 0xFFFFFFFFLL ? 0xFFFFFFFFu : static_cast<uint32_t>(info.st_size);
        e->attribute = 0;
        // Read-only when the owner may not write it (even for a user who could)
        // or when this user may not.
        if (!(info.st_mode & S_IWUSR) || access(path.c_str(), W_OK) != 0) e->attribute |= ATTR_READ_ONLY;
    }
    if (c.host_name[0] == '.') e->attribute |= ATTR_HIDDEN;
    struct tm t {};
    time_t mtime = info.st_mtime;
    localtime_r(&mtime, &t);
    e->time = DosTime(t);
    e->date = DosDate(t);
    return true;
}

}  // namespace

bool LookUp(const std::string& host_dir, const std::string& root, const std::string& dos_name,
            DirEntry* entry) {
    DirCache& cache = Cache(host_dir, true);
    CachedEntry wanted;
    wanted.dos_name = UpperCase(dos_name);
    auto it = std::lower_bound(cache.entries.begin(), cache.entries.end(), wanted, ByDosName);
    if (it == cache.entries.end() || it->dos_name != wanted.dos_name) return false;
    if (Resolve(host_dir, root, *it) == Kind::Left) return false;
    return Describe(host_dir, *it, entry);
}

bool FindEntry(const std::string& host_dir, const std::string& root, const std::string& pattern_padded,
               uint8_t attributes, const std::string& after, bool first, DirEntry* entry) {
    DirCache& cache = Cache(host_dir, first);
    const uint8_t special = ATTR_HIDDEN | ATTR_SYSTEM | ATTR_DIRECTORY;
    auto it = cache.entries.begin();
    if (!after.empty()) {
        CachedEntry last;
        last.dos_name = after;
        it = std::upper_bound(cache.entries.begin(), cache.entries.end(), last, ByDosName);
    }
    for (; it != cache.entries.end(); ++it) {
        if (!MatchesPadded(pattern_padded, it->padded)) continue;
        const Kind kind = Resolve(host_dir, root, *it);
        if (kind == Kind::Left || (KindAttribute(kind, it->host_name) & special & ~attributes)) continue;
        if (!Describe(host_dir, *it, entry) || (entry->attribute & special & ~attributes)) continue;
        return true;
    }
    return false;
}

namespace {

std::string RealPath(const std::string& path) {
    char buffer[PATH_MAX];
    return realpath(path.c_str(), buffer) ? std::string(buffer) : std::string();
}

}  // namespace

std::string RealPathInside(const std::string& path, const std::string& root) {
    const std::string real = RealPath(path);
    const std::string real_root = RealPath(root);
    if (real.empty() || real_root.empty()) return "";
    const bool inside = real == real_root || real.compare(0, real_root.size() + 1, real_root + "/") == 0;
    return inside ? real : "";
}

bool NameListed(const std::string& host_dir, const std::string& dos_name) {
    DirCache& cache = Cache(host_dir, true);
    CachedEntry wanted;
    wanted.dos_name = UpperCase(dos_name);
    auto it = std::lower_bound(cache.entries.begin(), cache.entries.end(), wanted, ByDosName);
    return it != cache.entries.end() && it->dos_name == wanted.dos_name;
}

void NoteHostChange(const std::string& host_dir, const std::string& host_name) {
    if (IsWriteTemp(host_name)) return;
    auto found = g_dirs.find(host_dir);
    if (found == g_dirs.end() || !found->second.listed) return;  // listed when first looked at
    DirCache& cache = found->second;
    auto it = std::find_if(cache.entries.begin(), cache.entries.end(),
                           [&](const CachedEntry& e) { return e.host_name == host_name; });
    if (it != cache.entries.end()) cache.entries.erase(it);
    struct stat info {};
    const std::string path = host_dir + "/" + host_name;
    if (lstat(path.c_str(), &info) == 0) {
        Names taken;
        for (const CachedEntry& e : cache.entries) taken.insert(e.dos_name);
        CachedEntry e;
        e.host_name = host_name;
        e.kind = S_ISREG(info.st_mode) ? Kind::File : S_ISDIR(info.st_mode) ? Kind::Directory
               : S_ISLNK(info.st_mode) ? Kind::Unknown : Kind::Left;
        e.dos_name = NameNewcomer(host_name, cache, taken, false);
        e.padded = PaddedForm(e.dos_name);
        cache.dos_of_host[host_name] = e.dos_name;
        cache.entries.insert(std::upper_bound(cache.entries.begin(), cache.entries.end(), e, ByDosName), e);
    }
    // The change moved the directory's stamps; whatever else moved them since
    // the last look is found by the next look, which lists again while the
    // stamps are this recent.
    cache.listed_at_ns = ClockNow();
    ReadStamps(host_dir, &cache.stamps);
}

void NoteNameGivenUp(const std::string& host_dir, const std::string& dos_name, const std::string& host_name) {
    g_dirs[host_dir].host_given_up[UpperCase(dos_name)] = host_name;
}

std::string NewHostName(const std::string& host_dir, const std::string& dos_name) {
    auto found = g_dirs.find(host_dir);
    if (found != g_dirs.end()) {
        auto& given_up = found->second.host_given_up;
        auto it = given_up.find(UpperCase(dos_name));
        if (it != given_up.end()) {
            const std::string host_name = it->second;
            given_up.erase(it);
            struct stat info {};
            if (lstat((host_dir + "/" + host_name).c_str(), &info) != 0 && errno == ENOENT) return host_name;
        }
    }
    return FromCodePage866(dos_name);
}

void ForgetDirectories() { g_dirs.clear(); }

}  // namespace internal
}  // namespace machine::dos
