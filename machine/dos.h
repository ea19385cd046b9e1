// The stand-in DOS (interrupt 21h): drives mapped to host directories, 8.3
// names with stable aliases, handles over host files, the paragraph arena,
// directory search, vectors, the break flag and the critical-error route.
//
// One C++ function per DOS function the system calls, named after what the
// function does. Each returns what DOS returned in its registers: the carry
// flag (set on failure) and AX, which holds the DOS error code on failure.
// Calls that return more (DX:AX of a seek, DX of device information, BX of a
// failed allocation) fill the other fields of Result.
//
// Drives: a letter stands for a host directory (C: is the start directory
// unless PIXWRIGHT_DRIVE_C says otherwise). No DOS path can leave a drive's
// root: ".." at the root fails and host names that DOS cannot show are seen
// through 8.3 aliases only. A: or B: without a mapping, or mapped to a missing
// directory, is a drive without a diskette: each access raises interrupt 24h
// and acts on its answer (1 retry, 0 ignore: the call fails). Any mapped
// drive whose directory went away or can no longer be read does the same.
// Each host directory is listed once and kept while its time stamps hold
// (see dos_internal.h), so a look costs the same whatever the folder holds.
//
// Sections: results and error codes; files and handles; memory; drives and
// directories; directory search; vectors, break flag, end; the console; the
// machine side.
#pragma once

#include <cstdint>
#include <string>

#include "machine/cpu.h"
#include "machine/machine.h"

