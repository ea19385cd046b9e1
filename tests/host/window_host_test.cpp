// The window host with SDL's display-less video driver: window events in,
// key words, mouse reports and close requests out; the pointer composed over
// the frame in the window's pixels.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/window.h"
#include "machine/bios.h"
#include "machine/bios_video.h"
#include "machine/textpage.h"
#include "machine/machine.h"
#include "machine/mouse.h"
#include "machine/speaker.h"
#include "machine/vga.h"
#include "tests/host/sdl_events.h"

namespace {

using hosttest::PushMouse;

struct Report {
    uint16_t mask, buttons, x, y;
};
std::vector<Report> g_reports;
void RecordReport(uint16_t ax, uint16_t bx, uint16_t cx, uint16_t dx) {
    g_reports.push_back({ax, bx, cx, dx});
}

class WindowHostTest : public testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        machine::Settings settings;
        machine::Reset(settings);
        machine::vga::ProgramMode(480);
        machine::mouse::Reset();
        machine::mouse::SetHandler(0x1F, RecordReport);
        g_reports.clear();
        std::string error;
        host_ = host::CreateWindowHost(&error);
        ASSERT_NE(host_, nullptr) << error;
        machine::SetHost(host_);
        // The dummy display is 1024 x 768: the window opens at 1x.
        for (Uint32 id = 1; id < 64 && !window_; ++id) window_ = SDL_GetWindowFromID(id);
        ASSERT_NE(window_, nullptr);
    }
    void TearDown() override {
        machine::SetHost(nullptr);
        if (host_) host_->Close();
        delete host_;
    }

    std::vector<uint16_t> Keys() {
        std::vector<uint16_t> keys;
        while (machine::bios::KeyAvailable()) keys.push_back(machine::bios::ReadKey());
        return keys;
    }

    static void PushKey(SDL_Scancode code, uint16_t mods) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.scancode = code;
        e.key.keysym.mod = mods;
        SDL_PushEvent(&e);
    }
    static void PushKeyUp(SDL_Scancode code) {
        SDL_Event e{};
        e.type = SDL_KEYUP;
        e.key.keysym.scancode = code;
        SDL_PushEvent(&e);
    }
    static void PushText(const char* utf8) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
        SDL_PushEvent(&e);
    }

    // The colour of window pixel (x, y) as 0xRRGGBB.
    uint32_t WindowPixel(int x, int y) {
        SDL_Surface* s = SDL_GetWindowSurface(window_);
        Uint32 value = 0;
        std::memcpy(&value, static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel,
                    s->format->BytesPerPixel);
        Uint8 r, g, b;
        SDL_GetRGB(value, s->format, &r, &g, &b);
        return uint32_t{r} << 16 | uint32_t{g} << 8 | b;
    }

    // The host hands over one report a look, as the system's ring takes one
    // event a look: enough looks for every report pushed (fewer than would
    // let the host fall asleep).
    void Deliver() {
        for (int i = 0; i < 30; ++i) host_->Poll();
    }

    // Polls until window pixel (x, y) shows `rgb`; false if it never does.
    bool PollUntilPixel(int x, int y, uint32_t rgb) {
        for (int i = 0; i < 80; ++i) {
            host_->Poll();
            if (WindowPixel(x, y) == rgb) return true;
        }
        return false;
    }

    machine::Host* host_ = nullptr;
    SDL_Window* window_ = nullptr;
};

