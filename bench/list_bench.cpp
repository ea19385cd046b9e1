// Speed of the scroll list on a directory of 5,000 matching files: building
// and drawing the whole control, and one scroll step (a line, a page), each
// beside a full-screen solid FillBar. The counter "FillBars" says how many
// such screen fills one operation costs, both measured in processor time so
// that other work on the machine does not skew the ratio.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <time.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "controls/topmenu.h"
#include "core/levels.h"
#include "core/startup.h"
#include "files/scrollbar.h"
#include "files/scrolllist.h"
#include "gfx/display.h"
#include "gfx/draw.h"
#include "gfx/text.h"
#include "machine/machine.h"
#include "machine/rom_fonts.h"

namespace {

constexpr int ENTRIES = 5000;
constexpr int16_t LIST_X = 100, LIST_Y = 60, LIST_VIEW = 7;
constexpr int ROWS = 480;

// Drive C: for the list, a temporary directory removed at the end.
struct ListDrive {
    std::string path;
    ListDrive() {
        char pattern[] = "/tmp/pixwright-bench-XXXXXX";
        path = mkdtemp(pattern);
        for (int i = 0; i < ENTRIES; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "i%05d.ico", i);
            std::ofstream(path + "/" + name) << 'x';
        }
    }
    ~ListDrive() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

void StartList() {
    static ListDrive drive;
    static bool started = false;
    if (started) return;
    started = true;
    machine::Settings settings;
    settings.drives[2] = drive.path;
    machine::Reset(settings);
    SetGraphicsMode(VGA_GRAPHICS_MODE);
    SetFont(machine::rom_fonts::FONT_8X16, sizeof machine::rom_fonts::FONT_8X16);
    SetFontMetrics(16, 0, 16);
    iSystemFontHeight = 16;
    iMaxY = ROWS - 1;
    ResetLevels();
    iLevel = 0;
}

double CpuSeconds() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Processor seconds of one full-screen solid FillBar, measured once.
double FillBarSeconds() {
    static const double seconds = [] {
        SetFillMode(0);
        constexpr int REPEATS = 2000;
        const double start = CpuSeconds();
        for (int i = 0; i < REPEATS; ++i) {
            SetColor(static_cast<uint8_t>(i & 15));
            FillBar(0, 0, 639, ROWS - 1);
        }
        return (CpuSeconds() - start) / REPEATS;
    }();
    return seconds;
}

// One iteration's processor time, `seconds` for the whole loop, in screen fills.
void ReportFillBars(benchmark::State& state, double seconds) {
    state.counters["FillBars"] = seconds / double(state.iterations()) / FillBarSeconds();
}

void DefineList() {
    ScrollBars[iLevel][0].position = 0;
    if (!DefineScrollList(LIST_X, LIST_Y, "*.ico", LIST_VIEW) || iLastItem + 1 < ENTRIES) std::abort();
}

void BM_FillBarScreen(benchmark::State& state) {
    StartList();
    FillBarSeconds();
    uint8_t c = 0;
    const double start = CpuSeconds();
    for (auto _ : state) {
        SetColor(++c & 15);
        FillBar(0, 0, 639, ROWS - 1);
    }
    ReportFillBars(state, CpuSeconds() - start);
}
BENCHMARK(BM_FillBarScreen);

void BM_ListBuildAndDraw5000(benchmark::State& state) {
    StartList();
    FillBarSeconds();
    const double start = CpuSeconds();
    for (auto _ : state) DefineList();
    ReportFillBars(state, CpuSeconds() - start);
}
BENCHMARK(BM_ListBuildAndDraw5000)->Unit(benchmark::kMillisecond);

// One scroll step through the key operation, from the top towards the end
// of the 5,000 entries; at the end the list goes back to the top untimed.
void ScrollStep(benchmark::State& state, int16_t (*step)(), int16_t line) {
    StartList();
    FillBarSeconds();
    DefineList();
    SetActiveSLpoint(line);
    double seconds = 0, start = CpuSeconds();
    for (auto _ : state) {
        step();
        if (iTopItem >= iLastItem - LIST_VIEW + 1) {
            state.PauseTiming();
            seconds += CpuSeconds() - start;
            SLHome();
            ClearActiveSLpoint();
            SetActiveSLpoint(line);
            start = CpuSeconds();
            state.ResumeTiming();
        }
    }
    ReportFillBars(state, seconds + CpuSeconds() - start);
    CloseScrollList();
}

void BM_ListLineDown5000(benchmark::State& state) { ScrollStep(state, SLLineDown, LIST_VIEW - 1); }
BENCHMARK(BM_ListLineDown5000);

void BM_ListPageDown5000(benchmark::State& state) { ScrollStep(state, SLPageDown, LIST_VIEW - 1); }
BENCHMARK(BM_ListPageDown5000);

}  // namespace
