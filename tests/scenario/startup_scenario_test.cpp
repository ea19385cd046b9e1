// The whole program under the script host: start-up failures with their
// messages and exit codes, the end of the script, the screenshots.
#include <gtest/gtest.h>

#include <string>

#include "tests/scenario/program_run.h"

namespace {

using scenario::ProgramRun;
using scenario::RunResult;

// The text standard error must hold after each fatal start-up failure below, which also ends with
// exit code 3.
constexpr const char* ABNORMAL = "Abnormal program termination\n";

// Each case sets one environment setting that makes start-up fail; the script would take a
// screenshot after a tick, so an absent never.png shows the program stopped before the script's
// first step.
TEST(StartupScenario, FatalStartFailures) {
    struct Case {
        const char* name;
        const char* env_name;
        const char* env_value;
        const char* out;
    };
    const Case cases[] = {
        {"no adapter", "PIXWRIGHT_ADAPTER", "none", "This program requies EGA/VGA adapters\n"},
        {"no room for the reserve", "PIXWRIGHT_MEMORY", "20",
         "Allocate memory error in Initialize ( ... )\n"},
    };
    // A new ProgramRun for each case, so a setting from one case is never seen by the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramRun run;
        run.SetEnv(c.env_name, c.env_value);
        const RunResult r = run.Run("wait 1\nshot never.png\n");
        EXPECT_EQ(r.exit_code, 3);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, ABNORMAL);
        EXPECT_FALSE(run.Exists("never.png"));
    }
}

TEST(StartupScenario, UnreadablePointerShapeIsAnIconLoadError) {
    // "is.crs", the last shape loaded, stands in the start directory as a
    // directory: it cannot be read, and the start-up stops after the font
    // and mouse steps.
    ProgramRun run;
    run.MakeDir("is.crs");
    run.SetEnv("PIXWRIGHT_MOUSE", "0");
    // The key x answers the missing-driver prompt and lets start-up go on to the shapes; the
    // expected output ends with the error line's newline and then a single space.
    const RunResult r = run.Run("key x\nwait 1\n");
    EXPECT_EQ(r.exit_code, 3);
    EXPECT_EQ(r.out,
              "MS mouse driver not installed\nPress Esc to abort and any key to continue\n"
              "Icon Load Error\n ");
    EXPECT_EQ(r.err, ABNORMAL);
}

// Esc at the prompt ends with exit code 1 and no screenshot; x and Enter both continue, the script
// reaches its shot, and its end gives exit code 0. Standard error stays empty in all three.
TEST(StartupScenario, MissingMouseDriver) {
    struct Case {
        const char* key;
        int exit_code;
        bool runs;
    };
    const Case cases[] = {{"Esc", 1, false}, {"x", 0, true}, {"Enter", 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        ProgramRun run;
        run.SetEnv("PIXWRIGHT_MOUSE", "0");
        const RunResult r = run.Run(std::string("key ") + c.key + "\nwait 2\nshot s.png\n");
        EXPECT_EQ(r.exit_code, c.exit_code);
        EXPECT_EQ(r.out, "MS mouse driver not installed\nPress Esc to abort and any key to continue\n");
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(run.Exists("s.png"), c.runs);
    }
}

// The adapter value is matched in either case, as "EGA" and "Vga" show; every shot is 640 wide,
// with 480 rows on VGA and 350 on EGA.
TEST(StartupScenario, ShotSizeFollowsTheAdapter) {
    struct Case {
        const char* adapter;
        int height;
    };
    for (const Case& c : {Case{"vga", 480}, Case{"ega", 350}, Case{"EGA", 350}, Case{"Vga", 480}}) {
        SCOPED_TRACE(c.adapter);
        ProgramRun run;
        run.SetEnv("PIXWRIGHT_ADAPTER", c.adapter);
        // A comment line and an empty line must be skipped by the script reader, not rejected as
        // bad lines.
        const RunResult r = run.Run("# a comment\n\nwait 3\nshot screen.png\n");
        EXPECT_EQ(r.exit_code, 0) << r.err;
        EXPECT_EQ(r.out, "");
        const scenario::Picture p = run.Shot("screen.png");
        EXPECT_EQ(p.width, 640);
        EXPECT_EQ(p.height, c.height);
    }
}

// Each bad value ends the run with exit code 2 before the script starts, with nothing on standard
// output.
TEST(StartupScenario, BadSettingStopsBeforeAnythingHappens) {
    struct Case {
        const char* name;
        const char* value;
    };
    const Case cases[] = {
        {"PIXWRIGHT_ADAPTER", "bogus"}, {"PIXWRIGHT_MOUSE", "yes"},         {"PIXWRIGHT_MEMORY", "lots"},
        {"PIXWRIGHT_TICKS", "-5"},      {"PIXWRIGHT_DRIVE_D", "/no/such/dir"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramRun run;
        run.SetEnv(c.name, c.value);
        const RunResult r = run.Run("wait 1\nshot never.png\n");
        EXPECT_EQ(r.exit_code, 2);
        EXPECT_EQ(r.out, "");
        // rfind with position 0 matches only at the start, so this checks that the message begins
        // with the prefix naming the setting and its value.
        EXPECT_EQ(r.err.rfind(std::string("pixwright: ") + c.name + "=" + c.value + ": takes ", 0), 0u) << r.err;
        // The only newline must be the last character, so the message is exactly one line.
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
        EXPECT_FALSE(run.Exists("never.png"));
    }
}

TEST(StartupScenario, BadScriptLineStopsBeforeAnythingHappens) {
    using namespace std::string_literals;
    struct Case {
        std::string script;
        const char* line;
    };
    // The s suffix makes std::string literals whose length includes the embedded NUL byte; the
    // reports show that byte as \x00.
    const Case cases[] = {
        {"wait 1\nshot a.png\njump 3 4\n", "script line 3"},
        {"click 10\n", "script line 1"},
        {"wait 2\nkey Ctrl-Q\n", "script line 2"},
        {"wait -1\n", "script line 1"},
        {"move 10 99999\n", "script line 1"},
        // A NUL byte once ended the line unseen: these ran, and wrote a.png.
        {"shot a.png\0x\n"s, "script line 1: a NUL byte in the line: shot a.png\\x00x\n"},
        {"wait 1\nclick 20\0xyz 8\n"s, "script line 2: a NUL byte in the line: click 20\\x00xyz 8\n"},
        {"wait 5\0garbage\nshot a.png\n"s, "script line 1: a NUL byte in the line: wait 5\\x00garbage\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ProgramRun run;
        const RunResult r = run.Run(c.script);
        EXPECT_EQ(r.exit_code, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(c.line), std::string::npos) << r.err;
        EXPECT_FALSE(run.Exists("a.png"));
    }
}

TEST(StartupScenario, EmptyScriptEndsWithExitCodeZero) {
    // An empty script ends the process with 0 at the first look for input.
    ProgramRun run;
    const RunResult r = run.Run("");
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, "");
}

}  // namespace
