// The icon document: its file format, load, save and new with their checks
// and messages, and the mends: documents the canvas cannot show, short and
// long files, names that must not reach the program's data directory, and
// saves that replace the old file only when every byte was written.
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "files/selector.h"
#include "tests/app/app_fixture.h"

namespace {

using apptest::AppTest;
using apptest::BoxPicture;

constexpr char LOAD_ERROR[] = "\tLoad File Error";
constexpr char SAVE_ERROR[] = "\tSave File Error";

class DocumentTest : public AppTest {
protected:
    // The document as it stands: name, size, length and bytes.
    struct State {
        std::string name;
        int width, height;
        int32_t length;
        std::string bytes;
        bool operator==(const State&) const = default;
    };
    static State Current() {
        return {FileName, iIconByteWidth, iIconPixelHeight, lFileLength,
                std::string(reinterpret_cast<const char*>(FileBuff), FILE_BUFF_SIZE)};
    }
    // No hidden file of an unfinished write left anywhere in the drive.
    void ExpectNoLeftovers() {
        for (const auto& e : std::filesystem::recursive_directory_iterator(c_.path())) {
            const std::string name = e.path().filename().string();
            EXPECT_FALSE(name.starts_with(".pixwright-save-")) << "left behind: " << e.path();
        }
    }
    // A loaded 2 x 3 document with set pixels, named old.ico.
    void LoadOld() {
        c_.Put("old.ico", Bytes({2, 3, 0xFF, 0x81, 0x42, 0x24, 0x18, 0xFF, 0x77}));
        ASSERT_EQ(LoadIcon("old.ico"), 1);
    }
};

TEST_P(DocumentTest, AOneBitIsItsByteAndASavedDocumentIsItsBuffer) {
    // A 16 x 2 document with only its top-left pixel set.
    NameField("first");
    ASSERT_EQ(CreateNewIcon(2, 2), 1);
    DrawCanvas();
    PenStroke(0, 0, 1);
    NameField("first");
    ASSERT_EQ(SaveIcon(), 1);
    EXPECT_EQ(c_.Get("first.ico"), Bytes({2, 2, 0x80, 0, 0, 0}));
    EXPECT_STREQ(FileName, "first.ico");

    // A 50-byte file whose header says 2 x 16: 16 rows shown, 50 bytes back.
    std::string fifty = Bytes({2, 16});
    for (int i = 0; i < 48; ++i) fifty.push_back(static_cast<char>(i * 5 + 1));
    c_.Put("fifty.ico", fifty);
    ASSERT_EQ(LoadIcon("fifty.ico"), 1);
    EXPECT_EQ(lFileLength, 50);
    EXPECT_EQ(iIconByteWidth, 2);
    EXPECT_EQ(iIconPixelHeight, 16);
    NameField("back");
    ASSERT_EQ(SaveIcon(), 1);
    EXPECT_EQ(c_.Get("back.ico"), fifty);
    EXPECT_STREQ(FileName, "fifty.ico");  // saving keeps the document's name
    EXPECT_TRUE(host_.boxes.empty());
}

TEST_P(DocumentTest, ADocumentTheCanvasCannotShowIsRefusedAndNothingChanges) {
    LoadOld();
    const State before = Current();
    const BoxPicture expected = ExpectedBox(LOAD_ERROR);
    struct Case {
        const char* what;
        const char* name;
        std::string bytes;  // empty: no such file
    };
    const Case cases[] = {
        {"width 0", "w0.ico", Bytes({0, 4, 1, 2, 3, 4})},
        {"height 0", "h0.ico", Bytes({4, 0, 1, 2, 3, 4})},
        {"empty file", "empty.ico", ""},
        {"one byte", "one.ico", Bytes({2})},
        {"cells 0 high (30 bytes wide)", "wide.ico", Bytes({30, 1}) + std::string(30, '\x55')},
        {"cells 0 high (255 rows)", "tall.ico", Bytes({1, 255}) + std::string(255, '\x55')},
        {"larger than the buffer", "big.ico", Bytes({4, 4}) + std::string(FILE_BUFF_SIZE - 1, '\x01')},
        {"missing", "none.ico", ""},
        {"a resource file of the data directory", "arrleft.icn", ""},
        {"a directory", "sub", ""},
    };
    c_.Dir("sub");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.bytes.empty() || std::string(c.name) == "empty.ico") c_.Put(c.name, c.bytes);
        host_.boxes.clear();
        EXPECT_EQ(LoadIcon(c.name), 0);
        ASSERT_EQ(host_.boxes.size(), 1u);
        EXPECT_TRUE(host_.boxes[0] == expected) << "not the load error box";
        EXPECT_TRUE(Current() == before);
    }
}

