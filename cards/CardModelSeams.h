#pragma once
// Seams through which the card model asks subsystems that sit above it in the build: the
// battle (is a battle live?), the bonus manager (team bonuses on card health and attack),
// the player profile (level, owned cards, paragon progress) and the localizer (names for the
// standard card order).
//
// Each owner installs its adapter into the matching seam (`CardModelSeams::profile().Install(…)`)
// and keeps the returned token as long as the adapter lives: the token uninstalls it. The card
// model never owns an adapter. While nothing is installed the card model answers as documented
// on each interface: no battle, no bonuses, an empty level-0 profile, the system localizer.
// Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cards/CardEnums.h"
#include "core/base/Seam.h"
#include "rules/modifiers/VuModifier.h"

namespace Zeph {

class CardInstance;

// The battle: whether the last created battle exists and has not been disposed.
// Implemented by the combat engine. Without one: no battle is live.
class ILiveBattleProbe {
public:
    virtual ~ILiveBattleProbe() = default;
    virtual bool IsBattleLive() const = 0;
};

// The bonus manager's aggregated modifier for a modifier id such as "CombatCardAttack_Pirates".
// Implemented by the rewards subsystem. Without one: the bonus manager does not exist.
class ICardBonusSource {
public:
    virtual ~ICardBonusSource() = default;
    virtual Pemble::Core::VuModifier GetAggregatedModifier(const std::string& modifierID) const = 0;
};

// What the card model reads of the player profile. Implemented by the profile.
// Without one: player level 0, no owned cards, no proficiency experience, paragon level 1,
// and the experience curve read from the tuning value "proficiencyExperience".
class ICardModelProfile {
public:
    virtual ~ICardModelProfile() = default;
    virtual int playerLevel() const = 0;                                              // the profile's playerLevel
    virtual bool IsCardOwned(const std::string& cardID, int upgradeLevel) const = 0;  // base id owned, level ignored
    virtual std::vector<std::shared_ptr<CardInstance>> GetOwnedCards() const = 0;    // the card inventory, in order
    virtual int GetTeamProficiencyExperience(const std::string& paragonID, CardTeam team) const = 0;
    virtual int GetParagonLevel(const std::string& paragonID) const = 0;              // 1-based level of a paragon
    virtual std::vector<int> proficiencyExperience() const = 0;                       // the shared experience curve
};

// Translation and culture-aware comparison of the current language, for the standard card
// order. Without one: texts are translated by the system localizer (VuTextTools::localizer)
// when there is one, else left as keys, and compared ordinally.
class ICardTextLocalizer {
public:
    virtual ~ICardTextLocalizer() = default;
    virtual std::string Translate(const std::string& key) const = 0;
    virtual int Compare(std::string_view lhs, std::string_view rhs) const = 0;        // negative, 0, positive
};

class CardModelSeams {
public:
    static Hexling::Core::Seam<const ILiveBattleProbe>& liveBattleProbe();
    static Hexling::Core::Seam<const ICardBonusSource>& bonusSource();
    static Hexling::Core::Seam<const ICardModelProfile>& profile();
    static Hexling::Core::Seam<const ICardTextLocalizer>& localizer();

    // Conveniences with the fallbacks above.
    static bool IsBattleLive();
    static int PlayerLevel();
    static bool IsCardOwned(const std::string& cardID, int upgradeLevel);
    static std::vector<std::shared_ptr<CardInstance>> OwnedCards();
    static int TeamProficiencyExperience(const std::string& paragonID, CardTeam team);
    static int ParagonLevel(const std::string& paragonID);
    static std::vector<int> ProficiencyExperienceCurve();
    static std::string Translate(const std::string& key);
    static int CompareText(std::string_view lhs, std::string_view rhs);
};

}  // namespace Zeph
