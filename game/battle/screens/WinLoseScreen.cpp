/*
 * Fills the screen once from its spawn arguments, then leaves it to two buttons. BeginInitialize
 * switches the banners and notices for the outcome, fills the reward list or the pity label, picks
 * a portrait and connects the buttons last. Both buttons end in Despawn; shouldReplay is the one
 * result left behind. Template references, managers and the profile are tested before use, so a
 * missing one costs its own part of the screen and not the rest.
 */
#include "battle/screens/WinLoseScreen.h"

#include <cmath>

#include "battle/BattleArt.h"
#include "campaign/CampaignManager.h"
#include "cards/CharacterManager.h"
#include "cards/ParagonInstance.h"
#include "core/events/VuEvents.h"
#include "core/reflection/TypeRegistry.h"
#include "core/unity/VuUnityImporter.h"
#include "frontend/FrontendText.h"
#include "profile/PlayerInfo.h"
#include "pvp/ranking/PlayerRanking.h"
#include "rewards/ui/RewardWidget.h"
#include "rewards/ui/UiTools.h"


namespace Zeph {

namespace {

// An empty reference is skipped, so a template may leave such an object out.
void Show(const Engine::Ref<Engine::SceneObject>& object, bool shown) {
    if (auto* o = object.Get()) o->SetActive(shown);
}

void ShowGraphicOf(const Engine::Ref<Engine::UI::Text>& text, bool shown) {
    if (auto* t = text.Get()) t->sceneObject()->SetActive(shown);
}

// A picture that does not load leaves the one shown.
void SetPortrait(const Engine::Ref<Engine::UI::Image>& image, const std::shared_ptr<Engine::Sprite>& sprite) {
    if (auto* i = image.Get(); i && sprite) i->setSprite(sprite);
}

}  // namespace

void WinLoseScreen::BeginInitialize() {
    VuUIEntityInstance::BeginInitialize();
    // Without the argument the screen shows a defeat.
    const bool won = arguments.GetParameter<bool>(ARG_IS_WIN, false);
    const Rewards rewards = arguments.GetParameter<Rewards>(ARG_REWARDS, Rewards{});
    // Tells a missing argument from an empty list, which the defaulted copy above cannot. The
    // setup methods take null for missing.
    const bool hasRewards = arguments.Get(ARG_REWARDS) != nullptr;
    Hexling::Core::VuEvents::DispatchEvent("eventPlayOneShot", std::string(won ? "BATTLE_PlayerVictory" : "BATTLE_PlayerDefeated"));
    SetupForWinState(won);
    if (won) {
        SetupRewards(hasRewards ? &rewards : nullptr);
        if (const auto profile = PlayerInfo::Get()) {
            const auto catalogue = CharacterManager::GetAsIs();
            const std::string paragon = profile->paragonInUse();
            if (catalogue) SetPortrait(winParagon, BattleArt::ParagonPortrait(ParagonView(catalogue->GetParagonData(paragon), profile->GetParagonEquippedSkinID(paragon))));
        }
    } else {
        SetupPityRewards(hasRewards ? &rewards : nullptr);
        const auto manager = CampaignManager::Get();
        if (manager && manager->combatInfo.opponentParagonInstance)
            SetPortrait(loseParagon, BattleArt::ParagonPortrait(manager->combatInfo.opponentParagonInstance->GetCurrentParagonView()));
    }
    // Subscriptions of an earlier run are dropped first, so the list holds just those made here.
    m_buttons.clear();
    if (auto* button = replayButton.Get()) m_buttons.push_back(button->onClick.Connect([this] { Replay(); }));
    if (auto* button = continueButton.Get()) m_buttons.push_back(button->onClick.Connect([this] { DespawnWithGacha(); }));
}

void WinLoseScreen::SetupForWinState(bool won) {
    Show(winBanner, won);
    Show(starBurst, won);
    Show(loseBanner, !won);
    const auto manager = CampaignManager::Get();
    const auto profile = PlayerInfo::Get();
    const bool isPvp = manager && manager->combatInfo.combatType == CombatType::PVP;
    const bool isChallenge = manager && manager->combatInfo.isChallenge;
    // Needs a streak of at least 1 still standing in the ranking when this runs; a lost challenge
    // does not show the notice.
    Show(brokenStreakObj, !won && isPvp && !isChallenge && PlayerRanking::Get().GetWinStreak() >= 1);
    // With no campaign manager or profile there is no replay. Energy of 0 hides the button, its
    // text, icon and cost together.
    const bool canReplay = !won && manager && manager->combatInfo.combatType == CombatType::PVE && profile && profile->Energy() > 0;
    if (auto* button = replayButton.Get()) button->sceneObject()->SetActive(canReplay);
    ShowGraphicOf(replayText, canReplay);
    Show(replayIcon, canReplay);
    ShowGraphicOf(replayCost, canReplay);
    Show(rewardLabel, won && isPvp);
}

void WinLoseScreen::SetupRewards(const Rewards* rewards) {
    auto* content = rewardContent.Get();
    if (!rewards || !content) return;
    for (const auto& reward : *rewards) {
        auto* entry = UiTools::Instantiate(winRewardEntry, content->sceneObject(), "WinLoseScreen");
        // Every entry uses the same template, so one failure ends the list.
        if (!entry) return;
        if (auto* widget = entry->GetComponent<RewardWidget>()) widget->Initialize(reward);
    }
}

void WinLoseScreen::SetupPityRewards(const Rewards* rewards) {
    // Just the first reward counts: a list of 50 and 20 shows 50. Null or empty gives 0, which
    // hides the pity object.
    const double gold = rewards && !rewards->empty() ? rewards->front().Quantity() : 0.0;
    // Keeps NaN and infinity out of the label.
    const bool shown = std::isfinite(gold) && gold > 0.0;
    Show(pityObject, shown);
    if (!shown) return;
    if (auto* label = pityGoldLabel.Get()) label->setText(FrontendText::Localize("pity_gold_label", {{"pityGold", gold}}));
}

void WinLoseScreen::Replay() {
    // Set before Despawn, so the answer is in place by the time the screen goes.
    shouldReplay = true;
    Despawn();
}

void WinLoseScreen::DespawnWithGacha() { Despawn(); }

void WinLoseScreen::DespawnWithoutGacha() { Despawn(); }

}  // namespace Zeph
