// The soak's regression cases: every script of tests/soak/cases/ (a failing
// random run, reduced to the few lines that still failed, or a case kept by
// hand) is replayed on the soak's tree (tests/soak/tree.txt: drive C:, drive
// D:, a folder outside both that links lead to) with the settings its header
// names. Each must end by the program's own end with the exit code its
// header expects (a script that runs out ends with 4, its `end 4` line),
// with nothing on standard error from a sanitizer, and leave the tree as the
// soak's oracle demands: every entry keeps its type and mode, only documents
// in the drives change, and each only to what a save can write.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/scenario/program_run.h"

namespace {

namespace fs = std::filesystem;
using scenario::ProgramRun;
using scenario::RunResult;

const std::string SOAK_DIR = std::string(PW_SOURCE_DIR) + "/tests/soak";

std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> Split(const std::string& line, char sep) {
    std::vector<std::string> out;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, sep)) out.push_back(field);
    return out;
}

std::string FromHex(const std::string& hex) {
    std::string out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

// Builds the soak's drive tree in the run's drive C: (the same manifest the
// soak tool reads).
void MakeTree(ProgramRun& run) {
    std::istringstream manifest(Slurp(SOAK_DIR + "/tree.txt"));
    for (std::string line; std::getline(manifest, line);) {
        if (line.empty() || line[0] == '#') continue;
        const std::vector<std::string> f = Split(line, '\t');
        ASSERT_GE(f.size(), 2u) << line;
        const std::string& kind = f[0];
        const std::string& path = f[1];
        const std::string arg = f.size() > 2 ? f[2] : "";
        if (kind == "dir") {
            run.MakeDir(path);
            continue;
        }
        if (kind == "link") {
            const fs::path at = fs::path(run.Dir()) / path;
            fs::create_directories(at.parent_path());
            fs::create_symlink(arg, at);
            continue;
        }
        std::string bytes;
        if (kind == "copy" || kind == "ro") bytes = Slurp(std::string(PW_SOURCE_DIR) + "/" + arg);
        else if (kind == "hex" || kind == "rohex") bytes = FromHex(arg);
        else if (kind == "fill")
            for (int i = 0, n = std::stoi(arg); i < n; ++i) bytes.push_back(static_cast<char>((37 * i + 11) & 0xFF));
        else FAIL() << "unknown kind in tree.txt: " << line;
        run.WriteFile(path, bytes);
        if (kind == "ro" || kind == "rohex")
            fs::permissions(fs::path(run.Dir()) / path, fs::perms::owner_write | fs::perms::group_write |
                            fs::perms::others_write, fs::perm_options::remove);
    }
}

enum class Kind { File, Folder, Link, Other };
const char* const KIND_NAMES[] = {"file", "folder", "link", "other"};

struct Entry {
    Kind kind;
    fs::perms mode;
    std::string content;  // a file's bytes, a link's target
    bool operator==(const Entry&) const = default;
};

// Everything below the run's root but the host's own files (the script, what
// the program printed): drive C:, drive D:, the outside folder.
std::map<std::string, Entry> Snapshot(const std::string& root) {
    std::map<std::string, Entry> out;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        const std::string rel = fs::relative(e.path(), root).string();
        if (rel.find('/') == std::string::npos && !e.is_symlink() && !e.is_directory()) continue;
        Entry entry{Kind::Other, e.symlink_status().permissions(), ""};
        if (e.is_symlink()) entry = {Kind::Link, fs::perms::none, fs::read_symlink(e.path()).string()};
        else if (e.is_directory()) entry.kind = Kind::Folder;
        else if (e.is_regular_file()) entry = {Kind::File, entry.mode, Slurp(e.path())};
        out[rel] = entry;
    }
    return out;
}

constexpr size_t FILE_BUFF_SIZE = 3584;  // the most of a document a save writes

