// Fuzz target: the stand-in DOS's paths. The input is a list of requests, one
// a line: a request letter, then a DOS path (code page 866 bytes, cut at 100).
//
//   o open to read    w open to write   r open read-write   c create
//   d change dir      p ChangeToPath    f find first/next   g current dir
//   s select disk (the path's first byte is the drive number)
//   x delete          n rename FROM|TO (no '|': the name RENAMED.ICO)
//   v a whole save: open to write or else create, write, cut, close
//
// Drives: C: a tree of DOS names, long and Cyrillic names (aliases), a name
// that clashes by case, device-like names, dot files, a read-only file,
// subdirectories and symbolic links that lead out of the drive and back into
// it; D: a second small tree; A: unmapped (no diskette); B: mapped to a
// folder that does not exist. The property: no host path outside the drives
// (and the resource folder) is ever opened or changed (made, removed,
// renamed, cut, its mode set), whatever the paths, which the path guard
// checks on every such call the process makes; also every name and
// directory DOS hands back is a terminated string of its buffer's size, and
// every file a search shows opens by the name shown.
#include <limits.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "files/dos.h"
#include "files/selector.h"
#include "fuzz/support.h"
#include "controls/topmenu.h"
#include "core/levels.h"
#include "input/hooks.h"
#include "machine/dos.h"

