/*
 * Turns two opponent records into battle sides and hands them, with the character catalogue, to
 * the combat code, either to describe the battle or to fight it out. Both calls give none without
 * a catalogue.
 */
#include "pvp/ranking/PvpHeadlessBattle.h"

#include "combat/HeadlessBattle.h"

namespace Zeph {

namespace {

HeadlessBattleSide SideOf(const Server::PVPOpponent& record) {
    HeadlessBattleSide side;
    side.paragonID = record.paragonID;
    side.paragonLevel = record.paragonLevel;
    side.paragonSkinID = record.paragonSkinID;
    side.deck = record.deck;
    // The record's paragon replaces whatever the deck names, so side and deck agree.
    side.deck.paragonID = record.paragonID;
    return side;
}

}  // namespace

std::optional<CombatInfo> BuildPvpBattle(const Server::PVPOpponent& player, const Server::PVPOpponent& opponent) {
    const auto catalogue = CharacterManager::Get();
    if (!catalogue) return std::nullopt;
    return BuildHeadlessBattle(*catalogue, SideOf(player), SideOf(opponent), CombatType::PVP);
}

std::optional<bool> FightHeadlessPvp(const Server::PVPOpponent& player, const Server::PVPOpponent& opponent, int seed) {
    const auto catalogue = CharacterManager::Get();
    if (!catalogue) return std::nullopt;
    // The cast wraps a negative seed: -1 becomes 4294967295.
    const auto outcome = RunHeadlessBattle(*catalogue, SideOf(player), SideOf(opponent), static_cast<std::uint32_t>(seed), CombatType::PVP);
    if (!outcome) return std::nullopt;
    // The player is the home side; any other outcome counts as not won.
    return *outcome == CombatPhase::HomeTeamWon;
}

}  // namespace Zeph
