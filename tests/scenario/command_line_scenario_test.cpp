// The command line in whole-program runs on both screens: `pixwright FILE`
// starts in the file's folder and loads the file through its command tail
// once the desktop is drawn, as the load box would (plain, long and Cyrillic
// names, a file in another folder), or shows the load box's message over an
// empty desktop (a missing file, a file the canvas cannot show); --help,
// --version and unknown options.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/scenario/editor_places.h"
#include "tests/scenario/program_run.h"

namespace {

using scenario::Document;
using scenario::Picture;
using scenario::Places;
using scenario::ProgramRun;
using scenario::RunResult;

class CommandLineScenario : public scenario::EditorRun {};

// A file given on the command line: its path below the drive, and the name
// the panel shows (code page 866).
struct NamedFile {
    const char* what;
    std::string host_path;  // below the drive, as given on the command line
    std::string shown;      // in the panel
};

TEST_P(CommandLineScenario, AFileIsLoadedAtStartAsTheLoadBoxLoadsIt) {
    const std::string smile = scenario::Sample("smile.ico");
    const NamedFile cases[] = {
        {"a plain 8.3 name", "smile.ico", "SMILE.ICO"},
        {"a long host name, opened through its alias", "mylongname.ico", "MYLONG~1.ICO"},
        {"a Cyrillic name", "\xD1\x91\xD0\xB6\xD0\xB8\xD0\xBA.ico", "\xF0\x86\x88\x8A.ICO"},
        {"a file in another folder, which becomes drive C:", "icons/smile.ico", "SMILE.ICO"},
    };
    for (const NamedFile& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramRun one;
        one.SetEnv("PIXWRIGHT_ADAPTER", GetParam().adapter);
        one.WriteFile(c.host_path, smile);
        one.SetArguments({c.host_path});
        const RunResult r = one.Run("wait 1\nshot first.png\n");
        ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
        const Picture first = one.Shot("first.png");
        ASSERT_TRUE(first.Valid());
        EXPECT_TRUE(scenario::ShowsText(first, at.fh, Places::PANEL_TEXT_X, at.NameY(), c.shown, 0, 15));
        EXPECT_EQ(at.CanvasDiffers(first, Document::Of(smile), 15), "");
        EXPECT_EQ(one.ReadFile(c.host_path), smile);

        // The same file chosen in the load box draws the same canvas and panel.
        const size_t slash = c.host_path.rfind('/');
        ProgramRun box;
        box.SetEnv("PIXWRIGHT_ADAPTER", GetParam().adapter);
        box.WriteFile(c.host_path.substr(slash == std::string::npos ? 0 : slash + 1), smile);
        box.Run(at.Load() + at.ListLine(0) + at.ListLine(0) + "wait 1\nshot box.png\n");
        const Picture loaded = box.Shot("box.png");
        ASSERT_TRUE(loaded.Valid());
        int differing = 0;
        for (int y = 3 * at.fh; y < at.max_y - at.fh; ++y)
            for (int x = 40; x < 640; ++x) differing += first.At(x, y) != loaded.At(x, y);
        EXPECT_EQ(differing, 0) << "pixels of the canvas and panel differ from the load box's";
    }
}

TEST_P(CommandLineScenario, AFileThatCannotBeLoadedGetsTheLoadBoxMessageOverAnEmptyDesktop) {
    struct Refused {
        const char* what;
        std::string file;   // on the command line
        std::string bytes;  // written under that name; empty: no file
        std::vector<std::string> lines;
    };
    const Refused cases[] = {
        {"a missing file", "missing.ico", "", {"File MISSING.ICO not found"}},
        {"a missing long name", "a missing one.ico", "", {"File A_MISSING_ONE.ICO not found"}},
        // Shortened only when the message would not fit, as in the load box.
        {"a missing name that fits whole", "abcdefghijklmnopqrstuvwxyz0123456789ab.ico", "",
         {"File", "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345678", "9AB.ICO not found"}},
        {"a file the canvas cannot show", "huge.ico", std::string("\x40\x40", 2) + std::string(100, '\0'),
         {"        Load File Error"}},
    };
    ProgramRun plain;
    plain.SetEnv("PIXWRIGHT_ADAPTER", GetParam().adapter);
    plain.Run("wait 1\nshot empty.png\n");
    const Picture empty = plain.Shot("empty.png");
    ASSERT_TRUE(empty.Valid());
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramRun one;
        one.SetEnv("PIXWRIGHT_ADAPTER", GetParam().adapter);
        if (!c.bytes.empty()) one.WriteFile(c.file, c.bytes);
        one.SetArguments({c.file});
        const RunResult r = one.Run("wait 1\nshot message.png\nkey Enter\nwait 1\nshot after.png\n");
        ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
        EXPECT_TRUE(at.BoxShows(one.Shot("message.png"), c.lines));
        EXPECT_TRUE(one.Shot("after.png").pixels == empty.pixels) << "the desktop is not the empty start screen";
        if (!c.bytes.empty()) {
            EXPECT_EQ(one.ReadFile(c.file), c.bytes);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BothScreens, CommandLineScenario, testing::ValuesIn(scenario::SCREENS),
                         scenario::ScreenName);

// Options: each a table row with its exit code and what it prints.
TEST(CommandLine, OptionsPrintOneScreenOrOneLine) {
    struct Option {
        std::vector<std::string> args;
        int code;
        const char* out_has;  // in standard output, or null: nothing there
        const char* err_has;  // in a one-line standard error, or null: nothing there
    };
    const Option cases[] = {
        {{"--help"}, 0, "Usage: pixwright [FILE]", nullptr},
        {{"--version"}, 0, "pixwright ", nullptr},
        {{"--bogus"}, 2, nullptr, "unknown option --bogus"},
        {{"-x", "smile.ico"}, 2, nullptr, "unknown option -x"},
        {{"a.ico", "b.ico"}, 2, nullptr, "one file at most"},
    };
    for (const Option& c : cases) {
        SCOPED_TRACE(c.args[0]);
        ProgramRun one;
        one.SetArguments(c.args);
        const RunResult r = one.Run("wait 1\n");
        EXPECT_EQ(r.exit_code, c.code);
        if (c.out_has) {
            EXPECT_NE(r.out.find(c.out_has), std::string::npos) << r.out;
            size_t lines = 0;
            for (char ch : r.out) lines += ch == '\n';
            EXPECT_LE(lines, 24u) << "more than one screen";
        } else {
            EXPECT_EQ(r.out, "");
        }
        if (c.err_has) {
            EXPECT_NE(r.err.find(c.err_has), std::string::npos) << r.err;
            EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "not one line: " << r.err;
        } else {
            EXPECT_EQ(r.err, "");
        }
    }
}

}  // namespace
