#pragma once
// AudioClip: a decoded sound (WAV or OGG) ready for the mixer, with its length.
// Decoding needs the audio system open (it opens the silent driver when
// nothing is open yet). Clips are shared; a clip must outlive the sources
// playing it, which holding it by shared_ptr guarantees.

#include <memory>
#include <span>
#include <string>
#include <string_view>

struct Mix_Chunk;

namespace Engine {

class AudioClip {
public:
    static constexpr std::size_t kMaxFileBytes = 32u * 1024u * 1024u;
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    static std::shared_ptr<AudioClip> LoadFromMemory(std::span<const std::uint8_t> bytes, std::string name, std::string* error = nullptr);
    static std::shared_ptr<AudioClip> LoadResource(std::string_view path);      // .wav or .ogg at a resources path

    const std::string& name() const { return m_name; }
    float length() const { return m_length; }                   // seconds
    Mix_Chunk* chunk() const { return m_chunk; }

private:
    AudioClip() = default;
    std::string m_name;
    float m_length = 0;
    Mix_Chunk* m_chunk = nullptr;
};

} // namespace Engine
