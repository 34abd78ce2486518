// The battle shell: a CombatInstance played on the battle core. In this file, in order:
//   the sides' AIs            KindOfAI, CorePlays, SeeSideAIs: which side the core plays by its own AI
//   the deal and the start    Deal, TryStart, the constructor, DealtOrderOf, SidesBuilt, MirrorPlays, MapCards
//   ids and events            CardOf, IdOf, EventOf, OnEvent (a core event made the battle's, shown or tapped)
//   quiet runs                Quiet, NothingListens, Update, RunQuietly, RunUnheard, GiveUnheardNotes,
//                             Unheard, QuietStep: a battle nobody hears, stepped many frames at once
//   the phase machine         Steps (one frame's step, or a quiet run's), RunPhaseAtOnce
//   mirroring                 Mirror, MirrorState, MirrorCards, MirrorLists: the battle's objects brought up to the core
//   the battle's controller   ChooseByOwnAI, PlayChosen, PlayCard, SkipTurn, Forfeit, MoveCardToTopDeck, ObserversLeft
//   observers                 ObserverList, Observers
//   the core's notifications  OnTurnChanged ... OnFollowUp: observers, bus events, sounds and statistics
// Elsewhere: between-step operations (BattleShellOperations.cpp), a watched phase's event
// stream (BattleShellShown.cpp), the cards' changes told to their observers (BattleShellCards.cpp).
#include "combat/BattleShell.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <typeinfo>
#include <string>
#include <utility>
#include <vector>

#include "cards/CharacterManager.h"
#include "combat/CombatAI.h"
#include "combat/CombatInstance.h"
#include "combat/CombatServices.h"
#include "combat/SkillInstance.h"
#include "combat/state/BattleTuning.h"
#include "combat/state/RecycledLists.h"
#include "core/base/VuLogger.h"
#include "core/events/VuEvents.h"
#include "core/math/Randomizers.h"
#include "rules/stats/VuStatManager.h"

