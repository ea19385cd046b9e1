// The load box and the file selector under the script host on both screens:
// the box and its list, a typed mask, directory and missing file, a typed
// Cyrillic name, A: without a diskette (the critical-error box, Tab, Enter
// and the listing again), and entering a subdirectory from the list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/scenario/program_run.h"

namespace {

using scenario::Colour;
using scenario::Count;
using scenario::Picture;
using scenario::RunResult;
using scenario::Screen;


// Where the load box puts things on a screen with font height fh.
struct LoadBox {
    int y0, title_y, field_y, dir_y, list_y, ok_y, cancel_y;
    explicit LoadBox(int fh)
        : y0(5 * fh),
          title_y(y0 + fh / 2),
          field_y(y0 + 2 * fh),
          dir_y(y0 + 3 * fh / 2 + 2 * fh + 3),
          list_y(y0 + 5 * fh + 3),
          ok_y(y0 + 9 * fh - fh / 4),
          cancel_y(ok_y + 2 * (fh + 3)) {}
    static constexpr int X = 170, RIGHT = 170 + 34 * 8, FIELD_X = 218, BUTTON_X = 362, LIST_X = 218;
};

// The critical-error box.
struct CritBox {
    int x1, y1, x2, y2, button_y, ok_x, cancel_x;
    CritBox(int fh, int max_y)
        : x1(13 * fh),
          y1(max_y / 2 - 4 * fh),
          x2(x1 + 256),
          y2(y1 + 8 * fh),
          button_y(y2 - (fh + 3) - (fh + 3) / 2),
          ok_x(x1 + 24),
          cancel_x(x1 + 256 - 24 - 48) {}
};

std::vector<uint32_t> Area(const Picture& p, int x1, int y1, int x2, int y2) {
    std::vector<uint32_t> out;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) out.push_back(p.At(x, y));
    return out;
}

// A button's label drawn highlighted: white letters on the grey face.
bool Highlighted(const Picture& p, int x, int y, int fh) { return Count(p, x + 2, y + 2, x + 49, y + fh + 1, 15) > 20; }

// The field's text row, the directory line and the message box's middle row.
std::vector<uint32_t> Field(const Picture& p, const Screen& s) {
    const LoadBox b(s.fh);
    return Area(p, LoadBox::FIELD_X, b.field_y, LoadBox::FIELD_X + 184, b.field_y + s.fh - 1);
}
std::vector<uint32_t> DirLine(const Picture& p, const Screen& s) {
    const LoadBox b(s.fh);
    return Area(p, LoadBox::X + 24, b.dir_y, LoadBox::X + 24 + 29 * 8, b.dir_y + s.fh - 1);
}
// A message box (x 155..483) stands out left of the load box at mid height.
bool MessageUp(const Picture& p, const Screen& s) { return Count(p, 158, s.max_y / 2 - 4, 166, s.max_y / 2 + 4, 7) > 60; }

// The tests of what the list shows or does need the list's own drawing and
// mouse handling; until a level's list is drawn (its white field) they have
// nothing to look at or click on.
bool ListDrawn(const Picture& p, const Screen& s) {
    const LoadBox b(s.fh);
    return Count(p, LoadBox::LIST_X, b.list_y, LoadBox::LIST_X + 111, b.list_y + 7 * s.fh - 1, 15) > 1000;
}

const std::string OPEN_LOAD = "click 20 10\nwait 1\nkey Enter\nwait 1\n";

class SelectorScenario : public scenario::ScreenRun {};

