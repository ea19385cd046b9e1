// The whole program under the script host on both screens: the window's title
// follows the document through load, draw, save and undo; a signal that ends
// the program while the document has unsaved changes leaves it, byte for
// byte, in the state folder, and leaves nothing when there are none.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/scenario/editor_places.h"
#include "tests/scenario/program_run.h"

namespace {

using scenario::Document;
using scenario::Places;
using scenario::RunResult;
using scenario::Titles;

class HistoryScenario : public scenario::EditorRun {
protected:
    const Document blank_ = Document::Blank(4, 32);

    void SetUp() override {
        EditorRun::SetUp();
        run.WriteFile("smile.ico", blank_.File());
    }
    std::string LoadSmile() const { return at.Load() + Places::Type("smile.ico") + "key Enter\n"; }
    std::string Draw(int x, int y) const { return "click " + at.AtCell(blank_, x, y) + "\n"; }
    std::string Save() const { return at.SaveAs() + at.SaveOk(); }

    std::vector<std::filesystem::path> Kept() const {
        std::vector<std::filesystem::path> out;
        const std::filesystem::path dir = run.Root() + "/state/pixwright";
        if (std::filesystem::exists(dir))
            for (const auto& e : std::filesystem::directory_iterator(dir)) out.push_back(e.path());
        return out;
    }
};

TEST_P(HistoryScenario, TheTitleFollowsLoadDrawSaveAndUndo) {
    const RunResult r =
        run.Run(LoadSmile() + Draw(1, 1) + Save() + Draw(2, 2) + "key C-z\n" + "key C-z\n");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const std::vector<std::string> want = {
        "SMILE.ICO - Pixwright",    // loaded
        "SMILE.ICO * - Pixwright",  // drawn
        "SMILE.ICO - Pixwright",    // saved
        "SMILE.ICO * - Pixwright",  // drawn again
        "SMILE.ICO - Pixwright",    // undone back to what was saved
        "SMILE.ICO * - Pixwright",  // undone before it
    };
    EXPECT_EQ(Titles(r.err), want) << r.err;
    Document saved = blank_;
    saved.Set(1, 1, true);
    EXPECT_EQ(run.ReadFile("smile.ico"), saved.File());
}

TEST_P(HistoryScenario, ASignalKeepsUnsavedChangesAndOnlyThem) {
    // Long enough for the signal to come while the program waits.
    std::string idle;
    for (int i = 0; i < 20; ++i) idle += "wait 1000000\n";
    Document one = blank_, two = blank_;
    one.Set(1, 1, true);
    two.Set(1, 1, true);
    two.Set(3, 5, true);
    struct Case {
        const char* name;
        std::string script;
        std::string title;  // the signal comes once this title is shown
        int signal;
        std::string kept;   // "" for nothing kept
    };
    const Case cases[] = {
        {"SIGTERM after a stroke", LoadSmile() + Draw(1, 1), "SMILE.ICO * - Pixwright", SIGTERM, one.File()},
        {"SIGHUP after a save and a stroke", LoadSmile() + Draw(1, 1) + Save() + Draw(3, 5),
         "SMILE.ICO * - Pixwright\ntitle SMILE.ICO - Pixwright\ntitle SMILE.ICO * - Pixwright", SIGHUP,
         two.File()},
        {"SIGTERM with the document just loaded", LoadSmile(), "SMILE.ICO - Pixwright", SIGTERM, ""},
        {"SIGHUP after the changes were saved", LoadSmile() + Draw(1, 1) + Save(),
         "SMILE.ICO * - Pixwright\ntitle SMILE.ICO - Pixwright", SIGHUP, ""},
        {"SIGTERM after the only change was undone", LoadSmile() + Draw(1, 1) + "key C-z\n",
         "SMILE.ICO * - Pixwright\ntitle SMILE.ICO - Pixwright", SIGTERM, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(run.Root() + "/state");
        run.WriteFile("smile.ico", blank_.File());
        const RunResult r = run.RunAndSignal(c.script + idle, "title " + c.title + "\n", c.signal);
        EXPECT_EQ(r.exit_code, 0) << r.err;
        const std::vector<std::filesystem::path> kept = Kept();
        if (c.kept.empty()) {
            EXPECT_TRUE(kept.empty());
            EXPECT_EQ(r.err.find("unsaved"), std::string::npos) << r.err;
            continue;
        }
        ASSERT_EQ(kept.size(), 1u) << r.err;
        const std::string name = kept[0].filename().string();
        EXPECT_EQ(name.rfind("smile-", 0), 0u) << name;
        EXPECT_EQ(name.substr(name.size() - 4), ".ico") << name;
        EXPECT_EQ(run.ReadFile("../state/pixwright/" + name), c.kept);
        EXPECT_NE(r.err.find("pixwright: the unsaved changes to smile.ico are kept in " + kept[0].string() + "\n"),
                  std::string::npos)
            << r.err;
        // The file on the drive is as it was last saved.
        EXPECT_NE(run.ReadFile("smile.ico"), c.kept);
    }
}

INSTANTIATE_TEST_SUITE_P(BothScreens, HistoryScenario, testing::ValuesIn(scenario::SCREENS), scenario::ScreenName);

}  // namespace
