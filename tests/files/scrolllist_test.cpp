// The scroll list on both screens, over a temporary drive of .ico files: the
// control as drawn, its bar, the view limits, the key operations on lists
// shorter and longer than the view, the mouse through the input ring, the
// bar's position kept across rebuilds, and a build that runs out of memory.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "files/dosfile.h"
#include "tests/files/list_harness.h"

namespace {

using test::ListTest;
using test::Pixel;

constexpr int16_t LX = 100, LY = 60;  // the first line's corner
constexpr int16_t VIEW = 7;

class ScrollListTest : public ListTest {
protected:
    int16_t h = 0;
    int extras = 0;  // what MakeList found a listing adds to the files

    void SetUp() override {
        ListTest::SetUp();
        h = GetParam().fh;
    }

    static std::string FileName(int i) {
        char name[24];
        std::snprintf(name, sizeof name, "f%03d.ico", i % 1000);
        return name;
    }
    // The entries a listing shows besides the matching files (a directory's
    // parent, subdirectories, drives): a list of a mask that matches nothing.
    int Extras() {
        EXPECT_EQ(DefineScrollList(LX, LY, "*.none", VIEW), 1);
        const int extras = iLastItem + 1;
        CloseScrollList();
        ScrollBars[iLevel][0].position = 0;
        Paint(COLOR_FACE);
        return extras;
    }
    // A list of exactly `items` entries, the bar's position preset.
    void MakeList(int items, int16_t position = 0) {
        extras = Extras();
        ASSERT_LE(extras, items);
        for (int i = 0; i < items - extras; ++i) drive.Put(FileName(i), "x");
        ScrollBars[iLevel][0].position = position;
        ASSERT_EQ(DefineScrollList(LX, LY, "*.ico", VIEW), 1);
        ASSERT_EQ(iLastItem + 1, items);
        ASSERT_EQ(iSLDefined[iLevel], 1);
    }

    // Lines that carry the dotted highlight (dark grey where it crosses white).
    std::set<int> HighlightedLines() const {
        std::set<int> lines;
        for (int i = 0; i < iView; ++i)
            for (int x = LX + 1; x <= LX + SL_TEXT_PIXELS - 1; ++x)
                if (Pixel(x, LY + i * h + 1) == COLOR_SHADOW) lines.insert(i);
        return lines;
    }
    // Every line but the highlighted one shows the item iTopItem + i, or
    // blanks below the last item: drawing the expected text there changes
    // no pixel.
    void ExpectShows() {
        for (int16_t i = 0; i < iView; ++i) {
            if (i == iActiveLine) continue;
            const int index = iTopItem + i;
            const SLItem* item = index <= iLastItem ? MoveToSLItem(static_cast<int16_t>(index)) : nullptr;
            const std::string text = item ? item->text : std::string(SL_TEXT_LEN, ' ');
            const auto before = test::Snapshot();
            SetTextColors(COLOR_BLACK, COLOR_HIGHLIGHT);
            DrawText(text.c_str(), LX, static_cast<int16_t>(LY + i * h));
            EXPECT_TRUE(test::Snapshot() == before) << "line " << i << " does not show \"" << text << "\"";
        }
    }
    // The memory arena filled up with blocks the size of an item, then
    // `room` of them given back; returns the blocks still held.
    static std::vector<void*> LeaveRoomFor(int room) {
        std::vector<void*> blocks;
        while (void* b = AllocBlock(sizeof(SLItem))) blocks.push_back(b);
        for (int i = 0; i < room && !blocks.empty(); ++i) {
            FreeBlock(blocks.back());
            blocks.pop_back();
        }
        return blocks;
    }

