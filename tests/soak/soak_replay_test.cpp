// The soak's regression cases: every script of tests/soak/cases/ (a failing
// random run, reduced to the few lines that still failed) is replayed on the
// soak's drive tree (tests/soak/tree.txt) with the settings its header names.
// Each must end with the exit code its header expects, with nothing on
// standard error from a sanitizer, and leave every file it had no business
// writing as it was: read-only files, files that are not documents, and
// directories.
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

struct Entry {
    bool directory;
    bool writable;
    std::string bytes;
};

std::map<std::string, Entry> Snapshot(const std::string& root) {
    std::map<std::string, Entry> out;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        const std::string rel = fs::relative(e.path(), root).string();
        const bool dir = e.is_directory();
        const bool writable = (e.status().permissions() & fs::perms::owner_write) != fs::perms::none;
        out[rel] = {dir, writable, dir ? "" : Slurp(e.path())};
    }
    return out;
}

// A whole icon document, as a save writes one: two header bytes and at least
// the rows they promise. The save box takes any name its field ends up
// holding, so the name tells nothing; the hidden file of a write never stays.
bool IsSaved(const std::string& rel, const std::string& bytes) {
    if (fs::path(rel).filename().string().starts_with(".pixwright-save-") || bytes.size() < 2) return false;
    const auto width = static_cast<uint8_t>(bytes[0]), height = static_cast<uint8_t>(bytes[1]);
    return 2 + static_cast<size_t>(width) * height <= bytes.size();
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

TEST(SoakCases, EachReplaysToItsEndingWithoutReportsOrStrayWrites) {
    const std::vector<Case> cases = Cases();
    if (cases.empty()) GTEST_SKIP() << "no regression cases in tests/soak/cases";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramRun run;
        MakeTree(run);
        for (const auto& [name, value] : c.env) run.SetEnv(name, value);
        const auto before = Snapshot(run.Dir());
        const RunResult r = run.Run(c.script, 120);
        EXPECT_EQ(r.signal, 0) << r.err;
        EXPECT_EQ(r.exit_code, c.expect) << r.out << r.err;
        for (const char* report : {"AddressSanitizer", "LeakSanitizer", "runtime error:"})
            EXPECT_EQ(r.err.find(report), std::string::npos) << r.err;
        const auto after = Snapshot(run.Dir());
        for (const auto& [rel, was] : before) {
            const auto now = after.find(rel);
            ASSERT_NE(now, after.end()) << rel << " was removed";
            if (was.directory || !was.writable || now->second.directory || !IsSaved(rel, now->second.bytes)) {
                EXPECT_EQ(now->second.bytes, was.bytes) << rel << " changed";
            }
            EXPECT_EQ(now->second.writable, was.writable) << rel << " changed its mode";
        }
        for (const auto& [rel, now] : after) {
            if (!before.count(rel)) {
                EXPECT_TRUE(!now.directory && IsSaved(rel, now.bytes)) << rel << " appeared";
            }
        }
    }
}

}  // namespace
