#pragma once
// Static card definitions and the small records of the card catalogue's data files.
//
// Card ids: a card at fusion level 1 has a base id without '-'; the same card fused to level
// N (N >= 2) is the base id, "-" and N ("k9", "k9-2", "k9-3"). Every fusion level is a
// definition of its own with its own per-upgrade-level tables. Definitions are shared
// (`std::shared_ptr<const CardData>`), owned by the catalogue and never changed after loading.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cards/CardEnums.h"
#include "cards/NullableInt.h"
#include "cards/SkillData.h"
#include "core/json/JsonRecord.h"

namespace Zeph {

class CardData {
public:
    CardData() = default;
    CardData(const CardData&) = default;             // member-wise copy (all fields)
    CardData& operator=(const CardData&) = default;
    virtual ~CardData() = default;

    std::string id;                                   // see the id scheme above
    CardTeam team = CardTeam::None;
    std::string faction;                              // free text carried with the card
    int fusionLevel = 0;                              // 1 for a base card
    Rarity rarity = Rarity::none;
    std::string cardSetID;
    bool isHidden = false;                            // hidden from the player's card lists
    bool isPlayerUsable = true;                       // may be owned and played (PvP requires it)
    CardDataFlags flags = CardDataFlags::default_;
    std::vector<NullableInt> health;                  // per upgrade level, from 0
    std::vector<NullableInt> attack;
    std::vector<NullableInt> duration;                // summoning sickness per upgrade level
    std::vector<CardSkill> skills1;                   // slot 1 per upgrade level
    std::vector<CardSkill> skills2;
    std::vector<CardSkill> skills3;
    std::string nameLocalizationKey;
    std::string descriptionLocalizationKey;
    std::string cardImageAssetBundleID;
    std::string imageSubAssetID;
    CardMaskPreference maskPreference = CardMaskPreference::None;

    int maxUpgradeLevel() const { return static_cast<int>(health.size()) - 1; }  // last upgrade level
    int cardPoints() const;                           // 2^(fusionLevel - 1); 0 below level 1

    // The card part a paragon definition starts from: id, team, faction, fusion level,
    // rarity, card set, copies of the six per-level lists and the four texts; isHidden,
    // isPlayerUsable, flags and maskPreference keep their defaults.
    CardData CopyCardPart() const;

    // The skill list of a slot number (0, 1, 2); none for any other number.
    const std::vector<CardSkill>* SkillList(int skillNumber) const;
};

using CardDataPtr = std::shared_ptr<const CardData>;

// One card team's display record (TeamData file, keyed by the team's member name).
struct TeamData {
    std::string teamIconPathHighQuality;
    std::string teamIconPathLowQuality;
    std::string team_loc;          // localisation key of the team name (first key of the standard sort)
    std::string team_story_loc;
    std::string teamBackgroundPath;
    int order = 0;
    bool isHidden = false;
};

// Upgrade prices of one rarity: upgradeCosts[u + stride * (f - 1)] raises a card at fusion
// level f from upgrade level u to u + 1.
class UpgradeData {
public:
    Rarity rarity = Rarity::none;
    int stride = 0;
    std::vector<int> upgradeCosts;
};

// Retire values of one rarity, laid out like the upgrade prices.
struct RetireData {
    Rarity rarity = Rarity::none;
    int stride = 0;
    std::vector<int> retireCurrencyAmounts;
};

}  // namespace Zeph

// A card set (element of the JSON list "StaticData/CardSets"); no namespace.
class CardSetData {
public:
    std::string id;
    std::optional<int> maximumCards;  // JSON number or null
};

namespace Zeph {

// A player avatar (PlayerAvatars file, keyed by avatar id).
struct PlayerAvatar {
    std::string id;                   // sprite name; for card avatars also a card base id
    int levelRequired = 0;            // usable from this player level
    double cost = 0.0;                // loaded, not read
    bool requiresCardOwned = false;   // usable only while a card with this base id is owned
};

class CardInstance;

// Filter of the collection screens: cards whose summoning sickness equals `delay` (at the
// owned card's upgrade level, or at level 0 for a definition). An absent entry never matches.
class DelayRestriction {
public:
    explicit DelayRestriction(int delay) : delay(delay) {}
    int delay = 0;
    bool CanUseItem(const CardInstance& card) const;
    bool CanUseItem(const CardData& definition) const;
};

ZEPH_JSON_RECORD(CardData, id, team, faction, fusionLevel, rarity, cardSetID, isHidden, isPlayerUsable, flags, health,
                 attack, duration, skills1, skills2, skills3, nameLocalizationKey, descriptionLocalizationKey,
                 cardImageAssetBundleID, imageSubAssetID, maskPreference)
ZEPH_JSON_RECORD(TeamData, teamIconPathHighQuality, teamIconPathLowQuality, team_loc, team_story_loc, teamBackgroundPath,
                 order, isHidden)
ZEPH_JSON_RECORD(UpgradeData, rarity, stride, upgradeCosts)
ZEPH_JSON_RECORD(RetireData, rarity, stride, retireCurrencyAmounts)
ZEPH_JSON_RECORD(PlayerAvatar, id, levelRequired, cost, requiresCardOwned)

}  // namespace Zeph

ZEPH_JSON_RECORD(CardSetData, id, maximumCards)
