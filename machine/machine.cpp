// The stand-in PC as a whole: reset, the host connection and the interrupt
// entry points that hosts call.
#include "machine/machine.h"

#include "machine/bios.h"
#include "machine/bios_video.h"
#include "machine/cpu.h"
#include "machine/dos.h"
#include "machine/host.h"
#include "machine/mouse.h"
#include "machine/multiplex.h"
#include "machine/vga.h"

namespace machine {

namespace {
Settings g_settings;
Host* g_host = nullptr;
// The close request: none, waiting for the main loop, or taken (the Exit
// question is up until the main loop looks again).
enum class CloseState : uint8_t { None, Waiting, Asking };
CloseState g_close = CloseState::None;
}  // namespace

void SetHost(Host* host) { g_host = host; }
Host* CurrentHost() { return g_host; }

const Settings& CurrentSettings() { return g_settings; }

void Reset(const Settings& settings) {
    g_settings = settings;
    g_close = CloseState::None;
    ResetVectors();
    vga::ResetAdapter();
    bios::ResetVideoBios();
    bios::ResetBios(settings.start_ticks);
    mouse::ResetDriver(settings.mouse_installed);
    dos::ResetDos(settings);
    multiplex::ResetMultiplex();
}

void ServiceInterrupts() {
    if (g_host) g_host->Poll();
}

void RaiseKeystroke(uint16_t key_word) {
    bios::SetPendingKeyWord(key_word);
    RaiseInterrupt(0x09);
}

void RaiseMouse(uint16_t mask, uint16_t buttons, int16_t x, int16_t y) {
    mouse::Report(mask, buttons, x, y);
}

void RaiseWheel(int16_t count, uint16_t buttons, int16_t x, int16_t y) {
    mouse::ReportWheel(count, buttons, x, y);
}

void RaiseTimerTick() { RaiseInterrupt(0x08); }

void RaiseBreak() { RaiseInterrupt(0x23); }

bool RequestClose() {
    if (g_close != CloseState::None) return false;
    g_close = CloseState::Waiting;
    return true;
}

bool TakeCloseRequest() {
    if (g_close == CloseState::Waiting) {
        g_close = CloseState::Asking;
        return true;
    }
    g_close = CloseState::None;  // the question, if any, was answered
    return false;
}

}  // namespace machine
