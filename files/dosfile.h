// File and memory services over DOS handles and paragraph blocks.
//
// Two families do the whole-file jobs: the handle family (create, open, read,
// write, seek, close, and the copy and whole-file operations built on them),
// which the toolkit and the editor use, and the stream family, offered beside
// it. Nothing here shows a message: the handle operations fail with -1, the
// whole-file ones with 0, AllocBlock with a null pointer, and the caller says
// what went wrong.
//
// The whole-file readers are told the size of the caller's buffer and refuse
// a file that would not fit, so no file can write past a buffer. A write that
// moves fewer bytes than asked is a failure. A read-only file can be opened
// and read; writing it still fails.
#pragma once

#include <cstdint>

// Length of the file that ReadFileFrom (or ReadStreamFrom) read last; the
// editor also keeps its document length here.
extern int32_t lFileLength;
// A fresh start inside one process (the tests start many machines in one):
// no file read yet, as the program starts. The program itself never needs it.
void ResetDosFileState();

constexpr uint16_t COPY_CHUNK = 2048;  // CopyFileData's buffer, on its own stack

// Handle family: results are handles, byte counts or 0, and -1 on failure.
int16_t DosCreate(const char* path);  // an existing file is cut to length 0
int16_t DosOpen(const char* path);    // read and write; read only for read-only files
int16_t DosRead(int16_t handle, void* buffer, uint16_t count);
int16_t DosWrite(int16_t handle, const void* buffer, uint16_t count);
int16_t DosSeek(int16_t handle, int32_t position, int16_t origin);  // origin 0 start, 1 current, 2 end
int16_t DosClose(int16_t handle);
int32_t DosTell(int16_t handle);
int16_t CopyFileData(int16_t source, int16_t destination, int32_t count);  // 1 or -1
// Reads a whole file into `buffer` of `buffer_size` bytes: bytes read, or -1
// (also when the file does not fit).
int16_t LoadFile(const char* path, void* buffer, uint16_t buffer_size);
// Reads from `start` to the end of the file into `buffer` of `buffer_size`
// bytes and sets lFileLength to the whole file's length: 1, or 0 (also when
// the rest of the file would not fit; lFileLength is then left alone).
int16_t ReadFileFrom(const char* path, void* buffer, int16_t start, uint16_t buffer_size);
// Writes `count` bytes at the start of the file, creating it when missing; an
// existing longer file keeps its length and its tail: 1 or 0.
int16_t WriteFileData(const char* path, const void* buffer, uint16_t count);

// Stream family: 1, or 0 when the file cannot be opened or an error occurred.
int16_t ReadStreamFrom(const char* path, void* buffer, int16_t start, uint16_t buffer_size);
int16_t WriteStream(const char* path, const void* buffer, uint16_t count);  // created or truncated

// Memory: blocks of whole paragraphs, size / 16 + 1 of them.
void* AllocBlock(uint16_t size);
void FreeBlock(void* block);
// Only the first `bytes` of the block may be touched until the next call
// (AllocBlock gives exactly the bytes asked for): the checked builds report
// any touch past them, as they do of a freed block.
void LimitBlock(void* block, uint16_t bytes);
