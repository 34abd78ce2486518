/*
 * Runs a clip on its own clock and, where a mixer channel is available, lets it be heard. Play
 * starts both, Update advances the clock and ends or wraps it, and Halt silences the channel
 * without touching the clock.
 */
#include "engine/audio/AudioSource.h"

#include <cmath>

#include <SDL_mixer.h>

#include "engine/frame/Time.h"

namespace Engine {

void AudioSource::Awake() {
    Behaviour::Awake();
    if (playOnAwake) Play();
}

void AudioSource::Play() {
    Halt();
    if (!clip) return;
    // Set before the mixer is tried, so the clip is timed even when the output or channel fails.
    m_playing = true;
    m_time = 0;
    if (!AudioSystem::Open(AudioOutput::Dummy) || !clip->chunk()) return;
    m_mixerChannel = AudioSystem::MixerChannelFor(channel);
    if (m_mixerChannel < 0) return;    // every effect channel is busy: timed but unheard
    Mix_Volume(m_mixerChannel, AudioSystem::MixerVolume(channel, volume));
    if (Mix_PlayChannel(m_mixerChannel, clip->chunk(), loop ? -1 : 0) < 0) m_mixerChannel = -1;
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> shot) {
    clip = std::move(shot);
    const bool looping = loop;
    loop = false;
    Play();
    loop = looping;
}

void AudioSource::Stop() {
    Halt();
    m_playing = false;
    m_time = 0;
}

void AudioSource::Halt() {
    if (m_mixerChannel >= 0 && AudioSystem::isOpen()) Mix_HaltChannel(m_mixerChannel);
    m_mixerChannel = -1;
}

void AudioSource::Update() {
    if (!m_playing || !clip) return;
    m_time += Time::unscaledDeltaTime();
    // Repeated each frame so that changes to the source's or group's volume reach a sound already
    // playing.
    if (m_mixerChannel >= 0 && AudioSystem::isOpen()) Mix_Volume(m_mixerChannel, AudioSystem::MixerVolume(channel, volume));
    const float length = clip->length();
    if (loop && length > 0) {
        // Keeps the overshoot: 2.1 seconds into a 2 second loop becomes 0.1. A zero length takes
        // the other branch, as fmod by zero gives NaN.
        m_time = std::fmod(m_time, length);
    } else if (m_time >= length) {
        Halt();
        m_playing = false;
        m_time = length;
    }
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
    Stop();
    Behaviour::OnDestroy();
}

} // namespace Engine
