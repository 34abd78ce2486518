#pragma once
// AudioSource: plays a clip on the music channel or an effect channel. Its
// time advances with the engine's unscaled frame time (sounds do not slow
// with the game's time scale), so a non-looping clip stops exactly when its
// length has passed; the mixer plays it meanwhile (silently under the dummy
// driver). Volume multiplies the channel group's volume. Disabling or
// destroying the source stops it.

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/object/Behaviour.h"

namespace Engine {

class AudioSource : public Behaviour {
public:
    std::shared_ptr<AudioClip> clip;
    AudioChannel channel = AudioChannel::Effects;
    float volume = 1.0f;
    bool loop = false;
    bool playOnAwake = false;

    void Play();                                    // from the start; without a clip nothing happens
    void PlayOneShot(std::shared_ptr<AudioClip> shot);   // replaces the clip for this play
    void Stop();
    bool isPlaying() const { return m_playing; }
    float time() const { return m_time; }           // seconds into the clip

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Halt();
    bool m_playing = false;
    float m_time = 0;
    int m_mixerChannel = -1;
};

} // namespace Engine
