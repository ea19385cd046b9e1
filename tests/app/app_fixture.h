// The editor in-process on either screen: a temporary drive C:, the
// program's start (Initialize, the input hooks, UserStart), and a host that
// answers every message or ask box with a chosen key after keeping a picture
// of it, so that a test can compare the box with one showing the expected
// text. Events reach the program through the real input ring and
// HandleEvent.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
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
#include "input/events.h"
#include "input/hooks.h"
#include "machine/host.h"
#include "machine/machine.h"
#include "machine/vga.h"
#include "tests/core/fresh_screen.h"
#include "tests/machine/temp_drive.h"

namespace apptest {

using test::Screen;
using test::SCREENS;
using test::ScreenName;

// What a modal box showed: its rectangle and its pixels.
struct BoxPicture {
    Rect box{0, 0, 0, 0};
    std::vector<uint8_t> pixels;
    bool operator==(const BoxPicture& o) const {
        return std::memcmp(&box, &o.box, sizeof box) == 0 && pixels == o.pixels;
    }
};

class AppHost : public machine::Host {
public:
    std::vector<BoxPicture> boxes;  // every modal box, in order
    bool cancel = false;            // each box gets Enter (Ok), or a click on Cancel
    std::function<void()> before_answer;  // runs as each box is answered
    int beeps = 0;
    // A box is answered once it has waited a while with nothing in the
    // ring: what it was given before has been taken and dealt with.
    void Poll() override {
        // The critical-error box is modal too, inside the DOS call that failed.
        // A box is answered only once its buttons are there; the critical-error
        // box raises its flag before it draws them.
        if ((!iModalBox && !iCriticalBox) || !TMDefined[iLevel][0] || iEventRead != iEventWrite) {
            idle_ = 0;
            return;
        }
        if (++idle_ < IDLE_POLLS) return;
        idle_ = 0;
        BoxPicture p;
        p.box = LevelBox[iLevel];
        for (int y = p.box.y1; y <= p.box.y2; ++y)
            for (int x = p.box.x1; x <= p.box.x2; ++x) p.pixels.push_back(machine::vga::PixelColor(x, y));
        boxes.push_back(p);
        if (before_answer) before_answer();
        // A message has no Cancel: it is answered with Enter either way.
        if (!cancel || !TMDefined[iLevel][1]) {
            machine::RaiseKeystroke(KEY_ENTER);
            return;
        }
        const Rect& b = TMRect[iLevel][1];
        const int16_t x = static_cast<int16_t>((b.x1 + b.x2) / 2), y = static_cast<int16_t>((b.y1 + b.y2) / 2);
        machine::RaiseMouse(1, 0, x, y);
        machine::RaiseMouse(2, 1, x, y);
        machine::RaiseMouse(4, 0, x, y);
    }
    void Sound(const machine::speaker::Tone*, std::size_t) override { ++beeps; }

private:
    static constexpr int IDLE_POLLS = 50;
    int idle_ = 0;
};

class AppTest : public ::testing::TestWithParam<Screen> {
protected:
    TempDrive c_;
    AppHost host_;
    std::string floppy_;  // the host folder of A:, when mapped

    void SetUp() override { Boot(GetParam()); }
    void TearDown() override {
        RemoveInput();
        machine::SetHost(nullptr);
    }

    void Boot(const Screen& s) {
        machine::Settings settings;
        settings.adapter = s.adapter;
        settings.drives[0] = floppy_;  // empty: A: has no diskette
        settings.drives[2] = c_.path();
        settings.resource_dir = PW_DATA_DIR;
        machine::Reset(settings);
        machine::SetHost(&host_);
        Initialize(EGA_FONT_FILE, EGA_FONT_HEIGHT, VGA_FONT_FILE, VGA_FONT_HEIGHT, &StdCursor);
        InstallInput();
        // The editor's state as at the program's start.
        iIconLoaded = 0;
        iIconByteWidth = iIconPixelHeight = 0;
        FileName[0] = 0;
        lFileLength = 0;
        iGrid = 0;
        iBackColor = 15;
        iPenSize = 1;
        iCanvasShown = 0;
        CanvasRect = {0, 0, 0, 0};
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
