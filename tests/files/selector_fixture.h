// A machine for the file selector's tests: a VGA in mode 18 with the ROM's
// 8 x 16 font, every toolkit state reset, drives mapped to temporary
// directories, the menu bar on level 0, and the one test host
// (tests/support/test_host.h) answering the boxes. Planned mouse reports
// come first, one a look. While a message, ask or critical-error box waits
// for input, the host takes a picture of the screen and types the next
// planned key, and a box left without one is answered with Enter after 5000
// looks (counted as stuck); otherwise it lets a timer tick pass (so that the
// double-click test's waits end).
#pragma once

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "app/commands.h"
#include "controls/critbox.h"
#include "files/filebox.h"
#include "controls/inputstring.h"
#include "controls/topmenu.h"
#include "core/dispatch.h"
#include "core/frames.h"
#include "core/levels.h"
#include "core/resources.h"
#include "core/startup.h"
#include "files/dos.h"
#include "files/dosfile.h"
#include "files/scrolllist.h"
#include "files/selector.h"
#include "gfx/display.h"
#include "gfx/draw.h"
#include "gfx/text.h"
#include "input/events.h"
#include "input/hooks.h"
#include "machine/host.h"
#include "machine/machine.h"
#include "machine/vga.h"
#include "tests/machine/temp_drive.h"
#include "tests/support/fresh_toolkit.h"
#include "tests/support/screens.h"
#include "tests/support/test_host.h"

namespace test {

constexpr int SCREEN_W = 640;
// What Snapshot() (tests/support/test_host.h) gives: 640 x 480 colours.
using ScreenShot = std::vector<uint8_t>;

// The one test host, its plan called `mouse` as these tests call it. Never
// copied: a copy's `mouse` would still name this one's plan.
struct SelectorHost : TestHost {
    SelectorHost() = default;
    SelectorHost(const SelectorHost&) = delete;
    std::deque<Step>& mouse = plan;
};

class SelectorTest : public ::testing::Test {
protected:
    SelectorHost host;
    TempDrive c;
    TempDrive extra;  // E: when mapped, or the directory behind A:

    // Maps C: (and `more` letters: index to host directory) and starts the
    // machine as start-up leaves it, with the menu bar on level 0.
    void Start(const std::vector<std::pair<int, std::string>>& more = {}) {
        host.answer_after = 5001;
        machine::Settings settings;
        settings.adapter = machine::AdapterKind::Vga;
        settings.drives[2] = c.path();
        for (const auto& [letter, dir] : more) settings.drives[letter] = dir;
        machine::Reset(settings);
        machine::SetHost(&host);
        FreshToolkit(VGA_SCREEN);
        SetCriticalErrorHandler(CriticalErrorBox);
        SaveReserve = static_cast<uint8_t*>(AllocBlock(SAVE_RESERVE_SIZE));
        SetColor(15);
        FillBar(0, 0, 639, 479);
        DefineTopMenu(0, 1, 2, 3);
    }
    void TearDown() override {
        RemoveInput();
        machine::SetHost(nullptr);
        SetCriticalErrorHandler(nullptr);
    }

    // One keystroke through the dispatch chain, as the main loop hands it on.
    void Dispatch(uint16_t key) {
        machine::RaiseKeystroke(key);
        ASSERT_EQ(TakeEvent(), 1);
        DispatchEvent();
        MarkEventHandled();
    }
    // File, Load: the load box on level 2.
    void OpenLoadBox() {
        Dispatch(KEY_ENTER);  // " Файл "
        Dispatch(KEY_ENTER);  // " Load       "
        ASSERT_EQ(iLevel, 2);
        ASSERT_EQ(iSLDefined[2], 1);
    }
    // Types `text` over the field and presses Ok with Enter.
    void TypeAndOk(const char* text) {
        iCurIS = 0;
        RedefineIS(text);
        Dispatch(KEY_ENTER);
    }

    static std::string CurrentPath() {
        char path[PATH_SIZE];
        GetCurrentPath(path, sizeof path);
        return path;
    }
    static std::vector<std::string> ListTexts() {
        std::vector<std::string> texts;
        for (int16_t i = 0; i <= iLastItem; ++i) texts.emplace_back(MoveToSLItem(i)->text);
        return texts;
    }

    // True when `picture` shows `text` at (x, y) as DrawText draws it in
    // `ink` on `paper` (the text is drawn on the live screen to compare).
    static bool Shows(const ScreenShot& picture, int16_t x, int16_t y, const char* text, uint8_t ink = 0,
                      uint8_t paper = 7) {
        SetTextColors(ink, paper);
        DrawText(text, x, y);
        const int w = 8 * static_cast<int>(std::strlen(text));
        for (int row = y; row < y + 16; ++row)
            for (int col = x; col < x + w; ++col)
                if (picture[static_cast<size_t>(row) * SCREEN_W + col] != machine::vga::PixelColor(col, row))
                    return false;
        return true;
    }
    // True when `picture` shows a message box whose first line is the start
    // of `text` as the box wraps it (at most two lines, broken at a blank).
    static bool ShowsMessage(const ScreenShot& picture, const std::string& text) {
        constexpr int WIDTH = 35;
        std::string first = text;
        int lines = 1;
        if (text.size() > WIDTH) {
            first = text.substr(0, text.rfind(' ', WIDTH));
            lines = 2;
        }
        // The panel is centred: height m + 16 lines + 16 + 2m + 3 with m 12.
        const int height = 12 + 16 * lines + 16 + 24 + 3;
        const int16_t y = static_cast<int16_t>(239 - height / 2 + 12);
        return Shows(picture, 179, y, first.c_str());
    }
};

// The critical-error box's drive line and its buttons' row.
constexpr int16_t CRIT_TEXT_X = 256, CRIT_TEXT_Y = 207;

}  // namespace test
