// DOS over host directories: names and aliases, search, drives, directories,
// handles, the arena and the critical-error route.
//
// Sections, in order: names, search and drives; paths; handles, resources,
// delete and rename; the arena; the critical-error route; names that are not
// UTF-8; listings kept while the host changes the directory (new, gone,
// replaced and vanished files, vanished drives); new names in code page 866;
// the break flag and the vectors.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "machine/cpu.h"
#include "machine/dos.h"
#include "machine/machine.h"
#include "tests/machine/temp_drive.h"

namespace {

using namespace machine;

struct Found {
    std::string name;
    uint8_t attribute;
    bool operator==(const Found&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Found& f) {
    return os << f.name << "/" << std::hex << int(f.attribute);
}

class DosTest : public ::testing::Test {
protected:
    void SetUp() override { Boot(); }
    void Boot() {
        settings_ = Settings{};
        settings_.drives[2] = c_.path();
        Reset(settings_);
    }
    std::vector<Found> Find(const char* pattern, uint16_t attributes) {
        dos::FindRecord record{};
        dos::SetTransferAddress(&record);
        std::vector<Found> found;
        for (dos::Result r = dos::FindFirst(pattern, attributes); !r.carry; r = dos::FindNext())
            found.push_back({record.name, record.attribute});
        return found;
    }
    std::string ReadAll(const char* path) {
        dos::Result r = dos::Open(path, dos::ACCESS_READ);
        if (r.carry) return "<error " + std::to_string(r.ax) + ">";
        char buffer[256];
        dos::Result n = dos::Read(r.ax, buffer, sizeof buffer);
        dos::Close(r.ax);
        return std::string(buffer, n.ax);
    }
    std::string CurrentDir() {
        char buffer[dos::MAX_DIRECTORY_BYTES];
        dos::CurrentDirectory(0, buffer);
        return buffer;
    }

