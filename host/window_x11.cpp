// Xlib's error handlers and the window's destruction from outside.
#include "host/window_x11.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include "host/signals.h"

namespace host {

namespace {

// This is 0 until WatchX11Window finds an X11 window, so no error marks a window destroyed before
// then.
Window g_window = 0;
bool g_destroyed = false;
bool g_connection_lost = false;

// Returning 0 swallows every X error. Only a BadWindow or BadDrawable naming the watched window
// raises the flag.
int OnError(Display*, XErrorEvent* error) {
    if ((error->error_code == BadWindow || error->error_code == BadDrawable) && g_window != 0 &&
        error->resourceid == g_window)
        g_destroyed = true;
    return 0;
}

int OnConnectionLost(Display*) {
    // Both flags are set before ending, so any check made on the way out sees the window and
    // connection as gone.
    g_connection_lost = g_destroyed = true;
    EndNormallyNow();
}

}  // namespace

void WatchX11Window(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    g_window = info.info.x11.window;
    // Each watch starts with both flags clear.
    g_destroyed = g_connection_lost = false;
    XSetErrorHandler(OnError);
    XSetIOErrorHandler(OnConnectionLost);
    // Without this, DestroyNotify never reaches SDL's queue for X11WindowDestroyed to see.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

bool X11WindowDestroyed(const SDL_Event* event) {
    if (event && event->type == SDL_SYSWMEVENT && event->syswm.msg &&
        event->syswm.msg->subsystem == SDL_SYSWM_X11) {
        const XEvent& x = event->syswm.msg->msg.x11.event;
        if (x.type == DestroyNotify && x.xdestroywindow.window == g_window) g_destroyed = true;
    }
    // The flag stays raised, so later calls with a null or unrelated event still return true.
    return g_destroyed;
}

bool X11ConnectionLost() { return g_connection_lost; }

}  // namespace host
