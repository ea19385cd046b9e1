// The script host's reading of scripts: commands, key names, errors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/script.h"
#include "machine/bios.h"
#include "machine/machine.h"
#include "machine/mouse.h"
#include "machine/speaker.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {

using host::ScriptStep;

// A compact picture of the steps: "M1:0@10,20" mouse (mask:buttons@x,y or
// @ptr), "K1E61" key, "T5" ticks, "S<file>" shot, "W-3:0" wheel (notches:buttons),
// "E4" the code of running out.
std::string Describe(const std::vector<ScriptStep>& steps) {
    // Each step is printed with a trailing space that is dropped at the end, so an empty script
    // gives "". snprintf cuts anything past the 64-byte buffer, which limits how long a file name
    // can be shown.
    std::string s;
    char buf[64];
    for (const ScriptStep& st : steps) {
        switch (st.kind) {
            case ScriptStep::Mouse:
                // Steps at the pointer carry no coordinates; they act wherever the last move left
                // the pointer.
                if (st.at_pointer) std::snprintf(buf, sizeof buf, "M%u:%u@ptr ", st.mask, st.buttons);
                else std::snprintf(buf, sizeof buf, "M%u:%u@%d,%d ", st.mask, st.buttons, st.x, st.y);
                break;
            case ScriptStep::Key: std::snprintf(buf, sizeof buf, "K%04X ", st.key); break;
            case ScriptStep::Tick: std::snprintf(buf, sizeof buf, "T%u ", st.count); break;
            case ScriptStep::Shot: std::snprintf(buf, sizeof buf, "S%s ", st.file.c_str()); break;
            case ScriptStep::Wheel: std::snprintf(buf, sizeof buf, "W%d:%u ", st.notches, st.buttons); break;
            // An end step keeps its code in the count field, as a wait does.
            case ScriptStep::EndCode: std::snprintf(buf, sizeof buf, "E%u ", st.count); break;
        }
        s += buf;
    }
    if (!s.empty()) s.pop_back();
    return s;
}

TEST(ScriptHost, CommandsBecomeSteps) {
    struct Case {
        const char* script;
        const char* steps;
    };
    // click expands to a move, a press (mask 2, buttons 1) and a release (mask 4). rclick uses
    // masks 8 and 16 with button bit 2. Buttons held add up: after press left and press right the
    // state is 3, and after release left it is 2. drag 0 0 9 2 moves in three held steps, (3,0),
    // (6,1) and (9,2). A drag to its own start has no moves, and wait 0 adds no step. Wheel
    // notches are positive downward, default 1, and record the buttons held. Relative shot names
    // join the base directory.
    const Case cases[] = {
        {"move 3 4", "M1:0@3,4"},
        {"click 5 6", "M1:0@5,6 M2:1@ptr M4:0@ptr"},
        {"rclick 5 6", "M1:0@5,6 M8:2@ptr M16:0@ptr"},
        {"press left\npress right\nrelease left\nrelease right", "M2:1@ptr M8:3@ptr M4:2@ptr M16:0@ptr"},
        {"drag 0 0 9 2", "M1:0@0,0 M2:1@ptr M1:1@3,0 M1:1@6,1 M1:1@9,2 M4:0@ptr"},
        {"drag 7 7 7 7", "M1:0@7,7 M2:1@ptr M4:0@ptr"},
        {"wait 3\nwait 0", "T3"},
        {"wheel down\nwheel up 3\npress left\nwheel down 127", "W1:0 W-3:0 M2:1@ptr W127:1"},
        {"shot a.png\nshot /tmp/b.png", "S/start/a.png S/tmp/b.png"},
        {"  # comment\n\n\r\nwait 1 # trailing", "T1"},
        {"key a A 7 ; Enter KpEnter Esc", "K1E61 K1E41 K0837 K273B K1C0D KE00D K011B"},
        {"key Tab S-Tab Space Backspace Delete", "K0F09 K0F00 K3920 K0E08 K53E0"},
        {"key Left Right Up Down Home End PgUp PgDn", "K4BE0 K4DE0 K48E0 K50E0 K47E0 K4FE0 K49E0 K51E0"},
        {"key KpLeft KpRight KpUp KpDown KpHome KpEnd", "K4B00 K4D00 K4800 K5000 K4700 K4F00"},
        {"key F1 F10 F11 F12", "K3B00 K4400 K8500 K8600"},
        {"key C-c C-x A-f A-1 A-0", "K2E03 K2D18 K2100 K7800 K8100"},
        {"type Hi there", "K2348 K1769 K3920 K1474 K2368 K1265 K1372 K1265"},
        {"type Файл", "K1E94 K21A0 K10A9 K25AB"},
        {"type ёЁ", "K29F1 K29F0"},
        {"type щЯ", "K18E9 K2C9F"},
        {"end 4\nwait 1\nend 0", "E4 T1 E0"},
    };
    // Every script is parsed against the base "/start". The steps are compared through Describe,
    // so a mismatch shows the whole sequence in one string.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        std::vector<ScriptStep> steps;
        std::string error;
        ASSERT_TRUE(host::ParseScript(c.script, "/start", &steps, &error)) << error;
        EXPECT_EQ(Describe(steps), c.steps);
    }
}