// What a save can write: a whole icon document (two header bytes, at least
// the rows they promise, at most FILE_BUFF_SIZE bytes) whose bytes after the
// rows are none (a new document) or those of a document with the same header
// that was there before (loaded, edited or cleared, saved: Clear keeps them).
bool Savable(const std::string& bytes, const std::vector<std::string>& sources) {
    if (bytes.size() < 2 || bytes.size() > FILE_BUFF_SIZE) return false;
    const size_t end = 2 + static_cast<size_t>(static_cast<uint8_t>(bytes[0])) * static_cast<uint8_t>(bytes[1]);
    if (end > bytes.size()) return false;
    const std::string tail = bytes.substr(end);
    if (tail.empty()) return true;
    for (const std::string& s : sources)
        if (s.size() >= end && s.compare(0, 2, bytes, 0, 2) == 0 &&
            s.substr(end, FILE_BUFF_SIZE - end) == tail)
            return true;
    return false;
}

bool InDrive(const std::string& rel) { return rel.rfind("c/", 0) == 0 || rel.rfind("d/", 0) == 0; }

bool SaveTemporary(const std::string& rel) {
    return fs::path(rel).filename().string().rfind(".pixwright-save-", 0) == 0;
}

struct Case {
    std::string name;
    std::string script;
    std::map<std::string, std::string> env;
    int expect = 0;
};

std::vector<Case> Cases() {
    std::vector<Case> out;
    const fs::path dir = SOAK_DIR + "/cases";
    if (!fs::is_directory(dir)) return out;
    for (const auto& e : fs::directory_iterator(dir)) {
        if (e.path().extension() != ".txt") continue;
        Case c;
        c.name = e.path().filename().string();
        c.script = Slurp(e.path());
        std::istringstream in(c.script);
        for (std::string line; std::getline(in, line);) {
            if (line.rfind("# env ", 0) == 0) {
                const size_t eq = line.find('=');
                c.env[line.substr(6, eq - 6)] = line.substr(eq + 1);
            } else if (line.rfind("# expect ", 0) == 0) {
                c.expect = std::stoi(line.substr(9));
            }
        }
        out.push_back(c);
    }
    std::sort(out.begin(), out.end(), [](const Case& a, const Case& b) { return a.name < b.name; });
    return out;
}

TEST(SoakCases, EachReplaysToTheProgramsOwnEndWithoutReportsOrStrayWrites) {
    const std::vector<Case> cases = Cases();
    ASSERT_FALSE(cases.empty()) << "no cases in tests/soak/cases";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramRun run;
        MakeTree(run);
        run.SetEnv("PIXWRIGHT_DRIVE_D", run.Root() + "/d");
        for (const auto& [name, value] : c.env) run.SetEnv(name, value);
        const auto before = Snapshot(run.Root());
        const RunResult r = run.Run(c.script, 120);
        EXPECT_EQ(r.signal, 0) << r.err;
        EXPECT_EQ(r.exit_code, c.expect) << "4: the script ran out while the program still ran\n" << r.out << r.err;
        for (const char* report : {"AddressSanitizer", "LeakSanitizer", "runtime error:"})
            EXPECT_EQ(r.err.find(report), std::string::npos) << r.err;
        const auto after = Snapshot(run.Root());
        std::vector<std::string> sources;
        for (const auto& [rel, was] : before)
            if (was.kind == Kind::File && InDrive(rel)) sources.push_back(was.content);
        auto saved = [&](const std::string& rel, const Entry& now) {
            return now.kind == Kind::File && InDrive(rel) && !SaveTemporary(rel) && Savable(now.content, sources);
        };
        for (const auto& [rel, was] : before) {
            const auto now = after.find(rel);
            ASSERT_NE(now, after.end()) << rel << " was removed";
            EXPECT_EQ(KIND_NAMES[static_cast<int>(now->second.kind)], std::string(KIND_NAMES[static_cast<int>(was.kind)]))
                << rel << " changed its type";
            if (now->second == was) continue;
            const bool writable = was.kind == Kind::File && (was.mode & fs::perms::owner_write) != fs::perms::none &&
                                  now->second.mode == was.mode;
            EXPECT_TRUE(writable && saved(rel, now->second)) << rel << " changed";
        }
        for (const auto& [rel, now] : after) {
            if (!before.count(rel)) {
                EXPECT_TRUE(saved(rel, now)) << rel << " appeared";
            }
        }
    }
}

}  // namespace