namespace Zeph {

namespace {

// The AI kind of a side's AI; none for a side without one or with an AI of its own.
std::optional<AIType> KindOf(const CombatAI* ai) {
    if (dynamic_cast<const StandardAI*>(ai)) return AIType::Standard;
    if (dynamic_cast<const IterativeHandAI*>(ai)) return AIType::Iterative;
    if (dynamic_cast<const RandomHandAI*>(ai)) return AIType::Random;
    return std::nullopt;
}

// "phaseChanged<phase>", made once per phase and found by the phase's number.
const CombatServices::EventName& PhaseEvent(CombatPhase phase) {
    static std::array<std::unique_ptr<CombatServices::EventName>, static_cast<std::size_t>(CombatPhase::Disposed) + 1> names;
    static CombatServices::EventName unknown("phaseChanged");
    const auto index = static_cast<std::size_t>(static_cast<int>(phase));
    if (index >= names.size()) return unknown;
    if (!names[index])
        names[index] = std::make_unique<CombatServices::EventName>(std::string("phaseChanged") + CombatServices::PhaseName(phase));
    return *names[index];
}

// The cards a deck deals: its filled places.
std::size_t DealtCount(const DeckInstance* deck) {
    if (!deck) return 0;  // a side without a deck plays with none
    return static_cast<std::size_t>(std::count_if(deck->cards.begin(), deck->cards.end(), [](const auto& card) { return card != nullptr; }));
}

}  // namespace

// The AI kind of an AI depends on its class alone: found once per class on the thread (the
// few classes last asked kept), however many AI objects the battles make.
std::optional<AIType> BattleShell::KindOfAI(const CombatAI& ai) {
    struct Seen {
        const std::type_info* type;
        std::optional<AIType> kind;
    };
    thread_local std::array<Seen, 4> seen{};
    thread_local std::size_t next = 0;
    const std::type_info* type = &typeid(ai);
    for (const Seen& known : seen)
        if (known.type == type) return known.kind;
    Seen& slot = seen[next++ % seen.size()];
    slot = Seen{type, KindOf(&ai)};
    return slot.kind;
}

bool BattleShell::CorePlays(int side, const CombatAI& ai) {
    const auto kind = KindOfAI(ai);
    const BattleCore::SideState& state = m_core.side(side);
    return kind && state.hasAI && *kind == state.ai;
}

void BattleShell::SeeSideAIs() {
    for (int side = 0; side < 2; ++side) {
        CombatAI* ai = m_battle.AIOf(side == 0 ? PlayerTeam::HomeTeam : PlayerTeam::AwayTeam);
        m_quietAI[static_cast<std::size_t>(side)] = ai;
        m_corePlays[static_cast<std::size_t>(side)] = ai && CorePlays(side, *ai);
    }
    m_aiSeenAt = m_battle.m_aiChanges;
}

PooledUnique<BattleShell> BattleShell::Deal(CombatInstance& battle) {
    if (!CharacterManager::GetAsIs()) return nullptr;
    const CombatInfo& info = battle.m_combatInfo;
    // A deck of no more places than a side holds deals no more cards (its places counted only when more).
    for (const DeckInstance* deck : {info.playerDeck.get(), info.opponentDeck.get()})
        if (deck && deck->cards.size() > static_cast<std::size_t>(BattleCore::kMaxSideCards) &&
            DealtCount(deck) > static_cast<std::size_t>(BattleCore::kMaxSideCards))
            return nullptr;
    return MakePooledUnique<BattleShell>(battle);
}

PooledUnique<BattleShell> BattleShell::TryStart(CombatInstance& battle) {
    if (!battle.m_deal) return nullptr;
    // The core dealt from the battle's decks as they were built: a battle whose sides' lists were
    // changed past the core before its first frame cannot be taken over (the sides' own
    // operations change the core's lists, which the sides' then follow).
    BattleShell& dealt = *battle.m_deal;
    for (int s = 0; s < 2; ++s) {
        const PlayerInstance* side = s == 0 ? battle.m_homeTeam.get() : battle.m_awayTeam.get();
        if (!side) continue;  // not built: nothing changed it
        const BattleCore::SideState& state = dealt.m_core.side(s);
        const auto follows = [&dealt](const std::vector<CombatCardPtr>& list, const BattleCore::RefList& refs) {
            if (list.size() != static_cast<std::size_t>(refs.count)) return false;
            for (int i = 0; i < refs.count; ++i)
                if (list[static_cast<std::size_t>(i)] != dealt.CardAt(refs[i])) return false;
            return true;
        };
        if (!follows(side->m_deckCards, state.deck) || !follows(side->m_handCards, state.hand) ||
            !follows(side->m_fieldCards, state.field))
            return nullptr;
    }
    // A side's shipped AI is played by the core; any other AI (or a player) chooses through the
    // shell from the battle's own lists when its turn comes, and a watched battle shows its
    // own cards: both need the sides.
    CombatAI* homeAI = battle.AIOf(PlayerTeam::HomeTeam);
    CombatAI* awayAI = battle.AIOf(PlayerTeam::AwayTeam);
    const auto home = homeAI ? KindOfAI(*homeAI) : std::nullopt;
    const auto away = awayAI ? KindOfAI(*awayAI) : std::nullopt;
    if (battle.IsWatched() || !home || !away) battle.EnsureSides();
    PooledUnique<BattleShell> shell = std::move(battle.m_deal);
    shell->m_core.SetAI(0, home.value_or(AIType::Standard), home.has_value());
    shell->m_core.SetAI(1, away.value_or(AIType::Standard), away.has_value());
    // A quiet run's answers about the AIs, as SeeSideAIs gives them now: the core plays a side
    // by its AI's own kind (building the sides hands them the same AIs).
    shell->m_quietAI = {homeAI, awayAI};
    shell->m_corePlays = {home.has_value(), away.has_value()};
    shell->m_aiSeenAt = battle.m_aiChanges;
    for (const std::string& cardId : battle.m_topDeckRequests) shell->MoveCardToTopDeck(cardId);
    battle.m_topDeckRequests.clear();
    shell->Mirror();
    return shell;
}

// The paragons were adopted by the battle; the sides' AIs are told when the battle starts.
BattleShell::BattleShell(CombatInstance& battle)
    : m_battle(battle), m_kept(KeptCore::Take(*CharacterManager::GetAsIs())), m_core(m_kept->battle()) {
    static std::uint32_t battles = 0;
    m_battleKey = ++battles;
    const CombatInfo& info = battle.m_combatInfo;
    for (ParagonInstance* paragon : {info.playerParagonInstance.get(), info.opponentParagonInstance.get()})
        if (paragon) PlayerInstance::AdoptParagon(*paragon);
    const BattleCore::SideSetup home{info.playerParagonInstance.get(), info.playerDeck.get(), AIType::Standard, true};
    const BattleCore::SideSetup away{info.opponentParagonInstance.get(), info.opponentDeck.get(), AIType::Standard, true};
    m_core.Start(home, away, *battle.m_randomizer, battle.m_turn, this);
    m_dealt = {m_core.side(0).deck, m_core.side(1).deck};
}

// The core numbers a side's cards in the order the side lists them, from the side's first.
void BattleShell::DealtOrderOf(int side, PlayerInstance::DealtOrder& order) const {
    const BattleCore::RefList& pile = m_dealt[static_cast<std::size_t>(side)];
    BattleCore::Ref first = BattleCore::kNoRef;
    for (int i = 0; i < pile.count; ++i) first = std::min(first, pile[i]);
    order.count = pile.count;
    for (int i = 0; i < pile.count; ++i) order.places[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(pile[i] - first);
}

void BattleShell::SidesBuilt() {
    MapCards();
    m_sidesMapped = true;
    MirrorCards();
    // What the sides played before they were built (nobody watched them then).
    for (int s = 0; s < 2; ++s)
        if (PlayerInstance* side = s == 0 ? m_battle.m_homeTeam.get() : m_battle.m_awayTeam.get()) MirrorPlays(*side, m_core.side(s));
    m_core.SetDrawSource(this);
}

// The side's record of its plays from the core's: the unique cards' ids, the tallies per team,
// the teams in the order of their first play, the latest plays.
void BattleShell::MirrorPlays(PlayerInstance& side, const BattleCore::SideState& state) {
    side.m_playedCards.clear();
    side.m_teamCardsPlayed.clear();
    side.teamsPlayed.clear();
    side.lastPlayedCard = nullptr;
    std::vector<std::uint32_t> bases;
    for (int i = 0; i < state.allPlayed.count; ++i) {
        const CombatCardPtr& card = CardAt(state.allPlayed[i]);
        if (!card) continue;
        const CardTeam team = card->data() ? card->data()->team : CardTeam::None;
        if (std::find(side.teamsPlayed.begin(), side.teamsPlayed.end(), team) == side.teamsPlayed.end()) side.teamsPlayed.push_back(team);
        const std::uint32_t base = m_core.card(state.allPlayed[i]).def->baseKey;
        if (std::find(bases.begin(), bases.end(), base) == bases.end()) {
            bases.push_back(base);
            side.m_playedCards.push_back(card->data() ? card->data()->id : std::string());
            side.lastPlayedCard = card.get();
        }
        side.RecordCardPlayed(*card);
        side.currentCardPlayed = card;
    }
}

// Both shuffled their decks with the same draws: the core's draw pile as dealt and the side's
// stand card for card.
void BattleShell::MapCards() {
    if (!m_cards) m_cards = MakePooledUnique<CardTable>();
    for (int s = 0; s < 2; ++s) {
        PlayerInstance* side = s == 0 ? m_battle.m_homeTeam.get() : m_battle.m_awayTeam.get();
        const BattleCore::RefList& pile = m_dealt[static_cast<std::size_t>(s)];
        if (!side || side->deckCards().size() != static_cast<std::size_t>(pile.count)) {
            Hexling::Core::VuLogger::LogError("Combat", "The battle core dealt a deck the battle does not hold: its cards have no ids");
            continue;
        }
        for (int i = 0; i < pile.count; ++i) (*m_cards)[pile[i]] = side->deckCards()[static_cast<std::size_t>(i)];
    }
    // Each card is a face of the core's: its operations reach the core through the shell.
    m_guidRefCount = 0;
    for (int ref = 0; ref < BattleCore::kMaxCards; ++ref) {
        CombatCardInstance* card = CardAt(static_cast<BattleCore::Ref>(ref)).get();
        if (!card) continue;
        card->m_shell = this;
        card->m_ref = static_cast<BattleCore::Ref>(ref);
        m_guidRefs[static_cast<std::size_t>(m_guidRefCount++)] = GuidRef{card->guid().AsUInt(), static_cast<BattleCore::Ref>(ref)};
    }
}

CombatCardInstance* BattleShell::CardOf(BattleCore::Ref card) const {
    return CardAt(card).get();
}

const Hexling::Core::HashedString& BattleShell::IdOf(BattleCore::Ref ref) const {
    static const Hexling::Core::HashedString none;
    if (BattleCore::IsParagonRef(ref)) {
        const ParagonInstance* paragon = Paragon(ref == BattleCore::kParagonRef ? PlayerTeam::HomeTeam : PlayerTeam::AwayTeam);
        return paragon ? paragon->guid() : none;
    }
    const CombatCardInstance* card = CardOf(ref);
    return card ? card->guid() : none;
}

CombatEventPtr BattleShell::EventOf(const BattleCore::EventRecord& record) const {
    m_battle.EnsureSides();  // the event names the battle's cards
    auto event = std::make_shared<CombatEvent>();
    event->kind = record.kind;
    event->caster = IdOf(record.caster);
    for (int i = 0; i < record.targetCount; ++i) event->targets.push_back(IdOf(record.targets[static_cast<std::size_t>(i)]));
    if (record.kind == CombatEvent::Kind::Skill) event->context = record.skill;
    if (record.slot >= 0) event->context2 = int(record.slot);
    event->attacker = CardOf(record.attacker);
    event->defender = CardOf(record.defender);
    event->lane = record.lane;
    event->amount = record.amount;
    event->skillTeam = record.skillTeam;
    return event;
}

void BattleShell::OnEvent(const BattleCore::EventRecord& record, const BattleCore::Battle&) {
    if (m_unshownRest) {  // the rest of a battle whose paragon fell: shown to nobody
        if (m_eventTap) m_eventTap(*EventOf(record));
        return;
    }
    const ObserverList observers = Observers();
    if (!m_eventTap && observers.empty()) return;
    const CombatEventPtr event = EventOf(record);
    if (!observers.empty()) DressShownEvent(*event, record);
    for (ICombatObserver* observer : observers) observer->OnCombatEvent(*event, m_battle);
    if (m_eventTap) m_eventTap(*event);
    if (!observers.empty()) m_pending = event;
}

// The battle's cards and skill instances keep their last numbers and stand for nothing of the core.
BattleShell::~BattleShell() {
    if (m_cards)  // the battle's cards were made (their sides were built)
        for (const CombatCardPtr& card : *m_cards)
            if (card && card->m_shell == this) {
                card->m_shell = nullptr;
                card->m_ref = BattleCore::kNoRef;
            }
    while (!m_bound.empty()) Unbind(*m_bound.back());
}

ParagonInstance* BattleShell::Paragon(PlayerTeam team) const { return m_battle.paragon(team); }

bool BattleShell::Quiet() {
    if (m_sidesMapped || m_battle.IsWatched() || m_eventTap || Pemble::Core::VuStatManager::exists() ||
        Hexling::Core::VuEvents::supportsEventHistory())
        return false;
    // The bus's answer holds for every battle of the thread until its listeners change.
    thread_local std::uint64_t answeredAt = ~std::uint64_t{0};
    thread_local bool nothingListens = false;
    const std::uint64_t version = Hexling::Core::VuEvents::RegistrationVersion();
    if (version != answeredAt) {
        nothingListens = NothingListens();
        answeredAt = version;
    }
    return nothingListens;
}

bool BattleShell::NothingListens() const {
    static const CombatServices::EventName heard[] = {
        CombatServices::EventName(CombatCardInstance::Card_Cast_Skill), CombatServices::EventName(CombatInstance::CARD_COMBAT_CAST_SKILL),
        CombatServices::EventName("INCREMENT_STAT"), CombatServices::EventName("eventPlayOneShot"),
        CombatServices::EventName("stopBurnSkillLoop"), CombatServices::EventName("burnSkillLoop")};
    for (const auto& name : heard)
        if (name.Heard()) return false;
    for (const CombatPhase phase :
         {CombatPhase::Setup, CombatPhase::ChoosingFirstPlayer, CombatPhase::PlayerDraw, CombatPhase::WaitingForCard,
          CombatPhase::WaitingForCardToLand, CombatPhase::BeforeCombat, CombatPhase::Combat, CombatPhase::AfterCombat,
          CombatPhase::RoundCleanup, CombatPhase::HomeTeamWon, CombatPhase::AwayTeamWon, CombatPhase::GameTied,
          CombatPhase::NoContest, CombatPhase::Disposed})
        if (PhaseEvent(phase).Heard()) return false;
    return true;
}

void BattleShell::Update(float deltaTime) {
    m_quiet = Quiet();
    m_core.SetSink(m_quiet ? static_cast<BattleCore::IBattleSink*>(&m_quietSink) : this);
    Steps<StepRun::OneFrame>(deltaTime, 1);
    Mirror();
}

int BattleShell::RunQuietly(float stepSeconds, int maxSteps) {
    if (maxSteps <= 0 || CombatInstance::IsOutcome(m_core.phase()) || !Quiet()) return 0;
    m_quiet = true;
    m_core.SetSink(&m_quietSink);
    int steps = 0;
    if (Unheard()) {
        // A battle waiting for a clean-up held by somebody else steps by Update. The set-up's
        // deal sound has no listener while quiet: the core's loop deals the hands as well.
        if (m_core.phase() == CombatPhase::RoundCleanup && m_battle.cleanupLock().IsLocked()) return 0;
        steps = RunUnheard(stepSeconds, maxSteps);
        GiveUnheardNotes();
    } else {
        if (m_core.phase() == CombatPhase::Setup) return 0;  // a heard set-up steps by Update
        steps = Steps<StepRun::WhileQuiet>(stepSeconds, maxSteps);
    }
    m_core.SetSink(&m_quietSink);
    Mirror();
    return steps;
}

// Nothing outside the battle runs until the run stops and nothing can read it between two
// frames, so the core plays it in its own loop with the frames a loop of Update calls would
// run counted as it goes (the same frames, timers and waits: see Battle::FrameTally), the
// phase streams told to the unheard sink and the steps between them to nobody (the play
// statistic's listener check answers no while quiet), and the battle's timers, frames, turn's
// end and state written back once it stops. Its clean-ups never wait: the lock was free at the
// run's start (RunQuietly) or fresh after a hand-over, the one lock a hand-over asks for made
// when the run stops (nothing reads it before).
int BattleShell::RunUnheard(float stepSeconds, int maxSteps) {
    using Tally = BattleCore::Battle::FrameTally;
    Tally frames;
    frames.seconds = stepSeconds;
    frames.secondsUntilAction = m_battle.mSecondsUntilAction;
    frames.deathDuration = m_battle.m_deathDuration;
    frames.phaseTimer = m_battle.mPhaseTimer;
    frames.secondsSoFar = m_battle.mSecondsSoFar;
    frames.maxFrames = maxSteps;
    frames.wait = m_turnEnd == TurnEnd::DeathWait  ? Tally::Wait::Death
                  : m_turnEnd == TurnEnd::HandOver ? Tally::Wait::HandOver
                                                   : Tally::Wait::None;
    m_core.RunToOutcome(frames);
    m_battle.mPhaseTimer = frames.phaseTimer;
    m_battle.mSecondsSoFar = frames.secondsSoFar;
    m_turnEnd = frames.wait == Tally::Wait::Death      ? TurnEnd::DeathWait
                : frames.wait == Tally::Wait::HandOver ? TurnEnd::HandOver
                                                       : TurnEnd::Start;
    if (frames.turnEnded) m_battle.doCoolDowns = false;
    if (frames.handedOver) m_battle.FreshCleanupLock();
    return frames.frames;
}

void BattleShell::GiveUnheardNotes() {
    const BattleCore::Battle::RunNotes& notes = m_core.notes();
    for (std::size_t side = 0; side < 2; ++side) {
        const std::uint32_t teams = notes.teamsFired[side];
        const std::uint32_t reputations = notes.reputationTeams[side];
        if (!notes.paragonHit[side] && (teams | reputations) == 0) continue;
        const PlayerTeam owner = side == 0 ? PlayerTeam::HomeTeam : PlayerTeam::AwayTeam;
        ParagonInstance* paragon = Paragon(owner);
        if (!paragon) continue;
        if (notes.paragonHit[side]) paragon->setHealth(m_core.paragonHealth(owner));
        for (std::uint32_t left = teams; left; left &= left - 1)
            paragon->teamSkillTeamsUsed.insert(static_cast<CardTeam>(std::countr_zero(left)));
        RecycledNodes<decltype(paragon->currentTeamRep)>::Refill(paragon->currentTeamRep, reputations,
                                                                 notes.reputations[side].data());
    }
}

// Whether a quiet run calls nothing outside the battle until it stops: both sides play by the
// AIs the core knows, the battle draws from the system generator itself, no event is left
// running, and nothing hears the paragons (no death handler, no listener of their hits, team
// reputations or fired team skills). Then nothing can read the battle, or start hearing it,
// between two of the run's frames.
bool BattleShell::Unheard() {
    if (m_shownStep != ShownStep::Next) return false;
    if (m_aiSeenAt != m_battle.m_aiChanges) SeeSideAIs();
    if (!m_corePlays[0] || !m_corePlays[1]) return false;
    const Hexling::Core::Math::IRandomizer& randomizer = m_battle.randomizer();
    if (typeid(randomizer) != typeid(Hexling::Core::Math::VuSystemRandomizer)) return false;
    for (const PlayerTeam team : {PlayerTeam::HomeTeam, PlayerTeam::AwayTeam})
        if (const ParagonInstance* paragon = Paragon(team); paragon && paragon->HasDiedHandlers()) return false;
    // The bus's answer holds for every battle of the thread until its listeners change.
    thread_local std::uint64_t answeredAt = ~std::uint64_t{0};
    thread_local bool paragonsUnheard = false;
    const std::uint64_t version = Hexling::Core::VuEvents::RegistrationVersion();
    if (version != answeredAt) {
        static const CombatServices::EventName paragonEvents[] = {
            CombatServices::EventName(ParagonInstance::EVENT_PARAGON_HEALTH_CHANGED),
            CombatServices::EventName(ParagonInstance::EVENT_PARAGON_TEAM_REP_CHANGED),
            CombatServices::EventName(ParagonInstance::EVENT_TEAM_SKILL_USED)};
        paragonsUnheard = std::none_of(std::begin(paragonEvents), std::end(paragonEvents),
                                       [](const CombatServices::EventName& name) { return name.Heard(); });
        answeredAt = version;
    }
    return paragonsUnheard;
}

inline float BattleShell::QuietStep(float seconds) const {
    float wait = 0.0f;
    if (wait < m_battle.mPhaseTimer) wait = m_battle.mPhaseTimer;
    if (wait < m_battle.mSecondsUntilAction) wait = m_battle.mSecondsUntilAction;
    return seconds + wait;
}

// One step of the phase machine per frame. While quiet, the steps of the frames a loop of
// Update calls would run, each frame's time the step to the next wake-up: the same steps with
// the same timers, the quiet check made once (it holds while nobody watches or taps the
// battle, its sides stay unbuilt and the bus's listeners stay the same; the statistics
// manager and the event history are the program's set-up, asked at the start) and the
// battle's phase, turn, round and counts mirrored at each step. Whether something started
// hearing the battle is asked only after a step that may have run code from outside the
// battle (a listener of what the quiet run still raises in its phase streams, an AI the
// core does not play, the set-up's deal sound): the other steps call nothing outside.
// The run nobody hears (see Unheard) has the core's own loop count the same frames instead
// (RunUnheard).
template <BattleShell::StepRun kRun>
int BattleShell::Steps(float seconds, int maxSteps) {
    using BattleCore::kNoRef;
    constexpr bool kQuiet = kRun != StepRun::OneFrame;
    const std::uint64_t listeners = kQuiet ? Hexling::Core::VuEvents::RegistrationVersion() : 0;
    // A frame's step of the phase timer (and of the time so far at a step's start); its step.
    const auto frameTimers = [&](bool stepStart) {
        const float deltaTime = QuietStep(seconds);
        m_battle.mPhaseTimer -= deltaTime;
        if (stepStart) m_battle.mSecondsSoFar += deltaTime;
        return deltaTime;
    };
    int steps = 1;
    // While quiet, after a step that called nothing outside the battle and left it in a phase
    // whose step calls nothing outside either, the next frame starts here, without the switch
    // and the mirror between (nothing outside runs to read them): the frame's own timers, the
    // frame counted; false when the run has no frame left.
    // No shown event runs in such a frame (each one follows a step outside the phase streams or
    // a stream run through), and the time since a shown event's start is read only by that
    // event, after it set it to 0: the frame leaves it as it is.
    const auto nextQuietFrame = [maxSteps, &steps, &frameTimers] {
        if (steps >= maxSteps) return false;
        ++steps;
        frameTimers(false);
        return true;
    };
    // Whether something may hear the battle now, after a step that ran code from outside it.
    const auto heardSince = [&] {
        return m_sidesMapped || m_battle.IsWatched() || m_eventTap || Hexling::Core::VuEvents::RegistrationVersion() != listeners;
    };
    for (;; ++steps) {
        float deltaTime = seconds;
        bool calledOut = true;  // the step may have run code from outside the battle
        if constexpr (kQuiet) {
            deltaTime = frameTimers(true);
            // No sink outside the phase streams (which run with the quiet sink: it hears no card
            // changes, only the paragons' hits and team reputations); an event left running by
            // observers who went keeps the quiet sink.
            m_core.SetSink(m_shownStep == ShownStep::Next ? nullptr : &m_quietSink);
        }
        switch (m_core.phase()) {
            case CombatPhase::Setup: {
                m_core.StepSetup();
                static const CombatServices::EventName playOneShot("eventPlayOneShot");
                if (m_battle.m_startingHandSize > 0) CombatServices::Dispatch(playOneShot, "UI_Card_Dealt");
                break;
            }
            case CombatPhase::PlayerDraw:
                m_core.StepPlayerDraw();
                calledOut = m_battle.IsWatched();
                if (calledOut) {
                    Mirror();  // the preview observers read the battle's cards as the draw left them
                    PushTeamSkillPreviews(true);
                    RefreshCooldowns();
                }  // and the frame's last mirror catches what an observer changed
                break;
            case CombatPhase::WaitingForCard: {
                const int side = m_core.turn() == PlayerTeam::AwayTeam ? 1 : 0;
                if (m_core.side(side).hand.empty()) {
                    m_core.SkipCardPlay();
                    break;
                }
                CombatAI* ai = nullptr;
                if constexpr (kQuiet) {
                    if (m_aiSeenAt != m_battle.m_aiChanges) SeeSideAIs();
                    ai = m_quietAI[static_cast<std::size_t>(side)];
                    calledOut = !m_corePlays[static_cast<std::size_t>(side)];
                } else {
                    ai = m_battle.AIOf(m_core.turn());
                    calledOut = !(ai && CorePlays(side, *ai));
                }
                if (!ai) break;  // the side's player plays by hand (PlayCard)
                const BattleCore::Ref card = calledOut ? ChooseByOwnAI(*ai, side) : m_core.ChooseCard(side);
                if (card == kNoRef) break;
                const WorldPosition& from = side == 0 ? m_battle.m_homeHandPosition : m_battle.m_awayHandPosition;
                PlayChosen(side, card, from);
                // Quiet, the card lands in the next frame (nothing set the landing's wait).
                if (!(kQuiet && !calledOut && m_core.phase() == CombatPhase::WaitingForCardToLand && nextQuietFrame()))
                    break;
            }
                [[fallthrough]];
            case CombatPhase::WaitingForCardToLand:
                if (m_battle.mPhaseTimer <= 0) m_core.BeginLanding();
                calledOut = false;
                // Quiet, the before-combat stream follows in the next frame.
                if (!(kQuiet && m_core.phase() == CombatPhase::BeforeCombat && m_shownStep == ShownStep::Next &&
                      nextQuietFrame()))
                    break;
                [[fallthrough]];
            case CombatPhase::BeforeCombat:
            case CombatPhase::Combat:
                calledOut = true;
                if ((m_battle.IsWatched() && !m_unshownRest) || m_shownStep != ShownStep::Next) {
                    if (m_core.phase() == CombatPhase::BeforeCombat && m_battle.IsWatched() && !m_unshownRest) {
                        Mirror();
                        PushTeamSkillPreviews(false);
                        RefreshCooldowns();
                    }
                    UpdateShownStream(deltaTime);
                    break;
                }
                if constexpr (kQuiet) {
                    // The combat stream, then the turn's end, follow frame by frame while nothing
                    // started hearing the battle (asked after each stream, as at a step's end).
                    m_core.SetSink(&m_quietStreamSink);
                    m_core.RunPhaseStream();
                    while (m_core.phase() == CombatPhase::Combat && !heardSince() && nextQuietFrame()) m_core.RunPhaseStream();
                    m_core.SetSink(nullptr);
                    if (!(m_core.phase() == CombatPhase::AfterCombat && !heardSince() && nextQuietFrame())) break;
                } else {
                    RunPhaseAtOnce();
                    break;
                }
                [[fallthrough]];
            case CombatPhase::AfterCombat:
                // As the battle's own turn end: the outcome, then the burn loop and the turn's end
                // effects; a death they cause plays out; the next frame hands the turn over.
                calledOut = !m_quiet;  // quiet, the turn's end raises nothing
                if (m_turnEnd == TurnEnd::Start) {
                    m_battle.doCoolDowns = false;
                    if (m_core.CheckOutcome()) break;
                    if (!m_quiet) CheckForBurnLoop();
                    if (m_core.DamageOverTime()) {
                        m_turnEnd = TurnEnd::DeathWait;
                        m_battle.mPhaseTimer = m_battle.m_deathDuration;
                        break;
                    }
                    m_turnEnd = TurnEnd::HandOver;
                    if (m_battle.IsWatched()) break;  // unwatched, nobody sees the frame: the turn goes over at once
                } else {
                    if (!m_quiet) CheckForBurnLoop();
                    if (m_turnEnd == TurnEnd::DeathWait) {
                        if (m_battle.mPhaseTimer < 0) m_turnEnd = TurnEnd::HandOver;
                        break;
                    }
                }
                m_turnEnd = TurnEnd::Start;
                m_battle.FreshCleanupLock();
                {
                    const int round = m_core.round();
                    m_core.EndTurn();
                    if (!m_quiet && m_core.round() != round) CombatServices::RaiseStatEvent({"RoundsParticipated"}, 1);
                }
                // Quiet, the clean-up and the next turn's draw follow in the next two frames.
                if (kQuiet && m_shownStep == ShownStep::Next && nextQuietFrame() &&
                    !m_battle.cleanupLock().IsLocked()) {
                    m_core.StepRoundCleanup();
                    if (nextQuietFrame()) m_core.StepPlayerDraw();
                }
                break;
            case CombatPhase::RoundCleanup:
                if (!m_battle.cleanupLock().IsLocked()) m_core.StepRoundCleanup();
                calledOut = false;
                break;
            default: break;
        }
        if constexpr (!kQuiet) return steps;
        MirrorState();
        if (steps >= maxSteps || CombatInstance::IsOutcome(m_core.phase())) return steps;
        if (calledOut && heardSince()) return steps;
    }
}

// The running phase's events, each run where the stream makes it and its part outside the
// battle told after it (a phase nobody is shown).
void BattleShell::RunPhaseAtOnce() {
    m_core.BeginPhaseStream();
    while (m_core.NextPhaseEvent()) {
        m_core.RunEvent();
        EventPerformed(m_core.event());
    }
    m_core.FinishPhaseStream();
}

void BattleShell::Mirror() {
    MirrorState();
    MirrorCards();
}

void BattleShell::MirrorState() {
    m_battle.m_phase = m_core.phase();
    m_battle.m_turn = m_core.turn();
    m_battle.m_round = m_core.round();
    m_battle.m_eventsRun = m_core.eventsRun();
    m_battle.m_attacksRun = m_core.attacksRun();
}

// The battle cards show the core's health, attack, sickness and silence; the notifying
// writes only where a value changed.
void BattleShell::MirrorCards() {
    if (!m_sidesMapped) return;  // nothing reads the battle's cards
    for (int ref = 0; ref < BattleCore::kMaxCards; ++ref) {
        CombatCardInstance* card = CardAt(static_cast<BattleCore::Ref>(ref)).get();
        if (!card) continue;
        const BattleCore::CardState& state = m_core.card(static_cast<BattleCore::Ref>(ref));
        card->m_health = state.health;
        if (card->attack() != state.attack) card->ShowAttack(state.attack);
        card->m_summoningSickness = state.sickness;
        if (card->silenced() != state.silenced) {
            card->m_silenced = state.silenced;
            card->NotifyObservers([&](ICardObserver& o) { o.OnSilencedStatusChanged(*card, state.silenced); });
        }
        card->m_dealtDamageThisRound = state.dealtDamageThisRound;
        card->hasChallenged = state.hasChallenged;
        card->hasCounterAttacked = state.hasCounterAttacked;
        card->m_directCardNumber = state.directCardNumber;
        // The running cooldowns under their keys: a slot's cast's (the skill's name and slot), the double attack's.
        for (std::size_t slot = 0; slot < state.hasCooldown.size(); ++slot) {
            if (!state.hasCooldown[slot]) continue;
            const std::string key = std::string(CombatServices::SkillName(card->GetCardSkill(static_cast<int>(slot)).skillID)) + std::to_string(slot);
            card->m_skillCooldown[key] = state.cooldown[slot];
        }
        if (state.hasDoubleAttackCooldown) card->m_skillCooldown["DoubleAttack"] = state.doubleAttackCooldown;
    }
    if (m_battle.m_homeTeam) MirrorLists(*m_battle.m_homeTeam, m_core.side(0));
    if (m_battle.m_awayTeam) MirrorLists(*m_battle.m_awayTeam, m_core.side(1));
    // The last played card each paragon's team-skill rules looked at.
    for (int s = 0; s < 2; ++s)
        if (ParagonInstance* paragon = Paragon(s == 0 ? PlayerTeam::HomeTeam : PlayerTeam::AwayTeam)) {
            const BattleCore::Ref last = m_core.side(s).paragon.lastCard;
            paragon->lastCard = last < BattleCore::kMaxCards ? CardAt(last) : nullptr;
        }
}

void BattleShell::MirrorLists(PlayerInstance& side, const BattleCore::SideState& state) {
    side.hasPlayedCard = state.hasPlayedCard;
    side.uniqueTeamCards.assign(state.uniqueTeam.begin(), state.uniqueTeam.begin() + state.uniqueTeamCount);
    const auto fill = [this](std::vector<CombatCardPtr>& list, const BattleCore::RefList& refs) {
        list.clear();
        for (int i = 0; i < refs.count; ++i)
            if (const CombatCardPtr& card = CardAt(refs[i])) list.push_back(card);
    };
    fill(side.m_deckCards, state.deck);
    fill(side.m_handCards, state.hand);
    fill(side.m_fieldCards, state.field);
    fill(side.m_allCardsPlayed, state.allPlayed);
}

// An AI the core does not play chooses from the battle's own lists, brought up to the core,
// with the battle's draws.
BattleCore::Ref BattleShell::ChooseByOwnAI(CombatAI& ai, int sideIndex) {
    Mirror();
    PlayerInstance* own = sideIndex == 0 ? m_battle.homeTeam() : m_battle.awayTeam();
    PlayerInstance* other = sideIndex == 0 ? m_battle.awayTeam() : m_battle.homeTeam();
    if (!own || !other) return BattleCore::kNoRef;
    ai.randomizer = &m_battle.randomizer();
    const CombatCardPtr card = ai.PlayCard(own->handCards(), own->fieldCards(), other->fieldCards());
    return RefOf(card.get());
}

bool BattleShell::PlayChosen(int sideIndex, BattleCore::Ref card, const WorldPosition& position) {
    static const CombatServices::EventName incrementStat("INCREMENT_STAT");
    if (sideIndex == 0 && incrementStat.Heard() && m_core.side(0).hand.IndexOf(card) >= 0) {
        // A card that fires the team skills of more than one team.
        const auto preview = m_core.TeamSkillsIfPlayed(sideIndex, card);
        std::array<CardTeam, 6> teams{};
        std::size_t count = 0;
        for (int i = 0; i < preview.count; ++i) {
            const CardTeam team = preview.skills[static_cast<std::size_t>(i)].second;
            if (std::find(teams.begin(), teams.begin() + static_cast<std::ptrdiff_t>(count), team) ==
                teams.begin() + static_cast<std::ptrdiff_t>(count))
                teams[count++] = team;
        }
        if ((sideIndex == 1) == (m_core.turn() == PlayerTeam::AwayTeam) && m_core.phase() == CombatPhase::WaitingForCard && count > 1)
            CombatServices::RaiseStatEvent({"MultipleTeamAttacksUsedByOneCard"}, 1);
    }
    m_playPosition = position;
    return m_core.PlayCard(sideIndex, card);
}

bool BattleShell::PlayCard(PlayerTeam team, const CombatCardPtr& card, const WorldPosition& position) {
    if (team != m_core.turn() || m_core.phase() != CombatPhase::WaitingForCard) return false;
    const BattleCore::Ref ref = RefOf(card.get());
    if (ref == BattleCore::kNoRef) return false;
    const bool played = PlayChosen(team == PlayerTeam::AwayTeam ? 1 : 0, ref, position);
    Mirror();  // the caller reads the hand and field at once
    return played;
}

void BattleShell::SkipTurn() {
    if (m_core.phase() == CombatPhase::WaitingForCard) m_core.SkipCardPlay();
    Mirror();
}

void BattleShell::Forfeit() {
    m_core.Forfeit();
    Mirror();
}

void BattleShell::MoveCardToTopDeck(const std::string& cardId) {
    const std::string base = CombatServices::GetCardBaseID(cardId);
    const BattleCore::RefList& deck = m_core.side(0).deck;
    for (int i = 0; i < deck.count; ++i) {
        const auto* def = m_core.card(deck[i]).def;
        if (def && def->data && CombatServices::GetCardBaseID(def->data->id) == base) {
            m_core.MoveCardToTop(0, deck[i]);
            if (CardAt(deck[i])) Mirror();  // the battle's pile follows (once its cards are matched)
            return;
        }
    }
}

// Nobody plays the animations of the event being run any more: it goes on without them.
void BattleShell::ObserversLeft() {
    if (m_shown) m_shown->animationsDuringExecution.clear();
}

namespace {

std::vector<ICombatObserver*>& ObserverBuffer(std::vector<std::unique_ptr<std::vector<ICombatObserver*>>>& buffers, std::size_t depth) {
    while (buffers.size() <= depth) buffers.push_back(std::make_unique<std::vector<ICombatObserver*>>());
    return *buffers[depth];
}

}  // namespace

BattleShell::ObserverList::ObserverList(BattleShell& shell)
    : m_shell(shell), m_list(ObserverBuffer(shell.m_observerBuffers, shell.m_observerDepth)) {
    ++m_shell.m_observerDepth;
    if (!m_shell.m_battle.IsWatched()) return;
    m_shell.Mirror();
    m_list.assign(m_shell.m_battle.m_combatObservers.begin(), m_shell.m_battle.m_combatObservers.end());
}

BattleShell::ObserverList::~ObserverList() {
    m_list.clear();
    --m_shell.m_observerDepth;
}

BattleShell::ObserverList BattleShell::Observers() { return ObserverList(*this); }

void BattleShell::OnTurnChanged(PlayerTeam team, int round, const BattleCore::Battle&) {
    for (ICombatObserver* observer : Observers()) observer->OnTurnChanged(team, round);
}

void BattleShell::OnDrewCard(PlayerTeam team, BattleCore::Ref card, const BattleCore::Battle&) {
    CombatCardInstance* drawn = CardOf(card);
    if (!drawn) return;
    for (ICombatObserver* observer : Observers()) observer->OnPlayerDrewCard(team, *drawn);
}

void BattleShell::OnFinished(const BattleCore::Battle&) {
    for (ICombatObserver* observer : Observers()) observer->OnCombatFinished();
}

void BattleShell::OnPhaseChanged(CombatPhase phase, const BattleCore::Battle&) {
    m_battle.m_phase = phase;
    for (ICombatObserver* observer : Observers()) observer->OnPhaseChanged(phase, m_battle);
    if (CombatInstance::IsOutcome(phase)) {
        static const CombatServices::EventName stopBurnLoop("stopBurnSkillLoop");
        CombatServices::Dispatch(stopBurnLoop);
    }
    CombatServices::Dispatch(PhaseEvent(phase));
}

void BattleShell::OnPlayedCard(PlayerTeam team, BattleCore::Ref card, const BattleCore::Battle& core) {
    SidePlayed(SideOf(team), card);
    if (CombatCardInstance* played = CardOf(card)) {
        // The landing waits for the longest answer, as the battle's own play does.
        const ObserverList observers = Observers();
        if (!observers.empty()) m_battle.mPhaseTimer = 0;
        for (ICombatObserver* observer : observers)
            m_battle.mPhaseTimer = std::max(m_battle.mPhaseTimer, observer->OnPlayerPlayedCard(team, *played, m_playPosition));
    }
    if (team != PlayerTeam::HomeTeam) return;
    const CardData* data = core.card(card).def ? core.card(card).def->data : nullptr;
    const char* teamName = CombatServices::TeamName(data ? data->team : CardTeam::None);
    CombatServices::RaiseStatEvent({"CardsPlayed"}, 1);
    CombatServices::RaiseStatEvent({"CardsPlayedWithTeam_", teamName}, 1);
    CombatServices::RaiseStatEvent({"CardsPlayedWithTeam_", teamName, "_", ToString(m_battle.m_combatInfo.combatType)}, 1);
    CombatServices::RaiseStatEvent({"CardsPlayedWithRarity_", CombatServices::RarityName(data ? data->rarity : Rarity::none)}, 1);
}

void BattleShell::OnParagonHealthChanged(PlayerTeam team, int previous, const BattleCore::Battle& core) {
    ParagonInstance* paragon = Paragon(team);
    if (!paragon) return;
    // Dealt as a hit, so the paragon raises its health event, its statistic and its death.
    const int health = core.paragonHealth(team);
    if (paragon->health() != previous) paragon->setHealth(previous);
    paragon->DealDamage(previous - health);
    paragon->setHealth(health);
}

void BattleShell::KeepTeamReputation(PlayerTeam team, CardTeam cardTeam, int reputation) {
    if (ParagonInstance* paragon = Paragon(team))
        RecycledNodes<decltype(paragon->currentTeamRep)>::Set(paragon->currentTeamRep, cardTeam, reputation);
}

void BattleShell::OnTeamReputation(PlayerTeam team, CardTeam cardTeam, int reputation, const BattleCore::Battle&) {
    KeepTeamReputation(team, cardTeam, reputation);
    static const CombatServices::EventName repChanged(ParagonInstance::EVENT_PARAGON_TEAM_REP_CHANGED);
    CombatServices::Dispatch(repChanged);
}

void BattleShell::OnCardHealthChanged(BattleCore::Ref card, int previous, const BattleCore::HealthChange& change,
                                    const BattleCore::Battle& core) {
    ShowHealthChange(card, previous, change);
    const int next = core.card(card).health;
    if (!change.fromSkill || next == previous) return;
    // The skills' damage to the opponent's cards and healing of the player's own.
    const int amount = std::abs(previous - next);
    const bool named = change.skill != Skills::none;
    const PlayerTeam team = TeamOf(card);
    if (team == PlayerTeam::AwayTeam && change.desired >= 1) {
        CombatServices::IncrementStat({"DamageDealtWithSkills"}, amount);
        if (named) CombatServices::IncrementStat({"DamageDealtWithSkill_", CombatServices::SkillName(change.skill)}, amount);
    } else if (team == PlayerTeam::HomeTeam && change.desired < 0) {
        CombatServices::IncrementStat({"HealthRestoredWithSkills"}, amount);
        if (named) CombatServices::IncrementStat({"HealthRestoredWithSkill_", CombatServices::SkillName(change.skill)}, amount);
    }
}

void BattleShell::OnCardDied(BattleCore::Ref card, const BattleCore::Battle&) {
    ShowDeath(card);
    if (TeamOf(card) != PlayerTeam::AwayTeam) return;
    CombatServices::RaiseStatEvent({"OpponentCardsDefeated"}, 1);
    CombatServices::RaiseStatEvent({"OpponentCardsDefeated_", ToString(m_battle.m_combatInfo.combatType)}, 1);
}

PlayerTeam BattleShell::TeamOf(BattleCore::Ref card) const {
    if (BattleCore::IsParagonRef(card)) return card == BattleCore::kParagonRef ? PlayerTeam::HomeTeam : PlayerTeam::AwayTeam;
    return m_core.side(m_core.card(card).side).team;
}

void BattleShell::DispatchCast(bool announced, Skills skill, double intensity, bool wholeIntensity, int coolDown,
                             PlayerTeam team) {
    static const CombatServices::EventName castSkill(CombatCardInstance::Card_Cast_Skill);
    static const CombatServices::EventName combatCastSkill(CombatInstance::CARD_COMBAT_CAST_SKILL);
    if (!(announced ? combatCastSkill : castSkill).Heard()) return;  // no parameters made for nobody
    using Kind = CombatServices::NamedValue::Kind;
    CombatServices::DispatchNamed(announced ? combatCastSkill : castSkill,
                                  {{CombatCardInstance::SKILL_ID, Kind::Skill, double(int(skill)), {}},
                                   {CombatCardInstance::SKILL_INTENSITY, wholeIntensity ? Kind::Int : Kind::Double, intensity, {}},
                                   {CombatCardInstance::SKILL_COOLDOWN, Kind::Int, double(coolDown), {}},
                                   {CombatCardInstance::PLAYER_TEAM, Kind::Side, double(int(team)), {}}});
}

void BattleShell::OnCastAnnounced(BattleCore::Ref caster, const BattleCore::SlotSkill& skill, const BattleCore::Battle&) {
    DispatchCast(true, skill.id, skill.intensity, true, skill.coolDown, TeamOf(caster));
}

void BattleShell::OnCastReceived(BattleCore::Ref, const BattleCore::Cast& cast, const BattleCore::Battle&) {
    if (cast.caster >= BattleCore::kMaxCards) return;  // a paragon's cast is not told
    DispatchCast(false, cast.skillId(), cast.intensity, true, cast.coolDown, TeamOf(cast.caster));
}

void BattleShell::OnFollowUp(const BattleCore::FollowUp& followUp, const BattleCore::Battle&) {
    static const CombatServices::EventName playOneShot("eventPlayOneShot");
    if (followUp.kind == BattleCore::FollowUp::Kind::Counterattack) {
        if (!m_battle.isAutoCompleting()) CombatServices::Dispatch(playOneShot, "Counterattack");
        DispatchCast(false, Skills::Counterattack, followUp.amount, false, 0, TeamOf(followUp.defender));
        return;
    }
    CombatServices::Dispatch(playOneShot, "Leech");
    DispatchCast(false, Skills::Leech, followUp.amount, true, followUp.coolDown, TeamOf(followUp.attacker));
}

}  // namespace Zeph
