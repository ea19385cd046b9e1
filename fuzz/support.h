// Shared ground of the fuzz targets: a temporary drive tree made once per
// process, the machine reset onto it, a host that answers every box, and the
// guard of fuzz/guard.h over every path the process touches. The targets arm
// the guard only around the calls they fuzz, so that the fuzzer's own files
// are never checked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/guard.h"
#include "machine/machine.h"

namespace fuzz {

// One file or directory of a drive tree: a path below the root ("SUB/x.ico"),
// its bytes, and whether it is read-only. A path ending in '/' is a directory.
struct TreeEntry {
    const char* path;
    std::string bytes;
    bool read_only = false;
};

// The process's temporary folder (made on first use, removed at exit).
const std::string& TempRoot();

// Makes <TempRoot>/<name> (emptied first) with these entries; returns its path.
std::string MakeTree(const std::string& name, const std::vector<TreeEntry>& entries);

// Removes whatever below `dir` is not one of `entries` (what a run created)
// and restores the bytes of every file entry.
void RestoreTree(const std::string& dir, const std::vector<TreeEntry>& entries);

// Writes one file (created or cut).
void WriteHostFile(const std::string& path, const uint8_t* data, std::size_t size);

// The program's resource files of the build (fonts, icons, pointer shapes).
std::string BuildDataDirectory();

// The machine in its power-on state for these settings (DOS alone when the
// screen and mouse are those of the last call), and the path guard's roots
// set to the settings' drives and resource directory.
void ResetMachine(const machine::Settings& settings);

// The guard armed for a scope.
struct Armed {
    Armed() { ArmOpenGuard(true); }
    ~Armed() { ArmOpenGuard(false); }
};

// A host that answers whatever waits for input with Enter (every message box
// has one button; an ask box takes its highlighted answer), and otherwise
// lets one timer tick pass, so that no box can wait for ever.
void InstallAnsweringHost();

}  // namespace fuzz
