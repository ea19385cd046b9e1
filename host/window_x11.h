// The one thing the window host asks of Xlib directly, kept apart so that
// Xlib's macros (None, Bool, Status ...) stay out of the other host files.
#pragma once

namespace host {

// While the window is taken down, SDL's second X connection (the one that
// wakes a waiting event loop) may still have a message on its way to the
// window; the server then answers BadWindow, and Xlib's default handler would
// end the program with exit code 1 in the middle of a normal end. From this
// call on, errors from the X server are ignored: nothing it says can matter
// once the program is closing its window.
void IgnoreX11ErrorsFromNowOn();

}  // namespace host
