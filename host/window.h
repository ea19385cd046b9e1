// The window host: the program in a real SDL2 window, with the keyboard, the
// mouse, the time of day and the speaker of the machine it runs on.
#pragma once

#include <string>

#include "machine/host.h"

namespace host {

// Opens the window. Returns null, with a one-line reason in *error, when there
// is no display or no usable renderer.
machine::Host* CreateWindowHost(std::string* error);

}  // namespace host
