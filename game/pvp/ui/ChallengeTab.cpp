// The challenge ladder: the versus screen's "Challenges" tab and the challenge popup.
#include "pvp/ui/ChallengeTab.h"

#include <algorithm>
#include <memory>

#include "backend/client/VuPlayFabClient.h"
#include "cards/CharacterManager.h"
#include "cards/ui/CardPointerBehaviour.h"
#include "cards/ui/CardUI.h"
#include "cards/ui/RolodexUI.h"
#include "core/base/VuLogger.h"
#include "core/events/VuEvents.h"
#include "engine/frame/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "profile/ChallengePrice.h"
#include "profile/PlayerInfo.h"
#include "pvp/ranking/PlayerRanking.h"
#include "pvp/ui/VersusEntry.h"
#include "rewards/RewardSeams.h"
#include "rewards/ui/UiTools.h"
#include "rules/tuning/VuStaticVariables.h"
#include "ui/manager/VuUIManager.h"
#include "ui/widgets/VuRenderTools.h"

namespace Zeph {

namespace UT = UiTools;
using Hexling::Core::EventParamsInfo;
using Hexling::Core::VuEvents;
using Hexling::Core::VuLogger;
using Hexling::Unity::VuPlayFabClient;
using Pemble::Unity::UI::VuUIManager;

namespace {

// ChallengeInfoPopup::BeginInitialize spells out the same id, because it closes the tab's wait
// popup by id and not through a handle. The two strings must stay equal.
constexpr const char* kWaitPopup = "ui_simple_wait_popup";

// The fallback covers both a table that does not exist yet and a key the table does not hold, so
// callers need no check of their own.
int TuningInt(const char* key, int fallback) {
    auto table = Pemble::Core::VuStaticVariables::instance();
    std::int32_t value = fallback;
    return table && table->TryGetInt(key, value, fallback) ? value : fallback;
}

// Empty when there is no client or it has no player id yet, so callers compare against an empty
// string and need not test for null.
std::string OwnId() {
    const auto client = VuPlayFabClient::last();
    return client && client->playFabID() ? *client->playFabID() : std::string();
}

}  // namespace

// ---- the tab ----

void ChallengeTab::Start() {
    VuBaseMonoBehaviour::Start();
    // Start may be entered again on the same tab. Without this guard each ladder answer would be
    // handled twice and start two builds.
    if (m_listening) return;
    m_listening = true;
    VuEvents::RegisterEventListener(PlayerRanking::EVENT_LADDER_GET, *this, [this](const EventParamsInfo& p) {
        ReceiveChallengeList(p.GetParameter<Server::LadderGetResult>(0, Server::LadderGetResult{}));
    });
    VuEvents::RegisterEventListener(PlayerRanking::EVENT_LADDER_GET_PLAYER, *this, [this](const EventParamsInfo& p) {
        ReceiveChallenger(p.GetParameter<Server::LadderGetPlayerResult>(0, Server::LadderGetPlayerResult{}));
    });
    if (auto* button = refreshButton.Get()) {
        // The click handler holds a weak reference, not `this`, so a click that arrives after the
        // tab is gone does nothing.
        const Engine::Ref<ChallengeTab> self(this);
        m_refreshClick = button->onClick.Connect([self] {
            if (auto* tab = self.Get()) tab->GetChallengeList();
        });
    }
}

// The wait popup is closed by the versus screen's termination (CloseWait), not here: this runs
// while the scene is being torn down.
void ChallengeTab::OnDestroy() {
    m_refreshClick = {};
    waitHandle.reset();
    VuBaseMonoBehaviour::OnDestroy();
}

// The watchdog is stopped before the popup goes, so no timer is left running for a wait that has
// ended.
void ChallengeTab::CloseWait() {
    if (m_watchdog) StopCoroutine(m_watchdog);
    m_watchdog = {};
    DespawnWait();
}

// When the PvP server is not online, nothing is asked and no wait popup appears; the rows already
// on screen stay. Otherwise the answer comes back through EVENT_LADDER_GET to
// ReceiveChallengeList.
void ChallengeTab::GetChallengeList() {
    auto& ranking = PlayerRanking::Get();
    if (ranking.pvpServerStatus() != Server::ServerStatus::online) return;
    ranking.GetLadder(TuningInt("challenge_list_count", 5));
    ShowWait();
}

void ChallengeTab::ShowWait() {
    // A wait popup that is still up is reused, so repeated requests do not stack several of them
    // under one handle.
    if (!(waitHandle && waitHandle->isAlive()))
        if (auto manager = VuUIManager::Get()) waitHandle = manager->Spawn(kWaitPopup);
    // The timeout restarts with each request. If the old watchdog kept running, a request made 8
    // seconds after the first would lose its popup 2 seconds later.
    if (m_watchdog) StopCoroutine(m_watchdog);
    m_watchdog = StartCoroutine(WaitWatchdog(), "ChallengeTab.WaitWatchdog");
}

// Polls once per frame and ends by itself when the popup disappears by another route. It only
// closes the popup: the request is not cancelled, and a late answer is still handled.
Engine::Routine ChallengeTab::WaitWatchdog() {
    float waited = 0.0f;
    while (waitHandle && waitHandle->isAlive()) {
        if (waited >= WAIT_TIMEOUT_SECONDS) {
            VuLogger::LogWarning("PVP", "[ChallengeTab] No answer came for 10 s; the wait popup is closed");
            DespawnWait();
            co_return;
        }
        // Unscaled time keeps the timeout counting when the game's time scale is slowed or set to
        // zero.
        waited += Engine::Time::unscaledDeltaTime();
        Engine::WaitForNextFrame frame;
        co_yield frame;
    }
}

// Must be called before the chosen player's answer arrives: ReceiveChallenger passes on whatever
// pair is stored at that moment.
void ChallengeTab::SetRankValue(int value, int position) {
    rankValue = value;
    opponentPosition = position;
}

// Can be called repeatedly: a popup that is already gone is not despawned again, and the handle is
// cleared in either case.
void ChallengeTab::DespawnWait() {
    if (waitHandle && waitHandle->isAlive())
        if (auto manager = VuUIManager::Get()) manager->DespawnHandle(waitHandle);
    waitHandle.reset();
}

// Statuses below 1 are errors, but one that still brings rows is shown as a normal ladder. A good
// status with no rows is not a failure either; it goes on to SetupChallenges, which then shows
// numberOneObj.
void ChallengeTab::ReceiveChallengeList(const Server::LadderGetResult& result) {
    // An error answer without a ladder says so instead of showing an empty ladder.
    const bool failed = static_cast<int>(result.Status) < 1 && result.Ladder.empty();
    if (failed) {
        VuLogger::LogWarning("PVP", "[ChallengeTab] The ladder answer carries the error " + std::to_string(static_cast<int>(result.Status)));
        UT::SetText(statusLabel, UT::Translate("challenge_ladder_failed", {}, {{"code", static_cast<double>(result.Status)}}));
        UT::SetActive(statusLabel, true);
        UT::SetActive(numberOneObj, false);
        UT::SetActive(challengeContent, false);
        DespawnWait();
        return;
    }
    UT::SetActive(statusLabel, false);
    UT::SetActive(challengeContent, true);
    // The coroutine takes the ladder by value. It runs on over later frames, when the event's
    // result may no longer exist.
    StartCoroutine(SetupChallenges(result.Ladder), "ChallengeTab.SetupChallenges");
}

// Asks for the player's own leaderboard row first, waits up to QUERY_TIMEOUT_SECONDS, then
// rebuilds the list in one go. A failed or late query costs only the update of the own row; the
// ladder rows are built regardless.
Engine::Routine ChallengeTab::SetupChallenges(std::vector<Server::LadderEntry> ladder) {
    const auto client = VuPlayFabClient::last();
    // The result and the done flag are shared with the callback, because an answer that comes
    // after the timeout may write to them when this coroutine has already finished.
    auto around = std::make_shared<std::optional<std::vector<PlayFab::ClientModels::PlayerLeaderboardEntry>>>();
    if (client && client->isLoggedIn()) {
        auto done = std::make_shared<bool>(false);
        StartCoroutine(client->GetLeaderboardAroundPlayerAsync(PlayerRanking::Get().LeagueRankingName(), 1, std::nullopt,
                                                               [around, done](const auto& answer, const auto&) {
                                                                   // A failed query leaves `around` empty but still
                                                                   // sets the flag, so the loop below ends at once and
                                                                   // does not run to the timeout.
                                                                   if (answer) *around = answer->Leaderboard;
                                                                   *done = true;
                                                               }));
        float waited = 0.0f;
        while (!*done && waited < QUERY_TIMEOUT_SECONDS) {
            waited += Engine::Time::unscaledDeltaTime();
            Engine::WaitForNextFrame frame;
            co_yield frame;
        }
    }
    // The old rows are removed only now, so they stay visible during the query. Nothing yields
    // from here to the end, so two overlapping builds cannot mix their rows.
    if (auto* content = challengeContent.Get()) {
        for (const auto& child : content->sceneObject()->children())
            if (child) Engine::Object::Destroy(child.get());
    }
    m_rows = 0;
    // The first row is used only if it carries the player's own id; another player's row must not
    // end up in the profile or in myPlacement.
    if (*around && !(*around)->empty() && (*around)->front().PlayFabId == OwnId()) {
        const auto row = LeaderboardRow((*around)->front());
        if (auto* own = myLeaderboardEntry.Get()) own->Setup(row, true, true);
        // Later reaches the challenge popup, where it decides the price. It keeps its earlier
        // value, or -1, when the query brought nothing.
        myPlacement = row.Position;
        if (auto profile = PlayerInfo::Get()) {
            profile->myLeaderboardRank = row.Position;
            profile->pvpWins = row.StatValue;
        }
        UT::SetActive(myLeaderboardEntry, true);
    }
    bool background = false;
    auto* content = challengeContent.Get();
    for (const auto& entry : ladder) {
        auto* object = content ? UT::Instantiate(leaderboardEntry, content->sceneObject(), "ChallengeTab") : nullptr;
        auto* row = object ? object->GetComponent<LeaderboardEntry>() : nullptr;
        // A row that could not be created is skipped before the shade flips, so the visible rows
        // still alternate.
        if (!row) continue;
        row->SetupAsChallenge(entry, background, this);
        background = !background;
        ++m_rows;
    }
    // Set before the event is sent, so a listener that reads the flag while handling it already
    // finds it true.
    hasChallengeLoaded = true;
    VuEvents::DispatchEvent(EVENT_LOAD_COMPLETED);
    // Depends on the answer and not on m_rows: a ladder whose rows failed to instantiate must not
    // look like an empty one.
    UT::SetActive(numberOneObj, ladder.empty());
    DespawnWait();
}

// An error status opens a message; a good one opens the challenge popup. The wait popup is not
// closed here on success, since BeginInitialize of the new popup does that.
void ChallengeTab::ReceiveChallenger(const Server::LadderGetPlayerResult& result) {
    const int status = static_cast<int>(result.Status);
    if (status < 1) {
        StartCoroutine(ChallengePopupFailed(status), "ChallengeTab.ChallengePopupFailed");
        return;
    }
    auto manager = VuUIManager::Get();
    if (!manager || manager->IsIDSpawned(POPUP)) {   // one popup at a time: a second answer is dropped
        DespawnWait();
        return;
    }
    EventParamsInfo arguments;
    arguments.Set(ChallengeInfoPopup::ARG_OPPONENT, result.Opponent);
    arguments.Set(ChallengeInfoPopup::ARG_RANK_AMOUNT, rankValue);
    arguments.Set(ChallengeInfoPopup::ARG_MY_POSITION, myPlacement);
    arguments.Set(ChallengeInfoPopup::ARG_OPPONENT_POSITION, opponentPosition);
    manager->Spawn(POPUP, arguments);
}

// Shows the error code and keeps running until the player closes the message; only then is the
// wait popup cleared, unless the watchdog has closed it sooner. If the message cannot be spawned,
// the loop is skipped and the clearing happens at once.
Engine::Routine ChallengeTab::ChallengePopupFailed(int status) {
    auto manager = VuUIManager::Get();
    Pemble::Unity::UI::VuUIHandlePtr okay;
    if (manager) {
        EventParamsInfo arguments;
        arguments.Set("title", UT::Translate("versus_error_title"));
        arguments.Set("description", UT::Translate("daily_error_label", {}, {{"code", static_cast<double>(status)}}));
        okay = manager->Spawn("ui_simple_okay_popup", arguments);
    }
    while (okay && okay->isAlive()) {
        Engine::WaitForNextFrame frame;
        co_yield frame;
    }
    DespawnWait();
    // Catches a wait popup that is up under this id but not held by the tab's own handle.
    if ((manager = VuUIManager::Get()) && manager->IsIDSpawned(kWaitPopup)) manager->DespawnID(kWaitPopup);
}

// ---- the popup ----

int ChallengeInfoPopup::Points(int opponentRank, int rankAmount, int myRank) {
    // The gain is the opponent's value plus the row's amount minus the player's own value, with a
    // floor. With 1200, 30 and 1210 it gives 20; with 1000, 30 and 1210 the sum is -180, so the
    // floor of 0 applies unless tuning sets another.
    return std::max(TuningInt("challenge_minimum_point", 0), opponentRank + rankAmount - myRank);
}

// Reads the arguments, shows the energy, then checks the opponent. Only a record that passes gets
// images, cards, texts, listeners and buttons; LateTerminate undoes all of this and also copes
// with a popup that stopped halfway.
void ChallengeInfoPopup::BeginInitialize() {
    VuUIEntityInstance::BeginInitialize();
    opponent = arguments.GetParameter<Server::PVPOpponent>(ARG_OPPONENT, Server::PVPOpponent{});
    rankAmount = arguments.GetParameter<int>(ARG_RANK_AMOUNT, 0);
    myLeaderboardPosition = arguments.GetParameter<int>(ARG_MY_POSITION, 0);
    opponentPosition = arguments.GetParameter<int>(ARG_OPPONENT_POSITION, 0);
    auto catalogue = CharacterManager::Get();
    paragonData = catalogue ? catalogue->GetParagonData(opponent.paragonID) : nullptr;

    const auto profile = PlayerInfo::Get();
    const auto* energy = RewardSeams::energy().get();
    // An increase of the maximum that the wallet widget has not shown yet is taken off here too: a
    // maximum of 12 with 2 delayed reads as 10. The cap on the price further down uses the full
    // maximum.
    const double delayedMax = profile ? profile->delayedCurrenciesForWalletWidget.Get(CurrencyType::MaxPVPEnergy) : 0.0;
    const double current = energy ? energy->currentPVPEnergy()
                                  : (profile && profile->SecureWallet ? profile->SecureWallet->Get(CurrencyType::PVPEnergy) : 0.0);
    UT::SetText(challengeEnergyText, UT::Translate("ui_pvp_energy_left_with_max", {},
                                                   {{"maxPvpEnergy", UT::MaxEnergy(true) - delayedMax}, {"curPvpEnergy", current}}));
    // Done before the record is checked, so the wait popup goes away whether or not the opponent
    // can be fought.
    if (auto manager = VuUIManager::Get(); manager && manager->IsIDSpawned("ui_simple_wait_popup")) manager->DespawnID("ui_simple_wait_popup");

    // The record comes from another player: it is checked before anything is read from it.
    fightable = paragonData && CheckOpponentRecord(opponent);
    if (!fightable) {
        VuLogger::LogWarning("PVP", "[ChallengeInfoPopup] The ladder player's record '" + opponent.playFabID + "' cannot be fought");
        if (auto manager = VuUIManager::Get()) manager->DespawnID(PROTOTYPE_ID);
        return;
    }
    const Engine::Ref<ChallengeInfoPopup> self(this);
    // `catalogue` cannot be null here, because paragonData came from it. The image may arrive
    // after the popup has closed, hence the weak reference.
    catalogue->LoadParagonImage(ParagonView(paragonData, opponent.paragonSkinID), [self](std::shared_ptr<Engine::Sprite> sprite) {
        auto* popup = self.Get();
        if (!popup || !sprite) return;
        UT::SetSprite(popup->paragonImage, sprite);
        UT::SetActive(popup->paragonImage, true);
    });
    StartCoroutine(LoadCards(), "ChallengeInfoPopup.LoadCards");
    UT::Replacements replacements{{"opponentID", opponent.opponentName}};
    UT::Numbers numbers{{"points", static_cast<double>(Points(opponent.rankValue, rankAmount, PlayerRanking::Get().ranking))}};
    // Levels count from 1 and the health table from 0, so level 1 reads index 0. Level 0 becomes
    // -1, which turns into a huge unsigned number and fails the size check, leaving the health
    // text untouched.
    const auto level = static_cast<std::size_t>(opponent.paragonLevel - 1);
    if (level < paragonData->health.size() && paragonData->health[level].hasValue)
        UT::SetText(paragonHealth, UT::FormatN0(paragonData->health[level].value));
    if (auto* label = rewardText.Get()) {
        label->supportRichText = false;   // the opponent's chosen name
        label->setText(UT::Translate("challenge_rank_reward", replacements, numbers));
    }
    if (auto* label = missionTitle.Get()) {
        label->supportRichText = false;
        label->setText(UT::Translate("challenge_label", replacements));
    }
    // The price the backend charges, by the player's own position, never above a full bar.
    m_price = ChallengePrice::ForPosition(myLeaderboardPosition, static_cast<int>(UT::MaxEnergy(true)));
    numbers["quantity"] = static_cast<double>(m_price);
    UT::SetText(battleCost, UT::Translate("challenge_cost", replacements, numbers));
    // Success and failure of the battle entry share one handler, since either one ends the wait.
    VuEvents::RegisterEventListener(PlayerRanking::EVENT_ENTER_PVP_MATCH, *this, [this] { ReceiveServerEvent(); });
    VuEvents::RegisterEventListener(PlayerRanking::EVENT_RANKING_ERROR, *this, [this] { ReceiveServerEvent(); });
    // Each click subscription is kept in m_clicks so that LateTerminate can drop them together.
    // The inner lambda copies the weak reference, as the outer one only borrows a local of
    // BeginInitialize.
    auto bind = [this, &self](const Engine::Ref<Engine::UI::Button>& button, void (ChallengeInfoPopup::*action)()) {
        if (auto* b = button.Get())
            m_clicks.push_back(b->onClick.Connect([self, action] {
                if (auto* popup = self.Get()) (popup->*action)();
            }));
    };
    bind(challengeButton, &ChallengeInfoPopup::Battle);
    bind(mediaButton, &ChallengeInfoPopup::GoToMediaScreen);
}

// Adds one card widget per frame, which spreads the cost of a large deck; a stack with count 3
// takes three frames and gives three widgets.
Engine::Routine ChallengeInfoPopup::LoadCards() {
    auto catalogue = CharacterManager::Get();
    const auto stacks = opponent.deck.cards;
    for (const auto& stack : stacks) {
        const auto data = catalogue ? catalogue->GetCardData(stack.simplifiedCard.id) : nullptr;
        if (!data) continue;
        for (int copy = 0; copy < stack.count; ++copy) {
            // Looked up again for each card, because any of these may have disappeared while the
            // coroutine was suspended.
            auto* pool = CardPool::Get();
            auto* container = rewardPositionContainer.Get();
            auto* wheel = rolodex.Get();
            if (!pool || !container || !wheel) co_return;
            auto* holder = UT::Instantiate(rewardPositionPrefab, container->sceneObject(), "ChallengeInfoPopup");
            // A widget leaves the pool only once its holder exists, so a failed holder does not
            // strand a pooled widget.
            auto* widget = holder ? pool->Pop() : nullptr;
            if (!widget) co_return;
            const Engine::Ref<CardUI> ref(widget);
            widget->sceneObject()->SetActive(false);
            // Attached before Initialize, so the callback is not missed if initialization finishes
            // inside that call. Until then the widget stays hidden.
            widget->onInitFinished += [ref] {
                if (auto* w = ref.Get()) w->sceneObject()->SetActive(true);
            };
            widget->Initialize<NullPointerBehaviour>(std::make_shared<CardInstance>(data, PlayerTeam::HomeTeam, stack.simplifiedCard.upgrade),
                                                     AnimationMode::NoSpineAnims, CardMode::PreviewCard, {}, false, false);
            widget->sceneObject()->SetParent(holder, false);
            // Recorded before the next yield; otherwise a popup closed in between could not return
            // this widget to the pool.
            m_cards.push_back(ref);
            wheel->AddObjectToRolodex(*holder, nullptr);
            Engine::WaitForNextFrame frame;
            co_yield frame;
        }
    }
}

// The order matters: listeners go first so no server answer reaches a closing popup, and
// coroutines stop before the cards are returned so LoadCards cannot take another widget from the
// pool meanwhile.
void ChallengeInfoPopup::LateTerminate() {
    VuEvents::RemoveListener(*this);
    DespawnWait();
    m_clicks.clear();
    StopAllCoroutines();
    // The pool gets back only widgets that still exist; those destroyed along with the scene are
    // skipped.
    for (const auto& ref : m_cards)
        if (auto* widget = ref.Get(); widget && !widget->destroyed())
            if (auto* pool = CardPool::Get()) pool->Push(widget);
    m_cards.clear();
    VuUIEntityInstance::LateTerminate();
}

void ChallengeInfoPopup::SetBusy(bool waiting) {
    busy = waiting;
    if (auto* button = challengeButton.Get()) button->SetInteractable(!waiting);
    Pemble::Unity::UI::VuImageTools::SetGraphicSaturation(buttonImage.Get(), !waiting, false);
    UT::SetActive(challengeLabel, !waiting);
    UT::SetActive(loadingLabel, waiting);
}

void ChallengeInfoPopup::Battle() {
    // `busy` blocks a second press until the server has answered, so one challenge is not sent
    // twice. `fightable` is tested again because Battle is public and can be called without the
    // button.
    if (busy || !fightable) return;
    // Tested before anything changes, so a refused player finds the button still active and no
    // wait popup.
    if (!PlayerIsNamedForPvp()) return;
    PlayerRanking::Get().DoEnterPVP(opponent.playFabID, true);
    SetBusy(true);
    if (auto manager = VuUIManager::Get(); manager && !(m_wait && m_wait->isAlive())) m_wait = manager->Spawn("ui_simple_wait_popup");
}

// Closes only the wait popup spawned by Battle, through its own handle, and does nothing if there
// is none.
void ChallengeInfoPopup::DespawnWait() {
    if (m_wait && m_wait->isAlive())
        if (auto manager = VuUIManager::Get()) manager->DespawnHandle(m_wait);
    m_wait.reset();
}

// The entry's answer (or its failure): the button is idle again and the wait popup goes.
void ChallengeInfoPopup::ReceiveServerEvent() {
    SetBusy(false);
    DespawnWait();
}

void ChallengeInfoPopup::GoToMediaScreen() {
    // The challenge popup is not closed here; the new one is spawned in addition to it.
    if (auto manager = VuUIManager::Get()) manager->Spawn("ui_pvp_ad_popup");
}

void ChallengeInfoPopup::SetBackgroundImage(const std::shared_ptr<Engine::Sprite>& sprite) { UT::SetSprite(backgroundImage, sprite); }

}  // namespace Zeph
