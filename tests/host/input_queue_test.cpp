// The window host's input queue: reports reach the driver in order, one a
// look; movements older than a second merge, presses, releases, wheel turns
// and keys never; and a burst of 200 pointer reports that the window system
// hands over in one look draws every cell of the stroke in the editor.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <vector>

#include "host/input_queue.h"
#include "host/window.h"
#include "machine/bios.h"
#include "machine/machine.h"
#include "machine/mouse.h"
#include "tests/app/app_fixture.h"
#include "tests/host/sdl_events.h"

namespace {

struct Report {
    uint16_t mask, bx;
    int16_t x, y;
    bool operator==(const Report& o) const { return mask == o.mask && bx == o.bx && x == o.x && y == o.y; }
};
std::vector<Report> g_reports;
void Record(uint16_t ax, uint16_t bx, uint16_t cx, uint16_t dx) {
    g_reports.push_back({ax, bx, static_cast<int16_t>(cx), static_cast<int16_t>(dx)});
}

class InputQueueTest : public testing::Test {
protected:
    void SetUp() override {
        machine::Reset(machine::Settings{});
        machine::mouse::Reset();
        machine::mouse::SetHandler(0xFF, Record);
        uint16_t caps = 0;
        machine::mouse::WheelSupport(&caps);
        g_reports.clear();
    }
    static host::InputReport Move(int16_t x, uint32_t ms, int16_t y = 0) {
        return {.kind = host::InputReport::Mouse, .mask = 1, .x = x, .y = y, .ms = ms};
    }
    static host::InputReport Press(int16_t x, uint32_t ms) {
        return {.kind = host::InputReport::Mouse, .mask = 2, .buttons = 1, .x = x, .ms = ms};
    }
    static host::InputReport Key(uint16_t word, uint32_t ms) {
        return {.kind = host::InputReport::Key, .key = word, .ms = ms};
    }
    static host::InputReport Wheel(int16_t n, uint32_t ms) {
        return {.kind = host::InputReport::Wheel, .x = 3, .wheel = n, .ms = ms};
    }
    // Every report the queue hands over, one a look, as the driver saw them
    // (keys as mask 0 with the key word in bx).
    static std::vector<Report> Drain(host::InputQueue* q) {
        std::vector<Report> out;
        while (q->DeliverOne()) {
            for (const Report& r : g_reports) out.push_back(r);
            g_reports.clear();
            while (machine::bios::KeyAvailable()) out.push_back({0, machine::bios::ReadKey(), 0, 0});
        }
        return out;
    }
};

TEST_F(InputQueueTest, ABurstComesOutWholeAndInOrder) {
    host::InputQueue q;
    std::vector<Report> want;
    for (int16_t i = 0; i < 200; ++i) {
        q.Push(Move(i, 5));
        want.push_back({1, 0, i, 0});
        if (i % 50 == 0) {
            q.Push(Key(0x1E61, 5));
            want.push_back({0, 0x1E61, 0, 0});
        }
    }
    q.Push(Wheel(-2, 6));
    want.push_back({0x80, 0xFE00, 3, 0});
    EXPECT_EQ(Drain(&q), want);
}

TEST_F(InputQueueTest, OnlyMovementsOlderThanASecondMerge) {
    host::InputQueue q;
    // A second and a half of input: movements at every millisecond, a press,
    // a key and a wheel turn among the oldest.
    q.Push(Move(1, 0));
    q.Push(Move(2, 1));
    q.Push(Press(3, 2));
    q.Push(Move(4, 3));
    q.Push(Key(0x011B, 4));
    q.Push(Move(5, 5));
    q.Push(Wheel(1, 6));
    q.Push(Move(6, 7));
    q.Push(Move(7, 8));
    // The n-th of them at (n mod 500, n / 500 + 1).
    auto nth = [](const Report& r) { return (r.y - 1) * 500 + r.x; };
    for (int i = 0; i < 1500; ++i)
        q.Push(Move(static_cast<int16_t>(i % 500), static_cast<uint32_t>(10 + i), static_cast<int16_t>(i / 500 + 1)));
    const std::vector<Report> got = Drain(&q);
    // The old movements merged into the ones after them; nothing else went.
    const std::vector<Report> head = {{1, 0, 2, 0}, {2, 1, 3, 0}, {1, 0, 4, 0}, {0, 0x011B, 0, 0},
                                      {1, 0, 5, 0}, {0x80, 0x0100, 3, 0}};
    ASSERT_GE(got.size(), head.size());
    EXPECT_EQ(std::vector<Report>(got.begin(), got.begin() + 6), head);
    // Everything of the last second is there, one by one, and the pointer
    // ends where it went.
    EXPECT_GE(got.size(), 1000u);
    EXPECT_LE(got.size(), 1010u);
    EXPECT_EQ(nth(got.back()), 1499);
    for (size_t i = got.size() - 1000; i < got.size(); ++i) EXPECT_EQ(nth(got[i]), nth(got[i - 1]) + 1) << i;
}

// The editor in-process with the window host on SDL's display-less driver.
class BurstTest : public apptest::AppTest {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        AppTest::SetUp();
        std::string error;
        window_ = host::CreateWindowHost(&error);
        ASSERT_NE(window_, nullptr) << error;
        machine::SetHost(window_);
    }
    void TearDown() override {
        AppTest::TearDown();
        if (window_) window_->Close();
        delete window_;
    }
    machine::Host* window_ = nullptr;
};

TEST_P(BurstTest, TwoHundredReportsInOneLookKeepEveryCell) {
    // 32 x 24 at 1x: window pixels are screen pixels on the VGA.
    c_.Put("burst.ico", Bytes({4, 24}) + std::string(4 * 24, '\0'));
    ASSERT_EQ(LoadIcon("burst.ico"), 1);
    // Every report with the left button held.
    auto at = [&](int cell_x, int cell_y, Uint32 type, Uint8 button) {
        hosttest::PushMouse(type, CANVAS_X + cell_x * iCellWidth + iCellWidth / 2,
                            3 * h() + cell_y * iCellHeight + 1, button, SDL_BUTTON_LMASK);
    };
    // Back and forth across every other row, a report every second cell: a
    // report lost on the way leaves its cells clear.
    std::vector<std::pair<int, int>> cells;
    for (int i = 0; i < 200; ++i) {
        const int row = 2 * (i / 16) % 24, step = 2 * (i % 16);
        cells.push_back({(row / 2) % 2 == 0 ? step : 31 - step, row});
    }
    at(cells[0].first, cells[0].second, SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
    for (const auto& [x, y] : cells) at(x, y, SDL_MOUSEMOTION, 0);
    at(cells.back().first, cells.back().second, SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
    Run();
    int missing = 0;
    for (const auto& [x, y] : cells) missing += (IconBits[y * 4 + x / 8] & (0x80 >> (x % 8))) ? 0 : 1;
    EXPECT_EQ(missing, 0) << "cells of the 200 reports left clear";
    // And between them: the row's cells joined.
    for (int x = 0; x < 31; ++x) EXPECT_TRUE(IconBits[0 * 4 + x / 8] & (0x80 >> (x % 8))) << x;
}

INSTANTIATE_TEST_SUITE_P(Screens, BurstTest, ::testing::Values(apptest::SCREENS[0]), apptest::ScreenName);

}  // namespace