TEST(ScriptHost, BadLinesAreNamed) {
    struct Case {
        const char* script;
        const char* error_start;
    };
    const Case cases[] = {
        {"wait 1\nfly 1 2", "script line 2: unknown command"},
        {"move 1", "script line 1: expected: move X Y"},
        {"move 1 2 3", "script line 1: expected: move X Y"},
        {"move a b", "script line 1: expected: move X Y"},
        {"click 1 40000", "script line 1: expected: click X Y"},
        {"press middle", "script line 1: expected: press left|right"},
        {"drag 1 2 3", "script line 1: expected: drag"},
        {"key", "script line 1: expected: key NAME"},
        {"wheel", "script line 1: expected: wheel up|down [N]"},
        {"wheel left", "script line 1: expected: wheel up|down [N]"},
        {"wheel up 0", "script line 1: expected: wheel up|down [N]"},
        {"wheel down 128", "script line 1: expected: wheel up|down [N]"},
        {"wheel down 2x", "script line 1: expected: wheel up|down [N]"},
        {"key F13", "script line 1: unknown key name \"F13\""},
        {"key C-1", "script line 1: unknown key name"},
        {"key ab", "script line 1: unknown key name"},
        {"type", "script line 1: expected: type TEXT"},
        {"type \xff", "script line 1: text is not UTF-8"},
        {"type €", "script line 1: a character of the text has no key"},
        {"wait", "script line 1: expected: wait N"},
        {"wait -2", "script line 1: expected: wait N"},
        {"wait 99999999999", "script line 1: expected: wait N"},
        {"wait 2x", "script line 1: expected: wait N"},
        {"shot", "script line 1: expected: shot FILE"},
        {"end", "script line 1: expected: end N (0..255)"},
        {"end 256", "script line 1: expected: end N"},
        {"end -1", "script line 1: expected: end N"},
        {"end 4 5", "script line 1: expected: end N"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        std::vector<ScriptStep> steps;
        std::string error;
        EXPECT_FALSE(host::ParseScript(c.script, "/start", &steps, &error));
        // rfind with position 0 returns 0 only when the message begins with the expected text.
        EXPECT_EQ(error.rfind(c.error_start, 0), 0u) << error;
    }
}

// A NUL anywhere makes the line bad, and the message shows the line with
// every byte that would not print escaped, cut short when it is long: the
// message neither stops at the NUL nor repeats a huge line.
TEST(ScriptHost, BadLinesAreShownEscapedAndCut) {
    using namespace std::string_literals;
    // A one-mebibyte line checks that messages are cut, not copied whole.
    const std::string huge(1 << 20, 'x');
    struct Case {
        const char* name;
        std::string script;
        std::string error;  // the whole message
    };
    // The whole message is checked: "script line N: reason: " followed by the line, with bytes
    // that do not print shown as \xHH in uppercase hex. The line is cut to 80 characters plus
    // "..." ("wait 1 " plus 73 characters, "key " plus 76), and a quoted command or key name is
    // cut to 24. A NUL is found even when it lies past the cut.
    const Case cases[] = {
        {"nul in a number", "click 20\0xyz 8"s, "script line 1: a NUL byte in the line: click 20\\x00xyz 8"},
        {"nul after a wait", "wait 1\nwait 5\0garbage"s, "script line 2: a NUL byte in the line: wait 5\\x00garbage"},
        {"nul in a file name", "shot a.png\0x"s, "script line 1: a NUL byte in the line: shot a.png\\x00x"},
        {"nul in a comment", "# note\0"s, "script line 1: a NUL byte in the line: # note\\x00"},
        {"nul alone", "\0\r\n"s, "script line 1: a NUL byte in the line: \\x00"},
        {"nul in typed text", "type Ф\0"s, "script line 1: a NUL byte in the line: type Ф\\x00"},
        {"control bytes and broken UTF-8", "fly \x1b[2J\xff"s,
         "script line 1: unknown command \"fly\": fly \\x1B[2J\\xFF"},
        {"huge command", huge,
         "script line 1: unknown command \"" + huge.substr(0, 24) + "...\": " + huge.substr(0, 80) + "..."},
        {"huge key name", "key " + huge,
         "script line 1: unknown key name \"" + huge.substr(0, 24) + "...\": key " + huge.substr(0, 76) + "..."},
        {"nul far beyond the cut", "wait 1 " + huge + "\0"s,
         "script line 1: a NUL byte in the line: wait 1 " + huge.substr(0, 73) + "..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<ScriptStep> steps;
        std::string error;
        EXPECT_FALSE(host::ParseScript(c.script, "/start", &steps, &error));
        EXPECT_EQ(error, c.error);
    }
}

// With no file to read, no host is made, and the error names the path.
TEST(ScriptHost, MissingScriptFileIsReported) {
    std::string error;
    EXPECT_EQ(host::CreateScriptHost("/nonexistent/script.txt", "/", &error), nullptr);
    EXPECT_NE(error.find("/nonexistent/script.txt"), std::string::npos);
}

// A script file in a fresh directory, and the host made from it.
class ScriptRun : public ::testing::Test {
protected:
    std::string dir_;
    void SetUp() override {
        // mkdtemp replaces the XXXXXX in place, so each test gets its own new directory.
        char templ[] = "/tmp/pixwright-script-XXXXXX";
        ASSERT_NE(mkdtemp(templ), nullptr);
        dir_ = templ;
        // A reset gives every test the same start: pointer, buttons, keyboard buffer and tick
        // count.
        machine::Reset(machine::Settings{});
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    // The script is written to s.txt. The script's folder is the base, so a relative shot lands
    // inside dir_ and TearDown removes it. EXPECT is used because ASSERT works only in functions
    // that return void.
    std::unique_ptr<machine::Host> Host(const std::string& script) {
        std::ofstream(dir_ + "/s.txt") << script;
        std::string error;
        std::unique_ptr<machine::Host> host(host::CreateScriptHost(dir_ + "/s.txt", dir_, &error));
        EXPECT_TRUE(host) << error;
        return host;
    }
};

// Each Poll hands over exactly one step. The move sets the position with no buttons held, the
// press comes on the next look, the key on the one after, and each of the two wait ticks advances
// the tick count by one. The Poll after them runs in a child process and must end it with code 0.
TEST_F(ScriptRun, EachLookHandsOverOneInputAndTheEndExitsWithZero) {
    auto host = Host("move 100 50\npress left\nkey a\nwait 2\nshot s.png\n");
    host->Poll();
    EXPECT_EQ(machine::mouse::State().x, 100);
    EXPECT_EQ(machine::mouse::State().y, 50);
    EXPECT_EQ(machine::mouse::State().buttons, 0);
    host->Poll();
    EXPECT_EQ(machine::mouse::State().buttons, 1);
    // The key is not yet available after the press's look, which shows that one look never
    // delivers two inputs.
    EXPECT_FALSE(machine::bios::KeyAvailable());
    host->Poll();
    EXPECT_EQ(machine::bios::ReadKey(), 0x1E61);
    for (uint32_t tick = 1; tick <= 2; ++tick) {
        host->Poll();
        EXPECT_EQ(machine::bios::ReadTickCount(), tick);
    }
    EXPECT_EXIT(host->Poll(), ::testing::ExitedWithCode(0), "");
}

// `end N` tells a script that ran out (the program still running) from a
// program that ended itself; the last one counts, wherever it stands.
TEST_F(ScriptRun, RunningOutEndsWithTheScriptsEndCode) {
    struct Case {
        const char* script;
        int code;
    } cases[] = {{"end 4\nwait 1\n", 4}, {"wait 1\nend 9\nend 4\n", 4}, {"key a\nend 0\n", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        auto host = Host(c.script);
        // The single input takes this look. End steps take none, so the next Poll finds the script
        // has run out.
        host->Poll();  // the one input; `end` takes no look
        // EXPECT_EXIT runs the call in a child process, so the exit does not end the test runner.
        EXPECT_EXIT(host->Poll(), ::testing::ExitedWithCode(c.code), "");
    }
}

TEST_F(ScriptRun, EverySoundIsOneBeepLine) {
    auto host = Host("wait 1\n");
    const machine::speaker::Tone tones[] = {{880, 50}, {0, 10}, {440, 50}};
    ::testing::internal::CaptureStderr();
    // Each Sound call writes one "beep" line, whatever the number of tones, a silent tone of
    // frequency 0 included.
    host->Sound(tones, 3);
    host->Sound(tones, 1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "beep\nbeep\n");
}

}  // namespace
