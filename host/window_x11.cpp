// Xlib's error handler for the end of the run.
#include "host/window_x11.h"

#include <X11/Xlib.h>

namespace host {

namespace {
int IgnoreError(Display*, XErrorEvent*) { return 0; }
}  // namespace

void IgnoreX11ErrorsFromNowOn() { XSetErrorHandler(IgnoreError); }

}  // namespace host
