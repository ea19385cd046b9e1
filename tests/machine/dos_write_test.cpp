// Writes through the stand-in DOS change a file on the host disk at once and
// whole: nothing shows on the disk until the close, the old file's bits,
// owner, links and other names stay, a failed or short write keeps the old
// file byte for byte, and the hidden files of writes are never listed.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "machine/dos.h"
#include "machine/machine.h"
#include "tests/machine/temp_drive.h"

namespace {

using namespace machine;

constexpr char TEMP_PREFIX[] = ".pixwright-save-";

class DosWriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        Settings s;
        s.drives[2] = c_.path();
        Reset(s);
    }
    // Host names of the drive's top folder (hidden ones too), sorted.
    std::vector<std::string> HostNames(const std::string& dir = "") const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(c_.Host(dir))) names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
    int Temps() const {
        int n = 0;
        for (const std::string& name : HostNames()) n += name.starts_with(TEMP_PREFIX);
        return n;
    }
    // Every DOS name the folder lists, hidden and system entries included.
    std::vector<std::string> Listed() {
        dos::FindRecord record{};
        dos::SetTransferAddress(&record);
        std::vector<std::string> found;
        for (dos::Result r = dos::FindFirst("*.*", dos::ATTR_HIDDEN | dos::ATTR_SYSTEM | dos::ATTR_DIRECTORY);
             !r.carry; r = dos::FindNext())
            found.push_back(record.name);
        return found;
    }
    static bool Write(uint16_t handle, const std::string& bytes) {
        const dos::Result r = dos::Write(handle, bytes.data(), static_cast<uint16_t>(bytes.size()));
        return !r.carry && r.ax == bytes.size();
    }
    TempDrive c_;
};