    struct KeyCase {
        const char* name;
        int16_t top, line;
        int16_t (*op)();
        int16_t want_top, want_line;
    };
    void RunKeys(int items, const std::vector<KeyCase>& cases) {
        MakeList(items);
        for (const KeyCase& c : cases) {
            SCOPED_TRACE(c.name);
            ClearActiveSLpoint();
            iScrollBar = 0;
            SetScrollPos(c.top, SB_SET);
            SetActiveSLpoint(c.line);
            EXPECT_EQ(c.op(), 1);
            EXPECT_EQ(iTopItem, c.want_top);
            EXPECT_EQ(iActiveLine, c.want_line);
            EXPECT_EQ(ScrollBars[iLevel][0].position, c.want_top);
            EXPECT_EQ(HighlightedLines(), std::set<int>{c.want_line});
            ExpectShows();
        }
    }
};

TEST_P(ScrollListTest, DefineDrawsTheLinesInASunkenWhiteBoxWithItsBarBeside) {
    MakeList(20);
    EXPECT_EQ(SLRect.x1, LX);
    EXPECT_EQ(SLRect.x2, LX + 112);
    EXPECT_EQ(SLRect.y2, LY + VIEW * h);
    EXPECT_EQ(SLLineRect[2].y1, LY + 2 * h);
    EXPECT_EQ(SLLineRect[2].y2, LY + 3 * h);
    EXPECT_EQ(iTopItem, 0);
    EXPECT_EQ(iActiveLine, -1);
    ExpectShows();
    EXPECT_EQ(Pixel(LX - 1, LY + 5), COLOR_HIGHLIGHT);       // white inside the bevel
    EXPECT_EQ(Pixel(LX + 50, LY - 3), COLOR_SHADOW);         // its dark top
    EXPECT_EQ(Pixel(LX + 115, LY + 20), COLOR_SHADOW);       // and right
    EXPECT_EQ(Pixel(LX + 50, LY + VIEW * h + 3), COLOR_HIGHLIGHT);
    // Bar 0 at (x + 118, y - 4), 7 lines and 9 pixels long, active.
    const ScrollBarRec& bar = ScrollBars[iLevel][0];
    EXPECT_EQ(bar.state, 1);
    EXPECT_EQ(bar.orientation, SB_VERTICAL);
    EXPECT_EQ(bar.firstArrow.x1, LX + 118);
    EXPECT_EQ(bar.firstArrow.y1, LY - 4);
    EXPECT_EQ(bar.secondArrow.y2, LY - 4 + h * VIEW + 9);
    EXPECT_EQ(bar.page, VIEW);
    EXPECT_EQ(bar.total, 20);
    EXPECT_EQ(bar.dragMode, SB_DRAG_OUTLINE);
    EXPECT_EQ(Pixel(LX + 118 + 9, LY - 4 + 9), COLOR_BLACK);  // the up arrow's icon
}

TEST_P(ScrollListTest, AListShorterThanTheViewHasABarOfRangeZero) {
    MakeList(3);
    EXPECT_EQ(ScrollBars[iLevel][0].total, VIEW);
    ExpectShows();
    // The bar's arrows only wait.
    const int16_t arrow_y = static_cast<int16_t>(LY - 4 + h * VIEW + 9 - 10);
    Play("click " + std::to_string(LX + 128) + " " + std::to_string(arrow_y) + "\n");
    EXPECT_EQ(iTopItem, 0);
}

TEST_P(ScrollListTest, AViewOutsideTheLimitsEndsTheProgram) {
    struct Case {
        const char* name;
        int16_t font_height, view;
        bool dies;
    } cases[] = {
        {"6 lines of the 8-line font", 8, 6, true},
        {"7 lines of the 8-line font", 8, 7, false},
        {"3 lines of the system font", GetParam().fh, 3, true},
        {"4 lines of the system font", GetParam().fh, 4, false},
        {"18 lines", GetParam().fh, 18, false},
        {"19 lines", GetParam().fh, 19, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        iSystemFontHeight = c.font_height;
        if (c.dies) {
            EXPECT_EXIT(
                {
                    dup2(2, 1);  // the message goes to standard output
                    DefineScrollList(LX, 10, "*.ico", c.view);
                },
                ::testing::ExitedWithCode(3), "SL iView must be : .*\n\t <= iView < MAX_SL_VIEW_NUM - 1\n");
        } else {
            EXPECT_EQ(DefineScrollList(LX, 10, "*.ico", c.view), 1);
            EXPECT_EQ(iView, c.view);
            CloseScrollList();
        }
    }
    iSystemFontHeight = h;
    ASSERT_EQ(DefineScrollList(LX, LY, "*.ico", VIEW), 1);
    EXPECT_EXIT(
        {
            dup2(2, 1);
            SetActiveSLpoint(VIEW);
        },
        ::testing::ExitedWithCode(3), "SetActiveSLpoint\n");
}

TEST_P(ScrollListTest, KeysOnAListShorterThanTheView) {
    RunKeys(3, {
                   {"Down onto a line below the last item", 0, 2, SLLineDown, 0, 3},
                   {"Down on the bottom line does nothing", 0, 6, SLLineDown, 0, 6},
                   {"Up", 0, 3, SLLineUp, 0, 2},
                   {"Up on the first line at the top does nothing", 0, 0, SLLineUp, 0, 0},
                   {"End goes to the bottom line, below the last item", 0, 0, SLEnd, 0, 6},
                   {"PgDn likewise", 0, 1, SLPageDown, 0, 6},
                   {"PgUp goes to the first line", 0, 4, SLPageUp, 0, 0},
                   {"Home", 0, 5, SLHome, 0, 0},
               });
}

TEST_P(ScrollListTest, KeysOnAListLongerThanTheView) {
    RunKeys(20, {
                    {"PgDn from the top shows items 7 to 13", 0, 0, SLPageDown, 7, 6},
                    {"PgDn again is cut to show 13 to 19", 7, 6, SLPageDown, 13, 6},
                    {"Down on the bottom line with the last item shown: nothing", 13, 6, SLLineDown, 13, 6},
                    {"Down on the bottom line scrolls by one", 0, 6, SLLineDown, 1, 6},
                    {"Down inside the view moves the highlight", 4, 2, SLLineDown, 4, 3},
                    {"Up on the first line scrolls by one", 5, 0, SLLineUp, 4, 0},
                    {"Up on the first line at the top does nothing", 0, 0, SLLineUp, 0, 0},
                    {"PgUp by a page", 10, 3, SLPageUp, 3, 0},
                    {"PgUp less than a page from the top", 5, 3, SLPageUp, 0, 0},
                    {"PgUp at the top", 0, 3, SLPageUp, 0, 0},
                    {"End", 2, 2, SLEnd, 13, 6},
                    {"Home", 9, 4, SLHome, 0, 0},
                });
}

TEST_P(ScrollListTest, HandleScrollListTakesPressesAndReleasesOverItsLines) {
    // Three items: the lines below them can be focused and activated
    // without anything else happening.
    MakeList(3);
    struct Case {
        const char* name;
        uint16_t mask, buttons;
        int x, dy;  // dy from the list's top
        int16_t active_before;
        int16_t taken, active_after;
    } cases[] = {
        {"a press on line 3 focuses it", 2, 1, LX + 20, 3 * h + 2, -1, 1, 3},
        {"a press on the row lines 0 and 1 share takes line 0", 2, 1, LX + 20, h, 3, 1, 0},
        {"a press on the highlighted line changes nothing", 2, 1, LX + 20, 3 * h + 2, 3, 1, 3},
        {"a movement with the button held moves the highlight", 1, 1, LX + 100, 6 * h + 2, 3, 1, 6},
        {"a press beside the list is not taken", 2, 1, LX + 114, 5, 3, 0, 3},
        {"a release over the list with a line highlighted activates it", 4, 0, LX + 20, 5 * h, 5, 1, 5},
        {"a release with no line highlighted is not taken", 4, 0, LX + 20, 5 * h, -1, 0, -1},
        {"a release beside the list is not taken", 4, 0, LX - 5, 5 * h, 5, 0, 5},
        {"a right press is not taken", 8, 2, LX + 20, 2 * h, 1, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearActiveSLpoint();
        if (c.active_before >= 0) SetActiveSLpoint(c.active_before);
        const auto before = test::Snapshot();
        machine::RaiseMouse(c.mask, c.buttons, static_cast<int16_t>(c.x), static_cast<int16_t>(LY + c.dy));
        ASSERT_EQ(TakeEvent(), 1);
        EXPECT_EQ(HandleScrollList(), c.taken);
        MarkEventHandled();
        EXPECT_EQ(iActiveLine, c.active_after);
        if (c.active_after == c.active_before) EXPECT_TRUE(test::Snapshot() == before);
        else EXPECT_EQ(HighlightedLines(), std::set<int>{c.active_after});
    }
    // A keystroke, and a press on a level above the list's, are not taken.
    machine::RaiseKeystroke(0x5000);
    ASSERT_EQ(TakeEvent(), 1);
    EXPECT_EQ(HandleScrollList(), 0);
    PushPath();
    machine::RaiseMouse(2, 1, LX + 20, LY + 5);
    ASSERT_EQ(TakeEvent(), 1);
    EXPECT_EQ(HandleScrollList(), 0);
    PopPath();
}

TEST_P(ScrollListTest, AClickOnALineTakesTheFocusFromAButton) {
    MakeList(3);
    iTMIndex = 0;
    DefineTMButton(300, 300 - 2 * h, "  Ok  ", TM_CLOSE);
    SetFocus(FOCUS_TM, 0, 0);
    const std::string line5 = std::to_string(LX + 30) + " " + std::to_string(LY + 5 * h + 3);
    Play("click " + line5 + "\n");
    ASSERT_NE(GetFocus(), nullptr);
    EXPECT_EQ(GetFocus()->iKind, FOCUS_SL);
    EXPECT_EQ(iActiveLine, 5);
    EXPECT_LT(iTMHighlight[0], 0);
    EXPECT_EQ(HighlightedLines(), std::set<int>{5});
    const auto focused = test::Snapshot();
    Play("click " + line5 + "\n");
    EXPECT_TRUE(test::Snapshot() == focused);
}

TEST_P(ScrollListTest, TheKeysAndTheBarWorkThroughTheMainLoop) {
    MakeList(20);
    iTMIndex = 0;
    DefineTMButton(300, 300 - 2 * h, "  Ok  ", TM_CLOSE);
    SetFocus(FOCUS_TM, 0, 0);
    struct Step {
        const char* script;
        int16_t top, line;
    } steps[] = {
        {"key Tab\n", 0, 0},  // the focus cycle enters the list at its first line
        {"key Down\n", 0, 1},
        {"key PgDn\n", 7, 6},
        {"key KpEnd\n", 13, 6},
        {"key Home\n", 0, 0},
        // The bar's lower arrow scrolls; the highlight stays on its line.
        {"click 228 ARROW\n", 1, 0},
        {"key Left\n", 0, 0},
    };
    const std::string arrow = std::to_string(LY - 4 + h * VIEW + 9 - 10);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.script);
        std::string script = s.script;
        if (const size_t at = script.find("ARROW"); at != std::string::npos) script.replace(at, 5, arrow);
        Play(script);
        EXPECT_EQ(iTopItem, s.top);
        EXPECT_EQ(iActiveLine, s.line);
        EXPECT_EQ(HighlightedLines(), std::set<int>{s.line});
        ExpectShows();
    }
    // Tab takes the focus away again.
    Play("key Tab\n");
    EXPECT_EQ(iActiveLine, -1);
    EXPECT_TRUE(HighlightedLines().empty());
}

TEST_P(ScrollListTest, AHighlightBelowTheLastItemSurvivesARedrawByTheBar) {
    MakeList(3);
    const auto plain = test::Snapshot();
    SetFocus(FOCUS_SL, 5, 0);
    // A click on the track of a bar of range 0 grabs the thumb and sets it
    // again on the release, which redraws every line.
    Play("click 228 " + std::to_string(LY + 20) + "\n");
    EXPECT_EQ(HighlightedLines(), std::set<int>{5});
    ClearFocus();
    EXPECT_TRUE(test::Snapshot() == plain);
}

TEST_P(ScrollListTest, ARebuildKeepsTheBarsPositionCutToTheNewList) {
    MakeList(30);
    iScrollBar = 0;
    SetScrollPos(10, SB_SET);
    EXPECT_EQ(iTopItem, 10);
    SetFocus(FOCUS_SL, 4, 0);
    // The directory now lists 12 entries: the list starts at 12 - 7 = 5,
    // without a highlight until its owner gives one.
    for (int i = 12 - extras; i < 30 - extras; ++i) std::filesystem::remove(drive.Host(FileName(i)));
    ASSERT_EQ(RedefineScrollList("*.ico"), 1);
    EXPECT_EQ(iLastItem, 11);
    EXPECT_EQ(iTopItem, 5);
    EXPECT_EQ(ScrollBars[iLevel][0].position, 5);
    EXPECT_EQ(iActiveLine, -1);
    EXPECT_TRUE(HighlightedLines().empty());
    ExpectShows();

    // A bar 0 that another control of the level set gives its position to
    // the next list defined there.
    CloseScrollList();
    ResetScrollBars();
    ScrollBars[iLevel][0].position = 3;
    ASSERT_EQ(DefineScrollList(LX, LY, "*.ico", VIEW), 1);
    EXPECT_EQ(iTopItem, 3);
}

TEST_P(ScrollListTest, RunningOutOfMemoryAsksAndFailsTheBuild) {
    struct Case {
        const char* name;
        const char* answer;
        int16_t running;
    } cases[] = {{"Cancel goes on", "key Tab\nkey Enter\n", 1}, {"Ok stops the main loop", "key Enter\n", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < 10; ++i) drive.Put(FileName(i), "x");
        iRunning = 1;
        const auto before = test::Snapshot();
        const std::vector<void*> held = LeaveRoomFor(4);
        Feed(c.answer);
        EXPECT_EQ(DefineScrollList(LX, LY, "*.ico", VIEW), 0);
        EXPECT_EQ(iRunning, c.running);
        EXPECT_EQ(iLowMemoryBox, 0);
        // Nothing drawn (the question's box is gone without trace), the
        // items made kept until the level lets them go.
        EXPECT_TRUE(test::Snapshot() == before);
        EXPECT_EQ(iSLDefined[iLevel], 0);
        EXPECT_EQ(iLastItem, 3);
        CloseScrollList();
        EXPECT_EQ(iLastItem, -1);
        void* again = AllocBlock(sizeof(SLItem));  // the four blocks came back
        EXPECT_NE(again, nullptr);
        FreeBlock(again);
        for (void* b : held) FreeBlock(b);
    }
}

TEST_P(ScrollListTest, ARebuildThatRunsOutOfMemoryShowsWhatItMade) {
    MakeList(10);
    SetFocus(FOCUS_SL, 2, 0);
    LeaveRoomFor(0);
    for (int i = 10; i < 15; ++i) drive.Put(FileName(i), "x");
    Feed("key Tab\nkey Enter\n");
    EXPECT_EQ(RedefineScrollList("*.ico"), 0);
    EXPECT_EQ(iRunning, 1);
    // The old items' blocks served for the first ten new ones; the lines
    // show those, and the bar spans them.
    EXPECT_EQ(iLastItem, 9);
    EXPECT_EQ(iSLDefined[iLevel], 1);
    EXPECT_EQ(iActiveLine, -1);
    EXPECT_EQ(ScrollBars[iLevel][0].total, 10);
    ExpectShows();
}

INSTANTIATE_TEST_SUITE_P(Screens, ScrollListTest, ::testing::ValuesIn(test::SCREENS), test::ScreenName);

}  // namespace
