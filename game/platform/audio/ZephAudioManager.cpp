/*
 * Turns game events into sound. LoadModule reads the table, registers the listeners, creates the
 * sources and loads the clips; from then on a listener looks a clip up by id and hands it to the
 * source for its kind. Music goes through SwitchMusic, which either fades the track in or, with
 * music off, only remembers it on the source. The player's settings are read afresh whenever
 * something is to be played, not cached here.
 */
#include "platform/audio/ZephAudioManager.h"

#include <algorithm>

#include "core/base/VuLogger.h"
#include "core/events/VuEvents.h"
#include "engine/frame/Time.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TextAsset.h"
#include "engine/scene/SceneObject.h"
#include "persistence/tables/VuPlayerPrefsPersistentTable.h"
#include "profile/PlayerInfo.h"

namespace Zeph {

using Hexling::Core::EventParamsInfo;
using Hexling::Core::VuEvents;

namespace {
constexpr const char* kMusicEnabled = "musicEnabled";
}

// Without a profile, sound counts as on, and so does music below.
bool ZephAudioManager::SoundOn() {
    auto profile = PlayerInfo::Get();
    return !profile || profile->isSoundEffectsEnabled();
}

bool ZephAudioManager::MusicOn() {
    auto profile = PlayerInfo::Get();
    return !profile || profile->isMusicEnabled();
}

void ZephAudioManager::LoadAudioTable(const std::string& json) {
    audioData.clear();
    // With exceptions turned off, malformed text gives a discarded value, which is not an object
    // and so ends in the error branch. The table was cleared first, so nothing of an earlier one
    // remains.
    const auto document = nlohmann::ordered_json::parse(json, nullptr, false);
    if (!document.is_object()) {
        Hexling::Core::VuLogger::LogError("[ZephAudioManager] \"StaticData/AudioData\" is not a JSON object; no sounds are loaded");
        return;
    }
    for (auto it = document.begin(); it != document.end(); ++it) {
        if (!it.value().is_object()) continue;
        AudioData row;
        // Rows are stored under their JSON key, but LoadModule files the clips under `audioID`.
        // GetVolume and GetAudioFileName search by the key and FindClip by `audioID`, so a sound
        // plays at its table volume only when the two agree, as they do when `audioID` is left
        // out.
        row.audioID = it.value().value("audioID", it.key());
        row.fileName = it.value().value("fileName", std::string());
        row.volume = it.value().value("volume", 1.0f);
        row.minPitch = it.value().value("minPitch", 1.0f);
        row.maxPitch = it.value().value("maxPitch", 1.0f);
        row.minVolume = it.value().value("minVolume", 1.0f);
        row.maxVolume = it.value().value("maxVolume", 1.0f);
        audioData.emplace(Hexling::Core::HashedString(it.key()), row);
    }
}

Engine::Routine ZephAudioManager::LoadModule(Hexling::Core::LoadModuleContext& context) {
    auto table = Engine::Resources::Load<Engine::TextAsset>(AUDIO_ASSET_PATH);
    // A missing asset is read as an empty table: no error is logged, and FindClip returns null for
    // each id.
    LoadAudioTable(table ? table->text() : "{}");

    VuEvents::RegisterEventListener(EVENT_PLAY_ONE_SHOT, *this, [this](EventParamsInfo info) {
        // Checked at each event, so switching sound off silences the next effect but doesn't cut
        // one that is already playing.
        if (!SoundOn()) return;
        const auto id = info.GetParameter(0, "");
        auto clip = FindClip(id);
        if (!clip) return;
        m_oneShotPitch = Engine::Time::timeScale();
        PlayOneShot(clip, GetVolume(id));
    });
    VuEvents::RegisterEventListener("mainSceneLoaded", *this, [this]() { PlayMainBGM(); });
    VuEvents::RegisterEventListener("combatStarted", *this, [this]() { PlayCombatBGM(); });
    VuEvents::RegisterEventListener("portalOpened", *this, [this]() { PlayMainBGM(); });
    VuEvents::RegisterEventListener(EVENT_BUTTON_PRESS, *this, [this](EventParamsInfo info) {
        if (!SoundOn()) return;
        const auto* value = info.Get(0);
        // A missing value, one that isn't a clip and a null clip are all ignored. Button clips
        // bypass the table and play at full volume.
        const auto* clip = value ? value->As<std::shared_ptr<Engine::AudioClip>>() : nullptr;
        if (clip && *clip) PlayOneShot(*clip, 1.0f);
    });
    VuEvents::RegisterEventListener("BGMEnable", *this, [this]() { PlayMainBGM(); });
    VuEvents::RegisterEventListener("CombatBGMEnable", *this, [this]() { PlayCombatBGM(); });
    VuEvents::RegisterEventListener("BGMDisable", *this, [this]() { PauseBGM(); });
    VuEvents::RegisterEventListener(POISON_SKILL_LOOP, *this, [this](EventParamsInfo info) {
        if (!SoundOn()) return;
        // The poison loop plays the clip it was asked for.
        auto clip = FindClip(info.GetParameter(0, ""));
        if (!clip || !m_poisonLoop.Get()) return;
        m_poisonLoop->clip = clip;
        m_poisonLoop->Play();
    });
    VuEvents::RegisterEventListener(BURN_SKILL_LOOP, *this, [this]() {
        if (!SoundOn()) return;
        auto clip = FindClip("Burn_Loop");
        if (!clip || !m_burnLoop.Get()) return;
        m_burnLoop->clip = clip;
        m_burnLoop->Play();
    });
    // Stopping isn't tied to the sound setting, so a loop that was started before sound went off
    // can still be ended.
    VuEvents::RegisterEventListener(STOP_BURN_SKILL_LOOP, *this, [this]() { if (m_burnLoop.Get()) m_burnLoop->Stop(); });
    VuEvents::RegisterEventListener(STOP_POISON_SKILL_LOOP, *this, [this]() { if (m_poisonLoop.Get()) m_poisonLoop->Stop(); });

    auto* object = sceneObject();
    auto make = [object](Engine::AudioChannel channel, bool loop) {
        auto* source = object->AddComponent<Engine::AudioSource>();
        source->channel = channel;
        source->loop = loop;
        return Engine::Ref<Engine::AudioSource>(source);
    };
    m_music = make(Engine::AudioChannel::Music, true);
    m_music2 = make(Engine::AudioChannel::Music, true);
    m_oneShot = make(Engine::AudioChannel::Effects, false);
    m_burnLoop = make(Engine::AudioChannel::Effects, true);
    m_poisonLoop = make(Engine::AudioChannel::Effects, true);

    for (const auto& [key, row] : std::map(audioData)) {
        // A row without a file name stores a null clip, which FindClip's callers treat like an
        // unknown id. If two rows share an `audioID`, the later one in map order wins.
        auto clip = row.fileName.empty() ? nullptr : Engine::AudioClip::LoadResource(row.fileName);
        clipLookup[Hexling::Core::HashedString(row.audioID)] = clip;
    }
    context.isSuccessful = true;

    if (auto profile = PlayerInfo::Get(); profile && profile->settingsController.localSettings) {
        // The callback holds a raw `this`, so the id is kept for OnDestroy to unsubscribe with. It
        // stays empty if there were no local settings at load.
        m_settingSubscription = profile->settingsController.localSettings->SubscribeToValueChanges(
            Hexling::Core::HashedString(kMusicEnabled), [this](const auto&, const auto&) { OnMusicSettingChanged(); });
    }
    co_return;
}

// The profile may be gone by now, so it is looked up again. The event listeners also capture
// `this` and must be removed before the object goes.
void ZephAudioManager::OnDestroy() {
    if (auto profile = PlayerInfo::Get(); profile && profile->settingsController.localSettings && m_settingSubscription)
        profile->settingsController.localSettings->UnsubscribeFromValueChanges(Hexling::Core::HashedString(kMusicEnabled), *m_settingSubscription);
    VuEvents::RemoveListener(*this);
    VuBehaviourSingletonModule::OnDestroy();
}

std::shared_ptr<Engine::AudioClip> ZephAudioManager::FindClip(const std::string& audioID) const {
    auto it = clipLookup.find(Hexling::Core::HashedString(audioID));
    return it == clipLookup.end() ? nullptr : it->second;
}

std::string ZephAudioManager::GetAudioFileName(const std::string& audioID) const {
    auto it = audioData.find(Hexling::Core::HashedString(audioID));
    return it == audioData.end() ? "" : it->second.fileName;
}

float ZephAudioManager::GetVolume(const std::string& audioID) const {
    auto it = audioData.find(Hexling::Core::HashedString(audioID));
    return it == audioData.end() ? 1.0f : it->second.volume;
}

void ZephAudioManager::PlayOneShot(const std::shared_ptr<Engine::AudioClip>& clip, float volume) {
    if (!m_oneShot.Get()) return;
    // All one-shots share this source, so the volume is set for each clip; otherwise the previous
    // clip's would carry over.
    m_oneShot->volume = volume;
    m_oneShot->PlayOneShot(clip);
    m_lastOneShot = clip;
}

void ZephAudioManager::PlayCard() {
    if (!SoundOn()) return;
    if (auto clip = FindClip("Card_Play")) PlayOneShot(clip, GetVolume("Card_Play"));
}

void ZephAudioManager::PlayMainBGM() { SwitchMusic("Bgm_Main"); }
void ZephAudioManager::PlayCombatBGM() { SwitchMusic("Bgm_Battle"); }

void ZephAudioManager::SwitchMusic(const std::string& audioID) {
    if (!m_music.Get()) return;
    auto clip = FindClip(audioID);
    // The old track isn't faded out: Fade replaces it at once and only the new one ramps up.
    if (MusicOn()) StartCoroutine(Fade(clip, kFadeSeconds));
    else m_music->clip = clip;   // switching music on later starts the right track
}

// Traced with 0.4 seconds: the volume is 0 at the start, 0.25 after 0.1 seconds and 0.5 after 0.2.
// A duration of 0 skips the loop and its division and goes straight to full volume.
Engine::Routine ZephAudioManager::Fade(std::shared_ptr<Engine::AudioClip> clip, float duration) {
    if (!m_music.Get()) co_return;
    m_music->clip = clip;
    m_music->Play();
    float elapsed = 0.0f;
    while (elapsed < duration) {
        // Tested again after each wait, because the source may have been destroyed in the
        // meantime.
        if (!m_music.Get()) co_return;
        m_music->volume = std::clamp(elapsed / duration, 0.0f, 1.0f);
        Engine::WaitForFixedUpdate step;
        co_yield step;
        elapsed += Engine::Time::fixedDeltaTime();
    }
    // The loop ends without writing the last value: with steps of 0.02 it would stop near 0.95, so
    // full volume is set here.
    if (m_music.Get()) m_music->volume = 1.0f;
}

void ZephAudioManager::PauseBGM() {
    // Acts only once the setting is already off; a "BGMDisable" event while music is on changes
    // nothing.
    if (!MusicOn() && m_music.Get()) m_music->Stop();
}

void ZephAudioManager::UnPauseBGM() {
    if (MusicOn() && m_music.Get()) StartCoroutine(Fade(m_music->clip, kFadeSeconds));
}

// The track to resume is known from the clip on the source, which SwitchMusic updates even while
// music is off. The clip is tested for null before the comparison, as a missing battle clip would
// otherwise match an empty source.
void ZephAudioManager::OnMusicSettingChanged() {
    if (!MusicOn()) {
        PauseBGM();
        return;
    }
    // The battle music while a battle runs; the campaign manager sets the flag through this event's name.
    if (m_music.Get() && m_music->clip && m_music->clip == FindClip("Bgm_Battle")) PlayCombatBGM();
    else PlayMainBGM();
}

} // namespace Zeph

