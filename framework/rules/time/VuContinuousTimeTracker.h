#pragma once

// VuContinuousTimeTracker: the play-time clock. It starts at 0001-01-01 00:00:00 for a new
// player, moves forward by each fixed simulation step (so device clock changes never touch it),
// is saved with the player's data and resumes from the saved value at the next launch. Game
// systems use it as "now" where the device clock must not matter (timed bonuses, offers, card
// previews); analytics read the total play time and the number of sessions. It also owns the
// named time-restriction groups built from the group assets and saves their state.
// A scene-placed module and a savable system; main thread. Traps: fixed steps run before the
// save load are discarded by the load; no fixed steps (so no advance) while the time scale is 0.
//
// Group assets come from the resources folder ("TimeRestrictionGroups/" and below, one JSON
// asset per group, named by its file or its "name" member) or from an asset bundle.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/base/HashedString.h"
#include "core/loader/VuBehaviourSingletonModule.h"
#include "core/base/DateTime.h"
#include "core/base/TimeSpan.h"
#include "persistence/save/ISavableSystem.h"
#include "rules/time/SOTimeRestrictionGroup.h"
#include "rules/time/VuTimeRestrictionGroup.h"

namespace Pemble::Unity {

class VuContinuousTimeTracker : public Hexling::Unity::VuBehaviourSingletonModule<VuContinuousTimeTracker> {
public:
    enum class TimeGroupSource : std::int32_t { Resources = 0, AssetBundle = 1 };

    static constexpr const char* TIME_ADJUSTED = "timeAdjusted";
    static constexpr const char* LAST_ADJUSTED_TIME = "lastAdjustedTime";
    static constexpr const char* TOTAL_SESSIONS = "totalSessions";
    static constexpr const char* TIME_RESTRICTION_GROUPS = "timeRestrictionGroups";
    static constexpr const char* TIME_GROUPS_RESOURCES_FOLDER = "TimeRestrictionGroups";

    // Authored.
    bool shouldLoadTimeGroups = true;
    TimeGroupSource timeGroupSource = TimeGroupSource::Resources;
    std::string timeGroupsBundleID;

    Hexling::Core::DateTime adjustedTime() const { return m_adjustedTime; }
    Hexling::Core::TimeSpan appOpenTime() const { return m_adjustedTime - Hexling::Core::DateTime(); }  // total play time
    std::int32_t totalSessions() const { return m_totalSessions; }
    void AddTimeSpan(Hexling::Core::TimeSpan span);  // moves the clock (either sign); dispatches "timeAdjusted"

    // The live group of that name (none is taken as the empty name), or null.
    Hexling::Core::Time::VuTimeRestrictionGroup* GetTimeRestrictionGroup(const std::optional<std::string>& id);
    // Registers group assets in order; a later asset of a name replaces an earlier one.
    void RegisterTimeGroups(const std::vector<std::shared_ptr<Pemble::Unity::TimeWrappers::SOTimeRestrictionGroup>>& assets);

    Engine::Routine LoadModule(Hexling::Core::LoadModuleContext& context) override;
    void Save(Hexling::Core::Serialization::VuSavingContext& context);
    void Load(Hexling::Core::Serialization::VuLoadingContext& context);

protected:
    void Awake() override;
    void FixedUpdate() override;

private:
    // The save system holds savable systems weakly; this adapter lives as long as the component.
    class SaveAdapter;
    std::vector<std::shared_ptr<Pemble::Unity::TimeWrappers::SOTimeRestrictionGroup>> LoadGroupAssetsFromResources();

    struct LiveGroup {
        std::string name;
        std::unique_ptr<Hexling::Core::Time::VuTimeRestrictionGroup> group;
    };

    Hexling::Core::DateTime m_adjustedTime;
    std::int32_t m_totalSessions = 0;
    bool m_hasLoadedSave = false;
    std::unordered_map<std::uint32_t, std::shared_ptr<Pemble::Unity::TimeWrappers::SOTimeRestrictionGroup>>
        m_timeRestrictionGroupScriptableObjects;
    std::unordered_map<std::uint32_t, LiveGroup> m_timeRestrictionGroups;
    std::shared_ptr<Hexling::Core::Serialization::ISavableSystem> m_saveAdapter;
};

}  // namespace Pemble::Unity
