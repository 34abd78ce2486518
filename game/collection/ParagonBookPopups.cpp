// The paragon book, the paragon information screen and the reputation popup.
#include "collection/ParagonBookPopups.h"

#include <algorithm>

#include "cards/CharacterManager.h"
#include "cards/EnumText.h"
#include "cards/ParagonInstance.h"
#include "core/base/VuLogger.h"
#include "core/events/EventParamsInfo.h"
#include "profile/PlayerInfo.h"
#include "rewards/ui/UiTools.h"

namespace Zeph {

using Hexling::Core::EventParamsInfo;
using Hexling::Core::VuLogger;
namespace UT = UiTools;

ParagonDataPtr ParagonFromArguments(const EventParamsInfo& arguments, const std::vector<std::string>& names) {
    auto catalogue = CharacterManager::Get();
    // The order of names is the order of preference. A name that is absent, or whose value leads
    // to no paragon, does not end the search: with "paragon" holding a null pointer, "data" is
    // tried next.
    for (const auto& name : names) {
        const auto* value = arguments.Get(name);
        if (value == nullptr) continue;
        // Both pointer types are tried, so a caller may store either one. A definition found here
        // is returned as it is, without the catalogue.
        if (const auto* paragon = value->As<ParagonDataPtr>(); paragon && *paragon) return *paragon;
        if (const auto* paragon = value->As<std::shared_ptr<ParagonData>>(); paragon && *paragon) return *paragon;
        std::string id;
        if (const auto* card = value->As<CardDataPtr>(); card && *card) id = (*card)->id;
        if (const auto* text = value->As<std::string>()) id = *text;
        // A card definition and a text both end as an identifier, which needs the catalogue;
        // without it only stored paragon definitions can be found.
        if (!id.empty() && catalogue)
            if (auto paragon = catalogue->GetParagonData(id)) return paragon;
    }
    return nullptr;
}

// ---- the book and the information screen ----

void ParagonBookPopup::BeginInitialize() {
    auto paragon = ParagonFromArguments(arguments, paragonArguments);
    if (paragon) {
        auto profile = PlayerInfo::Get();
        const int owned = profile ? profile->GetParagonLevel(paragon->id) : 0;
        const int top = std::max(paragon->maxUpgradeLevel() + 1, 1);
        // With maxUpgradeLevel 4 the top is 5: an owned level of 3 shows 3, an owned 7 is cut to
        // 5, and 0 (not owned) shows 5. Keeping top at 1 or more gives clamp a valid range.
        shownLevel = arguments.GetParameter<bool>("startLevel", false) ? 1 : std::clamp(owned > 0 ? owned : top, 1, top);
        const int skin = profile && owned > 0 ? profile->GetParagonEquippedSkinID(paragon->id) : 0;
        // The instance goes into the arguments before the base class initialises, so that it is
        // there for the base to find. An unowned paragon gets skin 0.
        arguments.Set(ARG_PARAGON_INSTANCE, std::make_shared<ParagonInstance>(PlayerTeam::HomeTeam, paragon, shownLevel, skin));
    } else {
        VuLogger::LogError("[ParagonBookPopup] Opened without a paragon");
    }
    ParagonBattlePopup::BeginInitialize();
    if (!paragon) return;
    // A paragon the player does not own shows its team skills at the level shown.
    if (currentParagonLevel < 1) {
        currentParagonLevel = shownLevel;
        UT::SetText(levelText, UT::FormatN0(shownLevel));
        RefreshTeamProficiencyEntries();
    }
}

// ---- the reputation popup ----

std::string ReputationInfoPopup::DescribeSteps(const ParagonData& paragon) {
    auto catalogue = CharacterManager::Get();
    if (!catalogue) return {};
    std::string out;
    const ParagonView view = paragon.defaultParagonView();
    for (const auto& [team, proficiency] : view.teamProficiencies()) {
        (void)proficiency;
        const auto* table = catalogue->GetTeamSkillData(team);
        // Skipping comes before the name is written, so a team without steps leaves no bare
        // heading.
        if (table == nullptr || table->levelRequired.empty()) continue;
        const auto* teamData = catalogue->GetTeamData(team);
        if (!out.empty()) out += "\n";
        out += teamData && !teamData->team_loc.empty() ? UT::Translate(teamData->team_loc) : EnumName(team);
        int previous = 0;
        for (std::size_t i = 0; i < table->levelRequired.size(); ++i) {
            const auto& entry = table->levelRequired[i];
            // A step without a value repeats the requirement before it: 10, none, 30 reads as 10,
            // 10, 30, and a leading none reads as 0.
            const int needed = entry.HasValue() ? entry.value : previous;
            previous = needed;
            std::string skills;
            for (const auto& skill : table->GetTeamSkillsAtLevel(needed)) {
                const auto definition = catalogue->GetSkillData(skill.skillID);
                const std::string name = definition && !definition->nameLocalizationKey.empty() ? UT::Translate(definition->nameLocalizationKey) : EnumName(skill.skillID);
                if (!skills.empty()) skills += ", ";
                skills += name + " " + std::to_string(skill.intensity);
            }
            // A step that unlocks no skills still gets its line, with an empty skills text.
            out += "\n" + UT::Translate("reputation_step_line", {{"skills", skills}}, {{"reputation", static_cast<double>(needed)}});
        }
    }
    return out;
}

void ReputationInfoPopup::BeginInitialize() {
    VuUIEntityInstance::BeginInitialize();
    paragonData = ParagonFromArguments(arguments, {ARG_PARAGON});
    if (!paragonData) {
        VuLogger::LogError("[ReputationInfoPopup] Opened without a paragon; closing");
        // Closing waits for LateInitialize, which reads this flag once the base class has finished
        // its own late step; the texts stay unwritten.
        m_closeWhenShown = true;
        return;
    }
    UT::SetText(titleText, UT::Translate("reputation_info_title", {{"paragonName", UT::Translate(paragonData->nameLocalizationKey)}}));
    stepsShown = DescribeSteps(*paragonData);
    // An empty result means no team had steps to list, or there was no catalogue; either way the
    // player sees a message instead of a blank text.
    if (stepsShown.empty()) stepsShown = UT::Translate("reputation_info_none");
    UT::SetText(stepsText, stepsShown);
}

void ReputationInfoPopup::LateInitialize() {
    VuUIEntityInstance::LateInitialize();
    if (m_closeWhenShown) Despawn();
}

}  // namespace Zeph
