/*
 * Turns two saved decks and their paragons into one battle description, then plays it to a result
 * with no observer attached by this code. RunHeadlessBattle calls BuildHeadlessBattle first and
 * passes its empty answer on, so no CombatInstance exists for a pairing that cannot be described.
 * The seed reaches only the randomizer handed to the battle, not the description.
 */
#include "combat/HeadlessBattle.h"

#include <memory>

#include "combat/CombatInstance.h"
#include "core/math/Randomizers.h"

namespace Zeph {

namespace {

std::shared_ptr<DeckInstance> BuildDeck(const SerializedDeckInfo& saved, PlayerTeam side) {
    return std::make_shared<DeckInstance>(saved.Deserialize(side));
}

}  // namespace

std::optional<CombatInfo> BuildHeadlessBattle(CharacterManager& catalogue, const HeadlessBattleSide& home,
                                              const HeadlessBattleSide& away, CombatType type) {
    const auto homeParagon = catalogue.GetParagonData(home.paragonID);
    const auto awayParagon = catalogue.GetParagonData(away.paragonID);
    // Both lookups are checked before anything is built, so one unknown paragon is enough to give
    // up.
    if (!homeParagon || !awayParagon) return std::nullopt;
    CombatInfo info;
    // Saved numbers are clamped: a level of 0 becomes 1 and a skin of -1 becomes 0, while larger
    // values pass through unchanged.
    info.playerParagonInstance = std::make_shared<ParagonInstance>(PlayerTeam::HomeTeam, homeParagon, std::max(1, home.paragonLevel),
                                                                   std::max(0, home.paragonSkinID));
    info.opponentParagonInstance = std::make_shared<ParagonInstance>(PlayerTeam::AwayTeam, awayParagon, std::max(1, away.paragonLevel),
                                                                     std::max(0, away.paragonSkinID));
    info.playerDeck = BuildDeck(home.deck, PlayerTeam::HomeTeam);
    info.opponentDeck = BuildDeck(away.deck, PlayerTeam::AwayTeam);
    info.startingTeam = PlayerTeam::HomeTeam;
    info.combatType = type;
    info.opponentAIType = AIType::Standard;
    return info;
}

std::optional<CombatPhase> RunHeadlessBattle(CharacterManager& catalogue, const HeadlessBattleSide& home,
                                             const HeadlessBattleSide& away, std::uint32_t seed, CombatType type) {
    const auto info = BuildHeadlessBattle(catalogue, home, away, type);
    if (!info) return std::nullopt;
    CombatInstance battle(*info, std::make_shared<Hexling::Core::Math::VuSystemRandomizer>(seed));
    battle.SetAI(PlayerTeam::HomeTeam, std::make_shared<StandardAI>());
    battle.SetAI(PlayerTeam::AwayTeam, std::make_shared<StandardAI>());
    battle.isBattleSkipped = true;
    const CombatPhase outcome = battle.RunToOutcome(0.1f);
    // The outcome is already held by value, so disposing of the battle cannot change what is
    // returned.
    battle.Dispose();
    return outcome;
}

}  // namespace Zeph
