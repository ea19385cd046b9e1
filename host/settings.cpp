// The host's settings of the machine, read from PIXWRIGHT_* variables.
#include "host/settings.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <strings.h>

#include "machine/bios.h"

namespace host {

namespace {

// Conventional memory: the arena is at most this many KiB.
constexpr uint32_t MAX_MEMORY_KIB = 640;
// Drive indexes run from 0 for A to 25 for Z, and each index adds its letter to the name
// PIXWRIGHT_DRIVE_.
constexpr int DRIVE_LETTERS = 26;
// Indexes up to this one (A and B) may name a directory that does not exist yet; from C on, the
// directory must already exist.
constexpr int DRIVE_B = 1;

// An unset variable and an empty one both give null, so either keeps the default.
const char* Env(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    return value && *value ? value : nullptr;
}

// A decimal number from 0 to `max`; false for anything else.
bool ParseCount(const char* text, uint32_t max, uint32_t* value) {
    // Ten digits at most keep the 64-bit sum from overflowing before it is compared with max. With
    // max 640, "640" passes, while "641", "", "+5" and "-1" fail.
    uint64_t v = 0;
    int digits = 0;
    for (const char* p = text; *p; ++p) {
        if (*p < '0' || *p > '9' || ++digits > 10) return false;
        v = v * 10 + static_cast<uint32_t>(*p - '0');
    }
    if (digits == 0 || v > max) return false;
    *value = static_cast<uint32_t>(v);
    return true;
}

struct NamedAdapter {
    const char* name;
    machine::AdapterKind kind;
};
// Names are matched with strcasecmp, so "VGA" and "vga" give the same adapter.
constexpr NamedAdapter ADAPTERS[] = {
    {"vga", machine::AdapterKind::Vga},
    {"ega", machine::AdapterKind::Ega},
    {"none", machine::AdapterKind::None},
};

// What a drive's directory is, as far as the program can use it.
enum class DirectoryState : uint8_t { Readable, Missing, Unusable };

// A failed stat gives Missing only for ENOENT and Unusable for any other error. A path that is not
// a directory, or that lacks read or search permission, is also Unusable.
DirectoryState Directory(const char* path) {
    struct stat st {};
    if (stat(path, &st) != 0) return errno == ENOENT ? DirectoryState::Missing : DirectoryState::Unusable;
    if (!S_ISDIR(st.st_mode) || access(path, R_OK | X_OK) != 0) return DirectoryState::Unusable;
    return DirectoryState::Readable;
}

// Returns false so that a caller can return its result at once.
bool Refuse(const std::string& variable, const char* value, const std::string& takes, std::string* error) {
    *error = variable + "=" + value + ": takes " + takes;
    return false;
}

}  // namespace

// Work is done on a local copy and stored only at the end, so *settings is untouched when any
// variable is refused.
bool SettingsFromEnvironment(const std::string& start_dir, machine::Settings* settings,
                             std::string* error) {
    machine::Settings s;
    if (const char* a = Env("PIXWRIGHT_ADAPTER")) {
        const NamedAdapter* found = nullptr;
        for (const NamedAdapter& n : ADAPTERS)
            if (strcasecmp(a, n.name) == 0) found = &n;
        if (!found) return Refuse("PIXWRIGHT_ADAPTER", a, "vga, ega or none", error);
        s.adapter = found->kind;
    }
    if (const char* m = Env("PIXWRIGHT_MOUSE")) {
        const std::string v = m;
        if (v != "0" && v != "1") return Refuse("PIXWRIGHT_MOUSE", m, "1 (a mouse driver) or 0 (none)", error);
        s.mouse_installed = v == "1";
    }
    // Drive C is set before the loop, so PIXWRIGHT_DRIVE_C replaces start_dir.
    s.drives[2] = start_dir;
    for (int d = 0; d < DRIVE_LETTERS; ++d) {
        std::string name = "PIXWRIGHT_DRIVE_";
        name += static_cast<char>('A' + d);
        const char* dir = Env(name);
        if (!dir) continue;
        // A diskette drive may stand for a directory still to be made: until
        // then it is a drive without a diskette.
        const DirectoryState state = Directory(dir);
        // A missing directory passes only for A and B. For example, a missing directory in
        // PIXWRIGHT_DRIVE_B is stored, but the same in PIXWRIGHT_DRIVE_D is refused.
        if (state == DirectoryState::Unusable || (state == DirectoryState::Missing && d > DRIVE_B))
            return Refuse(name, dir,
                          d > DRIVE_B ? "a readable directory"
                                      : "a readable directory (or one still to be made: no diskette)",
                          error);
        s.drives[d] = dir;
    }
    if (const char* mem = Env("PIXWRIGHT_MEMORY"))
        if (!ParseCount(mem, MAX_MEMORY_KIB, &s.memory_kib))
            return Refuse("PIXWRIGHT_MEMORY", mem,
                          "a number of KiB from 0 to " + std::to_string(MAX_MEMORY_KIB), error);
    // The bound keeps the start count within one day's ticks.
    if (const char* t = Env("PIXWRIGHT_TICKS"))
        if (!ParseCount(t, machine::bios::TICKS_PER_DAY - 1, &s.start_ticks))
            return Refuse("PIXWRIGHT_TICKS", t,
                          "a tick count from 0 to " + std::to_string(machine::bios::TICKS_PER_DAY - 1), error);
    *settings = s;
    return true;
}

}  // namespace host
