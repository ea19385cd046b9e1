// The window host on SDL2.
//
// The picture it shows is built in window_frame, the sound in window_sound.
//
// Sections: settings of the host; the host (opening, Poll and the time of day,
// events, frames, the end of the process, closing); CreateWindowHost.
#include "host/window.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "host/input_queue.h"
#include "host/signals.h"
#include "host/window_frame.h"
#include "host/window_keys.h"
#include "host/window_quiet.h"
#include "host/window_recorder.h"
#include "host/window_sound.h"
#include "host/window_timing.h"
#include "host/window_view.h"
#include "host/window_x11.h"
#include "machine/bios.h"
#include "machine/codepage.h"
#include "machine/machine.h"
#include "machine/mouse.h"
#include "machine/textpage.h"
#include "machine/vga.h"

namespace host {

namespace {

// The PC timer: 1193182 Hz divided by 65536.
constexpr double TICKS_PER_SECOND = 1193182.0 / 65536.0;
// The system takes at most one event from its ring per look, and the ring
// holds 20; so after this many looks in a row that delivered nothing the ring
// is surely empty and the host may sleep without delaying events it already
// handed over.
constexpr int IDLE_LOOKS_BEFORE_SLEEP = 32;
constexpr int DEFAULT_REFRESH_HZ = 60;
// While a fatal message waits to be read, the host wakes this often to see
// whether a signal came.
constexpr int TEXT_SCREEN_WAIT_MS = 55;

// Video drivers that show a window to a person, in the order they are tried
// when the user names none. SDL would otherwise fall back to a driver that
// draws off-screen, and the program would run on with nobody seeing it. Each
// is tried only when its display variable is set.
struct WindowDriver {
    const char* name;
    const char* display_variable;
};
constexpr WindowDriver WINDOW_DRIVERS[] = {{"x11", "DISPLAY"}, {"wayland", "WAYLAND_DISPLAY"}};
// A display server that is just starting, or busy, may refuse a connection:
// it is asked again this many times, this far apart (about a second in all).
constexpr int DISPLAY_ATTEMPTS = 5;
constexpr Uint32 DISPLAY_RETRY_MS = 250;

// The tick count since local midnight, as the BIOS keeps it.
uint32_t TicksSinceMidnight() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    const double micro = static_cast<double>(
        duration_cast<microseconds>(now.time_since_epoch()).count() % 1000000);
    const double seconds =
        local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + micro / 1e6;
    const auto ticks = static_cast<uint32_t>(seconds * TICKS_PER_SECOND);
    return std::min(ticks, machine::bios::TICKS_PER_DAY - 1);
}

class WindowHost;
// The host whose window is open, for the end of the process.
WindowHost* g_open_host = nullptr;

class WindowHost final : public machine::Host {
public:
    ~WindowHost() override {
        Close();
        if (g_open_host == this) g_open_host = nullptr;
    }

    bool Open(std::string* error);
    static bool OpenDisplay(std::string* error);
    void Poll() override;
    void Sound(const machine::speaker::Tone* tones, std::size_t count) override {
        if (window_) sound_.Play(tones, count);  // none once closed
    }
    void SetTitle(const char* title) override {
        if (window_) SDL_SetWindowTitle(window_, machine::codepage::FromCodePage866(title).c_str());
    }
    void Close() override;

private:
    using Clock = std::chrono::steady_clock;

    void StartClock();
    bool DeliverTicks();
    int MsUntilNextTick() const;
    bool PumpEvents();
    bool HandleEvent(const SDL_Event& e);
    bool NoticeLoss();
    bool ReportMouse(uint16_t mask, int wx, int wy, Uint32 ms);
    int MsUntilPresentAllowed(Uint32 now) const;
    void PresentIfDue();
    void DrawFrame();
    static void AtProcessExit(int status, void*);
    void ShowTextScreenUntilDismissed();

    SDL_Window* window_ = nullptr;
    WindowFrame frame_;

