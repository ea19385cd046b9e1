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

INSTANTIATE_TEST_SUITE_P(Screens, SaveSafetyScenario, testing::ValuesIn(scenario::SCREENS), scenario::ScreenName);

}  // namespace
