// Paths and names as DOS writes them, and nothing else: taking a path apart
// into drive, directory, name and extension, the split of a name typed into
// a box, the drive a path names, the code page 866 case of a name's letters,
// and shortening a name for a message. Pure functions of their arguments,
// shared by the file selector and the editor.
//
// Sections: a path taken apart; case; splits; shortening.
#pragma once

#include <cstdint>

// ---- A path taken apart ------------------------------------------------------------------

// A path taken apart. Each part keeps its separators: the drive "C:", the
// directory "\ICONS\" with its last backslash, the name, the extension with
// its dot. Every buffer holds a whole path, so no part is ever cut.
constexpr int16_t PATH_SIZE = 80;  // a path with its terminating zero
struct PathParts {
    char drive[PATH_SIZE];
    char dir[PATH_SIZE];
    char name[PATH_SIZE];
    char ext[PATH_SIZE];
};

// ---- Case ------------------------------------------------------------------------------------

// Code page 866 case, for names: the Latin letters and the Cyrillic ones
// (А..Я with а..я, and Ё Є Ї Ў with their small forms); other bytes stay.
char LowerCaseChar(char ch);
char UpperCaseChar(char ch);

// ---- Splits ------------------------------------------------------------------------------------

// Splits `path` (never more than PATH_SIZE - 1 characters are looked at).
void SplitPath(const char* path, PathParts* parts);
// The DOS path split of a name typed into any box (the load box, Save As,
// New), the same in each: leading blanks are dropped, then the parts are
// cut to what DOS keeps of them: the drive 2 characters, the directory
// DOS_SPLIT_DIR, the name 8 and the extension 4 with its dot.
constexpr int16_t DOS_SPLIT_DRIVE = 2, DOS_SPLIT_DIR = 65, DOS_SPLIT_NAME = 8, DOS_SPLIT_EXT = 4;
void SplitTypedPath(const char* text, PathParts* parts);
// The drive number of the path's drive letter (0 for A:), -1 without one.
int16_t DriveOfPath(const char* path);

// ---- Shortening --------------------------------------------------------------------------------

// Shortens `s` in place to `max` characters: its first `keep`, "...", and its
// end. A string of at most `max` characters is left alone.
void ShortenString(char* s, int16_t keep, int16_t max);