// Each way of writing a file: what the file holds while the handle is open
// (the old bytes, or nothing for a new file), what it holds after the close,
// and only one hidden file while the write goes on, never listed by DOS.
TEST_F(DosWriteTest, NothingChangesOnTheDiskUntilTheCloseAndThenAllOfIt) {
    struct Case {
        const char* what;
        bool exists;
        std::function<uint16_t()> open;  // the handle, opened on "doc.ico"
        std::function<void(uint16_t)> change;
        const char* after;
    };
    const auto open_rw = [] { return dos::Open("doc.ico", dos::ACCESS_READ_WRITE).ax; };
    const Case cases[] = {
        {"open, write in the middle", true, open_rw,
         [](uint16_t h) {
             dos::Seek(h, 0, 3);
             Write(h, "XY");
         },
         "oldXYdold"},
        {"open write-only, write and cut", true, [] { return dos::Open("doc.ico", dos::ACCESS_WRITE).ax; },
         [](uint16_t h) {
             Write(h, "new");
             dos::Write(h, "", 0);
         },
         "new"},
        {"create over the file", true, [] { return dos::Create("doc.ico", 0).ax; },
         [](uint16_t h) { Write(h, "ab"); }, "ab"},
        {"create a new file", false, [] { return dos::Create("doc.ico", 0).ax; },
         [](uint16_t h) { Write(h, "fresh"); }, "fresh"},
        {"create a new file and write nothing", false, [] { return dos::Create("doc.ico", 0).ax; },
         [](uint16_t) {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(c_.Host("doc.ico"));
        if (c.exists) c_.Put("doc.ico", "oldoldold");
        c_.Put("other.txt", "other");
        const std::vector<std::string> listed_before = Listed();
        const uint16_t h = c.open();
        ASSERT_GE(h, 5);
        c.change(h);
        EXPECT_EQ(c_.Exists("doc.ico"), c.exists);
        if (c.exists) {
            EXPECT_EQ(c_.Get("doc.ico"), "oldoldold");
        }
        EXPECT_LE(Temps(), 1);
        EXPECT_EQ(Listed(), listed_before);
        ASSERT_FALSE(dos::Close(h).carry);
        EXPECT_EQ(c_.Get("doc.ico"), c.after);
        EXPECT_EQ(Temps(), 0);
        EXPECT_EQ(c_.Get("other.txt"), "other");
        const std::vector<std::string> expected_names = {"doc.ico", "other.txt"};
        EXPECT_EQ(HostNames(), expected_names);
    }
    // Reading through a handle that may write changes nothing at all.
    c_.Put("doc.ico", "same");
    struct stat before {};
    stat(c_.Host("doc.ico").c_str(), &before);
    const uint16_t h = dos::Open("doc.ico", dos::ACCESS_READ_WRITE).ax;
    char buffer[8];
    EXPECT_EQ(dos::Read(h, buffer, sizeof buffer).ax, 4);
    EXPECT_FALSE(dos::Close(h).carry);
    struct stat after {};
    stat(c_.Host("doc.ico").c_str(), &after);
    EXPECT_EQ(after.st_ino, before.st_ino);
}

// What the file was besides its bytes stays: its permission bits, its owner,
// the symbolic link that leads to it, and its other names (a file with
// several hard links is written in place, so that all of them see the change).
TEST_F(DosWriteTest, TheFilesBitsOwnerLinksAndOtherNamesStay) {
    struct Case {
        const char* what;
        mode_t mode;
    };
    for (const Case& c : {Case{"private", 0600}, Case{"group-readable", 0640}, Case{"group-writable", 0664}}) {
        SCOPED_TRACE(c.what);
        c_.Put("mode.ico", "old");
        chmod(c_.Host("mode.ico").c_str(), c.mode);
        chown(c_.Host("mode.ico").c_str(), 65534, 65534);  // as root; elsewhere it stays the user's own
        struct stat was {};
        stat(c_.Host("mode.ico").c_str(), &was);
        const uint16_t h = dos::Create("mode.ico", 0).ax;
        Write(h, "new");
        ASSERT_FALSE(dos::Close(h).carry);
        struct stat now {};
        stat(c_.Host("mode.ico").c_str(), &now);
        EXPECT_EQ(c_.Get("mode.ico"), "new");
        EXPECT_EQ(now.st_mode & 07777, c.mode);
        EXPECT_EQ(now.st_uid, was.st_uid);
        EXPECT_EQ(now.st_gid, was.st_gid);
    }

    // A link inside the drive: the file it leads to is replaced.
    c_.Put("icons/real.ico", "old");
    std::filesystem::create_symlink("icons/real.ico", c_.Host("link.ico"));
    uint16_t h = dos::Open("link.ico", dos::ACCESS_READ_WRITE).ax;
    Write(h, "NEW");
    ASSERT_FALSE(dos::Close(h).carry);
    EXPECT_TRUE(std::filesystem::is_symlink(c_.Host("link.ico")));
    EXPECT_EQ(c_.Get("icons/real.ico"), "NEW");
    EXPECT_EQ(std::filesystem::read_symlink(c_.Host("link.ico")), "icons/real.ico");

    // Two names of one file: both see the change, the file stays one.
    c_.Put("one.ico", "old");
    std::filesystem::create_hard_link(c_.Host("one.ico"), c_.Host("two.ico"));
    h = dos::Open("one.ico", dos::ACCESS_READ_WRITE).ax;
    Write(h, "new");
    EXPECT_EQ(c_.Get("two.ico"), "new");  // in place: seen at once, as on DOS
    ASSERT_FALSE(dos::Close(h).carry);
    EXPECT_EQ(c_.Get("one.ico"), "new");
    EXPECT_EQ(std::filesystem::hard_link_count(c_.Host("two.ico")), 2u);
    EXPECT_EQ(Temps(), 0);
}

// A link that leads outside the drive is never written through: neither an
// open nor a create reaches the file, and no file takes the link's place.
TEST_F(DosWriteTest, ALinkLeadingOutsideTheDrivesIsNeverWrittenThrough) {
    TempDrive outside;
    outside.Put("secret.ico", "outside");
    std::filesystem::create_symlink(outside.Host("secret.ico"), c_.Host("out.ico"));
    const std::vector<std::string> names = HostNames();
    for (const char* typed : {"out.ico", "OUT.ICO"}) {
        SCOPED_TRACE(typed);
        EXPECT_TRUE(dos::Open(typed, dos::ACCESS_READ_WRITE).carry);
        EXPECT_TRUE(dos::Create(typed, 0).carry);
    }
    EXPECT_EQ(outside.Get("secret.ico"), "outside");
    EXPECT_TRUE(std::filesystem::is_symlink(c_.Host("out.ico")));
    EXPECT_EQ(HostNames(), names);
}

// A write that fails or comes short (the file-size limit stands for a full
// disk) spoils the handle: its close reports the failure and the old file
// stays byte for byte; a new file is not made at all.
TEST_F(DosWriteTest, AShortWriteKeepsTheOldFileByteForByte) {
    const std::string old = "OLD" + std::string(40, 'o');
    struct Case {
        const char* what;
        bool exists;
        bool create;
    };
    ::signal(SIGXFSZ, SIG_IGN);
    for (const Case& c : {Case{"open and write", true, false}, Case{"create over it", true, true},
                          Case{"create a new file", false, true}}) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(c_.Host("doc.ico"));
        if (c.exists) c_.Put("doc.ico", old);
        const uint16_t h = (c.create ? dos::Create("doc.ico", 0) : dos::Open("doc.ico", dos::ACCESS_READ_WRITE)).ax;
        rlimit kept{};
        getrlimit(RLIMIT_FSIZE, &kept);
        rlimit small = kept;
        small.rlim_cur = 60;
        setrlimit(RLIMIT_FSIZE, &small);
        const std::string bytes(100, 'n');
        const dos::Result w = dos::Write(h, bytes.data(), 100);
        const dos::Result closed = dos::Close(h);
        setrlimit(RLIMIT_FSIZE, &kept);
        EXPECT_TRUE(w.carry || w.ax < 100);
        EXPECT_TRUE(closed.carry);
        EXPECT_EQ(c_.Exists("doc.ico"), c.exists);
        if (c.exists) {
            EXPECT_EQ(c_.Get("doc.ico"), old);
        }
        EXPECT_EQ(Temps(), 0);
    }
    // A file larger than the limit cannot even be copied: the first write
    // fails, and no later write reaches the file itself.
    c_.Put("big.ico", old + old);
    const uint16_t h = dos::Open("big.ico", dos::ACCESS_READ_WRITE).ax;
    rlimit kept{};
    getrlimit(RLIMIT_FSIZE, &kept);
    rlimit small = kept;
    small.rlim_cur = 60;
    setrlimit(RLIMIT_FSIZE, &small);
    const bool first = Write(h, "new"), second = Write(h, "new");
    const bool cut = !dos::Write(h, "", 0).carry;
    const dos::Result closed = dos::Close(h);
    setrlimit(RLIMIT_FSIZE, &kept);
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
    EXPECT_FALSE(cut);
    EXPECT_TRUE(closed.carry);
    EXPECT_EQ(c_.Get("big.ico"), old + old);
    EXPECT_EQ(Temps(), 0);
    ::signal(SIGXFSZ, SIG_DFL);
}

// Hidden files of writes are never listed nor opened; a listing clears
// those of a process that is gone, and only those.
TEST_F(DosWriteTest, HiddenFilesOfWritesAreNeverShownAndOrphansAreCleared) {
    const pid_t gone = fork();
    if (gone == 0) _exit(0);
    ASSERT_GT(gone, 0);
    waitpid(gone, nullptr, 0);
    const std::string orphan = std::string(TEMP_PREFIX) + std::to_string(gone) + "-1";
    const std::string live = std::string(TEMP_PREFIX) + std::to_string(getppid()) + "-1";
    const std::string odd = std::string(TEMP_PREFIX) + "note";
    for (const std::string& name : {orphan, live, odd}) c_.Put(name, "half");
    c_.Put("doc.ico", "doc");
    EXPECT_EQ(Listed(), std::vector<std::string>{"DOC.ICO"});
    EXPECT_FALSE(c_.Exists(orphan));
    EXPECT_TRUE(c_.Exists(live));
    EXPECT_TRUE(c_.Exists(odd));
    // A name typed the way the host spells one is no file either.
    EXPECT_TRUE(dos::Open(live.c_str(), dos::ACCESS_READ).carry);
}

}  // namespace
