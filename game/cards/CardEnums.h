#pragma once
// Shared enumerations of the card model and the battle: rarities, card teams, the sides of a
// battle, battle phases, card flags and the card power algorithms. Data files may hold a
// member name or its number.

#include <array>
#include <string_view>
#include <utility>

#include "cards/EnumText.h"
#include "core/json/JsonRecord.h"

namespace Zeph {

enum class Rarity : int { none = 0, common = 1, uncommon = 2, rare = 3, epic = 4, legendary = 5 };
ZEPH_JSON_ENUM(Rarity, none, common, uncommon, rare, epic, legendary)

// Thirty card teams; there is no member 16.
enum class CardTeam : int {
    None = 0, KIT = 1, BPaw = 2, MonsterMash = 3, LitterBro = 4, CatCorps = 5, LagLeague = 6,
    ChronoCats = 7, HOC = 8, FurSociety = 9, StreetsRage = 10, OdinWrath = 11, FON = 12,
    Bruisers = 13, Medieval = 14, Strays = 15, Media = 17, Protectorate = 18, Greek = 19,
    Pirates = 20, Rednecks = 21, Dragon = 22, Ferocious = 23, Holiday = 24, DC = 25,
    MovieMonsters = 26, Thanksgiving = 27, Superheros = 28, FelineFatale = 29, GreekMyths = 30,
    FantasyFelines = 31,
};
ZEPH_JSON_ENUM(CardTeam, None, KIT, BPaw, MonsterMash, LitterBro, CatCorps, LagLeague, ChronoCats, HOC,
               FurSociety, StreetsRage, OdinWrath, FON, Bruisers, Medieval, Strays, Media, Protectorate, Greek,
               Pirates, Rednecks, Dragon, Ferocious, Holiday, DC, MovieMonsters, Thanksgiving, Superheros,
               FelineFatale, GreekMyths, FantasyFelines)

// The side a card or paragon belongs to.
enum class PlayerTeam : int { Invalid = 0, NotApplicable = 1, HomeTeam = 2, AwayTeam = 3 };
ZEPH_JSON_ENUM(PlayerTeam, Invalid, NotApplicable, HomeTeam, AwayTeam)

// The other side of a team: AwayTeam for HomeTeam, HomeTeam for any other value.
constexpr PlayerTeam OtherTeam(PlayerTeam team) {
    return team == PlayerTeam::HomeTeam ? PlayerTeam::AwayTeam : PlayerTeam::HomeTeam;
}

// Phases of one battle; skill definitions name the phase in which a card casts them.
enum class CombatPhase : int {
    Setup = 0, ChoosingFirstPlayer = 5, PlayerDraw = 105, WaitingForCard = 110,
    WaitingForCardToLand = 111, BeforeCombat = 115, Combat = 120, AfterCombat = 125,
    RoundCleanup = 130, HomeTeamWon = 200, AwayTeamWon = 201, GameTied = 202, NoContest = 203,
    Disposed = 300,
};
ZEPH_JSON_ENUM(CombatPhase, Setup, ChoosingFirstPlayer, PlayerDraw, WaitingForCard, WaitingForCardToLand,
               BeforeCombat, Combat, AfterCombat, RoundCleanup, HomeTeamWon, AwayTeamWon, GameTied, NoContest,
               Disposed)

// Flag set of a card definition. `default` is a keyword, hence the underscore; its text is
// "default".
enum class CardDataFlags : int { default_ = 0, upgradeOfferCandidate = 1 };
constexpr auto ZephJsonEnumNames(const CardDataFlags*) {
    return std::array{std::pair<CardDataFlags, std::string_view>{CardDataFlags::default_, "default"},
                      std::pair<CardDataFlags, std::string_view>{CardDataFlags::upgradeOfferCandidate,
                                                                 "upgradeOfferCandidate"}};
}

// Masks a card prefers (a bit set, read as a number or one member name): a placement slot
// with mask m accepts the card when (m & maskPreference) == m.
enum class CardMaskPreference : int {
    None = 0, PreferMask01 = 1, PreferMask02 = 2, PreferMask03 = 4, PreferMask04 = 8,
};
ZEPH_JSON_ENUM(CardMaskPreference, None, PreferMask01, PreferMask02, PreferMask03, PreferMask04)

constexpr CardMaskPreference operator&(CardMaskPreference a, CardMaskPreference b) {
    return static_cast<CardMaskPreference>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr CardMaskPreference operator|(CardMaskPreference a, CardMaskPreference b) {
    return static_cast<CardMaskPreference>(static_cast<int>(a) | static_cast<int>(b));
}
// True when a placement slot with this mask accepts a card preferring `preference`.
constexpr bool SlotAcceptsMask(CardMaskPreference slotMask, CardMaskPreference preference) {
    return (slotMask & preference) == slotMask;
}

// How a card reference estimates its power. `default` (text "default") defers to the tuning
// value "powerAlgorithm".
enum class CardPowerAlgorithm : int { default_ = 0, disenchantCost = 1, vitalityAndSkills = 2 };
constexpr auto ZephJsonEnumNames(const CardPowerAlgorithm*) {
    using P = std::pair<CardPowerAlgorithm, std::string_view>;
    return std::array{P{CardPowerAlgorithm::default_, "default"}, P{CardPowerAlgorithm::disenchantCost, "disenchantCost"},
                      P{CardPowerAlgorithm::vitalityAndSkills, "vitalityAndSkills"}};
}

}  // namespace Zeph
