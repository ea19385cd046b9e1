// The host's settings of the machine, read from the environment.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "host/settings.h"

namespace {

using machine::AdapterKind;
using machine::Settings;

TEST(SettingsTest, ReadFromTheEnvironment) {
    struct Case {
        const char* name;
        const char* value;
        bool (*check)(const Settings&);
    };
    const Case cases[] = {
        {"PIXWRIGHT_ADAPTER", "ega", [](const Settings& s) { return s.adapter == AdapterKind::Ega; }},
        {"PIXWRIGHT_ADAPTER", "none", [](const Settings& s) { return s.adapter == AdapterKind::None; }},
        {"PIXWRIGHT_ADAPTER", "vga", [](const Settings& s) { return s.adapter == AdapterKind::Vga; }},
        {"PIXWRIGHT_MOUSE", "0", [](const Settings& s) { return !s.mouse_installed; }},
        {"PIXWRIGHT_MOUSE", "1", [](const Settings& s) { return s.mouse_installed; }},
        {"PIXWRIGHT_DRIVE_A", "/tmp/a", [](const Settings& s) { return s.drives[0] == "/tmp/a"; }},
        {"PIXWRIGHT_DRIVE_C", "/tmp/c", [](const Settings& s) { return s.drives[2] == "/tmp/c"; }},
        {"PIXWRIGHT_MEMORY", "64", [](const Settings& s) { return s.memory_kib == 64; }},
        {"PIXWRIGHT_MEMORY", "lots", [](const Settings& s) { return s.memory_kib == 512; }},
        {"PIXWRIGHT_TICKS", "1572000", [](const Settings& s) { return s.start_ticks == 1572000; }},
        {"PIXWRIGHT_TICKS", "-5", [](const Settings& s) { return s.start_ticks == 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "=" + c.value);
        setenv(c.name, c.value, 1);
        Settings s = host::SettingsFromEnvironment("/start");
        unsetenv(c.name);
        EXPECT_TRUE(c.check(s));
    }
    Settings plain = host::SettingsFromEnvironment("/start");
    EXPECT_EQ(plain.drives[2], "/start");
    EXPECT_TRUE(plain.drives[0].empty());
    EXPECT_EQ(plain.adapter, AdapterKind::Vga);
    EXPECT_TRUE(plain.mouse_installed);
}

}  // namespace
