// File and memory services: the whole-file operations, the copy, the handle
// family over devices and read-only files, the stream family and blocks.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "files/dos.h"
#include "files/dosfile.h"
#include "machine/dos.h"
#include "machine/machine.h"
#include "machine/poison.h"
#include "tests/machine/temp_drive.h"

namespace {

std::string Bytes(int n, int first = 0) {
    std::string s;
    for (int k = 0; k < n; ++k) s.push_back(static_cast<char>((first + k) & 0xFF));
    return s;
}

class DosFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        machine::Settings s;
        s.drives[2] = c_.path();
        s.memory_kib = 128;
        machine::Reset(s);
        lFileLength = -7;
    }
    TempDrive c_;
};

// Files that may grow no larger than `limit` bytes while it lives, so that a
// write comes up short as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t limit) {
        old_handler_ = signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit lim = old_;
        lim.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &lim);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        signal(SIGXFSZ, old_handler_);
    }

private:
    rlimit old_{};
    sighandler_t old_handler_;
};

TEST_F(DosFileTest, ReadFileFromFitsTheCallersBuffer) {
    c_.Put("h100.ico", Bytes(100));
    c_.Put("empty.ico", "");
    c_.Put("ro.ico", Bytes(10, 50));
    c_.ReadOnly("ro.ico");
    c_.Put("big.ico", Bytes(4000));
    struct Case {
        const char* path;
        int16_t start;
        uint16_t size;
        int16_t result;
        int32_t length;  // lFileLength after; -7 = untouched
        std::string bytes;
    };
    const Case cases[] = {
        {"h100.ico", 2, 98, 1, 100, Bytes(98, 2)},
        {"H100.ICO", 0, 200, 1, 100, Bytes(100)},
        {"empty.ico", 0, 16, 1, 0, ""},
        {"ro.ico", 0, 10, 1, 10, Bytes(10, 50)},  // read-only files can be read
        {"missing.ico", 0, 16, 0, -7, ""},
        {"big.ico", 0, 3584, 0, -7, ""},           // would not fit: refused
        {"h100.ico", 2, 97, 0, -7, ""},            // one byte too many
        {"h100.ico", 101, 16, 0, -7, ""},          // start past the end
        {"h100.ico", -1, 200, 0, -7, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " from " + std::to_string(c.start));
        lFileLength = -7;
        std::string buffer(c.size + 8, '\xEE');  // guard bytes after the buffer
        EXPECT_EQ(ReadFileFrom(c.path, buffer.data(), c.start, c.size), c.result);
        EXPECT_EQ(lFileLength, c.length);
        if (c.result == 1) {
            EXPECT_EQ(buffer.substr(0, c.bytes.size()), c.bytes);
        }
        EXPECT_EQ(buffer.substr(c.size), std::string(8, '\xEE'));
    }
}

