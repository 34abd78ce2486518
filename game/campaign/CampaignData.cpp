/*
 * Answers what is complete, open or next for maps, stories, campaigns and missions. The records
 * hold identifiers only, so each question goes through the manager to find related records and
 * through the profile to read progress. Completion is read from the profile's lists, and the
 * "current" campaign or mission is found by using the number completed as an index into the
 * ordered list.
 */
#include "campaign/CampaignData.h"

#include <algorithm>

#include "campaign/CampaignManager.h"
#include "profile/PlayerInfo.h"
#include "rules/tuning/VuStaticVariables.h"

namespace Zeph {

namespace {

bool Holds(const std::vector<std::string>& list, const std::string& id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

// Every key of a lock list is open; campaign content never counts the universal key.
bool LocksOpen(const ContentLocks& locks, const PlayerInfo* profile) {
    // An absent list and an empty one both count as open here; StoryData::isUnlocked is where they
    // differ.
    if (!locks) return true;
    for (const auto& key : *locks) {
        if (!profile || !profile->IsContentUnlocked(key, false)) return false;
    }
    return true;
}

// The raw pointer keeps nothing alive, so callers fetch it afresh in each call and do not store
// it.
const PlayerInfo* Profile() { return PlayerInfo::Get().get(); }
const CampaignManager* Manager() { return CampaignManager::Get().get(); }

}  // namespace

// The bounds are written out and have to follow the Difficulty enum when it changes.
bool IsDifficultyMember(int value) { return value >= 0 && value <= 4; }

// ---- MapData ----

bool MapData::isComplete() const {
    const auto* manager = Manager();
    for (const auto& storyId : storyID) {
        if (!manager) return false;
        const auto* story = manager->GetStoryData(storyId);
        // A story ID without a record leaves the map incomplete.
        if (!story || !story->isComplete()) return false;
    }
    return true;
}

bool MapData::isUnlocked() const {
    // Completion outranks the locks, so a finished map stays open even if a lock is closed.
    if (isComplete()) return true;
    return LocksOpen(contentLocks, Profile());
}

// ---- StoryData ----

bool StoryData::isComplete() const {
    if (campaignID.empty()) return true;
    const auto* profile = Profile();
    if (!profile) return false;
    return std::all_of(campaignID.begin(), campaignID.end(),
                       [profile](const std::string& id) { return Holds(profile->completedCampaigns, id); });
}

int StoryData::campaignsCompleted() const {
    const auto* profile = Profile();
    if (!profile) return 0;
    return static_cast<int>(std::count_if(campaignID.begin(), campaignID.end(),
                                          [profile](const std::string& id) { return Holds(profile->completedCampaigns, id); }));
}

const CampaignData* StoryData::GetCurrentCampaign() const {
    const int index = campaignsCompleted();
    const auto* manager = Manager();
    // With two of five campaigns complete the index is 2, the third campaign. This relies on
    // campaigns being finished in list order; when all are done the index equals the size and the
    // result is null.
    if (!manager || index < 0 || index >= static_cast<int>(campaignID.size())) return nullptr;
    return manager->GetCampaignData(campaignID[static_cast<std::size_t>(index)]);
}

const MissionData* StoryData::GetCurrentMission() const {
    const auto* campaign = GetCurrentCampaign();
    return campaign ? campaign->GetCurrentMission() : nullptr;
}

int StoryData::missionsCompleted() const {
    const auto* manager = Manager();
    if (!manager) return 0;
    int total = 0;
    for (const auto& id : campaignID) {
        if (const auto* campaign = manager->GetCampaignData(id)) total += campaign->missionsCompleted();
    }
    return total;
}

bool StoryData::canReplayStory() const {
    const auto tuning = Pemble::Core::VuStaticVariables::instance();
    if (!tuning) return false;
    const auto tutorial = tuning->GetString("tutorialStory");
    return tutorial && *tutorial == id && isComplete();
}

bool StoryData::isUnlocked() const {
    // Without a lock list the story opens here, and its requirement is not looked at. An empty
    // list goes on to the checks below: an open current campaign and the required mission.
    if (isComplete() || !contentLocks) return true;
    const auto* campaign = GetCurrentCampaign();
    if (!campaign || !campaign->isUnlocked()) return false;
    const auto* profile = Profile();
    if (!requirementID.empty() && (!profile || !Holds(profile->missionsCompleted, requirementID))) return false;
    return LocksOpen(contentLocks, profile);
}

// ---- CampaignData ----

bool CampaignData::isComplete() const {
    const auto* profile = Profile();
    return profile && Holds(profile->completedCampaigns, id);
}

int CampaignData::missionsCompleted() const {
    // A campaign recorded as complete counts all its missions, even ones the profile's mission
    // list lacks.
    if (isComplete()) return static_cast<int>(missionID.size());
    const auto* profile = Profile();
    if (!profile) return 0;
    return static_cast<int>(std::count_if(missionID.begin(), missionID.end(),
                                          [profile](const std::string& m) { return Holds(profile->missionsCompleted, m); }));
}

const MissionData* CampaignData::GetCurrentMission() const {
    const int index = missionsCompleted();
    const auto* manager = Manager();
    // One completed mission of three gives index 1, the second mission; a complete campaign gives
    // 3 and so null.
    if (!manager || index < 0 || index >= static_cast<int>(missionID.size())) return nullptr;
    return manager->GetMissionData(missionID[static_cast<std::size_t>(index)]);
}

bool CampaignData::isUnlocked() const {
    if (isComplete()) return true;
    return LocksOpen(contentLocks, Profile());
}

// ---- MissionData ----

bool MissionData::isComplete() const {
    const auto* profile = Profile();
    return profile && Holds(profile->missionsCompleted, id);
}

}  // namespace Zeph
