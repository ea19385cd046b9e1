// The file-name boxes: the load box's layout and list, the save box's title
// with a long current directory, a title far longer than its buffer, and
// Save As, Ok keeping the box open after a refused save.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/files/selector_fixture.h"

namespace {

using test::SelectorTest;
constexpr uint16_t KEY_DOWN = 0x5000;

TEST_F(SelectorTest, TheLoadBoxShowsItsFieldTitleListAndButtons) {
    c.Put("smile.ico", "s");
    Start();
    OpenLoadBox();
    const test::ScreenShot p = test::Snapshot();
    // The box (170, 80)-(442, 305) drawn one pixel less high.
    EXPECT_EQ(p[80 * 640 + 300], 0);
    EXPECT_EQ(p[304 * 640 + 300], 0);
    EXPECT_TRUE(Shows(p, 194, 88, "Load file name :"));
    // The mask, selected: white on light grey.
    EXPECT_TRUE(Shows(p, 218, 112, "*.ico", 15, 7));
    EXPECT_TRUE(Shows(p, 194, 139, "Files  in  "));
    EXPECT_TRUE(Shows(p, 290, 139, "C:\\"));
    // "  Ok  " highlighted as the default, "Cancel" below it.
    EXPECT_TRUE(Shows(p, 364, 222, "  Ok  ", 15, 7));
    EXPECT_TRUE(Shows(p, 364, 260, "Cancel", 0, 7));
    EXPECT_STREQ(pFileNameText, "*.ico");
    EXPECT_EQ(MoveToSLItem(0)->kind, SL_FILE);
    EXPECT_STREQ(MoveToSLItem(0)->name, "smile.ico");
    // Cancel closes it and gives the list back.
    const int16_t level = iLevel;
    Dispatch(KEY_TAB);
    CloseLevel();
    EXPECT_EQ(iLevel, level - 1);
    EXPECT_EQ(iSLHeld[level], 0);
    EXPECT_EQ(iLastItem, -1);
}

struct TitleCase {
    const char* name;
    const char* dir;     // made current before the box opens ("" the root)
    const char* shown;   // the title line
};

class SaveTitleTest : public SelectorTest, public ::testing::WithParamInterface<TitleCase> {};

TEST_P(SaveTitleTest, TheDirectoryIsShortenedToTheTitlesWidth) {
    const TitleCase& t = GetParam();
    if (t.dir[0] != 0) c.Dir(t.dir);
    Start();
    if (t.dir[0] != 0) {
        std::string dos = std::string("\\") + t.dir;
        for (char& ch : dos)
            if (ch == '/') ch = '\\';
        ASSERT_EQ(DosChangeDir(dos.c_str()), 1);
    }
    PushPath();
    ASSERT_NE(SaveFileNameBox(170, 112, "Save file as : ", "smile.ico"), 0);
    const test::ScreenShot p = test::Snapshot();
    EXPECT_TRUE(Shows(p, 194, 120, t.shown)) << t.shown;
    EXPECT_STREQ(ISText[0], "smile.ico");
    EXPECT_STREQ(pFileNameText, "smile.ico");
    CloseLevel();
}

INSTANTIATE_TEST_SUITE_P(
    Titles, SaveTitleTest,
    ::testing::Values(TitleCase{"root", "", "Save file as : C:\\"},
                      TitleCase{"sixteen", "abcdefgh/ijkl", "Save file as : C:\\ABCDEFGH\\IJKL"},
                      TitleCase{"seventeen", "abcdefgh/ijklm", "Save file as : ...BCDEFGH\\IJKLM"},
                      TitleCase{"longer", "icons/set1/small16", "Save file as : ...\\SET1\\SMALL16"},
                      TitleCase{"deepest", "aaaaaaaa/bbbbbbbb/cccccccc/dddddddd/eeeeeeee/ffffffff/gggggg",
                                "Save file as : ...FFFFFF\\GGGGGG"}),
    [](const ::testing::TestParamInfo<TitleCase>& info) { return std::string(info.param.name); });

TEST_F(SelectorTest, ATitleFarLongerThanItsBufferIsShortenedNotCopied) {
    Start();
    std::string title(300, 't');
    title.replace(0, 15, "Head of title: ");
    title.replace(title.size() - 13, 13, "end of title.");
    PushPath();
    ASSERT_NE(FileNameBox(170, 112, title.c_str(), "x.ico"), 0);
    EXPECT_TRUE(Shows(test::Snapshot(), 194, 120, "Head of title: ...end of title."));
    CloseLevel();
}

TEST_F(SelectorTest, ARefusedSaveLeavesTheBoxWithTheDocumentsNameMarked) {
    Start();
    std::strcpy(FileName, "smile.ico");
    Dispatch(KEY_ENTER);  // " Файл "
    Dispatch(KEY_DOWN);
    Dispatch(KEY_DOWN);
    Dispatch(KEY_ENTER);  // " Save As... "
    ASSERT_EQ(iLevel, 2);
    EXPECT_TRUE(Shows(test::Snapshot(), 194, 120, "Save file as : C:\\"));
    iCurIS = 0;
    RedefineIS("other.ico");
    host.keys = {KEY_ENTER};  // whatever the save says
    Dispatch(KEY_ENTER);      // "  Ok  "
    EXPECT_EQ(host.pictures.size(), 1u);
    EXPECT_EQ(iLevel, 2);
    EXPECT_STREQ(ISText[0], "smile.ico");
    EXPECT_GE(iISSelEnd, 0);
    FileName[0] = 0;
}

}  // namespace
