// The file selector: what the load box's list shows and in what order, its
// title line, what activating a list entry does, what the box's Ok does with
// the typed text, and the checks of a typed drive, directory and name.
//
// The selector works on the process's current drive and directory: a listing
// always reads the current directory and moving through the list changes it.
// A drive fault met while probing a drive has already been answered in the
// critical-error box when the probe returns; the probe's caller then finds
// iCriticalBox set, clears it and gives up quietly.
//
// The pure path and case functions it uses are in files/dospath.h.
//
// Sections: limits and state; paths; the list; the title line; activation.
#pragma once

#include <cstdint>

#include "files/dospath.h"

// ---- Limits and state ---------------------------------------------------------------

constexpr int16_t RESERVED_NAME_NUM = 11;
extern const char* const ReservedNames[RESERVED_NAME_NUM];

// Flags of the last listing.
extern int16_t iHaveFiles;  // the file pass found a file
extern int16_t iNoParent;   // no parent entry: a root directory
extern int16_t iDirsDone;   // 0 only when the list was still empty and had no directory

extern int16_t iNameWasDir;  // ChangeToPath entered the path's name as a directory
// A fresh start inside one process (the tests start many machines in one):
// no name entered as a directory, as the program starts. The program itself
// never needs it.
void ResetSelectorState();
extern int16_t iFileFound;   // the last CheckFileName found its file

// The title label and the width of the directory shown after it.
constexpr const char* DIR_TITLE_LABEL = "Files  in  ";
constexpr int16_t DIR_TITLE_EXTRA = 14;  // the label's 11 characters and 3 more

// The message for a drive letter that names no drive: DOS's own wording for a
// bad drive part of a path, kept to the letter because users know it. The
// boxes and their tests name it by this constant alone.
constexpr const char* INVALID_DRIVE_MESSAGE = "Invalid Drive Specification";

// The low-memory byte in which DOS records which letter the one diskette
// drive of a single-floppy machine stands for (0 A:, 1 B:).
constexpr uint16_t FLOPPY_LETTER_BYTE = 0x0504;

// ---- Paths ------------------------------------------------------------------------------

// A: or B: in the path tells DOS which letter the one diskette drive stands for.
void SetSingleDriveLetter(const char* path);
// 1 when the BIOS reports exactly one diskette drive.
int16_t IsSingleFloppy();
// The current drive and directory, "C:\ICONS", into `buffer` of `size` bytes.
void GetCurrentPath(char* buffer, int16_t size);

// Makes the drive and directory of `path` current, and its name too when that
// names a directory (iNameWasDir). 1, or 0 after a drive fault (answered in
// the critical-error box) or after the message saying which part is wrong.
int16_t ChangeToPath(const char* path);
// ChangeToPath's checks without a lasting change: 1 or 0.
int16_t ValidatePath(const char* path);
// 1 when a normal or read-only file matches `path`.
int16_t FileExists(const char* path);
// 1 when the load box's typed name may be loaded; else 0 after its message.
int16_t CheckFileName(const char* name);
// The load box's two refusals of a name, for any other way of naming a file
// to load: a reserved DOS device name, and a file that is not there (named
// in capitals, shortened only when the message would not fit its box).
void ShowReservedNameMessage();
void ShowFileNotFound(const char* name);
// 1 when the name part of `path` (SplitTypedPath's), in its case as typed
// and without extension, is a device.
int16_t IsReservedName(const char* path);

// ---- The list ----------------------------------------------------------------------------

// The items for `mask` in the current directory: the matching files, the
// parent entry, the subdirectories, the drives. 1, or 0 when memory ran out.
int16_t BuildFileList(const char* mask);

// ---- The title line -----------------------------------------------------------------------

// "Files  in  " and the current directory at (x, y), `width` characters wide.
void DrawDirTitle(int16_t x, int16_t y, int16_t width);
// DrawDirTitle at the place and width it was last given.
void RedrawDirTitle();

// ---- Activation ----------------------------------------------------------------------------

// Acts on the item under the scroll list's active line: a file is copied into
// the box's name field (a double click or Enter also presses Ok), the parent,
// a directory or a drive is entered. Returns 1 (the event is taken).
int16_t ActivateSLItem();
// The load box's Ok: relists for a typed pattern, or checks the typed path
// and loads it; on a failure goes back to the box's mask and a fresh listing.
void AcceptFileName();
