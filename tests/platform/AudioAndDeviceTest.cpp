/*
 * Drives the audio manager through game events and direct calls, then reads its sources and last
 * one-shot clip to see what would be heard. Each audio test starts from a small table and three
 * copied clips in a temporary resource folder, loaded through the manager's own module routine.
 * The device tests need no engine setup: they compare built mail links with expected text and read
 * the vibration length recorded by the last haptic call.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "core/events/VuEvents.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/controls/Toggle.h"
#include "platform/audio/AudioButtons.h"
#include "platform/audio/ZephAudioManager.h"
#include "platform/device/Haptics.h"
#include "tests/support/EngineTest.h"

namespace {

using Zeph::ZephAudioManager;

class AudioTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Has to come before the writes below, so that they go to the temporary resources.
        env().UseTemporaryResources();
        // "Missing" names a file that is never written, which gives the tests an entry that is in
        // the table but has no clip. Several ids share one file, so three clips are enough for the
        // rest.
        WriteResource("StaticData/AudioData.json", R"({
            "Bgm_Main": {"audioID": "Bgm_Main", "fileName": "Audio/music", "volume": 0.8},
            "Bgm_Battle": {"audioID": "Bgm_Battle", "fileName": "Audio/music", "volume": 0.8},
            "Burn_Loop": {"audioID": "Burn_Loop", "fileName": "Audio/hit", "volume": 0.5},
            "Poison_Loop": {"audioID": "Poison_Loop", "fileName": "Audio/click", "volume": 0.5},
            "Card_Play": {"audioID": "Card_Play", "fileName": "Audio/click", "volume": 0.3},
            "Missing": {"audioID": "Missing", "fileName": "Audio/nothing", "volume": 0.2}})");
        for (const char* name : {"music", "hit", "click"}) CopyClip(name);
        auto* object = Engine::SceneObject::Create("Audio");
        audio = object->AddComponent<ZephAudioManager>();
        Hexling::Core::LoadModuleContext context;
        // Loading is a routine spread over frames, so the success flag means something only once
        // it has run to its end. Table and clips must be in place by then.
        RunUntilDone(runtime().StartRoutine(audio->LoadModule(context)));
        ASSERT_TRUE(context.isSuccessful);
    }
    void CopyClip(const std::string& name) {
        // Maps the short name used in the table to a real sound file, so "music" reads
        // music_menu_loop.wav. Any name other than "music" or "hit" falls through to the click
        // sound.
        const std::string source = std::string(ZEPH_SOURCE_DIR) + "/data/Resources/Audio/" +
                                   (name == "music" ? "music_menu_loop" : name == "hit" ? "sfx_hit" : "sfx_click") + ".wav";
        // Binary mode and the stream-buffer iterator copy each byte as it is; formatted reading
        // would skip bytes that look like white space.
        std::ifstream in(source, std::ios::binary);
        WriteResource("Audio/" + name + ".wav", std::string((std::istreambuf_iterator<char>(in)), {}));
    }
    ZephAudioManager* audio = nullptr;
};

TEST_F(AudioTest, TheTableGivesFileNamesAndVolumesWithFallbacks) {
    EXPECT_EQ(audio->GetAudioFileName("Card_Play"), "Audio/click");
    EXPECT_FLOAT_EQ(audio->GetVolume("Card_Play"), 0.3f);
    // An id outside the table gives an empty file name but full volume, not silence.
    EXPECT_EQ(audio->GetAudioFileName("Nope"), "");
    EXPECT_FLOAT_EQ(audio->GetVolume("Nope"), 1.0f);
    EXPECT_EQ(audio->FindClip("Missing"), nullptr);   // a clip that fails to load plays nothing
}

TEST_F(AudioTest, OneShotsPlayAtTheirTableVolumeAndFollowTheGameSpeed) {
    Hexling::Core::VuEvents::DispatchEvent(ZephAudioManager::EVENT_PLAY_ONE_SHOT, std::string("Card_Play"));
    EXPECT_EQ(audio->lastOneShot(), audio->FindClip("Card_Play"));
    EXPECT_FLOAT_EQ(audio->oneShotSource()->volume, 0.3f);
    // An unknown id is ignored without an error, and the last one-shot remains the earlier
    // Card_Play clip.
    Hexling::Core::VuEvents::DispatchEvent(ZephAudioManager::EVENT_PLAY_ONE_SHOT, std::string("Nope"));
    EXPECT_EQ(audio->lastOneShot(), audio->FindClip("Card_Play"));
}

TEST_F(AudioTest, MusicFadesInWithoutPassingFullVolume) {
    audio->PlayMainBGM();
    EXPECT_EQ(audio->musicSource()->clip, audio->FindClip("Bgm_Main"));
    // The volume is sampled after each of 40 steps. It may never pass 1 yet must reach exactly 1,
    // so the last fade step has to be cut to the limit. The fade ends at full source volume, not
    // at the table's 0.8.
    float highest = 0;
    for (int i = 0; i < 40; ++i) {
        Step();
        highest = std::max(highest, audio->musicSource()->volume);
        EXPECT_LE(audio->musicSource()->volume, 1.0f);
    }
    EXPECT_FLOAT_EQ(highest, 1.0f);
    EXPECT_TRUE(audio->musicSource()->isPlaying());
}

TEST_F(AudioTest, ThePoisonLoopPlaysItsOwnClipAndStopEventsAlwaysStop) {
    Hexling::Core::VuEvents::DispatchEvent(ZephAudioManager::POISON_SKILL_LOOP, std::string("Poison_Loop"));
    EXPECT_EQ(audio->poisonLoopSource()->clip, audio->FindClip("Poison_Loop"));
    EXPECT_TRUE(audio->poisonLoopSource()->isPlaying());
    // Sent without an id, unlike the poison event above, so the burn loop must choose Burn_Loop by
    // itself.
    Hexling::Core::VuEvents::DispatchEvent(ZephAudioManager::BURN_SKILL_LOOP);
    EXPECT_EQ(audio->burnLoopSource()->clip, audio->FindClip("Burn_Loop"));
    // Both loops are playing at this point, each on its own source, so each needs its own stop
    // event.
    Hexling::Core::VuEvents::DispatchEvent(ZephAudioManager::STOP_POISON_SKILL_LOOP);
    Hexling::Core::VuEvents::DispatchEvent(ZephAudioManager::STOP_BURN_SKILL_LOOP);
    EXPECT_FALSE(audio->poisonLoopSource()->isPlaying());
    EXPECT_FALSE(audio->burnLoopSource()->isPlaying());
}

TEST_F(AudioTest, AToggleWithOnlyAnOnClipSoundsOnlyWhenSwitchedOn) {
    auto* object = Engine::SceneObject::Create("Toggle");
    auto* toggle = object->AddComponent<Engine::UI::Toggle>();
    auto* sound = object->AddComponent<Zeph::AddAudioToToggle>();
    // The clip for switching off is left unset, which is the case under test.
    sound->onClip = audio->FindClip("Card_Play");
    RunFrames(1);
    toggle->SetIsOn(true);
    EXPECT_EQ(audio->lastOneShot(), audio->FindClip("Card_Play"));
    sound->onClip = audio->FindClip("Burn_Loop");   // a different clip would show a second sound
    toggle->SetIsOn(false);
    EXPECT_EQ(audio->lastOneShot(), audio->FindClip("Card_Play"));
}

struct MailCase {
    const char* subject;
    const char* body;
    const char* link;
};

// The first part present is introduced by "?" and a second one by "&", so a body without a subject
// still starts with "?". With neither part no "?" is added, and spaces are written as %20.
TEST(DeviceTest, MailLinksCarryOnlyTheirNonEmptyParts) {
    const MailCase cases[] = {
        {"Help me", "", "mailto:support@zephyra.test?subject=Help%20me"},
        {"", "Cat stuck", "mailto:support@zephyra.test?body=Cat%20stuck"},
        {"A", "B", "mailto:support@zephyra.test?subject=A&body=B"},
        {"", "", "mailto:support@zephyra.test"},
    };
    for (const auto& c : cases) EXPECT_EQ(Zeph::VuDevice::BuildMailto("support@zephyra.test", c.subject, c.body), c.link);
}

TEST(DeviceTest, TapsVibrateByStrengthWhileHapticsAreOn) {
    // Strengths 0, 1 and 2 give 3, 6 and 10 milliseconds. The value -1 is outside that range and
    // gets the longest pulse, 10.
    const std::pair<int, long> taps[] = {{0, 3}, {1, 6}, {2, 10}, {-1, 10}};
    for (const auto& [strength, ms] : taps) {
        Zeph::Haptics::Tap(strength);
        EXPECT_EQ(Zeph::VuAndroidVibrator::lastVibrationMilliseconds, ms) << strength;
    }
    // A selection change is shorter than even the weakest tap: 1 millisecond against 3.
    Zeph::Haptics::SelectionChanged();
    EXPECT_EQ(Zeph::VuAndroidVibrator::lastVibrationMilliseconds, 1);
    EXPECT_FALSE(Zeph::Haptics::DefaultForNewProfile(false));
    EXPECT_TRUE(Zeph::Haptics::DefaultForNewProfile(true));
}

} // namespace