TEST_P(SelectorScenario, TheLoadBoxOpensWithTheMaskSelectedAndOkAsDefault) {
    const Screen s = GetParam();
    run.WriteFile("smile.ico", std::string("\x01\x08", 2) + std::string(8, '\x55'));
    const RunResult r = run.Run(OPEN_LOAD + "shot load.png\nkey Esc\nwait 1\nshot closed.png\n");
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    const Picture p = run.Shot("load.png");
    const LoadBox b(s.fh);
    // The panel: black frame, grey face; one pixel less high than its level box.
    EXPECT_EQ(p.At(300, b.y0), Colour(0));
    EXPECT_EQ(p.At(300, b.y0 + 14 * s.fh), Colour(0));
    EXPECT_EQ(p.At(LoadBox::X, b.y0 + 100), Colour(0));
    EXPECT_EQ(p.At(LoadBox::RIGHT, b.y0 + 100), Colour(0));
    EXPECT_EQ(p.At(LoadBox::X + 5, b.y0 + 100), Colour(7));
    // "Load file name :" and "Files  in  C:\" in black.
    EXPECT_GT(Count(p, 194, b.title_y, 194 + 16 * 8, b.title_y + s.fh - 1, 0), 100);
    EXPECT_GT(Count(p, 194, b.dir_y, 194 + 15 * 8, b.dir_y + s.fh - 1, 0), 80);
    // The mask selected (white letters on grey), the rest of the field white.
    EXPECT_GT(Count(p, LoadBox::FIELD_X, b.field_y, LoadBox::FIELD_X + 39, b.field_y + s.fh - 1, 15), 20);
    EXPECT_GT(Count(p, LoadBox::FIELD_X, b.field_y, LoadBox::FIELD_X + 39, b.field_y + s.fh - 1, 7), 100);
    EXPECT_EQ(p.At(LoadBox::FIELD_X + 150, b.field_y + 4), Colour(15));
    EXPECT_TRUE(Highlighted(p, LoadBox::BUTTON_X, b.ok_y, s.fh));
    EXPECT_FALSE(Highlighted(p, LoadBox::BUTTON_X, b.cancel_y, s.fh));
    // Esc closes it; the desktop is back.
    const Picture q = run.Shot("closed.png");
    EXPECT_NE(q.At(300, b.y0 + 100), q.At(301, b.y0 + 100));
}

// Each list line is compared with the same text typed into the field, which
// sits at the list's x: both are black on white in the system font.
TEST_P(SelectorScenario, TheListShowsFilesThenDirectoriesThenDrives) {
    const Screen s = GetParam();
    run.WriteFile("b.ico", "b");
    run.WriteFile("a.ico", "a");
    run.WriteFile("x.bmp", "x");
    run.MakeDir("sub");
    run.MakeDir(".hid");
    const std::vector<std::string> lines = {"a.ico", "b.ico", "[sub]", "[-a:-]", "[-c:-]"};
    std::string script = OPEN_LOAD + "shot list.png\n";
    for (size_t i = 0; i < lines.size(); ++i) {
        script += "type " + lines[i] + "\nshot line" + std::to_string(i) + ".png\n";
        for (size_t k = 0; k < lines[i].size(); ++k) script += "key Backspace\n";
    }
    const RunResult r = run.Run(script);
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    const Picture list = run.Shot("list.png");
    ASSERT_TRUE(ListDrawn(list, s)) << "the load box shows no list";
    const LoadBox b(s.fh);
    for (size_t i = 0; i < lines.size(); ++i) {
        const Picture typed = run.Shot("line" + std::to_string(i) + ".png");
        const int w = 8 * static_cast<int>(lines[i].size());
        const int y = b.list_y + static_cast<int>(i) * s.fh;
        EXPECT_EQ(Area(list, LoadBox::LIST_X, y, LoadBox::LIST_X + w - 1, y + s.fh - 1),
                  Area(typed, LoadBox::FIELD_X, b.field_y, LoadBox::FIELD_X + w - 1, b.field_y + s.fh - 1))
            << lines[i];
    }
}

