/*
 * Fills an opponent tile from one record and carries its fight request from click to answer.
 * Initialize stores the record, paints the tile and registers the listeners; until it has run,
 * StartBattle refuses. StartBattle sends the request and then dispatches EVENT_BATTLE_SELECTED,
 * which puts the listening tiles into waiting through FightSelected. ReceivedResponse, or the ad
 * popup seen by WatchForAdPopup, brings them back to idle. The win reward is worked out by static
 * methods from PlayerRanking's state alone, so it needs no tile.
 */
#include "pvp/ui/VersusEntry.h"

#include <algorithm>
#include <cctype>

#include "cards/CharacterManager.h"
#include "cards/ParagonData.h"
#include "core/base/VuLogger.h"
#include "core/events/VuEvents.h"
#include "profile/PlayerInfo.h"
#include "pvp/PvpBattleEnd.h"
#include "pvp/ranking/PlayerRanking.h"
#include "rewards/ui/RewardWidget.h"
#include "rewards/ui/UiTools.h"
#include "rules/tuning/VuStaticVariables.h"
#include "engine/scene/SceneObject.h"
#include "ui/manager/VuUIManager.h"
#include "ui/widgets/VuRenderTools.h"

namespace Zeph {

namespace UT = UiTools;
using Hexling::Core::VuEvents;
using Hexling::Core::VuReward;
using Pemble::Unity::UI::VuUIManager;

namespace {

// The fallback covers both a missing table and a key that TryGetInt does not deliver.
int TuningInt(const char* key, int fallback) {
    auto table = Pemble::Core::VuStaticVariables::instance();
    std::int32_t value = fallback;
    return table && table->TryGetInt(key, value, fallback) ? value : fallback;
}

void SetButtonWaiting(const Engine::Ref<Engine::UI::Button>& button, const Engine::Ref<Engine::UI::Image>& image, bool waiting) {
    if (auto* b = button.Get()) b->SetInteractable(!waiting);
    Pemble::Unity::UI::VuImageTools::SetGraphicSaturation(image.Get(), !waiting, false);
}

}  // namespace

void VersusEntry::Awake() {
    VuBaseMonoBehaviour::Awake();
    if (auto* button = fightButton.Get()) {
        // The handler holds a Ref and resolves it at click time, so a click that outlives the tile
        // does nothing.
        const Engine::Ref<VersusEntry> self(this);
        m_click = button->onClick.Connect([self] {
            if (auto* tile = self.Get()) tile->StartBattle();
        });
    }
}

void VersusEntry::OnDestroy() {
    // The listeners capture a raw this, so they must be gone before the tile is.
    VuEvents::RemoveListener(*this);
    m_click = {};
    VuBaseMonoBehaviour::OnDestroy();
}

std::optional<VuReward> VersusEntry::WinReward() { return WinRewardInLeague(PlayerRanking::Get().leagueInfo.league); }

std::optional<VuReward> VersusEntry::WinRewardInLeague(int leagueIndex) {
    // The league state as it would stand in that league: the player's own progress in the
    // current one, none yet in another.
    PVPLeagueData league = PlayerRanking::Get().leagueInfo;
    // Compare before the next line overwrites the index. league is a local copy, so neither change
    // reaches PlayerRanking.
    if (leagueIndex != league.league) league.wins = 0;
    league.league = leagueIndex;
    const float multiplier = PvpBattleEnd::StreakMultiplier(PlayerRanking::Get().GetWinStreak());
    const auto entry = PvpBattleEnd::ChoosePerBattleEntry(league);
    if (!entry) {
        VuReward gold("Currency", "Soft", "0");
        // With a tuning value of 50 and a multiplier of 1.5 this gives 75.
        gold.SetQuantity(static_cast<double>(multiplier * static_cast<float>(TuningInt("pvpGoldDefault", 0))));
        return gold;
    }
    const auto& rewards = league.perBattleRewards[*entry].reward;
    // An entry without rewards yields nothing, and Initialize then hides the reward widget.
    if (rewards.empty()) return std::nullopt;
    VuReward reward = rewards.front();
    const double quantity = reward.Quantity();
    // Only NaN differs from itself: a quantity that is no number leaves the reward unscaled.
    if (!(quantity == quantity)) return reward;
    reward.SetQuantity(static_cast<double>(multiplier * static_cast<float>(quantity)));
    return reward;
}

void VersusEntry::Initialize(const Server::PVPOpponent& shown) {
    opponent = shown;
    UT::SetText(honorLabel, UT::FormatN0(TuningInt("challenge_minimum_point", 0)));
    auto catalogue = CharacterManager::Get();
    paragon = catalogue ? catalogue->GetParagonData(opponent.paragonID) : nullptr;
    UT::SetText(deckPower, UT::FormatN0(opponent.powerLevel));
    const auto profile = PlayerInfo::Get();
    if (deckPowerObj.Get()) UT::SetActive(deckPowerObj, profile && profile->showDeckPower);
    // A player's chosen name is plain text.
    if (auto* label = opponentNameLabel.Get(); label && !opponent.opponentName.empty()) {
        // Markup typed into a name then shows as typed. An empty name leaves the label as it was.
        label->supportRichText = false;
        label->setText(opponent.opponentName);
    }
    if (rewardWidget.Get()) {
        const auto reward = WinReward();
        UT::SetActive(rewardWidget, reward.has_value());
        if (reward) rewardWidget.Get()->Initialize(*reward);
    }
    if (background.Get() && paragon && catalogue) {
        const Engine::Ref<VersusEntry> self(this);
        catalogue->LoadParagonImage(ParagonView(paragon, opponent.paragonSkinID), [self](std::shared_ptr<Engine::Sprite> sprite) {
            if (auto* tile = self.Get()) UT::SetSprite(tile->background, sprite);
        });
    }
    if (!opponent.avatarID.empty() && catalogue) UT::SetSprite(avatar, catalogue->LoadPlayerAvatar(opponent.avatarID));
    for (const auto& object : objectsToTurnOnWhenInitialized) UT::SetActive(object, true);
    // The screen may fill the same tile again after a refresh; a second registration would run
    // each handler twice per event.
    if (!m_listening) {
        m_listening = true;
        VuEvents::RegisterEventListener(PlayerRanking::EVENT_ENTER_PVP_MATCH, *this, [this] { ReceivedResponse(); });
        VuEvents::RegisterEventListener(PlayerRanking::EVENT_RANKING_ERROR, *this, [this] { ReceivedResponse(); });
        VuEvents::RegisterEventListener(EVENT_BATTLE_SELECTED, *this, [this] { FightSelected(); });
    }
    m_initialized = true;
}

// Only the space character is stripped, and only from a copy: "A B" is checked as "AB" and passes,
// while two spaces become empty and open the popup. A missing profile counts as no name.
bool PlayerIsNamedForPvp() {
    const auto profile = PlayerInfo::Get();
    std::string name = profile ? profile->playerName() : std::string();
    name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
    if (!name.empty()) return true;
    if (auto manager = VuUIManager::Get()) manager->Spawn("ui_change_name_popup");
    return false;
}

void VersusEntry::StartBattle() {
    // Stops a second request while one is out, and a click on a tile that holds no opponent yet.
    if (isWaitingForServerResponse || !m_initialized) return;
    if (!PlayerIsNamedForPvp()) return;
    PlayerRanking::Get().DoEnterPVP(opponent.playFabID, false);
    VuEvents::DispatchEvent(EVENT_BATTLE_SELECTED);
    isWaitingForServerResponse = true;
    if (auto* button = fightButton.Get()) button->SetInteractable(false);
}

void VersusEntry::FightSelected() {
    isWaitingForServerResponse = true;
    UT::SetText(loadingLabel, UT::Translate("pvp_loading_button_label"));
    SetButtonWaiting(fightButton, buttonImage, true);
    // The old watch ends first, so a tile runs at most one.
    if (m_adWatch) StopCoroutine(m_adWatch);
    m_adWatch = StartCoroutine(WatchForAdPopup());
}

void VersusEntry::ReceivedResponse() {
    isWaitingForServerResponse = false;
    UT::SetText(loadingLabel, UT::Translate("versus_battle_button"));
    SetButtonWaiting(fightButton, buttonImage, false);
    if (m_adWatch) StopCoroutine(m_adWatch);
    m_adWatch = {};
}

// Looks once per frame and ends when the popup is up or the waiting flag has been cleared
// elsewhere. The popup is tested first because it must itself return the tile to idle.
Engine::Routine VersusEntry::WatchForAdPopup() {
    while (true) {
        auto manager = VuUIManager::Get();
        if (manager && manager->IsIDSpawned("ui_pvp_ad_popup")) {
            isWaitingForServerResponse = false;
            UT::SetText(loadingLabel, UT::Translate("versus_battle_button"));
            SetButtonWaiting(fightButton, buttonImage, false);
            co_return;
        }
        if (!isWaitingForServerResponse) co_return;
        Engine::WaitForNextFrame frame;
        co_yield frame;
    }
}

}  // namespace Zeph