    // Time: ticks are raised as the steady clock passes each 1/18.2 s after
    // the origin; the count itself was set from the time of day.
    Clock::time_point tick_origin_{};
    uint64_t ticks_raised_ = 0;
    bool clock_started_ = false;
    int idle_looks_ = 0;

    // Frames: wanted when the planes, the pointer or the window changed;
    // presented at most once per refresh interval, and as soon as the
    // system has taken all input there is (see PresentIfDue).
    bool frame_wanted_ = true;
    Uint32 frame_wanted_since_ms_ = 0;
    Uint32 last_present_ms_ = 0;
    Uint32 earlier_present_ms_ = 0;  // the one before it
    Uint32 frame_interval_ms_ = 1000 / DEFAULT_REFRESH_HZ;

    // Input state: reports wait in the queue until the system looks again.
    InputQueue queue_;
    uint16_t buttons_ = 0;
    int16_t pointer_x_ = 0, pointer_y_ = 0;  // where the last mouse report put it
    bool text_allowed_ = true;
    SDL_Scancode last_key_ = SDL_SCANCODE_UNKNOWN;

    WindowSound sound_;
    // The window was taken down on X11, where SDL stays up until the process
    // ends (see Close).
    bool ending_on_x11_ = false;
    // Someone else destroyed the window: nothing more is drawn, and the
    // program ends normally at the next look for input.
    bool lost_ = false;
};

// --- Opening ------------------------------------------------------------

bool WindowHost::Open(std::string* error) {
    // SIGINT belongs to the program (break interrupt), not to SDL's quit event.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The window's pixels are written by the host; a texture behind them
    // would send the whole window to the display for every caret blink.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (!OpenDisplay(error)) return false;
    int scale = 1;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0) scale = InitialScale(usable.w, usable.h);
    window_ = SDL_CreateWindow("Pixwright", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               PICTURE_WIDTH * scale, PICTURE_HEIGHT * scale,
                               SDL_WINDOW_RESIZABLE);
    if (!window_) {
        *error = std::string("no display: ") + SDL_GetError();
        Close();
        return false;
    }
    // The picture goes straight into the window's own pixels, and only the
    // rows that changed are sent to the display.
    if (!SDL_GetWindowSurface(window_)) {
        *error = std::string("no usable renderer: ") + SDL_GetError();
        Close();
        return false;
    }
    // Below 640 x 480 the picture would lose lines and columns.
    SDL_SetWindowMinimumSize(window_, PICTURE_WIDTH, PICTURE_HEIGHT);
    // The program draws its own pointer; over the borders the host's arrow
    // would only stand beside a pointer stuck to the picture's edge.
    SDL_ShowCursor(SDL_DISABLE);
    WatchX11Window(window_);
    SDL_DisplayMode mode;
    if (SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0)
        frame_interval_ms_ = static_cast<Uint32>(1000 / mode.refresh_rate);
    SDL_StartTextInput();
    StartClock();
    static bool exit_hooked = false;
    if (!exit_hooked) exit_hooked = on_exit(AtProcessExit, nullptr) == 0;
    g_open_host = this;
    return true;
}

// Connects to the display: the driver the user named in SDL_VIDEODRIVER, or
// else the first window system whose display answers. The display libraries
// report a failed connection on standard error by themselves; the one line
// that says what happened is written by the caller.
bool WindowHost::OpenDisplay(std::string* error) {
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    const bool user_chose = chosen && *chosen;
    std::string tried;
    if (!user_chose) {
        for (const WindowDriver& d : WINDOW_DRIVERS) {
            const char* display = std::getenv(d.display_variable);
            if (!display || !*display) continue;
            tried += tried.empty() ? "" : ", ";
            tried += std::string(d.display_variable) + "=" + display;
        }
        if (tried.empty()) {
            *error = "no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
            return false;
        }
    }
    for (int attempt = 0; attempt < DISPLAY_ATTEMPTS; ++attempt) {
        if (attempt > 0) SDL_Delay(DISPLAY_RETRY_MS);
        QuietStandardError quiet;
        if (user_chose) {
            if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
            continue;
        }
        for (const WindowDriver& d : WINDOW_DRIVERS) {
            const char* display = std::getenv(d.display_variable);
            if (!display || !*display) continue;
            SDL_SetHint(SDL_HINT_VIDEODRIVER, d.name);
            if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
        }
    }
    *error = user_chose ? std::string("no display: SDL_VIDEODRIVER=") + chosen + ": " + SDL_GetError()
                        : "no display: cannot connect to " + tried;
    return false;
}

