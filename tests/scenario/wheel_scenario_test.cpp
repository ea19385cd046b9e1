// The mouse wheel in whole-program runs on both screens: over the load box's
// list it scrolls three lines a notch, over the list's scroll bar one line a
// notch, over the New dialog's sliders one step a notch; the title of the
// document it leads to shows where the list or the slider ended up.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/scenario/editor_places.h"
#include "tests/scenario/program_run.h"

namespace {

using scenario::Document;
using scenario::Places;
using scenario::RunResult;

class WheelScenario : public scenario::EditorRun {
protected:
    static std::string Name(int i) {
        char name[16];
        std::snprintf(name, sizeof name, "a%02d.ico", i);
        return name;
    }
    // The last title the program showed.
    static std::string LastTitle(const std::string& err) {
        const std::vector<std::string> titles = scenario::Titles(err);
        return titles.empty() ? "" : titles.back();
    }
};

TEST_P(WheelScenario, TheWheelScrollsTheListThreeLinesANotchAndItsBarOne) {
    for (int i = 0; i < 30; ++i) run.WriteFile(Name(i), Document::Blank(1, 1).File());
    const std::string over_list = Places::Move(Places::LIST_X + 20, at.ListY(2) + at.fh / 2);
    // The list's scroll bar, beside its lines, halfway down its track.
    const std::string over_bar = Places::Move(Places::LIST_X + 112 + 14, at.ListY(2));
    struct Case {
        const char* name;
        std::string turns;
        int first_line;  // the file the list's first line then shows
    };
    const Case cases[] = {
        {"no turn", "", 0},
        {"one notch down", over_list + "wheel down\n", 3},
        {"two notches in one report", over_list + "wheel down 2\n", 6},
        {"three down and one up", over_list + "wheel down\nwheel down\nwheel down\nwheel up\n", 6},
        {"up at the top stays there", over_list + "wheel up 4\n", 0},
        // 32 items (the 30 files, then the drives A: and C:) in 7 lines.
        {"down past the end stops at the last page", over_list + "wheel down 40\n", 32 - 7},
        {"over the scroll bar: one line a notch", over_bar + "wheel down 2\n", 2},
        {"over the scroll bar, back up", over_bar + "wheel down 5\nwheel up 4\n", 1},
        {"beside the list nothing moves", Places::Move(Places::LIST_X - 40, at.ListY(2)) + "wheel down 3\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RunResult r = run.Run(at.Load() + c.turns + at.ListLine(0) + at.LoadOk());
        ASSERT_EQ(r.exit_code, 0) << r.err;
        std::string want = Name(c.first_line);
        for (char& ch : want) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        EXPECT_EQ(LastTitle(r.err), want + " - Pixwright") << r.err;
    }
}

TEST_P(WheelScenario, TheWheelMovesTheNewDialogsSlidersOneStepANotch) {
    const std::string width = Places::Move(Places::SLIDER_X + 90, at.WidthBarY() + 8);
    const std::string height = Places::Move(Places::SLIDER_X + 90, at.HeightBarY() + 8);
    const RunResult r = run.Run(at.New() + width + "wheel down 5\nwheel up 3\n" + height + "wheel down\n" +
                                "wheel down 7\n" + Places::Type("wide") + at.NewOk() + "shot made.png\n");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.err.find("beep"), std::string::npos) << r.err;
    EXPECT_EQ(LastTitle(r.err), "WIDE.ICO * - Pixwright");
    EXPECT_EQ(at.CanvasDiffers(run.Shot("made.png"), Document::Blank(2, 8), 15), "");
}

INSTANTIATE_TEST_SUITE_P(BothScreens, WheelScenario, testing::ValuesIn(scenario::SCREENS), scenario::ScreenName);

}  // namespace
