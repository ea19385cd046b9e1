// The stand-in mouse driver: show counter, range, graphics cursor and the
// user's callback with its condition mask.
#include "machine/mouse.h"

#include <algorithm>
#include <iterator>

namespace machine::mouse {

namespace {

// The range a driver reset gives: 640 x 480 screen pixels, x from 0 to 639 and y from 0 to 479.
constexpr int16_t SCREEN_MAX_X = 639;
constexpr int16_t SCREEN_MAX_Y = 479;

// The state the host draws from through State(); the range, mask, callback and wheel flag below
// are kept outside it because the host does not need them.
PointerState g_state;
int16_t g_min_x = 0, g_max_x = SCREEN_MAX_X;
int16_t g_min_y = 0, g_max_y = SCREEN_MAX_Y;
uint16_t g_condition_mask = 0;
// Set only by WheelSupport (function 11h) and cleared by every reset; until then ReportWheel moves
// the pointer but never calls the callback.
bool g_wheel_asked = false;
Callback g_callback = nullptr;
// Starts true so that the host draws the pointer at least once; TakeDirty hands it over and clears
// it.
bool g_dirty = true;

// The driver's default pointer: an arrow, hot spot at its tip.
constexpr uint16_t DEFAULT_SCREEN_MASK[16] = {
    0x3FFF, 0x1FFF, 0x0FFF, 0x07FF, 0x03FF, 0x01FF, 0x00FF, 0x007F,
    0x003F, 0x001F, 0x01FF, 0x10FF, 0x30FF, 0xF87F, 0xF87F, 0xFC3F};
constexpr uint16_t DEFAULT_CURSOR_MASK[16] = {
    0x0000, 0x4000, 0x6000, 0x7000, 0x7800, 0x7C00, 0x7E00, 0x7F00,
    0x7F80, 0x7C00, 0x6C00, 0x4600, 0x0600, 0x0300, 0x0300, 0x0000};

// std::clamp needs the low bound not above the high one, which the range setters ensure by
// ordering their two arguments.
void Clip() {
    g_state.x = std::clamp(g_state.x, g_min_x, g_max_x);
    g_state.y = std::clamp(g_state.y, g_min_y, g_max_y);
}

// Every report from the host, a movement, a button or the wheel, puts the
// pointer where it says (within the range) with the buttons it says.
void TakeReport(uint16_t buttons, int16_t x, int16_t y) {
    g_state.x = x;
    g_state.y = y;
    Clip();
    g_state.buttons = buttons;
    g_dirty = true;
}

// Leaves `installed` as it is, so function 0 and ResetDriver can share it.
void ResetState() {
    g_state.show_counter = -1;  // hidden until the first Show, as a real driver
    g_min_x = 0;
    g_max_x = SCREEN_MAX_X;
    g_min_y = 0;
    g_max_y = SCREEN_MAX_Y;
    // (639 + 1) / 2 = 320 and (479 + 1) / 2 = 240: the pointer starts at the centre of the screen.
    g_state.x = (SCREEN_MAX_X + 1) / 2;
    g_state.y = (SCREEN_MAX_Y + 1) / 2;
    g_state.buttons = 0;
    g_state.hot_x = g_state.hot_y = 0;
    std::copy(std::begin(DEFAULT_SCREEN_MASK), std::end(DEFAULT_SCREEN_MASK), g_state.screen_mask);
    std::copy(std::begin(DEFAULT_CURSOR_MASK), std::end(DEFAULT_CURSOR_MASK), g_state.cursor_mask);
    g_condition_mask = 0;
    g_callback = nullptr;
    g_wheel_asked = false;
    g_dirty = true;
}

}  // namespace

uint16_t Reset() {
    if (!g_state.installed) return 0;
    ResetState();
    return 0xFFFF;
}

void Show() {
    if (!g_state.installed) return;
    // The counter rises only while negative, so it never goes above 0: from -2, three Shows give
    // -1, 0 and 0. Two Hides need two Shows.
    if (g_state.show_counter < 0) {
        ++g_state.show_counter;
        g_dirty = true;
    }
}

void Hide() {
    if (!g_state.installed) return;
    // No lower bound: each Hide needs its own Show before the pointer is visible again.
    --g_state.show_counter;
    g_dirty = true;
}

void SetHorizontalRange(int16_t min, int16_t max) {
    if (!g_state.installed) return;
    // A reversed pair is taken in order: (600, 10) gives the range 10..600, and Clip pulls the
    // pointer inside it at once.
    g_min_x = std::min(min, max);
    g_max_x = std::max(min, max);
    Clip();
    g_dirty = true;
}

void SetVerticalRange(int16_t min, int16_t max) {
    if (!g_state.installed) return;
    g_min_y = std::min(min, max);
    g_max_y = std::max(min, max);
    Clip();
    g_dirty = true;
}

// `masks` must hold 32 words: screen mask first, then cursor mask.
void SetGraphicsCursor(const uint16_t masks[32], int16_t hot_x, int16_t hot_y) {
    if (!g_state.installed) return;
    std::copy(masks, masks + 16, g_state.screen_mask);
    std::copy(masks + 16, masks + 32, g_state.cursor_mask);
    g_state.hot_x = hot_x;
    g_state.hot_y = hot_y;
    g_dirty = true;
}

void SetHandler(uint16_t condition_mask, Callback callback) {
    if (!g_state.installed) return;
    g_condition_mask = condition_mask;
    // A null callback turns the calls off whatever the mask says.
    g_callback = callback;
}

uint16_t WheelSupport(uint16_t* capabilities) {
    if (!g_state.installed) return 0;
    g_wheel_asked = true;
    if (capabilities) *capabilities = WHEEL_PRESENT;
    return WHEEL_API;
}

void ReportWheel(int16_t count, uint16_t buttons, int16_t x, int16_t y) {
    if (!g_state.installed || count == 0) return;
    TakeReport(buttons, x, y);
    // The pointer has already moved and been marked dirty, even when no callback follows.
    if (!g_wheel_asked || !g_callback || !(g_condition_mask & WHEEL_MOVED)) return;
    // BH holds a signed byte: a larger turn is reported as the most it can say.
    const int16_t notches = count > 127 ? 127 : count < -128 ? -128 : count;
    // BL carries the buttons and BH the clamped count: count 3 with the left button gives BX =
    // 0301h, count -1 gives FF01h, and count 200 is sent as 7Fh in BH.
    const uint16_t bx = static_cast<uint16_t>((buttons & 0xFF) | (static_cast<uint8_t>(notches) << 8));
    g_callback(WHEEL_MOVED, bx, static_cast<uint16_t>(g_state.x), static_cast<uint16_t>(g_state.y));
}

const PointerState& State() { return g_state; }

bool PointerVisible() { return g_state.installed && g_state.show_counter == 0; }

void Report(uint16_t mask, uint16_t buttons, int16_t x, int16_t y) {
    if (!g_state.installed) return;
    TakeReport(buttons, x, y);
    // The callback gets the report's whole mask, not just the shared bits: a report of 03h against
    // a registration of 02h passes 03h in AX, with the clipped position.
    if (g_callback && (mask & g_condition_mask) != 0)
        g_callback(mask, buttons, static_cast<uint16_t>(g_state.x), static_cast<uint16_t>(g_state.y));
}

bool TakeDirty() {
    bool dirty = g_dirty;
    g_dirty = false;
    return dirty;
}

void ResetDriver(bool installed) {
    // Zeroing the state first keeps nothing from a previous run; a driver that is not installed
    // still gets the default range, position and arrow.
    g_state = PointerState{};
    g_state.installed = installed;
    ResetState();
}

}  // namespace machine::mouse
