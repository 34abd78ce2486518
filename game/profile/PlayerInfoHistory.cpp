// Play history and profile services: the last mission played and its place in the campaign,
// the start-up battle, withdrawing queued popups, shop item sets first seen, A/B tests and
// the store page.
#include <algorithm>
#include <string_view>

#include "core/base/VuLogger.h"
#include "core/events/EventParamsInfo.h"
#include "core/events/VuEvents.h"
#include "core/settings/VuPlatformConstants.h"
#include "persistence/abtests/VuABManager.h"
#include "profile/PlayerInfo.h"
#include "profile/ProfileSeams.h"
#include "rules/tuning/VuStaticVariables.h"

namespace Zeph {

using Hexling::Core::VuLogger;

// Records the last mission played and the maps seen, and handles start-up, popup, A/B test and
// store page requests. Campaign data and the link opener come through ProfileSeams and tuning
// through its shared instance; each may be absent, and then the methods give up quietly or with a
// log entry. The bypass text is split into mission and story first, and the start-up battle is
// built from that pair.
void PlayerInfo::SetLastMissionPlayed(const std::optional<std::string>& missionID) {
    lastMissionPlayed = missionID;
    if (!missionID) return;
    const auto* campaign = ProfileSeams::campaign().get();
    const auto place = campaign ? campaign->FindMissionPlace(*missionID) : std::nullopt;
    // The place lists map, story and campaign in that order. A shorter list is refused before it
    // is indexed, and the three fields keep their former values.
    if (!place || place->size() < 3) {
        VuLogger::LogErrorFormat("Uncategorized", "Could not find map/story/campaign data for mission \"{0}\"", *missionID);
        return;
    }
    lastMapPlayed = (*place)[0];
    lastStoryPlayed = (*place)[1];
    lastCampaignPlayed = (*place)[2];
}

std::optional<std::pair<std::string, std::string>> PlayerInfo::GetMainMenuBypassMissionAndStory() const {
    if (!bypassMenuForMission || bypassMenuForMission->empty()) return std::nullopt;
    // Starts with one empty part so that back() is valid for the first character.
    std::vector<std::string> parts(1);
    for (char c : *bypassMenuForMission) {
        if (c == ',' || c == ';') parts.emplace_back();
        else parts.back() += c;
    }
    // Both a mission and a story are required: "m1,s1" gives the pair m1 and s1, "m1" gives none,
    // and a third part is ignored.
    if (parts.size() < 2) return std::nullopt;
    return std::make_pair(parts[0], parts[1]);
}

std::shared_ptr<CombatInfo> PlayerInfo::GetMainMenuBypassCombatInfo() const {
    const auto bypass = GetMainMenuBypassMissionAndStory();
    const auto* campaign = ProfileSeams::campaign().get();
    if (!bypass || !campaign) return nullptr;
    const auto& [mission, story] = *bypass;
    // A story that names no paragon falls back to the player's own paragon as the opponent.
    const std::string opponent = campaign->StoryParagonID(story).value_or(paragonInUse());
    return campaign->FromPVE(mission, story, opponent);
}

void PlayerInfo::OnMapSeenWithPopup(const Hexling::Core::EventParamsInfo& parameters) {
    const auto map = parameters.GetParameter("mapID", "");
    // Each map is listed once, in the order first seen.
    if (!map.empty() && std::find(mapsSeenWithPopup.begin(), mapsSeenWithPopup.end(), map) == mapsSeenWithPopup.end())
        mapsSeenWithPopup.push_back(map);
}

void PlayerInfo::OnResolveABTest(const Hexling::Core::EventParamsInfo& parameters) {
    const auto testID = parameters.GetParameter("testID", "");
    const auto manager = Hexling::Core::VuABManager::Get();
    const auto group = manager ? manager->ResolveABGroup(Hexling::Core::HashedString(testID)) : std::nullopt;
    // Test and group travel in the event name itself: test "t1" in group "B" sends
    // "resolvedABTest:t1:B". An unresolved test still sends the event, with nothing after the last
    // colon, so a listener is not left waiting.
    Hexling::Core::VuEvents::DispatchEvent("resolvedABTest:" + testID + ":" + group.value_or(""));
}

void PlayerInfo::RemoveEnqueuedPopupsByPrototype(const std::string& prototype) {
    std::vector<DelayedMainMenuPopupInfo> kept;
    bool removed = false;
    for (const auto& request : delayedPopupQueue) {
        if (request.prototypeID == prototype) removed = true;
        else kept.push_back(request);
    }
    // Matching entries are taken out by rebuilding the queue from those kept, and the queue is
    // left alone if none matched.
    if (removed) delayedPopupQueue = Hexling::Core::VuPriorityQueue<DelayedMainMenuPopupInfo>(kept);
}

// A set not yet seen gives a default DateTime; asking does not record it.
Hexling::Core::DateTime PlayerInfo::GetTimeShopItemSetFirstSeen(const std::string& shopItemSetID) const {
    const auto found = shopItemSetFirstTimeSeen.find(shopItemSetID);
    return found == shopItemSetFirstTimeSeen.end() ? Hexling::Core::DateTime() : found->second;
}

// Only store pages: tuning data must not make the game open an arbitrary address.
bool PlayerInfo::IsStoreAddress(std::string_view link) {
    // The slash after each web host is part of the prefix. Without it, a longer host name
    // beginning with the same letters would pass.
    constexpr std::string_view stores[] = {"https://play.google.com/", "market://", "https://apps.apple.com/", "itms-apps://"};
    for (auto prefix : stores) {
        // substr shortens its count to the text's length, so a link shorter than the prefix simply
        // fails to match.
        if (link.substr(0, prefix.size()) == prefix) return true;
    }
    return false;
}

// Returns true only once a link has been handed to the opener; whether a page then appears is not
// reported.
bool PlayerInfo::ViewAppInStore() {
    const auto platform = Hexling::Core::VuPlatformConstants::devicePlatform().value_or("");
    // Platforms other than Android and iOS get no key, and the call returns false.
    const char* key = platform == "Android" ? "android_rate_us_link" : platform == "iOS" ? "itunes_rate_us_link" : nullptr;
    const auto tuning = Pemble::Core::VuStaticVariables::instance();
    if (!key || !tuning) return false;
    const auto link = tuning->GetString(key).value_or("");
    if (link.empty()) return false;
    if (!IsStoreAddress(link)) {
        VuLogger::LogErrorFormat("Uncategorized", "[PlayerInfo] Refused to open \"{0}\": it is not a store address", link);
        return false;
    }
    auto* links = ProfileSeams::links().get();
    if (!links) return false;
    links->OpenURL(link);
    return true;
}

}  // namespace Zeph
