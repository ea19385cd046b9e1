// A user's first two sessions, on both screens: the first makes a new icon
// with New's sliders, draws on it with both buttons, saves it with Save As
// and ends with File, Exit; the second, started again in the same folder,
// loads it from the list and finds the same pixels on the screen.
#include <gtest/gtest.h>

#include <string>

#include "tests/scenario/editor_places.h"
#include "tests/scenario/program_run.h"

namespace {

using scenario::Document;
using scenario::Picture;
using scenario::Places;
using scenario::RunResult;
using scenario::ShowsText;

class SessionScenario : public scenario::EditorRun {};

TEST_P(SessionScenario, WhatTheFirstSessionSavedTheSecondLoadsPixelForPixel) {
    // 24 x 12: three bytes wide. A trail along row 2, one cell of it
    // cleared again, the two far corners set.
    Document d = Document::Blank(3, 12);
    for (int x = 2; x <= 20; ++x) d.Set(x, 2, x != 9);
    d.Set(0, 0, true);
    d.Set(23, 11, true);
    const std::string first = at.New() + Places::Type("first") + at.WidthUp(3) + at.HeightUp(12) + at.NewOk() +
                              "drag " + at.AtCell(d, 2, 2) + " " + at.AtCell(d, 20, 2) + "\n" + "rclick " +
                              at.AtCell(d, 9, 2) + "\nclick " + at.AtCell(d, 0, 0) + "\nclick " +
                              at.AtCell(d, 23, 11) + "\nshot drawn.png\n" + at.SaveAs() + at.SaveOk() + at.Exit() +
                              "key Enter\n";
    const RunResult r1 = run.Run(first);
    ASSERT_EQ(r1.exit_code, 0) << r1.out << r1.err;
    EXPECT_EQ(run.ReadFile("first.ico"), d.File());
    const Picture drawn = run.Shot("drawn.png");
    EXPECT_EQ(at.CanvasDiffers(drawn, d, 15), "");

    // The second session: the only icon is on the list's first line.
    const RunResult r2 = run.Run(at.Load() + at.ListLine(0) + at.ListLine(0) + "wait 1\nshot loaded.png\n");
    ASSERT_EQ(r2.exit_code, 0) << r2.out << r2.err;
    const Picture loaded = run.Shot("loaded.png");
    EXPECT_EQ(at.CanvasDiffers(loaded, d, 15), "");
    EXPECT_TRUE(ShowsText(loaded, at.fh, Places::PANEL_TEXT_X, at.NameY(), "FIRST.ICO", 0, 15));
    // Below the menu bar the screen is the one the first session left.
    int differing = 0;
    for (int y = 2 * at.fh; y <= at.max_y; ++y)
        for (int x = 0; x < 640; ++x) differing += drawn.At(x, y) != loaded.At(x, y);
    EXPECT_EQ(differing, 0);
    EXPECT_EQ((r1.err + r2.err).find("beep"), std::string::npos) << r1.err << r2.err;
}

INSTANTIATE_TEST_SUITE_P(Screens, SessionScenario, ::testing::ValuesIn(scenario::SCREENS), scenario::ScreenName);

}  // namespace
