// The versus screen.
//   League names and colours   GetLeagueName, GetLeagueHexColor, GetLeagueBorderColor
//   Opening and closing        BeginInitialize, LateTerminate, the status handler
//   Opponents                  the query, its answer, the paid refresh and its cooldown
//   The fight's answer         EventValidBeginFight
//   League header              InitializeLeagueAndChest, InitializePerBattleRewards, league browsing
//   Timers and watchdogs       win streak, season countdown, shutdown ticker, the wait watchdogs
#include "pvp/ui/VersusScreen.h"

#include <algorithm>
#include <cmath>

#include "backend/client/VuPlayFabClient.h"
#include "campaign/ui/CampaignUiSeams.h"
#include "cards/CharacterManager.h"
#include "cards/ParagonData.h"
#include "core/base/HexlingConstants.h"
#include "core/base/VuLogger.h"
#include "core/events/VuEvents.h"
#include "core/text/VuTextTags.h"
#include "engine/frame/Time.h"
#include "engine/scene/SceneObject.h"
#include "profile/PlayerInfo.h"
#include "pvp/ranking/PlayerRanking.h"
#include "pvp/ranking/PvpOpponentBackend.h"
#include "pvp/ranking/PvpSeams.h"
#include "pvp/rewards/PvpRewardManager.h"
#include "pvp/ui/ChallengeTab.h"
#include "pvp/ui/LeaderboardPopup.h"
#include "pvp/ui/LeagueRewardPopup.h"
#include "pvp/ui/PvpRewardPopup.h"
#include "pvp/ui/VersusEntry.h"
#include "rewards/ui/RewardBundles.h"
#include "rewards/ui/RewardWidget.h"
#include "rewards/ui/UiTools.h"
#include "rules/tuning/VuStaticVariables.h"
#include "ui/manager/VuUIManager.h"
#include "ui/widgets/VuRenderTools.h"

