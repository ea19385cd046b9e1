// The window host's picture: the machine's screen (the graphics page with
// the program's pointer drawn in, or the text page of mode 3) built as a
// 640 x 480 frame, scaled into the window's surface with nearest neighbour
// at the 4:3 place window_view gives it, and only the rows that changed
// since the last frame drawn. A blinking caret then costs a few rows, not a
// whole window.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "host/window_view.h"

namespace host {

class WindowFrame {
public:
    // What Draw changed in the surface: all of it, a band of window rows, or
    // nothing (an empty band).
    struct Change {
        bool whole = false;
        SDL_Rect band{0, 0, 0, 0};
    };

    // Builds the frame of the machine's screen and draws what changed into
    // `surface`.
    Change Draw(SDL_Surface* surface);
    // The next Draw draws the whole window (a resize, a new surface).
    void RedrawAll() { window_changed_ = true; }

    // Lines of the picture now shown: the graphics page, or in text mode the
    // text page (the same monitor shows both, at 4:3).
    static int ScreenRows();

private:
    void ComposePointer(int rows);

    // The frame being built and the one last drawn.
    std::vector<uint32_t> pixels_ = std::vector<uint32_t>(PICTURE_WIDTH * PICTURE_HEIGHT, 0xFF000000u);
    std::vector<uint32_t> shown_ = pixels_;
    int shown_rows_ = -1;
    bool window_changed_ = true;  // the whole picture must be drawn again
    // Source column of each column of the picture in the window.
    std::vector<int> column_of_;
};

}  // namespace host
