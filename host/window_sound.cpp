// The window host's sound (see window_sound.h).
#include "host/window_sound.h"

#include <cstdint>
#include <vector>

#include "host/window_quiet.h"

namespace host {

namespace {

// The speaker's square wave.
constexpr int AUDIO_RATE = 22050;
constexpr int16_t AUDIO_LEVEL = 3000;
// Beyond this much queued sound a further beep is dropped rather than heard
// long after the fact.
constexpr Uint32 MAX_QUEUED_AUDIO_BYTES = AUDIO_RATE * sizeof(int16_t) * 2;

}  // namespace

bool WindowSound::Open() {
    if (audio_) return true;
    if (failed_) return false;
    failed_ = true;
    QuietStandardError quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec want{};
    want.freq = AUDIO_RATE;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;
    audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (!audio_) return false;
    failed_ = false;
    SDL_PauseAudioDevice(audio_, 0);
    return true;
}

void WindowSound::Play(const machine::speaker::Tone* tones, std::size_t count) {
    if (!Open()) return;
    if (SDL_GetQueuedAudioSize(audio_) > MAX_QUEUED_AUDIO_BYTES) return;
    std::vector<int16_t> samples;
    uint32_t phase = 0;  // in units of 1/AUDIO_RATE of a period
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t n = static_cast<std::size_t>(tones[i].ms) * AUDIO_RATE / 1000;
        for (std::size_t k = 0; k < n; ++k) {
            if (tones[i].hz == 0 || tones[i].hz * 2 >= AUDIO_RATE) {
                samples.push_back(0);
                continue;
            }
            samples.push_back(phase * 2 < AUDIO_RATE ? AUDIO_LEVEL : -AUDIO_LEVEL);
            phase = (phase + tones[i].hz) % AUDIO_RATE;
        }
    }
    if (!samples.empty())
        SDL_QueueAudio(audio_, samples.data(), static_cast<Uint32>(samples.size() * sizeof(int16_t)));
}

void WindowSound::Close() {
    if (audio_) SDL_CloseAudioDevice(audio_);
    audio_ = 0;
}

}  // namespace host
