// The end of a battle: the settlement of the battle's kind (progress, rewards, statistics, the
// PvP result, "combatFinished", the grants: CampaignBattle::FinishGame and
// PvpBattleEnd::FinishGame over BattleEnd), the energy prompt, and the way back through the
// win/lose screen and the reveals.
//   FinishGame                    the end, in the order the rest of the game relies on
//   The energy prompt
//   The presentation flow         win/lose screen, reveals, replay or the main loading screen
#include <algorithm>
#include <set>

#include <nlohmann/json.hpp>

#include "battle/BattleArt.h"
#include "battle/MainCombatBehaviour.h"
#include "battle/screens/TeamSkillPopup.h"
#include "battle/screens/WinLoseScreen.h"
#include "campaign/BattleEnd.h"
#include "campaign/CampaignBattle.h"
#include "campaign/CampaignData.h"
#include "campaign/CampaignManager.h"
#include "cards/CharacterManager.h"
#include "cards/ParagonInstance.h"
#include "core/base/VuLogger.h"
#include "core/events/EventParam.h"
#include "core/events/VuEvents.h"
#include "engine/frame/Time.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/resources/Prototype.h"
#include "engine/resources/Resources.h"
#include "frontend/FrontendText.h"
#include "frontend/mainscene/MainScene.h"
#include "persistence/save/VuSaveSystem.h"
#include "profile/PlayerInfo.h"
#include "pvp/PvpBattleEnd.h"
#include "rewards/RewardManager.h"
#include "rules/tuning/VuStaticVariables.h"
#include "shop/energy/EnergyManager.h"
#include "ui/manager/VuUIManager.h"

