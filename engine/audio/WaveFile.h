#pragma once
// WaveFile: 16-bit PCM RIFF/WAVE bytes from samples, for generated sounds.

#include <cstdint>
#include <span>
#include <string>

namespace Engine {

class WaveFile {
public:
    // Interleaved samples (channels per frame) at the given rate.
    static std::string Encode(std::span<const std::int16_t> samples, int sampleRate, int channels);
};

} // namespace Engine
