/*
 * Turns paragon records into shared definitions, wraps a definition and a skin number in a view,
 * and computes team proficiency per skin. A definition starts as a copy of the card definition and
 * is then overridden by the record. Views hold a shared pointer to their definition and forward
 * proficiency questions to the skin. The skin fetches experience and curve through CardModelSeams
 * and hands them to the overloads that do the arithmetic on explicit values.
 */
#include "cards/ParagonData.h"

#include <algorithm>

#include "cards/CardModelSeams.h"
#include "cards/ParagonInstance.h"
#include "core/base/VuLogger.h"

namespace Zeph {

using Hexling::Core::VuLogger;

namespace {
// A function-local static, so callers can keep the returned reference where no real skin exists.
const ParagonSkinData& EmptySkin() {
    static const ParagonSkinData skin;
    return skin;
}
}  // namespace

// ---- Skins ----------------------------------------------------------------------------------

int ParagonSkinData::GetTeamProficiencyExperience(CardTeam team) const {
    return CardModelSeams::TeamProficiencyExperience(paragonID.AsString(), team);
}

int ParagonSkinData::GetTeamProficiencyMaxLevel(CardTeam team, int paragonLevel) const {
    auto it = teamProficiencies.find(team);
    if (it == teamProficiencies.end() || it->second.maximumProficiencyAtLevel.empty()) return 0;
    const auto& maxima = it->second.maximumProficiencyAtLevel;
    // The level serves directly as a zero-based index, and levels past the table use its last
    // entry: with 3 maxima, level 7 reads entry 2.
    const int index = std::clamp(paragonLevel, 0, static_cast<int>(maxima.size()) - 1);
    return maxima[static_cast<std::size_t>(index)];
}

int ParagonSkinData::GetTeamProficiencyLevel(CardTeam team, int paragonLevel) const {
    if (!teamProficiencies.contains(team)) return 0;
    // A non-empty battle curve takes precedence over the profile's curve.
    if (const auto* curve = CardModelSeams::battleExperienceCurve().get(); curve && !curve->empty())
        return GetTeamProficiencyLevel(team, paragonLevel, GetTeamProficiencyExperience(team), *curve);
    return GetTeamProficiencyLevel(team, paragonLevel, GetTeamProficiencyExperience(team),
                                   CardModelSeams::ProficiencyExperienceCurve());
}

// Counts the curve thresholds reached from the team's offset on, adds them to the initial level
// and caps the sum. With initial level 1, offset 2, curve {0, 10, 30, 60, 100} and experience 70,
// the thresholds 30 and 60 are reached, giving level 3 if the maximum allows it.
int ParagonSkinData::GetTeamProficiencyLevel(CardTeam team, int paragonLevel, int experience,
                                             const std::vector<int>& curve) const {
    auto it = teamProficiencies.find(team);
    if (it == teamProficiencies.end()) return 0;
    const auto& table = it->second;
    int steps = 0;
    for (int i = std::max(0, table.experienceCurveOffset); i < static_cast<int>(curve.size()); ++i) {
        // Stopping at the first unreached threshold relies on the curve rising.
        if (experience < curve[static_cast<std::size_t>(i)]) break;
        ++steps;
    }
    return std::min(table.initialLevel + steps, GetTeamProficiencyMaxLevel(team, paragonLevel));
}

int ParagonSkinData::GetTeamProficiencyExperienceAtLevel(CardTeam team, int proficiencyLevel, int paragonLevel) const {
    return GetTeamProficiencyExperienceAtLevel(team, proficiencyLevel, paragonLevel,
                                               CardModelSeams::ProficiencyExperienceCurve());
}

// The reverse lookup: the experience at which a level is reached. Levels already held at the start
// cost 0, and a level above the maximum is answered for the maximum. With initial level 1, offset
// 2 and curve {0, 10, 30, 60, 100}, level 3 gives index 3 + 2 - 1 - 1 = 3, hence 60.
int ParagonSkinData::GetTeamProficiencyExperienceAtLevel(CardTeam team, int proficiencyLevel, int paragonLevel,
                                                         const std::vector<int>& curve) const {
    auto it = teamProficiencies.find(team);
    if (proficiencyLevel <= 0 || it == teamProficiencies.end() || it->second.initialLevel >= proficiencyLevel) return 0;
    const auto& table = it->second;
    const int maximum = GetTeamProficiencyMaxLevel(team, paragonLevel);
    const int level = std::max(1, std::min(proficiencyLevel, maximum));
    const int index = level + table.experienceCurveOffset - table.initialLevel - 1;
    if (index < 0 || curve.empty()) return 0;
    // A level beyond the end of the curve gets its last threshold.
    return curve[static_cast<std::size_t>(std::min(index, static_cast<int>(curve.size()) - 1))];
}

// ---- Definition -----------------------------------------------------------------------------

ParagonData::ParagonData(const CardData* cardDefinition, const ParagonOverrideData& record)
    : CardData(cardDefinition ? cardDefinition->CopyCardPart() : CardData().CopyCardPart()) {
    // From here the record replaces what the card copy supplied; inherited fields not assigned
    // here keep the copied values.
    id = record.id;
    rarity = record.rarity;
    health = record.health;
    // A paragon players cannot use is hidden even when its record does not say so.
    isHidden = record.isHidden || !record.isPlayerUsable;
    isPlayerUsable = record.isPlayerUsable;
    m_skins = record.skins;
    m_cost = record.cost;
    m_paragonOrder = record.order;
    m_mustOwnToGetShards = record.mustOwnToGetShards;
    m_gachaponPoolID = record.gachaponPoolID;
}

std::shared_ptr<ParagonData> ParagonData::Create(const CardData* cardDefinition, const ParagonOverrideData& record) {
    return std::make_shared<ParagonData>(cardDefinition, record);
}

const ParagonSkinData& ParagonData::primarySkin() const { return m_skins.empty() ? EmptySkin() : m_skins.front(); }

// shared_from_this throws std::bad_weak_ptr unless a shared_ptr already owns the definition, as it
// does after Create.
ParagonView ParagonData::defaultParagonView() const { return ParagonView(shared_from_this(), 0); }

// ---- View -----------------------------------------------------------------------------------

ParagonView::ParagonView(ParagonDataPtr definition, int skinNumber) : m_paragonData(std::move(definition)) {
    // A null definition counts as having no skins, so even skin 0 logs the error below.
    const int skins = m_paragonData ? static_cast<int>(m_paragonData->skins().size()) : 0;
    if (skinNumber >= skins || skinNumber < 0) {
        VuLogger::LogErrorFormat(VuLogger::Uncategorized, "The skin {0} does not exist for the paragon \"{1}\"", skinNumber,
                                 m_paragonData ? m_paragonData->id : std::string());
        skinNumber = 0;
    }
    m_skinID = skinNumber;
    // Built from the corrected number: asking for skin 9 of a two-skin paragon "p" gives "p_0".
    m_viewID = Hexling::Core::HashedString((m_paragonData ? m_paragonData->id : std::string()) + "_" + std::to_string(m_skinID));
}

const ParagonSkinData& ParagonView::skinData() const {
    // Skin 0 can still be out of range here, when the definition is null or has no skins.
    if (!m_paragonData || m_skinID >= static_cast<int>(m_paragonData->skins().size())) return EmptySkin();
    return m_paragonData->skins()[static_cast<std::size_t>(m_skinID)];
}

std::shared_ptr<ParagonInstance> ParagonView::CreateParagonInstance(PlayerTeam side, std::optional<int> level) const {
    const int paragonLevel = level ? *level : CardModelSeams::ParagonLevel(m_paragonData ? m_paragonData->id : std::string());
    return std::make_shared<ParagonInstance>(side, m_paragonData, paragonLevel, m_skinID);
}

}  // namespace Zeph