TEST_P(DocumentTest, RowsTheFileLacksAreClearAndSavedAndBytesAfterTheRowsStay) {
    LoadOld();  // leaves set bytes in the buffer beyond a smaller header
    c_.Put("short.ico", Bytes({2, 4, 0xAA, 0xBB, 0xCC}));
    ASSERT_EQ(LoadIcon("short.ico"), 1);
    EXPECT_EQ(lFileLength, 10);
    EXPECT_EQ(Document(), Bytes({2, 4, 0xAA, 0xBB, 0xCC, 0, 0, 0, 0, 0}));
    PenStroke(15, 3, 1);  // the last pixel of the missing last row
    NameField("short");
    ASSERT_EQ(SaveIcon(), 1);
    EXPECT_EQ(c_.Get("short.ico"), Bytes({2, 4, 0xAA, 0xBB, 0xCC, 0, 0, 0, 0, 1}));

    // Bytes after the rows travel with the document, also through drawing.
    c_.Put("tail.ico", Bytes({1, 2, 0, 0, 'T', 'A', 'I', 'L'}));
    ASSERT_EQ(LoadIcon("tail.ico"), 1);
    PenStroke(0, 1, 1);
    NameField("tail");
    ASSERT_EQ(SaveIcon(), 1);
    EXPECT_EQ(c_.Get("tail.ico"), Bytes({1, 2, 0, 0x80, 'T', 'A', 'I', 'L'}));
}

TEST_P(DocumentTest, DocumentNamesNeverReachTheDataDirectory) {
    // The data directory holds arrleft.icn and vga!font.fnt; the drive does not.
    EXPECT_EQ(LoadIcon("arrleft.icn"), 0);
    EXPECT_EQ(LoadIcon("vga!font.fnt"), 0);
    EXPECT_EQ(iIconLoaded, 0);
    NameField("x");
    ASSERT_EQ(CreateNewIcon(1, 2), 1);
    for (const char* name : {"arrleft.icn", "vga!font.fnt"}) {
        SCOPED_TRACE(name);
        NameField(name);
        ASSERT_EQ(SaveIcon(), 1);
        EXPECT_EQ(c_.Get(name), Bytes({1, 2, 0, 0}));
        EXPECT_EQ(LoadIcon(name), 1);
        EXPECT_EQ(lFileLength, 4);
    }
    EXPECT_GT(std::filesystem::file_size(std::string(PW_DATA_DIR) + "/vga!font.fnt"), 4u);
}

TEST_P(DocumentTest, ASaveReplacesTheWholeFileAndAFailedOneKeepsTheOldByteForByte) {
    NameField("x");
    ASSERT_EQ(CreateNewIcon(1, 2), 1);
    // A longer file is replaced whole: no old tail.
    c_.Put("long.ico", std::string(100, 'L'));
    NameField("long.ico");
    ASSERT_EQ(SaveIcon(), 1);
    EXPECT_EQ(c_.Get("long.ico"), Bytes({1, 2, 0, 0}));
    ExpectNoLeftovers();

    const BoxPicture expected = ExpectedBox(SAVE_ERROR);
    const std::string old = "OLD ICON " + std::string(200, 'o');
    c_.Put("ro.ico", old);
    c_.ReadOnly("ro.ico");
    c_.Put("full.ico", old);
    c_.Dir("dir.ico");
    struct Case {
        const char* what;
        const char* name;
        rlim_t file_size_limit;  // 0: none; else writes stop there, as on a full disk
    };
    const Case cases[] = {
        {"a read-only target", "ro.ico", 0},
        {"a directory of that name", "dir.ico", 0},
        {"a short write", "full.ico", 2},
        {"a short write of a new file", "new.ico", 3},
    };
    ::signal(SIGXFSZ, SIG_IGN);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int32_t length = lFileLength;
        host_.boxes.clear();
        NameField(c.name);
        rlimit kept{};
        getrlimit(RLIMIT_FSIZE, &kept);
        if (c.file_size_limit) {
            rlimit small = kept;
            small.rlim_cur = c.file_size_limit;
            setrlimit(RLIMIT_FSIZE, &small);
        }
        const int16_t saved = SaveIcon();
        setrlimit(RLIMIT_FSIZE, &kept);
        EXPECT_EQ(saved, 0);
        ASSERT_EQ(host_.boxes.size(), 1u);
        EXPECT_TRUE(host_.boxes[0] == expected) << "not the save error box";
        EXPECT_EQ(lFileLength, length);
        EXPECT_EQ(iIconLoaded, 1);
        ExpectNoLeftovers();
    }
    ::signal(SIGXFSZ, SIG_DFL);
    EXPECT_EQ(c_.Get("ro.ico"), old);
    EXPECT_EQ(c_.Get("full.ico"), old);
    // The save has no names of its own: any name of the user's is saved.
    NameField("pixwsave.$$$");
    EXPECT_EQ(SaveIcon(), 1);
    EXPECT_EQ(c_.Get("pixwsave.$$$"), Document());
    EXPECT_FALSE(c_.Exists("new.ico"));
    EXPECT_TRUE(std::filesystem::is_directory(c_.Host("dir.ico")));
}

