// The file selector: reserved names, the order
// and texts of the list, activating its entries, and what the load box's Ok
// does with a typed name, a mask, a directory, a missing file and a drive
// without a diskette.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "machine/bios.h"
#include "tests/files/selector_fixture.h"

namespace {

using test::SelectorTest;

// ---- Reserved names ------------------------------------------------------------------

TEST(IsReservedNameTest, ComparesTheNamePartAsTyped) {
    // The cases pin down the rule the test name states. "con.ico" and "aux" are reserved but
    // "CON.ICO" is not, so the comparison keeps case. "lpt3" and "com4.x" are reserved but "com5"
    // and "console" are not. Only the last path part counts, so "c:\dir\nul.ico" gives 1 and
    // "\con\x.ico" gives 0. An empty path or a bare "a:" gives 0.
    struct Case {
        const char* path;
        int16_t reserved;
    } cases[] = {
        {"con.ico", 1}, {"aux", 1},        {"CON.ICO", 0},       {"console", 0},   {"com5", 0},
        {"lpt3", 1},    {"com4.x", 1},     {"c:\\dir\\nul.ico", 1}, {"\\con\\x.ico", 0}, {"prn.", 1},
        {"", 0},        {"a:", 0},
    };
    // Streaming the path names the case that failed.
    for (const Case& c : cases) EXPECT_EQ(IsReservedName(c.path), c.reserved) << c.path;
}

// ---- The list -----------------------------------------------------------------------

// The fixture tree of drive C:: matching files (one read-only, one hidden,
// one with a Cyrillic name), a file of another kind, a plain, a read-only
// and a hidden directory, and a subdirectory with a file and a directory.
void MakeTree(const TempDrive& c) {
    // b.ico is written before a.ico, yet every expected listing puts a.ico first, so creation
    // order does not decide the list's order.
    c.Put("b.ico", "b");
    c.Put("a.ico", "a");
    c.Put("ro.ico", "r");
    // ro.ico stays read-only on the host and is still expected among the root's files.
    c.ReadOnly("ro.ico");
    // A leading dot hides an entry on the mapped drive: neither .hid.ico nor [.hidden] appears in
    // any expected listing.
    c.Put(".hid.ico", "h");
    c.Put("\xD1\x91\xD0\xB6\xD0\xB8\xD0\xBA.ico", "y");  // ёжик.ico
    // x.bmp shows only under the *.bmp mask, in the other_mask case.
    c.Put("x.bmp", "x");
    // This creates both sub and sub/deep. The root lists [sub], and SUB lists [deep] after [..].
    c.Dir("sub/deep");
    c.Put("sub/inner.ico", "i");
    c.Dir(".hidden");
    c.Dir("rodir");
    // Mode 0555 makes rodir read-only on the host; it is still expected as [rodir].
    chmod(c.Host("rodir").c_str(), 0555);
}

// Pads `s` with blanks to the 14 columns every list text has; for example "a.ico" (5 characters)
// gains 9 blanks. Callers keep `s` to at most 14 characters.
std::string Line(const std::string& s) { return s + std::string(14 - s.size(), ' '); }

// The last three fields are the expected iHaveFiles, iNoParent and iDirsDone. In the cases below
// they read 1 when a file matched, when the listing has no [..], and when a directory entry was
// listed.
struct ListCase {
    const char* name;
    bool tree;          // the fixture tree, or an empty drive
    bool map_b, map_e;  // a second diskette drive; five logical drives
    const char* dir;    // changed to first
    const char* mask;
    std::vector<std::string> texts;
    int16_t have_files, no_parent, dirs_done;
};

class FileListTest : public SelectorTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(FileListTest, FilesThenParentThenDirectoriesThenDrives) {
    const ListCase& c = GetParam();
    // `this->c` is the fixture's drive C:, which the parameter named `c` hides.
    if (c.tree) MakeTree(this->c);
    std::vector<std::pair<int, std::string>> more;
    // Drive indexes count from 0 = A:, so 1 is B: and 4 is E:; both map to the same extra
    // directory.
    if (c.map_b) more.emplace_back(1, extra.path());
    if (c.map_e) more.emplace_back(4, extra.path());
    Start(more);
    // An empty `dir` leaves the listing at the root.
    if (c.dir[0] != 0) {
        ASSERT_EQ(DosChangeDir(c.dir), 1);
    }
    ASSERT_EQ(BuildFileList(c.mask), 1);
    EXPECT_EQ(ListTexts(), c.texts);
    // Every case lists at least the two drives, so size() - 1 never goes below zero.
    EXPECT_EQ(iLastItem, static_cast<int16_t>(c.texts.size() - 1));
    EXPECT_EQ(iHaveFiles, c.have_files);
    EXPECT_EQ(iNoParent, c.no_parent);
    EXPECT_EQ(iDirsDone, c.dirs_done);
    // Every text is exactly 14 characters; names are kept in lower case.
    for (int16_t i = 0; i <= iLastItem; ++i) {
        const SLItem* item = MoveToSLItem(i);
        EXPECT_EQ(std::strlen(item->text), 14u) << i;
        // Directory and drive texts carry brackets, so only file items are compared with their
        // padded name.
        if (item->kind == SL_FILE) {
            EXPECT_EQ(Line(item->name), item->text) << i;
        }
    }
    FreeScrollList();
}

// MakeTree writes this file's name in UTF-8 on the host. The listing is expected to show these
// bytes instead.
const std::string YOZHIK = "\xF1\xA6\xA8\xAA.ico";  // ёжик.ico in code page 866

// Each case gives the order: matching files sorted, then [..] (absent at the root), then
// directories, then drives. A: is listed even when unmapped. With E: mapped, [-d:-] appears too,
// although D: is never mapped here.
INSTANTIATE_TEST_SUITE_P(
    Listings, FileListTest,
    ::testing::Values(
        ListCase{"root", true, false, false, "", "*.ico",
                 {Line("a.ico"), Line("b.ico"), Line("ro.ico"), Line(YOZHIK), Line("[rodir]"), Line("[sub]"),
                  Line("[-a:-]"), Line("[-c:-]")},
                 1, 1, 1},
        ListCase{"subdirectory", true, false, false, "SUB", "*.ico",
                 {Line("inner.ico"), Line("[..]"), Line("[deep]"), Line("[-a:-]"), Line("[-c:-]")}, 1, 0, 1},
        ListCase{"subdirectory_no_match", true, false, false, "SUB", "*.zzz",
                 {Line("[..]"), Line("[deep]"), Line("[-a:-]"), Line("[-c:-]")}, 0, 0, 1},
        ListCase{"root_no_match", true, false, false, "", "*.zzz",
                 {Line("[rodir]"), Line("[sub]"), Line("[-a:-]"), Line("[-c:-]")}, 0, 1, 1},
        ListCase{"empty_root", false, false, false, "", "*.ico", {Line("[-a:-]"), Line("[-c:-]")}, 0, 1, 0},
        ListCase{"other_mask", true, false, false, "", "*.bmp",
                 {Line("x.bmp"), Line("[rodir]"), Line("[sub]"), Line("[-a:-]"), Line("[-c:-]")}, 1, 1, 1},
        ListCase{"five_drives_one_diskette", false, false, true, "", "*.ico",
                 {Line("[-a:-]"), Line("[-c:-]"), Line("[-d:-]"), Line("[-e:-]")}, 0, 1, 0},
        ListCase{"five_drives_two_diskettes", false, true, true, "", "*.ico",
                 {Line("[-a:-]"), Line("[-b:-]"), Line("[-c:-]"), Line("[-d:-]"), Line("[-e:-]")}, 0, 1, 0}),
    [](const ::testing::TestParamInfo<ListCase>& info) { return std::string(info.param.name); });

TEST_F(SelectorTest, AVanishedDirectoryListsOnlyTheDrives) {
    c.Dir("gone");
    Start();
    ASSERT_EQ(DosChangeDir("GONE"), 1);
    // The directory is removed after it was entered, so the listing runs in a current directory
    // that no longer exists. It still returns 1 with only the drives.
    std::filesystem::remove_all(c.Host("gone"));
    ASSERT_EQ(BuildFileList("*.ico"), 1);
    EXPECT_EQ(ListTexts(), (std::vector<std::string>{Line("[-a:-]"), Line("[-c:-]")}));
    FreeScrollList();
}

TEST_F(SelectorTest, ADisketteWithdrawnUnderTheListingAsksOnceAndListsTheDrives) {
    // A: is a directory that goes away after it was entered.
    Start({{0, extra.path()}});
    ASSERT_EQ(DosSelectDisk(0), 3);
    std::filesystem::remove_all(extra.path());
    host.keys = {KEY_TAB, KEY_ENTER};  // Cancel: ignore
    ASSERT_EQ(BuildFileList("*.ico"), 1);
    EXPECT_EQ(ListTexts(), (std::vector<std::string>{Line("[-a:-]"), Line("[-c:-]")}));
    // The host takes a picture for each key it types, so Tab and Enter into a single box give two
    // pictures.
    EXPECT_EQ(host.pictures.size(), 2u);  // one box
    EXPECT_EQ(iCriticalBox, 0);
    // A `stuck` of 0 means no box waited out the 5000 looks; the planned keys answered it.
    EXPECT_EQ(host.stuck, 0);
    FreeScrollList();
}

// ---- The title line -------------------------------------------------------------------

TEST_F(SelectorTest, TheTitleShortensALongDirectory) {
    c.Dir("icons/set1/small16");
    Start();
    ASSERT_EQ(DosChangeDir("\\ICONS\\SET1\\SMALL16"), 1);
    // The title goes at (100, 300) and is 29 columns wide. The label takes 12 columns, so the path
    // starts at 100 + 12 × 8 = 196. The 21-character path is cut to 15 characters, keeping the
    // drive and its tail.
    DrawDirTitle(100, 300, 29);
    const test::ScreenShot picture = test::Snapshot();
    EXPECT_TRUE(Shows(picture, 100, 300, "Files  in  "));
    EXPECT_TRUE(Shows(picture, 196, 300, "C:\\...1\\SMALL16"));
    ASSERT_EQ(DosChangeDir("\\"), 1);
    // RedrawDirTitle takes no arguments; the check below expects it at the place and width
    // DrawDirTitle was given.
    RedrawDirTitle();
    // The old directory is cleared: the line is the label, "C:\" and blanks.
    const std::string line = std::string("Files  in   C:\\") + std::string(29 - 15, ' ');
    EXPECT_TRUE(Shows(test::Snapshot(), 100, 300, line.c_str()));
}

// ---- Ok with a typed text ---------------------------------------------------------------

struct TypedCase {
    const char* name;
    const char* typed;
    const char* message;   // "" when none is shown, "*" for one of several lines
    const char* path;      // the current directory afterwards
    const char* field;     // the field afterwards
};

class TypedOkTest : public SelectorTest, public ::testing::WithParamInterface<TypedCase> {};

TEST_P(TypedOkTest, ChecksDriveDirectoryAndName) {
    const TypedCase& t = GetParam();
    MakeTree(c);
    Start();
    OpenLoadBox();
    // One planned Enter answers a message box if one comes up; cases without a message leave it
    // unused.
    host.keys = {KEY_ENTER};
    TypeAndOk(t.typed);
    EXPECT_EQ(iLevel, 2) << "the box stays";
    EXPECT_EQ(CurrentPath(), t.path);
    EXPECT_STREQ(ISText[0], t.field);
    if (t.message[0] != 0) {
        // One picture means exactly one box was shown and answered by the single key.
        ASSERT_EQ(host.pictures.size(), 1u);
        // "*" marks a message that wraps over several lines; only its presence is checked.
        if (std::string(t.message) != "*") {
            EXPECT_TRUE(ShowsMessage(host.pictures[0], t.message)) << t.message;
        }
    } else {
        EXPECT_TRUE(host.pictures.empty());
    }
    // iNameWasDir ends at 0 in every case, including those that typed a directory.
    EXPECT_EQ(iNameWasDir, 0);
    EXPECT_EQ(host.stuck, 0);
}

// A missing file is named in capitals, while a missing directory is named as typed. A typed
// directory or mask changes the directory and leaves a mask in the field. wildcard_directory keeps
// "x.ico" in the field, while wildcard_in_directory_part restores "*.ico". "..\.." at the root is
// refused as a missing directory.
INSTANTIATE_TEST_SUITE_P(
    Typed, TypedOkTest,
    ::testing::Values(
        TypedCase{"missing_file", "nothere.ico", "File NOTHERE.ICO not found", "C:\\", "*.ico"},
        TypedCase{"directory", "sub", "", "C:\\SUB", "*.ico"},
        TypedCase{"directory_then_up", "sub\\..", "", "C:\\", "*.ico"},
        TypedCase{"device", "con", "This reserved DOS name is not allowed.", "C:\\", "*.ico"},
        TypedCase{"device_with_extension", "aux.ico", "This reserved DOS name is not allowed.", "C:\\", "*.ico"},
        TypedCase{"invalid_drive", "q:x.ico", INVALID_DRIVE_MESSAGE, "C:\\", "*.ico"},
        TypedCase{"missing_directory", "\\nodir\\x.ico", "Directory \\nodir not found", "C:\\", "*.ico"},
        TypedCase{"wildcard_directory", "s*b\\x.ico", "Directory s*b not found", "C:\\", "x.ico"},
        TypedCase{"wildcard_in_directory_part", "s*b\\*.ico", "Directory s*b not found", "C:\\", "*.ico"},
        TypedCase{"mask", "*.bmp", "", "C:\\", "*.bmp"},
        TypedCase{"mask_in_directory", "sub\\*.ico", "", "C:\\SUB", "*.ico"},
        TypedCase{"long_missing_path", "\\aaaaaaaa\\bbbbbbbb\\cccccccc\\dddddddd\\eeeeeeee\\f", "*", "C:\\", "*.ico"},
        TypedCase{"root_cannot_be_left", "..\\..\\x.ico", "Directory ..\\.. not found", "C:\\", "*.ico"}),
    [](const ::testing::TestParamInfo<TypedCase>& info) { return std::string(info.param.name); });

// A path from outside the keyboard (tabs widen a line by up to eight
// columns each) is shown shortened in its message, never ending the program
// with a message too long for its box.
TEST_F(SelectorTest, APathFullOfTabsIsShownWithoutEndingTheProgram) {
    MakeTree(c);
    Start();
    // The 60 tabs can widen this path by up to 480 columns, far past the box's width.
    const std::string directory = std::string(60, '\t') + "\\x.ico";
    const std::string name = std::string(70, '\t') + ".ico";
    EXPECT_EQ(ChangeToPath(directory.c_str()), 0);
    EXPECT_EQ(CheckFileName(name.c_str()), 0);
    // host.keys is empty here, so each message waited the full 5000 looks before Enter answered
    // it; both count as stuck.
    EXPECT_EQ(host.stuck, 2);  // both messages shown and answered
}

TEST_F(SelectorTest, AMaskListsItsFilesUntilADirectoryIsEntered) {
    MakeTree(c);
    Start();
    OpenLoadBox();
    TypeAndOk("*.bmp");
    EXPECT_EQ(ListTexts().front(), Line("x.bmp"));
    // Entering a directory lists it with the box's mask again.
    iActiveLine = 2;  // [sub]
    ASSERT_EQ(MoveToSLItem(2)->kind, SL_DIR);
    // The Enter is taken as the current event before ActivateSLItem runs, as the activation tests
    // do for keys and clicks alike.
    machine::RaiseKeystroke(KEY_ENTER);
    ASSERT_EQ(TakeEvent(), 1);
    ActivateSLItem();
    EXPECT_EQ(CurrentPath(), "C:\\SUB");
    // Entering a directory puts the box's own mask back into the field, replacing *.bmp.
    EXPECT_STREQ(ISText[0], "*.ico");
    EXPECT_EQ(ListTexts().front(), Line("inner.ico"));
}

TEST_F(SelectorTest, AnExistingFileClosesTheBoxAndIsLoaded) {
    MakeTree(c);
    Start();
    OpenLoadBox();
    host.keys = {KEY_ENTER};  // whatever the loader says
    TypeAndOk("sub\\inner.ico");
    // Loading closes the box: the level returns to 0, and level 2 no longer has a list. The
    // current directory stays in SUB, where the file was found.
    EXPECT_EQ(iFileFound, 1);
    EXPECT_EQ(iLevel, 0);
    EXPECT_EQ(CurrentPath(), "C:\\SUB");
    EXPECT_EQ(iSLDefined[2], 0);
}

// ---- Drive faults ------------------------------------------------------------------------

struct FaultCase {
    const char* name;
    std::vector<uint16_t> keys;  // typed into the critical-error boxes
    bool map_on_first_box;       // the diskette goes in while the box is up
    int boxes;
    const char* path;  // the current drive and directory afterwards
};

class DriveFaultTest : public SelectorTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(DriveFaultTest, TypedDriveWithoutADiskette) {
    const FaultCase& f = GetParam();
    MakeTree(c);
    // `floppy` is static so the captureless lambda given to on_box can reach it.
    static std::string floppy;
    // A: maps to a directory that does not exist yet, so the drive acts as one without a diskette.
    floppy = extra.path() + "/disk";
    Start({{0, floppy}});
    OpenLoadBox();
    host.keys.assign(f.keys.begin(), f.keys.end());
    // The directory is created while the first box waits, so the retry that Enter chooses finds
    // the diskette.
    if (f.map_on_first_box) host.on_box = [] { mkdir(floppy.c_str(), 0755); };
    TypeAndOk("a:");
    // Each planned key is typed into a box and adds one picture, so the counts match only if every
    // key was used.
    ASSERT_EQ(static_cast<int>(host.pictures.size()), static_cast<int>(f.keys.size()));
    for (const test::ScreenShot& p : host.pictures)
        EXPECT_TRUE(Shows(p, test::CRIT_TEXT_X, test::CRIT_TEXT_Y, "Disk Error on Drive A:"));
    // Enter answers with the highlighted button; Tab moves to "Cancel".
    EXPECT_EQ(host.stuck, 0);
    EXPECT_EQ(iCriticalBox, 0);
    EXPECT_EQ(iLevel, 2);
    EXPECT_EQ(CurrentPath(), f.path);
    EXPECT_STREQ(ISText[0], "*.ico");
    // Either way the list is rebuilt, ending with its drives, [-c:-] last.
    EXPECT_EQ(ListTexts().back(), Line("[-c:-]"));
    (void)f.boxes;
}

// In retry_then_ignore, Enter retries without a diskette, so a second box comes up and Tab, Enter
// ignores it.
INSTANTIATE_TEST_SUITE_P(
    Faults, DriveFaultTest,
    ::testing::Values(FaultCase{"ignore", {KEY_TAB, KEY_ENTER}, false, 1, "C:\\"},
                      FaultCase{"retry_then_ignore", {KEY_ENTER, KEY_TAB, KEY_ENTER}, false, 2, "C:\\"},
                      FaultCase{"retry_with_the_diskette_in", {KEY_ENTER}, true, 1, "A:\\"}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

TEST_F(SelectorTest, TheDriveOfAnIgnoredFaultIsNotSelectedFromTheList) {
    Start();
    OpenLoadBox();
    const int16_t last = iLastItem;
    iActiveLine = 0;  // [-a:-] on the empty drive
    ASSERT_EQ(MoveToSLItem(0)->kind, SL_DRIVE);
    // Tab, Enter picks Cancel, which ignores the fault.
    host.keys = {KEY_TAB, KEY_ENTER};
    machine::RaiseKeystroke(KEY_ENTER);
    ASSERT_EQ(TakeEvent(), 1);
    ActivateSLItem();
    EXPECT_EQ(host.pictures.size(), 2u);
    // Disk 2 is C:, the drive the fixture maps, so the ignored A: was not selected.
    EXPECT_EQ(DosCurrentDisk(), 2);
    // The list keeps its length: a failed drive change does not rebuild it with other entries.
    EXPECT_EQ(iLastItem, last);
    EXPECT_EQ(iCriticalBox, 0);
}

// ---- Activating entries -----------------------------------------------------------------

struct ActivateCase {
    const char* name;
    const char* item;    // the entry's text, without padding
    bool key;            // Enter; else a click (and a second one when `twice`)
    bool twice;
    const char* path;    // afterwards
    const char* field;
};

class ActivateTest : public SelectorTest, public ::testing::WithParamInterface<ActivateCase> {};

TEST_P(ActivateTest, EntriesActByKindAndChoice) {
    const ActivateCase& a = GetParam();
    MakeTree(c);
    Start({{4, extra.path()}});
    OpenLoadBox();
    // [..] exists only below the root, so the box first enters SUB.
    if (std::string(a.item) == "[..]") {
        TypeAndOk("sub");
        ASSERT_EQ(CurrentPath(), "C:\\SUB");
    }
    int16_t index = -1;
    for (int16_t i = 0; i <= iLastItem; ++i)
        if (MoveToSLItem(i)->text == Line(a.item)) index = i;
    ASSERT_GE(index, 0) << a.item;
    iActiveLine = index;
    const int16_t x = 230, y = 170;
    if (a.key) {
        machine::RaiseKeystroke(KEY_ENTER);
    } else {
        // The press is taken before the release is raised, so ActivateSLItem sees the release as
        // the current event.
        machine::RaiseMouse(2, 1, x, y);
        ASSERT_EQ(TakeEvent(), 1);
        machine::RaiseMouse(4, 0, x, y);
        // With `twice`, the host's planned press and release come on its next looks and make the
        // second click. Without them, timer ticks end the wait.
        if (a.twice) host.mouse = {{2, 1, x, y}, {4, 0, x, y}};
    }
    ASSERT_EQ(TakeEvent(), 1);
    ActivateSLItem();
    EXPECT_EQ(CurrentPath(), a.path);
    EXPECT_STREQ(ISText[0], a.field);
    EXPECT_EQ(iLevel, 2);
    // No case beeps; only an empty line does.
    EXPECT_EQ(host.beeps, 0);
}

// A single click on a directory changes nothing. A single click on a file copies its name into the
// field. A drive entry moves to that drive's root.
INSTANTIATE_TEST_SUITE_P(
    Entries, ActivateTest,
    ::testing::Values(ActivateCase{"directory_by_enter", "[sub]", true, false, "C:\\SUB", "*.ico"},
                      ActivateCase{"directory_by_double_click", "[sub]", false, true, "C:\\SUB", "*.ico"},
                      ActivateCase{"directory_single_click_stays", "[sub]", false, false, "C:\\", "*.ico"},
                      ActivateCase{"parent_by_enter", "[..]", true, false, "C:\\", "*.ico"},
                      ActivateCase{"drive_by_enter", "[-e:-]", true, false, "E:\\", "*.ico"},
                      ActivateCase{"file_single_click_copies_the_name", "b.ico", false, false, "C:\\", "b.ico"}),
    [](const ::testing::TestParamInfo<ActivateCase>& info) { return std::string(info.param.name); });

TEST_F(SelectorTest, AFileChosenByEnterIsLoadedAndTheBoxCloses) {
    MakeTree(c);
    Start();
    OpenLoadBox();
    iActiveLine = 1;  // b.ico
    host.keys = {KEY_ENTER};  // whatever the loader says
    machine::RaiseKeystroke(KEY_ENTER);
    ASSERT_EQ(TakeEvent(), 1);
    ActivateSLItem();
    // iFileFound 1 and level 0 mean the file was found and loaded, and the box closed.
    EXPECT_EQ(iFileFound, 1);
    EXPECT_EQ(iLevel, 0);
}

TEST_F(SelectorTest, AnEmptyLineBeepsAndChangesNothing) {
    Start();
    OpenLoadBox();
    iActiveLine = 5;  // below [-a:-] [-c:-]
    machine::RaiseKeystroke(KEY_ENTER);
    ASSERT_EQ(TakeEvent(), 1);
    ActivateSLItem();
    // The empty line only beeps: one beep, and the path stays at C:\.
    EXPECT_EQ(host.beeps, 1);
    EXPECT_EQ(CurrentPath(), "C:\\");
}

// ---- Path checks used elsewhere -----------------------------------------------------------

TEST_F(SelectorTest, ValidatePathGoesBackAndFileExistsSeesNormalAndReadOnlyFiles) {
    MakeTree(c);
    Start();
    ASSERT_EQ(DosChangeDir("SUB"), 1);
    // ValidatePath accepts "\rodir\" and "\" yet returns to SUB each time, leaving the current
    // directory as it found it.
    EXPECT_EQ(ValidatePath("\\rodir\\"), 1);
    EXPECT_EQ(CurrentPath(), "C:\\SUB");
    EXPECT_EQ(ValidatePath("\\"), 1);
    EXPECT_EQ(CurrentPath(), "C:\\SUB");
    EXPECT_EQ(iNameWasDir, 0);
    struct Case {
        const char* path;
        int16_t exists;
    } cases[] = {{"inner.ico", 1}, {"\\ro.ico", 1}, {"\\.hid.ico", 0}, {"\\sub", 0}, {"deep", 0}, {"none.ico", 0},
                 {"\\*.ico", 1}};
    for (const Case& k : cases) EXPECT_EQ(FileExists(k.path), k.exists) << k.path;
}

TEST_F(SelectorTest, SingleDriveLetterIsWrittenForDisketteLettersOnly) {
    Start();
    struct Case {
        const char* path;
        int expected;  // the byte afterwards, starting from 7
    } cases[] = {{"a:x.ico", 0}, {"B:\\", 1}, {"c:\\", 7}, {"x.ico", 7}};
    for (const Case& k : cases) {
        // The byte is reset to 7 before each case, so an unchanged byte shows that nothing was
        // written.
        machine::bios::WriteLowByte(FLOPPY_LETTER_BYTE, 7);
        SetSingleDriveLetter(k.path);
        EXPECT_EQ(machine::bios::ReadLowByte(FLOPPY_LETTER_BYTE), k.expected) << k.path;
    }
}

}  // namespace
