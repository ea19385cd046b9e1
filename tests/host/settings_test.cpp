// The host's settings of the machine, read from the environment: the values
// each variable takes, case-insensitively where natural, and the one line
// that refuses any other value.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "host/settings.h"

namespace {

using machine::AdapterKind;
using machine::Settings;

// These are all the variables the tests set. They are cleared before and after each test, so a
// value from the shell or from a failed case does not change the result.
const char* const VARIABLES[] = {"PIXWRIGHT_ADAPTER", "PIXWRIGHT_MOUSE", "PIXWRIGHT_MEMORY",
                                 "PIXWRIGHT_TICKS",   "PIXWRIGHT_DRIVE_A", "PIXWRIGHT_DRIVE_C",
                                 "PIXWRIGHT_DRIVE_D"};

class SettingsTest : public ::testing::Test {
protected:
    // dir_ is an existing directory and file_ a plain file, for drive values that must be taken or
    // refused as not being a directory.
    void SetUp() override {
        for (const char* v : VARIABLES) unsetenv(v);
        dir_ = testing::TempDir() + "settings_test_drive";
        std::filesystem::create_directories(dir_);
        file_ = testing::TempDir() + "settings_test_file";
        std::ofstream(file_) << "not a directory";
    }
    void TearDown() override {
        for (const char* v : VARIABLES) unsetenv(v);
        std::filesystem::remove_all(dir_);
        std::filesystem::remove(file_);
    }
    std::string dir_, file_;
    // This path is never created. It is accepted for drive A but refused for drive C.
    const std::string missing_ = testing::TempDir() + "settings_test_no_such_dir";
};

TEST_F(SettingsTest, ValuesTaken) {
    struct Case {
        const char* name;
        std::string value;
        bool (*check)(const Settings&);
    };
    // Adapter names are taken in any case. drives[0], [2] and [3] hold A, C and D. Memory runs
    // from 0 to 640 and ticks from 0 to 1573039, and both ends are tested so the next test can
    // refuse the value just past each.
    const Case cases[] = {
        {"PIXWRIGHT_ADAPTER", "ega", [](const Settings& s) { return s.adapter == AdapterKind::Ega; }},
        {"PIXWRIGHT_ADAPTER", "EGA", [](const Settings& s) { return s.adapter == AdapterKind::Ega; }},
        {"PIXWRIGHT_ADAPTER", "None", [](const Settings& s) { return s.adapter == AdapterKind::None; }},
        {"PIXWRIGHT_ADAPTER", "vga", [](const Settings& s) { return s.adapter == AdapterKind::Vga; }},
        {"PIXWRIGHT_MOUSE", "0", [](const Settings& s) { return !s.mouse_installed; }},
        {"PIXWRIGHT_MOUSE", "1", [](const Settings& s) { return s.mouse_installed; }},
        {"PIXWRIGHT_DRIVE_C", dir_, [](const Settings& s) { return s.drives[2].ends_with("settings_test_drive"); }},
        {"PIXWRIGHT_DRIVE_D", dir_, [](const Settings& s) { return s.drives[3].ends_with("settings_test_drive"); }},
        // A diskette drive may name a directory still to be made.
        {"PIXWRIGHT_DRIVE_A", missing_, [](const Settings& s) { return s.drives[0].ends_with("no_such_dir"); }},
        {"PIXWRIGHT_MEMORY", "64", [](const Settings& s) { return s.memory_kib == 64; }},
        {"PIXWRIGHT_MEMORY", "640", [](const Settings& s) { return s.memory_kib == 640; }},
        {"PIXWRIGHT_MEMORY", "0", [](const Settings& s) { return s.memory_kib == 0; }},
        {"PIXWRIGHT_TICKS", "1572000", [](const Settings& s) { return s.start_ticks == 1572000; }},
        {"PIXWRIGHT_TICKS", "1573039", [](const Settings& s) { return s.start_ticks == 1573039; }},
        // An empty variable is an unset one.
        {"PIXWRIGHT_ADAPTER", "", [](const Settings& s) { return s.adapter == AdapterKind::Vga; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "=" + c.value);
        // The variable is unset right after parsing, before the check, so a failing check does not
        // leak the value into later cases.
        setenv(c.name, c.value.c_str(), 1);
        Settings s;
        std::string error;
        EXPECT_TRUE(host::SettingsFromEnvironment("/start", &s, &error)) << error;
        unsetenv(c.name);
        EXPECT_TRUE(c.check(s));
    }
    // With nothing set, the defaults are: C is the start directory, A is empty, VGA, mouse
    // installed, 512 KiB and 0 ticks.
    Settings plain;
    std::string error;
    ASSERT_TRUE(host::SettingsFromEnvironment("/start", &plain, &error));
    EXPECT_EQ(plain.drives[2], "/start");
    EXPECT_TRUE(plain.drives[0].empty());
    EXPECT_EQ(plain.adapter, AdapterKind::Vga);
    EXPECT_TRUE(plain.mouse_installed);
    EXPECT_EQ(plain.memory_kib, 512u);
    EXPECT_EQ(plain.start_ticks, 0u);
}

TEST_F(SettingsTest, UnknownValuesAreRefusedInOneLineNamingTheVariable) {
    struct Case {
        const char* name;
        std::string value;
        const char* takes;  // part of the line
    };
    // Only a fragment of the allowed values is required. The full line begins with the variable,
    // its value and ": takes ".
    const Case cases[] = {
        {"PIXWRIGHT_ADAPTER", "bogus", "vga, ega or none"},
        {"PIXWRIGHT_ADAPTER", "cga", "vga, ega or none"},
        {"PIXWRIGHT_MOUSE", "yes", "1"},
        {"PIXWRIGHT_MOUSE", "2", "0"},
        {"PIXWRIGHT_MEMORY", "lots", "from 0 to 640"},
        {"PIXWRIGHT_MEMORY", "641", "from 0 to 640"},
        {"PIXWRIGHT_MEMORY", "99999999999", "from 0 to 640"},
        {"PIXWRIGHT_TICKS", "-5", "from 0 to 1573039"},
        {"PIXWRIGHT_TICKS", "1573040", "from 0 to 1573039"},
        {"PIXWRIGHT_DRIVE_C", missing_, "a readable directory"},
        {"PIXWRIGHT_DRIVE_D", file_, "a readable directory"},
        {"PIXWRIGHT_DRIVE_A", file_, "a readable directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "=" + c.value);
        setenv(c.name, c.value.c_str(), 1);
        Settings s;
        // A marker value that parsing never gives. If it survives, no field was written, even by
        // variables read before the bad one.
        s.memory_kib = 7;
        std::string error;
        EXPECT_FALSE(host::SettingsFromEnvironment("/start", &s, &error));
        unsetenv(c.name);
        EXPECT_EQ(error.rfind(std::string(c.name) + "=" + c.value + ": takes ", 0), 0u) << error;
        EXPECT_NE(error.find(c.takes), std::string::npos) << error;
        // The whole refusal must fit on one line, with no newline anywhere in the message.
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
        EXPECT_EQ(s.memory_kib, 7u) << "nothing is filled in";
    }
}

}  // namespace