    TempDrive c_;
    Settings settings_;
};

TEST_F(DosTest, HostNamesGetStableUniqueAliases) {
    c_.Put("longfilename.ico", "1");
    c_.Put("longfile2.ico", "2");
    c_.Put("a.b.c", "3");
    c_.Put("UPPER.TXT", "4");
    c_.Put("upper.txt", "5");
    c_.Put("\xD1\x84\xD0\xB0\xD0\xB9\xD0\xBB.ico", "6");  // "файл.ico": shown in code page 866
    c_.Put("\xE6\x97\xA5\xE6\x9C\xAC.txt", "7");          // not in code page 866
    c_.Put("sp ace.txt", "8");
    c_.Put("ok.ico", "9");
    c_.Put("con.txt", "10");
    std::vector<Found> expected = {
        {"AB~1.C", 0}, {"CON~1.TXT", 0}, {"LONGFI~1.ICO", 0}, {"LONGFI~2.ICO", 0}, {"OK.ICO", 0},
        {"SPACE~1.TXT", 0}, {"UPPER.TXT", 0}, {"UPPER~1.TXT", 0}, {"__~1.TXT", 0},
        {"\x94\x80\x89\x8B.ICO", 0}};
    EXPECT_EQ(Find("*.*", 0x16), expected);
    EXPECT_EQ(Find("*.*", 0x16), expected);  // stable
    struct Case { const char* dos; const char* content; };
    const Case cases[] = {{"LONGFI~1.ICO", "2"}, {"longfi~2.ico", "1"}, {"ab~1.c", "3"},
                          {"UPPER.TXT", "4"}, {"upper~1.txt", "5"}, {"\xE4\xA0\xA9\xAB.ico", "6"},
                          {"__~1.TXT", "7"}, {"SpAcE~1.TxT", "8"}, {"Ok.Ico", "9"},
                          {"con~1.txt", "10"}, {"CON.TXT", "<error 5>"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dos);
        EXPECT_EQ(ReadAll(c.dos), c.content);
    }
    // A long name is never reachable by itself, only through its alias.
    EXPECT_TRUE(dos::Open("longfilename.ico", dos::ACCESS_READ).carry);
}

TEST_F(DosTest, SearchIsSortedWithDotsFirstAndAttributes) {
    c_.Dir("sub/inner");
    c_.Dir("sub/.git");
    c_.Put("sub/b.ico", "b");
    c_.Put("sub/a.ico", "a");
    c_.Put("sub/ro.ico", "r");
    c_.ReadOnly("sub/ro.ico");
    c_.Put("sub/.hidden", "h");
    c_.Put("sub/noext", "n");
    c_.Dir("zdir");
    struct Case { const char* pattern; uint16_t attributes; std::vector<Found> found; };
    const Case cases[] = {
        {"sub\\*.ico", 0x01, {{"A.ICO", 0}, {"B.ICO", 0}, {"RO.ICO", 1}}},
        {"sub\\*.*", 0x10, {{".", 0x10}, {"..", 0x10}, {"A.ICO", 0}, {"B.ICO", 0}, {"INNER", 0x10},
                            {"NOEXT", 0}, {"RO.ICO", 1}}},
        {"sub\\*", 0x10, {{".", 0x10}, {"..", 0x10}, {"INNER", 0x10}, {"NOEXT", 0}}},
        {"sub\\*.*", 0x12, {{".", 0x10}, {"..", 0x10}, {"A.ICO", 0}, {"B.ICO", 0}, {"GIT~1", 0x12},
                            {"HIDDEN~1", 0x02}, {"INNER", 0x10}, {"NOEXT", 0}, {"RO.ICO", 1}}},
        {"*.*", 0x10, {{"SUB", 0x10}, {"ZDIR", 0x10}}},  // no dots at the root
        {"C:\\SUB\\?.ICO", 0x00, {{"A.ICO", 0}, {"B.ICO", 0}}},
        {"sub\\x*.*", 0x10, {}},
        {"nodir\\*.*", 0x10, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(Find(c.pattern, c.attributes), c.found);
    }
    dos::FindRecord record{};
    dos::SetTransferAddress(&record);
    EXPECT_EQ(dos::FindFirst("nodir\\*.*", 0x10).ax, dos::ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(dos::FindFirst("sub\\x*.*", 0x10).ax, dos::ERROR_NO_MORE_FILES);
}

TEST_F(DosTest, DriveCountFollowsTheHighestMappedLetter) {
    TempDrive other;
    struct Case { int letter; uint8_t count; };
    const Case cases[] = {{-1, 3}, {0, 3}, {1, 3}, {4, 5}, {25, 26}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.letter);
        Settings s;
        s.drives[2] = c_.path();
        if (c.letter >= 0) s.drives[c.letter] = other.path();
        Reset(s);
        EXPECT_EQ(dos::SelectDisk(2), c.count);
        EXPECT_EQ(dos::CurrentDisk(), 2);
    }
    // With E: mapped, D: is an invalid drive: not selected, search fails.
    Settings s;
    s.drives[2] = c_.path();
    s.drives[4] = other.path();
    Reset(s);
    dos::SelectDisk(3);
    EXPECT_EQ(dos::CurrentDisk(), 2);
    EXPECT_EQ(dos::FindFirst("D:*.*", 0x10).ax, dos::ERROR_INVALID_DRIVE);
    other.Put("e.txt", "on e");
    dos::SelectDisk(4);
    EXPECT_EQ(dos::CurrentDisk(), 4);
    EXPECT_EQ(ReadAll("e.txt"), "on e");
    EXPECT_EQ(ReadAll("C:e.txt"), "<error 2>");
}

TEST_F(DosTest, PathsNeverLeaveTheDrive) {
    c_.Dir("one/two");
    c_.Put("one/two/f.txt", "deep");
    std::string outside = c_.path() + "-outside";
    std::filesystem::create_directories(outside);
    std::ofstream(outside + "/secret.txt") << "secret";
    std::filesystem::create_directory_symlink(outside, c_.Host("link"));
    std::filesystem::create_directory_symlink(c_.Host("one"), c_.Host("inlink"));
    c_.Put("...", "dots");
    std::string long_dir = "c:\\" + std::string(8, 'a');
    for (int k = 0; k < 9; ++k) long_dir += "\\" + std::string(8, 'a');  // 89 characters
    std::string deep = std::string(8, 'b');
    std::string host = "";
    for (int k = 0; k < 7; ++k) host += std::string(8, 'b') + "/";
    c_.Dir(host);  // 7 levels of 8: 62 characters below the root, fits
    c_.Dir(host + "cc");  // 65: beyond DOS's buffer

    struct Case { const char* path; bool ok; const char* after; };
    std::string deep7 = "\\" + host.substr(0, host.size() - 1);
    std::replace(deep7.begin(), deep7.end(), '/', '\\');
    std::string deep8 = deep7 + "\\cc";
    const Case cases[] = {
        {"one", true, "ONE"},
        {"two", true, "ONE\\TWO"},
        {"..\\..", true, ""},
        {"..", false, ""},
        {"\\..", false, ""},
        {"one\\..\\..", false, ""},
        {"...", false, ""},
        {"link", false, ""},
        {"inlink", true, "INLINK"},
        {"\\", true, ""},
        {"c:\\one\\two\\", true, "ONE\\TWO"},
        {"c:\\", true, ""},
        {long_dir.c_str(), false, ""},
        {deep7.c_str(), true, deep7.c_str() + 1},
        {"\\", true, ""},
        {deep8.c_str(), false, ""},
        {"", false, ""},
    };
    std::string expect_after;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        dos::Result r = dos::ChangeDirectory(c.path);
        EXPECT_EQ(!r.carry, c.ok);
        std::string after = c.after;
        std::transform(after.begin(), after.end(), after.begin(), ::toupper);
        if (c.ok) expect_after = after;
        EXPECT_EQ(CurrentDir(), expect_after);
    }
    EXPECT_EQ(ReadAll("\\one\\two\\F.TXT"), "deep");
    EXPECT_EQ(ReadAll("\\link\\secret.txt"), "<error 3>");
    EXPECT_TRUE(Find("*.*", 0x16).size() >= 1);
    for (const Found& f : Find("\\*.*", 0x16)) EXPECT_NE(f.name, "LINK");
    std::filesystem::remove_all(outside);
}

TEST_F(DosTest, OverlongPathsFailWithoutOverrun) {
    std::string path(200, 'a');
    EXPECT_TRUE(dos::Open(path.c_str(), dos::ACCESS_READ).carry);
    EXPECT_TRUE(dos::Create(path.c_str(), 0).carry);
    EXPECT_TRUE(dos::FindFirst(path.c_str(), 0x10).carry);
    EXPECT_TRUE(dos::ChangeDirectory(path.c_str()).carry);
    EXPECT_TRUE(dos::Create("waytoolongname.ico", 0).carry);
    EXPECT_FALSE(c_.Exists("waytoolongname.ico"));
}

TEST_F(DosTest, HandlesCreateOpenReadWriteSeek) {
    dos::Result h = dos::Create("new.dat", 0);
    ASSERT_FALSE(h.carry);
    EXPECT_GE(h.ax, 5);
    EXPECT_EQ(dos::Write(h.ax, "abcdefgh", 8).ax, 8);
    dos::Result end = dos::Seek(h.ax, 2, 0);
    EXPECT_EQ(end.ax, 8);
    EXPECT_EQ(end.dx, 0);
    dos::Seek(h.ax, 0, 3);
    EXPECT_EQ(dos::Write(h.ax, nullptr, 0).ax, 0);  // cuts the file here
    EXPECT_FALSE(dos::Close(h.ax).carry);
    EXPECT_EQ(dos::Close(h.ax).ax, dos::ERROR_INVALID_HANDLE);
    EXPECT_EQ(c_.Get("new.dat"), "abc");

    c_.Put("ro.txt", "keep");
    c_.ReadOnly("ro.txt");
    EXPECT_EQ(dos::Open("ro.txt", dos::ACCESS_READ_WRITE).ax, dos::ERROR_ACCESS_DENIED);
    EXPECT_EQ(dos::Create("ro.txt", 0).ax, dos::ERROR_ACCESS_DENIED);
    dos::Result ro = dos::Open("RO.TXT", dos::ACCESS_READ);
    ASSERT_FALSE(ro.carry);
    EXPECT_EQ(dos::Write(ro.ax, "x", 1).ax, dos::ERROR_ACCESS_DENIED);
    dos::Close(ro.ax);
    EXPECT_EQ(c_.Get("ro.txt"), "keep");

    dos::Result nul = dos::Open("nul", dos::ACCESS_READ_WRITE);
    ASSERT_FALSE(nul.carry);
    EXPECT_TRUE(dos::GetDeviceInfo(nul.ax).dx & dos::DEVICE_IS_CHARACTER);
    EXPECT_EQ(dos::Write(nul.ax, "xyz", 3).ax, 3);
    dos::Close(nul.ax);
    EXPECT_FALSE(dos::GetDeviceInfo(0).dx == 0);
    EXPECT_EQ(dos::Open("con", dos::ACCESS_READ_WRITE).ax, dos::ERROR_ACCESS_DENIED);

    // The handle table is finite: 15 files besides the five standard handles.
    std::vector<uint16_t> open;
    for (int k = 0; k < 20; ++k) {
        dos::Result r = dos::Open("new.dat", dos::ACCESS_READ);
        if (r.carry) {
            EXPECT_EQ(r.ax, dos::ERROR_TOO_MANY_OPEN_FILES);
            break;
        }
        open.push_back(r.ax);
    }
    EXPECT_EQ(open.size(), 15u);
    for (uint16_t handle : open) dos::Close(handle);
}

TEST_F(DosTest, ResourcesFallBackToTheDataDirectory) {
    TempDrive data;
    data.Put("stdarr.crs", "shape");
    settings_.resource_dir = data.path();
    Reset(settings_);
    EXPECT_EQ(ReadAll("STDARR.CRS"), "shape");
    EXPECT_EQ(ReadAll("c:\\stdarr.crs"), "<error 2>");  // only bare names
    // Read access only: asked for writing it is refused as a read-only file,
    // and a create makes a new file in the current directory.
    EXPECT_EQ(dos::Open("stdarr.crs", dos::ACCESS_READ_WRITE).ax, dos::ERROR_ACCESS_DENIED);
    EXPECT_EQ(dos::Open("stdarr.crs", dos::ACCESS_WRITE).ax, dos::ERROR_ACCESS_DENIED);
    EXPECT_EQ(dos::Open("nosuch.crs", dos::ACCESS_READ_WRITE).ax, dos::ERROR_FILE_NOT_FOUND);
    c_.Put("stdarr.crs", "local");
    EXPECT_EQ(ReadAll("stdarr.crs"), "local");  // the current directory first
}

TEST_F(DosTest, DeleteAndRenameActOnFilesOfTheirDriveOnly) {
    TempDrive data, d;
    data.Put("arrleft.icn", "resource");
    settings_.resource_dir = data.path();
    settings_.drives[3] = d.path();
    Reset(settings_);
    c_.Dir("sub");
    c_.Put("a.ico", "A");
    c_.Put("b.ico", "B");
    c_.Put("ro.ico", "R");
    c_.ReadOnly("ro.ico");
    c_.Put("longfilename.ico", "L");

    struct Case {
        const char* what;
        dos::Result result;
        uint16_t error;  // 0: success
    };
    const Case cases[] = {
        {"rename onto an existing name", dos::Rename("a.ico", "B.ICO"), dos::ERROR_ACCESS_DENIED},
        {"rename to another drive", dos::Rename("a.ico", "d:\\a.ico"), dos::ERROR_NOT_SAME_DEVICE},
        {"rename a missing file", dos::Rename("none.ico", "x.ico"), dos::ERROR_FILE_NOT_FOUND},
        {"rename a resource", dos::Rename("arrleft.icn", "x.icn"), dos::ERROR_FILE_NOT_FOUND},
        {"rename a directory", dos::Rename("sub", "sub2"), dos::ERROR_ACCESS_DENIED},
        {"rename to a device", dos::Rename("a.ico", "con"), dos::ERROR_ACCESS_DENIED},
        {"rename to a bad name", dos::Rename("a.ico", "a*.ico"), dos::ERROR_ACCESS_DENIED},
        {"rename into a missing directory", dos::Rename("a.ico", "nodir\\a.ico"), dos::ERROR_PATH_NOT_FOUND},
        {"delete a read-only file", dos::Delete("ro.ico"), dos::ERROR_ACCESS_DENIED},
        {"delete a missing file", dos::Delete("none.ico"), dos::ERROR_FILE_NOT_FOUND},
        {"delete a resource", dos::Delete("arrleft.icn"), dos::ERROR_FILE_NOT_FOUND},
        {"delete a directory", dos::Delete("sub"), dos::ERROR_ACCESS_DENIED},
        {"delete a device", dos::Delete("con"), dos::ERROR_ACCESS_DENIED},
        {"move into a subdirectory", dos::Rename("a.ico", "sub\\moved.ico"), 0},
        {"rename through an alias", dos::Rename("LONGFI~1.ICO", "short.ico"), 0},
        {"delete", dos::Delete("B.ICO"), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.result.carry, c.error != 0);
        if (c.error) {
            EXPECT_EQ(c.result.ax, c.error);
        }
    }
    EXPECT_EQ(c_.Get("sub/moved.ico"), "A");
    EXPECT_FALSE(c_.Exists("a.ico"));
    EXPECT_EQ(c_.Get("short.ico"), "L");
    EXPECT_FALSE(c_.Exists("longfilename.ico"));
    EXPECT_FALSE(c_.Exists("b.ico"));
    EXPECT_EQ(c_.Get("ro.ico"), "R");
    EXPECT_TRUE(c_.Exists("sub"));
    EXPECT_EQ(data.Get("arrleft.icn"), "resource");
}

TEST_F(DosTest, ArenaAllocatesFirstFitAndReportsLargest) {
    settings_.memory_kib = 1;  // 64 paragraphs
    Reset(settings_);
    dos::Result a = dos::Allocate(10), b = dos::Allocate(20), c = dos::Allocate(30);
    ASSERT_FALSE(a.carry || b.carry || c.carry);
    EXPECT_EQ(b.ax, a.ax + 10);
    EXPECT_EQ(c.ax, b.ax + 20);
    dos::Result full = dos::Allocate(5);
    EXPECT_TRUE(full.carry);
    EXPECT_EQ(full.ax, dos::ERROR_INSUFFICIENT_MEMORY);
    EXPECT_EQ(full.bx, 4);
    EXPECT_FALSE(dos::Release(b.ax).carry);
    EXPECT_EQ(dos::Release(b.ax).ax, dos::ERROR_INVALID_BLOCK);
    EXPECT_EQ(dos::Allocate(25).bx, 20);
    EXPECT_EQ(dos::Allocate(15).ax, b.ax);  // first fit: the freed hole
    EXPECT_EQ(dos::PointerSegment(dos::SegmentPointer(c.ax)), c.ax);
    EXPECT_EQ(dos::SegmentPointer(c.ax) - dos::SegmentPointer(a.ax), 30 * 16);
}

// Many blocks made and given back in any order land exactly where a plain
// first-fit walk from the arena's start puts them, and a failure reports the
// same largest gap (the allocator starts its walk after the packed blocks).
TEST_F(DosTest, ArenaMatchesAPlainFirstFitWalkUnderChurn) {
    settings_.memory_kib = 4;  // 256 paragraphs
    Reset(settings_);
    const uint16_t base = dos::Allocate(1).ax;  // the arena's first segment
    ASSERT_FALSE(dos::Release(base).carry);
    std::vector<int> owner(256, -1);  // paragraph -> block id
    std::vector<std::pair<uint16_t, uint16_t>> live;  // segment, paragraphs
    uint32_t seed = 12345;
    auto next = [&seed](uint32_t n) { seed = seed * 1103515245u + 12345u; return (seed >> 16) % n; };
    for (int step = 0; step < 4000; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        if (live.empty() || next(3) != 0) {
            const uint16_t want = static_cast<uint16_t>(1 + next(12));
            // The model: the first run of `want` free paragraphs, and the largest run.
            int at = -1, run = 0, largest = 0;
            for (int p = 0; p < 256; ++p) {
                run = owner[p] < 0 ? run + 1 : 0;
                largest = std::max(largest, run);
                if (at < 0 && run == want) at = p - want + 1;
            }
            const dos::Result r = dos::Allocate(want);
            if (at < 0) {
                ASSERT_TRUE(r.carry);
                ASSERT_EQ(r.bx, largest);
                continue;
            }
            ASSERT_FALSE(r.carry);
            ASSERT_EQ(r.ax, base + at);
            for (int p = at; p < at + want; ++p) owner[p] = step;
            live.push_back({r.ax, want});
        } else {
            const size_t i = next(static_cast<uint32_t>(live.size()));
            ASSERT_FALSE(dos::Release(live[i].first).carry);
            for (int p = 0; p < live[i].second; ++p) owner[live[i].first - base + p] = -1;
            live.erase(live.begin() + static_cast<long>(i));
        }
    }
}

// The critical-error route: A: without a diskette.
std::vector<uint8_t> g_answers;
std::vector<uint16_t> g_seen_ax;
std::string g_make_on_retry;
void CriticalRoutine() {
    g_seen_ax.push_back(regs.ax);
    uint8_t answer = g_answers.empty() ? 0 : g_answers.front();
    if (!g_answers.empty()) g_answers.erase(g_answers.begin());
    if (answer == 1 && !g_make_on_retry.empty()) {
        std::filesystem::create_directories(g_make_on_retry);
        std::ofstream(g_make_on_retry + "/icon.ico") << "i";
    }
    regs.ax = answer;
}

TEST_F(DosTest, DriveWithoutDisketteRaisesCriticalError) {
    TempDrive parent;
    struct Case {
        const char* name;
        int letter;
        bool mapped_later;
        std::vector<uint8_t> answers;
        bool ok;
        int raised;
    };
    const Case cases[] = {
        {"ignore", 0, false, {0}, false, 1},
        {"retry then ignore", 0, false, {1, 1, 0}, false, 3},
        {"retry after the diskette went in", 0, true, {1}, true, 1},
        {"b: ignore", 1, false, {0}, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string diskette = parent.Host(std::string("disk") + c.name[0] + std::to_string(c.answers.size()));
        settings_.drives[c.letter] = c.mapped_later ? diskette : "";
        Reset(settings_);
        SetVectorEntry(0x24, CriticalRoutine);
        g_answers = c.answers;
        g_seen_ax.clear();
        g_make_on_retry = c.mapped_later ? diskette : "";
        std::string pattern = std::string(1, static_cast<char>('A' + c.letter)) + ":*.*";
        dos::FindRecord record{};
        dos::SetTransferAddress(&record);
        dos::Result r = dos::FindFirst(pattern.c_str(), 0x10);
        EXPECT_EQ(r.carry, !c.ok);
        if (!c.ok) {
            EXPECT_EQ(r.ax, dos::ERROR_NOT_READY);
        }
        ASSERT_EQ(static_cast<int>(g_seen_ax.size()), c.raised);
        for (uint16_t ax : g_seen_ax) {
            EXPECT_EQ(ax & 0x8000, 0);  // a disk error
            EXPECT_EQ(ax & 0xFF, c.letter);
        }
    }
    // Every kind of access goes the same route; other drives never do.
    settings_.drives[0] = "";
    Reset(settings_);
    SetVectorEntry(0x24, CriticalRoutine);
    g_seen_ax.clear();
    g_answers.clear();
    g_make_on_retry.clear();
    EXPECT_TRUE(dos::Open("a:\\icon.ico", 0).carry);
    EXPECT_TRUE(dos::Create("a:icon.ico", 0).carry);
    EXPECT_TRUE(dos::ChangeDirectory("a:\\").carry);
    EXPECT_EQ(dos::SelectDisk(0), 3);  // selecting is no access
    EXPECT_EQ(dos::CurrentDisk(), 0);
    EXPECT_TRUE(dos::Open("x.ico", 0).carry);
    EXPECT_EQ(g_seen_ax.size(), 4u);
    EXPECT_TRUE(dos::Open("c:x.ico", 0).carry);
    EXPECT_EQ(g_seen_ax.size(), 4u);
}

// Host names that are not UTF-8, or whose UTF-8 hides a character behind an
// overlong form or a surrogate, are listed under an alias like any other name
// DOS cannot show: never dropped, never shown as the character they hide.
TEST_F(DosTest, NamesThatAreNotUtf8AreListedUnderAliases) {
    struct Case { const char* name; std::string host; const char* alias; };
    const Case cases[] = {
        {"latin-1", "caf\xE9.ico", "CAF_~1.ICO"},
        {"bare ff", "\xFF\xFE.ico", "__~2.ICO"},  // after the next: aliases follow host byte order
        {"overlong slash", "a\xC0\xAF" "b.txt", "A__B~1.TXT"},
        {"overlong A", "\xC1\x81.ico", "__~1.ICO"},
        {"surrogate", "\xED\xA0\x80.txt", "___~1.TXT"},
        {"cut off", "x\xE2\x82", "X__~1"},
    };
    std::vector<Found> expected;
    for (const Case& c : cases) {
        c_.Put(c.host, c.name);
        expected.push_back({c.alias, 0});
    }
    c_.Dir("\xD7\xD7");  // a directory with such a name
    c_.Put("\xD7\xD7/in.txt", "inside");
    expected.push_back({"__~1", 0x10});
    std::sort(expected.begin(), expected.end(), [](const Found& a, const Found& b) { return a.name < b.name; });
    EXPECT_EQ(Find("*.*", 0x16), expected);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadAll(c.alias), c.name);
    }
    // What the overlong and surrogate forms would decode to opens nothing.
    for (const char* hidden : {"A.ICO", "AB.TXT", "A\\B.TXT", "\\B.TXT"}) {
        SCOPED_TRACE(hidden);
        EXPECT_TRUE(dos::Open(hidden, dos::ACCESS_READ).carry);
    }
    ASSERT_FALSE(dos::ChangeDirectory("__~1").carry);
    EXPECT_EQ(CurrentDir(), "__~1");
    EXPECT_EQ(ReadAll("IN.TXT"), "inside");
    EXPECT_EQ(Find("*.*", 0x10), (std::vector<Found>{{".", 0x10}, {"..", 0x10}, {"IN.TXT", 0}}));
}

// Changes made on the host after a listing are seen at the next look; the
// program's own creations at once, under the names it gave them; DOS names
// of files that stay do not move, and an alias is never handed to another
// file.
TEST_F(DosTest, ListingFollowsChangesAndKeepsNames) {
    c_.Put("longfilename.ico", "1");
    c_.Put("keep.ico", "k");
    EXPECT_EQ(Find("*.ico", 0), (std::vector<Found>{{"KEEP.ICO", 0}, {"LONGFI~1.ICO", 0}}));

    c_.Put("longfilea.ico", "a");  // sorts before the first, yet gets the next alias
    c_.Put("late.ico", "late");
    std::filesystem::remove(c_.Host("keep.ico"));
    EXPECT_EQ(ReadAll("LATE.ICO"), "late");
    EXPECT_EQ(ReadAll("KEEP.ICO"), "<error 2>");
    EXPECT_EQ(Find("*.ico", 0), (std::vector<Found>{{"LATE.ICO", 0}, {"LONGFI~1.ICO", 0}, {"LONGFI~2.ICO", 0}}));
    EXPECT_EQ(ReadAll("LONGFI~1.ICO"), "1");
    EXPECT_EQ(ReadAll("LONGFI~2.ICO"), "a");

    // A gone file's alias stays its own: a newcomer gets a fresh one.
    std::filesystem::remove(c_.Host("longfilename.ico"));
    c_.Put("longfileb.ico", "b");
    EXPECT_EQ(ReadAll("LONGFI~1.ICO"), "<error 2>");
    EXPECT_EQ(ReadAll("LONGFI~3.ICO"), "b");
    // Coming back, a file takes its old alias again while it is free.
    c_.Put("longfilename.ico", "back");
    EXPECT_EQ(ReadAll("LONGFI~1.ICO"), "back");

    // The program's own file: seen at once, by the name it was created with,
    // even where a gone file's 8.3 name was.
    c_.Put("NEW.ICO", "old");
    EXPECT_EQ(ReadAll("new.ico"), "old");
    std::filesystem::remove(c_.Host("NEW.ICO"));
    for (const char* name : {"new.ico", "fresh.ico"}) {
        SCOPED_TRACE(name);
        dos::Result h = dos::Create(name, 0);
        ASSERT_FALSE(h.carry);
        dos::Write(h.ax, name, 3);
        dos::Close(h.ax);
    }
    EXPECT_EQ(ReadAll("NEW.ICO"), "new");
    EXPECT_EQ(ReadAll("FRESH.ICO"), "fre");
    std::vector<Found> all = Find("*.ico", 0);
    std::set<std::string> unique;
    for (const Found& f : all) unique.insert(f.name);
    EXPECT_EQ(unique.size(), all.size());
    EXPECT_EQ(all.size(), 6u);
}

// Sizes, times and write permission change without the directory changing,
// so a listing that is kept must not keep them.
TEST_F(DosTest, SizesAndPermissionsAreNeverStale) {
    c_.Put("grow.ico", "ab");
    dos::FindRecord record{};
    dos::SetTransferAddress(&record);
    ASSERT_FALSE(dos::FindFirst("grow.ico", 0).carry);
    EXPECT_EQ(record.size, 2u);
    c_.Put("grow.ico", "abcdef");
    c_.ReadOnly("grow.ico");
    ASSERT_FALSE(dos::FindFirst("grow.ico", 0).carry);
    EXPECT_EQ(record.size, 6u);
    EXPECT_EQ(record.attribute, dos::ATTR_READ_ONLY);
    EXPECT_EQ(dos::Open("grow.ico", dos::ACCESS_READ_WRITE).ax, dos::ERROR_ACCESS_DENIED);
}

// A search goes on by name, so a directory that changes under it neither
// repeats nor skips the entries that stay, and never fails.
TEST_F(DosTest, SearchSurvivesChangesBetweenSteps) {
    for (const char* name : {"a.ico", "b.ico", "c.ico", "d.ico"}) c_.Put(name, name);
    dos::FindRecord record{};
    dos::SetTransferAddress(&record);
    std::vector<std::string> seen;
    ASSERT_FALSE(dos::FindFirst("*.ico", 0).carry);
    seen.push_back(record.name);
    ASSERT_FALSE(dos::FindNext().carry);
    seen.push_back(record.name);
    // The host drops one that was given and one still to come, and adds one;
    // a look at the directory in between lists it again.
    std::filesystem::remove(c_.Host("a.ico"));
    std::filesystem::remove(c_.Host("c.ico"));
    c_.Put("bb.ico", "bb");
    EXPECT_EQ(ReadAll("bb.ico"), "bb");
    for (dos::Result r = dos::FindNext(); !r.carry; r = dos::FindNext()) seen.push_back(record.name);
    EXPECT_EQ(seen, (std::vector<std::string>{"A.ICO", "B.ICO", "BB.ICO", "D.ICO"}));
    EXPECT_EQ(dos::FindNext().ax, dos::ERROR_NO_MORE_FILES);
}

// A listing old enough to be trusted is kept until the directory's stamps
// move; then the change is seen as well. A symbolic link in a kept listing
// is checked at every look: what it points to can leave the drive while its
// own directory stays as it was.
TEST_F(DosTest, KeptListingSeesLaterHostChanges) {
    c_.Put("first.ico", "1");
    c_.Put("gone.ico", "g");
    c_.Put("sub/x/in.txt", "inside");
    std::filesystem::create_directory_symlink(c_.Host("sub/x"), c_.Host("hop"));
    std::string outside = c_.path() + "-outside";
    std::filesystem::create_directories(outside);
    std::ofstream(outside + "/in.txt") << "secret";
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));  // past the time stamps' doubt
    EXPECT_EQ(Find("*.ico", 0), (std::vector<Found>{{"FIRST.ICO", 0}, {"GONE.ICO", 0}}));
    EXPECT_EQ(Find("*.ico", 0), (std::vector<Found>{{"FIRST.ICO", 0}, {"GONE.ICO", 0}}));
    EXPECT_EQ(ReadAll("hop\\in.txt"), "inside");
    EXPECT_EQ(Find("h*.*", 0x10), (std::vector<Found>{{"HOP", 0x10}}));

    std::filesystem::remove_all(c_.Host("sub/x"));
    std::filesystem::create_directory_symlink(outside, c_.Host("sub/x"));
    EXPECT_EQ(ReadAll("hop\\in.txt"), "<error 3>");
    EXPECT_EQ(Find("h*.*", 0x10), std::vector<Found>{});

    c_.Put("second.ico", "2");
    std::filesystem::rename(c_.Host("gone.ico"), c_.Host("moved.ico"));
    EXPECT_EQ(Find("*.ico", 0), (std::vector<Found>{{"FIRST.ICO", 0}, {"MOVED.ICO", 0}, {"SECOND.ICO", 0}}));
    EXPECT_EQ(ReadAll("second.ico"), "2");
    std::filesystem::remove_all(outside);
}

