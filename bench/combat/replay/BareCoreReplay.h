/*
 * Plays a seed's battle on the bare core and fills a BattleSummary that can be compared field by
 * field with the one RunSeededBattle returns. Run chooses the battle description, clears the sink,
 * starts the core, runs it to its outcome and then reads the totals from it. When watched, the
 * sink feeds ReplayHash the same sequence of texts as HashingObserver, so a change to a word, a
 * field or the order in one must be made in the other. The core, the sink and the stored
 * description are reused, so one object plays one battle at a time.
 */
#pragma once
// Seeded whole battles played by the battle core (`BattleCore::Battle`) with no
// CombatInstance at all, summarized exactly as `RunSeededBattle` summarizes a battle of the
// battle engine: the same decks, paragons, AIs and randomizer for a seed, and, when watched,
// the same hash of every notification (labels by first appearance with the card's id when
// the card is on a field, or "paragon").

#include <array>
#include <charconv>
#include <memory>

#include "bench/combat/replay/BattleReplay.h"
#include "combat/battlecore/BattleTables.h"
#include "combat/battlecore/Battle.h"

namespace CombatReplay {

// Hashes a battle core's notifications the way HashingObserver hashes a battle's.
class CoreHashingSink final : public Zeph::BattleCore::IBattleSink {
public:
    // Needed before the first battle too: the label array starts as zeros, which would read as "#0
    // already given". Old suffixes may stay, since each is overwritten when its ref is first seen
    // again.
    void Reset() {
        m_hash = ReplayHash();
        m_labels.fill(-1);
        m_next = 0;
    }
    std::uint64_t value() const { return m_hash.value(); }

    void OnPhaseChanged(Zeph::CombatPhase phase, const Zeph::BattleCore::Battle&) override {
        m_hash.Add("phase");
        AddNumber(static_cast<std::uint64_t>(phase));
    }
    void OnTurnChanged(Zeph::PlayerTeam turn, int round, const Zeph::BattleCore::Battle&) override {
        m_hash.Add("turn");
        AddNumber(static_cast<std::uint64_t>(turn));
        AddNumber(static_cast<std::uint64_t>(round));
    }
    void OnEvent(const Zeph::BattleCore::EventRecord& e, const Zeph::BattleCore::Battle& battle) override {
        m_hash.Add("event");
        AddNumber(static_cast<std::uint64_t>(e.kind));
        AddLabel(e.caster, battle);
        // The kind decides here whether the two numbers are hashed, while the observer goes by
        // what context and context2 hold; the hashes agree only if both conditions pick the same
        // events.
        if (e.kind == Zeph::CombatEvent::Kind::Skill) {
            AddNumber(static_cast<std::uint64_t>(e.skill));
            // A negative slot is sign-extended, so -1 is hashed as 18446744073709551615.
            AddNumber(static_cast<std::uint64_t>(static_cast<std::int64_t>(e.slot)));
        }
        for (int i = 0; i < e.targetCount; ++i) AddLabel(e.targets[static_cast<std::size_t>(i)], battle);
    }
    void OnDrewCard(Zeph::PlayerTeam team, Zeph::BattleCore::Ref card, const Zeph::BattleCore::Battle& battle) override {
        m_hash.Add("drew");
        AddNumber(static_cast<std::uint64_t>(team));
        AddLabel(card, battle);
    }
    void OnPlayedCard(Zeph::PlayerTeam team, Zeph::BattleCore::Ref card, const Zeph::BattleCore::Battle& battle) override {
        m_hash.Add("played");
        AddNumber(static_cast<std::uint64_t>(team));
        AddLabel(card, battle);
    }
    void OnFinished(const Zeph::BattleCore::Battle&) override { m_hash.Add("finished"); }

private:
    // Gives the same decimal text as ReplayHash's number overload without making a string; 24
    // characters hold the 20 digits of the largest value.
    void AddNumber(std::uint64_t number) {
        char text[24];
        const auto end = std::to_chars(text, text + sizeof text, number).ptr;
        m_hash.Add(std::string_view(text, static_cast<std::size_t>(end - text)));
    }
    // The suffix is fixed at first sight: a card first seen off the field stays "#3" even after it
    // is played, and one first seen on it keeps its id after leaving. Numbers follow call order,
    // so the caster must be labelled before the targets.
    void AddLabel(Zeph::BattleCore::Ref ref, const Zeph::BattleCore::Battle& battle) {
        int& slot = m_labels[ref];
        const bool first = slot < 0;
        if (first) slot = m_next++;
        // "#n", and on first sight " <card id>" for a card on a field or " paragon".
        char text[96];
        text[0] = '#';
        char* end = std::to_chars(text + 1, text + 24, slot).ptr;
        std::string_view suffix;
        if (Zeph::BattleCore::IsParagonRef(ref))
            suffix = "paragon";
        else if (ref < Zeph::BattleCore::kMaxCards && battle.card(ref).onField && battle.card(ref).def->data)
            suffix = battle.card(ref).def->data->id;
        if (first) {
            m_suffix[ref].assign(suffix.begin(), suffix.end());
            m_hasSuffix[ref] = !suffix.empty();
        }
        std::string_view label(text, static_cast<std::size_t>(end - text));
        if (m_hasSuffix[ref]) {
            m_line.assign(label);
            m_line += ' ';
            m_line += m_suffix[ref];
            m_hash.Add(m_line);
        } else {
            m_hash.Add(label);
        }
    }