TEST_F(DosFileTest, WriteFileDataKeepsTheTailAndFailsShortWrites) {
    c_.Put("old.ico", Bytes(100));
    c_.Put("ro.ico", "keep");
    c_.ReadOnly("ro.ico");
    const std::string ten = Bytes(10, 200);
    struct Case { const char* path; int16_t result; std::string after; };
    const Case cases[] = {
        {"new.ico", 1, ten},
        {"old.ico", 1, ten + Bytes(90, 10)},
        {"ro.ico", 0, "keep"},
        {"nodir\\x.ico", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(WriteFileData(c.path, ten.data(), 10), c.result);
        if (!c.after.empty()) {
            EXPECT_EQ(c_.Get(c.path), c.after);
        }
    }
    {
        FileSizeLimit limit(50);
        std::string data = Bytes(100);
        EXPECT_EQ(WriteFileData("full.ico", data.data(), 100), 0);
        EXPECT_EQ(WriteStream("full2.ico", data.data(), 100), 0);
    }
    // A short write makes no file at all: the file appears at the close,
    // whole, or not at all.
    EXPECT_FALSE(c_.Exists("full.ico"));
}

TEST_F(DosFileTest, ProgramResourcesAreReadButNeverWrittenInstead) {
    // The program's own data files stand behind bare names that the current
    // directory lacks: they read like read-only files, and saving under such
    // a name makes a new file in the current directory.
    TempDrive data;
    data.Put("bool.icn", Bytes(12, 100));
    machine::Settings s;
    s.drives[2] = c_.path();
    s.resource_dir = data.path();
    machine::Reset(s);
    char buffer[16] = {};
    EXPECT_EQ(ReadFileFrom("bool.icn", buffer, 2, sizeof buffer), 1);
    EXPECT_EQ(std::string(buffer, 10), Bytes(10, 102));
    const std::string ten = Bytes(10, 7);
    EXPECT_EQ(WriteFileData("bool.icn", ten.data(), 10), 1);
    EXPECT_EQ(c_.Get("bool.icn"), ten);
    EXPECT_EQ(data.Get("bool.icn"), Bytes(12, 100));
}

TEST_F(DosFileTest, CopyFileDataInChunks) {
    c_.Put("src.dat", Bytes(5000, 3));
    struct Case { int32_t count; int16_t result; size_t copied; };
    const Case cases[] = {{5000, 1, 5000}, {2048, 1, 2048}, {904, 1, 904}, {0, 1, 0}, {-5, 1, 0},
                          {6000, -1, 5000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        int16_t src = DosOpen("src.dat");
        int16_t dst = DosCreate("dst.dat");
        ASSERT_GE(src, 0);
        ASSERT_GE(dst, 0);
        EXPECT_EQ(CopyFileData(src, dst, c.count), c.result);
        DosClose(src);
        DosClose(dst);
        EXPECT_EQ(c_.Get("dst.dat"), Bytes(static_cast<int>(c.copied), 3));
    }
    FileSizeLimit limit(3000);
    int16_t src = DosOpen("src.dat");
    int16_t dst = DosCreate("dst2.dat");
    EXPECT_EQ(CopyFileData(src, dst, 5000), -1);  // the destination took less
    DosClose(src);
    DosClose(dst);
}

TEST_F(DosFileTest, HandleFamilyResults) {
    c_.Put("f.dat", Bytes(300));
    int16_t h = DosOpen("f.dat");
    ASSERT_GE(h, 0);
    EXPECT_EQ(DosSeek(h, 0, 2), 0);
    EXPECT_EQ(DosTell(h), 300);
    EXPECT_EQ(DosSeek(h, 10, 0x0100), 0);  // only the low byte of the origin counts
    EXPECT_EQ(DosTell(h), 10);
    char b[4];
    EXPECT_EQ(DosRead(h, b, 4), 4);
    EXPECT_EQ(b[0], 10);
    EXPECT_EQ(DosSeek(h, 0, 3), -1);
    EXPECT_EQ(DosClose(h), 0);
    EXPECT_EQ(DosClose(h), -1);
    EXPECT_EQ(DosRead(h, b, 4), -1);
    EXPECT_EQ(DosTell(h), -1);
    EXPECT_EQ(DosOpen("none.dat"), -1);

    int16_t nul = DosOpen("nul");
    ASSERT_GE(nul, 0);
    machine::dos::Result info = machine::dos::GetDeviceInfo(static_cast<uint16_t>(nul));
    EXPECT_TRUE(info.dx & machine::dos::DEVICE_IS_CHARACTER);
    EXPECT_TRUE(info.dx & machine::dos::DEVICE_RAW);  // switched to raw mode
    DosClose(nul);

    c_.Put("ro.dat", "abc");
    c_.ReadOnly("ro.dat");
    int16_t ro = DosOpen("ro.dat");
    ASSERT_GE(ro, 0);
    EXPECT_EQ(DosWrite(ro, "x", 1), -1);
    DosClose(ro);

    char whole[8] = {};
    EXPECT_EQ(LoadFile("ro.dat", whole, 8), 3);
    EXPECT_STREQ(whole, "abc");
    EXPECT_EQ(LoadFile("f.dat", whole, 8), -1);  // 300 bytes do not fit
}

TEST_F(DosFileTest, StreamFamily) {
    c_.Put("s.dat", Bytes(20));
    c_.ReadOnly("s.dat");
    char buffer[20] = {};
    EXPECT_EQ(ReadStreamFrom("s.dat", buffer, 4, 16), 1);
    EXPECT_EQ(lFileLength, 20);
    EXPECT_EQ(std::string(buffer, 16), Bytes(16, 4));
    EXPECT_EQ(ReadStreamFrom("s.dat", buffer, 0, 19), 0);
    EXPECT_EQ(ReadStreamFrom("none.dat", buffer, 0, 20), 0);
    c_.Put("w.dat", Bytes(50));
    EXPECT_EQ(WriteStream("w.dat", "xy", 2), 1);
    EXPECT_EQ(c_.Get("w.dat"), "xy");  // created or truncated
}

TEST_F(DosFileTest, BlocksAreWholeParagraphs) {
    struct Case { uint16_t size; int paragraphs; };
    const Case cases[] = {{0, 1}, {15, 1}, {16, 2}, {42, 3}, {3584, 225}, {20800, 1301}, {65535, 4096}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        auto* a = static_cast<uint8_t*>(AllocBlock(c.size));
        auto* b = static_cast<uint8_t*>(AllocBlock(1));
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b - a, c.paragraphs * 16);
        std::memset(a, 0x5A, c.size);
        FreeBlock(b);
        FreeBlock(a);
    }
    // 128 KiB: 8192 paragraphs; two blocks of 4096 fill it.
    void* one = AllocBlock(65535);
    void* two = AllocBlock(65535);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(AllocBlock(0), nullptr);
    FreeBlock(one);
    EXPECT_EQ(AllocBlock(65535), one);
    FreeBlock(nullptr);  // nothing happens
}

// The checked builds see the arena's blocks: each touch below is one byte
// a block does not give, and must end the run with the sanitizer's report.
// The plain build has no sanitizer to see them.
using DosFileDeathTest = DosFileTest;
TEST_F(DosFileDeathTest, TouchesOutsideTheRequestedBytesEndTheCheckedRun) {
    if (!machine::poison::ACTIVE) GTEST_SKIP() << "only the sanitizer and fuzz builds poison the arena";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* name;
        void (*touch)();
    } cases[] = {
        {"one byte past the requested size (in the paragraph's slack)",
         [] {
             auto* block = static_cast<volatile uint8_t*>(AllocBlock(42));
             block[42] = 1;
         }},
        {"one byte past a whole number of paragraphs",
         [] {
             auto* block = static_cast<volatile uint8_t*>(AllocBlock(32));
             block[32] = 1;
         }},
        {"a read after FreeBlock",
         [] {
             auto* block = static_cast<volatile uint8_t*>(AllocBlock(100));
             block[0] = 7;
             FreeBlock(const_cast<uint8_t*>(block));
             std::printf("%d\n", block[0]);
         }},
        {"a write to a block limited to none of its bytes",
         [] {
             auto* block = static_cast<volatile uint8_t*>(AllocBlock(100));
             LimitBlock(const_cast<uint8_t*>(block), 0);
             block[0] = 1;
         }},
        {"a paragraph no block ever held",
         [] {
             const uint16_t last = machine::dos::PointerSegment(AllocBlock(16));
             static_cast<volatile uint8_t*>(machine::dos::SegmentPointer(static_cast<uint16_t>(last + 10)))[3] = 1;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DEATH(c.touch(), "AddressSanitizer: use-after-poison");
    }
    // The same accesses inside the requested bytes pass.
    auto* block = static_cast<volatile uint8_t*>(AllocBlock(42));
    block[0] = 1;
    block[41] = 2;
    EXPECT_EQ(block[41], 2);
    FreeBlock(const_cast<uint8_t*>(block));
}

TEST_F(DosFileTest, DirectoryWrappersPutTheTransferRecordBack) {
    c_.Dir("sub");
    c_.Put("sub/a.ico", "a");
    machine::dos::FindRecord own{};
    machine::dos::SetTransferAddress(&own);
    DosFindRecord record{};
    EXPECT_EQ(DosFindFirst("sub\\*.ico", SEARCH_FILES, &record), 1);
    EXPECT_STREQ(record.name, "A.ICO");
    EXPECT_EQ(DosFindNext(&record), 0);
    EXPECT_EQ(machine::dos::GetTransferAddress(), &own);
    EXPECT_EQ(DosChangeDir("sub"), 1);
    char dir[DOS_DIR_BYTES];
    EXPECT_EQ(DosGetCurDir(dir), 1);
    EXPECT_STREQ(dir, "SUB");
    EXPECT_EQ(DosChangeDir("..\\.."), 0);
    EXPECT_EQ(DosSelectDisk(2), 3);
    EXPECT_EQ(DosCurrentDisk(), 2);
}

}  // namespace