// A mapped drive whose directory went away, or was replaced by a file, is a
// drive fault like a drive without a diskette; a directory that cannot be
// read lists as empty. Nothing crashes and nothing reaches outside.
TEST_F(DosTest, VanishedDriveDirectoryIsADriveFault) {
    TempDrive parent;
    const std::string d = parent.Host("d");
    std::filesystem::create_directories(d + "/sub");
    std::ofstream(d + "/sub/f.ico") << "f";
    settings_.drives[3] = d;
    Reset(settings_);
    SetVectorEntry(0x24, CriticalRoutine);
    g_make_on_retry.clear();
    ASSERT_FALSE(dos::ChangeDirectory("d:\\sub").carry);
    EXPECT_EQ(ReadAll("d:f.ico"), "f");

    struct Case { const char* name; bool file_instead; };
    for (const Case& c : {Case{"removed", false}, Case{"a file instead", true}}) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(d);
        if (c.file_instead) std::ofstream(d) << "not a directory";
        g_seen_ax.clear();
        g_answers = {0, 0, 0, 0};
        dos::FindRecord record{};
        dos::SetTransferAddress(&record);
        EXPECT_EQ(dos::FindFirst("d:*.*", 0x10).ax, dos::ERROR_NOT_READY);
        EXPECT_EQ(dos::Open("d:f.ico", dos::ACCESS_READ).ax, dos::ERROR_NOT_READY);
        EXPECT_EQ(dos::Create("d:\\new.ico", 0).ax, dos::ERROR_NOT_READY);
        EXPECT_TRUE(dos::ChangeDirectory("d:\\").carry);
        ASSERT_EQ(g_seen_ax.size(), 4u);
        for (uint16_t ax : g_seen_ax) EXPECT_EQ(ax & 0xFF, 3);
        EXPECT_FALSE(std::filesystem::exists(d + "/new.ico"));
        std::filesystem::remove_all(d);
    }
    // Back again: Retry finds it, and the drive's directories work again.
    std::filesystem::create_directories(d + "/sub");
    std::ofstream(d + "/sub/f.ico") << "again";
    EXPECT_EQ(ReadAll("d:f.ico"), "again");
    EXPECT_EQ(ReadAll("c:nothing.ico"), "<error 2>");

    // A directory below the root that cannot be read (only a user who is not
    // the superuser can be kept out).
    if (geteuid() != 0) {
        c_.Dir("locked");
        c_.Put("locked/x.ico", "x");
        chmod(c_.Host("locked").c_str(), 0);
        EXPECT_EQ(Find("c:\\locked\\*.*", 0x10), std::vector<Found>{});
        EXPECT_EQ(ReadAll("c:\\locked\\x.ico"), "<error 3>");
        chmod(c_.Host("locked").c_str(), 0755);
    }
}

