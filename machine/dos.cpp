// The stand-in DOS over the host: drives, paths, handles, the paragraph
// arena, directory search, vectors, the break flag and the console.
//
// Sections: state; drives and the critical-error route; paths; files and
// handles; memory; drives and directories; directory search; vectors, break
// flag, end; console; reset.
#include "machine/dos.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

#include "machine/bios.h"
#include "machine/dos_internal.h"
#include "machine/dos_psp.h"
#include "machine/host.h"
#include "machine/poison.h"

namespace machine::dos {

using internal::DirEntry;

// ---- State -------------------------------------------------------------------

namespace {

constexpr int DRIVE_LETTERS = 26;
constexpr uint8_t DRIVE_A = 0, DRIVE_B = 1, DRIVE_C = 2;
constexpr int FIRST_FILE_HANDLE = 5;  // 0..4: standard input, output, error, aux, printer
constexpr uint16_t ARENA_SEGMENT = 0x1000;
constexpr uint32_t ARENA_PARAGRAPHS_MAX = 0xA000 - ARENA_SEGMENT;  // up to the 640 KiB line
constexpr int SEARCH_SLOTS = 8;
constexpr uint8_t CRITICAL_ERROR_VECTOR = 0x24;
constexpr uint8_t CRITICAL_ANSWER_RETRY = 1;
// Interrupt 24h flags in AH: bit 7 clear (a disk error); ignore, retry and
// fail allowed; bit 0 set on a write.
constexpr uint16_t CRITICAL_FLAGS_READ = 0x38;

enum class HandleKind : uint8_t { Free, File, Null, Console };

struct Handle {
    HandleKind kind = HandleKind::Free;
    int fd = -1;
    uint8_t access = ACCESS_READ_WRITE;
    uint8_t drive = 0;
    uint16_t info = 0;
    internal::WriteTarget write;  // a file handle that may write: what it changes (dos_write.cpp)
};

// A directory search in progress. Where it stands is kept in the caller's
// record (see StoreSearch), as DOS keeps it, so the slot holds only what
// the search looks for.
struct Search {
    uint32_t id = 0;
    std::string host_dir;
    uint8_t drive = 0;
    std::string pattern;  // padded 11-byte form
    uint8_t attributes = 0;
};

struct State {
    std::string drive_dirs[DRIVE_LETTERS];
    uint8_t drive_count = DRIVE_COUNT_MIN;
    uint8_t current_drive = DRIVE_C;
    std::vector<std::string> current_dir[DRIVE_LETTERS];  // DOS names below the root
    Handle handles[MAX_HANDLES];
    std::vector<uint8_t> arena;
    uint32_t arena_paragraphs = 0;
    std::map<uint16_t, uint32_t> blocks;  // segment -> paragraphs
    // Paragraphs [0, packed) of the arena hold blocks with no gap between
    // them, so the first-fit search may start there: thousands of small
    // blocks (a long file list) are then made in linear time, at the very
    // addresses a search from the arena's start would give.
    uint32_t packed = 0;
    FindRecord own_record{};
    FindRecord* transfer = nullptr;
    Search searches[SEARCH_SLOTS];
    uint32_t next_search_id = 1;
    uint8_t break_flag = 1;
    int pending_scan = -1;
    std::string resource_dir;
};
State g;

Result Ok(uint16_t ax = 0) { return Result{false, ax, 0, 0}; }
Result Fail(uint16_t error) { return Result{true, error, 0, 0}; }

// ---- Drives and the critical-error route --------------------------------------

bool IsDirectory(const std::string& host_dir) {
    struct stat info {};
    return !host_dir.empty() && stat(host_dir.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool IsDisketteDrive(uint8_t drive) { return drive == DRIVE_A || drive == DRIVE_B; }

bool DriveExists(uint8_t drive) {
    if (drive >= g.drive_count) return false;
    return IsDisketteDrive(drive) || !g.drive_dirs[drive].empty();
}

// A drive can be used while its root is a directory the user may list and
// enter.
bool DriveReady(uint8_t drive) {
    const std::string& root = g.drive_dirs[drive];
    return IsDirectory(root) && access(root.c_str(), R_OK | X_OK) == 0;
}

// Touches a drive as DOS does before using it. A diskette drive without a
// diskette (no mapping, or a missing directory), or any drive whose directory
// went away or can no longer be read, raises interrupt 24h until the routine
// stops answering Retry. Returns 0 or a DOS error code.
uint16_t AccessDrive(uint8_t drive) {
    if (!DriveExists(drive)) return ERROR_INVALID_DRIVE;
    for (;;) {
        if (DriveReady(drive)) return 0;
        InterruptHandler handler = GetVectorEntry(CRITICAL_ERROR_VECTOR);
        if (!handler) return ERROR_NOT_READY;
        regs.ax = static_cast<uint16_t>((CRITICAL_FLAGS_READ << 8) | drive);
        handler();
        if ((regs.ax & 0xFF) != CRITICAL_ANSWER_RETRY) return ERROR_NOT_READY;
    }
}

// ---- Paths ---------------------------------------------------------------------

// A DOS path taken apart: its drive, the directories below the root (DOS
// names, upper case) and its last part.
struct DosPath {
    uint8_t drive = 0;
    std::vector<std::string> dirs;
    std::string last;
};

// The drive a path names, or the current one. Fails on an overlong path.
bool PathDrive(const char* path, uint8_t* drive) {
    if (!path || strnlen(path, MAX_PATH_BYTES) >= static_cast<std::size_t>(MAX_PATH_BYTES)) return false;
    if (path[0] != 0 && path[1] == ':') {
        char letter = static_cast<char>(path[0] & ~0x20);
        if (letter < 'A' || letter > 'Z') return false;
        *drive = static_cast<uint8_t>(letter - 'A');
    } else {
        *drive = g.current_drive;
    }
    return true;
}

std::string JoinDirs(const std::vector<std::string>& dirs) {
    std::string out;
    for (const std::string& d : dirs) {
        if (!out.empty()) out += '\\';
        out += d;
    }
    return out;
}

// Splits a path. With `has_last` the final part is kept apart (a file name or
// a search pattern, wildcards allowed when `wildcards`); without it every part
// is a directory. "." stays, ".." goes up and fails at the root.
uint16_t SplitPath(const char* path, bool has_last, bool wildcards, DosPath* out) {
    uint8_t drive = 0;
    if (!PathDrive(path, &drive)) return ERROR_PATH_NOT_FOUND;
    out->drive = drive;
    const char* p = path;
    if (p[0] != 0 && p[1] == ':') p += 2;
    bool absolute = *p == '\\' || *p == '/';
    out->dirs = absolute ? std::vector<std::string>() : g.current_dir[drive];
    std::vector<std::string> parts;
    std::string part;
    for (const char* c = absolute ? p + 1 : p;; ++c) {
        if (*c == '\\' || *c == '/' || *c == 0) {
            parts.push_back(part);
            part.clear();
            if (*c == 0) break;
        } else {
            part += *c;
        }
    }
    std::string last;
    if (has_last) {
        last = parts.back();
        parts.pop_back();
    } else if (parts.size() > 1 && parts.back().empty()) {
        parts.pop_back();  // a trailing backslash names the same directory
    }
    for (const std::string& d : parts) {
        if (d == ".") continue;
        if (d == "..") {
            if (out->dirs.empty()) return ERROR_PATH_NOT_FOUND;
            out->dirs.pop_back();
            continue;
        }
        if (d.empty() && parts.size() == 1 && !has_last) continue;  // "C:" or "\"
        if (!internal::IsValidDosName(d, false)) return ERROR_PATH_NOT_FOUND;
        out->dirs.push_back(internal::UpperCase(d));
    }
    if (JoinDirs(out->dirs).size() >= static_cast<std::size_t>(MAX_DIRECTORY_BYTES)) return ERROR_PATH_NOT_FOUND;
    if (has_last && !last.empty() && last != "." && last != ".." && !internal::IsValidDosName(last, wildcards))
        return ERROR_FILE_NOT_FOUND;
    out->last = last;
    return 0;
}

// The host directory of a drive's directory, walking the DOS names through
// the listings so that aliases and any case work.
uint16_t HostDirectory(uint8_t drive, const std::vector<std::string>& dirs, std::string* host_dir) {
    const std::string& root = g.drive_dirs[drive];
    std::string dir = root;
    for (const std::string& d : dirs) {
        DirEntry e;
        if (!internal::LookUp(dir, root, d, &e) || !(e.attribute & ATTR_DIRECTORY)) return ERROR_PATH_NOT_FOUND;
        dir += "/" + e.host_name;
    }
    if (!IsDirectory(dir)) return ERROR_PATH_NOT_FOUND;
    *host_dir = dir;
    return 0;
}

bool IsDeviceName(const std::string& last, const char* device) {
    std::string base = internal::UpperCase(last.substr(0, last.find('.')));
    return base == device;
}

// Every device but NUL, which opens as a device of its own.
bool IsReservedDevice(const std::string& last) {
    return internal::IsDeviceName(last) && !IsDeviceName(last, "NUL");
}

// ---- Files and handles ------------------------------------------------------

int FreeHandle() {
    for (int h = FIRST_FILE_HANDLE; h < MAX_HANDLES; ++h)
        if (g.handles[h].kind == HandleKind::Free) return h;
    return -1;
}

Handle* ValidHandle(uint16_t handle) {
    if (handle >= MAX_HANDLES || g.handles[handle].kind == HandleKind::Free) return nullptr;
    return &g.handles[handle];
}

Result NewHandle(HandleKind kind, int fd, uint8_t access, uint8_t drive) {
    int h = FreeHandle();
    if (h < 0) {
        if (fd >= 0) close(fd);
        return Fail(ERROR_TOO_MANY_OPEN_FILES);
    }
    Handle& handle = g.handles[h];
    handle.kind = kind;
    handle.fd = fd;
    handle.access = access;
    handle.drive = drive;
    handle.info = kind == HandleKind::Null ? (DEVICE_IS_CHARACTER | 0x04) : drive;
    return Ok(static_cast<uint16_t>(h));
}

int HostFlags(uint8_t access) {
    return access == ACCESS_READ ? O_RDONLY : access == ACCESS_WRITE ? O_WRONLY : O_RDWR;
}

// The resource fallback: a bare name not in the current directory is looked
// for in the program's own data directory. Such a file is read-only to the
// program: asked for writing it is refused as a read-only file is, so that
// a create of the same name makes a new file in the current directory.
Result OpenResource(const char* path, uint8_t access) {
    if (g.resource_dir.empty() || std::strpbrk(path, ":\\/")) return Fail(ERROR_FILE_NOT_FOUND);
    DirEntry e;
    if (!internal::LookUp(g.resource_dir, g.resource_dir, path, &e) || (e.attribute & ATTR_DIRECTORY))
        return Fail(ERROR_FILE_NOT_FOUND);
    if (access != ACCESS_READ) return Fail(ERROR_ACCESS_DENIED);
    int fd = open((g.resource_dir + "/" + e.host_name).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return Fail(ERROR_FILE_NOT_FOUND);
    return NewHandle(HandleKind::File, fd, ACCESS_READ, g.current_drive);
}

// What a host error while a file is made or cut means to DOS: a full disk
// is a write fault; anything else refuses the name.
uint16_t CreateError(int error) {
    return error == ENOSPC || error == EDQUOT ? ERROR_WRITE_FAULT : ERROR_ACCESS_DENIED;
}

}  // namespace

Result Create(const char* path, uint16_t attribute) {
    uint8_t drive = 0;
    if (!PathDrive(path, &drive)) return Fail(ERROR_PATH_NOT_FOUND);
    if (uint16_t err = AccessDrive(drive)) return Fail(err);
    DosPath dp;
    if (uint16_t err = SplitPath(path, true, false, &dp)) return Fail(err == ERROR_FILE_NOT_FOUND ? ERROR_PATH_NOT_FOUND : err);
    if (IsDeviceName(dp.last, "NUL")) return NewHandle(HandleKind::Null, -1, ACCESS_READ_WRITE, drive);
    if (IsReservedDevice(dp.last)) return Fail(ERROR_ACCESS_DENIED);
    if (dp.last.empty() || dp.last == "." || dp.last == "..") return Fail(ERROR_PATH_NOT_FOUND);
    std::string dir;
    if (uint16_t err = HostDirectory(drive, dp.dirs, &dir)) return Fail(err);
    DirEntry e;
    internal::WriteTarget target;
    int fd = -1;
    // The file is cut, or made, through a hidden file that takes its place
    // at the close (see dos_write.cpp); a new file appears then.
    if (internal::LookUp(dir, g.drive_dirs[drive], dp.last, &e)) {
        if (e.attribute & (ATTR_DIRECTORY | ATTR_READ_ONLY)) return Fail(ERROR_ACCESS_DENIED);
        const std::string host_path = dir + "/" + e.host_name;
        if (!internal::WriteTargetOf(host_path, g.drive_dirs[drive], &target.path)) return Fail(ERROR_ACCESS_DENIED);
        target.exists = true;
        fd = open(target.path.c_str(), O_RDWR | O_CLOEXEC);
    } else {
        // A name the listing holds but does not show (a link leading
        // outside the drive) is never written through.
        if (internal::NameListed(dir, dp.last)) return Fail(ERROR_ACCESS_DENIED);
        target.path = dir + "/" + internal::NewHostName(dir, dp.last);
        struct stat info {};
        if (lstat(target.path.c_str(), &info) == 0) return Fail(ERROR_ACCESS_DENIED);
        target.new_mode = (attribute & ATTR_READ_ONLY) ? 0444 : 0666;
    }
    if (target.exists && fd < 0) return Fail(CreateError(errno));
    if (!internal::BeginChange(&target, &fd, true)) {
        const int error = errno;
        if (fd >= 0) close(fd);
        return Fail(CreateError(error));
    }
    Result r = NewHandle(HandleKind::File, fd, ACCESS_READ_WRITE, drive);
    if (r.carry) {
        if (!target.temp.empty()) unlink(target.temp.c_str());
        return r;
    }
    g.handles[r.ax].write = target;
    return r;
}

Result Open(const char* path, uint8_t access) {
    if (access > ACCESS_READ_WRITE) return Fail(ERROR_INVALID_ACCESS);
    uint8_t drive = 0;
    if (!PathDrive(path, &drive)) return Fail(ERROR_PATH_NOT_FOUND);
    if (uint16_t err = AccessDrive(drive)) return Fail(err);
    DosPath dp;
    if (uint16_t err = SplitPath(path, true, false, &dp)) return Fail(err);
    if (IsDeviceName(dp.last, "NUL")) return NewHandle(HandleKind::Null, -1, access, drive);
    if (IsReservedDevice(dp.last)) return Fail(ERROR_ACCESS_DENIED);
    if (dp.last.empty() || dp.last == "." || dp.last == "..") return Fail(ERROR_FILE_NOT_FOUND);
    std::string dir;
    if (uint16_t err = HostDirectory(drive, dp.dirs, &dir)) return Fail(err);
    DirEntry e;
    if (!internal::LookUp(dir, g.drive_dirs[drive], dp.last, &e)) {
        return OpenResource(path, access);
    }
    if (e.attribute & ATTR_DIRECTORY) return Fail(ERROR_ACCESS_DENIED);
    if ((e.attribute & ATTR_READ_ONLY) && access != ACCESS_READ) return Fail(ERROR_ACCESS_DENIED);
    internal::WriteTarget target;
    target.path = dir + "/" + e.host_name;
    if (access != ACCESS_READ && !internal::WriteTargetOf(target.path, g.drive_dirs[drive], &target.path))
        return Fail(ERROR_ACCESS_DENIED);
    target.exists = true;
    int fd = open(target.path.c_str(), HostFlags(access) | O_CLOEXEC);
    if (fd < 0) return Fail(ERROR_ACCESS_DENIED);
    Result r = NewHandle(HandleKind::File, fd, access, drive);
    // The first write moves the handle onto a hidden copy (see Write).
    if (!r.carry && access != ACCESS_READ) g.handles[r.ax].write = target;
    return r;
}

namespace {

// The existing file a path names (never a directory and never the resource
// fallback): its host directory and entry, or a DOS error code.
uint16_t FindExistingFile(const char* path, DosPath* dp, std::string* dir, DirEntry* e) {
    uint8_t drive = 0;
    if (!PathDrive(path, &drive)) return ERROR_PATH_NOT_FOUND;
    if (uint16_t err = AccessDrive(drive)) return err;
    if (uint16_t err = SplitPath(path, true, false, dp)) return err;
    if (internal::IsDeviceName(dp->last)) return ERROR_ACCESS_DENIED;
    if (dp->last.empty() || dp->last == "." || dp->last == "..") return ERROR_FILE_NOT_FOUND;
    if (uint16_t err = HostDirectory(dp->drive, dp->dirs, dir)) return err;
    if (!internal::LookUp(*dir, g.drive_dirs[dp->drive], dp->last, e)) return ERROR_FILE_NOT_FOUND;
    if (e->attribute & ATTR_DIRECTORY) return ERROR_ACCESS_DENIED;
    return 0;
}

}  // namespace

Result Delete(const char* path) {
    DosPath dp;
    std::string dir;
    DirEntry e;
    if (uint16_t err = FindExistingFile(path, &dp, &dir, &e)) return Fail(err);
    if (e.attribute & ATTR_READ_ONLY) return Fail(ERROR_ACCESS_DENIED);
    if (unlink((dir + "/" + e.host_name).c_str()) != 0) return Fail(ERROR_ACCESS_DENIED);
    internal::NoteNameGivenUp(dir, e.dos_name, e.host_name);
    return Ok();
}

Result Rename(const char* from, const char* to) {
    DosPath source;
    std::string source_dir;
    DirEntry e;
    if (uint16_t err = FindExistingFile(from, &source, &source_dir, &e)) return Fail(err);
    uint8_t drive = 0;
    if (!PathDrive(to, &drive)) return Fail(ERROR_PATH_NOT_FOUND);
    if (drive != source.drive) return Fail(ERROR_NOT_SAME_DEVICE);
    DosPath target;
    if (uint16_t err = SplitPath(to, true, false, &target)) return Fail(err == ERROR_FILE_NOT_FOUND ? ERROR_ACCESS_DENIED : err);
    if (target.last.empty() || target.last == "." || target.last == ".." || internal::IsDeviceName(target.last))
        return Fail(ERROR_ACCESS_DENIED);
    std::string target_dir;
    if (uint16_t err = HostDirectory(drive, target.dirs, &target_dir)) return Fail(err);
    DirEntry existing;
    if (internal::LookUp(target_dir, g.drive_dirs[drive], target.last, &existing)) return Fail(ERROR_ACCESS_DENIED);
    const std::string old_host = source_dir + "/" + e.host_name;
    const std::string new_host = target_dir + "/" + internal::NewHostName(target_dir, target.last);
    if (std::rename(old_host.c_str(), new_host.c_str()) != 0) return Fail(ERROR_ACCESS_DENIED);
    internal::NoteNameGivenUp(source_dir, e.dos_name, e.host_name);
    return Ok();
}

Result Close(uint16_t handle) {
    Handle* h = ValidHandle(handle);
    if (!h) return Fail(ERROR_INVALID_HANDLE);
    bool whole = true;
    if (h->kind == HandleKind::File && h->fd >= 0) {
        if (h->write.path.empty())
            close(h->fd);
        else
            whole = internal::FinishChange(&h->write, h->fd);
    }
    *h = Handle{};
    return whole ? Ok() : Fail(ERROR_WRITE_FAULT);
}

Result Read(uint16_t handle, void* buffer, uint16_t count) {
    Handle* h = ValidHandle(handle);
    if (!h) return Fail(ERROR_INVALID_HANDLE);
    if (h->access == ACCESS_WRITE) return Fail(ERROR_ACCESS_DENIED);
    if (h->kind != HandleKind::File) return Ok(0);  // nul and the console give no bytes here
    auto* out = static_cast<uint8_t*>(buffer);
    uint16_t done = 0;
    while (done < count) {
        ssize_t n = read(h->fd, out + done, count - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Fail(ERROR_READ_FAULT);
        if (n == 0) break;
        done = static_cast<uint16_t>(done + n);
    }
    return Ok(done);
}

Result Write(uint16_t handle, const void* buffer, uint16_t count) {
    Handle* h = ValidHandle(handle);
    if (!h) return Fail(ERROR_INVALID_HANDLE);
    if (h->access == ACCESS_READ) return Fail(ERROR_ACCESS_DENIED);
    if (h->kind == HandleKind::Null) return Ok(count);
    // A file handle's first change moves it onto its hidden copy. When that
    // could not be made, nothing may reach the file itself instead.
    if (h->kind == HandleKind::File && !h->write.path.empty()) {
        if (!h->write.begun && !internal::BeginChange(&h->write, &h->fd, false)) return Fail(ERROR_WRITE_FAULT);
        if (h->write.failed && !h->write.in_place && h->write.temp.empty()) return Fail(ERROR_WRITE_FAULT);
    }
    if (count == 0) {
        // Writing nothing cuts the file at the current position, as on DOS.
        if (h->kind == HandleKind::File) {
            off_t at = lseek(h->fd, 0, SEEK_CUR);
            if (at < 0 || ftruncate(h->fd, at) != 0) {
                h->write.failed = true;
                return Fail(ERROR_WRITE_FAULT);
            }
        }
        return Ok(0);
    }
    const auto* in = static_cast<const uint8_t*>(buffer);
    uint16_t done = 0;
    while (done < count) {
        ssize_t n = write(h->fd, in + done, count - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && done == 0 && errno != ENOSPC && errno != EDQUOT) {
            h->write.failed = true;
            return Fail(ERROR_WRITE_FAULT);
        }
        if (n <= 0) break;  // the disk is full: DOS reports the short count
        done = static_cast<uint16_t>(done + n);
    }
    // A short write spoils the handle's work: its close keeps the old file.
    if (done < count) h->write.failed = true;
    return Ok(done);
}

Result Seek(uint16_t handle, uint8_t origin, int32_t offset) {
    Handle* h = ValidHandle(handle);
    if (!h) return Fail(ERROR_INVALID_HANDLE);
    if (origin > 2) return Fail(ERROR_INVALID_FUNCTION);
    if (h->kind != HandleKind::File) return Ok(0);
    static constexpr int WHENCE[3] = {SEEK_SET, SEEK_CUR, SEEK_END};
    off_t at = lseek(h->fd, offset, WHENCE[origin]);
    if (at < 0) return Fail(ERROR_INVALID_FUNCTION);
    Result r = Ok(static_cast<uint16_t>(at & 0xFFFF));
    r.dx = static_cast<uint16_t>((static_cast<uint64_t>(at) >> 16) & 0xFFFF);
    return r;
}

Result GetDeviceInfo(uint16_t handle) {
    Handle* h = ValidHandle(handle);
    if (!h) return Fail(ERROR_INVALID_HANDLE);
    Result r = Ok(h->info);
    r.dx = h->info;
    return r;
}

Result SetDeviceInfo(uint16_t handle, uint16_t info) {
    Handle* h = ValidHandle(handle);
    if (!h) return Fail(ERROR_INVALID_HANDLE);
    if (info & 0xFF00) return Fail(0x0D);  // invalid data
    if (h->info & DEVICE_IS_CHARACTER) h->info = static_cast<uint16_t>((h->info & 0xFF00) | info);
    return Ok();
}

// ---- Memory ------------------------------------------------------------------------

Result Allocate(uint16_t paragraphs) {
    uint32_t want = paragraphs == 0 ? 1 : paragraphs;
    uint32_t at = g.packed, largest = 0;
    bool packed = true;  // no gap seen yet from the arena's start
    for (auto it = g.blocks.lower_bound(static_cast<uint16_t>(ARENA_SEGMENT + g.packed));; ++it) {
        uint32_t end = it == g.blocks.end() ? g.arena_paragraphs : it->first - ARENA_SEGMENT;
        uint32_t gap = end - at;
        if (gap >= want) {
            g.blocks[static_cast<uint16_t>(ARENA_SEGMENT + at)] = want;
            if (packed) g.packed = at + want;
            poison::Allow(g.arena.data() + static_cast<std::size_t>(at) * 16, static_cast<std::size_t>(want) * 16);
            return Ok(static_cast<uint16_t>(ARENA_SEGMENT + at));
        }
        largest = std::max(largest, gap);
        if (it == g.blocks.end()) break;
        if (gap != 0) packed = false;
        at = it->first - ARENA_SEGMENT + it->second;
        if (packed) g.packed = at;
    }
    Result r = Fail(ERROR_INSUFFICIENT_MEMORY);
    r.bx = static_cast<uint16_t>(std::min<uint32_t>(largest, 0xFFFF));
    return r;
}

Result Release(uint16_t segment) {
    auto it = g.blocks.find(segment);
    if (it == g.blocks.end()) return Fail(ERROR_INVALID_BLOCK);
    g.packed = std::min<uint32_t>(g.packed, static_cast<uint32_t>(segment - ARENA_SEGMENT));
    poison::Forbid(SegmentPointer(segment), static_cast<std::size_t>(it->second) * 16);
    g.blocks.erase(it);
    return Ok();
}

void LimitBlock(uint16_t segment, uint32_t bytes) {
    if (!poison::ACTIVE) return;  // nothing to mark: the plain build pays nothing
    auto it = g.blocks.find(segment);
    if (it == g.blocks.end()) return;
    const std::size_t whole = static_cast<std::size_t>(it->second) * 16;
    uint8_t* start = SegmentPointer(segment);
    poison::Forbid(start, whole);
    poison::Allow(start, std::min<std::size_t>(bytes, whole));
}

uint8_t* SegmentPointer(uint16_t segment) {
    if (segment < ARENA_SEGMENT || static_cast<uint32_t>(segment - ARENA_SEGMENT) >= g.arena_paragraphs) return nullptr;
    return g.arena.data() + static_cast<std::size_t>(segment - ARENA_SEGMENT) * 16;
}

uint16_t PointerSegment(const void* pointer) {
    const auto* p = static_cast<const uint8_t*>(pointer);
    if (g.arena.empty() || p < g.arena.data() || p >= g.arena.data() + g.arena.size()) return 0;
    return static_cast<uint16_t>(ARENA_SEGMENT + (p - g.arena.data()) / 16);
}

// ---- Drives and directories ------------------------------------------------------

uint8_t SelectDisk(uint8_t drive) {
    if (DriveExists(drive)) g.current_drive = drive;
    return g.drive_count;
}

uint8_t CurrentDisk() { return g.current_drive; }

Result ChangeDirectory(const char* path) {
    uint8_t drive = 0;
    if (!PathDrive(path, &drive) || path[0] == 0) return Fail(ERROR_PATH_NOT_FOUND);
    if (uint16_t err = AccessDrive(drive)) return Fail(err == ERROR_INVALID_DRIVE ? ERROR_PATH_NOT_FOUND : err);
    DosPath dp;
    if (SplitPath(path, false, false, &dp)) return Fail(ERROR_PATH_NOT_FOUND);
    std::string dir;
    if (HostDirectory(drive, dp.dirs, &dir)) return Fail(ERROR_PATH_NOT_FOUND);
    g.current_dir[drive] = dp.dirs;
    return Ok();
}

Result CurrentDirectory(uint8_t drive, char* buffer) {
    uint8_t d = drive == 0 ? g.current_drive : static_cast<uint8_t>(drive - 1);
    if (!DriveExists(d)) return Fail(ERROR_INVALID_DRIVE);
    std::string dir = JoinDirs(g.current_dir[d]);
    std::size_t n = std::min<std::size_t>(dir.size(), MAX_DIRECTORY_BYTES - 1);
    std::memcpy(buffer, dir.data(), n);
    buffer[n] = 0;
    return Ok();
}

// ---- Directory search --------------------------------------------------------------

void SetTransferAddress(FindRecord* record) { g.transfer = record ? record : &g.own_record; }
FindRecord* GetTransferAddress() { return g.transfer; }

namespace {

// The search keeps its slot and its place in the record's reserved bytes, as
// DOS keeps its own in the same place: the slot's id, the number of "." and
// ".." entries still to come, and the DOS name returned last (the search goes
// on after it in name order, so a listing made again in between loses and
// repeats nothing).
constexpr int PLACE_DOTS = 4;
constexpr int PLACE_NAME = 5;
constexpr int PLACE_NAME_BYTES = 12;  // the longest 8.3 name, no terminator
static_assert(PLACE_NAME + PLACE_NAME_BYTES <= static_cast<int>(sizeof(FindRecord::reserved)));

void StoreSearch(FindRecord* r, uint32_t id, uint8_t dots_left, const std::string& last) {
    std::memset(r->reserved, 0, sizeof r->reserved);
    std::memcpy(r->reserved, &id, sizeof id);
    r->reserved[PLACE_DOTS] = dots_left;
    std::memcpy(r->reserved + PLACE_NAME, last.data(), std::min<std::size_t>(last.size(), PLACE_NAME_BYTES));
}

void FillRecord(FindRecord* r, const DirEntry& e) {
    r->attribute = e.attribute;
    r->time = e.time;
    r->date = e.date;
    r->size = e.size;
    std::memset(r->name, 0, sizeof r->name);
    std::memcpy(r->name, e.dos_name.data(), std::min<std::size_t>(e.dos_name.size(), sizeof r->name - 1));
}

// The next entry of a search: "." and ".." while any are left (below a
// drive's root, when the pattern and attributes take them), then the
// directory's entries after `last`.
Result FillNext(FindRecord* r, const Search& s, uint8_t dots_left, const std::string& last, bool first) {
    static const char* const DOTS[2] = {"..", "."};
    while (dots_left > 0) {
        DirEntry dot;
        dot.dos_name = DOTS[--dots_left];
        dot.attribute = ATTR_DIRECTORY;
        if (!(s.attributes & ATTR_DIRECTORY) || !internal::MatchesPadded(s.pattern, internal::PaddedForm(dot.dos_name)))
            continue;
        FillRecord(r, dot);
        StoreSearch(r, s.id, dots_left, "");
        return Ok();
    }
    DirEntry e;
    if (!internal::FindEntry(s.host_dir, g.drive_dirs[s.drive], s.pattern, static_cast<uint8_t>(s.attributes), last,
                             first, &e))
        return Fail(ERROR_NO_MORE_FILES);
    FillRecord(r, e);
    StoreSearch(r, s.id, 0, e.dos_name);
    return Ok();
}

}  // namespace

Result FindFirst(const char* pattern, uint16_t attributes) {
    uint8_t drive = 0;
    if (!PathDrive(pattern, &drive)) return Fail(ERROR_PATH_NOT_FOUND);
    if (uint16_t err = AccessDrive(drive)) return Fail(err);
    DosPath dp;
    if (uint16_t err = SplitPath(pattern, true, true, &dp)) return Fail(err == ERROR_FILE_NOT_FOUND ? ERROR_NO_MORE_FILES : err);
    std::string dir;
    if (HostDirectory(drive, dp.dirs, &dir)) return Fail(ERROR_PATH_NOT_FOUND);
    if (dp.last.empty()) return Fail(ERROR_NO_MORE_FILES);

    // Normal and read-only files always match; hidden, system and directory
    // entries only when the caller asks for them.
    Search& slot = g.searches[g.next_search_id % SEARCH_SLOTS];
    slot.id = g.next_search_id++;
    slot.host_dir = dir;
    slot.drive = drive;
    slot.pattern = internal::PaddedForm(dp.last);
    slot.attributes = static_cast<uint8_t>(attributes);
    return FillNext(g.transfer, slot, dp.dirs.empty() ? 0 : 2, "", true);
}

Result FindNext() {
    FindRecord* r = g.transfer;
    uint32_t id = 0;
    std::memcpy(&id, r->reserved, sizeof id);
    const Search& slot = g.searches[id % SEARCH_SLOTS];
    if (id == 0 || slot.id != id) return Fail(ERROR_NO_MORE_FILES);
    const uint8_t dots_left = std::min<uint8_t>(r->reserved[PLACE_DOTS], 2);
    const char* name = reinterpret_cast<const char*>(r->reserved + PLACE_NAME);
    return FillNext(r, slot, dots_left, std::string(name, strnlen(name, PLACE_NAME_BYTES)), false);
}

// ---- Vectors, break flag, end -----------------------------------------------------

InterruptHandler GetVector(uint8_t vector) { return GetVectorEntry(vector); }
void SetVector(uint8_t vector, InterruptHandler handler) { SetVectorEntry(vector, handler); }
uint8_t GetBreakFlag() { return g.break_flag; }
void SetBreakFlag(uint8_t on) { g.break_flag = on ? 1 : 0; }

void Exit(uint8_t code) {
    // DOS closes a program's files as it ends, and so finishes their writes.
    for (int h = FIRST_FILE_HANDLE; h < MAX_HANDLES; ++h)
        if (g.handles[h].kind == HandleKind::File) Close(static_cast<uint16_t>(h));
    if (Host* host = CurrentHost()) host->Close();
    std::fflush(nullptr);
    std::exit(code);
}

// ---- Console --------------------------------------------------------------------------

uint8_t ReadConsoleKey() {
    if (g.pending_scan >= 0) {
        uint8_t scan = static_cast<uint8_t>(g.pending_scan);
        g.pending_scan = -1;
        return scan;
    }
    while (!bios::KeyAvailable()) {
        if (!CurrentHost()) return 0;  // nothing can ever arrive
        ServiceInterrupts();
    }
    uint16_t key = bios::ReadKey();
    uint8_t ch = static_cast<uint8_t>(key & 0xFF);
    uint8_t scan = static_cast<uint8_t>(key >> 8);
    // A key without a character (F1, Alt forms) or a key of the grey block
    // (E0h with a cursor-key scan code) comes as 0 and then its scan code.
    bool grey = ch == 0xE0 && scan >= 0x47 && scan <= 0x53;
    if ((ch == 0 || grey) && scan != 0) {
        g.pending_scan = scan;
        return 0;
    }
    return ch;
}

// ---- Reset -------------------------------------------------------------------------------

void ResetDos(const Settings& settings) {
    for (Handle& h : g.handles) {
        if (h.kind != HandleKind::File || h.fd < 0) continue;
        close(h.fd);
        if (!h.write.temp.empty()) unlink(h.write.temp.c_str());  // an unfinished write is dropped
    }
    g = State{};
    internal::ForgetDirectories();
    for (int d = 0; d < DRIVE_LETTERS; ++d) {
        std::string dir = settings.drives[d];
        while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
        g.drive_dirs[d] = dir;
    }
    if (g.drive_dirs[DRIVE_C].empty()) {
        char cwd[4096];
        if (getcwd(cwd, sizeof cwd)) g.drive_dirs[DRIVE_C] = cwd;
    }
    int highest = 0;
    for (int d = 0; d < DRIVE_LETTERS; ++d)
        if (!g.drive_dirs[d].empty()) highest = d;
    g.drive_count = static_cast<uint8_t>(std::max(highest + 1, DRIVE_COUNT_MIN));
    g.current_drive = DRIVE_C;
    g.resource_dir = settings.resource_dir;
    g.arena_paragraphs = std::min<uint32_t>(settings.memory_kib * 64, ARENA_PARAGRAPHS_MAX);
    // Every block is gone: the whole arena is off limits until blocks are
    // made (the old arena is opened first, since assign writes into it).
    poison::Allow(g.arena.data(), g.arena.size());
    g.arena.assign(static_cast<std::size_t>(g.arena_paragraphs) * 16, 0);
    poison::Forbid(g.arena.data(), g.arena.size());
    g.transfer = &g.own_record;
    for (int h = 0; h < FIRST_FILE_HANDLE; ++h) {
        Handle& handle = g.handles[h];
        handle.kind = h <= 2 ? HandleKind::Console : HandleKind::Null;
        handle.fd = h <= 2 ? h : -1;
        handle.access = h == 0 ? ACCESS_READ : h <= 2 ? ACCESS_WRITE : ACCESS_READ_WRITE;
        handle.info = DEVICE_IS_CHARACTER | (h <= 2 ? 0x03 : 0x04);
    }
    ResetProgramPrefix(g.drive_dirs[DRIVE_C], settings.command_file);
}

}  // namespace machine::dos