namespace Zeph {

using Hexling::Core::EventParam;
using Hexling::Core::VuEvents;
using Hexling::Core::VuReward;
using Pemble::Unity::UI::VuUIManager;

namespace {

// Without the tuning table this reads 0, so a limit taken from it counts as reached at once.
int TuningInt(const char* key) {
    const auto table = Pemble::Core::VuStaticVariables::instance();
    return table ? table->GetInt(key) : 0;
}

}  // namespace

// Everything ahead of the `isGameRunning` test runs on each call, even when the battle is already
// over: the time scale goes back to 1, the hint overlay goes and the watchdog is stopped. The
// settlement and the coroutines behind that test run once, because the flag is cleared before the
// first call returns.
void MainCombatBehaviour::FinishGame(CombatPhase finalPhase) {
    Engine::Time::SetTimeScale(1.0f);
    MainScene::didPlayerHaveDistractionsAfterCombat = false;
    const auto ui = VuUIManager::Get();
    if (ui && ui->IsIDSpawned("ui_combat_card_hint_overlay")) ui->DespawnID("ui_combat_card_hint_overlay");
    StopWatchdog();
    if (!isGameRunning) return;

    const auto manager = CampaignManager::Get();
    // Stands in for the manager's set-up when there is no campaign manager, so `setup` always
    // refers to a real object and both decks read as null.
    CampaignCombatInfo empty;
    CampaignCombatInfo& setup = manager ? manager->combatInfo : empty;
    for (auto* deck : {setup.playerDeck.get(), setup.opponentDeck.get()}) {
        if (deck == nullptr) continue;
        // A flag is stored only for a deck that exists, player first. The replay branch of
        // `PresentEndOfBattleFlow` walks the decks in the same order and skips nulls too, so with
        // only an opponent deck its flag is entry 0 on both sides. Change both loops together.
        m_ordersFixed.push_back(deck->isOrderFixed);
        deck->isOrderFixed = false;
    }

    // Progress, rewards, proficiency, statistics, the PvP result, "combatFinished" and the
    // grants: the settlement of the battle's kind.
    FinishedBattle battle;
    if (m_combatInstance) battle = FinishedBattle::Of(*m_combatInstance, finalPhase);
    // Set again outside the `if`, so the settlement gets the real outcome even when there was no
    // engine to build the record from.
    battle.phase = finalPhase;
    battle.duration = Hexling::Core::DateTime::Now() - combatStartTime;
    battle.wasSkipped = wasBattleSkipped;
    BattleSettlement settlement =
        setup.combatType == CombatType::PVP ? PvpBattleEnd::FinishGame(setup, battle) : CampaignBattle::FinishGame(setup, battle);
    if (!isTutorialMission) QueueEnergyPrompt();

    StartCoroutine(DelayedSave(), "MainCombatBehaviour.DelayedSave");
    MainScene::fromCombatScreen = true;
    // Cleared before the presentation begins: the skip loop tests this flag, and a second
    // `FinishGame` returns on it instead of settling the battle twice.
    isGameRunning = false;
    StartCoroutine(DelayedCleanup(), "MainCombatBehaviour.DelayedCleanup");
    // The reward lists are moved into by-value parameters, because the coroutine goes on long
    // after `settlement` has gone out of scope.
    StartCoroutine(PresentEndOfBattleFlow(settlement.won, std::move(settlement.missionShown), std::move(settlement.campaignShown),
                                          std::move(settlement.pity)),
                   "MainCombatBehaviour.PresentEndOfBattleFlow");
}

// ---- the energy prompt ----

void MainCombatBehaviour::QueueEnergyPrompt() {
    const auto profile = PlayerInfo::Get();
    const auto manager = CampaignManager::Get();
    const auto energy = EnergyManager::Get();
    if (!profile || !manager || !energy) return;
    const bool isPvp = manager->combatInfo.combatType == CombatType::PVP;
    // One point of the battle's own energy kind is enough to queue nothing; PvP energy is not
    // looked at after a campaign battle, nor the other way round.
    if (isPvp ? energy->currentPVPEnergy() >= 1 : energy->currentEnergy() >= 1) return;
    DelayedMainMenuPopupInfo request;
    request.priority = 303;
    request.prototypeID = isPvp ? "ui_pvp_ad_popup" : "ui_media_popup";
    const CurrencyType kind = isPvp ? CurrencyType::PVPEnergy : CurrencyType::Energy;
    // `kind` is captured by value since the callback runs from the queue, after this method has
    // returned.
    request.callback = [kind] {
        VuEvents::DispatchEventWithNamedParameters(EVENT_OUT_OF_ENERGY_PROMPT_TRIGGERED, std::string(PARAM_ENERGY_KIND), kind);
    };
    profile->delayedPopupQueue.Enqueue(std::move(request));
    const int watched = isPvp ? profile->pvpAdsWatchedToday : profile->energyAdsWatchedToday;
    // Once the day's ads are used up, the notification prompt is awarded as well. With a limit of
    // 5, the fifth watched ad is the first count that passes this test.
    if (watched >= TuningInt(isPvp ? "maxPvpEnergyAds" : "maxEnergyAdsPerDay")) {
        VuReward prompt("NotificationPrompt", "notification_prompt_energy_desc", "");
        if (const auto rewards = RewardManager::GetOrConstruct()) rewards->Award(prompt);
        profile->hasSeenNotificationReminder = true;
    }
}

// ---- the delayed steps and the presentation flow ----

namespace {

// The picture sheets ("name@sheet") and the templates ("UI/...") a template's text names.
void CollectNamedAssets(const nlohmann::json& node, std::set<std::string>& sheets, std::set<std::string>& templates) {
    if (node.is_string()) {
        const auto& text = node.get_ref<const std::string&>();
        // Takes what follows the first '@': "hero@cards" adds the sheet "cards". A text that ends
        // in '@' names no sheet and is still tested as a template path.
        if (const auto at = text.find('@'); at != std::string::npos && at + 1 < text.size()) sheets.insert(text.substr(at + 1));
        else if (text.starts_with("UI/")) templates.insert(text);
    } else if (node.is_structured()) {
        // Arrays and objects are both walked; for an object this visits the values, so its keys
        // are never taken for asset names.
        for (const auto& child : node) CollectNamedAssets(child, sheets, templates);
    }
}

}  // namespace

void MainCombatBehaviour::HoldEndOfBattleScreens() {
    const auto ui = VuUIManager::Get();
    if (!ui) return;
    // The team-skill popup opens mid-battle: its template and its skill row's are read here too.
    for (const auto& entity : ui->registeredEntities()) {
        // An entity without a prefab path has nothing to load.
        if ((entity.id != "ui_win_lose_screen" && entity.id != TeamSkillPopup::PROTOTYPE_ID) || entity.prefabPath.empty()) continue;
        if (auto screen = Engine::Resources::Load<Engine::Prototype>(entity.prefabPath)) m_endOfBattleAssets.push_back(std::move(screen));
        // The same template is read a second time as plain JSON, because the names of its sheets
        // and parts are collected from its text. Only this text is searched; the templates it
        // names are loaded but not searched in turn.
        const auto text = Engine::Resources::Load<nlohmann::json>(entity.prefabPath + ".prefab");
        if (!text) continue;
        // Sets, so that a sheet named by many pictures is loaded and held once.
        std::set<std::string> sheets, templates;
        CollectNamedAssets(*text, sheets, templates);
        for (const auto& sheet : sheets)
            if (auto atlas = Engine::Resources::Load<Engine::SpriteAtlas>(sheet)) m_endOfBattleAssets.push_back(std::move(atlas));
        for (const auto& path : templates)
            if (auto part = Engine::Resources::Load<Engine::Prototype>(path)) m_endOfBattleAssets.push_back(std::move(part));
    }
    // The team-skill popup itself is built now and shown again at every team skill; it goes
    // with this scene.
    ui->KeepEntity(TeamSkillPopup::PROTOTYPE_ID, *sceneObject());
    // The portraits it shows: the player's paragon on a win, the opponent's on a loss.
    const auto profile = PlayerInfo::Get();
    const auto catalogue = CharacterManager::GetAsIs();
    if (profile && catalogue) {
        const std::string paragon = profile->paragonInUse();
        if (auto portrait = BattleArt::ParagonPortrait(ParagonView(catalogue->GetParagonData(paragon), profile->GetParagonEquippedSkinID(paragon))))
            m_endOfBattleAssets.push_back(std::move(portrait));
    }
    const auto manager = CampaignManager::Get();
    // The opponent's portrait comes from the set-up's paragon instance; a battle without one
    // simply holds no portrait for it.
    if (manager && manager->combatInfo.opponentParagonInstance)
        if (auto portrait = BattleArt::ParagonPortrait(manager->combatInfo.opponentParagonInstance->GetCurrentParagonView()))
            m_endOfBattleAssets.push_back(std::move(portrait));
}

// `FinishGame` starts this after the settlement, so the save a second later includes the progress
// and rewards settled there.
Engine::Routine MainCombatBehaviour::DelayedSave() {
    auto wait = Engine::WaitForSeconds(1.0f);
    co_yield wait;
    if (Hexling::Core::Serialization::VuSaveSystem::exists()) Hexling::Core::Serialization::VuSaveSystem::instance()->Save();
}

// The engine outlives the outcome by half a second and is then disposed and released. The win/lose
// screen may still be up at that point, so code running during the presentation must expect
// `combatInstance()` to return null.
Engine::Routine MainCombatBehaviour::DelayedCleanup() {
    auto wait = Engine::WaitForSeconds(0.5f);
    co_yield wait;
    if (m_combatInstance) m_combatInstance->Dispose();
    m_combatInstance.reset();
}

GachaResultPopupAnimationData MainCombatBehaviour::CreateGachaponAnimation(const Rewards& rewards, const std::string& headerTextID) {
    // Empty rewards give default data and leave the reward manager's last result untouched.
    if (rewards.empty()) return {};
    RewardManager::ClearLast();
    return RewardManager::ConstructGachaponRewardAnimation(&rewards, true, false, FrontendText::Localize(headerTextID));
}

// Without a UI manager the result is an empty handle, not null, so the caller can use it without a
// test. Null `rewards` means the screen lists none.
Pemble::Unity::UI::VuUIHandleOf<WinLoseScreen> MainCombatBehaviour::SpawnWinLoseScreen(bool playerWon, const Rewards* rewards) {
    const auto ui = VuUIManager::Get();
    if (!ui) return std::make_shared<Pemble::Unity::UI::VuUIHandle<WinLoseScreen>>();
    Hexling::Core::EventParamsInfo arguments;
    arguments.Set(WinLoseScreen::ARG_IS_WIN, playerWon);
    arguments.Set(WinLoseScreen::ARG_REWARDS, rewards ? *rewards : Rewards{});
    return ui->Spawn<WinLoseScreen>("ui_win_lose_screen", arguments);
}

Engine::Routine MainCombatBehaviour::PresentEndOfBattleFlow(bool playerWon, Rewards missionRewards, Rewards campaignRewards, Rewards pityRewards) {
    const auto manager = CampaignManager::Get();
    const bool isPvp = manager && manager->combatInfo.combatType == CombatType::PVP;
    std::vector<GachaResultPopupAnimationData> animations;
    // Points into this coroutine's own parameters, which live as long as its frame. It stays null
    // for a campaign win, whose rewards go to the reveal instead; a PvP win shows the mission
    // rewards on the screen, a loss the pity rewards.
    const Rewards* shown = nullptr;
    if (playerWon) {
        if (!missionRewards.empty()) {
            if (isPvp) shown = &missionRewards;
            else animations.push_back(CreateGachaponAnimation(missionRewards, "mission_completed_title"));
        }
        if (!campaignRewards.empty()) animations.push_back(CreateGachaponAnimation(campaignRewards, "campaign_completed_title"));
    } else {
        shown = &pityRewards;
    }
    StartCoroutine(AnimateOutProfilesContainer(), "MainCombatBehaviour.AnimateOutProfilesContainer");
    auto screen = SpawnWinLoseScreen(playerWon, shown);
    auto screenGone = screen->yieldUntilTerminating();
    co_yield screenGone;
    // Read only after the screen has gone, when the player's choice is final. No entity counts as
    // no replay.
    const bool replay = screen->entity() != nullptr && screen->entity()->shouldReplay;

    if (const auto ui = VuUIManager::Get()) {
        Hexling::Core::EventParamsInfo arguments;
        arguments.Set("ANIMATION_DATA", animations);
        auto reveal = ui->Spawn("ui_gacha_result_popup", arguments);
        auto revealGone = reveal->yieldUntilTerminating();
        co_yield revealGone;
    }

    if (replay && manager) {
        // The replay reuses the set-up still held by the manager, so its start time is renewed
        // first.
        manager->combatInfo.combatActualStartTime = Hexling::Core::DateTime::Now();
        // A scripted deck plays in its fixed order again.
        std::size_t i = 0;
        for (auto* deck : {manager->combatInfo.playerDeck.get(), manager->combatInfo.opponentDeck.get()})
            if (deck != nullptr && i < m_ordersFixed.size()) deck->isOrderFixed = m_ordersFixed[i++];
        // When the battle scene cannot be entered, the flow falls through to the main loading
        // screen, so the player is not left in the finished battle.
        if (MainScene::GoPVE(true)) co_return;
    } else if (const auto profile = PlayerInfo::Get(); profile && manager) {
        // The campaign builds every bypass battle as a campaign battle.
        if (const auto bypass = std::static_pointer_cast<CampaignCombatInfo>(profile->GetMainMenuBypassCombatInfo())) {
            // The waiting battle's set-up is copied over the finished one, so `combatInfo` no
            // longer describes the battle just played; `isPvp` was read at the top for that one.
            manager->combatInfo = *bypass;
            if (MainScene::GoPVE(true)) co_return;
        }
    }

    Hexling::Core::EventParamsInfo arguments;
    // The map is passed on only for a campaign battle with a story whose map is found; otherwise
    // the loading screen gets no "mapID".
    if (!isPvp && manager && manager->combatInfo.story) {
        if (const auto* map = manager->GetMapWithStoryId(manager->combatInfo.story->id)) arguments.Set("mapID", map->id);
    }
    if (const auto ui = VuUIManager::Get()) ui->Spawn("ui_main_loading_screen", arguments);
}

}  // namespace Zeph
