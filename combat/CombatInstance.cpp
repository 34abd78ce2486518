// The battle instance and its phase machine.
//
// Sections: construction and disposal; setting the phase; the per-frame update with one
// function per phase; building the BeforeCombat and Combat event streams; the controller
// operations; observers; small helpers. The event runner is in CombatEventRunner.cpp,
// casting and targeting in CombatSkillCast.cpp, the per-skill branches in SkillTable.cpp.

#include "combat/CombatInstance.h"

#include <algorithm>
#include <cmath>

#include "cards/CardModelSeams.h"
#include "combat/CombatServices.h"
#include "combat/LeanShell.h"
#include "combat/ModifierKinds.h"
#include "combat/ParagonTeamSkills.h"
#include "combat/state/ThreadBattles.h"
#include "core/base/VuLogger.h"
#include "core/math/IRandomizer.h"
#include "core/math/VuRandomizer.h"

namespace Zeph {

using Hexling::Core::HashedString;
using Hexling::Core::VuLogger;

// The newest battle. A later constructor overwrites it, and a destructor clears it only if it
// still points to that battle, so destroying an older one leaves the newer in place.
CombatInstance* CombatInstance::lastCombatInstance = nullptr;

namespace {
// Room the per-phase lists (the phase's streams, the field copies) take at once: a field
// rarely holds more cards, so the lists do not regrow each time the field reaches a new size.
constexpr std::size_t kPhaseStreamsKept = 8;

// Tells the card model whether a battle is live, so owned cards apply their team bonuses
// only then.
class LiveBattleProbe final : public ILiveBattleProbe {
public:
    // A disposed battle can still be the last one until it is destroyed, so the pointer alone is
    // not enough and the phase is checked too.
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
    // The health list is the one that keeps growing during a battle, so it gets its room up
    // front; the other kinds' lists start small when first used and grow fourfold, which costs
    // fewer blocks per battle than room for every kind.
    m_modifiers.GetTable(ModifierKinds::health).targetedModifiers.reserve(128);
    // Read once per battle: team levels are read on every team-skill decision.
    BattleCurve::Join();
    // Negative means no action is pending. UpdateCombat needs that to leave a phase whose stream
    // was empty from the start.
    mSecondsUntilAction = -1.0f;
    lastCombatInstance = this;
    isBattleSkipped = false;

    if (m_combatInfo.startingTeam) {
        m_turn = *m_combatInfo.startingTeam;
    } else {
        // An even draw gives the home team the first turn, so 42 starts home and 7 starts away.
        // The draw is made only when no starting team is given, which shifts later draws from the
        // same randomizer.
        const int r = RandomRange(0, 100);
        m_turn = (r % 2 == 0) ? PlayerTeam::HomeTeam : PlayerTeam::AwayTeam;
    }
    setPhase(CombatPhase::Setup);
    m_cleanupLock = MakePooled<Hexling::Core::MultiLock>();

    CombatServices::BeginStatSession(STAT_SESSION_COMBAT, false);
    CombatServices::BeginStatSession(m_combatInfo.combatType == CombatType::PVP ? STAT_SESSION_PVP : STAT_SESSION_PVE,
                                     false);

    // Deck statistics: the count of k is the number of cards of rarity k or higher.
    int counts[6] = {0, 0, 0, 0, 0, 0};
    if (m_combatInfo.playerDeck) {
        for (const auto& card : m_combatInfo.playerDeck->cards) {
            if (!card || !card->data()) continue;
            // A card of rarity 3 adds one to the counts of 3, 2 and 1, and a rarity above 5 is
            // counted as 5. The loop stops at 1, so counts[0] stays 0.
            for (int k = std::min(static_cast<int>(card->data()->rarity), 5); k >= 1; --k) ++counts[k];
        }
    }
    for (int k = 0; k <= 5; ++k)
        CombatServices::SetStat({"CombatStartedWithNCardsInDeck_", CombatServices::RarityName(static_cast<Rarity>(k))}, counts[k]);

    // The tuning values are read before DealSides, because BuildSides copies the target weight and
    // the required team cards into the two sides.
    m_teamCardsRequired = CombatServices::TuningInt("teamCardsRequired");
    m_maxTimesNoChange = CombatServices::TuningInt("maxTimesCombatHasNoChange");
    m_deathDuration = CombatServices::TuningFloat("deathDuration");
    m_homeHandPosition = {CombatServices::TuningFloat("playerOffscreenHandX"), CombatServices::TuningFloat("playerOffscreenHandY"), 0.0f};
    m_awayHandPosition = {CombatServices::TuningFloat("opponentOffscreenHandX"), CombatServices::TuningFloat("opponentOffscreenHandY"), 0.0f};
    m_targetWeight = CombatServices::TuningInt("targetWeight");
    DealSides();

    mMeAttackAnimInfo = CombatServices::GetAnimInfo(CombatAnimID::ATTACK_CardAhead);
    mMeAttackParagonAnimInfo = CombatServices::GetAnimInfo(CombatAnimID::ATTACK_Paragon);

