// The system's calls into DOS that are not file handles: vectors, the break
// flag, drives, directories, directory search, the console and the end of the
// program. Each is one DOS function; results are 1 for success and 0 when DOS
// reported failure (carry set), unless said otherwise.
#pragma once

#include <cstdint>

#include "machine/cpu.h"
#include "machine/dos.h"

// 35h and 25h: read and set an interrupt vector.
machine::InterruptHandler DosGetVector(uint8_t vector);
void DosSetVector(uint8_t vector, machine::InterruptHandler handler);

// 33h: the break-checking flag (0 off, 1 on).
uint8_t DosGetBreakFlag();
void DosSetBreakFlag(uint8_t on);

// 0Eh: selects a drive (0 = A:) and returns the number of logical drives; an
// invalid drive is not selected.
uint8_t DosSelectDisk(uint8_t drive);
// 19h: the current drive, 0 = A:.
uint8_t DosCurrentDisk();
// 3Bh: 1, or 0 when the directory does not exist.
int16_t DosChangeDir(const char* path);
// 47h: the current drive's directory below the root, without drive and
// leading backslash, into `buffer` of DOS_DIR_BYTES bytes.
constexpr int16_t DOS_DIR_BYTES = machine::dos::MAX_DIRECTORY_BYTES;
int16_t DosGetCurDir(char* buffer);

// 41h: removes a file (not a read-only one): 1, or 0.
int16_t DosDelete(const char* path);
// 56h: renames or moves a file within its drive; fails when `to` exists.
int16_t DosRename(const char* from, const char* to);

// 4Eh and 4Fh with the transfer record set to `record` for the call and the
// previous one put back after it (1Ah, 2Fh). Attributes: SEARCH_FILES finds
// normal and read-only files, SEARCH_DIRS directories as well.
using DosFindRecord = machine::dos::FindRecord;
constexpr uint16_t SEARCH_FILES = machine::dos::ATTR_READ_ONLY;
constexpr uint16_t SEARCH_DIRS = machine::dos::ATTR_DIRECTORY;
constexpr uint8_t ATTR_READ_ONLY = machine::dos::ATTR_READ_ONLY;  // in a found record
int16_t DosFindFirst(const char* pattern, uint16_t attributes, DosFindRecord* record);
int16_t DosFindNext(DosFindRecord* record);

// 08h: one key from the keyboard without echo (0, then the scan code, for a
// key without a character).
uint8_t DosReadKey();

// 4Ch: ends the program with `code`.
[[noreturn]] void DosExit(uint8_t code);
