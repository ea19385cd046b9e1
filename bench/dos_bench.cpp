// Speed of the stand-in DOS in a big folder: the program's start in a folder
// of 20,000 icons beside its start in an empty one (the ratio is what a user
// feels), one open plus one find-first once the folder is known, a whole
// search of it, and a save over a file, at once and whole or in place.
//
// The folders are made once per process under /tmp and are left alone for a
// few seconds before timing starts, as a user's folder is: a directory that
// changed within the last moments is read again on every look, because its
// time stamp cannot yet tell a later change apart.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "machine/dos.h"
#include "machine/machine.h"

extern char** environ;

namespace {

constexpr int BIG_FOLDER = 20000;
constexpr int LONG_NAME_EVERY = 10;  // every tenth file has a name that needs an alias
constexpr auto SETTLE = std::chrono::milliseconds(2500);

// The files the program opens as it starts (fonts, icons, pointer shapes).
constexpr const char* START_FILES[] = {
    "vga!font.fnt", "stdarr.crs", "wait.crs", "select.crs", "is.crs", "arrleft.icn", "arrright.icn",
    "arrup.icn", "arrdown.icn", "bool.icn", "abool.icn", "choice.icn", "achoice.icn"};

std::string BuildDir() {
    char buffer[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return ".";
    buffer[n] = 0;
    return std::filesystem::path(buffer).parent_path().string();
}

// A folder of `files` small icons, made once and removed at exit.
const std::string& Folder(int files) {
    static std::map<int, std::string> made;
    auto it = made.find(files);
    if (it != made.end()) return it->second;
    char pattern[] = "/tmp/pixwright-bench-XXXXXX";
    std::string root = mkdtemp(pattern);
    std::string dir = root + "/c";
    std::filesystem::create_directories(dir);
    char name[32];
    for (int k = 0; k < files; ++k) {
        if (k % LONG_NAME_EVERY == 0) std::snprintf(name, sizeof name, "picture-%05d.ico", k);
        else std::snprintf(name, sizeof name, "ic%05d.ico", k);
        std::ofstream(dir + "/" + name) << "\x02\x10";
    }
    std::ofstream(root + "/script.txt") << "wait 1\nwait 1\n";
    std::this_thread::sleep_for(SETTLE);
    struct Cleanup {
        std::vector<std::string> roots;
        ~Cleanup() {
            std::error_code ec;
            for (const std::string& r : roots) std::filesystem::remove_all(r, ec);
        }
    };
    static Cleanup cleanup;
    cleanup.roots.push_back(root);
    return made[files] = dir;
}

// The whole program under the script host: started in the folder, a
// two-line script, the end.
void BM_ProgramRun(benchmark::State& state) {
    const std::string& dir = Folder(static_cast<int>(state.range(0)));
    const std::string program = BuildDir() + "/pixwright";
    std::vector<std::string> env_strings;
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("PIXWRIGHT_", 0) != 0) env_strings.push_back(*e);
    env_strings.push_back("PIXWRIGHT_SCRIPT=" + dir + "/../script.txt");
    std::vector<char*> env;
    for (std::string& s : env_strings) env.push_back(s.data());
    env.push_back(nullptr);
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    for (auto _ : state) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        int status = 0;
        if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, env.data()) != 0 ||
            waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            posix_spawn_file_actions_destroy(&actions);
            state.SkipWithError("the program did not run to its end");
            break;
        }
        posix_spawn_file_actions_destroy(&actions);
    }
}
BENCHMARK(BM_ProgramRun)->Arg(0)->Arg(BIG_FOLDER)->Unit(benchmark::kMillisecond)->UseRealTime()
    ->MinTime(2.0);

machine::Settings FolderSettings(const std::string& dir) {
    machine::Settings settings;
    settings.drives[2] = dir;
    settings.resource_dir = BuildDir() + "/data";
    return settings;
}

// The machine's power-on in the folder and the opens the program makes as
// it starts (each file is looked for in the folder first).
void BM_MachineStart(benchmark::State& state) {
    const machine::Settings settings = FolderSettings(Folder(static_cast<int>(state.range(0))));
    char buffer[64];
    for (auto _ : state) {
        machine::Reset(settings);
        for (const char* name : START_FILES) {
            machine::dos::Result r = machine::dos::Open(name, machine::dos::ACCESS_READ);
            if (r.carry) {
                state.SkipWithError(name);
                return;
            }
            machine::dos::Read(r.ax, buffer, sizeof buffer);
            machine::dos::Close(r.ax);
        }
    }
}
BENCHMARK(BM_MachineStart)->Arg(0)->Arg(BIG_FOLDER)->Unit(benchmark::kMicrosecond);

// Once the folder is known: one open of a file in it and one find-first.
void BM_OpenAndFindFirst(benchmark::State& state) {
    machine::Reset(FolderSettings(Folder(static_cast<int>(state.range(0)))));
    machine::dos::FindRecord record{};
    machine::dos::SetTransferAddress(&record);
    for (auto _ : state) {
        machine::dos::Result r = machine::dos::Open("IC12345.ICO", machine::dos::ACCESS_READ);
        if (r.carry) {
            state.SkipWithError("open failed");
            return;
        }
        machine::dos::Close(r.ax);
        if (machine::dos::FindFirst("*.ICO", machine::dos::ATTR_READ_ONLY).carry) {
            state.SkipWithError("find first failed");
            return;
        }
        benchmark::DoNotOptimize(record.name[0]);
    }
}
BENCHMARK(BM_OpenAndFindFirst)->Arg(BIG_FOLDER)->Unit(benchmark::kMicrosecond);

// A whole search of the folder, as the file list makes it: every entry's
// size, time and attributes come from the host at that moment.
void BM_FindAll(benchmark::State& state) {
    machine::Reset(FolderSettings(Folder(static_cast<int>(state.range(0)))));
    machine::dos::FindRecord record{};
    machine::dos::SetTransferAddress(&record);
    int64_t found = 0;
    for (auto _ : state) {
        for (machine::dos::Result r = machine::dos::FindFirst("*.ICO", machine::dos::ATTR_READ_ONLY); !r.carry;
             r = machine::dos::FindNext())
            ++found;
    }
    state.SetItemsProcessed(found);
}
BENCHMARK(BM_FindAll)->Arg(BIG_FOLDER)->Unit(benchmark::kMillisecond);

// The editor's save of its largest document over the file it came from:
// open, write 632 bytes, cut, close. Argument 0: the file changes at once and
// whole (a hidden file, flushed, renamed over it, the folder flushed);
// argument 1: the file has a second name, so it is written in place as DOS
// did (only the file is flushed): the difference is what the hidden file,
// its rename and the folder's flush cost.
void BM_SaveOverFile(benchmark::State& state) {
    char pattern[] = "/tmp/pixwright-bench-save-XXXXXX";
    const std::string dir = mkdtemp(pattern);
    const std::string old(632, 'o'), document(632, 'n');
    std::ofstream(dir + "/doc.ico") << old;
    if (state.range(0) == 1) std::filesystem::create_hard_link(dir + "/doc.ico", dir + "/other.ico");
    machine::Reset(FolderSettings(dir));
    for (auto _ : state) {
        machine::dos::Result h = machine::dos::Open("DOC.ICO", machine::dos::ACCESS_READ_WRITE);
        if (h.carry || machine::dos::Write(h.ax, document.data(), 632).ax != 632 ||
            machine::dos::Write(h.ax, document.data(), 0).carry || machine::dos::Close(h.ax).carry) {
            state.SkipWithError("the save failed");
            break;
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_SaveOverFile)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
