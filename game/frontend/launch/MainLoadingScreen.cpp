/*
 * Covers the return from a battle: art is released first, then the main scene is loaded, and the
 * screen removes itself once that scene reports in. BeginInitialize sets up both halves, the
 * listener for the scene's event and the coroutine that does the unloading and loading. The
 * coroutine never closes the screen itself; only the event does, through DelayedDespawn. The two
 * id collectors read the current battle setup to tell the art catalogue what to keep.
 */
#include "frontend/launch/MainLoadingScreen.h"

#include <algorithm>

#include "cards/CardData.h"
#include "cards/CardInstance.h"
#include "cards/ParagonInstance.h"
#include "core/base/VuLogger.h"
#include "core/events/VuEvents.h"
#include "engine/platform/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "frontend/FrontendSeams.h"
#include "frontend/mainscene/MainScene.h"
#include "profile/PlayerInfo.h"
#include "rules/tuning/VuStaticVariables.h"

namespace Zeph {

namespace {

// Without a tuning table each switch reads as false, so the matching kind of art is not flagged
// for unloading.
bool Tuning(const char* key) {
    auto table = Pemble::Core::VuStaticVariables::instance();
    return table && table->GetBool(key);
}

constexpr int kNotEditable = 8;
constexpr int kHideAndDontSave = 61;

}  // namespace

// Comparing with the whole mask demands all of its bits: 12 contains 8 and is protected, while 53
// shares 32, 16, 4 and 1 with 61 but lacks 8, so it is not.
bool MainLoadingScreen::IsProtectedTexture(int objectFlags) {
    return (objectFlags & kNotEditable) == kNotEditable || (objectFlags & kHideAndDontSave) == kHideAndDontSave;
}

void MainLoadingScreen::BeginInitialize() {
    VuUIEntityInstance::BeginInitialize();
    // Registered ahead of the coroutine that loads the scene, so the event cannot come before its
    // listener.
    Hexling::Core::VuEvents::RegisterEventListener(MainScene::EVENT_MAIN_SCENE_LOADED, *this, [this] { DelayedDespawn(); });
    StartCoroutine(PreloadPlayerCards(), "MainLoadingScreen.PreloadPlayerCards");
}

// Gives an empty list without a campaign or battle setup. A card held by both decks appears twice,
// as duplicates are not removed.
std::vector<std::string> MainLoadingScreen::GetCardIDsInCombat() {
    std::vector<std::string> ids;
    auto* campaign = FrontendSeams::campaign().get();
    auto* setup = campaign ? campaign->combatInfo() : nullptr;
    if (setup == nullptr) return ids;
    for (const auto* deck : {setup->combat.playerDeck.get(), setup->combat.opponentDeck.get()}) {
        if (deck == nullptr) continue;
        for (const auto& card : deck->cards)
            if (card && card->data()) ids.push_back(card->data()->id);
    }
    return ids;
}

std::vector<std::string> MainLoadingScreen::GetParagonIDsInCombat() {
    std::vector<std::string> ids;
    auto* campaign = FrontendSeams::campaign().get();
    auto* setup = campaign ? campaign->combatInfo() : nullptr;
    if (setup != nullptr) {
        for (const auto* paragon : {setup->combat.playerParagonInstance.get(), setup->combat.opponentParagonInstance.get()})
            if (paragon != nullptr) ids.push_back(paragon->GetCurrentParagonView().viewID().AsString());
    }
    // Independent of the battle setup: the tutorial's paragons are added even when there is none,
    // but not without a profile.
    auto profile = PlayerInfo::Get();
    if (profile && !profile->IsContentUnlocked("DeckEditor", true)) {
        if (auto table = Pemble::Core::VuStaticVariables::instance()) {
            for (const auto& id : table->GetStringList("preloadedTutorialParagons").value_or(std::vector<std::string>{})) ids.push_back(id);
        }
    }
    return ids;
}

Engine::Routine MainLoadingScreen::PreloadPlayerCards() {
    auto fixed = Engine::WaitForFixedUpdate{};
    co_yield fixed;
    IFrontendCatalogueArt::UnloadFlags flags;
    flags.cardImages = Tuning("unloadCardImagesBeforeBattle");
    flags.paragonImages = Tuning("unloadParagonImagesBeforeBattle");
    flags.paragonSliders = Tuning("unloadParagonSlideImagesBeforeBattle");
    flags.paragonShards = Tuning("unloadParagonShardImagesBeforeBattle");
    flags.paragonRanks = Tuning("unloadParagonRankImagesBeforeBattle");
    flags.paragonSquares = Tuning("unloadParagonSquareImagesBeforeBattle");
    flags.avatars = Tuning("unloadAvatarImagesBeforeBattle");
    auto* art = FrontendSeams::catalogueArt().get();
    // The keep lists are collected at this point, while the finished battle's setup is still the
    // one being read.
    if (art) art->UnloadManagedSprites(flags, GetCardIDsInCombat(), GetParagonIDsInCombat());
    Engine::Resources::UnloadUnusedAssets();
    auto second = Engine::WaitForSeconds(1.0f);
    co_yield second;
    // Without an art catalogue the variant is unknown and the texture pass is skipped, as it is
    // for "hd".
    if (art && art->cardPackVariant() != "hd") {
        Engine::YieldInstruction unloading(UnloadSpriteAtlases());
        co_yield unloading;
    }
    auto load = Engine::SceneManager::LoadSceneAsync(MAIN_SCENE);
    // Second try under the scene's other name; FrontendScenes registers both names with the same
    // builder.
    if (!load) load = Engine::SceneManager::LoadSceneAsync("main");
    if (!load) {
        Hexling::Core::VuLogger::LogError("UI", "[MainLoadingScreen] The main scene could not be loaded");
        co_return;
    }
    co_yield load;
}

Engine::Routine MainLoadingScreen::UnloadSpriteAtlases() {
    Engine::Log::Info("Unloading Textures");
    for (const auto& atlas : atlases) {
        // One texture is released per atlas, taken from its first sprite; empty atlas slots and
        // atlases without sprites are passed over.
        if (!atlas || atlas->sprites().empty() || !atlas->sprites().front()) continue;
        Engine::Resources::UnloadAsset(atlas->sprites().front()->texture());
    }
    for (const auto& texture : Engine::Resources::FindObjectsOfTypeAll<Engine::Texture>()) {
        // Tested before the name, so listing a protected texture in the template has no effect.
        if (IsProtectedTexture(static_cast<int>(texture->hideFlags))) continue;
        if (std::find(unloadTexturesManually.begin(), unloadTexturesManually.end(), texture->name) != unloadTexturesManually.end())
            Engine::Resources::UnloadAsset(texture);
    }
    auto frame = Engine::WaitForNextFrame{};
    co_yield frame;
}

void MainLoadingScreen::DelayedDespawn() { StartCoroutine(DespawnAfterTwoFrames(), "MainLoadingScreen.DelayedDespawn"); }

Engine::Routine MainLoadingScreen::DespawnAfterTwoFrames() {
    auto first = Engine::WaitForEndOfFrame{};
    co_yield first;
    auto second = Engine::WaitForEndOfFrame{};
    co_yield second;
    Despawn();
}

// A second sweep for unused assets, after the base class has finished its own termination.
void MainLoadingScreen::LateTerminate() {
    VuUIEntityInstance::LateTerminate();
    Engine::Resources::UnloadUnusedAssets();
}

}  // namespace Zeph