namespace machine::dos {

// ---- Results and error codes -------------------------------------------

struct Result {
    bool carry = false;  // set: the call failed, ax holds the error code
    uint16_t ax = 0;
    uint16_t bx = 0;     // Allocate on failure: the largest free block
    uint16_t dx = 0;     // Seek: high word of the position; DeviceInfo: the word
};

constexpr uint16_t ERROR_INVALID_FUNCTION = 0x01;
constexpr uint16_t ERROR_FILE_NOT_FOUND = 0x02;
constexpr uint16_t ERROR_PATH_NOT_FOUND = 0x03;
constexpr uint16_t ERROR_TOO_MANY_OPEN_FILES = 0x04;
constexpr uint16_t ERROR_ACCESS_DENIED = 0x05;
constexpr uint16_t ERROR_INVALID_HANDLE = 0x06;
constexpr uint16_t ERROR_INSUFFICIENT_MEMORY = 0x08;
constexpr uint16_t ERROR_INVALID_BLOCK = 0x09;
constexpr uint16_t ERROR_INVALID_ACCESS = 0x0C;
constexpr uint16_t ERROR_INVALID_DRIVE = 0x0F;
constexpr uint16_t ERROR_NOT_SAME_DEVICE = 0x11;
constexpr uint16_t ERROR_NO_MORE_FILES = 0x12;
constexpr uint16_t ERROR_NOT_READY = 0x15;
constexpr uint16_t ERROR_WRITE_FAULT = 0x1D;
constexpr uint16_t ERROR_READ_FAULT = 0x1E;

// Limits of DOS's own buffers. A longer path fails as an invalid path.
constexpr int MAX_PATH_BYTES = 80;       // a path passed in, terminator included
constexpr int MAX_DIRECTORY_BYTES = 64;  // current directory below the root, terminator included
constexpr int MAX_HANDLES = 20;          // the process's handle table
constexpr int DRIVE_COUNT_MIN = 3;

// Attribute bits of files and directory entries.
constexpr uint8_t ATTR_READ_ONLY = 0x01;
constexpr uint8_t ATTR_HIDDEN = 0x02;
constexpr uint8_t ATTR_SYSTEM = 0x04;
constexpr uint8_t ATTR_DIRECTORY = 0x10;
constexpr uint8_t ATTR_ARCHIVE = 0x20;

// Open access codes (low bits of AL for function 3Dh).
constexpr uint8_t ACCESS_READ = 0;
constexpr uint8_t ACCESS_WRITE = 1;
constexpr uint8_t ACCESS_READ_WRITE = 2;

// Device information word (function 44h).
constexpr uint16_t DEVICE_IS_CHARACTER = 0x0080;  // bit 7: a character device
constexpr uint16_t DEVICE_RAW = 0x0020;           // bit 5: raw (binary) mode

// ---- Files and handles ---------------------------------------------------
//
// A handle that writes a file changes it on the host disk at once and whole,
// at its close (see dos_internal.h, dos_write.cpp): until then the old file
// stays as it was (a create makes a new file appear only then). A write
// that fails or comes short makes the close keep the old file and fail with
// a write fault. A write of 0 bytes cuts the file at the position.

Result Create(const char* path, uint16_t attribute);            // 3Ch: AX = handle
Result Open(const char* path, uint8_t access);                  // 3Dh: AX = handle
Result Close(uint16_t handle);                                  // 3Eh
Result Read(uint16_t handle, void* buffer, uint16_t count);     // 3Fh: AX = bytes read
Result Write(uint16_t handle, const void* buffer, uint16_t count);  // 40h: AX = bytes written
// 42h: origin 0 start, 1 current, 2 end; the new position in DX:AX.
Result Seek(uint16_t handle, uint8_t origin, int32_t offset);
Result GetDeviceInfo(uint16_t handle);                          // 44h AL=0: DX = word
Result SetDeviceInfo(uint16_t handle, uint16_t info);           // 44h AL=1 (high byte must be 0)
// 41h: removes a file; a read-only file or a directory is refused.
Result Delete(const char* path);
// 56h: renames or moves a file within its drive; the new name must not exist
// yet, and another drive fails with ERROR_NOT_SAME_DEVICE.
Result Rename(const char* from, const char* to);

// ---- Memory (the paragraph arena) ----------------------------------------

// 48h: AX = paragraph number of the block; on failure BX = largest free block.
Result Allocate(uint16_t paragraphs);
Result Release(uint16_t segment);                               // 49h
// Only the first `bytes` of the block at `segment` may be touched from now on
// (the rest of its paragraphs up to its end are off limits), until the next
// call; a block is wholly usable when made. The checked builds report any
// touch of a free paragraph or of the part a block does not use; elsewhere
// this does nothing. An unknown segment is ignored.
void LimitBlock(uint16_t segment, uint32_t bytes);
// The first byte of a paragraph of the arena, and back; null / 0 outside it.
uint8_t* SegmentPointer(uint16_t segment);
uint16_t PointerSegment(const void* pointer);

// ---- Drives and directories ----------------------------------------------

uint8_t SelectDisk(uint8_t drive);          // 0Eh: drive 0 = A:; returns the logical drive count
uint8_t CurrentDisk();                      // 19h: 0 = A:
Result ChangeDirectory(const char* path);   // 3Bh
// 47h: drive 0 = current, 1 = A:; writes the path below the root (no drive,
// no leading backslash) into `buffer`, which holds MAX_DIRECTORY_BYTES.
Result CurrentDirectory(uint8_t drive, char* buffer);

// ---- Directory search ------------------------------------------------------

// The disk transfer record that find first / find next fill, laid out as on
// DOS: 21 bytes the search keeps for itself, then what the caller reads.
struct FindRecord {
    uint8_t reserved[21];
    uint8_t attribute;
    uint16_t time;
    uint16_t date;
    uint32_t size;
    char name[13];  // 8.3 name with its dot, upper case, zero-terminated
};
void SetTransferAddress(FindRecord* record);  // 1Ah
FindRecord* GetTransferAddress();             // 2Fh
// 4Eh: `attributes` selects hidden, system and directory entries besides the
// normal and read-only files. Entries come sorted by name, "." and ".." first
// below a drive's root.
Result FindFirst(const char* pattern, uint16_t attributes);
Result FindNext();                            // 4Fh

// ---- Vectors, break flag, end ---------------------------------------------

InterruptHandler GetVector(uint8_t vector);                // 35h
void SetVector(uint8_t vector, InterruptHandler handler);  // 25h
uint8_t GetBreakFlag();                                    // 33h AL=0
void SetBreakFlag(uint8_t on);                             // 33h AL=1
// 4Ch: gives the terminal back (the host's Close), flushes the standard
// streams and ends the process with `code`.
[[noreturn]] void Exit(uint8_t code);

// ---- The console -----------------------------------------------------------

// 08h: one key without echo. An extended key gives 0 first and its scan code
// on the next call. While no key waits the machine services interrupts; when
// the host has nothing more to give it ends the process.
uint8_t ReadConsoleKey();

// ---- Machine side ----------------------------------------------------------

void ResetDos(const Settings& settings);  // power-on state; machine::Reset

}  // namespace machine::dos
