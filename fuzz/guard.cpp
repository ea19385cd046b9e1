// The path guard (fuzz/guard.h): the roots, the check, and the C library's
// entry points it stands in front of.
#include "fuzz/guard.h"

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace fuzz {

namespace {

// Real paths of the roots. A function's own static, so that a guard armed by
// another file's static object (the guarded program) finds it made.
std::vector<std::string>& Roots() {
    // Empty until SetGuardRoots runs; with no roots, every checked call fails the check and
    // aborts.
    static std::vector<std::string> roots;
    return roots;
}

// Per thread: a fuzzer's own threads are never checked.
thread_local bool g_armed = false;
// Set around Resolve in Check, so that library calls Resolve makes on its own behalf are not
// checked again if they come back through the entry points below.
thread_local bool g_inside = false;  // the guard's own calls pass unchecked

// Gives an empty string when realpath cannot resolve the path, as for a name that does not exist
// yet; callers take empty to mean unresolved.
std::string Real(const std::string& path) {
    char buffer[PATH_MAX];
    return realpath(path.c_str(), buffer) ? std::string(buffer) : std::string();
}

// A root matches itself, or anything under it followed by a slash, so a root "/tmp/c" admits
// "/tmp/c/SUB" but not "/tmp/cc".
bool InsideAllowed(const std::string& real) {
    for (const std::string& root : Roots())
        if (real == root || real.compare(0, root.size() + 1, root + "/") == 0) return true;
    return false;
}

// The real path of `path` as `dirfd` sees it; for a name the call does not
// follow, or that does not exist yet (a create), the real path of its folder
// and the name. A last part of "." or ".." is a folder's own name, always
// resolved.
std::string Resolve(int dirfd, const char* path, bool follow_last) {
    std::string full = path;
    if (path[0] != '/') {
        std::string base;
        // A relative path is joined to the process's working directory or, for an at-call, to the
        // folder the descriptor holds, which is read back through its /proc/self/fd link.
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
    while (full.size() > 1 && full.back() == '/') full.pop_back();
    const std::size_t slash = full.rfind('/');
    const std::string last = full.substr(slash + 1);
    // When the whole path resolves, that is the answer; a name that does not exist yet falls
    // through to its folder.
    if (follow_last || last == "." || last == "..") {
        std::string real = Real(full);
        if (!real.empty()) return real;
    }
    // Only the folder is resolved here, so an unlink or rename of a link inside a root passes even
    // when the link's target lies outside. A folder that does not resolve leaves the joined path
    // as it stands.
    const std::string dir = Real(slash == 0 ? "/" : full.substr(0, slash));
    return dir.empty() ? full : dir + "/" + last;
}

void Check(const char* what, int dirfd, const char* path, bool follow_last) {
    // Unarmed threads, the guard's own nested calls and null paths pass without a check; the real
    // call then receives the null itself.
    if (!g_armed || g_inside || !path) return;
    g_inside = true;
    const std::string real = Resolve(dirfd, path, follow_last);
    // On a path outside every root, the process prints the call and aborts, which the fuzzer
    // records as a crash.
    if (!InsideAllowed(real)) {
        std::fprintf(stderr, "==PATH GUARD== %s(\"%s\") reaches %s, outside every mapped drive\n", what, path,
                     real.c_str());
        std::fflush(stderr);
        std::abort();
    }
    g_inside = false;
}

// The last part is followed unless O_NOFOLLOW is set, or O_CREAT is set with O_EXCL. That pair
// fails on any existing name, a symbolic link included, so only the folder and the name count.
bool OpenFollows(int flags) { return !(flags & O_NOFOLLOW) && !((flags & O_CREAT) && (flags & O_EXCL)); }

// Finds the next definition of `name` after this one, the C library's own, and aborts when there
// is none. memcpy turns the object pointer into F, whose size the assertion checks.
template <class F>
F Next(const char* name) {
    static_assert(sizeof(F) == sizeof(void*));
    void* f = dlsym(RTLD_NEXT, name);
    if (!f) std::abort();
    F out;
    std::memcpy(&out, &f, sizeof f);
    return out;
}

// The mode argument exists only with O_CREAT or O_TMPFILE. O_TMPFILE shares bits with O_DIRECTORY,
// so only all of its bits together count.
mode_t ModeArg(int flags, va_list args) {
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? static_cast<mode_t>(va_arg(args, int)) : 0;
}

}  // namespace

// Replaces the roots with the real paths of the given ones, skipping empty strings and paths that
// do not resolve, so that they compare equal to Resolve's realpath results.
void SetGuardRoots(const std::vector<std::string>& roots) {
    Roots().clear();
    for (const std::string& r : roots)
        if (!r.empty())
            if (std::string real = Real(r); !real.empty()) Roots().push_back(real);
}

void ArmOpenGuard(bool on) { g_armed = on; }

}  // namespace fuzz

// The C library's entry points, defined here so that every call in the
// process (the program's own and its libraries') passes the guard.
extern "C" {

// The mode is read before the check and always passed on, as 0 when the caller gave none.
int open(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = fuzz::ModeArg(flags, args);
    va_end(args);
    fuzz::Check("open", AT_FDCWD, path, fuzz::OpenFollows(flags));
    // Looked up once, on the first call through this entry point.
    static auto real = fuzz::Next<int (*)(const char*, int, ...)>("open");
    return real(path, flags, mode);
}

int open64(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = fuzz::ModeArg(flags, args);
    va_end(args);
    fuzz::Check("open64", AT_FDCWD, path, fuzz::OpenFollows(flags));
    static auto real = fuzz::Next<int (*)(const char*, int, ...)>("open64");
    return real(path, flags, mode);
}

int openat(int dirfd, const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = fuzz::ModeArg(flags, args);
    va_end(args);
    fuzz::Check("openat", dirfd, path, fuzz::OpenFollows(flags));
    static auto real = fuzz::Next<int (*)(int, const char*, int, ...)>("openat");
    return real(dirfd, path, flags, mode);
}

int openat64(int dirfd, const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = fuzz::ModeArg(flags, args);
    va_end(args);
    fuzz::Check("openat64", dirfd, path, fuzz::OpenFollows(flags));
    static auto real = fuzz::Next<int (*)(int, const char*, int, ...)>("openat64");
    return real(dirfd, path, flags, mode);
}

// creat opens through a final link, so the link's target is what gets checked.
int creat(const char* path, mode_t mode) {
    fuzz::Check("creat", AT_FDCWD, path, true);
    static auto real = fuzz::Next<int (*)(const char*, mode_t)>("creat");
    return real(path, mode);
}

FILE* fopen(const char* path, const char* mode) {
    fuzz::Check("fopen", AT_FDCWD, path, true);
    static auto real = fuzz::Next<FILE* (*)(const char*, const char*)>("fopen");
    return real(path, mode);
}

FILE* fopen64(const char* path, const char* mode) {
    fuzz::Check("fopen64", AT_FDCWD, path, true);
    static auto real = fuzz::Next<FILE* (*)(const char*, const char*)>("fopen64");
    return real(path, mode);
}

DIR* opendir(const char* path) {
    fuzz::Check("opendir", AT_FDCWD, path, true);
    static auto real = fuzz::Next<DIR* (*)(const char*)>("opendir");
    return real(path);
}

// Neither name is followed: a rename moves the entry itself, link or not, so each name's folder
// must lie inside a root.
int rename(const char* from, const char* to) {
    fuzz::Check("rename", AT_FDCWD, from, false);
    fuzz::Check("rename", AT_FDCWD, to, false);
    static auto real = fuzz::Next<int (*)(const char*, const char*)>("rename");
    return real(from, to);
}

int renameat(int from_dir, const char* from, int to_dir, const char* to) {
    fuzz::Check("renameat", from_dir, from, false);
    fuzz::Check("renameat", to_dir, to, false);
    static auto real = fuzz::Next<int (*)(int, const char*, int, const char*)>("renameat");
    return real(from_dir, from, to_dir, to);
}

int renameat2(int from_dir, const char* from, int to_dir, const char* to, unsigned int flags) {
    fuzz::Check("renameat2", from_dir, from, false);
    fuzz::Check("renameat2", to_dir, to, false);
    static auto real = fuzz::Next<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2");
    return real(from_dir, from, to_dir, to, flags);
}

int unlink(const char* path) {
    fuzz::Check("unlink", AT_FDCWD, path, false);
    static auto real = fuzz::Next<int (*)(const char*)>("unlink");
    return real(path);
}

// Also covers AT_REMOVEDIR, since the name's place is checked the same way for either kind of
// entry.
int unlinkat(int dirfd, const char* path, int flags) {
    fuzz::Check("unlinkat", dirfd, path, false);
    static auto real = fuzz::Next<int (*)(int, const char*, int)>("unlinkat");
    return real(dirfd, path, flags);
}

int rmdir(const char* path) {
    fuzz::Check("rmdir", AT_FDCWD, path, false);
    static auto real = fuzz::Next<int (*)(const char*)>("rmdir");
    return real(path);
}

// A new folder does not exist yet, so its parent and its name are what get checked.
int mkdir(const char* path, mode_t mode) {
    fuzz::Check("mkdir", AT_FDCWD, path, false);
    static auto real = fuzz::Next<int (*)(const char*, mode_t)>("mkdir");
    return real(path, mode);
}

int mkdirat(int dirfd, const char* path, mode_t mode) {
    fuzz::Check("mkdirat", dirfd, path, false);
    static auto real = fuzz::Next<int (*)(int, const char*, mode_t)>("mkdirat");
    return real(dirfd, path, mode);
}

int link(const char* from, const char* to) {
    fuzz::Check("link", AT_FDCWD, from, false);
    fuzz::Check("link", AT_FDCWD, to, false);
    static auto real = fuzz::Next<int (*)(const char*, const char*)>("link");
    return real(from, to);
}

// The source is followed only when AT_SYMLINK_FOLLOW asks linkat to follow it; the new name never
// is.
int linkat(int from_dir, const char* from, int to_dir, const char* to, int flags) {
    fuzz::Check("linkat", from_dir, from, (flags & AT_SYMLINK_FOLLOW) != 0);
    fuzz::Check("linkat", to_dir, to, false);
    static auto real = fuzz::Next<int (*)(int, const char*, int, const char*, int)>("linkat");
    return real(from_dir, from, to_dir, to, flags);
}

// The link's text is not checked: following the link later is.
int symlink(const char* target, const char* path) {
    fuzz::Check("symlink", AT_FDCWD, path, false);
    static auto real = fuzz::Next<int (*)(const char*, const char*)>("symlink");
    return real(target, path);
}

int symlinkat(const char* target, int dirfd, const char* path) {
    fuzz::Check("symlinkat", dirfd, path, false);
    static auto real = fuzz::Next<int (*)(const char*, int, const char*)>("symlinkat");
    return real(target, dirfd, path);
}

// truncate follows a final link, so the target file is what gets checked.
int truncate(const char* path, off_t length) {
    fuzz::Check("truncate", AT_FDCWD, path, true);
    static auto real = fuzz::Next<int (*)(const char*, off_t)>("truncate");
    return real(path, length);
}

int truncate64(const char* path, off64_t length) {
    fuzz::Check("truncate64", AT_FDCWD, path, true);
    static auto real = fuzz::Next<int (*)(const char*, off64_t)>("truncate64");
    return real(path, length);
}

int chmod(const char* path, mode_t mode) {
    fuzz::Check("chmod", AT_FDCWD, path, true);
    static auto real = fuzz::Next<int (*)(const char*, mode_t)>("chmod");
    return real(path, mode);
}

// With AT_SYMLINK_NOFOLLOW the link itself is checked; otherwise, what it leads to.
int fchmodat(int dirfd, const char* path, mode_t mode, int flags) {
    fuzz::Check("fchmodat", dirfd, path, (flags & AT_SYMLINK_NOFOLLOW) == 0);
    static auto real = fuzz::Next<int (*)(int, const char*, mode_t, int)>("fchmodat");
    return real(dirfd, path, mode, flags);
}

}  // extern "C"
