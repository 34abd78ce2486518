/*
 * Opens the mixer, assigns its channels and combines volumes. One process-wide State holds the
 * open flag and group volumes; the volumes survive Close and apply to the next Open. Callers ask
 * MixerChannelFor for a channel and MixerVolume for its level, then play the sound themselves.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/platform/Log.h"

namespace Engine {

namespace {

struct State {
    bool open = false;
    float music = 1.0f;
    float effects = 1.0f;
};

State& S() {
    static State state;
    return state;
}

constexpr int kMusicChannel = 0;

bool OpenWith(const char* driver) {
    if (driver) SDL_SetHint(SDL_HINT_AUDIODRIVER, driver);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(AudioSystem::kSampleRate, AUDIO_S16SYS, 2, 1024) != 0) {
        // Undoes the successful init, so a failed attempt leaves nothing behind for the next
        // driver.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // Channel 0 for music plus 15 for effects.
    Mix_AllocateChannels(1 + AudioSystem::kEffectChannels);
    Mix_ReserveChannels(1);    // the music channel is never picked for effects
    return true;
}

} // namespace

bool AudioSystem::Open(AudioOutput output) {
    auto& s = S();
    // The first successful call decides the output; later calls keep it, whichever output they ask
    // for, until Close.
    if (s.open) return true;
    if (output == AudioOutput::Device && OpenWith(nullptr)) {
        s.open = true;
        return true;
    }
    if (output == AudioOutput::Device) Log::Warning(std::string("[AudioSystem] No sound device (") + Mix_GetError() + "); playing silently");
    s.open = OpenWith("dummy");
    if (!s.open) Log::Error(std::string("[AudioSystem] Cannot open even the silent audio driver: ") + Mix_GetError());
    return s.open;
}

void AudioSystem::Close() {
    auto& s = S();
    if (!s.open) return;
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s.open = false;
}

bool AudioSystem::isOpen() { return S().open; }

std::string AudioSystem::driverName() {
    const char* name = S().open ? SDL_GetCurrentAudioDriver() : nullptr;
    return name ? name : "";
}

void AudioSystem::SetVolume(AudioChannel channel, float volume) {
    volume = std::clamp(volume, 0.0f, 1.0f);
    (channel == AudioChannel::Music ? S().music : S().effects) = volume;
}

float AudioSystem::volume(AudioChannel channel) { return channel == AudioChannel::Music ? S().music : S().effects; }

int AudioSystem::MixerChannelFor(AudioChannel channel) {
    if (!S().open) return -1;
    if (channel == AudioChannel::Music) return kMusicChannel;
    // Picks the lowest idle channel but does not claim it: a second call before playback starts
    // returns the same number.
    for (int c = 1; c <= kEffectChannels; ++c)
        if (!Mix_Playing(c)) return c;
    return -1;
}

int AudioSystem::MixerVolume(AudioChannel channel, float sourceVolume) {
    const float v = std::clamp(sourceVolume, 0.0f, 1.0f) * volume(channel);
    // Source volume 0.5 in a group at 0.5 gives 0.25, and 0.25 of 128 is 32.
    return static_cast<int>(std::lround(v * MIX_MAX_VOLUME));
}

} // namespace Engine
