// Speed of the editing canvas on the VGA: the whole canvas of the largest
// document with the grid on, and one stroke of the Large pen, each reported
// beside a full-screen solid FillBar as a ratio (x_FillBar: how many
// full-screen bars the same time would paint). A stroke, also its longest
// jump between two reports, must stay well inside one frame at 60 Hz (16.7 ms).
#include <benchmark/benchmark.h>

#include <cstring>

#include "app/canvas.h"
#include "app/commands.h"
#include "bench/bench_screen.h"
#include "files/dosfile.h"

namespace {

constexpr uint8_t MAX_WIDTH = 10, MAX_HEIGHT = 63;  // 80 x 63, the VGA's largest new icon

// The VGA with an 80 x 63 document, every other pixel set, grid on.
void StartCanvas() {
    static bool started = false;
    if (started) return;
    started = true;
    bench::StartScreen();
    FileBuff = static_cast<uint8_t*>(AllocBlock(FILE_BUFF_SIZE));
    FileBuff[0] = MAX_WIDTH;
    FileBuff[1] = MAX_HEIGHT;
    IconBits = FileBuff + 2;
    for (int i = 0; i < MAX_WIDTH * MAX_HEIGHT; ++i) IconBits[i] = (i / MAX_WIDTH) % 2 ? 0x55 : 0xAA;
    iIconByteWidth = MAX_WIDTH;
    iIconPixelHeight = MAX_HEIGHT;
    lFileLength = 2 + MAX_WIDTH * MAX_HEIGHT;
    std::strcpy(FileName, "bench.ico");
    iIconLoaded = 1;
    iGrid = 1;
    DrawCanvas();
}

// `seconds` of processor time for the whole loop, per iteration: as full-screen
// bars and in milliseconds.
void ReportRatio(benchmark::State& state, double seconds) {
    state.counters["x_FillBar"] = seconds / state.iterations() / bench::FillBarSeconds();
    state.counters["ms"] = 1000 * seconds / state.iterations();
}

void BM_DrawCanvasLargestWithGrid(benchmark::State& state) {
    StartCanvas();
    bench::FillBarSeconds();
    double seconds = 0;
    for (auto _ : state) {
        const double start = bench::CpuSeconds();
        DrawCanvas();
        seconds += bench::CpuSeconds() - start;
    }
    ReportRatio(state, seconds);
}
BENCHMARK(BM_DrawCanvasLargestWithGrid)->Unit(benchmark::kMillisecond);

// The Large pen on the largest document, setting and clearing in turn with
// `stroke`.
template <class Stroke>
void TimeLargePen(benchmark::State& state, Stroke stroke) {
    StartCanvas();
    bench::FillBarSeconds();
    iPenSize = 7;
    int16_t on = 0;
    double seconds = 0;
    for (auto _ : state) {
        on ^= 1;
        const double start = bench::CpuSeconds();
        stroke(on);
        seconds += bench::CpuSeconds() - start;
    }
    ReportRatio(state, seconds);
}

void BM_PenStrokeLarge(benchmark::State& state) {
    // A whole 7 x 7 square in the middle.
    TimeLargePen(state, [](int16_t on) { PenStroke(40, 30, on); });
}
BENCHMARK(BM_PenStrokeLarge)->Unit(benchmark::kMicrosecond);

// The longest jump a stroke can make between two pointer reports: corner to
// corner of the largest document with the Large pen, every cell of the line
// stamped.
void BM_PenLineLargeCornerToCorner(benchmark::State& state) {
    TimeLargePen(state, [](int16_t on) { PenLine(0, 0, MAX_WIDTH * 8 - 1, MAX_HEIGHT - 1, on); });
}
BENCHMARK(BM_PenLineLargeCornerToCorner)->Unit(benchmark::kMicrosecond);

}  // namespace
