#pragma once
// A whole PvP battle between two saved decks run without presentation from a seed: the same
// construction on the device that fights it and on the backend that checks its result, so
// both reach the same outcome. Both sides play with the standard AI. A side whose paragon the
// catalogue does not know cannot be built; the battle then answers no outcome.
#include <cstdint>
#include <optional>
#include <string>

#include "cards/CharacterManager.h"
#include "cards/SimplifiedCardInfo.h"
#include "combat/CombatInfo.h"
#include "combat/ICombatObserver.h"

namespace Zeph {

struct HeadlessBattleSide {
    std::string paragonID;
    int paragonLevel = 1;
    int paragonSkinID = 0;
    SerializedDeckInfo deck;
};

// The battle's description; none when a paragon is unknown.
std::optional<CombatInfo> BuildHeadlessBattle(CharacterManager& catalogue, const HeadlessBattleSide& home,
                                              const HeadlessBattleSide& away, CombatType type);
// Fights it to its end with draws from a randomizer seeded with `seed`; none when it cannot be built.
std::optional<CombatPhase> RunHeadlessBattle(CharacterManager& catalogue, const HeadlessBattleSide& home,
                                             const HeadlessBattleSide& away, std::uint32_t seed, CombatType type = CombatType::PVP);

}  // namespace Zeph