TEST_F(WindowHostTest, KeyDownsAndTextBecomeOneKeyWordEach) {
    struct Case {
        const char* name;
        void (*push)();
        std::vector<uint16_t> words;
    };
    const Case cases[] = {
        {"a printable key types its text",
         [] { PushKey(SDL_SCANCODE_A, 0); PushText("a"); }, {0x1E61}},
        {"Ctrl-A: the word from the key, the text is dropped",
         [] { PushKey(SDL_SCANCODE_A, KMOD_LCTRL); PushText("a"); }, {0x1E01}},
        {"a Cyrillic layout types code page 866",
         [] { PushKey(SDL_SCANCODE_A, 0); PushText("\xD1\x84"); }, {0x1EE4}},
        {"keypad digit with NumLock: one word, not two",
         [] { PushKey(SDL_SCANCODE_KP_4, KMOD_NUM); PushText("4"); }, {0x4B34}},
        {"editing keys in a row",
         [] {
             PushKey(SDL_SCANCODE_RETURN, 0);
             PushKey(SDL_SCANCODE_TAB, KMOD_LSHIFT);
             PushKey(SDL_SCANCODE_BACKSPACE, 0);
             PushKey(SDL_SCANCODE_DELETE, 0);
             PushKey(SDL_SCANCODE_KP_ENTER, 0);
         },
         {0x1C0D, 0x0F00, 0x0E08, 0x53E0, 0xE00D}},
        {"text after a dropped text still types",
         [] {
             PushKey(SDL_SCANCODE_X, KMOD_LALT);
             PushText("x");
             PushKey(SDL_SCANCODE_B, KMOD_LSHIFT);
             PushText("B");
         },
         {0x2D00, 0x3042}},
        {"text with no key-down of its own, after Enter is let go, types without a scan code",
         [] {
             PushKey(SDL_SCANCODE_RETURN, 0);
             PushKeyUp(SDL_SCANCODE_RETURN);
             PushText("\xD1\x91");  // ё
         },
         {0x1C0D, 0x00F1}},
        {"the text of a keypad digit is still dropped until the key is let go",
         [] {
             PushKey(SDL_SCANCODE_KP_4, KMOD_NUM);
             PushText("4");
             PushKeyUp(SDL_SCANCODE_KP_4);
         },
         {0x4B34}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Keys();
        c.push();
        Deliver();
        EXPECT_EQ(Keys(), c.words);
    }
}

TEST_F(WindowHostTest, MouseEventsBecomeDriverReportsInScreenPixels) {
    PushMouse(SDL_MOUSEMOTION, 5, 5);
    PushMouse(SDL_MOUSEMOTION, 7, 7);
    PushMouse(SDL_MOUSEMOTION, 41, 25);  // a run of movements: every one
    PushMouse(SDL_MOUSEBUTTONDOWN, 41, 25, SDL_BUTTON_LEFT);
    PushMouse(SDL_MOUSEBUTTONDOWN, 41, 25, SDL_BUTTON_RIGHT);
    PushMouse(SDL_MOUSEBUTTONUP, 41, 25, SDL_BUTTON_LEFT);
    PushMouse(SDL_MOUSEBUTTONDOWN, 41, 25, SDL_BUTTON_MIDDLE);  // not a PC button
    PushMouse(SDL_MOUSEBUTTONUP, 700, -3, SDL_BUTTON_RIGHT);     // off the picture
    Deliver();
    const std::vector<Report> want = {
        {1, 0, 5, 5}, {1, 0, 7, 7}, {1, 0, 41, 25}, {2, 1, 41, 25}, {8, 3, 41, 25}, {4, 2, 41, 25}, {16, 0, 639, 0}};
    ASSERT_EQ(g_reports.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(g_reports[i].mask, want[i].mask);
        EXPECT_EQ(g_reports[i].buttons, want[i].buttons);
        EXPECT_EQ(g_reports[i].x, want[i].x);
        EXPECT_EQ(g_reports[i].y, want[i].y);
    }
}

TEST_F(WindowHostTest, CloseButtonBecomesACloseRequest) {
    machine::TakeCloseRequest();
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    e.window.windowID = SDL_GetWindowID(window_);
    SDL_PushEvent(&e);
    host_->Poll();
    EXPECT_TRUE(machine::TakeCloseRequest());
    EXPECT_FALSE(machine::TakeCloseRequest());
}

// The picture never gets smaller than 640 x 480, and the program's pointer is
// the only one: the host's arrow is hidden over the whole window, borders too.
TEST_F(WindowHostTest, WindowIsAtLeastOneToOneAndShowsNoHostPointer) {
    SDL_SetWindowSize(window_, 320, 200);
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    EXPECT_GE(w, 640);
    EXPECT_GE(h, 480);
    SDL_SetWindowSize(window_, 900, 700);  // borders around the 1x picture
    for (const auto& [x, y] : {std::pair{2, 2}, std::pair{450, 350}, std::pair{898, 698}}) {
        SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(y));
        PushMouse(SDL_MOUSEMOTION, x, y);
        host_->Poll();
        EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    }
}

TEST_F(WindowHostTest, TickCountStartsAtTheTimeOfDay) {
    host_->Poll();
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    const double seconds = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec;
    const double expected = seconds * 1193182.0 / 65536.0;
    const double ticks = machine::bios::ReadTickCount();
    // Allow for a second passing between the two readings (and midnight).
    if (expected > 40) {
        EXPECT_NEAR(ticks, expected, 40);
    }
}

TEST_F(WindowHostTest, PointerIsComposedFromItsMasksOnlyWhileShown) {
    // The whole screen light grey (colour 7: planes 0, 1 and 2).
    for (int plane = 0; plane < 4; ++plane)
        for (uint16_t off = 0; off < 80 * 480; ++off)
            machine::vga::SetPlaneByte(plane, off, plane < 3 ? 0xFF : 0x00);
    uint16_t masks[32];
    for (int i = 0; i < 16; ++i) {
        masks[i] = 0xFFFF;      // screen mask: keep
        masks[16 + i] = 0x0000;  // cursor mask: no change
    }
    masks[0] = 0x3FFF;       // row 0: the two left pixels cleared to black ...
    masks[16] = 0x8000;      // ... and the leftmost inverted to white
    masks[16 + 1] = 0x4000;  // row 1: second pixel grey 7 inverted to dark grey 8
    machine::mouse::SetGraphicsCursor(masks, 2, 1);
    PushMouse(SDL_MOUSEMOTION, 100, 50);
    machine::mouse::Show();
    // The pointer's top left corner is at (98, 49).
    ASSERT_TRUE(PollUntilPixel(98, 49, 0xFFFFFF));
    EXPECT_EQ(WindowPixel(99, 49), 0x000000u);
    EXPECT_EQ(WindowPixel(100, 49), 0xAAAAAAu);
    EXPECT_EQ(WindowPixel(98, 50), 0xAAAAAAu);
    EXPECT_EQ(WindowPixel(99, 50), 0x555555u);
    EXPECT_EQ(WindowPixel(97, 49), 0xAAAAAAu);
    machine::mouse::Hide();
    EXPECT_TRUE(PollUntilPixel(98, 49, 0xAAAAAA)) << "the hidden pointer stays on the screen";
    EXPECT_EQ(WindowPixel(99, 49), 0xAAAAAAu);
}

