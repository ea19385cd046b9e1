// The PC speaker: the host sounds the tones; without a host nothing is heard.
#include "machine/speaker.h"

#include "machine/host.h"

namespace machine::speaker {

void Play(const Tone* tones, std::size_t count) {
    if (Host* host = CurrentHost()) host->Sound(tones, count);
}

}  // namespace machine::speaker
