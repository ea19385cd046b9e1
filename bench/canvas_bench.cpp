// Speed of the editing canvas on the VGA: the whole canvas of the largest
// document with the grid on, and one stroke of the Large pen, each reported
// beside a full-screen solid FillBar as a ratio (x_FillBar: how many
// full-screen bars the same time would paint). A stroke must stay well inside
// one frame at 60 Hz (16.7 ms).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>

#include "app/canvas.h"
#include "app/commands.h"
#include "core/startup.h"
#include "files/dosfile.h"
#include "gfx/display.h"
#include "gfx/draw.h"
#include "gfx/text.h"
#include "machine/machine.h"
#include "machine/rom_fonts.h"

namespace {

constexpr uint8_t MAX_WIDTH = 10, MAX_HEIGHT = 63;  // 80 x 63, the VGA's largest new icon

// The VGA with an 80 x 63 document, every other pixel set, grid on.
void StartCanvas() {
    static bool started = false;
    if (started) return;
    started = true;
    machine::Settings settings;
    machine::Reset(settings);
    SetGraphicsMode(VGA_GRAPHICS_MODE);
    SetFont(machine::rom_fonts::FONT_8X16, sizeof machine::rom_fonts::FONT_8X16);
    SetFontMetrics(16, 0, 16);
    iSystemFontHeight = 16;
    iSystemFontWidth = 8;
    iMaxY = 479;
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

// Seconds one full-screen solid FillBar takes, measured here and now.
double FillBarSeconds() {
    constexpr int CALLS = 200;
    SetFillMode(0);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < CALLS; ++i) {
        SetColor(static_cast<uint8_t>(i & 15));
        FillBar(0, 0, 639, 479);
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    return took.count() / CALLS;
}

void ReportRatio(benchmark::State& state, double seconds, double fillbar) {
    state.counters["x_FillBar"] = seconds / state.iterations() / fillbar;
    state.counters["ms"] = 1000 * seconds / state.iterations();
}

void BM_DrawCanvasLargestWithGrid(benchmark::State& state) {
    StartCanvas();
    const double fillbar = FillBarSeconds();
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        DrawCanvas();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    ReportRatio(state, seconds, fillbar);
}
BENCHMARK(BM_DrawCanvasLargestWithGrid)->Unit(benchmark::kMillisecond);

void BM_PenStrokeLarge(benchmark::State& state) {
    StartCanvas();
    const double fillbar = FillBarSeconds();
    iPenSize = 7;
    int16_t on = 0;
    double seconds = 0;
    for (auto _ : state) {
        on ^= 1;
        const auto start = std::chrono::steady_clock::now();
        PenStroke(40, 30, on);  // a whole 7 x 7 square in the middle
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    ReportRatio(state, seconds, fillbar);
}
BENCHMARK(BM_PenStrokeLarge)->Unit(benchmark::kMicrosecond);

void BM_FillBarFullScreen(benchmark::State& state) {
    StartCanvas();
    SetFillMode(0);
    uint8_t c = 0;
    for (auto _ : state) {
        SetColor(++c & 15);
        FillBar(0, 0, 639, 479);
    }
}
BENCHMARK(BM_FillBarFullScreen)->Unit(benchmark::kMicrosecond);

}  // namespace
