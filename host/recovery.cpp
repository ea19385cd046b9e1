// The document kept on an end from outside: its folder, its name, and a
// write that never replaces another file.
#include "host/recovery.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "machine/codepage.h"
#include "machine/multiplex.h"

namespace host {

namespace {

constexpr int MAX_TRIES = 100;  // "-2" .. "-100" after a taken name
constexpr const char* FALLBACK_NAME = "untitled.ico";

// Makes every missing folder of `path` (an absolute path), private to the user.
bool MakeFolders(const std::string& path) {
    for (std::size_t at = 1; at <= path.size(); ++at) {
        if (at < path.size() && path[at] != '/') continue;
        const std::string part = path.substr(0, at);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The document's own name (without drive or folders) in UTF-8, with
// characters that have no place in a file name replaced by '_'.
std::string BaseName(const char* dos_name) {
    const char* name = dos_name;
    for (const char* c = dos_name; *c; ++c)
        if (*c == '\\' || *c == '/' || *c == ':') name = c + 1;
    std::string base;
    for (const char* c = name; *c; ++c) {
        const unsigned char b = static_cast<unsigned char>(*c);
        base += b < 0x20 || b == 0x7F || b == '/' ? '_' : static_cast<char>(b);
    }
    base = machine::codepage::FromCodePage866(base);
    if (base.empty() || base == "." || base == "..") base = FALLBACK_NAME;
    return base;
}

std::string TimeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

bool WriteAll(int fd, const uint8_t* bytes, std::size_t count) {
    while (count > 0) {
        const ssize_t n = write(fd, bytes, count);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes += n;
        count -= static_cast<std::size_t>(n);
    }
    return true;
}

// The folder the files go to: $XDG_STATE_HOME/pixwright when that is an
// absolute path, else $HOME/.local/state/pixwright.
std::string RecoveryDirectory() {
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state && state[0] == '/') return std::string(state) + "/pixwright";
    const char* home = std::getenv("HOME");
    return std::string(home && home[0] == '/' ? home : "/tmp") + "/.local/state/pixwright";
}

}  // namespace

std::string WriteRecoveryFile() {
    const machine::multiplex::Keepsake* keep = machine::multiplex::DocumentToKeep();
    if (!keep) return "";
    const std::string dir = RecoveryDirectory();
    const std::string shown = BaseName(keep->name);
    if (!MakeFolders(dir)) {
        std::fprintf(stderr, "pixwright: the unsaved changes to %s are lost: cannot make %s: %s\n",
                     shown.c_str(), dir.c_str(), std::strerror(errno));
        return "";
    }
    // "smile.ico" becomes "smile-<time>.ico"; a name without an extension
    // gets the stamp at its end.
    const std::size_t dot = shown.rfind('.');
    const std::string stem = dot == std::string::npos || dot == 0 ? shown : shown.substr(0, dot);
    const std::string ext = stem.size() == shown.size() ? "" : shown.substr(dot);
    const std::string stamped = stem + "-" + TimeStamp();
    for (int n = 1; n <= MAX_TRIES; ++n) {
        const std::string path = dir + "/" + stamped + (n > 1 ? "-" + std::to_string(n) : "") + ext;
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) break;
        const bool written = WriteAll(fd, keep->bytes, keep->length) && fsync(fd) == 0;
        const bool closed = close(fd) == 0;
        if (!written || !closed) {
            const int error = errno;
            unlink(path.c_str());
            errno = error;
            break;
        }
        std::fprintf(stderr, "pixwright: the unsaved changes to %s are kept in %s\n", shown.c_str(),
                     path.c_str());
        std::fflush(stderr);
        return path;
    }
    std::fprintf(stderr, "pixwright: the unsaved changes to %s are lost: cannot write in %s: %s\n",
                 shown.c_str(), dir.c_str(), std::strerror(errno));
    return "";
}

}  // namespace host
