// Window-system input for the window host's tests: SDL events pushed onto
// SDL's queue, as a display would deliver them, for the host's next look.
#pragma once

#include <SDL.h>

namespace hosttest {

// A pointer movement (SDL_MOUSEMOTION, with the buttons held in `state`) or
// a button going down or up (`button`) at window pixel (x, y).
inline void PushMouse(Uint32 type, int x, int y, Uint8 button = 0, Uint32 state = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.state = state;
    } else {
        e.button.x = x;
        e.button.y = y;
        e.button.button = button;
    }
    SDL_PushEvent(&e);
}

}  // namespace hosttest