    TopDeckRelay::Join(*this);
}

// Either the shell takes the deal and the sides are left for later, or they are built at once.
// While they are deferred m_homeTeam and m_awayTeam are null, so code that needs a side has to go
// through EnsureSides or check for null.
void CombatInstance::DealSides() {
    m_deal = LeanShell::Deal(*this);
    if (!m_deal) {
        BuildSides();
        return;
    }
    m_sidesDeferred = true;
}

// Creates both sides, hands them the battle's settings and moves in the AIs that were set before
// they existed. It runs from the constructor or later for a deferred deal; in the second case the
// draw piles take the order the shell already dealt.
void CombatInstance::BuildSides() {
    const bool dealt = m_sidesDeferred;
    // Cleared before the work begins, so code called from here no longer sees the sides as
    // deferred.
    m_sidesDeferred = false;
    // The engine's skill table, for the engine's rules and the battle cards (a battle the core
    // plays reads its own tables).
    m_skills.Refill(CharacterManager::GetAsIs().get());
    m_skills.Install();
    // Used where a side has no deck. It is static, so the reference stays valid however long a
    // side keeps it.
    static const DeckInstance emptyDeck;
    // A dealt battle's draw piles in the core's order (the core drew the shuffles).
    LeanShell* shell = m_lean ? m_lean.get() : m_deal.get();
    std::array<PlayerInstance::DealtOrder, 2> orders{};
    if (dealt && shell)
        for (int s = 0; s < 2; ++s) shell->DealtOrderOf(s, orders[static_cast<std::size_t>(s)]);
    const bool ordered = dealt && shell;
    // Both sides are given the same randomizer, home first. Swapping the two would hand out the
    // draws made during their construction in a different order.
    m_homeTeam = MakePooledUnique<PlayerInstance>(m_combatInfo.playerParagonInstance,
                                                  m_combatInfo.playerDeck ? *m_combatInfo.playerDeck : emptyDeck,
                                                  PlayerTeam::HomeTeam, *m_randomizer, ordered ? &orders[0] : nullptr);
    m_awayTeam = MakePooledUnique<PlayerInstance>(m_combatInfo.opponentParagonInstance,
                                                  m_combatInfo.opponentDeck ? *m_combatInfo.opponentDeck : emptyDeck,
                                                  PlayerTeam::AwayTeam, *m_randomizer, ordered ? &orders[1] : nullptr);
    int index = 0;
    for (PlayerInstance* side : {m_homeTeam.get(), m_awayTeam.get()}) {
        side->combatType = m_combatInfo.combatType;
        side->targetWeight = m_targetWeight;
        side->teamCardsRequired = m_teamCardsRequired;
        // An AI set early is moved to its side, where AIOf and SetAI look from now on. The index
        // advances for both sides, whether or not there is an AI to move.
        if (auto& ai = m_sideAI[static_cast<std::size_t>(index++)]) side->ai = std::move(ai);
    }
    if (shell) shell->SidesBuilt();
}

void CombatInstance::PlayOnEngine() {
    // The sides come first: BuildSides reads the dealt order out of m_deal, which the next line
    // gives up.
    EnsureSides();
    m_deal.reset();
}

// Before the sides exist the AI is still in m_sideAI, so the answer is the same on both sides of
// BuildSides.
CombatAI* CombatInstance::AIOf(PlayerTeam team) const {
    const std::size_t index = team == PlayerTeam::AwayTeam ? 1 : 0;
    const PlayerInstance* side = index == 1 ? m_awayTeam.get() : m_homeTeam.get();
    return side ? side->ai.get() : m_sideAI[index].get();
}

// Dispose does nothing the second time, so destroying a battle that was already disposed is fine.
// BattleCurve::Leave pairs with the Join in the constructor and is therefore here and not in
// Dispose.
CombatInstance::~CombatInstance() {
    Dispose();
    BattleCurve::Leave();
    if (lastCombatInstance == this) lastCombatInstance = nullptr;
}

// Ends the battle in an order where nothing is used after it is gone: the event walk before its
// streams, the observers while the sides still exist, and the sides themselves last.
void CombatInstance::Dispose() {
    if (m_disposed) return;
    // Set before anything else, so an observer that calls Dispose from its callback returns at
    // once.
    m_disposed = true;
    m_lean.reset();
    m_deal.reset();
    m_sidesDeferred = false;  // the sides go with the battle
    // The joined walk refers to m_phaseStreams, so it must go before that list is cleared.
    currentPhaseCombatEvents.Reset();
    m_phaseStreams.clear();
    m_currentEvent.reset();
    if (m_homeTeam) m_homeTeam->Dispose();
    if (m_awayTeam) m_awayTeam->Dispose();
    m_modifiers.ClearAllModifiers();
    m_modifierSums.Clear();
    const auto observers = m_combatObservers;
    for (ICombatObserver* observer : observers) {
        observer->OnCombatDisposed();
        observer->setController(nullptr);
    }
    m_combatObservers.clear();
    // Closes registration for good. As the list is already empty, observers hear of the end
    // through OnCombatDisposed and get no phase change to Disposed; listeners of the phase event
    // still do.
    m_hasObserverList = false;
    setPhase(CombatPhase::Disposed);
    CombatServices::EndStatSession(STAT_SESSION_COMBAT);
    CombatServices::EndStatSession(STAT_SESSION_PVE);
    CombatServices::EndStatSession(STAT_SESSION_PVP);
    TopDeckRelay::Leave(*this);
    Hexling::Core::VuEvents::RemoveListener(*this);
    // These point into the two sides and are cleared before the sides are freed.
    currentPlayer = nullptr;
    opposingPlayer = nullptr;
    m_homeTeam.reset();
    m_awayTeam.reset();
}

// --- setting the phase ------------------------------------------------------------------------

void CombatInstance::setPhase(CombatPhase value) {
    // Stored first, so the stream setup, the observers and the event listeners all see the new
    // phase. A setup that throws is logged and the change still goes through. mSubState is not
    // reset here; the two stream phases do that in BeginPhaseSetup, and other callers have to
    // leave it as the next phase expects.
    m_phase = value;
    try {
        if (value == CombatPhase::BeforeCombat) SetupBeforeCombatPhase();
        if (value == CombatPhase::Combat) SetupCombatPhase();
    } catch (const std::exception& e) {
        VuLogger::LogErrorFormat("Combat", "An error occured when setting up the {0} phase.\nSee console for details.",
                                 CombatServices::PhaseName(value));
        VuLogger::LogException(e);
    }
    if (m_hasObserverList) {
        // Copied, because a callback may add or remove observers. One removed during the walk is
        // still called from the copy, so it has to stay valid until the walk ends.
        const auto observers = m_combatObservers;
        for (ICombatObserver* observer : observers) observer->OnPhaseChanged(value, *this);
    }
    static const auto phaseEventName = [](CombatPhase phase) -> const CombatServices::EventName& {
        // One name per phase, made on first use. The names sit behind unique_ptr so that the
        // returned references survive when the vector grows.
        static std::vector<std::pair<CombatPhase, std::unique_ptr<CombatServices::EventName>>> cache;
        for (const auto& entry : cache)
            if (entry.first == phase) return *entry.second;
        cache.emplace_back(phase, std::make_unique<CombatServices::EventName>(std::string("phaseChanged") +
                                                                               CombatServices::PhaseName(phase)));
        return *cache.back().second;
    };
    CombatServices::Dispatch(phaseEventName(value));
}

// Disposed is not an outcome, which is why RunToOutcome tests for it separately.
bool CombatInstance::IsOutcome(CombatPhase phase) {
    return phase == CombatPhase::HomeTeamWon || phase == CombatPhase::AwayTeamWon || phase == CombatPhase::GameTied ||
           phase == CombatPhase::NoContest;
}

// --- per frame -----------------------------------------------------------------------------------

void CombatInstance::Update(float deltaTime) {
    // Both clocks move before the phase does its work. mPhaseTimer counts down the waits for
    // landing cards and deaths, and mSecondsSoFar counts up from the start of the current event's
    // animations.
    mPhaseTimer -= deltaTime;
    mSecondsSoFar += deltaTime;
    // A skipped battle nobody watches runs on the battle core from its first frame.
    if (m_phase == CombatPhase::Setup && !m_lean && !m_disposed &&
        ((isBattleSkipped && !IsWatched()) || coreRun == CoreRun::Every))
        m_lean = LeanShell::TryStart(*this);
    // Once the core plays the battle, the engine's phase functions below are no longer reached.
    if (m_lean) {
        if (m_phase != CombatPhase::Disposed) m_lean->Update();
        return;
    }
    // No core run was started although the sides were dealt for one, so the engine takes over.
    // They have to be built before the phase functions use them.
    if (m_deal) PlayOnEngine();
    switch (m_phase) {
        case CombatPhase::Setup: UpdateSetup(); break;
        // Waiting or finished phases: nothing happens per frame, and a change has to come from
        // outside Update.
        case CombatPhase::ChoosingFirstPlayer:
        case CombatPhase::HomeTeamWon:
        case CombatPhase::AwayTeamWon:
        case CombatPhase::GameTied:
        case CombatPhase::NoContest:
        case CombatPhase::Disposed: break;
        case CombatPhase::PlayerDraw: UpdatePlayerDraw(); break;
        case CombatPhase::WaitingForCard: UpdateWaitingForCard(); break;
        case CombatPhase::WaitingForCardToLand:
            if (mPhaseTimer <= 0) setPhase(CombatPhase::BeforeCombat);
            break;
        case CombatPhase::BeforeCombat: UpdateBeforeCombat(deltaTime); break;
        case CombatPhase::Combat: UpdateCombat(deltaTime); break;
        case CombatPhase::AfterCombat: UpdateAfterCombat(); break;
        case CombatPhase::RoundCleanup: UpdateRoundCleanup(); break;
        default:
            VuLogger::LogErrorFormat("Combat", "Unknown combat phase `{0}`", static_cast<int>(m_phase));
            break;
    }
}

// Stops at an outcome, at disposal or after maxFrames calls. The returned phase may therefore be
// one from the middle of the battle, and the caller has to check it.
CombatPhase CombatInstance::RunToOutcome(float stepSeconds, int maxFrames) {
    for (int frame = 0; frame < maxFrames && !IsOutcome(m_phase) && m_phase != CombatPhase::Disposed; ++frame)
        Update(StepToNextWakeUp(stepSeconds));
    return m_phase;
}

float CombatInstance::StepToNextWakeUp(float stepSeconds) const {
    // Otherwise, with a step of 0.1 and 2.0 left on the phase timer, the step is 2.1 and the timer
    // ends at -0.1. Going past zero matters, because the wait for a death tests for less than 0
    // and not for 0.
    if (IsWatched()) return stepSeconds;
    // Nobody plays animations, so the only waits are the phase timer (a card landing, a
    // death) and the action timer, and a frame in which neither runs out changes nothing
    // else. A step past both makes every frame one step of the phase machine: the same
    // steps in the same order as with fixed frames, without the idle frames between them.
    return stepSeconds + std::max({0.0f, mPhaseTimer, mSecondsUntilAction});
}

// Deals the starting hands one card at a time in turn, the current side first, with the deal sound
// played once. Observers hear of the phase first and of the turn after it, when the round has been
// set.
void CombatInstance::UpdateSetup() {
    static const CombatServices::EventName playOneShot("eventPlayOneShot");
    for (int i = 0; i < CombatServices::TuningInt("startingHandSize"); ++i) {
        CurrentPlayerDrawCard();
        OpposingPlayerDrawCard();
        if (i == 0) CombatServices::Dispatch(playOneShot, "UI_Card_Dealt");
    }
    setPhase(CombatPhase::PlayerDraw);
    m_round = 1;
    const auto observers = m_combatObservers;
    for (ICombatObserver* observer : observers) observer->OnTurnChanged(m_turn, m_round);
}

void CombatInstance::UpdatePlayerDraw() {
    // Checked before the turn does anything, so the turn that reaches the limit draws no card and
    // the battle ends without a winner.
    if (m_round == MAX_ROUNDS_ALLOWED) {
        VuLogger::LogError("Combat", "Combat has exceeded the maximum number of rounds available. Ending combat");
        setPhase(CombatPhase::NoContest);
        return;
    }
    // The turn changed at the end of AfterCombat, but the two pointers still name the previous
    // turn's sides until this call.
    RefreshPlayers();
    if (!currentPlayer) return;
    // Walked over a copy: the cards' changes notify observers, who may change the field.
    auto field = BorrowFieldCopy(*currentPlayer);
    for (const auto& card : field) {
        card->ReduceSummoningSickness(*this);
        card->RemoveStartOfTurnSkills(*this);
    }
    ReturnFieldCopy(std::move(field));
    // Clears the lane left over from the last combat phase before the new turn begins.
    directCard = 0;
    CurrentPlayerDrawCard();
    // Follows the draw, so the new card gets its preview as well.
    PushTeamSkillPreviews(true);
    // UpdateAfterCombat clears the flag and this sets it, so cooldowns go down once per turn. Only
    // living cards count down, from 3 to 2 for example, but dead ones are refreshed too.
    if (!doCoolDowns) {
        doCoolDowns = true;
        for (const auto& card : currentPlayer->fieldCards()) {
            if (card->health() > 0)
                for (auto& entry : card->skillCooldown) entry.second -= 1;
            card->RefreshAllCooldown();
        }
    }
    setPhase(CombatPhase::WaitingForCard);
}

// Tells the observers of the hand's cards which team skills each card would trigger if played.
// Working that out is skipped for cards without observers, and the whole walk when no card has
// one.
void CombatInstance::PushTeamSkillPreviews(bool isPlayersTurn) {
    if (!currentPlayer) return;
    const auto watched = [](const CombatCardPtr& card) { return !card->cardObservers().empty(); };
    if (std::none_of(currentPlayer->handCards().begin(), currentPlayer->handCards().end(), watched)) return;
    // The hand and each card's observers are copied, since a callback may change either list.
    const auto hand = currentPlayer->handCards();
    for (const auto& card : hand) {
        const auto& observers = card->cardObservers();
        if (observers.empty()) continue;  // nobody shows the preview
        const auto skills = currentPlayer->GetTeamCardSkillsIfPlayedCard(*card);
        const auto copy = observers;
        for (ICardObserver* observer : copy)
            if (observer) observer->SetTeamSkills(*card, skills, isPlayersTurn);
    }
}

// Called every frame until a card is played. A side without an AI simply waits for PlayCardToField
// or SkipTurn; a side with an empty hand goes straight on to BeforeCombat.
void CombatInstance::UpdateWaitingForCard() {
    RefreshPlayers();
    if (!currentPlayer) return;
    if (currentPlayer->handCards().empty()) {
        if (!VuLogger::onLog().Empty()) VuLogger::Log("Skipping turn because player is out of cards");
        setPhase(CombatPhase::BeforeCombat);
        return;
    }
    if (currentPlayer->ai) {
        // The AI borrows the battle's randomizer, so its choices draw from the same sequence as
        // the rest of the battle.
        currentPlayer->ai->randomizer = m_randomizer.get();
        auto card = currentPlayer->ai->PlayCard(currentPlayer->handCards(), currentPlayer->fieldCards(),
                                                opposingPlayer->fieldCards());
        // With no card chosen the phase stays as it is, and the AI is asked again on the next
        // frame.
        if (card) {
            PlayCardToField(m_turn, card, m_turn == PlayerTeam::HomeTeam ? m_homeHandPosition : m_awayHandPosition);
        }
    }
}

// Runs the skill events through UpdateCombat and looks for a battle that no longer gets anywhere.
// Those checks wait until the stream is exhausted, so the events of this phase have already had
// their effect.
void CombatInstance::UpdateBeforeCombat(float deltaTime) {
    if (!currentPlayer || !opposingPlayer) RefreshPlayers();
    if (!currentPlayer || !opposingPlayer) return;  // a turn of neither side (logged by the lookup)
    PushTeamSkillPreviews(false);
    const bool exhausted = mSubState == SubState::Combat_GoToNextPhaseAfterAnims;
    if (exhausted) {
        // The no-change check. Damage to either paragon counts as a change, so a side that
        // keeps hitting the other's paragon is never declared tied.
        const int opposingSize = static_cast<int>(opposingPlayer->fieldCards().size());
        const int currentSize = static_cast<int>(currentPlayer->fieldCards().size());
        const int homeHealth = m_homeTeam->paragon() ? m_homeTeam->paragon()->health() : 0;
        const int awayHealth = m_awayTeam->paragon() ? m_awayTeam->paragon()->health() : 0;
        // A difference in either field size or either paragon's health stores the new values and
        // starts the count again from 0.
        if (opposingSize != lastAmountOfOpponentCards || currentSize != lastAmountOfCurrentPlayerCards ||
            homeHealth != lastHomeParagonHealth || awayHealth != lastAwayParagonHealth) {
            lastAmountOfOpponentCards = opposingSize;
            lastAmountOfCurrentPlayerCards = currentSize;
            lastHomeParagonHealth = homeHealth;
            lastAwayParagonHealth = awayHealth;
            // Reset to 0, so the unchanged turns have to follow one another to add up to a tie.
            m_timesNothingChanged = 0;
        } else if (currentPlayer->handCards().empty() && opposingPlayer->handCards().empty()) {
            // Counts only when both hands are empty. With a maximum of 3, the third unchanged
            // check in a row ends in a tie; an unchanged turn with cards still in a hand neither
            // adds to the count nor resets it.
            ++m_timesNothingChanged;
            if (m_timesNothingChanged >= m_maxTimesNoChange) {
                setPhase(CombatPhase::GameTied);
                m_timesNothingChanged = 0;
                return;
            }
        }
    }
    for (const auto& card : currentPlayer->fieldCards()) card->RefreshAllCooldown();
    // No cards in hand or on the field and both paragons alive: nothing is left to fight with, so
    // the tie is declared at once without waiting for the count.
    if (exhausted && currentPlayer->handCards().empty() && opposingPlayer->handCards().empty() &&
        currentPlayer->fieldCards().empty() && opposingPlayer->fieldCards().empty() && m_homeTeam->paragon() &&
        m_awayTeam->paragon() && m_homeTeam->paragon()->health() > 0 && m_awayTeam->paragon()->health() > 0) {
        VuLogger::LogWarning("Combat",
                             "Neither the home team nor the away team have any cards remaining. This match is a stale-mate");
        setPhase(CombatPhase::GameTied);
        const auto observers = m_combatObservers;
        for (ICombatObserver* observer : observers) observer->OnCombatFinished();
        return;
    }
    UpdateCombat(deltaTime);
}

// A side is beaten when its paragon is missing or dead, or when deck, hand and field are all
// empty. The field is tested for entries and not for living cards. A paragon with Scratch or
// ScratchAll in one of its three slots keeps a side without cards in the game.
bool CombatInstance::IsBeaten(PlayerInstance& side) const {
    ParagonInstance* paragon = side.paragon();
    if (!paragon || paragon->health() < 1) return true;
    if (!side.deckCards().empty() || !side.handCards().empty() || !side.fieldCards().empty()) return false;
    for (int slot = 0; slot < 3; ++slot) {
        const Skills s = paragon->GetCardSkill(slot).skillID;
        if (s == Skills::Scratch || s == Skills::ScratchAll) return false;
    }
    return true;
}

// Observers get the phase change first and OnCombatFinished second, so the outcome can already be
// read from the phase in the second call.
void CombatInstance::FinishWith(CombatPhase outcome) {
    static const CombatServices::EventName stopBurnLoop("stopBurnSkillLoop");
    CombatServices::Dispatch(stopBurnLoop);
    setPhase(outcome);
    const auto observers = m_combatObservers;
    for (ICombatObserver* observer : observers) observer->OnCombatFinished();
}

// Runs over several frames: damage over time, a wait if a card died, then the change of turn. The
// outcome is tested again at the start of each call, so the results of the damage are judged
// before the turn passes on.
void CombatInstance::UpdateAfterCombat() {
    if (!currentPlayer || !opposingPlayer) RefreshPlayers();
    if (!currentPlayer || !opposingPlayer) return;
    doCoolDowns = false;
    m_homeTeam->hasPlayedCard = false;
    m_awayTeam->hasPlayedCard = false;
    const bool homeBeaten = IsBeaten(*m_homeTeam);
    const bool awayBeaten = IsBeaten(*m_awayTeam);
    // The tie has to come first, or two sides beaten together would count as a win for the away
    // team.
    if (homeBeaten && awayBeaten) return FinishWith(CombatPhase::GameTied);
    if (homeBeaten) return FinishWith(CombatPhase::AwayTeamWon);
    if (awayBeaten) return FinishWith(CombatPhase::HomeTeamWon);

    CheckForPoisonBurn();
    // Invalid marks the first frame of the phase. Later frames keep the state reached so far, so
    // the damage is dealt once per turn.
    if (mSubState == SubState::Invalid) mSubState = SubState::DOT_PerformDOT;
    switch (mSubState) {
        case SubState::DOT_PerformDOT: {
            bool anyDied = false;
            auto field = BorrowFieldCopy(*currentPlayer);
            for (const auto& card : field) {
                // The whole field is walked even after a death. Only cards that survive the tick
                // drop their end-of-turn skills and reapply the others.
                if (card->TakeDamageOverTime()) anyDied = true;
                if (card->health() > 0) {
                    card->RemoveEndOfTurnSkills(*this);
                    card->ReapplyNeedsApplication();
                }
            }
            ReturnFieldCopy(std::move(field));
            if (anyDied) {
                mSubState = SubState::DOT_WaitForDeathAnim;
                mPhaseTimer = m_deathDuration;
            } else {
                mSubState = SubState::DOT_FinishUp;
            }
            break;
        }
        case SubState::DOT_WaitForDeathAnim:
            if (mPhaseTimer < 0) mSubState = SubState::DOT_FinishUp;
            break;
        case SubState::DOT_FinishUp: {
            const PlayerTeam ended = m_turn;
            m_turn = ended == PlayerTeam::HomeTeam ? PlayerTeam::AwayTeam : PlayerTeam::HomeTeam;
            // The round goes up when the away team's turn ends, whoever began. If home starts,
            // both sides play in round 1; if away starts, round 2 begins after its first turn.
            if (ended == PlayerTeam::AwayTeam) {
                ++m_round;
                RaiseStat({"RoundsParticipated"}, 1);
            }
            // Renewed before the phase change, so whoever adds a key on hearing of RoundCleanup
            // adds it to the lock that UpdateRoundCleanup will wait on.
            FreshCleanupLock();
            setPhase(CombatPhase::RoundCleanup);
            mSubState = SubState::Invalid;
            break;
        }
        default:
            VuLogger::LogError("Combat", "unexpected case " + std::to_string(static_cast<int>(mSubState)));
            break;
    }
}

void CombatInstance::FreshCleanupLock() {
    // Unwatched, a lock nobody else holds and with no keys in it is as good as a new one (a
    // watching presentation may still keep a reference to the last one, so it gets a new one).
    if (!IsWatched() && m_cleanupLock && m_cleanupLock.use_count() == 1 && !m_cleanupLock->IsLocked()) return;
    m_cleanupLock = MakePooled<Hexling::Core::MultiLock>();
}

void CombatInstance::UpdateRoundCleanup() {
    // While a key is in the lock the phase waits, and the dead cards stay on the field so that
    // their owners can finish showing them.
    if (m_cleanupLock->IsLocked()) return;
    m_homeTeam->RemoveDeadCards();
    m_awayTeam->RemoveDeadCards();
    setPhase(CombatPhase::PlayerDraw);
    const auto observers = m_combatObservers;
    for (ICombatObserver* observer : observers) observer->OnTurnChanged(m_turn, m_round);
}

// --- building the phase streams -------------------------------------------------------------------

namespace {
// The streams are the battle's phase lanes, kept between phases so that building a phase
// takes no new list; they are cleared only after this walk has been reset.
Generator<CombatEventPtr> Concatenate(std::vector<Generator<CombatEventPtr>>& streams) {
    // A lane is not advanced until the one before it has run out, so its choices see what the
    // earlier lanes did. The list is held by reference and must not change during the walk.
    for (auto& stream : streams)
        while (stream.MoveNext()) co_yield std::move(stream.Current());
}
}  // namespace

// Drops the last phase's events and looks up the sides again. The walk is reset before the lanes
// it refers to are cleared. False means the turn belongs to neither side, and the phase is then
// left without a stream.
bool CombatInstance::BeginPhaseSetup() {
    mSubState = SubState::Invalid;
    currentPhaseCombatEvents.Reset();
    m_phaseStreams.clear();
    m_currentEvent.reset();
    RefreshPlayers();
    return currentPlayer != nullptr;
}

// Puts the paragon's team skill first, if the last card on the field completes one, and after it
// the skills of the cards in lane order. Field and counts are read here once, before the first
// event has run.
void CombatInstance::SetupBeforeCombatPhase() {
    if (!BeginPhaseSetup()) return;
    auto& streams = m_phaseStreams;
    const auto& field = currentPlayer->fieldCards();
    streams.reserve(std::max(field.size() + 1, kPhaseStreamsKept));
    if (!field.empty()) {
        const CombatCardPtr& last = field.back();
        const CardTeam T = last->data() ? last->data()->team : CardTeam::None;
        int count = 0;
        if (const int* unique = currentPlayer->UniqueTeamCount(T)) count = *unique;
        int adapt = 0;
        last->ForEachSlotSkill([&](int, const CardSkill& s) {
            if (s.skillID == Skills::Adapt) adapt = s.skillIntesity;
        });
        if (adapt > 0) {
            const CardTeam T2 = currentPlayer->LastTeamAttackTeam(T);
            // The last card's Adapt lets it join the other team's count: with 2 cards of its own
            // team and 3 of the other, the count becomes 3 + 1 = 4. If its own count is at least
            // as high, it stays.
            if (const int* other = currentPlayer->UniqueTeamCount(T2); other && count < *other) count = *other + 1;
        }
        // The last card is left out of this loop. Each earlier card whose Adapt contains the team
        // adds one more.
        for (std::size_t lane = 0; lane + 1 < field.size(); ++lane)
            if (field[lane]->AdaptContainsTeam(T)) ++count;
        if (count >= m_teamCardsRequired && T != CardTeam::None && currentPlayer->paragon())
            streams.push_back(ParagonTeamSkills::TeamSkillEvent(*currentPlayer->paragon(),
                                                                PooledVector<CombatCardPtr>(field.begin(), field.end()), *this));
    }
    // The paragon has no skills of its own in battle, so its own stream is empty.
    for (std::size_t lane = 0; lane < field.size(); ++lane) {
        // Set before the stream is made, so the card's events can tell which lane they come from.
        field[lane]->directCardNumber = static_cast<int>(lane);
        streams.push_back(field[lane]->CreateSkillEvents(*this));
    }
    currentPhaseCombatEvents = Concatenate(streams);
}

void CombatInstance::SetupCombatPhase() {
    if (!BeginPhaseSetup()) return;
    auto& streams = m_phaseStreams;
    const auto& own = currentPlayer->fieldCards();
    const auto& other = opposingPlayer->fieldCards();
    streams.reserve(std::max(own.size(), kPhaseStreamsKept));
    for (std::size_t lane = 0; lane < own.size(); ++lane) {
        // Pairs are fixed by position when the phase begins. With three own cards against two,
        // lane 2 has no opponent and its attacks go to the paragon; a defender that dies later is
        // handled when the attack is made.
        CombatCardPtr opposing = lane < other.size() ? other[lane] : nullptr;
        streams.push_back(PerformFieldCardEvents(own[lane], std::move(opposing), static_cast<int>(lane)));
    }
    currentPhaseCombatEvents = Concatenate(streams);
}

// --- controller --------------------------------------------------------------------------------------

bool CombatInstance::PlayCardToField(PlayerTeam team, const CombatCardPtr& cardInstance, const WorldPosition& worldPos) {
    const CombatCardPtr card = cardInstance;  // the caller's reference may be a hand entry
    // A card is accepted only from the side whose turn it is, and only while the phase waits for
    // one. This also turns down a second card in the same turn, as the first one changes the
    // phase.
    if (team != m_turn || m_phase != CombatPhase::WaitingForCard || !card) return false;
    RefreshPlayers();
    if (!currentPlayer) return false;
    // Counting the team skills a played card triggers only feeds a statistic and log lines.
    static const CombatServices::EventName incrementStat("INCREMENT_STAT");
    const bool counted = incrementStat.Heard() || !VuLogger::onLog().Empty() ||
                         !VuLogger::onLogWarning().Empty() || !VuLogger::onLogError().Empty();
    if (team == PlayerTeam::HomeTeam && counted) {
        std::vector<CardTeam> teams;
        // Several skills may share a team, so distinct teams are collected before counting. This
        // has to happen before the card is played, while the question of what it would trigger
        // still makes sense.
        for (const auto& [skill, cardTeam] : currentPlayer->GetTeamSkillsIfPlayedCard(*card))
            if (std::find(teams.begin(), teams.end(), cardTeam) == teams.end()) teams.push_back(cardTeam);
        if (teams.size() > 1) {
            VuLogger::DebugFormat("Combat", "This card is trigger {0} team skills", static_cast<int>(teams.size()));
            RaiseStat({"MultipleTeamAttacksUsedByOneCard"}, 1);
        }
    }
    if (!currentPlayer->PlayCardToField(card, worldPos)) return false;
    // The wait is the longest time an observer asks for: answers of 0.5 and 1.2 give 1.2. It
    // starts from 0 because the timer has been counting below zero; with no observers the card has
    // landed by the next update.
    mPhaseTimer = 0;
    const auto observers = m_combatObservers;
    for (ICombatObserver* observer : observers) mPhaseTimer = std::max(mPhaseTimer, observer->OnPlayerPlayedCard(team, *card, worldPos));
    setPhase(CombatPhase::WaitingForCardToLand);
    if (team == PlayerTeam::HomeTeam) {
        const char* teamName = CombatServices::TeamName(card->data() ? card->data()->team : CardTeam::None);
        RaiseStat({"CardsPlayed"}, 1);
        RaiseStat({"CardsPlayedWithTeam_", teamName}, 1);
        RaiseStat({"CardsPlayedWithTeam_", teamName, "_", ToString(m_combatInfo.combatType)}, 1);
        RaiseStat({"CardsPlayedWithRarity_", CombatServices::RarityName(card->data() ? card->data()->rarity : Rarity::none)}, 1);
    }
    return true;
}

void CombatInstance::SkipTurn() {
    if (m_phase == CombatPhase::WaitingForCard) setPhase(CombatPhase::BeforeCombat);
}

void CombatInstance::ForfeitMatch(PlayerTeam) { setPhase(CombatPhase::NoContest); }

std::vector<CombatEventPtr> CombatInstance::GetCombatEventsForPhase(CombatPhase) { return {}; }

// --- sides ------------------------------------------------------------------------------------------------

PlayerInstance* CombatInstance::currentTurnPlayer() const {
    // Unlike GetCurrentPlayerInstance, this takes a turn that is not home's as the away team's and
    // logs nothing.
    EnsureSides();
    return m_turn == PlayerTeam::HomeTeam ? m_homeTeam.get() : m_awayTeam.get();
}

// Builds deferred sides if needed. A turn of neither side is logged and gives null, which is why
// callers check the pointer after RefreshPlayers.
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

// Before the sides exist the AI is kept in m_sideAI, and BuildSides moves it over later.
void CombatInstance::SetAI(PlayerTeam team, std::shared_ptr<CombatAI> ai) {
    if (PlayerInstance* side = team == PlayerTeam::AwayTeam ? m_awayTeam.get() : m_homeTeam.get())
        side->ai = std::move(ai);
    else
        m_sideAI[team == PlayerTeam::AwayTeam ? 1 : 0] = std::move(ai);
}

// Read from the battle's info and not from a side, so it works while the sides are still deferred.
ParagonInstance* CombatInstance::paragon(PlayerTeam team) const {
    return (team == PlayerTeam::AwayTeam ? m_combatInfo.opponentParagonInstance : m_combatInfo.playerParagonInstance).get();
}

// Both pointers are cached and do not follow m_turn by themselves, so this is needed after each
// change of turn and before they are used.
void CombatInstance::RefreshPlayers() {
    currentPlayer = GetCurrentPlayerInstance();
    opposingPlayer = GetOpposingPlayerInstance();
}

// Refreshes only the pointer it needs. When the deck gives no card, observers are not told and the
// turn goes on.
void CombatInstance::CurrentPlayerDrawCard() {
    currentPlayer = GetCurrentPlayerInstance();
    if (!currentPlayer) return;
    if (auto card = currentPlayer->DrawCardFromDeck()) {
        const auto observers = m_combatObservers;
        for (ICombatObserver* observer : observers) observer->OnPlayerDrewCard(m_turn, *card);
    }
}

void CombatInstance::OpposingPlayerDrawCard() {
    opposingPlayer = GetOpposingPlayerInstance();
    if (!opposingPlayer) return;
    if (auto card = opposingPlayer->DrawCardFromDeck()) {
        const PlayerTeam other = m_turn == PlayerTeam::HomeTeam ? PlayerTeam::AwayTeam : PlayerTeam::HomeTeam;
        const auto observers = m_combatObservers;
        for (ICombatObserver* observer : observers) observer->OnPlayerDrewCard(other, *card);
    }
}

int CombatInstance::RandomRange(int min, int max) const {
    // An empty or single-value range returns min without touching the randomizer, so whether a
    // number is used up depends on the arguments.
    if (max <= min) return min;
    return m_randomizer->Range(min, max);
}

// --- observers ---------------------------------------------------------------------------------------------

void CombatInstance::RegisterCombatObserver(ICombatObserver* observer) {
    // A skipped battle on the battle core shows nothing: an observer joining it would wait in vain.
    if (observer && m_lean && coreRun == CoreRun::SkippedUnwatched) VuLogger::LogWarning("Combat", "An observer joined a skipped battle: it is told nothing more");
    // Ignored for null and after disposal. Duplicates are not filtered: an observer registered
    // twice is told twice, and RemoveCombatObserver takes out one entry per call.
    if (observer && m_hasObserverList) m_combatObservers.push_back(observer);
}

void CombatInstance::RemoveCombatObserver(ICombatObserver* observer) {
    auto it = std::find(m_combatObservers.begin(), m_combatObservers.end(), observer);
    if (it != m_combatObservers.end()) m_combatObservers.erase(it);
}

// Detaches the presentation while the battle goes on. Registration stays open, unlike after
// Dispose, so new observers can join later.
void CombatInstance::RemoveAllObservers() {
    const auto observers = m_combatObservers;
    for (ICombatObserver* observer : observers) observer->OnCombatDisposed();
    m_combatObservers.clear();
    if (m_homeTeam) m_homeTeam->RemoveAllObservers();
    if (m_awayTeam) m_awayTeam->RemoveAllObservers();
    // A key left in the old lock by a departing presentation would hold up RoundCleanup for good,
    // so the battle gets an empty one.
    m_cleanupLock = MakePooled<Hexling::Core::MultiLock>();
    if (currentPhaseCombatEvents.valid())
        currentPhaseCombatEvents = RemoveAnimationsFromCombatEvents(std::move(currentPhaseCombatEvents));
    // The event being run loses its animations too: nobody plays them any more, and a
    // skipped battle runs within one frame, so waiting for them would never end.
    if (m_currentEvent) m_currentEvent->animationsDuringExecution.clear();
}

void CombatInstance::CheckForPoisonBurn() {
    // Only the sound of burning follows from this: nothing to work out when nobody plays it.
    static const CombatServices::EventName burnLoop("burnSkillLoop");
    static const CombatServices::EventName stopBurnLoop("stopBurnSkillLoop");
    if (!burnLoop.Heard() && !stopBurnLoop.Heard()) return;
    bool burning = false;
    for (PlayerInstance* side : {currentPlayer, opposingPlayer}) {
        if (!side) continue;
        for (const auto& card : side->fieldCards())
            if (card->HasSkillOnMe(Skills::Burn) || card->HasSkillOnMe(Skills::RandomBurn)) burning = true;
    }
    // Sent on each frame of AfterCombat that gets this far, so the loop also stops once the last
    // burning card is gone.
    CombatServices::Dispatch(burning ? burnLoop : stopBurnLoop);
}

// --- modifiers ------------------------------------------------------------------------------------------------

Pemble::Core::VuTargetedModifier CombatInstance::MakeModifier(const HashedString& kind, const HashedString& target,
                                                              double flat) {
    Hexling::Core::Guid::Bytes bytes{};
    const std::uint64_t id = ++m_modifierCounter;
    // Writes the counter into bytes 8 to 15 with the lowest byte last: 258 gives 1 in byte 14 and
    // 2 in byte 15. The identity is unique within the battle and takes nothing from the
    // randomizer, so replays are not disturbed.
    for (int i = 0; i < 8; ++i) bytes[static_cast<std::size_t>(15 - i)] = static_cast<std::uint8_t>(id >> (8 * i));
    bytes[0] = 0xc0;  // marks battle-local identities
    return Pemble::Core::VuTargetedModifier(kind, target, Pemble::Core::VuModifier::FromFlat(flat),
                                            Hexling::Core::Guid(bytes), std::nullopt);
}

void CombatInstance::AddModifierToGroup(const Pemble::Core::VuTargetedModifier& targetModifier) {
    // The list and the running sums must change together. Code that changes the list directly has
    // to bring the sums up to date itself.
    m_modifiers.AddModifier(targetModifier);
    m_modifierSums.Added(targetModifier);
}

void CombatInstance::RemoveModifierFromGroup(const Pemble::Core::VuTargetedModifier& targetModifier) {
    // The list comes first, because the sums recount what is left in it.
    m_modifiers.RemoveModifier(targetModifier);
    m_modifierSums.Removed(targetModifier, m_modifiers);
}

// The same result as removing the entries one by one, with each kind's list filtered once
// and each (kind, target) pair recounted once after all removals (a pair's running strength
// is a recount of the list, so only the last recount of the one-by-one order counts).
void CombatInstance::RemoveModifiersFromGroup(PooledVector<Pemble::Core::VuTargetedModifier>& targetModifiers) {
    using Pemble::Core::VuTargetedModifier;
    const std::size_t count = targetModifiers.size();
    const auto sameKind = [&](std::size_t a, std::size_t b) {
        return targetModifiers[a].kind.AsUInt() == targetModifiers[b].kind.AsUInt();
    };
    for (std::size_t i = 0; i < count; ++i) {
        bool kindDone = false;
        // A kind met at an earlier index has been filtered already, together with this entry.
        for (std::size_t j = 0; j < i && !kindDone; ++j) kindDone = sameKind(i, j);
        if (kindDone) continue;
        auto& list = m_modifiers.GetTable(targetModifiers[i].kind).targetedModifiers;
        std::erase_if(list, [&](const VuTargetedModifier& entry) {
            // Starting at i is enough, as no earlier entry shares this kind.
            for (std::size_t j = i; j < count; ++j)
                if (sameKind(i, j) && entry.guid == targetModifiers[j].guid) return true;
            return false;
        });
    }
    // Runs after all the lists have been filtered, or a recount would include entries about to go.
    // Removing (health, A), (health, B) and (health, A) again takes one filter pass and two
    // recounts.
    for (std::size_t i = 0; i < count; ++i) {
        bool pairDone = false;
        for (std::size_t j = 0; j < i && !pairDone; ++j)
            pairDone = sameKind(i, j) && targetModifiers[i].target.AsUInt() == targetModifiers[j].target.AsUInt() &&
                       targetModifiers[i].IsUntargeted() == targetModifiers[j].IsUntargeted();
        if (!pairDone) m_modifierSums.Removed(targetModifiers[i], m_modifiers);
    }
    // The caller's list comes back empty, ready to be used again.
    targetModifiers.clear();
}

// --- helpers ----------------------------------------------------------------------------------------------------

std::vector<CombatCardPtr> CombatInstance::BorrowFieldCopy(const PlayerInstance& side) {
    std::vector<CombatCardPtr> copy;
    copy.swap(m_fieldCopy);  // a walk started inside this one finds no buffer and makes its own
    copy.reserve(std::max(side.fieldCards().size(), kPhaseStreamsKept));  // once, not at every larger field
    copy.assign(side.fieldCards().begin(), side.fieldCards().end());
    return copy;
}

void CombatInstance::ReturnFieldCopy(std::vector<CombatCardPtr> copy) {
    // Clearing lets go of the cards but keeps the memory. The larger of the two buffers is kept,
    // so nested walks do not leave the battle with the smaller one.
    copy.clear();
    if (copy.capacity() > m_fieldCopy.capacity()) m_fieldCopy.swap(copy);
}

void CombatInstance::RaiseStat(CombatServices::StatName name, double amount) const { CombatServices::RaiseStatEvent(name, amount); }

void CombatInstance::PlaySound(const std::string& cue) const {
    static const CombatServices::EventName playOneShot("eventPlayOneShot");
    CombatServices::Dispatch(playOneShot, cue);
}

}  // namespace Zeph