    ReplayHash m_hash;
    std::array<int, 256> m_labels{};
    std::array<std::string, 256> m_suffix{};
    std::array<bool, 256> m_hasSuffix{};
    std::string m_line;
    int m_next = 0;
};

// The catalogue's tables and one battle core, reused by every seed.
class BareCoreReplay {
public:
    // The world is held by reference and must outlive this object.
    explicit BareCoreReplay(ReplayWorld& world) : m_world(world), m_tables(world.catalogue()), m_battle(m_tables) {}

    // The seed drives the randomizer even with the benchmark decks, where the AIs and decks stay
    // the same.
    BattleSummary Run(std::uint64_t seed, ReplayWatch watch, ReplayDecks decks = ReplayDecks::Random) {
        const bool random = decks == ReplayDecks::Random;
        const Zeph::CombatInfo& info = random ? Described(seed) : m_world.BenchmarkBattle();
        Zeph::BattleCore::SideSetup home{info.playerParagonInstance.get(), info.playerDeck.get(),
                                         random ? CombatReplay::SeededAI(seed, Zeph::PlayerTeam::HomeTeam) : Zeph::AIType::Standard, true};
        Zeph::BattleCore::SideSetup away{info.opponentParagonInstance.get(), info.opponentDeck.get(),
                                         random ? CombatReplay::SeededAI(seed, Zeph::PlayerTeam::AwayTeam) : Zeph::AIType::Standard, true};
        Hexling::Core::Math::VuSystemRandomizer randomizer(seed);
        // Must come before Start, which receives the sink; leftover labels or hash state would
        // make the result depend on the previous seed.
        m_sink.Reset();
        m_battle.Start(home, away, randomizer, info.startingTeam, watch == ReplayWatch::Watched ? &m_sink : nullptr);
        m_battle.RunToOutcome();
        BattleSummary summary;
        summary.seed = seed;
        summary.outcome = static_cast<int>(m_battle.phase());
        summary.round = m_battle.round();
        summary.homeHealth = m_battle.paragonHealth(Zeph::PlayerTeam::HomeTeam);
        summary.awayHealth = m_battle.paragonHealth(Zeph::PlayerTeam::AwayTeam);
        summary.events = m_battle.eventsRun();
        summary.attacks = m_battle.attacksRun();
        // An unwatched battle reports 0, as RunSeededBattle does, because an empty hash is not 0.
        summary.eventHash = watch == ReplayWatch::Watched ? m_sink.value() : 0;
        return summary;
    }

private:
    // Kept in a member because the side setups hold raw pointers into its decks and paragons; the
    // next call replaces them.
    const Zeph::CombatInfo& Described(std::uint64_t seed) {
        m_described = m_world.Describe(seed);
        return m_described;
    }

    ReplayWorld& m_world;
    // Declared before the battle, which is constructed from it.
    Zeph::BattleCore::BattleTables m_tables;
    Zeph::BattleCore::Battle m_battle;
    CoreHashingSink m_sink;
    Zeph::CombatInfo m_described;
};

}  // namespace CombatReplay
