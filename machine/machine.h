// The stand-in PC as a whole: its settings, its reset, and the one point where
// interrupts are delivered.
//
// Everything runs on one thread. Hardware interrupts are delivered only when
// the system looks for input (ServiceInterrupts), which asks the host for what
// happened since the last look. The host answers with the Raise* calls below,
// so producers (interrupt handlers) and the consumer (the main loop) never run
// at the same time.
#pragma once

#include <cstdint>
#include <string>

namespace machine {

enum class AdapterKind : uint8_t { None, Ega, Vga };

// What the machine is built with. The host fills it (host/settings.h reads
// the environment); tests fill it directly.
struct Settings {
    AdapterKind adapter = AdapterKind::Vga;
    bool mouse_installed = true;
    // Drive letter index (0 = A:) to host directory; empty = not mapped.
    // C: defaults to the start directory.
    std::string drives[26];
    uint32_t memory_kib = 512;  // paragraph arena for AllocBlock
    uint32_t start_ticks = 0;   // BIOS tick count at start (script host)
    // Host directory of the program's own resource files (fonts, icons,
    // pointer shapes). A resource that is not in the current directory is
    // opened from here, so the editor can start in any folder of icons.
    std::string resource_dir;
    // The host file the program was started with (a name in drive C:'s
    // folder), handed over as its command tail (machine/dos_psp.h); empty:
    // none.
    std::string command_file;
};

// Puts the whole machine into its power-on state with these settings: planes
// cleared, registers at their defaults, BIOS buffer empty, vectors pointing at
// the machine's own BIOS handlers, DOS handles closed, arena free.
void Reset(const Settings& settings);
const Settings& CurrentSettings();

// Called by the system when it looks for input: lets the host deliver pending
// keystrokes, mouse reports and timer ticks.
void ServiceInterrupts();

// Entry points for hosts (and tests). Each runs the interrupt at once.
// A key press with its BIOS enhanced key word (scan code high, character low);
// 0 means a key that makes no key word (Shift, Ctrl, Alt alone, a release).
void RaiseKeystroke(uint16_t key_word);
// A mouse report: condition mask, buttons (bit 0 left, bit 1 right), position
// in screen pixels. The driver clips it to its range, keeps it as its pointer
// position and calls the registered callback when the mask matches.
void RaiseMouse(uint16_t mask, uint16_t buttons, int16_t x, int16_t y);
// A turn of the mouse wheel by `count` notches (positive towards the user),
// with the buttons and position of a mouse report.
void RaiseWheel(int16_t count, uint16_t buttons, int16_t x, int16_t y);
// One tick of the 18.2 Hz timer (interrupt 8).
void RaiseTimerTick();
// Ctrl-C from a terminal (SIGINT): interrupt 23h.
void RaiseBreak();
// The window's close button. The system takes the request when its main
// loop runs (TakeCloseRequest) and asks the user as File, Exit does. From the
// take until the main loop's next look the question is up: requests that
// come meanwhile are dropped, so that Cancel does not bring it back. Returns
// false when the request was dropped, or one is still waiting to be taken.
bool RequestClose();
bool TakeCloseRequest();

}  // namespace machine
