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

#include <cstdint>
#include <functional>

#include <nlohmann/json.hpp>

#include "cards/CardEnums.h"
#include "cards/PVPOpponent.h"
#include "core/base/Version.h"
#include "engine/frame/Routine.h"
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
    virtual std::vector<std::string> DeckInUseCardIDs() const { return {}; }          // definition ids of the equipped deck
    virtual void MarkHQDialogSeen() const {}                                          // the profile's hasSeenHQDialog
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

// The PvP side of the opponent query: the backend call, the ranking state it reads and
// writes, and the battle start. Implemented by the PvP ranking. Without one: offline, no
// opponents, and no battle starts.
class IPvpOpponentBackend {
public:
    virtual ~IPvpOpponentBackend() = default;
    virtual bool IsLoggedIn() const = 0;
    virtual bool ForceBot() const = 0;                                    // the ranking's easy-opponent rule
    virtual std::vector<std::string> History() const = 0;                 // the profile's recent opponents
    // Runs "GetPVPs050" with the request; `answer` gets the function result (none on failure)
    // before the routine ends.
    virtual Engine::Routine CallGetPVPs(nlohmann::json request, std::function<void(const std::optional<nlohmann::json>&)> answer) = 0;
    virtual void StoreAnswer(int winStreak, std::int64_t streakTimer, int energy, std::int64_t nextAdd) = 0;
    virtual void StoreMinimumVersion(const Hexling::Core::Version& version) = 0;
    virtual void StartBattle(const Server::PVPOpponent& opponent) = 0;   // a normal, non-challenge PvP battle
};

class CardModelSeams {
public:
    static Hexling::Core::Seam<const ILiveBattleProbe>& liveBattleProbe();
    static Hexling::Core::Seam<const ICardBonusSource>& bonusSource();
    static Hexling::Core::Seam<const ICardModelProfile>& profile();
    static Hexling::Core::Seam<const ICardTextLocalizer>& localizer();
    static Hexling::Core::Seam<IPvpOpponentBackend>& pvpOpponents();

    // Conveniences with the fallbacks above.
    static bool IsBattleLive();
    static int PlayerLevel();
    static bool IsCardOwned(const std::string& cardID, int upgradeLevel);
    static std::vector<std::shared_ptr<CardInstance>> OwnedCards();
    static std::vector<std::string> DeckInUseCardIDs();        // none without a profile
    static void MarkHQDialogSeen();
    static int TeamProficiencyExperience(const std::string& paragonID, CardTeam team);
    static int ParagonLevel(const std::string& paragonID);
    // The experience curve a live battle read once at its start (installed by the battle), so
    // team levels read during the battle parse no tuning text; none or empty: read at each use.
    static Hexling::Core::Seam<const std::vector<int>>& battleExperienceCurve();
    static std::vector<int> ProficiencyExperienceCurve();      // the battle's while one is installed, else read
    static std::vector<int> ReadProficiencyExperienceCurve();  // the profile's, else the tuning value's
    static void ReadProficiencyExperienceCurve(std::vector<int>& into);  // the same into a kept list
    static std::string Translate(const std::string& key);
    static int CompareText(std::string_view lhs, std::string_view rhs);
};

}  // namespace Zeph