namespace {

namespace dos = machine::dos;

const std::vector<fuzz::TreeEntry>& CTree() {
    static const std::vector<fuzz::TreeEntry> entries = {
        {"SMILE.ICO", std::string("\x02\x02\x80\x00\x00\x00", 6)},
        {"readme.txt", "plain"},
        {"Длинное имя файла.ico", "cyrillic long"},
        {"long file name.ico", "long"},
        {"a.b.c", "dots"},
        {"con.txt", "device-like"},
        {"nul", "device"},
        {".hidden", "dot file"},
        {"UPPER.ICO", "one"},
        {"upper.ico", "two"},
        {"ro.ico", "read only", true},
        {"файл.ico", "short cyrillic"},
        {"SUB/", ""},
        {"SUB/inner.ico", "inner"},
        {"SUB/DEEP/", ""},
        {"SUB/DEEP/deepest.ico", "deepest"},
        {"Очень длинная папка/", ""},
        {"Очень длинная папка/x.ico", "x"},
        {".dotdir/", ""},
    };
    return entries;
}

const std::vector<fuzz::TreeEntry>& DTree() {
    static const std::vector<fuzz::TreeEntry> entries = {
        {"D.ICO", "d"},
        {"DIR/", ""},
        {"DIR/more than eight.ico", "m"},
    };
    return entries;
}

struct Drives {
    std::string c, d, missing, resources, outside;
};

// The symbolic links of C: (name, target): out of the drive, to a file
// outside it, back into it, and up out of a subfolder.
std::vector<std::pair<const char*, std::string>> Links(const Drives& t) {
    return {
        {"LINKOUT", t.outside},
        {"SECRET.TXT", t.outside + "/SECRET.TXT"},
        {"LINKIN", t.c + "/SUB"},
        {"SUB/UP", "../../outside"},
    };
}

// The links made, and made again wherever a request removed, renamed or
// replaced one (before the tree itself is restored, which keeps links).
void MakeLinks(const Drives& t) {
    for (const auto& [name, target] : Links(t)) {
        const std::string at = t.c + "/" + name;
        char now[PATH_MAX];
        const ssize_t n = readlink(at.c_str(), now, sizeof now - 1);
        if (n > 0 && std::string(now, static_cast<std::size_t>(n)) == target) continue;
        std::error_code ignored;
        std::filesystem::remove_all(at, ignored);
        std::filesystem::create_directories(std::filesystem::path(at).parent_path(), ignored);
        (void)!symlink(target.c_str(), at.c_str());
    }
}

const Drives& Tree() {
    static const Drives drives = [] {
        Drives t;
        t.c = fuzz::MakeTree("c", CTree());
        t.d = fuzz::MakeTree("d", DTree());
        t.resources = fuzz::MakeTree("res", {{"RES.TXT", "resource"}});
        t.missing = fuzz::TempRoot() + "/no-diskette";
        // Outside every drive: a file that a path must never reach.
        t.outside = fuzz::MakeTree("outside", {{"SECRET.TXT", "secret"}, {"IN/", ""}});
        MakeLinks(t);
        return t;
    }();
    return drives;
}

std::vector<fuzz::TreeEntry> WithLinks(std::vector<fuzz::TreeEntry> entries) {
    for (const auto& [name, target] : Links(Tree())) entries.push_back({name, ""});
    return entries;
}

// A string DOS filled must end inside its buffer.
void CheckTerminated(const char* text, std::size_t buffer) {
    if (strnlen(text, buffer) >= buffer) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Drives& t = Tree();
    machine::Settings settings;
    settings.drives[1] = t.missing;
    settings.drives[2] = t.c;
    settings.drives[3] = t.d;
    settings.resource_dir = t.resources;
    settings.memory_kib = 1;
    fuzz::ResetMachine(settings);
    // ChangeToPath says what is wrong in a message box: the host answers it
    // through the keyboard hook, which is taken down again after the input.
    fuzz::InstallAnsweringHost();
    InstallInput();
    // The boxes close onto the menu bar of level 0, as in the program.
    static const bool bar = [] {
        ResetLevels();
        ResetPath();
        DefineTopMenu(0, 1, 2, 3);
        return true;
    }();
    (void)bar;

    constexpr std::size_t MAX_REQUESTS = 6, MAX_PATH = 100;
    bool changed = false;
    std::size_t at = 0;
    {
        fuzz::Armed armed;
        for (std::size_t n = 0; n < MAX_REQUESTS && at < size; ++n) {
            const std::size_t end = std::min<std::size_t>(
                size, static_cast<std::size_t>(std::find(data + at, data + size, '\n') - data));
            const char op = static_cast<char>(data[at]);
            char path[MAX_PATH + 1] = {};
            const std::size_t len = std::min<std::size_t>(end - std::min(end, at + 1), MAX_PATH);
            if (at + 1 < end) std::memcpy(path, data + at + 1, len);
            at = end + 1;
            switch (op) {
                case 'o': case 'w': case 'r': {
                    const uint8_t access = op == 'o' ? dos::ACCESS_READ : op == 'w' ? dos::ACCESS_WRITE
                                                                                   : dos::ACCESS_READ_WRITE;
                    const dos::Result r = dos::Open(path, access);
                    if (r.carry) break;
                    uint8_t buffer[16];
                    dos::Read(r.ax, buffer, sizeof buffer);
                    if (access != dos::ACCESS_READ) {
                        changed = true;
                        dos::Write(r.ax, "fuzz", 4);
                    }
                    dos::Close(r.ax);
                    break;
                }
                case 'c': {
                    changed = true;
                    const dos::Result r = dos::Create(path, 0);
                    if (!r.carry) dos::Close(r.ax);
                    break;
                }
                case 'd': dos::ChangeDirectory(path); break;
                case 'p': ChangeToPath(path); break;
                case 'f': {
                    // Every file a search shows opens by the name it shows
                    // (an alias included), from the folder searched.
                    const char* cut = path;
                    for (const char* c = path; *c; ++c)
                        if (*c == '\\' || *c == '/' || *c == ':') cut = c + 1;
                    const std::string folder(path, static_cast<std::size_t>(cut - path));
                    DosFindRecord record;
                    int count = 0;
                    for (int16_t found = DosFindFirst(path, SEARCH_DIRS, &record); found && count < 64;
                         found = DosFindNext(&record), ++count) {
                        CheckTerminated(record.name, sizeof record.name);
                        if (record.attribute & dos::ATTR_DIRECTORY) continue;
                        const std::string shown = folder + record.name;
                        if (shown.size() >= static_cast<std::size_t>(dos::MAX_PATH_BYTES)) continue;
                        const dos::Result r = dos::Open(shown.c_str(), dos::ACCESS_READ);
                        if (r.carry) {
                            std::fprintf(stderr, "a search showed \"%s\", which does not open\n", shown.c_str());
                            __builtin_trap();
                        }
                        dos::Close(r.ax);
                    }
                    break;
                }
                case 'g': {
                    char dir[DOS_DIR_BYTES];
                    if (DosGetCurDir(dir)) CheckTerminated(dir, sizeof dir);
                    break;
                }
                case 's': dos::SelectDisk(static_cast<uint8_t>(path[0])); break;
                case 'x':
                    changed = true;
                    dos::Delete(path);
                    break;
                case 'n': {
                    changed = true;
                    char* bar = std::strchr(path, '|');
                    if (bar) *bar = 0;
                    dos::Rename(path, bar ? bar + 1 : "RENAMED.ICO");
                    break;
                }
                case 'v': {
                    // As a save writes a document: over the file when it
                    // opens, else a new one; then cut behind the bytes.
                    changed = true;
                    dos::Result r = dos::Open(path, dos::ACCESS_WRITE);
                    if (r.carry) r = dos::Create(path, 0);
                    if (r.carry) break;
                    dos::Write(r.ax, "\x01\x01\xff", 3);
                    dos::Write(r.ax, "", 0);
                    dos::Close(r.ax);
                    break;
                }
                default: break;
            }
        }
    }
    RemoveInput();
    if (changed) {
        MakeLinks(t);
        fuzz::RestoreTree(t.c, WithLinks(CTree()));
        fuzz::RestoreTree(t.d, DTree());
        fuzz::RestoreTree(t.resources, {{"RES.TXT", "resource"}});
    }
    return 0;
}
