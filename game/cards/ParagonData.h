#pragma once
// Paragons: the leader characters that head decks. Their records arrive in two catalogues,
// "StaticData/ParagonData" (the player's) and "StaticData/CampaignParagonData" (computer
// opponents'); the catalogue builds a `ParagonData` definition from a record the first time
// its id is asked for and keeps it for the run. A definition is a card definition plus skins,
// cumulative shard costs, a display order, a shard rule and a gachapon pool. A `ParagonView`
// is one paragon in one skin: its art ids, its team proficiency tables, and the factory of
// the battle paragon. Definitions are shared read-only; views are small values.
//
// Team proficiency reads the player's experience and the shared experience curve through the
// profile seam (`CardModelSeams`).

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cards/CardData.h"
#include "cards/CardEnums.h"
#include "cards/NullableInt.h"
#include "core/base/HashedString.h"
#include "core/json/JsonRecord.h"

namespace Zeph {

class ParagonInstance;
class ParagonView;

// How well a skin leads cards of one card team (ParagonData.TeamProficiencyData).
struct TeamProficiencyData {
    int initialLevel = 0;                        // level held with no experience
    int experienceCurveOffset = 0;               // index of the curve where this team's steps begin
    std::vector<int> maximumProficiencyAtLevel;  // highest level reachable, by paragon level
    int maximumLevel = 0;                        // carried in the data; not read
};

// One skin of a paragon; skin number = position in the record's list.
struct ParagonSkinData {
    Hexling::Core::HashedString paragonID;
    std::string paragonImageAssetBundleID;
    std::string paragonRankAssetBundleID;
    std::string fullImageID;
    std::string iconImageID;
    std::string backgroundID;
    std::string paragonShard;
    std::string paragonSlider;
    std::map<CardTeam, TeamProficiencyData> teamProficiencies;  // no entry: no proficiency

    int GetTeamProficiencyExperience(CardTeam team) const;      // the player's experience (profile)
    int GetTeamProficiencyMaxLevel(CardTeam team, int paragonLevel) const;
    int GetTeamProficiencyLevel(CardTeam team, int paragonLevel) const;
    int GetTeamProficiencyExperienceAtLevel(CardTeam team, int proficiencyLevel, int paragonLevel) const;

    // The same computations on explicit experience and curve (what the profile-backed forms use).
    int GetTeamProficiencyLevel(CardTeam team, int paragonLevel, int experience, const std::vector<int>& curve) const;
    int GetTeamProficiencyExperienceAtLevel(CardTeam team, int proficiencyLevel, int paragonLevel,
                                            const std::vector<int>& curve) const;
};

// One record of the paragon catalogues.
struct ParagonOverrideData {
    std::string id;                      // also the id of the card definition supplying the card fields
    Rarity rarity = Rarity::none;
    std::vector<ParagonSkinData> skins;  // skin 0 is the default skin
    std::vector<int> cost;               // cumulative shards: cost[k] reaches level k + 1
    std::vector<NullableInt> health;     // health per paragon level
    bool isHidden = false;
    bool isPlayerUsable = false;
    bool mustOwnToGetShards = false;
    int order = -1;
    std::string gachaponPoolID;
};

class ParagonData : public CardData, public std::enable_shared_from_this<ParagonData> {
public:
    using TeamProficiencyData = Zeph::TeamProficiencyData;

    // Builds a definition from a record and the card definition of the record's id (none:
    // an empty card definition). Use `Create`: views need a shared owner.
    ParagonData(const CardData* cardDefinition, const ParagonOverrideData& record);
    static std::shared_ptr<ParagonData> Create(const CardData* cardDefinition, const ParagonOverrideData& record);

    const std::vector<ParagonSkinData>& skins() const { return m_skins; }
    const std::vector<int>& cost() const { return m_cost; }
    int paragonOrder() const { return m_paragonOrder; }
    bool mustOwnToGetShards() const { return m_mustOwnToGetShards; }
    const std::string& gachaponPoolID() const { return m_gachaponPoolID; }
    const ParagonSkinData& primarySkin() const;        // skin 0
    ParagonView defaultParagonView() const;            // a view in skin 0 (made on request: no ownership cycle)

private:
    std::vector<ParagonSkinData> m_skins;
    std::vector<int> m_cost;
    int m_paragonOrder = -1;
    bool m_mustOwnToGetShards = false;
    std::string m_gachaponPoolID;
};

using ParagonDataPtr = std::shared_ptr<const ParagonData>;

class ParagonView {
public:
    // A skin number at or beyond the number of skins logs an error and shows skin 0.
    ParagonView(ParagonDataPtr definition, int skinNumber);

