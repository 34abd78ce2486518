#pragma once
// AudioSystem: the process's sound output through SDL2_mixer: one music
// channel and a pool of effect channels, each group with its own volume.
// Headless runs open SDL's dummy driver: sounds are mixed, take their time and
// end, but nothing is heard. Opening the real device falls back to the dummy
// driver (with one warning) where there is no sound device. Sources keep
// their own time from the engine's frames, so tests on a simulated clock see
// clips end exactly when their length has passed. Main thread only.

#include <string>

namespace Engine {

enum class AudioOutput {
    Dummy,      // silent, for tests and headless runs
    Device,     // the default sound device, else silent
};

enum class AudioChannel { Music, Effects };

class AudioSystem {
public:
    static constexpr int kEffectChannels = 15;
    static constexpr int kSampleRate = 44100;

    static bool Open(AudioOutput output);                 // safe to call again; false when even the dummy driver fails
    static void Close();
    static bool isOpen();
    static std::string driverName();                      // SDL's audio driver ("dummy", "pulseaudio"...)

    static void SetVolume(AudioChannel channel, float volume);   // 0..1
    static float volume(AudioChannel channel);
    static int MixerChannelFor(AudioChannel channel);     // music: its channel; effects: a free one (-1 when all busy)
    static int MixerVolume(AudioChannel channel, float sourceVolume);   // 0..128 for SDL2_mixer
};

} // namespace Engine
