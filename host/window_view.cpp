/*
 * Works out where the picture sits in a window of any size and maps window points back to screen
 * pixels. PictureView picks a whole-number scale, or a 4:3 fit when the window is smaller than one
 * frame. WindowToScreen inverts that rectangle, scaling y by the mode's own row count.
 */
#include "host/window_view.h"

#include <algorithm>

namespace host {

View PictureView(int w, int h) {
    w = std::max(w, 1);
    h = std::max(h, 1);
    // For a 1400 x 1000 window: 1400/640 = 2 and 1000/480 = 2, so the picture is 1280 x 960 at
    // (60, 20).
    const int scale = std::min(w / PICTURE_WIDTH, h / PICTURE_HEIGHT);
    int pw, ph;
    if (scale >= 1) {
        pw = PICTURE_WIDTH * scale;
        ph = PICTURE_HEIGHT * scale;
    } else if (w * PICTURE_HEIGHT <= h * PICTURE_WIDTH) {
        // Narrower than 4:3: the width decides.
        pw = w;
        // For a 500 x 600 window: 240000 <= 384000, so the picture is 500 x 375 at (0, 112).
        ph = std::max(1, w * PICTURE_HEIGHT / PICTURE_WIDTH);
    } else {
        ph = h;
        pw = std::max(1, h * PICTURE_WIDTH / PICTURE_HEIGHT);
    }
    return {(w - pw) / 2, (h - ph) / 2, pw, ph};
}

int InitialScale(int w, int h) {
    return std::max(1, std::min(w / PICTURE_WIDTH, h / PICTURE_HEIGHT));
}

void WindowToScreen(const View& view, int rows, int wx, int wy, int16_t* x, int16_t* y) {
    // Floor division, so that points left of or above the picture stay
    // negative before clipping.
    auto scaled = [](int offset, int size, int span) {
        long long n = static_cast<long long>(offset) * size;
        // This rounds a negative quotient down, not towards zero. With offset -1, size 640 and
        // span 1280, n = -640 gives -1 where truncation would give 0.
        return static_cast<int>(n >= 0 ? n / span : -((-n + span - 1) / span));
    };
    const int sx = scaled(wx - view.x, PICTURE_WIDTH, view.w);
    const int sy = scaled(wy - view.y, std::max(rows, 1), view.h);
    *x = static_cast<int16_t>(std::clamp(sx, 0, PICTURE_WIDTH - 1));
    *y = static_cast<int16_t>(std::clamp(sy, 0, std::max(rows, 1) - 1));
}

}  // namespace host
