// Speed of the scroll list on a directory of 5,000 matching files: building
// and drawing the whole control, and one scroll step (a line, a page), each
// beside a full-screen solid FillBar. The counter "FillBars" says how many
// such screen fills one operation costs, both measured in processor time so
// that other work on the machine does not skew the ratio.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "bench/bench_screen.h"
#include "controls/topmenu.h"
#include "core/levels.h"
#include "files/scrollbar.h"
#include "files/scrolllist.h"

namespace {

constexpr int ENTRIES = 5000;
constexpr int16_t LIST_X = 100, LIST_Y = 60, LIST_VIEW = 7;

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
        // A folder changed within the last two seconds is listed again at
        // every look (its time stamp cannot yet tell later changes apart);
        // a user's folder has long settled.
        std::this_thread::sleep_for(std::chrono::milliseconds(2500));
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
    bench::StartScreen(settings);
    ResetLevels();
    iLevel = 0;
}

// One iteration's processor time, `seconds` for the whole loop, in screen fills.
void ReportFillBars(benchmark::State& state, double seconds) {
    state.counters["FillBars"] = seconds / double(state.iterations()) / bench::FillBarSeconds();
}

void DefineList() {
    ScrollBars[iLevel][0].position = 0;
    if (!DefineScrollList(LIST_X, LIST_Y, "*.ico", LIST_VIEW) || iLastItem + 1 < ENTRIES) std::abort();
}

void BM_ListBuildAndDraw5000(benchmark::State& state) {
    StartList();
    bench::FillBarSeconds();
    const double start = bench::CpuSeconds();
    for (auto _ : state) DefineList();
    ReportFillBars(state, bench::CpuSeconds() - start);
}
BENCHMARK(BM_ListBuildAndDraw5000)->Unit(benchmark::kMillisecond);

// One scroll step through the key operation, from the top towards the end
// of the 5,000 entries; at the end the list goes back to the top untimed.
void ScrollStep(benchmark::State& state, int16_t (*step)(), int16_t line) {
    StartList();
    bench::FillBarSeconds();
    DefineList();
    SetActiveSLpoint(line);
    double seconds = 0, start = bench::CpuSeconds();
    for (auto _ : state) {
        step();
        if (iTopItem >= iLastItem - LIST_VIEW + 1) {
            state.PauseTiming();
            seconds += bench::CpuSeconds() - start;
            SLHome();
            ClearActiveSLpoint();
            SetActiveSLpoint(line);
            start = bench::CpuSeconds();
            state.ResumeTiming();
        }
    }
    ReportFillBars(state, seconds + bench::CpuSeconds() - start);
    CloseScrollList();
}

void BM_ListLineDown5000(benchmark::State& state) { ScrollStep(state, SLLineDown, LIST_VIEW - 1); }
BENCHMARK(BM_ListLineDown5000);

void BM_ListPageDown5000(benchmark::State& state) { ScrollStep(state, SLPageDown, LIST_VIEW - 1); }
BENCHMARK(BM_ListPageDown5000);

}  // namespace