// Disks that fail under a save, each after a document was loaded: the save
// reports it, nothing is left behind, the document stays in memory as it was,
// and it can still be saved elsewhere. A: is a drive whose diskette is
// missing until a case puts it in.
TEST_P(DocumentTest, FailingDisksKeepTheDocumentAndLeaveNothingBehind) {
    floppy_ = c_.path() + "/floppy";
    RemoveInput();
    Boot(GetParam());
    LoadOld();
    const std::string document = Document();
    c_.Dir("gone");
    c_.Dir("locked");
    struct Case {
        const char* what;
        const char* name;           // typed into the save box's field
        std::function<void()> before;
        bool ignore;                // a critical error is answered Ignore, else Retry
        bool diskette_on_retry;     // the diskette goes in as the box is answered
        int16_t saved;
        const char* written;        // host file that holds the document afterwards
    };
    const bool root = geteuid() == 0;  // root writes into read-only folders
    const Case cases[] = {
        {"the current folder vanished", "x.ico",
         [&] {
             ASSERT_EQ(ChangeToPath("c:\\gone"), 1);
             std::filesystem::remove(c_.Host("gone"));
         },
         false, false, 0, nullptr},
        {"a read-only folder", "locked\\x.ico",
         [&] { std::filesystem::permissions(c_.Host("locked"), std::filesystem::perms::owner_read |
                                                                   std::filesystem::perms::owner_exec); },
         false, false, static_cast<int16_t>(root ? 1 : 0), root ? "locked/x.ico" : nullptr},
        {"A: without a diskette, answered Ignore", "a:\\x.ico", nullptr, true, false, 0, nullptr},
        {"A: answered Retry once the diskette is in", "a:\\x.ico", nullptr, false, true, 1, "floppy/x.ico"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ChangeToPath("c:\\");
        if (c.before) c.before();
        host_.boxes.clear();
        host_.cancel = c.ignore;
        host_.before_answer = [&] {
            if (c.diskette_on_retry) std::filesystem::create_directories(floppy_);
        };
        NameField(c.name);
        EXPECT_EQ(SaveIcon(), c.saved);
        host_.cancel = false;
        host_.before_answer = nullptr;
        if (c.saved == 0) {
            EXPECT_GE(host_.boxes.size(), 1u) << "a failed save says so";
        }
        if (c.written) {
            EXPECT_EQ(c_.Get(c.written), document);
        }
        EXPECT_EQ(Document(), document);
        EXPECT_EQ(iIconLoaded, 1);
        EXPECT_STREQ(FileName, "old.ico");
        ExpectNoLeftovers();
    }
    ChangeToPath("c:\\");
    EXPECT_FALSE(c_.Exists("x.ico"));
    NameField("else.ico");
    EXPECT_EQ(SaveIcon(), 1);
    EXPECT_EQ(c_.Get("else.ico"), document);
}

TEST_P(DocumentTest, SaveChecksInTheirOrder) {
    c_.Dir("icons");
    struct Case {
        const char* what;
        bool document;
        const char* field;
        const char* message;  // null: no message
        int16_t result;
        const char* written;  // the file that must exist afterwards
    };
    const Case cases[] = {
        {"no document, whatever the name", false, "con*", "   There is no file load yet.", 0, nullptr},
        {"wildcards", true, "a*.ico", "      Define file name correct", 0, nullptr},
        {"no name part", true, "icons\\", "      Define file name correct", 0, nullptr},
        {"missing directory", true, "nodir\\bell", "Directory nodir not found", 0, nullptr},
        {"reserved name", true, "con", "     This  reserved  DOS  name \t\tis not allowed.", 0, nullptr},
        {"into a directory", true, "icons\\bell", nullptr, 1, "icons/bell.ico"},
        {"own extension", true, "c:\\pic.xyz", nullptr, 1, "pic.xyz"},
        // A message names the directory whole while it fits its box.
        {"a deep missing directory", true, "abcdefgh\\abcdefgh\\abcdefgh\\abcdefgh\\bell",
         "Directory abcdefgh\\abcdefgh\\abcdefgh\\abcdefgh not found", 0, nullptr},
        {"leading blanks and a name past 8.3, cut as DOS does", true, "  icons\\bellringer.icox", nullptr, 1,
         "icons/bellring.ico"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.document && !iIconLoaded) {
            NameField("doc");
            ASSERT_EQ(CreateNewIcon(1, 1), 1);
        }
        const BoxPicture expected = c.message ? ExpectedBox(c.message) : BoxPicture{};
        host_.boxes.clear();
        NameField(c.field);
        EXPECT_EQ(SaveIcon(), c.result);
        ASSERT_EQ(host_.boxes.size(), c.message ? 1u : 0u);
        if (c.message) {
            EXPECT_TRUE(host_.boxes[0] == expected) << "not the box of: " << c.message;
        }
        if (c.written) {
            EXPECT_EQ(c_.Get(c.written), Bytes({1, 1, 0}));
        }
    }
    EXPECT_STREQ(FileName, "doc.ico");
    EXPECT_FALSE(c_.Exists("CON"));
}

TEST_P(DocumentTest, NewChecksInTheirOrderAndAsksBeforeTakingAnExistingName) {
    LoadOld();
    const State before = Current();
    c_.Put("taken.ico", "x");
    struct Case {
        const char* what;
        uint8_t width, height;
        const char* field;
        const char* message;  // the message box, or null
        bool asks;            // the question comes (answered Cancel)
    };
    const Case refused[] = {
        {"width 0 before the name", 0, 5, "*", "   Please,define icon size correct", false},
        {"height 0", 2, 0, "ok", "   Please,define icon size correct", false},
        {"too large to show", 30, 30, "ok", "   Please,define icon size correct", false},
        {"wildcards", 2, 2, "*.ico", "      Define file name correct", false},
        {"no name", 2, 2, "c:\\", "      Define file name correct", false},
        {"reserved", 2, 2, "aux", "     This  reserved  DOS  name \t\tis not allowed.", false},
        {"existing, answered No", 2, 2, "taken", nullptr, true},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        host_.cancel = false;
        const BoxPicture expected = c.message ? ExpectedBox(c.message) : BoxPicture{};
        host_.cancel = c.asks;  // No
        host_.boxes.clear();
        NameField(c.field);
        EXPECT_EQ(CreateNewIcon(c.width, c.height), 0);
        ASSERT_EQ(host_.boxes.size(), 1u);
        if (c.message) {
            EXPECT_TRUE(host_.boxes[0] == expected) << "not the box of: " << c.message;
        }
        EXPECT_TRUE(Current() == before);
    }
    // The question names the new name; Ok takes it.
    host_.boxes.clear();
    host_.cancel = false;
    NameField("taken");
    ASSERT_EQ(CreateNewIcon(3, 2), 1);
    ASSERT_EQ(host_.boxes.size(), 1u);
    host_.cancel = true;
    AskBoxPrintf("File %s already exit. Create?", "taken.ico");
    EXPECT_TRUE(host_.boxes[0] == host_.boxes[1]);
    EXPECT_EQ(c_.Get("taken.ico"), "x");  // nothing written

    // Drive and directory are dropped; the name is the current directory's.
    host_.boxes.clear();
    NameField("c:\\work\\face.ico");
    ASSERT_EQ(CreateNewIcon(2, 3), 1);
    EXPECT_STREQ(FileName, "face.ico");
    EXPECT_EQ(lFileLength, 8);
    EXPECT_EQ(Document(), Bytes({2, 3, 0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(host_.boxes.empty());
}

TEST_P(DocumentTest, EverySampleOpensAndSavesBackUnchanged) {
    struct Case {
        const char* name;
        int width, height;
        int32_t length;
    };
    const Case cases[] = {
        {"bar.ico", 1, 1, 3},           {"smile.ico", 2, 16, 34},      {"disk.ico", 2, 16, 34},
        {"house.ico", 3, 24, 74},       {"note.ico", 2, 8, 67},        {"ega_max.ico", 10, 55, 552},
        {"vga_max.ico", 10, 63, 632},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ifstream in(std::string(PW_SOURCE_DIR) + "/samples/" + c.name, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        c_.Put(c.name, bytes);
        ASSERT_EQ(LoadIcon(c.name), 1);
        EXPECT_EQ(iIconByteWidth, c.width);
        EXPECT_EQ(iIconPixelHeight, c.height);
        EXPECT_EQ(lFileLength, c.length);
        NameField("copy");
        ASSERT_EQ(SaveIcon(), 1);
        EXPECT_EQ(c_.Get("copy.ico"), bytes);
    }
    EXPECT_TRUE(host_.boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(Screens, DocumentTest, ::testing::ValuesIn(apptest::SCREENS), apptest::ScreenName);

}  // namespace
