// The window's picture (see window_frame.h).
#include "host/window_frame.h"

#include <algorithm>
#include <cstring>

#include "host/window_view.h"
#include "machine/mouse.h"
#include "machine/textpage.h"
#include "machine/vga.h"

namespace host {

WindowFrame::Change WindowFrame::Draw(SDL_Surface* surface) {
    Change change;
    const int rows = ScreenRows();
    if (machine::vga::VisibleRows() == 0) {
        machine::textpage::ToRgb(pixels_.data());
    } else {
        machine::vga::VisiblePageToRgb(pixels_.data());
        if (machine::mouse::State().installed && machine::mouse::PointerVisible())
            ComposePointer(rows);
    }
    const View view = PictureView(surface->w, surface->h);
    if (static_cast<int>(column_of_.size()) != view.w) {
        column_of_.resize(view.w);
        for (int d = 0; d < view.w; ++d) column_of_[d] = d * PICTURE_WIDTH / view.w;
        window_changed_ = true;
    }

    // Only the rows that changed since the last frame are drawn and sent, and
    // a frame that shows nothing new (drawing off the visible page, the
    // pointer hidden and shown again in place) is not sent at all: a blinking
    // caret then costs a few rows, not a whole window.
    const bool whole = window_changed_ || rows != shown_rows_;
    int first = whole ? 0 : rows, last = whole ? rows - 1 : -1;
    constexpr std::size_t ROW_BYTES = PICTURE_WIDTH * sizeof(uint32_t);
    if (!whole) {
        for (int r = 0; r < rows; ++r) {
            if (std::memcmp(&pixels_[r * PICTURE_WIDTH], &shown_[r * PICTURE_WIDTH], ROW_BYTES) == 0)
                continue;
            first = std::min(first, r);
            last = r;
        }
        if (last < first) return change;
    }
    if (last >= first)
        std::memcpy(&shown_[first * PICTURE_WIDTH], &pixels_[first * PICTURE_WIDTH],
                    ROW_BYTES * (last - first + 1));
    shown_rows_ = rows;
    window_changed_ = false;

    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return change;
    if (whole) SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    // Window rows d of the picture show source row d * rows / h (nearest
    // neighbour): the band of source rows first..last covers the window rows
    // from ceil(first * h / rows) up to ceil((last + 1) * h / rows).
    int d_begin = 0, d_end = 0;
    if (rows > 0 && last >= first) {
        d_begin = (first * view.h + rows - 1) / rows;
        d_end = std::min(view.h, ((last + 1) * view.h + rows - 1) / rows);
    }
    const Uint32 format = surface->format->format;
    const bool direct = format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888;
    std::vector<uint32_t> line(direct ? 0 : view.w);
    for (int d = d_begin; d < d_end; ++d) {
        const uint32_t* src = &pixels_[(d * rows / view.h) * PICTURE_WIDTH];
        auto* row = static_cast<uint8_t*>(surface->pixels) + (view.y + d) * surface->pitch;
        uint32_t* out = direct ? reinterpret_cast<uint32_t*>(row) + view.x : line.data();
        for (int c = 0; c < view.w; ++c) out[c] = src[column_of_[c]];
        if (!direct)
            SDL_ConvertPixels(view.w, 1, SDL_PIXELFORMAT_ARGB8888, line.data(),
                              view.w * static_cast<int>(sizeof(uint32_t)), format,
                              row + view.x * surface->format->BytesPerPixel, surface->pitch);
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);

    change.whole = whole;
    if (!whole) change.band = SDL_Rect{view.x, view.y + d_begin, view.w, d_end - d_begin};
    return change;
}

// Lines of the picture now shown: the graphics page, or in text mode the
// text page (the same monitor shows both, at 4:3).
int WindowFrame::ScreenRows() {
    const int rows = machine::vga::VisibleRows();
    return rows > 0 ? std::min(rows, PICTURE_HEIGHT) : machine::textpage::PICTURE_HEIGHT;
}

void WindowFrame::ComposePointer(int rows) {
    const machine::mouse::PointerState& p = machine::mouse::State();
    const int left = p.x - p.hot_x;
    const int top = p.y - p.hot_y;
    for (int r = 0; r < 16; ++r) {
        const int y = top + r;
        if (y < 0 || y >= rows) continue;
        for (int c = 0; c < 16; ++c) {
            const int x = left + c;
            if (x < 0 || x >= PICTURE_WIDTH) continue;
            const uint16_t bit = static_cast<uint16_t>(0x8000u >> c);  // bit 15 is leftmost
            uint8_t color = machine::vga::PixelColor(x, y);
            if (!(p.screen_mask[r] & bit)) color = 0;
            if (p.cursor_mask[r] & bit) color ^= 0x0F;
            pixels_[y * PICTURE_WIDTH + x] = 0xFF000000u | machine::vga::DEFAULT_PALETTE[color & 0x0F];
        }
    }
}

}  // namespace host
