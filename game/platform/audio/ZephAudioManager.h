#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "core/base/HashedString.h"
#include "core/events/IEventListener.h"
#include "core/loader/VuBehaviourSingletonModule.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/Ref.h"

namespace Zeph {

// One row of the audio table "StaticData/AudioData".
struct AudioData {
    std::string audioID;
    std::string fileName;
    float volume = 1.0f;
    float minPitch = 1.0f, maxPitch = 1.0f, minVolume = 1.0f, maxVolume = 1.0f;
};

// ZephAudioManager: all music and sound of the game. It loads the audio
// table and one clip per row, owns five sources on its own object (music, a
// second music source, one-shots, the burn loop and the poison loop), and
// reacts only to events: music switches with a short fade, one-shots, the two
// skill loops, and the player's music and sound settings. A scene module
// (priority 10) living for the run; main thread only.
//
// Trap: the engine's sources cannot pause; music switched off stops and the
// chosen track starts again from its beginning when music is switched on.
class ZephAudioManager : public Hexling::Unity::VuBehaviourSingletonModule<ZephAudioManager>, public Hexling::Core::IEventListener {
public:
    static constexpr const char* AUDIO_ASSET_PATH = "StaticData/AudioData";
    static constexpr const char* EVENT_PLAY_ONE_SHOT = "eventPlayOneShot";
    static constexpr const char* EVENT_BUTTON_PRESS = "eventButtonPress";
    static constexpr const char* POISON_SKILL_LOOP = "poisonSkillLoop";
    static constexpr const char* BURN_SKILL_LOOP = "burnSkillLoop";
    static constexpr const char* STOP_POISON_SKILL_LOOP = "stopPoisonSkillLoop";
    static constexpr const char* STOP_BURN_SKILL_LOOP = "stopBurnSkillLoop";
    static constexpr float kFadeSeconds = 0.4f;

    int loadPriority() const override { return 10; }
    Engine::Routine LoadModule(Hexling::Core::LoadModuleContext& context) override;
    void OnDestroy() override;

    void PlayMainBGM();                                       // "Bgm_Main"
    void PlayCombatBGM();                                     // "Bgm_Battle"
    void PauseBGM();                                          // stops the music when music is off
    void UnPauseBGM();                                        // fades the current track in again when music is on
    const std::map<Hexling::Core::HashedString, AudioData>& GetAudioDataDictionary() const { return audioData; }
    std::string GetAudioFileName(const std::string& audioID) const;   // "" when not in the table
    float GetVolume(const std::string& audioID) const;                // 1 when not in the table
    void PlayCard();                                          // "Card_Play" as a one-shot
    void LoadAudioTable(const std::string& json);             // rows keyed by identifier (also for tests)
    void OnMusicSettingChanged();                             // the local setting "musicEnabled" changed

    Engine::AudioSource* musicSource() const { return m_music.Get(); }
    Engine::AudioSource* oneShotSource() const { return m_oneShot.Get(); }
    Engine::AudioSource* burnLoopSource() const { return m_burnLoop.Get(); }
    Engine::AudioSource* poisonLoopSource() const { return m_poisonLoop.Get(); }
    float oneShotPitch() const { return m_oneShotPitch; }     // follows the game's time scale
    std::shared_ptr<Engine::AudioClip> lastOneShot() const { return m_lastOneShot; }
    std::shared_ptr<Engine::AudioClip> FindClip(const std::string& audioID) const;

private:
    void SwitchMusic(const std::string& audioID);
    Engine::Routine Fade(std::shared_ptr<Engine::AudioClip> clip, float duration);
    void PlayOneShot(const std::shared_ptr<Engine::AudioClip>& clip, float volume);
    static bool SoundOn();
    static bool MusicOn();

    std::map<Hexling::Core::HashedString, AudioData> audioData;
    std::map<Hexling::Core::HashedString, std::shared_ptr<Engine::AudioClip>> clipLookup;
    Engine::Ref<Engine::AudioSource> m_music, m_music2, m_oneShot, m_burnLoop, m_poisonLoop;
    std::shared_ptr<Engine::AudioClip> m_lastOneShot;
    float m_oneShotPitch = 1.0f;
    std::optional<std::uint64_t> m_settingSubscription;
};

} // namespace Zeph
