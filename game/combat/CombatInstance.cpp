// The battle instance around the battle core, which plays it (BattleShell).
//
// Sections: construction and disposal (the core's deal at construction, the sides built when
// first read); setting the phase; the per-frame update that steps the core; the controller
// operations; the sides; observers; modifiers; small helpers. The timing of an event's action
// by its animations is in CombatEventRunner.cpp, finding cards by identity in
// CombatCardLookup.cpp.

#include "combat/CombatInstance.h"

#include <algorithm>
#include <cmath>

#include "cards/CardModelSeams.h"
#include "combat/CombatServices.h"
#include "combat/BattleShell.h"
#include "combat/ModifierKinds.h"
#include "combat/ParagonTeamSkills.h"
#include "combat/state/BattleTuning.h"
#include "combat/state/ThreadBattles.h"
#include "core/base/VuLogger.h"
#include "core/math/IRandomizer.h"
#include "core/math/VuRandomizer.h"
#include "rules/stats/VuStatManager.h"

namespace Zeph {

using Hexling::Core::HashedString;
using Hexling::Core::VuLogger;

CombatInstance* CombatInstance::lastCombatInstance = nullptr;

namespace {
// Tells the card model whether a battle is live, so owned cards apply their team bonuses
// only then.
class LiveBattleProbe final : public ILiveBattleProbe {
public:
    bool IsBattleLive() const override {
        const CombatInstance* battle = CombatInstance::lastCombatInstance;
        return battle && battle->phase() != CombatPhase::Disposed;
    }
};
}  // namespace

void CombatInstance::InstallLiveBattleProbe() {
    // Installed once, for the rest of the run: the probe reads the last battle, whichever it is.
    static const LiveBattleProbe probe;
    static const Engine::Subscription installed = CardModelSeams::liveBattleProbe().Install(probe);
}

// --- construction and disposal ------------------------------------------------------------

CombatInstance::CombatInstance(const CombatInfo& combatInfo, std::shared_ptr<Hexling::Core::Math::IRandomizer> randomizer)
    : m_combatInfo(combatInfo),
      m_randomizer(randomizer ? std::move(randomizer) : Hexling::Core::Math::VuRandomizer::activeRandomizer()) {
    InstallLiveBattleProbe();
    // Read once per battle: team levels are read on every team-skill decision.
    BattleCurve::Join();
    mSecondsUntilAction = -1.0f;
    lastCombatInstance = this;
    isBattleSkipped = false;

    if (m_combatInfo.startingTeam) {
        m_turn = *m_combatInfo.startingTeam;
    } else {
        const int r = RandomRange(0, 100);
        m_turn = (r % 2 == 0) ? PlayerTeam::HomeTeam : PlayerTeam::AwayTeam;
    }
    setPhase(CombatPhase::Setup);
    m_cleanupLock = MakePooled<Hexling::Core::MultiLock>();

    if (Pemble::Core::VuStatManager::exists()) {  // without the statistics manager nothing is counted
        CombatServices::BeginStatSession(STAT_SESSION_COMBAT, false);
        CombatServices::BeginStatSession(m_combatInfo.combatType == CombatType::PVP ? STAT_SESSION_PVP : STAT_SESSION_PVE, false);
        // Deck statistics: the count of k is the number of cards of rarity k or higher.
        int counts[6] = {0, 0, 0, 0, 0, 0};
        if (m_combatInfo.playerDeck) {
            for (const auto& card : m_combatInfo.playerDeck->cards) {
                if (!card || !card->data()) continue;
                for (int k = std::min(static_cast<int>(card->data()->rarity), 5); k >= 1; --k) ++counts[k];
            }
        }
        for (int k = 0; k <= 5; ++k)
            CombatServices::SetStat({"CombatStartedWithNCardsInDeck_", CombatServices::RarityName(static_cast<Rarity>(k))}, counts[k]);
    }

    const BattleTuning& tuning = BattleTuning::Current();
    m_deathDuration = tuning.deathDuration;
    m_homeHandPosition = tuning.homeHandPosition;
    m_awayHandPosition = tuning.awayHandPosition;
    m_startingHandSize = tuning.startingHandSize;
    DealSides();

    TopDeckRelay::Join(*this);
}

void CombatInstance::DealSides() {
    m_deal = BattleShell::Deal(*this);
    if (!m_deal) {
        BuildSides();
        return;
    }
    m_sidesDeferred = true;
}

void CombatInstance::BuildSides() {
    const bool dealt = m_sidesDeferred;
    m_sidesDeferred = false;
    static const DeckInstance emptyDeck;
    // A dealt battle's draw piles in the core's order (the core drew the shuffles).
    BattleShell* shell = m_shell ? m_shell.get() : m_deal.get();
    std::array<PlayerInstance::DealtOrder, 2> orders{};
    if (dealt && shell)
        for (int s = 0; s < 2; ++s) shell->DealtOrderOf(s, orders[static_cast<std::size_t>(s)]);
    const bool ordered = dealt && shell;
    m_homeTeam = MakePooledUnique<PlayerInstance>(m_combatInfo.playerParagonInstance,
                                                  m_combatInfo.playerDeck ? *m_combatInfo.playerDeck : emptyDeck,
                                                  PlayerTeam::HomeTeam, *m_randomizer, ordered ? &orders[0] : nullptr);
    m_awayTeam = MakePooledUnique<PlayerInstance>(m_combatInfo.opponentParagonInstance,
                                                  m_combatInfo.opponentDeck ? *m_combatInfo.opponentDeck : emptyDeck,
                                                  PlayerTeam::AwayTeam, *m_randomizer, ordered ? &orders[1] : nullptr);
    int index = 0;
    for (PlayerInstance* side : {m_homeTeam.get(), m_awayTeam.get()}) {
        side->combatType = m_combatInfo.combatType;
        side->m_battle = this;
        if (auto& ai = m_sideAI[static_cast<std::size_t>(index++)]) side->ai = std::move(ai);
    }
    if (shell) shell->SidesBuilt();
}

CombatAI* CombatInstance::AIOf(PlayerTeam team) const {
    const std::size_t index = team == PlayerTeam::AwayTeam ? 1 : 0;
    const PlayerInstance* side = index == 1 ? m_awayTeam.get() : m_homeTeam.get();
    return side ? side->ai.get() : m_sideAI[index].get();
}

CombatInstance::~CombatInstance() {
    Dispose();
    BattleCurve::Leave();
    if (lastCombatInstance == this) lastCombatInstance = nullptr;
}

void CombatInstance::Dispose() {
    if (m_disposed) return;
    m_disposed = true;
    m_shell.reset();
    m_deal.reset();
    m_sidesDeferred = false;  // the sides go with the battle
    if (m_homeTeam) m_homeTeam->Dispose();
    if (m_awayTeam) m_awayTeam->Dispose();
    const auto observers = m_combatObservers;
    for (ICombatObserver* observer : observers) {
        observer->OnCombatDisposed();
        observer->setController(nullptr);
    }
    m_combatObservers.clear();
    m_hasObserverList = false;
    if (!m_otherModifiers.modifierTables().empty()) m_otherModifiers.ClearAllModifiers();
    setPhase(CombatPhase::Disposed);
    if (Pemble::Core::VuStatManager::exists()) {
        CombatServices::EndStatSession(STAT_SESSION_COMBAT);
        CombatServices::EndStatSession(STAT_SESSION_PVE);
        CombatServices::EndStatSession(STAT_SESSION_PVP);
    }
    TopDeckRelay::Leave(*this);
    Hexling::Core::VuEvents::RemoveListener(*this);
    currentPlayer = nullptr;
    opposingPlayer = nullptr;
    m_homeTeam.reset();
    m_awayTeam.reset();
}

// --- setting the phase ------------------------------------------------------------------------

// On the core the core's phase is set (the battle scene's forfeit and developer buttons, a test):
// its shell tells the observers and raises the phase's event as the rules' own changes do.
void CombatInstance::setPhase(CombatPhase value) {
    if (BattleShell* shell = m_disposed ? nullptr : coreShell()) {
        shell->HeardCore().SetPhaseBetweenSteps(value);
        shell->Settle();
        return;
    }
    m_phase = value;
    if (m_hasObserverList) {
        const auto observers = m_combatObservers;
        for (ICombatObserver* observer : observers) observer->OnPhaseChanged(value, *this);
    }
    static const auto phaseEventName = [](CombatPhase phase) -> const CombatServices::EventName& {
        static std::vector<std::pair<CombatPhase, std::unique_ptr<CombatServices::EventName>>> cache;
        for (const auto& entry : cache)
            if (entry.first == phase) return *entry.second;
        cache.emplace_back(phase, std::make_unique<CombatServices::EventName>(std::string("phaseChanged") +
                                                                               CombatServices::PhaseName(phase)));
        return *cache.back().second;
    };
    CombatServices::Dispatch(phaseEventName(value));
}

// --- per frame -----------------------------------------------------------------------------------

void CombatInstance::Update(float deltaTime) {
    ++m_framesStepped;
    mPhaseTimer -= deltaTime;
    mSecondsSoFar += deltaTime;
    // Every battle runs on the battle core from its first frame.
    if (m_phase == CombatPhase::Setup && !m_shell && !m_disposed) m_shell = BattleShell::TryStart(*this);
    if (m_shell) {
        if (m_phase != CombatPhase::Disposed && !IsOutcome(m_phase)) m_shell->Update(deltaTime);   // a written outcome ends it
        return;
    }
    EnsureSides();
    m_deal.reset();
    // A battle the core cannot take over (no catalogue, sides changed before its first
    // frame, more cards than a side holds) cannot be played.
    if (m_disposed || IsOutcome(m_phase) || m_phase == CombatPhase::Disposed) return;
    VuLogger::LogError("Combat", "The battle core cannot play this battle: it ends with no contest");
    setPhase(CombatPhase::NoContest);
    const auto observers = m_combatObservers;
    for (ICombatObserver* observer : observers) observer->OnCombatFinished();
}

CombatPhase CombatInstance::RunToOutcome(float stepSeconds, int maxFrames) {
    // The battle core takes the battle over at its first frame, as Update does: started here,
    // its shell may run the set-up frame with the rest (a watched battle's frames step by Update).
    if (maxFrames > 0 && m_phase == CombatPhase::Setup && !m_shell && !m_disposed && !IsWatched())
        m_shell = BattleShell::TryStart(*this);
    int frame = 0;
    while (frame < maxFrames && !IsOutcome(m_phase) && m_phase != CombatPhase::Disposed) {
        // While nothing hears the battle its shell runs the frames' steps in one call.
        if (const int steps = m_shell ? m_shell->RunQuietly(stepSeconds, maxFrames - frame) : 0) {
            frame += steps;
            m_framesStepped += steps;
            continue;
        }
        Update(StepToNextWakeUp(stepSeconds));
        ++frame;
    }
    return m_phase;
}

void CombatInstance::NewCleanupLock() { m_cleanupLock = MakePooled<Hexling::Core::MultiLock>(); }

// --- controller --------------------------------------------------------------------------------------

bool CombatInstance::PlayCardToField(PlayerTeam team, const CombatCardPtr& cardInstance, const WorldPosition& worldPos) {
    const CombatCardPtr card = cardInstance;  // the caller's reference may be a hand entry
    if (team != m_turn || m_phase != CombatPhase::WaitingForCard || !card) return false;
    return m_shell && m_shell->PlayCard(team, card, worldPos);
}

void CombatInstance::SkipTurn() {
    if (m_shell) m_shell->SkipTurn();
}

void CombatInstance::ForfeitMatch(PlayerTeam) {
    if (m_shell) return m_shell->Forfeit();
    setPhase(CombatPhase::NoContest);
}

std::vector<CombatEventPtr> CombatInstance::GetCombatEventsForPhase(CombatPhase) { return {}; }

// --- sides ------------------------------------------------------------------------------------------------

PlayerInstance* CombatInstance::currentTurnPlayer() const {
    EnsureSides();
    return m_turn == PlayerTeam::HomeTeam ? m_homeTeam.get() : m_awayTeam.get();
}

PlayerInstance* CombatInstance::GetCurrentPlayerInstance() const {
    EnsureSides();
    if (m_turn == PlayerTeam::HomeTeam) return m_homeTeam.get();
    if (m_turn == PlayerTeam::AwayTeam) return m_awayTeam.get();
    VuLogger::LogError("unexpected case " + std::to_string(static_cast<int>(m_turn)));
    return nullptr;
}

PlayerInstance* CombatInstance::GetOpposingPlayerInstance() const {
    EnsureSides();
    if (m_turn == PlayerTeam::HomeTeam) return m_awayTeam.get();
    if (m_turn == PlayerTeam::AwayTeam) return m_homeTeam.get();
    VuLogger::LogError("unexpected case " + std::to_string(static_cast<int>(m_turn)));
    return nullptr;
}

void CombatInstance::setTurn(PlayerTeam value) {
    m_turn = value;
    if (BattleShell* shell = m_disposed ? nullptr : coreShell()) {
        shell->HeardCore().SetTurnBetweenSteps(value);
        shell->Settle();
    }
}

void CombatInstance::SetAI(PlayerTeam team, std::shared_ptr<CombatAI> ai) {
    ++m_aiChanges;
    if (PlayerInstance* side = team == PlayerTeam::AwayTeam ? m_awayTeam.get() : m_homeTeam.get())
        side->ai = std::move(ai);
    else
        m_sideAI[team == PlayerTeam::AwayTeam ? 1 : 0] = std::move(ai);
}

void CombatInstance::RefreshPlayers() {
    currentPlayer = GetCurrentPlayerInstance();
    opposingPlayer = GetOpposingPlayerInstance();
}

CombatInstance::SubState CombatInstance::subState() const {
    return m_shell ? static_cast<SubState>(m_shell->subState()) : SubState::Invalid;
}

int CombatInstance::RandomRange(int min, int max) const {
    if (max <= min) return min;
    return m_randomizer->Range(min, max);
}

// --- observers ---------------------------------------------------------------------------------------------

void CombatInstance::RegisterCombatObserver(ICombatObserver* observer) {
    if (observer && m_hasObserverList) m_combatObservers.push_back(observer);
}

void CombatInstance::RemoveCombatObserver(ICombatObserver* observer) {
    auto it = std::find(m_combatObservers.begin(), m_combatObservers.end(), observer);
    if (it != m_combatObservers.end()) m_combatObservers.erase(it);
}

void CombatInstance::RemoveAllObservers() {
    const auto observers = m_combatObservers;
    for (ICombatObserver* observer : observers) observer->OnCombatDisposed();
    m_combatObservers.clear();
    if (m_homeTeam) m_homeTeam->RemoveAllObservers();
    if (m_awayTeam) m_awayTeam->RemoveAllObservers();
    m_cleanupLock = MakePooled<Hexling::Core::MultiLock>();
    // The event being run loses its animations: nobody plays them any more, and a skipped
    // battle runs within one frame, so waiting for them would never end.
    if (m_shell) m_shell->ObserversLeft();
}

// --- helpers ----------------------------------------------------------------------------------------------------

void CombatInstance::RaiseStat(CombatServices::StatName name, double amount) const { CombatServices::RaiseStatEvent(name, amount); }

void CombatInstance::PlaySound(const std::string& cue) const {
    static const CombatServices::EventName playOneShot("eventPlayOneShot");
    CombatServices::Dispatch(playOneShot, cue);
}

}  // namespace Zeph