TEST_P(SelectorScenario, TypedDirectoryMissingFileAndMask) {
    const Screen s = GetParam();
    run.MakeDir("sub");
    const RunResult r = run.Run(OPEN_LOAD +
                                "shot start.png\n"
                                "type nothere.ico\nkey Enter\nwait 1\nshot missing.png\nkey Enter\nwait 1\nshot back.png\n"
                                "type sub\nkey Enter\nwait 1\nshot sub.png\n"
                                "type ..\nkey Enter\nwait 1\nshot up.png\n"
                                "type *.bmp\nkey Enter\nwait 1\nshot mask.png\n");
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    const Picture start = run.Shot("start.png");
    // A missing file: its message, then the mask back in the field.
    EXPECT_FALSE(MessageUp(start, s));
    EXPECT_TRUE(MessageUp(run.Shot("missing.png"), s));
    const Picture back = run.Shot("back.png");
    EXPECT_FALSE(MessageUp(back, s));
    EXPECT_EQ(Field(back, s), Field(start, s));
    // A directory: entered without a message; the title changes, the mask stays.
    const Picture sub = run.Shot("sub.png");
    EXPECT_FALSE(MessageUp(sub, s));
    EXPECT_NE(DirLine(sub, s), DirLine(start, s));
    EXPECT_EQ(Field(sub, s), Field(start, s));
    // ".." goes back up.
    const Picture up = run.Shot("up.png");
    EXPECT_EQ(DirLine(up, s), DirLine(start, s));
    // A mask stays in the field, unselected: black letters on white.
    const Picture mask = run.Shot("mask.png");
    const LoadBox b(s.fh);
    EXPECT_FALSE(MessageUp(mask, s));
    EXPECT_NE(Field(mask, s), Field(start, s));
    EXPECT_EQ(Count(mask, LoadBox::FIELD_X, b.field_y, LoadBox::FIELD_X + 39, b.field_y + s.fh - 1, 7), 0);
    EXPECT_EQ(DirLine(mask, s), DirLine(start, s));
}

TEST_P(SelectorScenario, DriveAWithoutADisketteAsksAndListsAgain) {
    const Screen s = GetParam();
    const RunResult r = run.Run(OPEN_LOAD +
                                "shot start.png\n"
                                "type a:\nkey Enter\nwait 1\nshot crit.png\n"
                                "key Tab\nwait 1\nshot tab.png\n"
                                "key Enter\nwait 1\nshot after.png\n");
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    const CritBox c(s.fh, s.max_y);
    const Picture crit = run.Shot("crit.png");
    EXPECT_EQ(crit.At(c.x1, c.y1 + 50), Colour(0));
    EXPECT_EQ(crit.At(c.x2, c.y1 + 50), Colour(0));
    EXPECT_EQ(crit.At(c.x1 + 100, c.y1), Colour(0));
    EXPECT_EQ(crit.At(c.x1 + 100, c.y2), Colour(0));
    EXPECT_EQ(crit.At(c.x2 - 5, c.y1 + 50), Colour(7));
    // "Disk Error on Drive A:" and "Retry ?" in black.
    EXPECT_GT(Count(crit, c.x1 + 48, c.y1 + 2 * s.fh, c.x1 + 48 + 22 * 8, c.y1 + 3 * s.fh - 1, 0), 150);
    EXPECT_GT(Count(crit, c.x1 + 108, c.y1 + 2 * s.fh + 20, c.x1 + 108 + 56, c.y1 + 3 * s.fh + 19, 0), 40);
    EXPECT_TRUE(Highlighted(crit, c.ok_x, c.button_y, s.fh));
    EXPECT_FALSE(Highlighted(crit, c.cancel_x, c.button_y, s.fh));
    const Picture tab = run.Shot("tab.png");
    EXPECT_FALSE(Highlighted(tab, c.ok_x, c.button_y, s.fh));
    EXPECT_TRUE(Highlighted(tab, c.cancel_x, c.button_y, s.fh));
    // Cancel: no further message, the box gone, the mask and C:\ back.
    const Picture after = run.Shot("after.png");
    const Picture start = run.Shot("start.png");
    EXPECT_EQ(Area(after, c.x1, c.y1, c.x2, c.y2), Area(start, c.x1, c.y1, c.x2, c.y2));
    EXPECT_EQ(r.err.find("beep"), std::string::npos);
}

