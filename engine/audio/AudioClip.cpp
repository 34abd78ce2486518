/*
 * Decodes sound bytes into a mixer chunk and owns that chunk until destruction. LoadResource finds
 * and reads a file, then passes its bytes to LoadFromMemory, which reports failure through a null
 * result and an optional message.
 */
#include "engine/audio/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/audio/AudioSystem.h"
#include "engine/platform/FileUtil.h"
#include "engine/platform/Log.h"
#include "engine/resources/Resources.h"

namespace Engine {

AudioClip::~AudioClip() {
    if (m_chunk && AudioSystem::isOpen()) {
        // The bound is inclusive: channel 0 is music and 1 to 15 are effects. A channel still
        // playing this chunk has to stop before its memory is freed.
        for (int c = 0; c <= AudioSystem::kEffectChannels; ++c)
            if (Mix_Playing(c) && Mix_GetChunk(c) == m_chunk) Mix_HaltChannel(c);
        Mix_FreeChunk(m_chunk);
    }
}

std::shared_ptr<AudioClip> AudioClip::LoadFromMemory(std::span<const std::uint8_t> bytes, std::string name, std::string* error) {
    const auto fail = [error](std::string message) -> std::shared_ptr<AudioClip> {
        if (error) *error = std::move(message);
        return nullptr;
    };
    // The size limit also keeps the cast to int below in range.
    if (bytes.empty() || bytes.size() > kMaxFileBytes) return fail("the sound is empty or larger than " + std::to_string(kMaxFileBytes) + " bytes");
    // The mixer converts to the output format while decoding, so an output must be open first.
    if (!AudioSystem::Open(AudioOutput::Dummy)) return fail("no audio output");
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 makes the mixer close the stream, even when decoding fails.
    Mix_Chunk* chunk = stream ? Mix_LoadWAV_RW(stream, 1) : nullptr;
    if (!chunk) return fail(std::string("cannot decode the sound: ") + Mix_GetError());
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    const int bytesPerFrame = static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8) * channels;
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->m_name = std::move(name);
    clip->m_chunk = chunk;
    // The chunk holds converted samples, so the length uses the output's format: 176400 bytes of
    // 16-bit stereo at 44100 Hz are 4 bytes per frame, hence 1 second.
    clip->m_length = bytesPerFrame > 0 && frequency > 0 ? static_cast<float>(chunk->alen) / static_cast<float>(bytesPerFrame * frequency) : 0.0f;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadResource(std::string_view path) {
    const auto file = Resources::FindFile(path, {".wav", ".ogg"});
    if (file.empty()) return nullptr;
    std::string error;
    const auto bytes = FileUtil::ReadFile(file, kMaxFileBytes, &error);
    std::shared_ptr<AudioClip> clip;
    if (bytes) clip = LoadFromMemory({reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()}, file.stem().string(), &error);
    if (!clip) Log::Error("[AudioClip] Cannot load \"" + std::string(path) + "\": " + (error.empty() ? "unreadable" : error));
    return clip;
}

} // namespace Engine
