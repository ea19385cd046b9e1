// What the machine asks of its host: keys awaited by the console, sounds,
// the end of the program.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <deque>

#include "machine/dos.h"
#include "machine/host.h"
#include "machine/machine.h"
#include "machine/speaker.h"

namespace {

using namespace machine;

// A host that hands over one queued key per look and counts what it is asked.
class FakeHost : public Host {
public:
    std::deque<uint16_t> keys;
    int polls = 0, sounds = 0, tones = 0;
    void Poll() override {
        ++polls;
        if (keys.empty()) std::exit(0);  // nothing more to give: the host ends the run
        RaiseKeystroke(keys.front());
        keys.pop_front();
    }
    void Sound(const speaker::Tone*, std::size_t count) override {
        ++sounds;
        tones += static_cast<int>(count);
    }
    void Close() override { std::fputs("host closed\n", stderr); }
};

class HostServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Reset(Settings{});
        SetHost(&host_);
    }
    void TearDown() override { SetHost(nullptr); }
    FakeHost host_;
};

TEST_F(HostServicesTest, ConsoleKeyWaitsAndSplitsExtendedKeys) {
    // Shift alone (no key word), Esc, F1, grey Left, Cyrillic 'р' (E0h as a character).
    host_.keys = {0x0000, 0x011B, 0x3B00, 0x4BE0, 0x13E0};
    const uint8_t expected[] = {0x1B, 0x00, 0x3B, 0x00, 0x4B, 0xE0};
    for (uint8_t e : expected) EXPECT_EQ(dos::ReadConsoleKey(), e);
    EXPECT_EQ(host_.polls, 5);
}

TEST_F(HostServicesTest, ConsoleKeyEndsTheRunWhenTheHostRunsDry) {
    EXPECT_EXIT(dos::ReadConsoleKey(), ::testing::ExitedWithCode(0), "");
}

TEST_F(HostServicesTest, ExitClosesTheHostAndEndsWithTheCode) {
    EXPECT_EXIT(dos::Exit(3), ::testing::ExitedWithCode(3), "host closed");
}

// The close button: one request waits for the main loop; once taken, the
// Exit question is up until the main loop looks again, and requests that come
// meanwhile are dropped (Cancel must not bring the question back).
TEST_F(HostServicesTest, CloseRequestsAreDroppedWhileOneIsWaitingOrAsked) {
    EXPECT_TRUE(RequestClose());
    EXPECT_FALSE(RequestClose()) << "a second request while one waits";
    EXPECT_TRUE(TakeCloseRequest()) << "the main loop takes it and asks";
    EXPECT_FALSE(RequestClose()) << "a request while the question is up";
    EXPECT_FALSE(TakeCloseRequest()) << "after Cancel the question does not come back";
    EXPECT_FALSE(TakeCloseRequest());
    EXPECT_TRUE(RequestClose()) << "a new request after the answer";
    Reset(Settings{});
    EXPECT_FALSE(TakeCloseRequest()) << "power-on forgets a waiting request";
}

TEST_F(HostServicesTest, SpeakerSoundsThroughTheHost) {
    const speaker::Tone beep[] = {{880, 50}, {0, 10}};
    speaker::Play(beep, 2);
    EXPECT_EQ(host_.sounds, 1);
    EXPECT_EQ(host_.tones, 2);
    SetHost(nullptr);
    speaker::Play(beep, 2);  // no host: nothing, and no crash
    EXPECT_EQ(host_.sounds, 1);
}

}  // namespace
