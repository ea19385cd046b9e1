// The editor in-process on either screen: a temporary drive C:, every
// toolkit and editor state reset, the program's start (Initialize, the input
// hooks, UserStart), and the one test host (tests/support/test_host.h)
// answering every message or ask box with Enter, or a click on Cancel, after
// keeping a picture of it, so that a test can compare the box with one
// showing the expected text. A box is answered once it has waited 50 looks
// with its buttons drawn and nothing in the ring: what it was given before
// has been taken and dealt with. Events reach the program through the real
// input ring and HandleEvent.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/canvas.h"
#include "app/commands.h"
#include "app/document.h"
#include "controls/inputstring.h"
#include "controls/msgbox.h"
#include "controls/topmenu.h"
#include "core/dispatch.h"
#include "core/frames.h"
#include "core/resources.h"
#include "core/startup.h"
#include "files/dosfile.h"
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

namespace apptest {

using test::BoxPicture;
using test::Screen;
using test::SCREENS;
using test::ScreenName;

class AppTest : public ::testing::TestWithParam<Screen> {
protected:
    TempDrive c_;
    test::TestHost host_;
    std::string floppy_;  // the host folder of A:, when mapped

    void SetUp() override { Boot(GetParam()); }
    void TearDown() override {
        RemoveInput();
        machine::SetHost(nullptr);
    }

    void Boot(const Screen& s) {
        host_.dry_tick = false;
        host_.answer_after = 50;
        host_.settled = true;
        host_.keep_boxes = true;
        machine::Settings settings;
        settings.adapter = s.adapter;
        settings.drives[0] = floppy_;  // empty: A: has no diskette
        settings.drives[2] = c_.path();
        settings.resource_dir = PW_DATA_DIR;
        machine::Reset(settings);
        machine::SetHost(&host_);
        // The toolkit's and the editor's state as at the program's start.
        test::ResetToolkitState();
        ResetDocumentState();
        ResetCanvasState();
        Initialize(EGA_FONT_FILE, EGA_FONT_HEIGHT, VGA_FONT_FILE, VGA_FONT_HEIGHT, &StdCursor);
        InstallInput();
        UserStart();
    }

    int16_t h() const { return GetParam().fh; }

    // One mouse report through the ring and the dispatch chain.
    static void Mouse(uint16_t mask, uint16_t buttons, int16_t x, int16_t y) {
        machine::RaiseMouse(mask, buttons, x, y);
        Run();
    }
    static void Key(uint16_t key) {
        machine::RaiseKeystroke(key);
        Run();
    }
    static void Run() {
        while (PollInput() && EventPending()) HandleEvent();
    }
    // The press and the release reach the ring together, as a quick click
    // does: a control that follows the held button in a loop of its own (a
    // scroll bar's arrow) sees the release there.
    static void Click(int16_t x, int16_t y) {
        machine::RaiseMouse(1, 0, x, y);
        machine::RaiseMouse(2, 1, x, y);
        machine::RaiseMouse(4, 0, x, y);
        Run();
    }

    // The box that MessageBox shows for `text` here and now (closed again).
    BoxPicture ExpectedBox(const char* text) {
        const size_t before = host_.boxes.size();
        MessageBox(text);
        EXPECT_EQ(host_.boxes.size(), before + 1);
        BoxPicture p = host_.boxes.back();
        host_.boxes.pop_back();
        return p;
    }

    // Input string 0 of a fresh level holding `text`, as the boxes leave it.
    static void NameField(const char* text) {
        iCurIS = 0;
        std::strncpy(ISText[0], text, IS_BUF_LEN - 1);
        ISText[0][IS_BUF_LEN - 1] = 0;
    }

    static uint8_t Pixel(int x, int y) { return machine::vga::PixelColor(x, y); }
    static std::string Bytes(std::initializer_list<int> bytes) {
        std::string s;
        for (int b : bytes) s.push_back(static_cast<char>(b));
        return s;
    }
    static std::string Document() {
        return std::string(reinterpret_cast<const char*>(FileBuff), static_cast<size_t>(lFileLength));
    }
};

}  // namespace apptest
