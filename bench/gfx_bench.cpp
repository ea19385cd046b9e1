// Speed of the display primitives, each beside memset/memcpy of the same
// number of plane bytes (the physical limit of moving that much memory).
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/bench_screen.h"
#include "gfx/image.h"
#include "machine/vga.h"

namespace {

constexpr int ROWS = bench::SCREEN_ROWS;
// Eighty bytes a row in each plane is 640 pixels at one bit each, so a full page is 80 × ROWS × 4
// bytes; for example, 480 rows give 153,600 bytes.
constexpr size_t PAGE_PLANE_BYTES = size_t{80} * ROWS * 4;  // all four planes

// The static flag starts the screen only once per process, however many benchmarks call this, so
// the benchmarks share one screen and its drawing state.
void StartVga() {
    static bool started = false;
    if (started) return;
    started = true;
    bench::StartScreen();
    SetTextColors(0, 7);
}

// This is the memset baseline for a given byte count. Incrementing v changes the fill value on
// each iteration (it wraps after 255), so no two passes store the same bytes.
void Memset(benchmark::State& state, size_t bytes) {
    std::vector<uint8_t> buffer(bytes);
    uint8_t v = 0;
    for (auto _ : state) {
        std::memset(buffer.data(), ++v, bytes);
        // DoNotOptimize and ClobberMemory keep the compiler from dropping the stores as unread.
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    // The throughput is counted in the same bytes as the display benchmarks, so their rates
    // compare directly.
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes);
}

// This is the memcpy baseline. The source holds 1s and the destination zeros, and both stay
// allocated across the whole loop.
void Memcpy(benchmark::State& state, size_t bytes) {
    std::vector<uint8_t> from(bytes, 1), to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes);
}

// ---- full-screen bars ----

void BM_FillBarSolid(benchmark::State& state) {
    StartVga();
    // Fill mode 0 is set explicitly because the pattern benchmark changes the shared fill mode.
    SetFillMode(0);
    uint8_t c = 0;
    for (auto _ : state) {
        // The value ++c & 15 cycles through 1, 2, …, 15, 0, so each fill changes every plane.
        SetColor(++c & 15);
        FillBar(0, 0, 639, ROWS - 1);
    }
    // The count is the whole page's plane bytes, matching BM_MemsetPage.
    state.SetBytesProcessed(int64_t(state.iterations()) * PAGE_PLANE_BYTES);
}
BENCHMARK(BM_FillBarSolid);

void BM_FillBarPattern(benchmark::State& state) {
    StartVga();
    const uint8_t checker[32] = {0x55, 0x55, 0xAA, 0xAA, 0x55, 0x55, 0xAA, 0xAA, 0x55, 0x55, 0xAA,
                                 0xAA, 0x55, 0x55, 0xAA, 0xAA, 0x55, 0x55, 0xAA, 0xAA, 0x55, 0x55,
                                 0xAA, 0xAA, 0x55, 0x55, 0xAA, 0xAA, 0x55, 0x55, 0xAA, 0xAA};
    // The pattern table is handed over as it stands, and fill mode 1 then uses it.
    SetFillPattern(checker, 15, 8);
    SetFillMode(1);
    for (auto _ : state) FillBar(0, 0, 639, ROWS - 1);
    // The mode goes back to 0 after the loop because later benchmarks draw on the same started
    // screen.
    SetFillMode(0);
    state.SetBytesProcessed(int64_t(state.iterations()) * PAGE_PLANE_BYTES);
}
BENCHMARK(BM_FillBarPattern);

void BM_MemsetPage(benchmark::State& state) { Memset(state, PAGE_PLANE_BYTES); }
BENCHMARK(BM_MemsetPage);

// ---- a screenful of text: 30 lines of 80 (aligned) or 79 (unaligned) ----

void DrawScreenOfText(int x, int columns) {
    // The buffer holds up to 80 characters plus the terminator, so columns must not exceed 80.
    char line[81];
    for (int i = 0; i < columns; ++i) line[i] = char('A' + i % 26);
    line[columns] = 0;
    // One text line is drawn every 16 pixel rows. At x = 3 the characters straddle byte
    // boundaries, and 79 columns end at 3 + 79 × 8 = 635, which is still inside 640.
    for (int row = 0; row < ROWS / 16; ++row) DrawText(line, int16_t(x), int16_t(row * 16));
}

