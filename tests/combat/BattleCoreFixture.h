#pragma once

// The fixture of the tests that run hand-made cards on the battle core: both sides'
// decks and paragons, the tables, the battle with its randomizer and sink, and test access to
// it; and a sink that ignores everything, for a test's sink to override only what it watches.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "combat/battlecore/BattleTables.h"
#include "combat/battlecore/Battle.h"
#include "tests/combat/CombatTestSupport.h"
#include "tests/combat/BattleCoreTestAccess.h"

namespace CombatTest {

// Told everything a sink must hear, and ignores it.
class QuietSink : public Zeph::BattleCore::IBattleSink {
public:
    using Battle = Zeph::BattleCore::Battle;
    void OnPhaseChanged(CombatPhase, const Battle&) override {}
    void OnTurnChanged(PlayerTeam, int, const Battle&) override {}
    void OnEvent(const Zeph::BattleCore::EventRecord&, const Battle&) override {}
    void OnDrewCard(PlayerTeam, Zeph::BattleCore::Ref, const Battle&) override {}
    void OnPlayedCard(PlayerTeam, Zeph::BattleCore::Ref, const Battle&) override {}
    void OnFinished(const Battle&) override {}
};

// Whether the fixture's sink (made anew) is told from the start, or nobody until a test says.
enum class SinkAtStart { Told, NotTold };

// How a battle of the fixture starts on the core.
struct CoreStart {
    bool fixedOrder = true;             // the home deck's order (the away deck's is always fixed)
    std::optional<std::uint64_t> seed = std::nullopt;  // a fresh randomizer of the seed; none: the fixture's goes on
    std::optional<PlayerTeam> first = PlayerTeam::HomeTeam;
    std::optional<AIType> ai = std::nullopt;  // both sides' AI; none: the sides' default
    SinkAtStart sink = SinkAtStart::Told;
};

template <typename Sink = QuietSink>
class BattleCoreFixture : public CombatFixture {
protected:
    // A battle between decks of the cards, the first two paragons, the home deck's order kept
    // unless asked otherwise.
    void StartCore(const std::vector<std::shared_ptr<CardData>>& home, const std::vector<std::shared_ptr<CardData>>& away,
                   const CoreStart& how = {}) {
        homeDeck = MakeDeck(PlayerTeam::HomeTeam, home, how.fixedOrder);
        awayDeck = MakeDeck(PlayerTeam::AwayTeam, away);
        homeParagon = MakeParagon(PlayerTeam::HomeTeam, 0);
        awayParagon = MakeParagon(PlayerTeam::AwayTeam, 1);
        // Tables per battle: the hand-made definitions live only as long as their case.
        core.reset();
        tables = std::make_unique<Zeph::BattleCore::BattleTables>(Catalogue());
        core = std::make_unique<Zeph::BattleCore::Battle>(*tables);
        if (how.seed) randomizer = std::make_unique<Hexling::Core::Math::VuSystemRandomizer>(*how.seed);
        Zeph::BattleCore::SideSetup homeSide{homeParagon.get(), homeDeck.get()};
        Zeph::BattleCore::SideSetup awaySide{awayParagon.get(), awayDeck.get()};
        if (how.ai) homeSide.ai = awaySide.ai = *how.ai;
        Zeph::BattleCore::IBattleSink* told = nullptr;
        if (how.sink == SinkAtStart::Told) {
            sink = Sink();
            told = &sink;
        }
        core->Start(homeSide, awaySide, *randomizer, how.first, told);
        access = std::make_unique<Zeph::BattleCore::BattleTestAccess>(*core);
    }

    std::unique_ptr<Hexling::Core::Math::VuSystemRandomizer> randomizer =
        std::make_unique<Hexling::Core::Math::VuSystemRandomizer>(7);
    std::shared_ptr<DeckInstance> homeDeck, awayDeck;
    std::shared_ptr<ParagonInstance> homeParagon, awayParagon;
    std::unique_ptr<Zeph::BattleCore::BattleTables> tables;
    std::unique_ptr<Zeph::BattleCore::Battle> core;
    std::unique_ptr<Zeph::BattleCore::BattleTestAccess> access;
    Sink sink;
};

}  // namespace CombatTest
