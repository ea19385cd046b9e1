// Where the picture sits in the window, and where a point of the window falls
// on the screen. The picture is always shown at the 4:3 shape of a monitor:
// the VGA's 640 x 480 as it is, the EGA's 640 x 350 stretched to the same
// shape. While the window is at least 640 x 480 the picture is a whole
// multiple of that size (nearest neighbour, sharp pixels), centred with black
// borders; a smaller window gets the largest 4:3 picture that fits.
#pragma once

#include <cstdint>

namespace host {

constexpr int PICTURE_WIDTH = 640;   // the 4:3 frame every mode is shown in
constexpr int PICTURE_HEIGHT = 480;

struct View {
    int x, y, w, h;  // the picture's rectangle in window pixels
};

// The picture's rectangle in a window of w x h pixels; never empty.
View PictureView(int w, int h);

// The whole-number scale of the window to open on a screen of w x h usable
// pixels: the largest that fits, at least 1.
int InitialScale(int w, int h);

// The screen pixel under window pixel (wx, wy) of a picture `rows` lines high:
// points in the borders are clipped to the nearest edge of the screen.
void WindowToScreen(const View& view, int rows, int wx, int wy, int16_t* x, int16_t* y);

}  // namespace host
