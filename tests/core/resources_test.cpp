// Loading the icons and pointer shapes, and the files the build makes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/resources.h"
#include "machine/machine.h"
#include "machine/mouse.h"

namespace {

namespace fs = std::filesystem;

// Each test gets its own temporary directory, named from the process id and the test name, mounted
// as drive C: through a machine reset, so that files written by one test never reach another;
// TearDown removes the directory with everything left in it.
class ResourcesTest : public ::testing::Test {
protected:
    fs::path dir_;
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("pw_res_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
        machine::Settings s;
        s.drives[2] = dir_.string();
        machine::Reset(s);
    }
    void TearDown() override { fs::remove_all(dir_); }
    void Write(const std::string& name, const std::string& bytes) {
        // The temporary stream writes the bytes and closes the file at the end of the statement,
        // so a loader called on the next line sees the whole content.
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    }
    void CopyBuilt(const std::string& name) {
        // overwrite_existing lets a test put the built file back over one it replaced with Write,
        // as the empty-file test does after each case.
        fs::copy_file(fs::path(PW_DATA_DIR) / name, dir_ / name, fs::copy_options::overwrite_existing);
    }
};

// Icon and shape files that are copied onto C: before LoadArrowIcons or LoadCursors is called.
const char* const ARROWS[] = {"arrleft.icn", "arrright.icn", "arrup.icn", "arrdown.icn"};
const char* const SHAPES[] = {"stdarr.crs", "wait.crs", "select.crs", "is.crs"};

TEST_F(ResourcesTest, BuiltFilesHaveTheirSizesAndLoad) {
    struct Case {
        const char* name;
        uintmax_t size;
    };
    const Case cases[] = {
        {"arrleft.icn", 2 + 39}, {"arrright.icn", 2 + 39}, {"arrup.icn", 2 + 32},
        {"arrdown.icn", 2 + 32}, {"bool.icn", 2 + 28},     {"abool.icn", 2 + 28},
        {"choice.icn", 2 + 28},  {"achoice.icn", 2 + 28},  {"stdarr.crs", 66},
        {"wait.crs", 66},        {"select.crs", 66},       {"is.crs", 66},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An icon is a two-byte header plus its data: 39 bytes for left and right, 32 for up and
        // down, 28 for the other four. A shape is 66 bytes: one byte each for the hot spot's x and
        // y, then 32 bytes of screen mask and 32 of cursor mask, as the signed-hot-spot test lays
        // them out.
        EXPECT_EQ(fs::file_size(fs::path(PW_DATA_DIR) / c.name), c.size);
        CopyBuilt(c.name);
    }
    EXPECT_EQ(LoadArrowIcons(), 1);
    EXPECT_EQ(LoadCursors(), 1);
    // The standard arrow's hot spot is its tip; the wait shape's its middle.
    EXPECT_EQ(StdCursor.iHotX, 0);
    EXPECT_EQ(StdCursor.iHotY, 0);
    EXPECT_EQ(WaitCursor.iHotX, 7);
    EXPECT_EQ(WaitCursor.iHotY, 7);
    // The arrow's tip pixel is black: screen 0, cursor 0; a far corner is
    // transparent: screen 1.
    EXPECT_EQ(StdCursor.ScreenMask[0] & 0x8000, 0);
    // ScreenMask[0] is the top row as a 16-bit word. Its 0x8000 bit is the leftmost pixel, the tip
    // at column 0, and its 0x0001 bit is column 15.
    EXPECT_EQ(StdCursor.ScreenMask[0] & 0x0001, 1);
}

TEST_F(ResourcesTest, LoadersStopAtTheFirstMissingFile) {
    for (const char* name : ARROWS) CopyBuilt(name);
    for (const char* name : SHAPES) CopyBuilt(name);
    struct Case {
        const char* missing;
        int16_t (*loader)();
    };
    const Case cases[] = {
        {"arrleft.icn", LoadArrowIcons}, {"arrdown.icn", LoadArrowIcons},
        {"stdarr.crs", LoadCursors},     {"select.crs", LoadCursors},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missing);
        // Renaming rather than deleting lets the same built file come back for the next case. The
        // loader must then report 1 again, so a failed load does not stop a later retry.
        fs::rename(dir_ / c.missing, dir_ / "away");
        EXPECT_EQ(c.loader(), 0);
        fs::rename(dir_ / "away", dir_ / c.missing);
        EXPECT_EQ(c.loader(), 1);
    }
}

