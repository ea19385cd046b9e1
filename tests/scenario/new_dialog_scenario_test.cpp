// The New dialog in whole-program runs on both screens, moved by dragging
// its sliders' thumbs: the width follows the thumb while it is dragged, the
// height is taken when the button comes up; the numbers and the size outline
// follow them, a shorter number leaves no digit of a longer one, and Ok makes
// the document on the canvas. A name that exists asks first; No keeps the
// dialog as it was, Ok takes the name without writing anything.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/scenario/editor_places.h"
#include "tests/scenario/program_run.h"

namespace {

using scenario::Colour;
using scenario::Document;
using scenario::Picture;
using scenario::Places;
using scenario::RunResult;
using scenario::ShowsText;

class NewDialogScenario : public scenario::EditorRun {
protected:
    int HeightRange() const { return 4 * at.fh - 1; }

    // The numbers beside the sliders: the value and the blank after it.
    bool Numbers(const Picture& p, int width, int height) const {
        return ShowsText(p, at.fh, Places::VALUE_X, at.WidthY(), std::to_string(width) + " ", 0, 7) &&
               ShowsText(p, at.fh, Places::VALUE_X, at.HeightY(), std::to_string(height) + " ", 0, 7);
    }

    // What differs between the size outline on the screen and one of w x h
    // pixels: its four sides black (the corners, drawn twice with
    // exclusive-or, stay grey) and nothing else black in the room it has.
    std::string OutlineDiffers(const Picture& p, int w, int h) const {
        const int x0 = Places::OUTLINE_X, y0 = at.OutlineY();
        for (int x = x0 + 1; x < x0 + w; ++x)
            if (p.At(x, y0) != Colour(0) || p.At(x, y0 + h) != Colour(0))
                return "top or bottom side at x " + std::to_string(x - x0);
        for (int y = y0 + 1; y < y0 + h; ++y)
            if (p.At(x0, y) != Colour(0) || p.At(x0 + w, y) != Colour(0))
                return "left or right side at y " + std::to_string(y - y0);
        int black = 0;
        for (int y = y0; y < y0 + 4 * at.fh; ++y)
            for (int x = x0; x <= x0 + 80; ++x) black += p.At(x, y) == Colour(0);
        const int sides = 2 * (w - 1) + 2 * (h - 1);
        if (black != sides)
            return std::to_string(black) + " black pixels, not the " + std::to_string(sides) + " of the sides";
        return "";
    }

    // A press on a thumb at `position`, moves to the positions `to` with a
    // shot after each, the release and a last shot.
    std::string Drag(int bar_y, int range, int position, const std::vector<int>& to, const std::string& name) const {
        std::string s = Places::Move(Places::ThumbGrab(position, range), bar_y + 8) + "press left\n";
        for (size_t i = 0; i < to.size(); ++i)
            s += Places::Move(Places::ThumbX(to[i], range), bar_y + 8) + "shot " + name + std::to_string(i) + ".png\n";
        return s + "release left\nshot " + name + "_up.png\n";
    }
};

TEST_P(NewDialogScenario, TheWidthFollowsTheThumbTheHeightIsSetOnReleaseAndOkMakesTheDocument) {
    // smile.ico is 16 x 16: the sliders open at 2 and 16.
    run.WriteFile("smile.ico", scenario::Sample("smile.ico"));
    const std::string script = at.Load() + Places::Type("smile.ico") + "key Enter\n" + at.New() + "shot open.png\n" +
                               Places::Type("wide") +
                               Drag(at.HeightBarY(), HeightRange(), 16, {40}, "height") +
                               Drag(at.WidthBarY(), 10, 2, {5, 10, 9}, "width") + at.NewOk() + "shot made.png\n";
    const RunResult r = run.Run(script);
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_EQ(r.err.find("beep"), std::string::npos) << r.err;

    const Picture open = run.Shot("open.png");
    EXPECT_TRUE(Numbers(open, 2, 16));
    EXPECT_EQ(OutlineDiffers(open, 16, 16), "");
    // Height, dragged to 40: nothing changes until the button comes up.
    const Picture held = run.Shot("height0.png");
    EXPECT_TRUE(Numbers(held, 2, 16));
    EXPECT_EQ(OutlineDiffers(held, 16, 16), "");
    const Picture height_up = run.Shot("height_up.png");
    EXPECT_TRUE(Numbers(height_up, 2, 40));
    EXPECT_EQ(OutlineDiffers(height_up, 16, 40), "");
    // Width: the number and the outline follow the thumb, to 5, 10 and back
    // to 9 with no digit of the 10 left over.
    const int widths[] = {5, 10, 9};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE("width dragged to " + std::to_string(widths[i]));
        const Picture p = run.Shot("width" + std::to_string(i) + ".png");
        EXPECT_TRUE(Numbers(p, widths[i], 40));
        EXPECT_EQ(OutlineDiffers(p, 8 * widths[i], 40), "");
    }
    const Picture width_up = run.Shot("width_up.png");
    EXPECT_TRUE(Numbers(width_up, 9, 40));
    EXPECT_EQ(OutlineDiffers(width_up, 72, 40), "");

    // Ok: the dialog is gone and the empty 72 x 40 document is on the canvas.
    const Picture made = run.Shot("made.png");
    EXPECT_EQ(at.CanvasDiffers(made, Document::Blank(9, 40), 15), "");
    EXPECT_TRUE(ShowsText(made, at.fh, Places::PANEL_TEXT_X, at.NameY(), "WIDE.ICO", 0, 15));
    EXPECT_TRUE(ShowsText(made, at.fh, Places::PANEL_TEXT_X, at.SizeY(), "Icon size : 72x40", 0, 15));
    EXPECT_FALSE(run.Exists("wide.ico"));  // nothing is written before a save
}

TEST_P(NewDialogScenario, AnExistingNameAsksNoKeepsTheDialogOkTakesTheName) {
    run.WriteFile("taken.ico", "x");
    const std::vector<std::string> question = {"File taken.ico already exit. ", "Create?"};
    const RunResult r = run.Run(at.New() + at.WidthUp(2) + at.HeightUp(8) + Places::Type("taken") + at.NewOk() +
                                "shot asked.png\n" + at.AskCancel(2) + "shot kept.png\n" +
                                Places::Type("taken") + at.NewOk() + "key Enter\nshot taken.png\n");
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;

    EXPECT_TRUE(at.BoxShows(run.Shot("asked.png"), question));
    // No: the dialog as it was, the mask marked again in the field.
    const Picture kept = run.Shot("kept.png");
    EXPECT_TRUE(ShowsText(kept, at.fh, Places::NEW_FIELD_X, at.NewFieldY(), "*.ico", 15, 7));
    EXPECT_TRUE(Numbers(kept, 2, 8));
    EXPECT_EQ(OutlineDiffers(kept, 16, 8), "");
    EXPECT_NE(kept.At(300, 3 * at.fh + 5), kept.At(301, 3 * at.fh + 5));  // the desktop: no canvas
    // Ok: a new empty document of that name; the old file is not touched.
    const Picture taken = run.Shot("taken.png");
    EXPECT_EQ(at.CanvasDiffers(taken, Document::Blank(2, 8), 15), "");
    EXPECT_TRUE(ShowsText(taken, at.fh, Places::PANEL_TEXT_X, at.NameY(), "TAKEN.ICO", 0, 15));
    EXPECT_EQ(run.ReadFile("taken.ico"), "x");
}

INSTANTIATE_TEST_SUITE_P(Screens, NewDialogScenario, ::testing::ValuesIn(scenario::SCREENS), scenario::ScreenName);

}  // namespace
