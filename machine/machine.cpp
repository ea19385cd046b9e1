// The stand-in PC as a whole: reset, the host connection and the interrupt
// entry points that hosts call.
#include "machine/machine.h"

#include "machine/bios.h"
#include "machine/bios_video.h"
#include "machine/cpu.h"
#include "machine/dos.h"
#include "machine/host.h"
#include "machine/mouse.h"
#include "machine/vga.h"

namespace machine {

namespace {
Settings g_settings;
Host* g_host = nullptr;
bool g_close_requested = false;
}  // namespace

void SetHost(Host* host) { g_host = host; }
Host* CurrentHost() { return g_host; }

const Settings& CurrentSettings() { return g_settings; }

void Reset(const Settings& settings) {
    g_settings = settings;
    g_close_requested = false;
    ResetVectors();
    vga::ResetAdapter();
    bios::ResetVideoBios();
    bios::ResetBios(settings.start_ticks);
    mouse::ResetDriver(settings.mouse_installed);
    dos::ResetDos(settings);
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

void RaiseTimerTick() { RaiseInterrupt(0x08); }

void RaiseBreak() { RaiseInterrupt(0x23); }

void RequestClose() { g_close_requested = true; }
bool TakeCloseRequest() {
    bool requested = g_close_requested;
    g_close_requested = false;
    return requested;
}

}  // namespace machine
