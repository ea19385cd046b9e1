// The file selector: the file list of the load box, the checks of a typed
// drive, directory and name, and the change of the current directory.
//
// Only ChangeToPath exists so far: it selects the path's drive and changes to
// its directory, which is what returning to the start directory needs.
#pragma once

#include <cstdint>

// Makes the drive and directory of `path` ("C:\DIR\SUB", "\DIR", "SUB")
// current. 1 on success, 0 when the drive or directory does not exist.
int16_t ChangeToPath(const char* path);

// Makes the drive and directory of `path` current, then the ones that were
// current before: 1 when they exist, else 0 (after a message saying why).
int16_t ValidatePath(const char* path);
// 1 when a normal or read-only file of that name exists, else 0.
int16_t FileExists(const char* path);
// 1 when the name part of `path`, as typed, is a reserved DOS device name.
int16_t IsReservedName(const char* path);

// Builds the scroll list's items for `mask` in the current directory: 1, or
// 0 when memory ran out. Not built yet: only the files that match the mask.
int16_t BuildFileList(const char* mask);

// Acts on the item under the scroll list's active line: a file is copied into
// the box's name field (a double click also chooses it), a directory or drive
// is entered. 1 when it acted. Not built yet: no level has a list, so the
// focus never reaches a line for it to act on.
int16_t ActivateSLItem();
