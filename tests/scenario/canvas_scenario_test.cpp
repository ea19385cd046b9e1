// The canvas of a loaded document in whole-program runs on both screens:
// trails drawn with the left button and erased with the right one, the
// preview and the info panel with them; Options with grid, background and
// the large pen, clipped at the icon's edge; Clear, and the cleared document
// saved. Every cell and every preview pixel is compared with the document.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "tests/scenario/editor_places.h"
#include "tests/scenario/program_run.h"

namespace {

using scenario::Colour;
using scenario::Document;
using scenario::Picture;
using scenario::Places;
using scenario::RunResult;
using scenario::ShowsText;

class CanvasScenario : public scenario::EditorRun {
protected:
    // The right button held from one cell's middle to another's, moving a
    // few pixels at a time, as a hand does.
    std::string RightDrag(const Document& d, int x1, int y1, int x2, int y2) const {
        const int cw = Places::CellWidth(at.fh, at.max_y, d.width, d.height), ch = cw * 3 / 4;
        const int sx = at.CellX(d, x1) + cw / 2, sy = at.CellY(d, y1) + ch / 2;
        const int ex = at.CellX(d, x2) + cw / 2, ey = at.CellY(d, y2) + ch / 2;
        std::string s = Places::Move(sx, sy) + "press right\n";
        const int steps = (std::max(std::abs(ex - sx), std::abs(ey - sy)) + 3) / 4;
        for (int k = 1; k <= steps; ++k) s += Places::Move(sx + (ex - sx) * k / steps, sy + (ey - sy) * k / steps);
        return s + "release right\n";
    }
    // Grid lines: black between every two cells across and down.
    std::string GridDiffers(const Picture& p, const Document& d) const {
        const int cw = Places::CellWidth(at.fh, at.max_y, d.width, d.height), ch = cw * 3 / 4;
        for (int x = 1; x < 8 * d.width; ++x)
            if (p.At(at.CellX(d, x), at.CellY(d, 0) + ch / 2) != Colour(0)) return "line left of column " + std::to_string(x);
        for (int y = 1; y < d.height; ++y)
            if (p.At(at.CellX(d, 0) + cw / 2, at.CellY(d, y)) != Colour(0)) return "line above row " + std::to_string(y);
        return "";
    }
};

TEST_P(CanvasScenario, TrailsOptionsTheLargePenAndClearOnALoadedDocument) {
    const std::string smile = scenario::Sample("smile.ico");
    run.WriteFile("smile.ico", smile);
    Document d = Document::Of(smile);
    ASSERT_EQ(d.width, 2);
    ASSERT_EQ(d.height, 16);

    std::string script = at.Load() + Places::Type("smile.ico") + "key Enter\nshot loaded.png\n";
    // A left trail along row 1, then a right one down column 8.
    script += "drag " + at.AtCell(d, 1, 1) + " " + at.AtCell(d, 12, 1) + "\n" + RightDrag(d, 8, 0, 8, 15) +
              "shot drawn.png\n";
    Document drawn = d;
    for (int x = 1; x <= 12; ++x) drawn.Set(x, 1, true);
    for (int y = 0; y < 16; ++y) drawn.Set(8, y, false);
    // Grid on, light blue, the large pen: a 7 x 7 square, and one clipped at
    // the top-left corner to 4 x 4.
    script += at.Options() + at.GridBox() + at.Background(2) + at.Pen(3) + at.OptionsOk() + "shot options.png\n" +
              "click " + at.AtCell(d, 5, 5) + "\nrclick " + at.AtCell(d, 0, 0) + "\nshot pen.png\n";
    Document pen = drawn;
    for (int x = 2; x <= 8; ++x)
        for (int y = 2; y <= 8; ++y) pen.Set(x, y, true);
    for (int x = 0; x <= 3; ++x)
        for (int y = 0; y <= 3; ++y) pen.Set(x, y, false);
    script += at.Clear() + "shot cleared.png\n" + at.SaveAs() + at.SaveOk() + "shot saved.png\n";

    const RunResult r = run.Run(script);
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_EQ(r.err.find("beep"), std::string::npos) << r.err;

    struct Stage {
        const char* shot;
        const Document& doc;
        int back;
        bool grid;
    };
    const Document blank = Document::Blank(2, 16);
    const Stage stages[] = {
        {"loaded.png", d, 15, false},   {"drawn.png", drawn, 15, false}, {"options.png", drawn, 9, true},
        {"pen.png", pen, 9, true},      {"cleared.png", blank, 9, true}, {"saved.png", blank, 9, true},
    };
    for (const Stage& s : stages) {
        SCOPED_TRACE(s.shot);
        const Picture p = run.Shot(s.shot);
        EXPECT_EQ(at.CanvasDiffers(p, s.doc, s.back), "");
        if (s.grid) {
            EXPECT_EQ(GridDiffers(p, s.doc), "");
        } else {
            EXPECT_NE(GridDiffers(p, s.doc), "");
        }
        EXPECT_TRUE(ShowsText(p, at.fh, Places::PANEL_TEXT_X, at.NameY(), "SMILE.ICO", 0, 15));
        EXPECT_TRUE(ShowsText(p, at.fh, Places::PANEL_TEXT_X, at.SizeY(), "Icon size : 16x16", 0, 15));
    }
    // The cleared document went to disk under its own name.
    EXPECT_EQ(run.ReadFile("smile.ico"), blank.File());
}

INSTANTIATE_TEST_SUITE_P(Screens, CanvasScenario, ::testing::ValuesIn(scenario::SCREENS), scenario::ScreenName);

}  // namespace