TEST_F(DosTest, NewNamesInCodePage866BecomeUtf8HostNames) {
    dos::Result h = dos::Create("\x88\x8A\xAE\xAD\xAA\xA0.ico", 0);  // "Иконка.ico"
    ASSERT_FALSE(h.carry);
    dos::Write(h.ax, "k", 1);
    dos::Close(h.ax);
    EXPECT_EQ(c_.Get("\xD0\x98\xD0\x9A\xD0\xBE\xD0\xBD\xD0\xBA\xD0\xB0.ico"), "k");
    EXPECT_EQ(ReadAll("\x88\x8A\x8E\x8D\x8A\x80.ICO"), "k");  // and opens in any case
}

// Programs replace a file by writing a new one and renaming it into the old
// one's place, or by deleting the old one and creating it again: the file
// stays under its host name, whatever DOS name it was reached by.
TEST_F(DosTest, AFileReplacedByItsProgramKeepsItsHostName) {
    struct Case {
        const char* what;
        std::string host;
        const char* dos;
        bool by_rename;  // else deleted and created again
    };
    const Case cases[] = {
        {"a long name, renamed into place", "my long name.ico", "mylong~1.ico", true},
        {"a mixed-case name, renamed into place", "House.ICO", "house.ico", true},
        {"a Cyrillic name, renamed into place", "\xD0\x81\xD0\xB6.ico", "\xF1\xA6.ico", true},
        {"a long name, deleted and created again", "another long one.ico", "anothe~1.ico", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c_.Put(c.host, "old");
        ASSERT_EQ(ReadAll(c.dos), "old");
        if (c.by_rename) {
            dos::Result h = dos::Create("scratch.$$$", 0);
            ASSERT_FALSE(h.carry);
            dos::Write(h.ax, "new", 3);
            dos::Close(h.ax);
            ASSERT_FALSE(dos::Rename(c.dos, "aside.$$$").carry);
            ASSERT_FALSE(dos::Rename("scratch.$$$", c.dos).carry);
            ASSERT_FALSE(dos::Delete("aside.$$$").carry);
        } else {
            ASSERT_FALSE(dos::Delete(c.dos).carry);
            dos::Result h = dos::Create(c.dos, 0);
            ASSERT_FALSE(h.carry);
            dos::Write(h.ax, "new", 3);
            dos::Close(h.ax);
        }
        EXPECT_EQ(c_.Get(c.host), "new");
        EXPECT_EQ(ReadAll(c.dos), "new");
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(c_.path())) names.push_back(e.path().filename());
        EXPECT_EQ(names, std::vector<std::string>{c.host});
        std::filesystem::remove(c_.Host(c.host));
    }
    // A name the host took away is not handed back: the program's new file
    // is named as the program names it.
    c_.Put("Gone.ICO", "x");
    ASSERT_EQ(ReadAll("gone.ico"), "x");
    std::filesystem::remove(c_.Host("Gone.ICO"));
    dos::Result h = dos::Create("gone.ico", 0);
    ASSERT_FALSE(h.carry);
    dos::Close(h.ax);
    EXPECT_TRUE(std::filesystem::exists(c_.Host("gone.ico")));
}

TEST_F(DosTest, BreakFlagAndVectors) {
    dos::SetBreakFlag(0);
    EXPECT_EQ(dos::GetBreakFlag(), 0);
    dos::SetBreakFlag(5);
    EXPECT_EQ(dos::GetBreakFlag(), 1);
    InterruptHandler h = [] {};
    dos::SetVector(0x23, h);
    EXPECT_EQ(dos::GetVector(0x23), h);
    EXPECT_NE(dos::GetVector(0x08), nullptr);
}

}  // namespace
