// Writes that change a file on the host disk at once and whole: the hidden
// file beside the one a handle changes, its commit at the close, and the
// clearing of hidden files that a killed process left.
//
// Sections: names; preparing a change; the close.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "machine/dos_internal.h"

namespace machine::dos::internal {

namespace {

constexpr std::size_t COPY_BYTES = 65536;
constexpr int TEMP_TRIES = 100;  // names taken by other processes are skipped

uint64_t g_temp_counter = 0;  // for the process's whole life: names never repeat

std::string DirectoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string BaseOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A hidden file beside `path`, made with O_EXCL: the descriptor, or -1 with
// errno set.
int MakeTemp(const std::string& path, unsigned mode, std::string* temp) {
    const std::string dir = DirectoryOf(path);
    for (int attempt = 0; attempt < TEMP_TRIES; ++attempt) {
        *temp = dir + "/" + WRITE_TEMP_PREFIX + std::to_string(getpid()) + "-" + std::to_string(++g_temp_counter);
        const int fd = open(temp->c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

bool WriteAll(int fd, const char* bytes, std::size_t count) {
    while (count > 0) {
        const ssize_t n = write(fd, bytes, count);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = ENOSPC;
            return false;
        }
        bytes += n;
        count -= static_cast<std::size_t>(n);
    }
    return true;
}

// Copies the whole of the file at `path` into `to`. False with errno set.
bool CopyInto(const std::string& path, int to) {
    const int from = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (from < 0) return false;
    static char buffer[COPY_BYTES];
    bool ok = true;
    for (;;) {
        const ssize_t n = read(from, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false;
        if (n <= 0) break;
        if (!WriteAll(to, buffer, static_cast<std::size_t>(n))) {
            ok = false;
            break;
        }
    }
    const int kept = errno;
    close(from);
    errno = kept;
    return ok;
}

// Flushes a folder, so that a rename in it is on the disk.
void FlushFolder(const std::string& dir) {
    const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

bool CannotMakeHere(int error) { return error == EACCES || error == EPERM || error == EROFS; }

}  // namespace

// ---- Names ----------------------------------------------------------------------

bool IsWriteTemp(const std::string& host_name) {
    return host_name.compare(0, sizeof WRITE_TEMP_PREFIX - 1, WRITE_TEMP_PREFIX) == 0;
}

// Only names of exactly the form MakeTemp gives, of a process that is gone
// (never this one), are removed.
void RemoveIfOrphaned(const std::string& host_dir, const std::string& host_name) {
    if (!IsWriteTemp(host_name)) return;
    const char* rest = host_name.c_str() + sizeof WRITE_TEMP_PREFIX - 1;
    char* end = nullptr;
    errno = 0;
    const long pid = std::strtol(rest, &end, 10);
    if (errno != 0 || end == rest || *end != '-' || pid <= 0 || pid > INT32_MAX) return;
    const char* counter = end + 1;
    if (*counter == 0) return;
    for (const char* c = counter; *c; ++c)
        if (*c < '0' || *c > '9') return;
    if (pid == getpid()) return;
    if (kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) return;
    unlink((host_dir + "/" + host_name).c_str());
}

bool WriteTargetOf(const std::string& host_path, const std::string& root, std::string* target) {
    struct stat info {};
    if (lstat(host_path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
        *target = host_path;
        return true;
    }
    const std::string real = RealPathInside(host_path, root);
    if (real.empty()) return false;
    *target = real;
    return true;
}

// ---- Preparing a change ------------------------------------------------------------

bool BeginChange(WriteTarget* t, int* fd, bool empty) {
    t->begun = true;
    if (t->exists) {
        struct stat info {};
        if (stat(t->path.c_str(), &info) != 0) {
            t->failed = true;
            return false;
        }
        t->old_mode = info.st_mode & 07777;
        t->old_uid = info.st_uid;
        t->old_gid = info.st_gid;
        // A file with other names keeps them only when changed in place.
        if (info.st_nlink > 1 || !S_ISREG(info.st_mode)) t->in_place = true;
    }
    if (!t->in_place) {
        const int temp = MakeTemp(t->path, t->exists ? 0600 : t->new_mode, &t->temp);
        if (temp < 0) {
            t->temp.clear();
            // A folder the user may not write: an existing file is changed
            // in place, as DOS does; a new one cannot be made at all.
            if (!t->exists || !CannotMakeHere(errno)) {
                t->failed = true;
                return false;
            }
            t->in_place = true;
        } else {
            if (!empty && !CopyInto(t->path, temp)) {
                const int error = errno;
                close(temp);
                unlink(t->temp.c_str());
                t->temp.clear();
                t->failed = true;
                errno = error;
                return false;
            }
            const off_t at = *fd >= 0 ? lseek(*fd, 0, SEEK_CUR) : 0;
            lseek(temp, at < 0 ? 0 : at, SEEK_SET);
            if (*fd >= 0) close(*fd);
            *fd = temp;
            return true;
        }
    }
    if (empty && ftruncate(*fd, 0) != 0) {
        t->failed = true;
        return false;
    }
    return true;
}

// ---- The close ----------------------------------------------------------------------

bool FinishChange(WriteTarget* t, int fd) {
    if (!t->begun || t->in_place) {
        if (t->begun) fsync(fd);
        close(fd);
        return !t->failed;
    }
    bool ok = !t->failed && fsync(fd) == 0;
    if (ok && t->exists) {
        // The owner is kept where the user may give it; the permission bits
        // always (after the owner, which may clear set-id bits).
        if (fchown(fd, t->old_uid, t->old_gid) != 0) fchown(fd, static_cast<uid_t>(-1), t->old_gid);
        ok = fchmod(fd, t->old_mode) == 0;
    }
    if (close(fd) != 0) ok = false;
    if (ok && rename(t->temp.c_str(), t->path.c_str()) != 0) ok = false;
    if (!ok) {
        if (!t->temp.empty()) unlink(t->temp.c_str());
        t->temp.clear();
        return false;
    }
    t->temp.clear();
    const std::string dir = DirectoryOf(t->path);
    FlushFolder(dir);
    if (!t->exists) NoteHostChange(dir, BaseOf(t->path));
    return true;
}

}  // namespace machine::dos::internal
