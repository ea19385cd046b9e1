// What the speed measurements share: the VGA started as the program starts
// it (640 x 480, the ROM's 8 x 16 font), a clock of the thread's processor
// time, and the cost of one full-screen solid FillBar on it, the yardstick
// the editor's and the list's numbers are given against. Processor time is
// used so that other work on the machine does not skew the ratios.
#pragma once

#include <time.h>

#include <cstdint>

#include "core/startup.h"
#include "gfx/display.h"
#include "gfx/draw.h"
#include "gfx/text.h"
#include "machine/machine.h"
#include "machine/rom_fonts.h"

namespace bench {

constexpr int SCREEN_ROWS = 480;

// Resets the machine with `settings` and sets the VGA's graphics mode and
// font, with the screen globals the toolkit reads.
inline void StartScreen(const machine::Settings& settings = {}) {
    machine::Reset(settings);
    SetGraphicsMode(VGA_GRAPHICS_MODE);
    SetFont(machine::rom_fonts::FONT_8X16, sizeof machine::rom_fonts::FONT_8X16);
    SetFontMetrics(16, 0, 16);
    iSystemFontHeight = 16;
    iSystemFontWidth = 8;
    iMaxY = SCREEN_ROWS - 1;
}

inline double CpuSeconds() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Processor seconds of one full-screen solid FillBar, measured once.
inline double FillBarSeconds() {
    static const double seconds = [] {
        SetFillMode(0);
        constexpr int REPEATS = 2000;
        const double start = CpuSeconds();
        for (int i = 0; i < REPEATS; ++i) {
            SetColor(static_cast<uint8_t>(i & 15));
            FillBar(0, 0, 639, SCREEN_ROWS - 1);
        }
        return (CpuSeconds() - start) / REPEATS;
    }();
    return seconds;
}

}  // namespace bench
