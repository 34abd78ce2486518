// Paragon progression on the profile: the paragon in use, levels from shards, unlocking, the
// catch-up pass after a load, skins and team proficiency.
#include <algorithm>

#include "cards/CharacterManager.h"
#include "cards/EnumText.h"
#include "cards/ParagonData.h"
#include "cards/ParagonInstance.h"
#include "core/base/VuLogger.h"
#include "core/events/VuEvents.h"
#include "profile/PlayerInfo.h"
#include "rules/tuning/VuStaticVariables.h"
#include "ui/manager/VuUIManager.h"

namespace Zeph {

using Hexling::Core::VuEvents;
using Hexling::Core::VuLogger;

namespace {
// Returns null without a catalogue as well as for a paragon the catalogue lacks, so callers have
// to test the result and cannot tell the two apart.
std::shared_ptr<const ParagonData> Definition(const std::string& id) {
    const auto catalogue = CharacterManager::Get();
    return catalogue ? catalogue->GetParagonData(id) : nullptr;
}

// The main menu's announcements of a paragon: an unlock comes before level rises, and each is
// followed by the paragon's battle popup at its new level.
constexpr int kParagonUnlock = 104, kParagonUnlockDetails = 105, kParagonUpgrades = 203, kParagonUpgradesDetails = 204;
// Serves both as the ID tested for an open popup and as the prototype to spawn, so the two uses
// must stay the same.
constexpr const char* kLevelUnlockPopup = "ui_paragon_level_unlock_popup";

// Queues a pair of popups, the announcement and then the details. Nothing is queued for a null
// definition or while the popup content is locked.
void QueueParagonAnnouncement(PlayerInfo& profile, const std::shared_ptr<const ParagonData>& definition, bool isUnlock, int level) {
    if (!definition || !profile.IsContentUnlocked("ParagonUnlockLevelUpPopup", true)) return;
    // While a level popup is open the whole pair is dropped, the details included; it is not put
    // off until later.
    if (auto manager = Pemble::Unity::UI::VuUIManager::Get(); manager && manager->IsIDSpawned(kLevelUnlockPopup)) return;
    // The manager is fetched again at the moment of opening, because the queue runs these
    // callbacks later and the manager may be gone by then.
    const auto spawn = [](const std::string& id, Hexling::Core::EventParamsInfo arguments) {
        if (auto manager = Pemble::Unity::UI::VuUIManager::Get()) manager->Spawn(id, arguments);
    };
    DelayedMainMenuPopupInfo announcement;
    announcement.priority = isUnlock ? kParagonUnlock : kParagonUpgrades;
    announcement.prototypeID = kLevelUnlockPopup;
    // Captures by value because the callback outlives this call; the shared pointer keeps the
    // definition alive until the popup opens.
    announcement.open = [spawn, definition, isUnlock] {
        Hexling::Core::EventParamsInfo arguments;
        arguments.Set("isUnlock", isUnlock);
        arguments.Set("paragonData", ParagonDataPtr(definition));
        spawn(kLevelUnlockPopup, arguments);
    };
    profile.delayedPopupQueue.Enqueue(std::move(announcement));
    DelayedMainMenuPopupInfo details;
    details.priority = isUnlock ? kParagonUnlockDetails : kParagonUpgradesDetails;
    details.prototypeID = "ui_paragon_battle_popup";
    // Skin and level are fixed at queueing time, so the details show the state that was announced
    // even if the player changes skin before the popup opens.
    const int skin = profile.GetParagonEquippedSkinID(definition->id);
    details.open = [spawn, definition, level, skin] {
        Hexling::Core::EventParamsInfo arguments;
        arguments.Set("Instance", std::make_shared<ParagonInstance>(PlayerTeam::HomeTeam, definition, level, skin));
        arguments.Set("IsUnlockedOrLevelUp", true);
        spawn("ui_paragon_battle_popup", arguments);
    };
    profile.delayedPopupQueue.Enqueue(std::move(details));
}
}  // namespace

// The deck in use decides. With no deck chosen, a chosen deck that is not in the list, or a deck
// without a paragon, the tuning value "startParagon" is used, and an empty string if that is
// missing too.
std::string PlayerInfo::paragonInUse() const {
    if (currentDeckInUse) {
        for (const auto& [id, deck] : decks) {
            if (id == *currentDeckInUse && !deck.paragonID.empty()) return deck.paragonID;
        }
    }
    const auto tuning = Pemble::Core::VuStaticVariables::instance();
    return tuning ? tuning->GetString("startParagon").value_or("") : std::string();
}

// The returned pointer is not null, but its paragonData is when the catalogue or the paragon is
// missing. A paragon the player does not own is built at level 0.
std::shared_ptr<ParagonInstance> PlayerInfo::CreateParagonInstanceForCurrentParagon() const {
    const auto catalogue = CharacterManager::GetAsIs();
    const std::string id = paragonInUse();
    return std::make_shared<ParagonInstance>(PlayerTeam::HomeTeam, catalogue ? catalogue->GetParagonData(id) : nullptr, GetParagonLevel(id),
                                             GetParagonEquippedSkinID(id));
}

std::shared_ptr<ParagonView> PlayerInfo::CreateParagonViewForCurrentParagon() const {
    const auto paragon = CreateParagonInstanceForCurrentParagon();
    // The view is taken from the definition, so an instance without one gives no view, and callers
    // have to handle null.
    if (!paragon->paragonData) return nullptr;
    return std::make_shared<ParagonView>(paragon->GetCurrentParagonView());
}

// Level 0 means not owned; AddParagonShards and CheckIfAnyParagonCanLevelUp rely on this. The
// lookup adds no entry to the map.
int PlayerInfo::GetParagonLevel(const std::string& id) const {
    const auto found = paragonsOwned.find(id);
    return found == paragonsOwned.end() ? 0 : found->second;
}

int PlayerInfo::GetParagonShards(const std::string& id) const {
    const auto found = paragonShards.find(id);
    return found == paragonShards.end() ? 0 : found->second;
}

// The level the shard total reaches from `level` upwards: cost[k] reaches level k + 1.
int PlayerInfo::LevelsReachable(const ParagonData& definition, int level, int total) const {
    // Shards are a running total compared with each cost, not spent. With costs {10, 30, 60},
    // level 1 and 35 shards, cost[1] = 30 is met and gives level 2, then cost[2] = 60 is not, so
    // the result is 2. A level at or past the end of the list comes back unchanged.
    const auto& cost = definition.cost();
    while (level < static_cast<int>(cost.size()) && total >= cost[static_cast<std::size_t>(level)]) ++level;
    return level;
}

// The total is a parameter because AddParagonShards stores the new count after this call. A
// listener to "paragonLevelRaised" that reads GetParagonShards during such a grant gets the count
// from before it.
void PlayerInfo::RaiseLevelsFromShards(const std::string& id, const ParagonData& definition, int total) {
    const int level = GetParagonLevel(id);
    const int raised = LevelsReachable(definition, level, total);
    // Levels do not fall here, even if the costs have gone up since the level was reached.
    if (raised <= level) return;
    // Written before the event so that listeners read the new level. A jump over several levels
    // sends one event and one announcement, both with the final level.
    paragonsOwned[id] = raised;
    VuEvents::DispatchEventWithNamedParameters("paragonLevelRaised", std::string("paragonID"), id, std::string("newLevel"), raised);
    QueueParagonAnnouncement(*this, Definition(id), false, raised);
    VuLogger::LogFormat("Uncategorized", "The paragon `{0}`'s level has increased by {1}", id, raised - level);
}

void PlayerInfo::UnlockParagon(const std::string& id) {
    const auto definition = Definition(id);
    // Goes out before the entry is written, so for a new paragon listeners still read level 0 from
    // GetParagonLevel.
    VuEvents::DispatchEventWithNamedParameters("paragonUnlocked", std::string("paragonID"), id);
    if (!paragonsOwned.contains(id)) paragonsOwned[id] = 1;
    if (const auto shards = paragonShards.find(id); shards != paragonShards.end()) {
        // Shards saved up before the unlock count at once. With costs {10, 30}, 35 shards give
        // level 2, while 4 shards reach level 0 and the maximum keeps the paragon at level 1. A
        // paragon owned at a higher level keeps it.
        if (definition) paragonsOwned[id] = std::max(paragonsOwned[id], LevelsReachable(*definition, 0, shards->second));
    } else {
        paragonShards[id] = 0;
    }
    // A null definition ends in no announcement, yet the paragon has been unlocked all the same.
    QueueParagonAnnouncement(*this, definition, true, 1);
}

void PlayerInfo::AddParagonShards(const std::string& id, int amount) {
    // Zero and negative amounts are ignored, so this method cannot take shards away.
    if (amount < 1) return;
    const int total = GetParagonShards(id) + amount;
    const auto definition = Definition(id);
    if (!definition) {
        // Shards of a paragon the catalogue does not know would sit in the save for ever.
        VuLogger::LogErrorFormat("Uncategorized", "Could not find data for paragon `{0}`", id);
        return;
    }
    const bool owned = GetParagonLevel(id) > 0;
    if (!owned) {
        const auto tuning = Pemble::Core::VuStaticVariables::instance();
        const bool unlockByShards = tuning && tuning->GetBool("unlockParagonsWhenEarningShards");
        // Must be stored before UnlockParagon, which reads the count from paragonShards to work
        // out the starting level.
        paragonShards[id] = total;
        // The check for an empty cost list guards front(), which is undefined on an empty vector.
        // Without the tuning flag the shards pile up and the paragon stays locked.
        if (unlockByShards && !definition->cost().empty() && total >= definition->cost().front()) UnlockParagon(id);
        return;
    }
    RaiseLevelsFromShards(id, *definition, total);
    paragonShards[id] = total;
}

// Raises owned paragons whose stored shards already pay for more, as after a cost is lowered: at
// level 1 with 35 shards, a cost[1] cut from 40 to 30 gives level 2. A second run straight after
// finds nothing to raise.
void PlayerInfo::CheckIfAnyParagonCanLevelUp() {
    const auto catalogue = CharacterManager::Get();
    if (!catalogue) return;
    const auto tuning = Pemble::Core::VuStaticVariables::instance();
    // Paragons named here are left out of the pass. Without tuning the list stays empty and none
    // is left out.
    std::vector<std::string> given;
    if (tuning) {
        std::optional<std::vector<std::string>> list;
        if (tuning->TryGetStringList("givenParagons", list) && list) given = *list;
    }
    for (const auto& definition : catalogue->GetAllPlayerParagonData()) {
        if (!definition || std::find(given.begin(), given.end(), definition->id) != given.end()) continue;
        // Unowned paragons are passed over whatever their shards; unlocking stays with
        // UnlockParagon.
        if (GetParagonLevel(definition->id) > 0) RaiseLevelsFromShards(definition->id, *definition, GetParagonShards(definition->id));
    }
}

int PlayerInfo::GetParagonEquippedSkinID(const std::string& id) const {
    const auto found = paragonsEquippedSkins.find(id);
    return found == paragonsEquippedSkins.end() ? 0 : found->second;
}

void PlayerInfo::SetParagonEquippedSkinID(const std::string& id, int skin) {
    // Stored before the event, so a listener reading GetParagonEquippedSkinID gets the new skin.
    paragonsEquippedSkins[id] = skin;
    VuEvents::DispatchEventWithNamedParameters("paragonEquippedSkin", std::string("paragonID"), id, std::string("skinID"), skin);
}

// Skin 0 counts as owned for every paragon, even one the player lacks. It is added to the returned
// copy and not to the save: a stored {2} comes back as {2, 0}.
std::vector<int> PlayerInfo::GetOwnedParagonSkins(const std::string& id) const {
    const auto found = paragonsOwnedSkins.find(id);
    std::vector<int> skins = found == paragonsOwnedSkins.end() ? std::vector<int>{} : found->second;
    if (std::find(skins.begin(), skins.end(), 0) == skins.end()) skins.push_back(0);
    return skins;
}

bool PlayerInfo::IsParagonSkinOwned(const std::string& id, int skin) const {
    const auto skins = GetOwnedParagonSkins(id);
    return std::find(skins.begin(), skins.end(), skin) != skins.end();
}

// Read from the tuning once and then cached, even when it is empty, so the first call has to come
// after the tuning is available. The reference points into m_proficiencyCurve and holds until that
// is reassigned.
const std::vector<int>& PlayerInfo::proficiencyExperienceCurve() {
    if (!m_proficiencyCurve) {
        const auto tuning = Pemble::Core::VuStaticVariables::instance();
        m_proficiencyCurve = tuning ? tuning->GetList<int>("proficiencyExperience").value_or(std::vector<int>{}) : std::vector<int>{};
    }
    return *m_proficiencyCurve;
}

int PlayerInfo::GetParagonProficiencyExperience(const std::string& id, CardTeam team) const {
    const auto paragon = paragonProficiencyExperience.find(id);
    if (paragon == paragonProficiencyExperience.end()) return 0;
    // The inner key is the team's text name, so renaming a team would cut it off from the
    // experience already stored.
    const auto found = paragon->second.find(EnumName(team));
    return found == paragon->second.end() ? 0 : found->second;
}

// The cap is the best that any owned skin allows at this paragon level: skins that allow 300 and
// 500 give 500. It is 0 when no owned skin has an entry in the definition.
int PlayerInfo::GetMaxmimumAccessibleTeamProficiencyExp(const ParagonData& definition, int paragonLevel, CardTeam team) {
    int best = 0;
    const auto& curve = proficiencyExperienceCurve();
    const auto& skins = definition.skins();
    for (int skin : GetOwnedParagonSkins(definition.id)) {
        // Owned skins come from the save and may not exist in the current definition, so the index
        // is checked before use.
        if (skin < 0 || skin >= static_cast<int>(skins.size())) continue;
        const auto& data = skins[static_cast<std::size_t>(skin)];
        const int maxLevel = data.GetTeamProficiencyMaxLevel(team, paragonLevel);
        best = std::max(best, data.GetTeamProficiencyExperienceAtLevel(team, maxLevel, paragonLevel, curve));
    }
    return best;
}

// Sets the experience rather than adding to it, and cuts it to the cap, so 700 against a cap of
// 500 is stored as 500.
void PlayerInfo::SetParagonProficiencyExperience(const std::string& id, CardTeam team, int experience) {
    const auto definition = Definition(id);
    if (!definition) {
        VuLogger::LogErrorFormat("Uncategorized", "Could not find data for paragon `{0}`", id);
        return;
    }
    const int level = GetParagonLevel(id);
    const int cap = GetMaxmimumAccessibleTeamProficiencyExp(*definition, level, team);
    const auto& curve = proficiencyExperienceCurve();
    const auto& skins = definition->skins();
    std::vector<int> before;
    const int previous = GetParagonProficiencyExperience(id, team);
    // Levels are taken before the new value is stored, at the same paragon level as the later
    // reading, so a difference can come from the experience alone.
    for (const auto& skin : skins) before.push_back(skin.GetTeamProficiencyLevel(team, level, previous, curve));
    const int stored = std::min(experience, cap);
    paragonProficiencyExperience[id][EnumName(team)] = stored;
    // Goes through all skins of the definition, owned or not, and stops at the first whose level
    // rose, so one call reports at most one rise. With levels {1, 2} before and {1, 3} after, the
    // second skin reports level 3.
    for (std::size_t i = 0; i < skins.size(); ++i) {
        const int now = skins[i].GetTeamProficiencyLevel(team, level, stored, curve);
        if (now <= before[i]) continue;
        VuEvents::DispatchEventWithNamedParameters("paragonProficiencyLevelRaised", std::string("paragonID"), id, std::string("newLevel"), now,
                                                   std::string("team"), static_cast<int>(team));
        // The paragon and team are part of this event's name, so a listener can wait for one exact
        // pair without reading parameters.
        VuEvents::DispatchEvent("Paragon" + id + "ProficiencyIncreasedForTeam" + EnumName(team));
        break;
    }
}

}  // namespace Zeph
