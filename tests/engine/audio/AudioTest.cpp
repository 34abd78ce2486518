/*
 * Checks clip loading, source playback and mixer volumes without needing sound files. Tones are
 * generated as WAV bytes in memory and loaded as clips, which sources then play while the fixture
 * advances engine time.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/Engine.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/WaveFile.h"
#include "tests/support/EngineTest.h"

namespace {

// The count is per channel, then multiplied: 0.5 s at 44100 Hz in stereo gives 22050 × 2 samples.
std::string Tone(float seconds, int rate, int channels) {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * static_cast<float>(rate)) * static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::int16_t>(8000 * std::sin(static_cast<float>(i) * 0.05f));
    return Engine::WaveFile::Encode(samples, rate, channels);
}

// The clip is loaded from a view of the string. Callers pass temporaries, so the clip must stay
// usable after those bytes are gone.
std::shared_ptr<Engine::AudioClip> Clip(const std::string& bytes, std::string* error = nullptr) {
    return Engine::AudioClip::LoadFromMemory({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, "tone", error);
}

class Audio : public TestSupport::EngineTest {};

TEST_F(Audio, ClipLengthsComeFromTheirSamplesWhateverTheirFormat) {
    ASSERT_TRUE(Engine::AudioSystem::Open(Engine::AudioOutput::Dummy));
    EXPECT_EQ(Engine::AudioSystem::driverName(), "dummy");
    struct Case { float seconds; int rate; int channels; };
    for (const Case c : {Case{0.5f, 44100, 2}, Case{0.25f, 22050, 1}, Case{1.0f, 8000, 1}}) {
        std::string error;
        const auto clip = Clip(Tone(c.seconds, c.rate, c.channels), &error);
        ASSERT_TRUE(clip) << error;
        EXPECT_NEAR(clip->length(), c.seconds, 0.01f) << c.rate << " Hz, " << c.channels << " channels";
    }
    std::string error;
    EXPECT_FALSE(Clip("RIFF....garbage", &error));
    EXPECT_FALSE(error.empty());
}

TEST_F(Audio, SourcesPlayForTheClipsLengthOnTheEnginesClock) {
    auto* o = Engine::SceneObject::Create("Speaker");
    auto* source = o->AddComponent<Engine::AudioSource>();
    source->clip = Clip(Tone(0.5f, 44100, 2));
    ASSERT_TRUE(source->clip);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    RunFor(0.4f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.4f, 0.02f);
    RunFor(0.15f);
    EXPECT_FALSE(source->isPlaying());

    source->loop = true;
    source->Play();
    // 1.2 s is two full passes of 0.5 s and part of a third, so the time must have wrapped.
    RunFor(1.2f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_LT(source->time(), 0.5f);
    o->SetActive(false);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(Audio, ChannelVolumesMultiplyTheSources) {
    Engine::AudioSystem::SetVolume(Engine::AudioChannel::Music, 0.5f);
    Engine::AudioSystem::SetVolume(Engine::AudioChannel::Effects, 2.0f);    // clamped
    // 0.5 × 0.5 of the full 128 is 32. Effects gives 128 because its volume was limited to 1.
    EXPECT_EQ(Engine::AudioSystem::MixerVolume(Engine::AudioChannel::Music, 0.5f), 32);
    EXPECT_EQ(Engine::AudioSystem::MixerVolume(Engine::AudioChannel::Effects, 1.0f), 128);
    // Volumes are set through static calls, not on a test object, so Music is put back for later
    // tests.
    Engine::AudioSystem::SetVolume(Engine::AudioChannel::Music, 1.0f);
}

} // namespace
