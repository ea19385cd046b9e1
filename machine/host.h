// The one small interface between the stand-in PC and the real world.
//
// The machine never waits, never reads a clock and never draws a window. When
// the system looks for input (machine::ServiceInterrupts), the machine asks
// its host to hand over what happened since the last look: the host answers by
// calling the machine's Raise* entry points (machine/machine.h), which run the
// interrupt handlers there and then. Two hosts exist: host/window (SDL2) and
// host/script (virtual time, for tests and automation).
#pragma once

#include <cstddef>
#include <cstdint>

#include "machine/speaker.h"

namespace machine {

class Host {
public:
    virtual ~Host() = default;

    // The system is looking for input. Deliver what has happened since the last
    // look (keystrokes, mouse reports, timer ticks) through the Raise* calls.
    // A host with nothing to deliver may block here until something happens
    // (the window host sleeps until the next input or tick).
    virtual void Poll() = 0;

    // The speaker plays one sound: tones in order (hz 0 = silence), then off.
    // Must not block for the length of the sound.
    virtual void Sound(const speaker::Tone* tones, std::size_t count) = 0;

    // The program named its window (interrupt 2Fh, AX = 168Eh): a zero-ended
    // title in code page 866.
    virtual void SetTitle(const char* title) { (void)title; }

    // The process is about to end: the host lets go of the world (the window
    // host closes its window). May come twice.
    virtual void Close() {}
};

// The host in charge; null means none (unit tests drive the machine directly).
void SetHost(Host* host);
Host* CurrentHost();

}  // namespace machine
