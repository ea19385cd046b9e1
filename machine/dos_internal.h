// Shared inside the stand-in DOS: host directories seen through DOS names,
// kept in a cache per directory. Only machine/dos*.cpp include this.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace machine::dos::internal {

// One entry of a host directory as DOS sees it.
struct DirEntry {
    std::string host_name;  // the name on the host (UTF-8 bytes)
    std::string dos_name;   // 8.3 name or alias, upper case, code page 866
    uint8_t attribute = 0;
    uint32_t size = 0;
    uint16_t time = 0, date = 0;
};

// ---- The directory cache ----
//
// Each host directory the program looks into is listed once and kept: its
// host names, the DOS name of each (own 8.3 name or alias) and whether it is
// a file or a directory, sorted by DOS name. A look checks the directory's
// time stamps (one stat) and lists it again only when they moved, or when
// they are too recent to prove that nothing moved since the listing (a change
// in the same clock tick leaves them alone). Sizes, times and permissions are
// read from the host for each entry that a look returns, never kept. DOS
// names are stable for the run and unique in their directory; a name that
// needs an alias is never given the alias of another file. The cache is
// emptied by a machine reset.

// Finds the entry whose DOS name equals `dos_name` ignoring case, with its
// attributes, size and time as the host has them now. Entries that lead
// outside `root` (symbolic links pointing elsewhere) do not exist.
bool LookUp(const std::string& host_dir, const std::string& root, const std::string& dos_name,
            DirEntry* entry);

// The directory search: the first entry after the DOS name `after` (from the
// start when empty) whose 11-byte padded DOS name matches `pattern_padded`
// and whose hidden, system and directory bits are all in `attributes`.
// `first` (find first) checks the directory's stamps; a find next goes on
// over the listing as it stands, so a long search costs no listing per step.
bool FindEntry(const std::string& host_dir, const std::string& root, const std::string& pattern_padded,
               uint8_t attributes, const std::string& after, bool first, DirEntry* entry);

// Every DOS function that creates, deletes or renames a host file or
// directory calls this once the host call has succeeded, for each name it
// changed in each directory (a rename: the old name and the new one): the
// cached listing of `host_dir` takes the name in (with its DOS name) or drops
// it, so the change is seen at once. A name the program creates with a valid
// 8.3 name gets that name when it is free; a dropped name's alias is not
// handed on. Cheap when the directory was never listed (it does nothing).
void NoteHostChange(const std::string& host_dir, const std::string& host_name);

// A program that replaces a file by writing a new one, renaming the old one
// aside and the new one into its place (or deleting the old one first) must
// leave it under its host name, long or in any case, not under its DOS name.
// Delete and Rename tell which host name a DOS name gave up; Create and
// Rename ask which host name a new file of a DOS name gets: the one given up
// under that name in that directory when it is still free, else the DOS name
// as given, in UTF-8.
void NoteNameGivenUp(const std::string& host_dir, const std::string& dos_name, const std::string& host_name);
std::string NewHostName(const std::string& host_dir, const std::string& dos_name);

// Forgets every listing and alias (machine reset).
void ForgetDirectories();

// True when the listing of `host_dir` holds an entry under `dos_name` at all,
// even one that LookUp does not show (a symbolic link leading outside the
// drive, or nowhere): such a name is taken, and no new file may be made
// under it.
bool NameListed(const std::string& host_dir, const std::string& dos_name);

// Where the host path `path` leads, every symbolic link followed, when that
// is `root` (a drive's directory) or inside it; "" when it leads outside the
// drive, or nowhere. A link is shown, and written through, only while this
// holds.
std::string RealPathInside(const std::string& path, const std::string& root);

// ---- Writes that change a file at once and whole (dos_write.cpp) ----
//
// A handle that changes a file of a drive writes into a hidden file beside
// it (named WRITE_TEMP_PREFIX, the process id and a counter; made with
// O_EXCL, so never a user's file), which starts as a copy of the file, or
// empty for a create. Its close flushes that file, gives it the old file's
// permission bits and owner, renames it over the file and flushes the
// folder: until the rename the old file is there byte for byte, after it the
// new one. A handle whose write failed or came short throws its hidden file
// away at the close and reports the failure. Where no hidden file can be
// made beside the file (a folder the user may not write) or the file has
// more than one hard link, the handle writes in place, as DOS does.

inline constexpr char WRITE_TEMP_PREFIX[] = ".pixwright-save-";

// What a handle that may write knows of the file it changes.
struct WriteTarget {
    std::string path;         // the file changed: the host path, a symbolic link followed
    std::string temp;         // the hidden file the changes go to, once made
    bool exists = false;      // `path` is a file now (else the close makes it)
    bool in_place = false;    // changes go straight to `path`
    bool begun = false;       // the first change has been prepared
    bool failed = false;      // a change failed or came short: the close throws it away
    unsigned new_mode = 0666; // permission bits of a file the close makes (before the umask)
    unsigned old_mode = 0;    // the old file's permission bits and owner, for the hidden file
    unsigned old_uid = 0, old_gid = 0;
};

// The file that writes through the host path `host_path` change: the path
// itself, or where the symbolic link there leads. False when it leads outside
// `root` (the drive's directory): such a link is never written through.
bool WriteTargetOf(const std::string& host_path, const std::string& root, std::string* target);

// Prepares the first change through a handle open on `*fd` (-1 for a file
// the handle is making): moves the handle onto its hidden file (a copy of
// the file, or empty when `empty`), or leaves it in place. The hidden file
// takes the old one's position. False (errno set) when the change cannot be
// made at all; the handle is then marked failed.
bool BeginChange(WriteTarget* t, int* fd, bool empty);

// Ends a handle's changes and closes `fd`: commits the hidden file (or throws
// it away after a failure). True when the file on the disk holds the
// handle's whole work, or the handle changed nothing.
bool FinishChange(WriteTarget* t, int fd);

// True for a host name of the form the hidden files have; such names are
// never listed. A later listing removes those whose process is gone.
bool IsWriteTemp(const std::string& host_name);
void RemoveIfOrphaned(const std::string& host_dir, const std::string& host_name);

// True when `name` (code page 866) is a valid 8.3 name; wildcards '?' and '*'
// are accepted only when `wildcards` is set.
bool IsValidDosName(const std::string& name, bool wildcards);
// True when the part of `name` before its dot names a DOS device (CON, NUL,
// PRN, AUX, CLOCK$, COM1-4, LPT1-3), in any case.
bool IsDeviceName(const std::string& name);
// Upper case of code page 866 bytes: Latin and Cyrillic letters.
std::string UpperCase(const std::string& cp866);
// The 11-byte blank-padded form of a name or pattern ('*' expanded to '?').
std::string PaddedForm(const std::string& name);
bool MatchesPadded(const std::string& pattern_padded, const std::string& name_padded);

}  // namespace machine::dos::internal
