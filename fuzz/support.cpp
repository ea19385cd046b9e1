// The fuzz targets' shared ground. Sections: the temporary tree; the machine
// and the host; the open guard.
#include "fuzz/support.h"

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>

#include "machine/dos.h"
#include "machine/host.h"
#include "machine/machine.h"

namespace fuzz {

// ---- The temporary tree -------------------------------------------------------

namespace {

std::string g_root;

void RemoveRoot() {
    ArmOpenGuard(false);  // an exit from inside a fuzzed call
    if (g_root.empty()) return;
    std::error_code ignored;
    for (auto& e : std::filesystem::recursive_directory_iterator(g_root, ignored))
        std::filesystem::permissions(e.path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(g_root, ignored);
}

bool IsDirEntry(const TreeEntry& e) {
    const std::size_t n = std::strlen(e.path);
    return n > 0 && e.path[n - 1] == '/';
}

}  // namespace

const std::string& TempRoot() {
    if (g_root.empty()) {
        char templ[] = "/tmp/pixwright-fuzz-XXXXXX";
        if (!mkdtemp(templ)) std::abort();
        g_root = templ;
        std::atexit(RemoveRoot);
    }
    return g_root;
}

void WriteHostFile(const std::string& path, const uint8_t* data, std::size_t size) {
    chmod(path.c_str(), 0644);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
}

std::string MakeTree(const std::string& name, const std::vector<TreeEntry>& entries) {
    const std::string dir = TempRoot() + "/" + name;
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    std::filesystem::create_directories(dir);
    RestoreTree(dir, entries);
    return dir;
}

void RestoreTree(const std::string& dir, const std::vector<TreeEntry>& entries) {
    std::set<std::string> keep;
    for (const TreeEntry& e : entries) {
        std::string p = e.path;
        if (!p.empty() && p.back() == '/') p.pop_back();
        keep.insert(dir + "/" + p);
    }
    // What the run made: files and directories that are not entries.
    std::error_code ignored;
    std::vector<std::filesystem::path> extra;
    for (auto it = std::filesystem::recursive_directory_iterator(dir, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
        if (!keep.count(it->path().string())) {
            extra.push_back(it->path());
            it.disable_recursion_pending();
        }
    }
    for (const auto& p : extra) {
        chmod(p.c_str(), 0755);
        std::filesystem::remove_all(p, ignored);
    }
    for (const TreeEntry& e : entries) {
        const std::string p = dir + "/" + e.path;
        struct stat link {};
        if (lstat(p.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) continue;  // links stay as made
        if (IsDirEntry(e)) {
            std::filesystem::create_directories(p, ignored);
            continue;
        }
        struct stat info {};
        const bool same = stat(p.c_str(), &info) == 0 && static_cast<std::size_t>(info.st_size) == e.bytes.size() &&
                          ((info.st_mode & S_IWUSR) == 0) == e.read_only;
        if (same && e.bytes.empty()) continue;
        WriteHostFile(p, reinterpret_cast<const uint8_t*>(e.bytes.data()), e.bytes.size());
        if (e.read_only) chmod(p.c_str(), 0444);
    }
}

std::string BuildDataDirectory() { return PW_DATA_DIR; }

// ---- The machine and the host ------------------------------------------------------

namespace {

std::vector<std::string> g_allowed;  // real paths of the drive roots and resource directory

std::string Real(const std::string& path) {
    char buffer[PATH_MAX];
    return realpath(path.c_str(), buffer) ? std::string(buffer) : std::string();
}

class AnsweringHost : public machine::Host {
public:
    void Poll() override {
        // Alternate: a tick, then Enter, so that time-outs and boxes both move.
        if (++count_ % 2) machine::RaiseTimerTick();
        else machine::RaiseKeystroke(0x1C0D);
    }
    void Sound(const machine::speaker::Tone*, std::size_t) override {}

private:
    uint32_t count_ = 0;
};

}  // namespace

void ResetMachine(const machine::Settings& settings) {
    // The whole machine only when the screen or the mouse changes: building
    // the video ROM is the dearest part of a reset, and the fuzzed code only
    // needs DOS (handles, arena, drives, aliases) in its power-on state.
    static bool reset_once = false;
    static machine::AdapterKind adapter;
    static bool mouse;
    if (!reset_once || adapter != settings.adapter || mouse != settings.mouse_installed) {
        machine::Reset(settings);
        reset_once = true;
        adapter = settings.adapter;
        mouse = settings.mouse_installed;
    } else {
        machine::dos::ResetDos(settings);
    }
    g_allowed.clear();
    for (const std::string& d : settings.drives)
        if (!d.empty())
            if (std::string r = Real(d); !r.empty()) g_allowed.push_back(r);
    if (!settings.resource_dir.empty())
        if (std::string r = Real(settings.resource_dir); !r.empty()) g_allowed.push_back(r);
}

void InstallAnsweringHost() {
    static AnsweringHost host;
    machine::SetHost(&host);
}

// ---- The open guard -------------------------------------------------------------

namespace {

// Per thread: the fuzzer's own threads are never checked.
thread_local bool g_armed = false;
thread_local bool g_inside = false;  // the guard's own calls pass unchecked

bool InsideAllowed(const std::string& real) {
    for (const std::string& root : g_allowed)
        if (real == root || real.compare(0, root.size() + 1, root + "/") == 0) return true;
    return false;
}

// The real path of `path` as `dirfd` sees it; for a name that does not exist
// yet (a create), or whose last part the call does not follow (O_EXCL with
// O_CREAT, O_NOFOLLOW: a symbolic link there fails the call), the real path
// of its directory and the name.
std::string Resolve(int dirfd, const char* path, bool follow_last) {
    std::string full = path;
    if (path[0] != '/') {
        std::string base;
        if (dirfd == AT_FDCWD) {
            char cwd[PATH_MAX];
            base = getcwd(cwd, sizeof cwd) ? cwd : "";
        } else {
            char link[64], target[PATH_MAX];
            std::snprintf(link, sizeof link, "/proc/self/fd/%d", dirfd);
            const ssize_t n = readlink(link, target, sizeof target - 1);
            base = n > 0 ? std::string(target, static_cast<std::size_t>(n)) : "";
        }
        full = base + "/" + full;
    }
    if (follow_last) {
        std::string real = Real(full);
        if (!real.empty()) return real;
    }
    const std::size_t slash = full.rfind('/');
    const std::string dir = Real(slash == 0 ? "/" : full.substr(0, slash));
    return dir.empty() ? full : dir + full.substr(slash);
}

void Check(const char* what, int dirfd, const char* path, int flags = 0) {
    if (!g_armed || g_inside || !path) return;
    g_inside = true;
    const bool follow_last = !(flags & O_NOFOLLOW) && !((flags & O_CREAT) && (flags & O_EXCL));
    const std::string real = Resolve(dirfd, path, follow_last);
    if (!InsideAllowed(real)) {
        std::fprintf(stderr, "==OPEN GUARD== %s(\"%s\") reaches %s, outside every mapped drive\n", what, path,
                     real.c_str());
        std::abort();
    }
    g_inside = false;
}

template <class F>
F Next(const char* name) {
    static_assert(sizeof(F) == sizeof(void*));
    void* f = dlsym(RTLD_NEXT, name);
    if (!f) std::abort();
    F out;
    std::memcpy(&out, &f, sizeof f);
    return out;
}

mode_t ModeArg(int flags, va_list args) {
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? static_cast<mode_t>(va_arg(args, int)) : 0;
}

}  // namespace

void ArmOpenGuard(bool on) { g_armed = on; }

}  // namespace fuzz

// The C library's entry points, defined here so that every call in the
// process (the program's own and its libraries') passes the guard.
extern "C" {

int open(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = fuzz::ModeArg(flags, args);
    va_end(args);
    fuzz::Check("open", AT_FDCWD, path, flags);
    static auto real = fuzz::Next<int (*)(const char*, int, ...)>("open");
    return real(path, flags, mode);
}

int open64(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = fuzz::ModeArg(flags, args);
    va_end(args);
    fuzz::Check("open64", AT_FDCWD, path, flags);
    static auto real = fuzz::Next<int (*)(const char*, int, ...)>("open64");
    return real(path, flags, mode);
}

int openat(int dirfd, const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = fuzz::ModeArg(flags, args);
    va_end(args);
    fuzz::Check("openat", dirfd, path, flags);
    static auto real = fuzz::Next<int (*)(int, const char*, int, ...)>("openat");
    return real(dirfd, path, flags, mode);
}

int openat64(int dirfd, const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = fuzz::ModeArg(flags, args);
    va_end(args);
    fuzz::Check("openat64", dirfd, path, flags);
    static auto real = fuzz::Next<int (*)(int, const char*, int, ...)>("openat64");
    return real(dirfd, path, flags, mode);
}

int creat(const char* path, mode_t mode) {
    fuzz::Check("creat", AT_FDCWD, path);
    static auto real = fuzz::Next<int (*)(const char*, mode_t)>("creat");
    return real(path, mode);
}

FILE* fopen(const char* path, const char* mode) {
    fuzz::Check("fopen", AT_FDCWD, path);
    static auto real = fuzz::Next<FILE* (*)(const char*, const char*)>("fopen");
    return real(path, mode);
}

FILE* fopen64(const char* path, const char* mode) {
    fuzz::Check("fopen64", AT_FDCWD, path);
    static auto real = fuzz::Next<FILE* (*)(const char*, const char*)>("fopen64");
    return real(path, mode);
}

DIR* opendir(const char* path) {
    fuzz::Check("opendir", AT_FDCWD, path);
    static auto real = fuzz::Next<DIR* (*)(const char*)>("opendir");
    return real(path);
}

}  // extern "C"
