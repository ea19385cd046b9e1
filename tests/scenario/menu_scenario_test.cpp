// The menus under the script host on both screens: the start screen, the
// File pull-down, About, Exit, the ask box's keys, beeps outside a box and
// the low-memory question.
#include <gtest/gtest.h>

#include <string>

#include "tests/scenario/program_run.h"

namespace {

using scenario::Colour;
using scenario::Count;
using scenario::Picture;
using scenario::ProgramRun;
using scenario::RunResult;
using scenario::Screen;
using scenario::SCREENS;

bool Same(const Picture& a, const Picture& b) {
    return a.width == b.width && a.height == b.height && a.pixels == b.pixels;
}

int Beeps(const std::string& err) {
    int n = 0;
    for (size_t at = err.find("beep\n"); at != std::string::npos; at = err.find("beep\n", at + 1)) ++n;
    return n;
}

// " Файл " is button 0 of the bar: bar (4, 3)..(56, fh + 6), label at (6, 5).
constexpr int FILE_X = 20, FILE_Y = 10;
// A pull-down entry i of the File menu: (5, fh + 12 + i (fh + 5)), label at +2.
int EntryY(const Screen& s, int i) { return s.fh + 12 + i * (s.fh + 5) + s.fh / 2; }

class MenuScenario : public ::testing::TestWithParam<Screen> {};

TEST_P(MenuScenario, StartScreen) {
    const Screen s = GetParam();
    ProgramRun run;
    run.SetEnv("PIXWRIGHT_ADAPTER", s.adapter);
    const RunResult r = run.Run("wait 1\nshot start.png\n");
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    const Picture p = run.Shot("start.png");
    ASSERT_TRUE(p.Valid());
    EXPECT_EQ(p.height, s.max_y + 1);
    // The menu bar's panel: black frame, grey face, across the screen.
    EXPECT_EQ(p.At(0, 1), Colour(0));
    EXPECT_EQ(p.At(300, 1), Colour(0));
    EXPECT_EQ(p.At(300, 1 + s.fh + 7), Colour(0));
    EXPECT_EQ(p.At(300, 5), Colour(7));
    // " Файл " raised and highlighted: white top bevel, white label pixels.
    EXPECT_EQ(p.At(30, 3), Colour(15));
    EXPECT_GT(Count(p, 6, 5, 53, 5 + s.fh - 1, 15), 20);
    // " Edit " at rest: black label, no white inside it.
    EXPECT_EQ(Count(p, 64, 5, 103, 5 + s.fh - 1, 15), 0);
    EXPECT_GT(Count(p, 64, 5, 103, 5 + s.fh - 1, 0), 20);
    // The desktop checkerboard, dark grey and white.
    EXPECT_NE(p.At(300, 200), p.At(301, 200));
    EXPECT_NE(p.At(300, 200), p.At(300, 201));
    EXPECT_EQ(Count(p, 300, 200, 301, 201, 8) + Count(p, 300, 200, 301, 201, 15), 4);
    // The banner's white band spans the bottom row, black letters on the left.
    EXPECT_EQ(p.At(639, s.max_y - 1), Colour(15));
    EXPECT_GT(Count(p, 0, s.max_y - s.fh + 1, 100, s.max_y, 0), 50);
}

TEST_P(MenuScenario, FilePullDownOpensAndClosesByEscOrAClickOutside) {
    const Screen s = GetParam();
    ProgramRun run;
    run.SetEnv("PIXWRIGHT_ADAPTER", s.adapter);
    const RunResult r = run.Run(
        "wait 1\nshot start.png\n"
        "click 20 10\nshot open.png\nkey Esc\nshot esc.png\n"
        "click 20 10\nclick 400 300\nshot outside.png\n");
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    const Picture start = run.Shot("start.png"), open = run.Shot("open.png");
    // The pull-down's panel at (1, h + 10), 12 characters wide.
    const int y1 = s.fh + 10, x2 = 1 + 8 * 12 + 12, y2 = y1 + 5 * (s.fh + 5) + 2;
    EXPECT_EQ(open.At(1, y1 + 20), Colour(0));
    EXPECT_EQ(open.At(50, y1), Colour(0));
    EXPECT_EQ(open.At(x2, y1 + 20), Colour(0));
    EXPECT_EQ(open.At(50, y2), Colour(0));
    EXPECT_NE(open.At(x2 + 1, y1 + 20), Colour(7));  // the desktop right of it
    // " Файл " pressed: dark grey top bevel instead of white.
    EXPECT_EQ(open.At(30, 3), Colour(8));
    // " Load       " has the focus: white label.
    EXPECT_GT(Count(open, 7, y1 + 4, 100, y1 + 4 + s.fh - 1, 15), 20);
    // Esc and a click outside both give back the start screen, with the
    // focus on " Файл ".
    EXPECT_TRUE(Same(run.Shot("esc.png"), start));
    EXPECT_TRUE(Same(run.Shot("outside.png"), start));
    EXPECT_EQ(Beeps(r.err), 0);
}

TEST_P(MenuScenario, AboutLeavesThePullDownWithAboutHighlighted) {
    const Screen s = GetParam();
    ProgramRun run;
    run.SetEnv("PIXWRIGHT_ADAPTER", s.adapter);
    const std::string about = "click 40 " + std::to_string(EntryY(s, 3)) + "\n";
    const RunResult r = run.Run("click 20 10\n" + about + "shot about.png\nkey Enter\nshot after.png\n");
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    const Picture box = run.Shot("about.png"), after = run.Shot("after.png");
    // The box: 155..483 wide, centred on the screen.
    const int mid = s.max_y / 2;
    EXPECT_EQ(box.At(155, mid), Colour(0));
    EXPECT_EQ(box.At(483, mid), Colour(0));
    EXPECT_GT(Count(box, 160, mid - 40, 470, mid + 10, 0), 200);  // the text
    // Closed: the desktop is back under it, the pull-down still open.
    EXPECT_EQ(Count(after, 155, mid - 20, 483, mid + 20, 7), 0);
    const int about_label = s.fh + 10 + 4 + 3 * (s.fh + 5);
    EXPECT_GT(Count(after, 7, about_label, 100, about_label + s.fh - 1, 15), 20);
    const int load_label = s.fh + 10 + 4;
    EXPECT_EQ(Count(after, 7, load_label, 100, load_label + s.fh - 1, 15), 0);
}

TEST_P(MenuScenario, ExitAnsweredCancelKeepsThePullDownOkEndsTheProgram) {
    const Screen s = GetParam();
    const std::string exit = "click 20 10\nclick 40 " + std::to_string(EntryY(s, 4)) + "\n";
    const int mid = s.max_y / 2;
    {
        ProgramRun run;
        run.SetEnv("PIXWRIGHT_ADAPTER", s.adapter);
        // Tab moves the highlight to "Cancel"; Enter answers it.
        const RunResult r = run.Run(exit + "shot ask.png\nkey Tab\nshot tab.png\nkey Enter\nwait 1\nshot kept.png\n");
        ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
        const Picture ask = run.Shot("ask.png"), tab = run.Shot("tab.png");
        const int fh = s.fh, m = 3 * fh / 4, lines = 2;
        const int h = m + fh * lines + (fh + 2 * m + 3);
        const int y2 = mid + h / 2, label_y = y2 - m - fh - 3 + 2;
        // "  Ok  " at x1 + 24, "Cancel" at x2 - 24 - 48; labels at +2.
        const int ok_x = 155 + 24 + 2, cancel_x = 483 - 24 - 48 + 2;
        EXPECT_GT(Count(ask, ok_x, label_y, ok_x + 47, label_y + fh - 1, 15), 10);
        EXPECT_EQ(Count(ask, cancel_x, label_y, cancel_x + 47, label_y + fh - 1, 15), 0);
        EXPECT_EQ(Count(tab, ok_x, label_y, ok_x + 47, label_y + fh - 1, 15), 0);
        EXPECT_GT(Count(tab, cancel_x, label_y, cancel_x + 47, label_y + fh - 1, 15), 10);
        const Picture kept = run.Shot("kept.png");
        ASSERT_TRUE(kept.Valid());
        EXPECT_EQ(kept.At(1, s.fh + 30), Colour(0));  // the pull-down is still there
        EXPECT_EQ(Count(kept, 155, mid - 10, 483, mid + 10, 7), 0);  // the box is gone
    }
    {
        ProgramRun run;
        run.SetEnv("PIXWRIGHT_ADAPTER", s.adapter);
        const RunResult r = run.Run(exit + "key Enter\nwait 2\nshot never.png\n");
        EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
        EXPECT_FALSE(run.Exists("never.png"));
    }
}

TEST_P(MenuScenario, AClickOutsideABoxBeepsOnceAndChangesNothing) {
    const Screen s = GetParam();
    ProgramRun run;
    run.SetEnv("PIXWRIGHT_ADAPTER", s.adapter);
    const RunResult r = run.Run("click 20 10\nclick 40 " + std::to_string(EntryY(s, 3)) +
                                "\nshot box.png\ndrag 20 " + std::to_string(s.max_y - 40) + " 100 " +
                                std::to_string(s.max_y - 40) +
                                "\nclick 20 10\nshot still.png\n");
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    // The drag beeps once at its press, the click on the menu bar once.
    EXPECT_EQ(Beeps(r.err), 2);
    EXPECT_TRUE(Same(run.Shot("box.png"), run.Shot("still.png")));
}

TEST_P(MenuScenario, SmallMemoryAsksWhetherToExit) {
    const Screen s = GetParam();
    const int mid = s.max_y / 2;
    {
        ProgramRun run;
        run.SetEnv("PIXWRIGHT_ADAPTER", s.adapter);
        run.SetEnv("PIXWRIGHT_MEMORY", "28");
        const RunResult r = run.Run("click 20 10\nshot ask.png\nkey Tab\nkey Enter\nwait 1\nshot after.png\n");
        ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
        const Picture ask = run.Shot("ask.png");
        EXPECT_EQ(ask.At(155, mid), Colour(0));
        EXPECT_EQ(ask.At(483, mid), Colour(0));
        // Cancel: no pull-down, no box, the program goes on.
        const Picture after = run.Shot("after.png");
        ASSERT_TRUE(after.Valid());
        EXPECT_EQ(Count(after, 155, mid - 10, 483, mid + 10, 7), 0);
        EXPECT_NE(after.At(50, s.fh + 10), Colour(0));
    }
    {
        ProgramRun run;
        run.SetEnv("PIXWRIGHT_ADAPTER", s.adapter);
        run.SetEnv("PIXWRIGHT_MEMORY", "28");
        const RunResult r = run.Run("click 20 10\nkey Enter\nwait 2\nshot never.png\n");
        EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
        EXPECT_FALSE(run.Exists("never.png"));
    }
}

// Before any document, Edit, Clear gives back every level: the screen is the
// one that Esc on the Edit pull-down leaves, " Edit " released and focused.
TEST_P(MenuScenario, ClearBeforeAnyDocumentClosesThePullDown) {
    const Screen s = GetParam();
    ProgramRun run;
    run.SetEnv("PIXWRIGHT_ADAPTER", s.adapter);
    const std::string clear = "click 80 " + std::to_string(s.fh + 12 + s.fh / 2) + "\n";
    const RunResult r = run.Run("click 80 10\nkey Esc\nshot esc.png\nclick 80 10\nshot pulled.png\n" +
                                clear + "shot cleared.png\n");
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    const Picture esc = run.Shot("esc.png"), cleared = run.Shot("cleared.png");
    ASSERT_TRUE(cleared.Valid());
    EXPECT_FALSE(Same(run.Shot("pulled.png"), esc));
    EXPECT_TRUE(Same(cleared, esc));
    EXPECT_EQ(Beeps(r.err), 0);
}

INSTANTIATE_TEST_SUITE_P(BothScreens, MenuScenario, ::testing::ValuesIn(SCREENS), scenario::ScreenName);

}  // namespace