void BM_TextAligned(benchmark::State& state) {
    StartVga();
    for (auto _ : state) DrawScreenOfText(0, 80);
    state.SetBytesProcessed(int64_t(state.iterations()) * PAGE_PLANE_BYTES);
}
BENCHMARK(BM_TextAligned);

void BM_TextUnaligned(benchmark::State& state) {
    StartVga();
    for (auto _ : state) DrawScreenOfText(3, 79);
    state.SetBytesProcessed(int64_t(state.iterations()) * PAGE_PLANE_BYTES);
}
BENCHMARK(BM_TextUnaligned);

// ---- save and restore of 320 x 200 (41 byte columns at x = 100) ----

constexpr int AREA_X1 = 100, AREA_Y1 = 50, AREA_X2 = 419, AREA_Y2 = 249;

void BM_SaveRestore320x200(benchmark::State& state) {
    StartVga();
    // Pixels 100..419 span byte columns 100/8 = 12 through 419/8 = 52, which is 41 columns, one
    // more than 320/8 because 100 is not a multiple of 8.
    const uint32_t size = ScreenAreaPlaneBytes(AREA_X1, AREA_Y1, AREA_X2, AREA_Y2);
    std::vector<uint8_t> planes[4];
    for (auto& p : planes) p.resize(size);
    for (auto _ : state) {
        SaveScreenArea(AREA_X1, AREA_Y1, AREA_X2, AREA_Y2, planes[0].data(), planes[1].data(),
                       planes[2].data(), planes[3].data());
        RestoreScreenArea(AREA_X1, AREA_Y1, AREA_X2, AREA_Y2, planes[0].data(), planes[1].data(),
                          planes[2].data(), planes[3].data());
    }
    // The count is four planes, each moved twice: once saved and once restored.
    state.SetBytesProcessed(int64_t(state.iterations()) * size * 4 * 2);
}
BENCHMARK(BM_SaveRestore320x200);

// The two halves apart, to see where the time goes.
void BM_Save320x200(benchmark::State& state) {
    StartVga();
    const uint32_t size = ScreenAreaPlaneBytes(AREA_X1, AREA_Y1, AREA_X2, AREA_Y2);
    std::vector<uint8_t> planes[4];
    for (auto& p : planes) p.resize(size);
    for (auto _ : state)
        SaveScreenArea(AREA_X1, AREA_Y1, AREA_X2, AREA_Y2, planes[0].data(), planes[1].data(),
                       planes[2].data(), planes[3].data());
    state.SetBytesProcessed(int64_t(state.iterations()) * size * 4);
}
BENCHMARK(BM_Save320x200);

void BM_Restore320x200(benchmark::State& state) {
    StartVga();
    const uint32_t size = ScreenAreaPlaneBytes(AREA_X1, AREA_Y1, AREA_X2, AREA_Y2);
    std::vector<uint8_t> planes[4];
    // The buffers are filled with a fixed byte so restore has defined data to write without a
    // prior save.
    for (auto& p : planes) p.assign(size, 0x5A);
    for (auto _ : state)
        RestoreScreenArea(AREA_X1, AREA_Y1, AREA_X2, AREA_Y2, planes[0].data(), planes[1].data(),
                          planes[2].data(), planes[3].data());
    state.SetBytesProcessed(int64_t(state.iterations()) * size * 4);
}
BENCHMARK(BM_Restore320x200);

void BM_MemcpySaveRestore320x200(benchmark::State& state) {
    // Save and restore move the block twice.
    Memcpy(state, size_t{2} * 4 * ScreenAreaPlaneBytes(AREA_X1, AREA_Y1, AREA_X2, AREA_Y2));
}
BENCHMARK(BM_MemcpySaveRestore320x200);

// ---- the visible page as colours ----

void BM_VisiblePageToRgb(benchmark::State& state) {
    StartVga();
    // The buffer holds one 32-bit colour per pixel of the 640-wide page.
    std::vector<uint32_t> rgb(640 * ROWS);
    for (auto _ : state) {
        machine::vga::VisiblePageToRgb(rgb.data());
        benchmark::DoNotOptimize(rgb.data());
        benchmark::ClobberMemory();
    }
    // The count is the plane bytes read, not the larger RGB output, so the rate compares with
    // BM_MemcpyPage.
    state.SetBytesProcessed(int64_t(state.iterations()) * PAGE_PLANE_BYTES);
}
BENCHMARK(BM_VisiblePageToRgb);

void BM_MemcpyPage(benchmark::State& state) { Memcpy(state, PAGE_PLANE_BYTES); }
BENCHMARK(BM_MemcpyPage);

}  // namespace