// --- Poll and the time of day -------------------------------------------

void WindowHost::StartClock() {
    machine::bios::SetTickCount(TicksSinceMidnight());
    tick_origin_ = Clock::now();
    ticks_raised_ = 0;
}

bool WindowHost::DeliverTicks() {
    const double elapsed = std::chrono::duration<double>(Clock::now() - tick_origin_).count();
    const auto due = static_cast<uint64_t>(elapsed * TICKS_PER_SECOND);
    if (due <= ticks_raised_) return false;
    // After a long stop (a suspended machine) a day of ticks is the most that
    // can mean anything to the count.
    uint64_t count = std::min<uint64_t>(due - ticks_raised_, machine::bios::TICKS_PER_DAY);
    ticks_raised_ = due;
    RecordTicks(static_cast<uint32_t>(count));
    while (count-- > 0) machine::RaiseTimerTick();
    return true;
}

int WindowHost::MsUntilNextTick() const {
    const double next = static_cast<double>(ticks_raised_ + 1) / TICKS_PER_SECOND;
    const double elapsed = std::chrono::duration<double>(Clock::now() - tick_origin_).count();
    return std::max(1, static_cast<int>(std::ceil((next - elapsed) * 1000.0)));
}

void WindowHost::Poll() {
    if (!window_) return;
    if (!clock_started_) {
        // The machine may have been reset after the window opened; the first
        // look is certainly after that.
        StartClock();
        clock_started_ = true;
    }
    const bool input = PumpEvents();
    if (NoticeLoss()) return;
    const bool ticked = DeliverTicks();
    PresentIfDue();
    if (input) {
        idle_looks_ = 0;
        return;
    }
    // A tick puts nothing into the ring; the system only gets to see it
    // before the host sleeps again.
    if (ticked) return;
    if (++idle_looks_ < IDLE_LOOKS_BEFORE_SLEEP) return;

    // Nothing is going on: sleep until the next input, the next tick or the
    // next frame that is waiting for its turn.
    int timeout = MsUntilNextTick();
    if (frame_wanted_) timeout = std::min(timeout, std::max(1, MsUntilPresentAllowed(SDL_GetTicks())));
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, timeout)) {
        bool woke_input = HandleEvent(e);
        woke_input |= PumpEvents();
        if (woke_input) idle_looks_ = 0;
    }
    DeliverTicks();
    PresentIfDue();
}

// --- Events ---------------------------------------------------------------

// Everything the window system has goes into the queue; the system gets the
// oldest report, one a look, as its ring takes one event a look.
bool WindowHost::PumpEvents() {
    SDL_Event e;
    bool happened = false;
    while (SDL_PollEvent(&e)) happened |= HandleEvent(e);
    return queue_.DeliverOne() || happened;
}

// The window destroyed from outside ends the program normally, as SIGTERM
// does, once the system has left the look for input.
bool WindowHost::NoticeLoss() {
    if (!lost_ && X11WindowDestroyed(nullptr)) {
        lost_ = true;
        RequestEnd();
    }
    return lost_;
}