TEST_F(WindowHostTest, TextModeShowsTheTextPageAt4To3) {
    // The 640 x 400 text page fills the 640 x 480 picture: text row y shows
    // on window rows y * 480 / 400. Cell (0, 0) a white block, cell (1, 24)
    // a light red one; the rest blank.
    machine::bios::SetVideoMode(machine::bios::TEXT_MODE);
    machine::textpage::PutCell(0, 0, {0xDB, 0x0F});
    machine::textpage::PutCell(1, 24, {0xDB, 0x0C});
    ASSERT_TRUE(PollUntilPixel(4, 10, 0xFFFFFF));
    EXPECT_EQ(WindowPixel(12, 10), 0x000000u);
    EXPECT_EQ(WindowPixel(12, 24 * 16 * 480 / 400 + 1), 0xFF5555u);
    EXPECT_EQ(WindowPixel(12, 479), 0xFF5555u);
    EXPECT_EQ(WindowPixel(4, 479), 0x000000u);
    // Back to graphics: the planes again.
    machine::bios::SetVideoMode(18);
    EXPECT_TRUE(PollUntilPixel(4, 10, 0x000000));
}

TEST_F(WindowHostTest, ToneIsASquareWaveOnTheSoundDevice) {
    // SDL's disk driver writes the device's samples (signed 16-bit, one
    // channel, 22050 Hz) to a file instead of a sound card.
    const std::string file = testing::TempDir() + "window_host_sound.raw";
    std::filesystem::remove(file);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
    const machine::speaker::Tone tones[] = {{1000, 20}, {0, 10}, {2205, 10}};
    host_->Sound(tones, std::size(tones));
    // The audio thread writes at its own pace: on a loaded machine a second
    // was not always enough, so the wait is bounded generously instead.
    for (int i = 0; i < 1000 && (!std::filesystem::exists(file) ||
                                 std::filesystem::file_size(file) < 22050); ++i)
        SDL_Delay(10);
    host_->Close();
    std::ifstream in(file, std::ios::binary);
    std::vector<int16_t> samples;
    int16_t v;
    while (in.read(reinterpret_cast<char*>(&v), sizeof v)) samples.push_back(v);
    std::filesystem::remove(file);

    // 20 ms of 1000 Hz: 441 samples in runs of about 11 at +level and -level;
    // 10 ms of silence; 10 ms of 2205 Hz: runs of 5.
    std::size_t start = 0;
    while (start < samples.size() && samples[start] == 0) ++start;
    ASSERT_GE(samples.size(), start + 441 + 220 + 220);
    std::vector<int> runs;
    std::vector<int16_t> levels;
    for (std::size_t i = start; i < start + 441 + 220 + 220;) {
        std::size_t j = i;
        while (j < start + 441 + 220 + 220 && samples[j] == samples[i]) ++j;
        runs.push_back(static_cast<int>(j - i));
        levels.push_back(samples[i]);
        i = j;
    }
    // The 1000 Hz part: 40 runs (20 periods), each 11 or 12 samples; the
    // silence; then 2205 Hz: 20 runs of 5.
    ASSERT_GE(runs.size(), 40u + 1u + 20u);
    for (int r = 0; r < 39; ++r) {
        SCOPED_TRACE(r);
        EXPECT_NEAR(runs[r], 11, 1);
        EXPECT_EQ(levels[r], r % 2 == 0 ? levels[0] : -levels[0]);
        EXPECT_GT(levels[r] * (r % 2 == 0 ? 1 : -1), 0);
    }
    EXPECT_EQ(levels[40], 0);
    EXPECT_NEAR(runs[40], 220, 12);
    for (std::size_t r = 41; r + 1 < runs.size(); ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(runs[r], 5);
    }
}

TEST_F(WindowHostTest, NoSoundDeviceIsSilence) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    const machine::speaker::Tone tone = {440, 50};
    host_->Sound(&tone, 1);
    host_->Sound(&tone, 1);  // and stays silent without trying again
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_PushEvent(&e);
    host_->Poll();  // the window goes on working
    EXPECT_TRUE(machine::TakeCloseRequest());
}

}  // namespace