namespace Zeph {

namespace UT = UiTools;
using Hexling::Core::DateTime;
using Hexling::Core::EventParamsInfo;
using Hexling::Core::VuEvents;
using Hexling::Core::VuLogger;
using Hexling::Core::VuReward;
using Pemble::Unity::UI::VuUIManager;
using Server::ServerStatus;

namespace {

constexpr const char* kLog = "PVP";
constexpr const char* kBoxesBundle = "boxes/boxes";
constexpr const char* kVersusSheet = "@Art/UI/Versus";

int TuningInt(const char* key, int fallback) {
    auto table = Pemble::Core::VuStaticVariables::instance();
    std::int32_t value = fallback;
    return table && table->TryGetInt(key, value, fallback) ? value : fallback;
}

// Five stages make one league group: 0 to 4 give 0, 7 gives 1, 24 gives 4. A negative league
// counts as group 0, which keeps the result usable as an index.
int LeagueGroup(int totalLeague) { return std::max(0, totalLeague / 5); }

// Element `group` of a tuning list of HTML colours; the last one past its end, white when the
// list or the text is unreadable.
Engine::Color ColourOf(const char* key, int group) {
    auto table = Pemble::Core::VuStaticVariables::instance();
    const auto list = table ? table->GetStringList(key) : std::nullopt;
    if (!list || list->empty()) return Engine::Color::white();
    // With three colours and group 4 the index is min(4, 2) = 2, the last colour. The cast relies
    // on LeagueGroup never returning a negative number.
    const auto& text = (*list)[std::min<std::size_t>(static_cast<std::size_t>(group), list->size() - 1)];
    const auto colour = CardColor::FromHtml(text);
    if (!colour) return Engine::Color::white();
    return {colour->r, colour->g, colour->b, colour->a};
}

std::string Upper(const std::string& text) { return Hexling::Core::ToUpperText(text); }

void Recolour(const Engine::Ref<Engine::UI::Image>& image, const Engine::Color& colour) {
    if (auto* i = image.Get()) i->setColor(colour);
}

// Points at the object Get returns by reference, so callers need no null check.
PlayerRanking* Ranking() { return &PlayerRanking::Get(); }

bool Online() { return Ranking()->pvpServerStatus() == ServerStatus::online; }

}  // namespace

// ---- league names and colours ----

std::string VersusScreen::GetLeagueName(int totalLeague) {
    static const char* const keys[] = {"league_bronze", "league_silver", "league_gold", "league_platinum", "league_diamond"};
    const int group = LeagueGroup(totalLeague);
    // League 25 and above falls in group 5 or higher, past the key list, and gets an empty name.
    return group <= 4 ? UT::Translate(keys[group]) : std::string();
}

Engine::Color VersusScreen::GetLeagueHexColor(int totalLeague) { return ColourOf("leagueHexColors", LeagueGroup(totalLeague)); }
Engine::Color VersusScreen::GetLeagueBorderColor(int totalLeague) { return ColourOf("leagueBorderColors", LeagueGroup(totalLeague)); }

// Reads back the label UpdateTimer writes, so the text is only as fresh as the last season-end
// event.
std::string VersusScreen::GetSeasonTimer() const { return timeOfRankLeft.Get() ? timeOfRankLeft.Get()->text() : std::string(); }

// ---- opening and closing ----

void VersusScreen::Bind(const Engine::Ref<Engine::UI::Button>& button, void (VersusScreen::*action)()) {
    // A button the template leaves out is skipped. The subscription lives in m_subscriptions until
    // LateTerminate clears the list, and the click resolves the screen through a Ref.
    auto* b = button.Get();
    if (!b) return;
    const Engine::Ref<VersusScreen> self(this);
    m_subscriptions.push_back(b->onClick.Connect([self, action] {
        if (auto* screen = self.Get()) (screen->*action)();
    }));
}

void VersusScreen::BeginInitialize() {
    VuUIEntityInstance::BeginInitialize();
    // Starting point for the secondsSinceStart value sent with EVENT_LOAD_COMPLETED.
    timeCreated = DateTime::Now();
    Ranking()->ResetRetriesCounter();
    VuEvents::DispatchEvent(EVENT_ENTERING);
    VuEvents::RegisterEventListener(PlayerRanking::EVENT_LEAGUE_REWARD_INFO, *this, [this] {
        // A new league answer restarts the watchdog; the old one must not close the wait popup on
        // its earlier deadline.
        if (m_loadWatchdog) StopCoroutine(m_loadWatchdog);
        m_loadWatchdog = StartCoroutine(FuncRefreshRank());
        // This call can switch stageReward on and InitializeLeagueAndChest can switch it off for a
        // league or win count past the limit, so the header goes second and has the last word.
        InitializePerBattleRewards();
        InitializeLeagueAndChest();
    });
    VuEvents::RegisterEventListener(PlayerRanking::EVENT_WINS_PER_STAGE, *this, [this] { InitializeLeagueAndChest(); });
    VuEvents::RegisterEventListener(PlayerRanking::EVENT_PER_MATCH_REWARDS, *this, [this] { InitializePerBattleRewards(); });
    VuEvents::RegisterEventListener(PlayerRanking::EVENT_SEASONS_ENDS, *this, [this](const EventParamsInfo& p) { UpdateTimer(p); });
    VuEvents::RegisterEventListener(PlayerRanking::EVENT_EOS_REWARDS_FOR_STAGE, *this, [this](const EventParamsInfo& p) { EosRewardsEvent(p); });
    VuEvents::RegisterEventListener(PlayerRanking::EVENT_ENTER_PVP_MATCH, *this, [this](const EventParamsInfo& p) { EventValidBeginFight(p); });
    // A failed ranking call brings no regular answer, so the wait popup is closed here.
    VuEvents::RegisterEventListener(PlayerRanking::EVENT_RANKING_ERROR, *this, [this] { DespawnWait(); });
    VuEvents::RegisterEventListener("changeName", *this, [] {
        if (auto manager = VuUIManager::Get()) manager->Spawn("ui_change_name_popup");
    });
    for (const auto& category : categories) {
        if (auto* button = category.button.Get()) {
            const Engine::Ref<VersusScreen> self(this);
            // The closure keeps its own copy of the name and does not depend on the categories
            // list staying in place.
            const std::string name = category.name;
            m_subscriptions.push_back(button->onClick.Connect([self, name] {
                if (auto* screen = self.Get()) screen->OpenCategory(name);
            }));
        }
    }
    Bind(refreshButton, &VersusScreen::RefreshOpponents);
    Bind(nextLeagueButton, &VersusScreen::NextLeague);
    Bind(prevLeagueButton, &VersusScreen::PrevLeague);
    Bind(nextEosLeagueButton, &VersusScreen::NextEosLeague);
    Bind(prevEosLeagueButton, &VersusScreen::PrevEosLeague);
    Bind(leagueRewardsButton, &VersusScreen::SpawnLeagueRewardPopup);
    Bind(eosRewardsButton, &VersusScreen::SpawnEOSRewardPopup);
    Bind(leaderboardButton, &VersusScreen::SpawLeaderboardPopup);
    Bind(rankRewardsButton, &VersusScreen::SpawnRankRewardPopup);
    // Tiles stay hidden until OnServerResponse has a fightable opponent for the first one.
    for (const auto& tile : preLoadedVersusEntries) UT::SetActive(tile, false);
    UT::SetActive(myLeaderboardEntry, false);
    CleanupTicker();

    // Stays up until an opponent is shown, a call fails or one of the watchdogs closes it.
    SpawnWait();
    versusFinishLoading = false;
    const Engine::Ref<VersusScreen> self(this);
    // Opponents are not asked for here: OnServerStatusRefreshed does that once the status is known
    // to be online.
    Ranking()->RefreshServerStatus([self] {
        if (auto* screen = self.Get()) screen->OnServerStatusRefreshed();
    });
    StartCoroutine(CheckForFreezes());
    // When set, the challenges tab opens once the status is online, and EVENT_LOAD_COMPLETED is
    // not sent.
    isReturningFromChallenge = arguments.GetParameter<bool>(ARG_IS_FROM_CHALLENGE, false);
    if (auto* adWatch = PvpSeams::adWatch().get()) adWatch->GetStatus(false);
    // Draws the header from whatever the ranking holds now; the events registered above redraw it
    // as answers come in.
    InitializeLeagueAndChest();
    StartCoroutine(WaitToActivateDeckSelector());
    StartCoroutine(WaitForCallbackCachedLeaderboard());
}

void VersusScreen::LateTerminate() {
    // The event handlers capture a raw this, so they go before the rest of the teardown.
    VuEvents::RemoveListener(*this);
    m_subscriptions.clear();
    VuUIEntityInstance::LateTerminate();
    VuEvents::DispatchEvent(EVENT_LEAVING);
    if (auto* adWatch = PvpSeams::adWatch().get()) adWatch->GetStatus(false);
    // Coroutines stop before the wait popup is closed, because WinStreakTimer could otherwise open
    // it again.
    StopAllCoroutines();
    DespawnWait();
    if (auto* tab = challengeTab.Get()) tab->CloseWait();
    if (auto* scene = CampaignUiSeams::mainScene().get()) {
        scene->DeactivateDeckSelectionButton();
        scene->ShowMainMenu();   // the menu comes back unless a battle or another screen of its kind took its place
    }
}

void VersusScreen::OnServerStatusRefreshed() {
    const auto status = Ranking()->pvpServerStatus();
    // Must be set before OpenCategory below, which returns at once while this flag is false.
    m_statusOnline = status == ServerStatus::online;
    // Any status but online ends the opening here: the reason is shown and no opponents are
    // requested.
    if (!m_statusOnline) {
        HandleBadServerStatus(static_cast<int>(status));
        DespawnWait();
        return;
    }
    if (isReturningFromChallenge) OpenCategory(CHALLENGES_TAB);
    // League browsing starts from the player's own league.
    currentLeague = Ranking()->leagueInfo.league;
    Ranking()->GetWhenSeasonEnds();
    Ranking()->GetEndOfSeasonLeagueRewardsFor(Ranking()->leagueInfo.league);
    QueryOpponents(false);
    // Falling short of the preferred version only shows the ticker, and the screen stays usable.
    // The minimum version, checked in OnServerResponse, is the one that hides it. A ticker already
    // showing is not replaced.
    const auto& preferred = Ranking()->serverPreferredGameVersion();
    if (!isTickerVisible && preferred && Hexling::Core::HexlingConstants::gameVersion() < *preferred)
        SetupTicker("versus_status_version_too_old_soft", [] {
            PlayerInfo::ViewAppInStore();
        });
    UT::SetActive(mainContainer, true);
}

// Takes the status as a number. One that matches none of the cases below keeps the maintenance
// text, so a new status needs its own branch to get its own message.
void VersusScreen::HandleBadServerStatus(int status) {
    const char* key = "server_down_reason_maintenance";
    if (status == static_cast<int>(ServerStatus::deviceOffline)) key = "versus_status_failed";
    else if (status == static_cast<int>(ServerStatus::deviceBanned)) key = "playfab_banned_desc";
    else if (status == static_cast<int>(ServerStatus::gameOutOfDate)) key = "versus_status_version_too_old";
    UT::SetText(connectionStatusLabel, UT::Translate(key));
    UT::SetActive(connectionStatusLabel, true);
    UT::SetActive(mainContainer, false);
    for (const auto& tile : preLoadedVersusEntries) UT::SetActive(tile, false);
}

// ---- opponents ----

void VersusScreen::QueryOpponents(bool forceNew) {
    auto catalogue = CharacterManager::Get();
    if (!catalogue) {
        // Without a catalogue there is nothing to wait for, so the query is answered at once as a
        // failed one. That path shows the connection message and closes the wait popup.
        OnServerResponse(std::nullopt, std::nullopt, VuReward());
        return;
    }
    ++m_opponentQueries;
    // Raised before the coroutine starts, so that an answer arriving immediately clears it and is
    // not overwritten afterwards.
    m_queryInFlight = true;
    const Engine::Ref<VersusScreen> self(this);
    StartCoroutine(catalogue->GetPVPOpponentsAsync(
        [self](const std::optional<Hexling::Core::Version>& minimum, const std::optional<std::vector<Server::PVPOpponent>>& opponents,
               const VuReward& shard) {
            if (auto* screen = self.Get()) screen->OnServerResponse(minimum, opponents, shard);
        },
        forceNew, false));
}

// A message already shown (an out-of-date game, say) stays; otherwise the connection message.
void VersusScreen::WithdrawTiles() {
    if (!(connectionStatusLabel.Get() && connectionStatusLabel.Get()->sceneObject()->activeSelf())) {
        UT::SetText(connectionStatusLabel, UT::Translate("versus_status_failed"));
        UT::SetActive(connectionStatusLabel, true);
    }
    for (const auto& tile : preLoadedVersusEntries) UT::SetActive(tile, false);
    UT::SetActive(mainContainer, false);
}

void VersusScreen::OnServerResponse(const std::optional<Hexling::Core::Version>& minimumVersion,
                                    const std::optional<std::vector<Server::PVPOpponent>>& opponents, const VuReward& shard) {
    // Cleared first, because QueryOpponents below may raise it again. If it is up at the end, a
    // follow-up query is running and the tiles, the price and the wait popup are left to its
    // answer.
    m_queryInFlight = false;
    bool streakStart = true;
    bool shown = false;
    // The version check comes before the opponents are looked at: a game below the minimum shows
    // none, even when the answer carries some.
    if (minimumVersion && Hexling::Core::HexlingConstants::gameVersion() < *minimumVersion) {
        HandleBadServerStatus(static_cast<int>(ServerStatus::gameOutOfDate));
    } else if (!opponents || opponents->empty()) {
        // A missing list and an empty one are treated alike, as a failed connection.
        HandleBadServerStatus(static_cast<int>(ServerStatus::deviceOffline));
    } else {
        // Every answer with opponents counts as a try; the count is reset as soon as one of them
        // can be fought.
        Ranking()->IncreaseRetriesCount();
        bool unfightable = false;
        for (std::size_t i = 0; i < opponents->size(); ++i) {
            const auto& opponent = (*opponents)[i];
            if (opponent.CanVerseOpponent()) {
                // The first fightable opponent goes to the first tile, whatever its place in the
                // answer. If opponent 0 is refused and 1 accepted, tile 0 is hidden in the first
                // round and shown again with opponent 1 in the second.
                if (auto* tile = preLoadedVersusEntries.empty() ? nullptr : preLoadedVersusEntries.front().Get()) {
                    UT::SetActive(preLoadedVersusEntries.front(), true);
                    tile->Initialize(opponent);
                }
                auto catalogue = CharacterManager::Get();
                // The shard's item is looked up as a paragon id. An empty or unknown one leaves
                // the shard box id and the shard image unchanged.
                const auto paragon = catalogue && !shard.Item.empty() ? catalogue->GetParagonData(shard.Item) : nullptr;
                if (paragon) {
                    if (auto rewards = PvpRewardManager::Get()) rewards->currentParagonShardBoxID = paragon->gachaponPoolID();
                    const Engine::Ref<VersusScreen> self(this);
                    catalogue->LoadParagonShardImage(paragon->defaultParagonView(), [self](std::shared_ptr<Engine::Sprite> sprite) {
                        if (auto* screen = self.Get()) UT::SetSprite(screen->shardImage, sprite);
                    });
                }
                UT::SetActive(connectionStatusLabel, false);
                UT::SetActive(mainContainer, true);
                Ranking()->ResetRetriesCounter();
                // Tells FuncRefreshRank that the load is done, so it ends without touching the
                // wait popup.
                versusFinishLoading = true;
                DespawnWait();
                shown = true;
                // One opponent is enough; the rest of the answer is not examined.
                break;
            }
            VuLogger::LogWarning(kLog, "Opponent '" + (opponent.opponentName.empty() ? std::string("?") : opponent.opponentName) + ", " +
                                           opponent.playFabID + "' is not fightable");
            if (i < preLoadedVersusEntries.size()) UT::SetActive(preLoadedVersusEntries[i], false);
            unfightable = true;
        }
        if (!shown && unfightable) {
            // One new query for the whole answer, however many of its opponents could not be fought.
            UT::SetActive(mainContainer, false);
            UT::SetText(connectionStatusLabel, UT::Translate("pvp_no_opponents_found"));
            UT::SetActive(connectionStatusLabel, true);
            Ranking()->IncreaseRetriesCount();
            // The streak countdown is left to the answer of the new query.
            streakStart = false;
            // Raises m_queryInFlight again unless the answer comes at once, so a pending refresh
            // price carries over to the new answer instead of being dropped below.
            QueryOpponents(true);
        }
        // Hides the tiles beyond the answer, from the last down. With three tiles and one opponent
        // it hides 2, then 1, and stops. The first tile is never touched, and testing before the
        // decrement keeps the unsigned index from wrapping inside the body.
        for (std::size_t i = preLoadedVersusEntries.size(); i-- > std::max<std::size_t>(1, opponents->size());)
            UT::SetActive(preLoadedVersusEntries[i], false);
    }
    if (shown) {
        // A refresh is paid for only now that an opponent is on screen. A price of 500 is booked
        // as -500.
        if (m_refreshPrice > 0) {
            if (auto profile = PlayerInfo::Get(); profile && profile->SecureWallet)
                profile->SecureWallet->ImposeAddNegativeCurrency(CurrencyType::Soft, -static_cast<double>(m_refreshPrice));
            // Cleared so that later queries which are free, such as the one after a lost streak,
            // charge nothing.
            m_refreshPrice = 0;
        }
        if (!isReturningFromChallenge)
            VuEvents::DispatchEventWithNamedParameters(EVENT_LOAD_COMPLETED, std::string("secondsSinceStart"),
                                                       static_cast<float>((DateTime::Now() - timeCreated).TotalSeconds()));
    } else if (!m_queryInFlight) {
        m_refreshPrice = 0;   // no opponent came: the refresh is not charged
        // Keeps the reason HandleBadServerStatus has just put up, since a visible message is not
        // replaced.
        WithdrawTiles();
        DespawnWait();
    }
    // Failed answers start the countdown too. The handle check keeps repeated answers from running
    // several side by side.
    if (streakStart && !m_winStreakTimerHandle) m_winStreakTimerHandle = StartCoroutine(WinStreakTimer());
}

void VersusScreen::RefreshOpponents() {
    const int cost = TuningInt("pvpRefreshGoldCost", 0);
    const auto profile = PlayerInfo::Get();
    // A balance equal to the cost is enough: with a cost of 100, 100 passes and 99 opens the
    // popup.
    if (!profile || profile->SoftCurrency() < cost) {
        EventParamsInfo args;
        args.Set("title", UT::Translate("league_refresh_fail_title"));
        args.Set("description", UT::Translate("league_refresh_fail_desc"));
        if (auto manager = VuUIManager::Get()) manager->Spawn("ui_simple_okay_popup", args);
        return;
    }
    // One query at a time; a second would overwrite the price that the first still has to settle.
    if (m_queryInFlight) return;
    SpawnWait();
    // Set before the query, because without a catalogue QueryOpponents answers at once and that
    // answer must find the price and drop it. Nothing is taken from the wallet here.
    m_refreshPrice = cost;
    QueryOpponents(true);
    // The cooldown runs from the click, whether or not the query brings an opponent.
    StartCoroutine(DelayRefresh());
}

// Greys out and locks the refresh button, counts down in the price label, then restores price,
// icon and button. The button is locked one frame after the click, so until then only
// m_queryInFlight holds off a second refresh.
Engine::Routine VersusScreen::DelayRefresh() {
    Engine::WaitForNextFrame frame;
    co_yield frame;
    Pemble::Unity::UI::VuImageTools::SetGraphicSaturation(refreshButton.Get() ? refreshButton.Get()->targetGraphic.Get() : nullptr, false, false);
    if (auto* b = refreshButton.Get()) b->SetInteractable(false);
    float timer = REFRESH_COOLDOWN_SECONDS;
    while (timer > 0.0f) {
        timer -= Engine::Time::deltaTime();
        // The last step usually takes the timer below zero, hence the clamp. A remaining 2.6
        // seconds shows as 3.
        UT::SetText(refreshCost, UT::FormatN0(std::round(std::max(0.0f, timer))));
        // The icon belongs to the price and stays hidden while the label shows seconds.
        UT::SetActive(refreshImage, false);
        Engine::WaitForNextFrame next;
        co_yield next;
    }
    // Reads the cost again, so a tuning value changed during the cooldown shows up here.
    UT::SetText(refreshCost, Upper(UT::Translate("generic_amount", {}, {{"quantity", TuningInt("pvpRefreshGoldCost", 0)}})));
    UT::SetActive(refreshImage, true);
    if (auto* b = refreshButton.Get()) b->SetInteractable(true);
    Pemble::Unity::UI::VuImageTools::SetGraphicSaturation(refreshButton.Get() ? refreshButton.Get()->targetGraphic.Get() : nullptr, true, false);
}

// ---- the fight's answer ----

void VersusScreen::EventValidBeginFight(const EventParamsInfo& parameters) {
    // Parameter 0 says whether the match may start; an event without it counts as a refusal.
    const bool allowed = parameters.GetParameter<bool>(0, false);
    DespawnWait();
    auto manager = VuUIManager::Get();
    if (!allowed) {
        // The tiles look for this popup too: WatchForAdPopup returns them to idle when it appears.
        if (manager) manager->Spawn("ui_pvp_ad_popup");
        VuEvents::DispatchEventWithNamedParameters("failedToEnterCombatBecauseNoEnergy", std::string("currency"), std::string("PVPEnergy"));
        return;
    }
    auto& ranking = *Ranking();
    if (ranking.GetPvpType()) {
        // A challenge: the opponent is the one the challenge popup shows.
        auto handle = manager ? manager->GetHandleForID(ChallengeInfoPopup::PROTOTYPE_ID) : nullptr;
        // A closed popup or an entity of another type gives null and is handled below like a
        // missing one.
        auto* popup = handle && handle->isAlive() ? dynamic_cast<ChallengeInfoPopup*>(handle->entity()) : nullptr;
        // The popup may meanwhile show someone else; the fight starts only against the opponent
        // the request was sent for.
        if (!popup || popup->opponent.playFabID != ranking.GetLastOpponent()) {
            VuLogger::LogWarning(kLog, "[VersusScreen] The entered challenge's opponent is not on the challenge popup");
            return;
        }
        // Copied before the popup is despawned, since the original belongs to the popup.
        const auto opponent = popup->opponent;
        manager->DespawnID(ChallengeInfoPopup::PROTOTYPE_ID);
        // As with an ordinary match, PlayingPVP is reported only when the fight call returns true.
        if (PvpOpponentBackend::FightChallenge(opponent)) ranking.PlayingPVP(ranking.GetLastOpponent(), true);
        return;
    }
    // An ordinary match was entered, so a challenge popup still open is closed before the battle.
    if (manager && manager->IsIDSpawned(ChallengeInfoPopup::PROTOTYPE_ID)) manager->DespawnID(ChallengeInfoPopup::PROTOTYPE_ID);
    const VersusEntry* tile = nullptr;
    // Tiles that were never filled are skipped, so an empty default record cannot match. The id
    // must be that of the opponent last asked for.
    for (const auto& entry : preLoadedVersusEntries)
        if (auto* t = entry.Get(); t && t->initialized() && t->opponent.playFabID == ranking.GetLastOpponent()) tile = t;
    if (!tile) {
        VuLogger::LogWarning(kLog, "[VersusScreen] The entered match's opponent is not on this screen");
        return;
    }
    // The backend hears that the match is played only once the main scene took the battle.
    if (PvpOpponentBackend::Fight(tile->opponent)) ranking.PlayingPVP(ranking.GetLastOpponent(), ranking.GetPvpType());
}

// ---- tabs and league browsing ----

void VersusScreen::OpenCategory(const std::string& name) {
    // Tabs stay shut until OnServerStatusRefreshed has found the status online.
    if (!m_statusOnline) return;
    if (!name.empty() && name != currentTab) currentTab = name;
    for (const auto& category : categories) {
        const bool open = category.name == name;
        // Alpha hides only the canvas group; the objects a tab owns are switched separately below.
        if (auto* group = category.tabCanvasGroup.Get()) group->alpha = open ? 1.0f : 0.0f;
        for (const auto& object : category.activeGameObjects) UT::SetActive(object, open);
    }
    if (!m_ownRowShown) UT::SetActive(myLeaderboardEntry, false);   // a tab shows the player's row only once it is filled
    VuEvents::DispatchEvent(EVENT_CATEGORY_CHANGED);
    // The challenge list is requested each time this tab is opened, including when it is already
    // the current one.
    if (name == CHALLENGES_TAB)
        if (auto* tab = challengeTab.Get()) tab->GetChallengeList();
}

void VersusScreen::NextLeague() {
    // Steps a whole group and keeps the stage: 3 becomes 8. The clamp stops at HIGHEST_LEAGUE,
    // where the stage can change.
    currentLeague = std::clamp(currentLeague + 5, 0, HIGHEST_LEAGUE);
    InitializeLeagueAndChest();
}

void VersusScreen::PrevLeague() {
    // Going down from 3 gives -2, which is clamped to 0.
    currentLeague = std::clamp(currentLeague - 5, 0, HIGHEST_LEAGUE);
    InitializeLeagueAndChest();
}

void VersusScreen::OnEosTabClicked() {
    if (Online()) currentEosLeague = Ranking()->leagueInfo.league;
}

void VersusScreen::NextEosLeague() {
    // Must change before the request goes out, because EosRewardsEvent compares the answer with
    // this value. The wait popup opened below is closed by that handler.
    currentEosLeague = std::clamp(currentEosLeague + 5, 0, HIGHEST_LEAGUE);
    SpawnWait();
    RefreshEosRewards(currentEosLeague);
}

void VersusScreen::PrevEosLeague() {
    // Same order as in NextEosLeague: new league, wait popup, request.
    currentEosLeague = std::clamp(currentEosLeague - 5, 0, HIGHEST_LEAGUE);
    SpawnWait();
    RefreshEosRewards(currentEosLeague);
}

void VersusScreen::RefreshEosRewards(int league) { Ranking()->GetEndOfSeasonLeagueRewardsFor(league); }

void VersusScreen::SpawnLeagueRewardPopup() {
    if (auto manager = VuUIManager::Get()) manager->Spawn(LeagueRewardPopup::PROTOTYPE_ID);
}

void VersusScreen::SpawnEOSRewardPopup() {
    auto manager = VuUIManager::Get();
    if (!manager) return;
    EventParamsInfo args;
    args.Set("screen", std::string(PROTOTYPE_ID));
    manager->Spawn(LeagueEndOfSeasonRewardPopup::PROTOTYPE_ID, args);
}

void VersusScreen::SpawnRankRewardPopup() {
    if (auto manager = VuUIManager::Get()) manager->Spawn(PvpRewardPopup::PROTOTYPE_ID);
}

void VersusScreen::SpawLeaderboardPopup() {
    if (auto manager = VuUIManager::Get()) manager->Spawn(LeaderboardPopup::PROTOTYPE_ID);
}

void VersusScreen::EosRewardsEvent(const EventParamsInfo& parameters) {
    DespawnWait();   // the answer of an end-of-season league browse
    // The season view shows the rewards of the league browsed to (the first answer's at opening:
    // the player's own league).
    using Info = PVPLeagueData::EndOfSeasonRewardsInfo;
    // An event without the info yields a default record instead of failing.
    const auto info = parameters.GetParameter<Info>(PlayerRanking::PARAM_LEADERBOARD_EOS_INFO, Info{});
    // Compares groups, not exact leagues: while browsing 12, an answer for 10 fits (both group 2)
    // and one for 7 is left out (group 1). This drops late answers for a league already browsed
    // past. The first answer is taken whatever its league.
    if (auto* entry = eosBrowseEntry.Get(); entry && (eosFirstLoad || info.informationForStage / 5 == currentEosLeague / 5)) {
        Server::LeagueLeagueSeasonReward crate;
        crate.league = info.informationForStage;
        crate.reward = info.rewards;
        crate.appearance = info.appearance;
        entry->Initialize(crate, this);
        UT::SetText(eosBrowseLabel, Upper(GetLeagueName(info.informationForStage)));
    }
    if (!eosFirstLoad) return;
    // Later answers come from browsing and must not run the first-load steps again.
    eosFirstLoad = false;
    ShowEosIcons();
}

// The end-of-season chest and trophy from the boxes bundle, else from the versus screen's own sheet.
void VersusScreen::ShowEosIcons() {
    const auto& appearance = Ranking()->leagueInfo.eosData.appearance;
    const Engine::Ref<VersusScreen> self(this);
    // slot is a pointer to member, so the image is looked up on the live screen when the sprite
    // arrives and not when the load starts.
    auto load = [self](const std::string& name, Engine::Ref<Engine::UI::Image> VersusScreen::*slot) {
        // Without a name the icon keeps what it shows, and chestObj is not switched on for it.
        if (name.empty()) return;
        RewardBundles::LoadSprite(kBoxesBundle, name, [self, name, slot](std::shared_ptr<Engine::Sprite> sprite) {
            auto* screen = self.Get();
            if (!screen) return;
            // The fallback name joins sprite and sheet: "chest" becomes "chest@Art/UI/Versus".
            if (!sprite) sprite = UT::LoadSprite(name + kVersusSheet);
            UT::SetSprite(screen->*slot, sprite);
            UT::SetActive(screen->chestObj, true);
        });
    };
    load(appearance.chestName, &VersusScreen::eosHeaderChestIcon);
    load(appearance.trophyName, &VersusScreen::eosTrophyIcon);
}

// ---- league header ----

void VersusScreen::InitializeLeagueAndChest() {
    const auto& info = Ranking()->leagueInfo;
    const int L = info.league;
    const int W = info.wins;
    // An empty bundle is taken to mean that the season data has not come yet. It is requested, and
    // EosRewardsEvent shows the icons on the first answer.
    if (info.eosData.appearance.bundle.empty()) RefreshEosRewards(L);
    else ShowEosIcons();
    UT::SetText(leagueTitleLabel, Upper(UT::Translate("league_reward_title", {{"leagueTitle", GetLeagueName(L)}})));
    // Ranks count down within a group: league 5 shows 5, league 7 shows 3 and league 9 shows 1.
    UT::SetText(currentRankLabel, UT::FormatN0(5 - L % 5));
    UT::SetText(currentRankLabelSmall, UT::FormatN0(5 - L % 5));
    // Rolls over into the next group: from league 4 (rank 1) the next is league 5, and 5 - 5 % 5
    // gives 5.
    UT::SetText(nextRankLevel, UT::FormatN0(5 - (L + 1) % 5));
    // The wins a stage needs, once the league's list holds this league.
    const bool haveStage = L >= 0 && static_cast<std::size_t>(L) < info.winsPerStage.size();
    const int needed = haveStage ? info.winsPerStage[static_cast<std::size_t>(L)] : 0;
    if (auto* slider = eosSliderProgress.Get()) {
        slider->minValue = 0.0f;
        // At least 1, so the slider keeps a real range when no wins are needed or the stage is
        // unknown.
        slider->maxValue = static_cast<float>(std::max(needed, 1));
        // Set without notification, so a redraw does not set off the slider's change handlers.
        slider->SetValueWithoutNotify(static_cast<float>(haveStage ? W : 0));
    }
    UT::Numbers numbers{{"currentRank", currentLeague}, {"currentRankPoint", W}, {"rankPointsNeeded", needed}};
    std::string key = "ui_rank_progress";
    // Past the highest league or from 75 wins on there is no next step to show: the stage reward
    // goes and the text changes to the total number of wins.
    if (L > HIGHEST_LEAGUE || W > 74) {
        UT::SetActive(stageReward, false);
        numbers["wins"] = W;
        key = "total_wins";
    }
    const std::string progress = Upper(UT::Translate(key, {}, numbers));
    UT::SetText(progressText, progress);
    UT::SetText(versusProgressWinLabel, progress);
    // The flames burn for any running streak; WinStreakTimer puts them out when it ends.
    for (const auto& flame : flameObj) UT::SetActive(flame, Ranking()->GetWinStreak() > 0);
    for (const auto& hex : leagueHexesToRecolor) Recolour(hex, GetLeagueHexColor(L));
    if (nextLeagueHexesToRecolor.Get() && nextRankHexObj.Get()) {
        // In the highest league there is no next one, so its hex is hidden and not recoloured.
        UT::SetActive(nextRankHexObj, L + 1 <= HIGHEST_LEAGUE);
        if (L + 1 <= HIGHEST_LEAGUE) Recolour(nextLeagueHexesToRecolor, GetLeagueHexColor(L + 1));
    }
    Recolour(leagueBorderToRecolor, GetLeagueBorderColor(L));
}

void VersusScreen::InitializePerBattleRewards() {
    const auto& info = Ranking()->leagueInfo;
    // The stage within the group, never negative: 7 gives 2, and -1 gives 4 where a plain
    // remainder would give -1.
    const int stage = ((info.league % 5) + 5) % 5;
    // What the next win grants, as the battle's end grants it (the tiles show the same).
    std::vector<VuReward> shown;
    // WinReward gives one reward or none, so at most the first widget is filled below.
    if (auto win = VersusEntry::WinReward()) shown.push_back(std::move(*win));
    std::vector<VuReward> stageList;
    // A stage missing from the list leaves stageList empty, which hides the stage reward below.
    if (static_cast<std::size_t>(stage) < info.stageRewards.size()) stageList = info.stageRewards[static_cast<std::size_t>(stage)].reward;
    for (std::size_t i = 0; i + 1 < perBattleRewards.size(); ++i) UT::SetActive(perBattleRewards[i], false);
    for (std::size_t i = 0; i < perBattleRewards.size() && i < shown.size(); ++i) {
        UT::SetActive(perBattleRewards[i], true);
        if (auto* widget = perBattleRewards[i].Get()) widget->Initialize(shown[i]);
    }
    // While a refresh with a price waits for its answer, the label belongs to DelayRefresh's
    // countdown and is not overwritten.
    if (!m_refreshPrice)
        UT::SetText(refreshCost, Upper(UT::Translate("generic_amount", {}, {{"quantity", TuningInt("pvpRefreshGoldCost", 0)}})));
    UT::SetActive(stageReward, !stageList.empty());
    if (!stageList.empty())
        if (auto* widget = stageReward.Get()) widget->Initialize(stageList.front());
}

// ---- ticker ----

void VersusScreen::SetupTicker(const std::string& textId, std::function<void()> action) {
    isTickerVisible = true;
    UT::SetActive(tickerRoot, true);
    // An empty id leaves the label to the caller; UpdateTimeTilPVPIsDown writes its own text every
    // frame.
    if (!textId.empty()) UT::SetText(tickerLabel, UT::Translate(textId));
    // Drops the previous action first, so a reused ticker does not keep the old click when no new
    // action is given.
    m_tickerClick = {};
    if (auto* button = tickerButton.Get()) {
        // Without an action the ticker is plain text and cannot be pressed.
        button->SetInteractable(static_cast<bool>(action));
        if (action) m_tickerClick = button->onClick.Connect(std::move(action));
    }
}

void VersusScreen::CleanupTicker() {
    isTickerVisible = false;
    UT::SetActive(tickerRoot, false);
    m_tickerClick = {};
}


// ---- timers ----

void VersusScreen::UpdateTimer(const EventParamsInfo& parameters) {
    // Parameter 0 is the season's end, parameter 1 the server's time; the device clock stands in
    // only when the second is missing.
    const auto end = parameters.GetParameter<DateTime>(0, DateTime());
    const auto serverNow = parameters.GetParameter<DateTime>(1, DateTime::Now());
    const auto span = end - serverNow;
    // Days is the whole count and Hours the remainder within the day: 53 hours left show as 2 days
    // and 5 hours.
    const std::string text = Upper(UT::Translate("league_timer", {}, {{"Days", std::floor(static_cast<float>(span.TotalDays()))}, {"Hours", span.Hours()}}));
    for (const auto* label : {&timeOfRankLeft, &timeOfLeaderboardLeft, &versusTimeLeft, &challegesTimeLeft, &eosTimerHeaderLabel, &eosFooterTimerLabel})
        UT::SetText(*label, text);
    dateTilReset = end;
    // A season end already past is also below one hour and takes this path. The handle check keeps
    // later season events from starting a second countdown.
    if (span.TotalHours() < 1.0 && !m_shutdownCountdown) m_shutdownCountdown = StartCoroutine(UpdateTimeTilPVPIsDown());
}

Engine::Routine VersusScreen::UpdateTimeTilPVPIsDown() {
    // Shows the ticker without text or click; the loop fills in the text in the same step.
    SetupTicker("", nullptr);
    while (Ranking()->pvpServerStatus() != ServerStatus::downForMaintanence) {
        const auto remaining = dateTilReset - DateTime::Now();
        // The minutes part is enough, as the countdown starts with less than an hour left: 45 and
        // a half minutes show as 45 and 30.
        UT::SetText(tickerLabel, UT::Translate("versus_down_in_time", {}, {{"minutes", remaining.Minutes()}, {"seconds", remaining.Seconds()}}));
        if (remaining.TotalSeconds() <= 0.0) {
            // At zero the status is asked for again without a callback; the ticker goes and this
            // coroutine ends without waiting for the answer.
            Ranking()->RefreshServerStatus(nullptr);
            CleanupTicker();
            co_return;
        }
        Engine::WaitForNextFrame frame;
        co_yield frame;
    }
    CleanupTicker();
}

// The streak's countdown shows the whole time left (minutes and seconds); when it runs out the
// streak is gone and new opponents are asked for.
Engine::Routine VersusScreen::WinStreakTimer() {
    const int cap = TuningInt("winStreakCap", 0);
    const int streak = Ranking()->GetWinStreak();
    // A cap of 0 or a missing one means no maximum text. With a cap of 10, a streak of 9 shows as
    // 9 and one of 10 shows the maximum label.
    UT::SetText(winStreak, cap > 0 && streak >= cap ? UT::Translate("pvp_winstreak_max") : UT::FormatN0(streak));
    while (Ranking()->pvpServerStatus() != ServerStatus::downForMaintanence) {
        const auto remaining = Ranking()->GetStreakTimer() - DateTime::UtcNow();
        // Total minutes, not the minutes part: 1 hour, 5 minutes and 30 seconds show as 65 and 30.
        // Time already run out is held at 0.
        const double minutes = std::floor(std::max(0.0, remaining.TotalMinutes()));
        const double seconds = remaining.TotalSeconds() > 0.0 ? remaining.Seconds() : 0.0;
        UT::SetText(winStreakTimer, UT::Translate("streak_timer", {}, {{"minutes", minutes}, {"seconds", seconds}}));
        // No streak ends the countdown as well, so a player without one sees zeros after the first
        // step.
        if (remaining.TotalSeconds() <= 0.0 || Ranking()->GetWinStreak() == 0) {
            UT::SetText(winStreakTimer, UT::Translate("streak_timer", {}, {{"minutes", 0.0}, {"seconds", 0.0}}));
            UT::SetText(winStreak, UT::FormatN0(0));
            for (const auto& flame : flameObj) UT::SetActive(flame, false);
            // Opponents are replaced only when time ran out on an existing streak. A streak that
            // is already 0 needs no new query.
            if (remaining.TotalSeconds() <= 0.0 && Ranking()->GetWinStreak() > 0) {
                SpawnWait();
                QueryOpponents(true);
            }
            co_return;
        }
        Engine::WaitForNextFrame frame;
        co_yield frame;
    }
}

Engine::Routine VersusScreen::WaitToActivateDeckSelector() {
    Engine::WaitForSeconds wait(0.5f);
    co_yield wait;
    if (auto* scene = CampaignUiSeams::mainScene().get()) scene->ActivateDeckSelectionButton();
    OnEosTabClicked();
    // The season view starts at the player's own league, and only when online.
    if (Online()) currentEosLeague = Ranking()->leagueInfo.league;
    // Per-battle rewards first, then the header, which may hide the stage reward again.
    InitializePerBattleRewards();
    InitializeLeagueAndChest();
}

// Guards one load: it ends quietly once an opponent is shown, or closes the wait popup after
// WATCHDOG_SECONDS. BeginInitialize's league event starts it and stops the one before.
Engine::Routine VersusScreen::FuncRefreshRank() {
    float elapsed = 0.0f;
    while (elapsed < WATCHDOG_SECONDS) {
        if (versusFinishLoading) {
            // Uses the flag up, so the next watchdog waits for its own load and not for this one.
            versusFinishLoading = false;
            co_return;
        }
        elapsed += Engine::Time::deltaTime();
        Engine::WaitForNextFrame frame;
        co_yield frame;
    }
    if (versusFinishLoading) co_return;
    DespawnWait();
}

// Runs as long as the screen does and catches a wait popup left open by any path, not just the
// opponents' query. The time counts only while a popup is up.
Engine::Routine VersusScreen::CheckForFreezes() {
    float elapsed = 0.0f;
    while (true) {
        if (waitHandle && waitHandle->isAlive()) {
            elapsed += Engine::Time::deltaTime();
            if (elapsed >= WATCHDOG_SECONDS) {
                VuLogger::LogWarning(kLog, "[VersusScreen] The wait popup stood for 10 s; closed");
                DespawnWait();
                elapsed = 0.0f;
            }
        } else {
            // Starts from zero for the next popup, so short waits do not add up to a false alarm.
            elapsed = 0.0f;
        }
        Engine::WaitForNextFrame frame;
        co_yield frame;
    }
}

// The small leaderboard: the player's own row and the top three, when the status is online or
// still resolving half a second after opening. Each query waits at most its time-out.
Engine::Routine VersusScreen::WaitForCallbackCachedLeaderboard() {
    Engine::WaitForSeconds wait(0.5f);
    co_yield wait;
    const auto status = Ranking()->pvpServerStatus();
    const auto client = Hexling::Unity::VuPlayFabClient::last();
    // The queries need a logged-in client. Otherwise the routine ends here, and the player's row
    // and the top three stay unfilled.
    if ((status != ServerStatus::online && status != ServerStatus::resolving) || !client || !client->isLoggedIn()) co_return;
    const std::string statistic = Ranking()->LeagueRankingName();
    const std::string own = client->playFabID().value_or("");
    // Shared with the callbacks, because an answer can come after this coroutine has timed out and
    // its locals are gone.
    auto around = std::make_shared<std::optional<std::vector<PlayFab::ClientModels::PlayerLeaderboardEntry>>>();
    auto top = std::make_shared<std::optional<std::vector<PlayFab::ClientModels::PlayerLeaderboardEntry>>>();
    auto answered = std::make_shared<int>(0);
    // Asks for a single row around the player, which should be the player's own.
    StartCoroutine(client->GetLeaderboardAroundPlayerAsync(statistic, 1, std::nullopt, [around, answered](const auto& result, const auto&) {
        if (result) *around = result->Leaderboard;
        // Failures count as answers too, so a failed query does not hold the loop until the
        // time-out.
        ++*answered;
    }));
    // Three rows from position 0, the top of the table.
    StartCoroutine(client->GetLeaderboardAsync(statistic, 0, 3, std::nullopt, [top, answered](const auto& result, const auto&) {
        if (result) *top = result->Leaderboard;
        ++*answered;
    }));
    float waited = 0.0f;
    while (*answered < 2 && waited < LEADERBOARD_TIMEOUT_SECONDS) {
        // Unscaled time, so a slowed or paused game does not stretch the time-out.
        waited += Engine::Time::unscaledDeltaTime();
        Engine::WaitForNextFrame frame;
        co_yield frame;
    }
    Engine::WaitForSeconds settle(0.1f);
    co_yield settle;
    // The row is used only if it carries the player's own id. A failed, late or empty answer
    // leaves it hidden.
    if (*around && !(*around)->empty() && (*around)->front().PlayFabId == own) {
        const auto row = LeaderboardRow((*around)->front());
        if (auto* entry = myLeaderboardEntry.Get()) entry->Setup(row, true, true);
        if (auto profile = PlayerInfo::Get()) {
            // Kept on the profile with the position counted from 0, as the service delivers it;
            // only the label below adds one.
            profile->myLeaderboardRank = row.Position;
            profile->pvpWins = row.StatValue;
        }
        // Position 0 is shown as 1.
        UT::SetText(playerPosition, UT::FormatN0(row.Position + 1));
        UT::SetText(playerPoints, UT::FormatN0(row.StatValue));
        // The row belongs to the first category. If the player has already moved to another tab it
        // is filled but stays hidden.
        UT::SetActive(myLeaderboardEntry, currentTab.empty() || currentTab == categories.front().name);
        // From now on OpenCategory no longer forces the row off.
        m_ownRowShown = true;
    }
    if (*top && topThreeLeaderboard.Get()) {
        // Alternates the row background: off, on, off for three rows.
        bool background = false;
        for (const auto& r : **top) {
            auto* object = UT::Instantiate(miniEntry, topThreeLeaderboard.Get()->sceneObject(), "VersusScreen");
            auto* entry = object ? object->GetComponent<LeaderboardEntry>() : nullptr;
            if (entry) entry->Setup(LeaderboardRow(r), background, false);
            background = !background;
        }
    }
}

// ---- the wait popup ----

void VersusScreen::SpawnWait() {
    // One wait popup at a time: callers may ask again while it is up, and the first DespawnWait
    // closes it for all of them.
    if (waitHandle && waitHandle->isAlive()) return;
    if (auto manager = VuUIManager::Get()) waitHandle = manager->Spawn(WAIT_POPUP);
}

void VersusScreen::DespawnWait() {
    if (waitHandle && waitHandle->isAlive())
        if (auto manager = VuUIManager::Get()) manager->DespawnHandle(waitHandle);
    // Cleared even when the popup was already gone, so the next SpawnWait starts fresh. Calling
    // this with no popup open changes nothing.
    waitHandle.reset();
}

}  // namespace Zeph
