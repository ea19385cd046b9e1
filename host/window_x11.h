// What the window host asks of Xlib directly, kept apart so that Xlib's
// macros (None, Bool, Status ...) stay out of the other host files.
//
// On X11 the window can be taken away from outside: another client destroys
// it, or the server closes the connection. Xlib's default handlers would end
// the program with an X error and exit code 1; here the loss is noticed and
// the program ends normally instead. Errors the server reports never end the
// program: they can only concern a window that is gone or going.
#pragma once

struct SDL_Window;
union SDL_Event;

namespace host {

// Starts watching `window` (nothing when SDL does not run on X11): window
// system events reach SDL's queue, and Xlib's error handlers are replaced.
// When the connection to the server is lost the program ends at once
// through host::EndNormallyNow (host/signals.h), since no further call can
// reach the display.
void WatchX11Window(SDL_Window* window);

// True once the watched window has been destroyed by someone else: `event`
// (may be null) says so, or the server named the window in an error.
bool X11WindowDestroyed(const SDL_Event* event);

// True after the connection to the server was lost: no SDL video call may be
// made any more.
bool X11ConnectionLost();

}  // namespace host
