// Saving never loses, changes or leaves what it should not, in whole-program
// runs on both screens: the program killed at each step of a save leaves the
// whole old document or the whole new one and nothing else changed, and the
// next run saves and loads; a private file stays private, a user's file of
// any name stays, a link is followed (and refused when it leads outside the
// drives), a writable file in a folder the user may not write is saved in
// place, as is a file with two names, and a short write keeps the old file.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/scenario/editor_places.h"
#include "tests/scenario/program_run.h"

namespace {

using scenario::Document;
using scenario::ProgramRun;
using scenario::RunResult;

constexpr char STRACE[] = "/usr/bin/strace";
constexpr char TEMP_PREFIX[] = ".pixwright-save-";

// Every file of a folder tree, by path below it, with its bytes.
std::map<std::string, std::string> Tree(const std::string& dir) {
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) {
        if (!e.is_regular_file()) continue;
        std::ifstream in(e.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        files[std::filesystem::relative(e.path(), dir).string()] = bytes.str();
    }
    return files;
}

// One host call of a traced run: its name and its first path argument.
struct Call {
    std::string name, path;
};

// The calls of the traced run's first process, in order ("PID name(...").
std::vector<Call> ReadTrace(const std::string& file) {
    std::ifstream in(file);
    std::vector<Call> calls;
    std::string line, first_pid;
    while (std::getline(in, line)) {
        const size_t space = line.find(' '), paren = line.find('(');
        if (space == std::string::npos || paren == std::string::npos || paren < space) continue;
        const std::string pid = line.substr(0, space);
        if (first_pid.empty()) first_pid = pid;
        if (pid != first_pid) continue;
        const size_t name = line.find_first_not_of(' ', space);  // short ids are padded
        Call c{line.substr(name, paren - name), ""};
        const size_t quote = line.find('"', paren);
        if (quote != std::string::npos) {
            c.path = line.substr(quote + 1, line.find('"', quote + 1) - quote - 1);
        }
        calls.push_back(c);
    }
    return calls;
}

// Where a run is killed: at the entry of the `when`th call named `name`
// (of those on `path`, when a path is given), so that every call before it
// has been made and it has not.
struct KillPoint {
    std::string what;
    std::string name, path;
    int when = 0;
    bool saved = false;   // the save's rename has been made
    bool hidden = false;  // the hidden file is there (made, not yet renamed)
};

class SaveSafetyScenario : public scenario::EditorRun {
protected:
    // Loads `name` by the load box's field, toggles its pixel (0, 0) and
    // saves it back with Save As.
    std::string LoadToggleSave(const std::string& name, const Document& d) const {
        return at.Load() + scenario::Places::Type(name) + "key Enter\n" +
               (d.Pixel(0, 0) ? "rclick " : "click ") + at.AtCell(d, 0, 0) + "\n" + at.SaveAs() + at.SaveOk();
    }
    static Document Toggled(Document d) {
        d.Set(0, 0, !d.Pixel(0, 0));
        return d;
    }
    // The drive's files, hidden files of unfinished writes apart.
    std::map<std::string, std::string> Files() const {
        std::map<std::string, std::string> files = Tree(run.Dir());
        std::erase_if(files, [](const auto& f) { return IsTemp(f.first); });
        return files;
    }
    static bool IsTemp(const std::string& path) {
        return std::filesystem::path(path).filename().string().starts_with(TEMP_PREFIX);
    }
    int Temps() const {
        int n = 0;
        for (const auto& e : std::filesystem::recursive_directory_iterator(run.Dir())) n += IsTemp(e.path());
        return n;
    }
    // The kill points of a save of `target` (a host path), read from a
    // traced run of it: before the save opens the file, after that open,
    // after the hidden file is made, after the copy is read, after each
    // write, the cut, the flush, the bits, the rename and the folder's flush.
    static std::vector<KillPoint> KillPoints(const std::vector<Call>& calls, const std::string& target) {
        size_t temp = calls.size();
        for (size_t i = 0; i < calls.size(); ++i)
            if (calls[i].name == "openat" && IsTemp(calls[i].path)) temp = i;
        if (temp == calls.size()) return {};
        const auto count = [&](size_t upto, const std::string& name, const std::string& path) {
            int n = 0;
            for (size_t i = 0; i <= upto; ++i) n += calls[i].name == name && (path.empty() || calls[i].path == path);
            return n;
        };
        const auto next = [&](size_t from, const std::string& name, const std::string& path, int nth) {
            for (size_t i = from; i < calls.size(); ++i)
                if (calls[i].name == name && (path.empty() || calls[i].path == path) && --nth == 0) return i;
            return calls.size();
        };
        size_t open = temp;
        while (open > 0 && !(calls[open].name == "openat" && calls[open].path == target)) --open;
        const size_t stat = next(open, "newfstatat", target, 1);
        const size_t rename = next(temp, "rename", "", 1);
        struct Step {
            const char* what;
            size_t at;
            bool by_path;
        };
        const Step steps[] = {
            {"before the save's open", open, true},
            {"after the open", stat, true},
            {"after the hidden file is made", next(temp, "openat", target, 1), true},
            {"after the copy is read", next(temp, "write", "", 1), false},
            {"after the copy is written", next(temp, "write", "", 2), false},
            {"after the document is written", next(temp, "ftruncate", "", 1), false},
            {"after the cut", next(temp, "fsync", "", 1), false},
            {"after the flush", next(temp, "fchown", "", 1), false},
            {"after the bits", rename, false},
            {"after the rename and the folder's open", next(temp, "fsync", "", 2), false},
            {"after the folder's flush", next(temp, "exit_group", "", 1), false},
        };
        std::vector<KillPoint> points;
        for (const Step& s : steps) {
            if (s.at >= calls.size()) return {};
            const std::string path = s.by_path ? target : "";
            points.push_back({s.what, calls[s.at].name, path, count(s.at, calls[s.at].name, path), s.at > rename,
                              s.at > temp && s.at <= rename});
        }
        return points;
    }
};

// The program is killed at each step of a save over an existing document:
// the document is then the whole old one or the whole new one, no other file
// changed, and a hidden file left by the killed run is cleared by the next,
// which saves and loads as ever.
TEST_P(SaveSafetyScenario, AKilledSaveLeavesTheOldOrTheNewDocumentWhole) {
    const std::string house = scenario::Sample("house.ico");
    const Document old_doc = Document::Of(house), new_doc = Toggled(old_doc);
    const std::map<std::string, std::string> initial = {{"house.ico", house}, {"notes.txt", "notes"},
                                                        {"icons/smile.ico", scenario::Sample("smile.ico")}};
    const auto fresh = [&] {
        std::filesystem::remove_all(run.Dir());
        std::filesystem::create_directory(run.Dir());
        for (const auto& [name, bytes] : initial) run.WriteFile(name, bytes);
    };
    const std::string target = run.Dir() + "/house.ico";
    const std::string script = LoadToggleSave("house.ico", old_doc);
    // The checked build's leak check stops the program's threads with
    // ptrace, which a traced program does not allow: it is left out here.
    const char* sanitizer = std::getenv("ASAN_OPTIONS");
    run.SetEnv("ASAN_OPTIONS", std::string(sanitizer != nullptr && *sanitizer != 0 ? std::string(sanitizer) + ":" : "") +
                                   "detect_leaks=0");

    fresh();
    run.SetWrapper({STRACE, "-f", "-qq", "-o", run.Root() + "/trace.txt", "-e",
                    "trace=openat,write,ftruncate,fsync,fchown,rename,newfstatat,exit_group"});
    RunResult r = run.Run(script);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    ASSERT_EQ(run.ReadFile("house.ico"), new_doc.File());
    const std::vector<KillPoint> points = KillPoints(ReadTrace(run.Root() + "/trace.txt"), target);
    ASSERT_EQ(points.size(), 11u) << "the traced save did not make the host calls looked for";

    int passed = 0;
    for (const KillPoint& k : points) {
        SCOPED_TRACE(k.what + " (" + k.name + " #" + std::to_string(k.when) + ")");
        fresh();
        const std::string trace = run.Root() + "/kill.txt";
        std::vector<std::string> wrapper = {STRACE, "-f", "-qq", "-o", trace};
        if (!k.path.empty()) wrapper.insert(wrapper.end(), {"-P", k.path});
        wrapper.insert(wrapper.end(), {"-e", "trace=" + k.name, "-e",
                                       "inject=" + k.name + ":signal=KILL:when=" + std::to_string(k.when)});
        run.SetWrapper(wrapper);
        r = run.Run(script);
        EXPECT_TRUE(r.signal == SIGKILL || r.exit_code == 128 + SIGKILL) << "not killed: " << r.exit_code << r.err;
        // Killed where meant: the traced calls (those on the path, when one
        // is given) number exactly `when`, the last one never made.
        int traced = 0;
        for (const Call& c : ReadTrace(trace)) traced += c.name == k.name;
        EXPECT_EQ(traced, k.when);
        std::map<std::string, std::string> expected = initial;
        expected["house.ico"] = k.saved ? new_doc.File() : house;
        EXPECT_EQ(Files(), expected);
        EXPECT_EQ(Temps(), k.hidden ? 1 : 0);

        // The next run clears what the killed one left, saves and loads.
        const Document now = k.saved ? new_doc : old_doc;
        run.SetWrapper({});
        r = run.Run(LoadToggleSave("house.ico", now));
        EXPECT_EQ(r.exit_code, 0) << r.err;
        expected["house.ico"] = Toggled(now).File();
        EXPECT_EQ(Files(), expected);
        EXPECT_EQ(Temps(), 0);
        passed += !HasFailure();
    }
    RecordProperty("kill_points_passed", passed);
    std::printf("%s: %d of %zu kill points passed\n", GetParam().adapter, passed, points.size());
}

// What a file was besides its bytes stays through a save: a private file
// stays private, a user's files of any name stay, a link is followed and
// stays a link, and a link leading outside the drives is never written
// through (the save fails and the link and its target stay as they were).
TEST_P(SaveSafetyScenario, ASaveKeepsBitsLinksAndTheUsersOtherFiles) {
    const std::string house = scenario::Sample("house.ico"), smile = scenario::Sample("smile.ico");
    run.WriteFile("private.ico", house);
    std::filesystem::permissions(run.Dir() + "/private.ico", std::filesystem::perms::owner_read |
                                                                 std::filesystem::perms::owner_write);
    run.WriteFile("PIXWSAVE.$$$", "the user's own");
    run.WriteFile("PIXWOLD.$$$", "the user's too");
    run.WriteFile("icons/real.ico", smile);
    std::filesystem::create_symlink("icons/real.ico", run.Dir() + "/link.ico");
    const std::string outside = run.Root() + "/outside.ico";
    std::ofstream(outside, std::ios::binary) << house;
    std::filesystem::create_symlink(outside, run.Dir() + "/out.ico");
    const Document h = Document::Of(house), s = Document::Of(smile);

    // The link outside: loaded under another name, then saved as "out".
    const RunResult r = run.Run(LoadToggleSave("private.ico", h) + LoadToggleSave("link.ico", s) + at.SaveAs() +
                                scenario::Places::Keys("Backspace", 8) + scenario::Places::Type("out") +
                                at.SaveOk() + "shot refused.png\nkey Enter\n" + at.SaveCancel());
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(run.ReadFile("private.ico"), Toggled(h).File());
    EXPECT_EQ(std::filesystem::status(run.Dir() + "/private.ico").permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(run.ReadFile("PIXWSAVE.$$$"), "the user's own");
    EXPECT_EQ(run.ReadFile("PIXWOLD.$$$"), "the user's too");
    EXPECT_TRUE(std::filesystem::is_symlink(run.Dir() + "/link.ico"));
    EXPECT_EQ(run.ReadFile("icons/real.ico"), Toggled(s).File());
    EXPECT_TRUE(std::filesystem::is_symlink(run.Dir() + "/out.ico"));
    EXPECT_EQ(std::filesystem::read_symlink(run.Dir() + "/out.ico"), outside);
    std::ifstream in(outside, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), house);
    EXPECT_TRUE(at.BoxShows(run.Shot("refused.png"), {"        Save File Error"}));
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(run.Dir()))
        if (e.path().extension() != ".png") names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"PIXWOLD.$$$", "PIXWSAVE.$$$", "icons", "link.ico", "out.ico",
                                               "private.ico"}));
}

