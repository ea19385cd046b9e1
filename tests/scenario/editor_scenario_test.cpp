// The editor's own dialogs in whole-program runs on both screens: Options
// remembers grid, background and pen; Clear and Options without a document
// change nothing but their boxes; New refuses a size of 0 and stays open; a
// new document is made through New's sliders and drawn on with both buttons.
#include <gtest/gtest.h>

#include <string>

#include "tests/scenario/program_run.h"

namespace {

using scenario::Colour;
using scenario::Count;
using scenario::Picture;
using scenario::RunResult;
using scenario::Screen;

bool SameArea(const Picture& a, const Picture& b, int x1, int y1, int x2, int y2) {
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            if (a.At(x, y) != b.At(x, y)) return false;
    return true;
}
std::string Click(int x, int y) { return "click " + std::to_string(x) + " " + std::to_string(y) + "\n"; }

class EditorScenario : public scenario::ScreenRun {
protected:
    int fh() const { return GetParam().fh; }
    // Menu bar titles and pull-down rows.
    std::string File() const { return Click(20, 10); }
    std::string Edit() const { return Click(80, 10); }
    std::string Options() const { return Click(150, 10); }
    std::string Row(int x, int i) const { return Click(x, fh() + 12 + i * (fh() + 5) + fh() / 2); }
    // The Options dialog at (100, 7h).
    int OA() const { return 100; }
    int OB() const { return 7 * fh(); }
    std::string OptionsOk() const { return Click(OA() + 24 + 20, OB() + 12 * fh() - (fh() + 3) - (fh() + 3) / 2 + fh() / 2 + 3); }
    std::string GridBox() const { return Click(OA() + 48 + 8, OB() + 6 * fh() / 4 + 8); }
    int BackY(int i) const { return OB() + 15 * fh() / 4 + fh() + 3 + i * (fh() + 3); }
    int PenY(int i) const { return OB() + 11 * fh() / 4 + i * (fh() + 3); }
    // The New dialog at (130, 7h).
    int NA() const { return 130; }
    int NB() const { return 7 * fh(); }
    std::string NewOk() const { return Click(NA() + 24 + 20, NB() + 14 * fh() - 3 * (fh() + 3) / 2 + fh() / 2 + 3); }
};

TEST_P(EditorScenario, OptionsRemembersItsSettingsAndDrawsNoCanvasWithoutADocument) {
    const Screen s = GetParam();
    const std::string script = "wait 1\nshot start.png\n" + Options() + "shot first.png\n" + GridBox() +
                               Click(OA() + 48, BackY(2) + fh() / 2) +
                               Click(OA() + 215 + 12 + 16, PenY(3) + fh() / 2) + OptionsOk() +
                               "shot closed.png\n" + Options() + "shot second.png\nkey Esc\n" + Edit() +
                               Row(70, 0) + "shot cleared.png\n";
    const RunResult r = run.Run(script);
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    const Picture start = run.Shot("start.png"), first = run.Shot("first.png");
    const Picture closed = run.Shot("closed.png"), second = run.Shot("second.png");
    const Picture cleared = run.Shot("cleared.png");
    // The dialog's panel (100, 7h)..(530, 19h).
    EXPECT_EQ(first.At(OA(), OB() + 40), Colour(0));
    EXPECT_EQ(first.At(OA() + 430, OB() + 40), Colour(0));
    EXPECT_GT(Count(first, OA() + 10, OB() + 10, OA() + 420, OB() + 12 * fh() - 10, 7), 20000);
    // Reopened, the grid box and the chosen items look different.
    EXPECT_FALSE(SameArea(first, second, OA() + 48, OB() + 6 * fh() / 4, OA() + 48 + 16, OB() + 6 * fh() / 4 + 15));
    EXPECT_FALSE(SameArea(first, second, OA() + 40, BackY(0), OA() + 56, BackY(2) + fh()));
    EXPECT_FALSE(SameArea(first, second, OA() + 215 + 28, PenY(0), OA() + 215 + 44, PenY(3) + fh()));
    // Without a document the desktop below the menu bar is as at the start.
    EXPECT_TRUE(SameArea(start, closed, 0, fh() + 10, 639, s.max_y));
    EXPECT_TRUE(SameArea(start, cleared, 0, fh() + 10, 639, s.max_y));
    EXPECT_EQ(r.err.find("beep"), std::string::npos);
}

TEST_P(EditorScenario, NewWithoutASizeSaysSoAndStaysOpen) {
    const Screen s = GetParam();
    const RunResult r =
        run.Run(File() + Row(20, 1) + "shot dialog.png\ntype face\n" + NewOk() + "shot message.png\nkey Enter\n"
                "shot back.png\n");
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    const Picture dialog = run.Shot("dialog.png"), message = run.Shot("message.png");
    const Picture back = run.Shot("back.png");
    const int mid = s.max_y / 2;
    // The message box over the dialog, text in it.
    EXPECT_EQ(message.At(155, mid), Colour(0));
    EXPECT_EQ(message.At(483, mid), Colour(0));
    EXPECT_GT(Count(message, 160, mid - 20, 470, mid + 5, 0), 100);
    // Closed: the dialog as it opened, "*.ico" marked in the field again.
    EXPECT_TRUE(SameArea(dialog, back, NA(), NB(), NA() + 350, NB() + 14 * fh()));
    EXPECT_FALSE(run.Exists("face.ico"));
}

// The sliders' right arrows make a 16 x 8 document.
TEST_P(EditorScenario, ANewDocumentIsDrawnOnWithBothButtons) {
    const int h = fh();
    const int y_w = NB() + 2 * (h / 4) + 5 * (h + 3) / 2, y_h = NB() + 4 * (h + 3) + 3 * h / 2 + 2 * (h / 4);
    const int right_arrow_x = NA() + 48 + 180 - 6;
    std::string sliders = Click(right_arrow_x, y_w + 3 * h / 2 + 6) + Click(right_arrow_x, y_w + 3 * h / 2 + 6);
    for (int i = 0; i < 8; ++i) sliders += Click(right_arrow_x, y_h + 3 * h / 2 + 6);
    // 16 x 8: cells 25 wide, 18 high on both screens.
    const int top = 3 * h, cw = 25, ch = 18;
    auto cx = [&](int x) { return 50 + x * cw + cw / 2; };
    auto cy = [&](int y) { return top + y * ch + ch / 2; };
    const std::string draw = "drag " + std::to_string(cx(1)) + " " + std::to_string(cy(1)) + " " +
                             std::to_string(cx(6)) + " " + std::to_string(cy(1)) + "\n" + "rclick " +
                             std::to_string(cx(3)) + " " + std::to_string(cy(1)) + "\n";
    const RunResult r = run.Run(File() + Row(20, 1) + "shot before.png\n" + sliders + "shot after.png\ntype dots\n" +
                                NewOk() + draw + "shot drawn.png\n");
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    const Picture before = run.Shot("before.png"), after = run.Shot("after.png");
    ASSERT_FALSE(SameArea(before, after, NA(), NB(), NA() + 350, NB() + 14 * h)) << "the sliders' arrows moved nothing";
    const Picture drawn = run.Shot("drawn.png");
    for (int x = 0; x < 16; ++x) {
        const bool set = x >= 1 && x <= 6 && x != 3;
        EXPECT_EQ(drawn.At(cx(x), cy(1)), Colour(set ? 8 : 15)) << "cell " << x;
        // The preview at real size beside it.
        EXPECT_EQ(drawn.At(494 + x, 3 * h + h / 4 + 2 * (h + 3) + 1), Colour(set ? 0 : 15)) << "preview " << x;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, EditorScenario, ::testing::ValuesIn(scenario::SCREENS), scenario::ScreenName);

}  // namespace
