// The fuzz targets' shared ground. Sections: the temporary tree; the machine
// and the host. The guard is fuzz/guard.cpp.
#include "fuzz/support.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>

#include "machine/dos.h"
#include "machine/host.h"
#include "machine/machine.h"
#include "tests/support/test_host.h"

namespace fuzz {

// ---- The temporary tree -------------------------------------------------------

namespace {

std::string g_root;

void RemoveRoot() {
    ArmOpenGuard(false);  // an exit from inside a fuzzed call
    if (g_root.empty()) return;
    std::error_code ignored;
    for (auto& e : std::filesystem::recursive_directory_iterator(g_root, ignored))
        std::filesystem::permissions(e.path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(g_root, ignored);
}

bool IsDirEntry(const TreeEntry& e) {
    const std::size_t n = std::strlen(e.path);
    return n > 0 && e.path[n - 1] == '/';
}

}  // namespace

const std::string& TempRoot() {
    if (g_root.empty()) {
        char templ[] = "/tmp/pixwright-fuzz-XXXXXX";
        if (!mkdtemp(templ)) std::abort();
        g_root = templ;
        std::atexit(RemoveRoot);
    }
    return g_root;
}

void WriteHostFile(const std::string& path, const uint8_t* data, std::size_t size) {
    chmod(path.c_str(), 0644);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
}

std::string MakeTree(const std::string& name, const std::vector<TreeEntry>& entries) {
    const std::string dir = TempRoot() + "/" + name;
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    std::filesystem::create_directories(dir);
    RestoreTree(dir, entries);
    return dir;
}

void RestoreTree(const std::string& dir, const std::vector<TreeEntry>& entries) {
    std::set<std::string> keep;
    for (const TreeEntry& e : entries) {
        std::string p = e.path;
        if (!p.empty() && p.back() == '/') p.pop_back();
        keep.insert(dir + "/" + p);
    }
    // What the run made: files and directories that are not entries.
    std::error_code ignored;
    std::vector<std::filesystem::path> extra;
    for (auto it = std::filesystem::recursive_directory_iterator(dir, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
        if (!keep.count(it->path().string())) {
            extra.push_back(it->path());
            it.disable_recursion_pending();
        }
    }
    for (const auto& p : extra) {
        chmod(p.c_str(), 0755);
        std::filesystem::remove_all(p, ignored);
    }
    for (const TreeEntry& e : entries) {
        const std::string p = dir + "/" + e.path;
        struct stat link {};
        if (lstat(p.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) continue;  // links stay as made
        if (IsDirEntry(e)) {
            std::filesystem::create_directories(p, ignored);
            continue;
        }
        struct stat info {};
        const bool same = stat(p.c_str(), &info) == 0 && static_cast<std::size_t>(info.st_size) == e.bytes.size() &&
                          ((info.st_mode & S_IWUSR) == 0) == e.read_only;
        if (same && e.bytes.empty()) continue;
        WriteHostFile(p, reinterpret_cast<const uint8_t*>(e.bytes.data()), e.bytes.size());
        if (e.read_only) chmod(p.c_str(), 0444);
    }
}

std::string BuildDataDirectory() { return PW_DATA_DIR; }

// ---- The machine and the host ------------------------------------------------------

void ResetMachine(const machine::Settings& settings) {
    // The whole machine only when the screen or the mouse changes: building
    // the video ROM is the dearest part of a reset, and the fuzzed code only
    // needs DOS (handles, arena, drives, aliases) in its power-on state.
    static bool reset_once = false;
    static machine::AdapterKind adapter;
    static bool mouse;
    if (!reset_once || adapter != settings.adapter || mouse != settings.mouse_installed) {
        machine::Reset(settings);
        reset_once = true;
        adapter = settings.adapter;
        mouse = settings.mouse_installed;
    } else {
        machine::dos::ResetDos(settings);
    }
    std::vector<std::string> roots(std::begin(settings.drives), std::end(settings.drives));
    roots.push_back(settings.resource_dir);
    SetGuardRoots(roots);
}

void InstallAnsweringHost() {
    // The tests' one host with no plan: a tick, then Enter, so that time-outs
    // and boxes both move.
    static test::TestHost host;
    host.enter_every = 2;
    machine::SetHost(&host);
}

}  // namespace fuzz