    const ParagonDataPtr& paragonData() const { return m_paragonData; }
    int skinID() const { return m_skinID; }
    const Hexling::Core::HashedString& viewID() const { return m_viewID; }  // "{paragon id}_{skin}"

    const ParagonSkinData& skinData() const;  // an empty skin when the definition has none
    const CardData& cardData() const { return *m_paragonData; }
    bool mustOwnToGetShards() const { return m_paragonData->mustOwnToGetShards(); }
    int paragonOrder() const { return m_paragonData->paragonOrder(); }
    const std::vector<int>& cost() const { return m_paragonData->cost(); }
    const std::string& paragonImageAssetBundleID() const { return skinData().paragonImageAssetBundleID; }
    const std::string& paragonRankAssetBundleID() const { return skinData().paragonRankAssetBundleID; }
    const std::string& fullImageID() const { return skinData().fullImageID; }
    const std::string& iconImageID() const { return skinData().iconImageID; }
    const std::string& backgroundID() const { return skinData().backgroundID; }
    const std::string& paragonShard() const { return skinData().paragonShard; }
    const std::string& paragonSlider() const { return skinData().paragonSlider; }
    const std::map<CardTeam, TeamProficiencyData>& teamProficiencies() const { return skinData().teamProficiencies; }

    int GetTeamProficiencyExperience(CardTeam team) const { return skinData().GetTeamProficiencyExperience(team); }
    int GetTeamProficiencyLevel(CardTeam team, int paragonLevel) const {
        return skinData().GetTeamProficiencyLevel(team, paragonLevel);
    }
    int GetTeamProficiencyMaxLevel(CardTeam team, int paragonLevel) const {
        return skinData().GetTeamProficiencyMaxLevel(team, paragonLevel);
    }
    int GetTeamProficiencyExperienceAtLevel(CardTeam team, int proficiencyLevel, int paragonLevel) const {
        return skinData().GetTeamProficiencyExperienceAtLevel(team, proficiencyLevel, paragonLevel);
    }

    // A new battle paragon of this definition and skin, at the given 1-based level or, without
    // one, at the player's level of this paragon.
    std::shared_ptr<ParagonInstance> CreateParagonInstance(PlayerTeam side, std::optional<int> level = std::nullopt) const;

private:
    ParagonDataPtr m_paragonData;
    int m_skinID = 0;
    Hexling::Core::HashedString m_viewID;
};

ZEPH_JSON_RECORD(TeamProficiencyData, initialLevel, experienceCurveOffset, maximumProficiencyAtLevel, maximumLevel)
// The skin's paragonID is a hashed identifier written as its text.
inline auto ZephJsonMembers(const ParagonSkinData*) {
    namespace J = Hexling::Core::Json;
    return std::make_tuple(
        J::PropertyOf<ParagonSkinData>("paragonID", [](const ParagonSkinData& s) { return s.paragonID.AsString(); },
                    [](ParagonSkinData& s, std::string text) { s.paragonID = Hexling::Core::HashedString(text); }),
        J::Field("paragonImageAssetBundleID", &ParagonSkinData::paragonImageAssetBundleID),
        J::Field("paragonRankAssetBundleID", &ParagonSkinData::paragonRankAssetBundleID),
        J::Field("fullImageID", &ParagonSkinData::fullImageID), J::Field("iconImageID", &ParagonSkinData::iconImageID),
        J::Field("backgroundID", &ParagonSkinData::backgroundID), J::Field("paragonShard", &ParagonSkinData::paragonShard),
        J::Field("paragonSlider", &ParagonSkinData::paragonSlider),
        J::Field("teamProficiencies", &ParagonSkinData::teamProficiencies));
}
ZEPH_JSON_RECORD(ParagonOverrideData, id, rarity, skins, cost, health, isHidden, isPlayerUsable, mustOwnToGetShards, order,
                 gachaponPoolID)

}  // namespace Zeph
