// The window host's recordings: every key word comes back from the name the
// recorder writes for it, and a recorded session parses back into the very
// steps the host raised (keys, typed text, mouse reports, ticks), in order.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/script.h"
#include "host/window_recorder.h"
#include "machine/mouse.h"

namespace {

TEST(WindowRecorder, EveryKeyWordComesBackFromItsName) {
    int failures = 0;
    for (uint32_t word = 1; word <= 0xFFFF && failures < 5; ++word) {
        const std::string name = host::KeyNameForWord(static_cast<uint16_t>(word));
        if (host::KeyWordForName(name) != word) {
            ADD_FAILURE() << "key word " << std::hex << word << " written as \"" << name << "\"";
            ++failures;
        }
    }
    // Named keys keep their names, Cyrillic letters are written as such.
    EXPECT_EQ(host::KeyNameForWord(0x1C0D), "Enter");
    EXPECT_EQ(host::KeyNameForWord(0x011B), "Esc");
    EXPECT_EQ(host::KeyNameForWord(host::KeyWordForName("\xD0\xB6")), "\xD0\xB6");
    EXPECT_EQ(host::KeyNameForWord(0x1C0A), "0x1C0A");  // Ctrl-Enter: no name types it
}

TEST(WindowRecorder, ASessionParsesBackIntoTheStepsTheHostRaised) {
    namespace mouse = machine::mouse;
    char path[] = "/tmp/pixwright-record-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    std::string error;
    ASSERT_TRUE(host::StartRecording(path, &error)) << error;
    const uint16_t a = host::KeyWordForName("a"), b = host::KeyWordForName("b"), zhe = host::KeyWordForName("\xD0\xB6");
    const uint16_t enter = host::KeyWordForName("Enter"), hash = host::KeyWordForName("#");
    host::RecordTicks(3);
    host::RecordMouse(mouse::MOVED, 10, 20);
    host::RecordMouse(mouse::LEFT_PRESSED, 10, 20);
    host::RecordTicks(1);
    host::RecordMouse(mouse::LEFT_RELEASED, 12, 20);  // a release that moved
    host::RecordKey(a);
    host::RecordKey(b);
    host::RecordKey(zhe);
    host::RecordKey(hash);
    host::RecordTicks(2);
    host::RecordKey(a);
    host::RecordKey(enter);
    host::RecordTicks(5);
    host::EndRecording();

    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    std::remove(path);
    std::vector<host::ScriptStep> steps;
    ASSERT_TRUE(host::ParseScript(text.str(), "/tmp", &steps, &error)) << error << "\n" << text.str();

    struct Want {
        host::ScriptStep::Kind kind;
        uint32_t value;  // ticks, key word or mouse mask
    };
    using K = host::ScriptStep;
    const Want want[] = {
        {K::Tick, 3},  {K::Mouse, mouse::MOVED}, {K::Mouse, mouse::LEFT_PRESSED}, {K::Tick, 1},
        {K::Mouse, mouse::MOVED}, {K::Mouse, mouse::LEFT_RELEASED}, {K::Key, a}, {K::Key, b}, {K::Key, zhe},
        {K::Key, hash}, {K::Tick, 2}, {K::Key, a}, {K::Key, enter}, {K::Tick, 5},
    };
    ASSERT_EQ(steps.size(), std::size(want)) << text.str();
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i) + " of\n" + text.str());
        EXPECT_EQ(steps[i].kind, want[i].kind);
        const uint32_t got = steps[i].kind == K::Tick ? steps[i].count
                             : steps[i].kind == K::Key ? steps[i].key
                                                        : steps[i].mask;
        EXPECT_EQ(got, want[i].value);
    }
    EXPECT_EQ(steps[4].x, 12);
    EXPECT_NE(text.str().find("type ab\xD0\xB6\n"), std::string::npos) << "typed text on one line";
}

}  // namespace