// Where no hidden file can be made beside the file (a folder the user may
// not write) or the file has a second name, the save writes in place, as
// DOS does, and cuts the file at the document's end. The folder's case is
// run as a user who is not root (root writes any folder): nobody.
TEST_P(SaveSafetyScenario, AFileInAReadOnlyFolderOrWithTwoNamesIsSavedInPlace) {
    const std::string house = scenario::Sample("house.ico"), smile = scenario::Sample("smile.ico");
    const Document h = Document::Of(house), s = Document::Of(smile);
    const std::string note(40, 'x');  // bytes after the rows travel with the document
    run.WriteFile("locked/doc.ico", house + note);
    run.WriteFile("one.ico", smile);
    std::filesystem::create_hard_link(run.Dir() + "/one.ico", run.Dir() + "/two.ico");
    const auto ino = [&](const std::string& name) {
        struct stat info {};
        stat((run.Dir() + "/" + name).c_str(), &info);
        return info.st_ino;
    };
    const ino_t doc_ino = ino("locked/doc.ico"), one_ino = ino("one.ico");
    std::string script = LoadToggleSave("one.ico", s);
    if (geteuid() == 0) {
        // The run's folders are the test's (root's) own: nobody may enter
        // them, write the document and the file of two names, not the
        // locked folder.
        using std::filesystem::perms;
        std::filesystem::permissions(run.Root(), perms::owner_all | perms::group_read | perms::group_exec |
                                                     perms::others_read | perms::others_exec);
        std::filesystem::permissions(run.Dir(), perms::all);
        std::filesystem::permissions(run.Dir() + "/locked", perms::owner_all | perms::group_read |
                                                                perms::group_exec | perms::others_read |
                                                                perms::others_exec);
        for (const char* f : {"locked/doc.ico", "one.ico"})
            std::filesystem::permissions(run.Dir() + "/" + f, perms::all & ~(perms::owner_exec | perms::group_exec | perms::others_exec));
        if (access(PW_BINARY_DIR, R_OK | X_OK) != 0) GTEST_SKIP() << "the build folder cannot be read";
        run.SetWrapper({"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
        script += LoadToggleSave("locked\\doc.ico", h);
    } else {
        // Already a user who is not root: the folder is simply made read-only.
        std::filesystem::permissions(run.Dir() + "/locked", std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::remove);
        script += LoadToggleSave("locked\\doc.ico", h);
    }
    const RunResult r = run.Run(script);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(run.ReadFile("locked/doc.ico"), Toggled(h).File() + note);
    EXPECT_EQ(ino("locked/doc.ico"), doc_ino);
    EXPECT_EQ(run.ReadFile("one.ico"), Toggled(s).File());
    EXPECT_EQ(run.ReadFile("two.ico"), Toggled(s).File());
    EXPECT_EQ(ino("one.ico"), one_ino);
    EXPECT_EQ(ino("two.ico"), one_ino);
    EXPECT_EQ(Temps(), 0);
}

// A write that comes short (a lowered file-size limit stands for a full
// disk) leaves the old file byte for byte.
TEST_P(SaveSafetyScenario, AShortWriteLeavesTheOldFileByteForByte) {
    const std::string big = scenario::Sample("house.ico");
    run.WriteFile("big.ico", big);
    run.WriteFile("other.txt", "other");
    const Document d = Document::Of(big);
    const std::map<std::string, std::string> before = Files();
    ::signal(SIGXFSZ, SIG_IGN);  // kept through the program's start: the write comes short instead
    run.SetWrapper({"/usr/bin/prlimit", "--fsize=" + std::to_string(big.size() / 2), "--"});
    // No screenshot: it could not be written either.
    const RunResult r = run.Run(LoadToggleSave("big.ico", d) + "key Enter\n" + at.SaveCancel());
    ::signal(SIGXFSZ, SIG_DFL);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(Files(), before);
    EXPECT_EQ(Temps(), 0);
    // The same run without the limit saves: the script did reach the save.
    run.SetWrapper({});
    ASSERT_EQ(run.Run(LoadToggleSave("big.ico", d) + "key Enter\n" + at.SaveCancel()).exit_code, 0);
    EXPECT_EQ(run.ReadFile("big.ico"), Toggled(d).File());
}

INSTANTIATE_TEST_SUITE_P(Screens, SaveSafetyScenario, testing::ValuesIn(scenario::SCREENS), scenario::ScreenName);

}  // namespace