TEST_P(SelectorScenario, DriveAWithoutADisketteRetriedUntilIgnored) {
    const Screen s = GetParam();
    const RunResult r = run.Run(OPEN_LOAD +
                                "shot start.png\n"
                                "type a:\nkey Enter\nwait 1\nkey Enter\nwait 1\nshot again.png\n"
                                "key Tab\nkey Enter\nwait 1\nshot after.png\n");
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    const CritBox c(s.fh, s.max_y);
    // Retry meets the same fault: the box is up again with Ok highlighted.
    const Picture again = run.Shot("again.png");
    EXPECT_EQ(again.At(c.x2, c.y1 + 50), Colour(0));
    EXPECT_TRUE(Highlighted(again, c.ok_x, c.button_y, s.fh));
    const Picture after = run.Shot("after.png"), start = run.Shot("start.png");
    EXPECT_EQ(Area(after, c.x1, c.y1, c.x2, c.y2), Area(start, c.x1, c.y1, c.x2, c.y2));
}

TEST_P(SelectorScenario, ACyrillicNameIsTypedFoundAndTheBoxCloses) {
    const Screen s = GetParam();
    run.WriteFile("\xD1\x91\xD0\xB6\xD0\xB8\xD0\xBA.ico", std::string("\x01\x08", 2) + std::string(8, '\x55'));
    const RunResult r = run.Run(OPEN_LOAD + "type ёжик.ico\nshot typed.png\nkey Enter\nwait 1\nshot loaded.png\n");
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    const LoadBox b(s.fh);
    // Typed in code page 866: the letters show in the field.
    EXPECT_GT(Count(run.Shot("typed.png"), LoadBox::FIELD_X, b.field_y, LoadBox::FIELD_X + 64, b.field_y + s.fh - 1, 0), 60);
    // The list shows the name as the field does: the same code page 866
    // glyphs, black on white, on line 0 (the only matching file).
    const Picture typed = run.Shot("typed.png");
    if (ListDrawn(typed, s)) {
        EXPECT_EQ(Area(typed, LoadBox::LIST_X, b.list_y, LoadBox::LIST_X + 63, b.list_y + s.fh - 1),
                  Area(typed, LoadBox::FIELD_X, b.field_y, LoadBox::FIELD_X + 63, b.field_y + s.fh - 1));
    }
    // Found: the load box is gone, its frame with it.
    const Picture loaded = run.Shot("loaded.png");
    EXPECT_NE(loaded.At(LoadBox::X, b.y0 + 100), Colour(0));
    EXPECT_NE(loaded.At(LoadBox::RIGHT, b.y0 + 100), Colour(0));
}

TEST_P(SelectorScenario, ASubdirectoryIsEnteredByDoubleClickAndByEnter) {
    const Screen s = GetParam();
    run.MakeDir("sub/inner");
    const LoadBox b(s.fh);
    // The root has no matching file and no parent: [sub] is on line 0.
    const std::string line0 = std::to_string(LoadBox::LIST_X + 20) + " " + std::to_string(b.list_y + s.fh / 2);
    const RunResult r = run.Run(OPEN_LOAD +
                                "shot start.png\n"
                                "click " + line0 + "\nclick " + line0 + "\nwait 1\nshot dbl.png\n"
                                "key Down\nkey Enter\nwait 4\nshot enter.png\n");
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    const Picture start = run.Shot("start.png");
    ASSERT_TRUE(ListDrawn(start, s)) << "the load box shows no list";
    const Picture dbl = run.Shot("dbl.png");
    EXPECT_NE(DirLine(dbl, s), DirLine(start, s));  // C:\SUB
    const Picture enter = run.Shot("enter.png");
    EXPECT_NE(DirLine(enter, s), DirLine(dbl, s));  // C:\SUB\INNER
}

INSTANTIATE_TEST_SUITE_P(Screens, SelectorScenario, ::testing::ValuesIn(scenario::SCREENS), scenario::ScreenName);

}  // namespace