bool WindowHost::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_SYSWMEVENT:
        X11WindowDestroyed(&e);
        return NoticeLoss();
    case SDL_QUIT:
        machine::RequestClose();
        return true;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            // The system asks the Exit question when it next looks.
            machine::RequestClose();
            return true;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            frame_wanted_ = true;
            frame_.RedrawAll();  // the window must be drawn again
            return false;
        default:
            return false;
        }
    case SDL_KEYDOWN: {
        SDL_Scancode code = e.key.keysym.scancode;
        if (code == SDL_SCANCODE_UNKNOWN) code = SDL_GetScancodeFromKey(e.key.keysym.sym);
        const KeyDown key = TranslateKeyDown(code, e.key.keysym.mod);
        last_key_ = code;
        text_allowed_ = key.text_follows;
        if (key.word == 0) return false;
        queue_.Push({.kind = InputReport::Key, .key = key.word, .ms = e.key.timestamp});
        return true;
    }
    case SDL_KEYUP: {
        // Text that comes without a key-down of its own (an input method, a
        // key the window system mapped just for it) follows the release of
        // the last key, whatever that key was: it is typed, with no scan code.
        SDL_Scancode code = e.key.keysym.scancode;
        if (code == SDL_SCANCODE_UNKNOWN) code = SDL_GetScancodeFromKey(e.key.keysym.sym);
        if (code == last_key_) {
            text_allowed_ = true;
            last_key_ = SDL_SCANCODE_UNKNOWN;
        }
        return false;
    }
    case SDL_TEXTINPUT: {
        if (!text_allowed_) return false;
        bool any = false;
        for (uint16_t word : TranslateText(e.text.text, last_key_)) {
            queue_.Push({.kind = InputReport::Key, .key = word, .ms = e.text.timestamp});
            any = true;
        }
        return any;
    }
    case SDL_MOUSEMOTION:
        return ReportMouse(machine::mouse::MOVED, e.motion.x, e.motion.y, e.motion.timestamp);
    case SDL_MOUSEWHEEL: {
        // SDL counts notches away from the user; the driver towards.
        const int flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
        const int notches = -e.wheel.y * flip;
        if (notches == 0 || !machine::mouse::State().installed) return false;
        queue_.Push({.kind = InputReport::Wheel, .buttons = buttons_, .x = pointer_x_, .y = pointer_y_,
                     .wheel = static_cast<int16_t>(notches), .ms = e.wheel.timestamp});
        return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const bool down = e.type == SDL_MOUSEBUTTONDOWN;
        namespace mouse = machine::mouse;
        uint16_t bit, mask;
        if (e.button.button == SDL_BUTTON_LEFT) {
            bit = mouse::LEFT_BUTTON;
            mask = down ? mouse::LEFT_PRESSED : mouse::LEFT_RELEASED;
        } else if (e.button.button == SDL_BUTTON_RIGHT) {
            bit = mouse::RIGHT_BUTTON;
            mask = down ? mouse::RIGHT_PRESSED : mouse::RIGHT_RELEASED;
        } else {
            return false;
        }
        buttons_ = down ? (buttons_ | bit) : (buttons_ & ~bit);
        return ReportMouse(mask, e.button.x, e.button.y, e.button.timestamp);
    }
    default:
        return false;
    }
}

bool WindowHost::ReportMouse(uint16_t mask, int wx, int wy, Uint32 ms) {
    if (!machine::mouse::State().installed) return false;
    int win_w, win_h;
    SDL_GetWindowSize(window_, &win_w, &win_h);
    const View view = PictureView(win_w, win_h);
    const int rows = WindowFrame::ScreenRows();
    int16_t x, y;
    WindowToScreen(view, rows, wx, wy, &x, &y);
    pointer_x_ = x;
    pointer_y_ = y;
    queue_.Push({.kind = InputReport::Mouse, .mask = mask, .buttons = buttons_, .x = x, .y = y, .ms = ms});
    return true;
}

// --- Frames ---------------------------------------------------

void WindowHost::PresentIfDue() {
    // Both flags are taken every time, so that neither stays set for later.
    const bool planes = machine::vga::TakeDirty();
    const bool pointer = machine::mouse::TakeDirty();
    const bool text = machine::textpage::TakeDirty();
    const Uint32 now = SDL_GetTicks();
    if (!frame_wanted_ && (planes || pointer || text)) frame_wanted_since_ms_ = now;
    frame_wanted_ |= planes || pointer || text;
    if (!frame_wanted_ || lost_) return;
    if (MsUntilPresentAllowed(now) > 0) return;
    // While input still waits in the queue the frame would be out of date at
    // once: it waits for the system to take the rest (a click's press and
    // release come together with the movement before them), for one refresh
    // interval at most, so that a long burst still shows at the display's
    // rate.
    if (!queue_.Empty() && now - frame_wanted_since_ms_ < frame_interval_ms_) return;
    DrawFrame();
    earlier_present_ms_ = last_present_ms_;
    last_present_ms_ = now == 0 ? 1 : now;
    frame_wanted_ = false;
}

