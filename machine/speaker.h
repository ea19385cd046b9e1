// The PC speaker: a run of tones, each a pitch (0 = silence) and a length,
// sounded by the host without blocking the program. One call is one sound as
// the user hears it (a beep), so a host can count them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace machine::speaker {

struct Tone {
    uint16_t hz;  // 0: the speaker is silent for `ms`
    uint16_t ms;
};

// Sounds the tones in order through the host, then turns the speaker off.
void Play(const Tone* tones, std::size_t count);

}  // namespace machine::speaker