TEST_F(ResourcesTest, IconSkipsItsHeaderAndALongFileIsCutToTheSlot) {
    for (const char* name : ARROWS) CopyBuilt(name);
    // The two header bytes come first, then 32 data bytes valued 1 to 32, then 500 bytes that the
    // 32-byte up-arrow slot must not take in.
    std::string bytes = "\xEE\xEE";  // not read
    for (int i = 0; i < 32; ++i) bytes += static_cast<char>(i + 1);
    bytes += std::string(500, '\x7F');  // past the slot
    Write("arrup.icn", bytes);
    ASSERT_EQ(LoadArrowIcons(), 1);
    for (int i = 0; i < 32; ++i) EXPECT_EQ(ArrUpIcon[i], i + 1) << "byte " << i;
    EXPECT_NE(ArrDownIcon[0], 0x7F);  // the next slot got its own file, not the tail
}

TEST_F(ResourcesTest, ShapeHotSpotIsSigned) {
    for (const char* name : SHAPES) CopyBuilt(name);
    // Each hot spot coordinate is one byte read as signed, so 0xFF gives -1 rather than 255. The
    // masks are little-endian words, so 0x34 followed by 0x00 gives 0x0034. The trailing "tail"
    // lies past the 66 bytes.
    std::string bytes = "\xFF\xFF";
    for (int i = 0; i < 32; ++i) bytes += static_cast<char>(i == 0 ? 0x34 : 0);
    bytes += std::string(1, '\x12');  // the first cursor word's low byte
    bytes += std::string(31, '\0');
    bytes += "tail";
    Write("select.crs", bytes);
    ASSERT_EQ(LoadCursors(), 1);
    EXPECT_EQ(SelectCursor.iHotX, -1);
    EXPECT_EQ(SelectCursor.iHotY, -1);
    EXPECT_EQ(SelectCursor.ScreenMask[0], 0x0034);  // little-endian words
    EXPECT_EQ(SelectCursor.CursorMask[0], 0x0012);
    // The driver must receive the hot spot and both masks just as loaded, the negative hot spot
    // included.
    SetPointerShape(&SelectCursor);
    EXPECT_EQ(machine::mouse::State().hot_x, -1);
    EXPECT_EQ(machine::mouse::State().hot_y, -1);
    EXPECT_EQ(machine::mouse::State().screen_mask[0], 0x0034);
    EXPECT_EQ(machine::mouse::State().cursor_mask[0], 0x0012);
}

}  // namespace

namespace {

// The contents are not examined: a file that holds nothing past its start
// position is read (nothing) and its slot keeps what it held.
TEST_F(ResourcesTest, AFileWithNothingPastItsStartLoadsAndLeavesTheSlot) {
    // Loading the built files first puts known content in every slot, which the short files are
    // then checked against.
    for (const char* name : ARROWS) CopyBuilt(name);
    for (const char* name : SHAPES) CopyBuilt(name);
    ASSERT_EQ(LoadArrowIcons(), 1);
    ASSERT_EQ(LoadCursors(), 1);
    struct Case {
        const char* name;
        std::string bytes;
        int16_t (*loader)();
    };
    const Case cases[] = {
        {"arrup.icn", "", LoadArrowIcons},
        {"arrup.icn", "\x01", LoadArrowIcons},
        {"arrup.icn", "\x02\x10", LoadArrowIcons},
        {"wait.crs", "", LoadCursors},
        {"wait.crs", "\x05", LoadCursors},  // only the hot spot's x
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " of " << c.bytes.size() << " bytes");
        // The up-arrow slot and the wait shape are snapshotted before each case. ARROW_V_BYTES is
        // the size of the up-arrow slot.
        uint8_t up[ARROW_V_BYTES];
        std::memcpy(up, ArrUpIcon, sizeof up);
        const CursorShape wait = WaitCursor;
        Write(c.name, c.bytes);
        EXPECT_EQ(c.loader(), 1);
        EXPECT_EQ(std::memcmp(up, ArrUpIcon, sizeof up), 0);
        EXPECT_EQ(WaitCursor.iHotY, wait.iHotY);
        EXPECT_EQ(std::memcmp(WaitCursor.ScreenMask, wait.ScreenMask, sizeof wait.ScreenMask), 0);
        // One byte of wait.crs reaches only the hot spot's x, so only iHotX becomes 5. Zero, one
        // or two bytes of arrup.icn never get past its two-byte header, so its slot keeps its
        // bytes.
        if (c.bytes.size() == 1 && c.loader == LoadCursors) {
            EXPECT_EQ(WaitCursor.iHotX, 5);
        } else {
            EXPECT_EQ(WaitCursor.iHotX, wait.iHotX);
        }
        // Restoring the built file and reloading puts real content back before the next case takes
        // its snapshot.
        CopyBuilt(c.name);
        ASSERT_EQ(c.loader(), 1);
    }
}

}  // namespace