// Frames are capped at the display's rate over two refresh intervals: no
// more than two in any two intervals. So the frame of a click shows at once
// even when the pointer's movement to it was shown a moment before, and a
// steady stream of changes is still shown no faster than the display shows.
int WindowHost::MsUntilPresentAllowed(Uint32 now) const {
    if (earlier_present_ms_ == 0) return 0;
    const Uint32 since = now - earlier_present_ms_;
    return since >= 2 * frame_interval_ms_ ? 0 : static_cast<int>(2 * frame_interval_ms_ - since);
}

void WindowHost::DrawFrame() {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);  // made anew after a resize
    if (!surface) return;
    const WindowFrame::Change change = frame_.Draw(surface);
    if (change.whole) {
        SDL_UpdateWindowSurface(window_);
        NoteFirstPicture();
    } else if (change.band.h > 0) {
        SDL_UpdateWindowSurfaceRects(window_, &change.band, 1);
    }
}

// --- The end of the process ----------------------------------------------------

// Every way out of the process passes here. The program's own ends (the
// program entry's return, DOS's exit) close the window first; a window still
// open at an end with a failure code is an abnormal end, whose message is on
// the text page: the window keeps showing it until the user has seen it.
void WindowHost::AtProcessExit(int status, void*) {
    WindowHost* host = g_open_host;
    if (!host || !host->window_) return;
    std::fflush(stdout);
    std::fflush(stderr);
    if (status != 0 && machine::vga::VisibleRows() == 0) host->ShowTextScreenUntilDismissed();
    host->Close();
}

void WindowHost::ShowTextScreenUntilDismissed() {
    // What was typed or clicked before the end is not an answer to the message.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_KEYDOWN, SDL_MOUSEWHEEL);
    frame_wanted_ = true;
    frame_.RedrawAll();
    last_present_ms_ = earlier_present_ms_ = 0;
    for (;;) {
        // A signal ends the wait as the close button does.
        if (TakeInterrupt() || EndRequested() || NoticeLoss()) return;
        PresentIfDue();
        SDL_Event e;
        if (!SDL_WaitEventTimeout(&e, TEXT_SCREEN_WAIT_MS)) continue;
        switch (e.type) {
        case SDL_SYSWMEVENT: X11WindowDestroyed(&e); break;
        case SDL_QUIT:
        case SDL_MOUSEBUTTONDOWN: return;
        case SDL_KEYDOWN:
            if (!e.key.repeat) return;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) return;
            frame_wanted_ = true;
            frame_.RedrawAll();
            break;
        default: break;
        }
    }
}

// --- Closing ---------------------------------------------------------------

void WindowHost::Close() {
    EndRecording();
    sound_.Close();
    if (!window_) {
        if (SDL_WasInit(0) && !ending_on_x11_) SDL_Quit();
        return;
    }
    if (X11ConnectionLost()) {
        // The display is gone: no call can reach it any more.
        window_ = nullptr;
        ending_on_x11_ = true;
        return;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    ending_on_x11_ = driver && std::strcmp(driver, "x11") == 0;
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    // On X11 the window is gone once it is destroyed; SDL itself is left up
    // until the process ends, which follows at once. Shutting it down would
    // close its second X connection, and reading that connection's last
    // answers can end the program with an X error (a wake-up message sent
    // to the window as it went away) in the middle of a normal end.
    if (!ending_on_x11_) SDL_Quit();
}

}  // namespace

machine::Host* CreateWindowHost(std::string* error) {
    auto* host = new WindowHost;
    if (!host->Open(error)) {
        delete host;
        return nullptr;
    }
    return host;
}

}  // namespace host
