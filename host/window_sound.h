// The window host's sound: the speaker's tones as a square wave on the
// default audio device, opened at the first beep. No sound device is no
// error: the program just stays silent.
#pragma once

#include <SDL.h>

#include <cstddef>

#include "machine/speaker.h"

namespace host {

class WindowSound {
public:
    WindowSound() = default;
    WindowSound(const WindowSound&) = delete;
    WindowSound& operator=(const WindowSound&) = delete;
    ~WindowSound() { Close(); }

    // Queues the tones; a beep beyond about two seconds of queued sound is
    // dropped rather than heard long after the fact.
    void Play(const machine::speaker::Tone* tones, std::size_t count);
    void Close();

private:
    bool Open();

    SDL_AudioDeviceID audio_ = 0;
    bool failed_ = false;  // no device: never asked again
};

}  // namespace host
