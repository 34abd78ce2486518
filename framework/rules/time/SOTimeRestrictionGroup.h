#pragma once

// Time-restriction assets: availability windows authored as JSON settings assets rather than
// code. A group asset (SOTimeRestrictionGroup) holds its bounds and windows inline; each rule
// asset turns itself into a live time restriction, the group asset into a live
// VuTimeRestrictionGroup (fresh, or rebuilt from a saved state). The asset's name is the
// group's name in the game. Assets are immutable once read; the live objects they create are
// independent of them.
//
// JSON form of a group asset:
//   { "name": "weekend", "useManagedTime": false, "eventStartTimeKind": 0,
//     "customEventStartTime": "2020-01-01T00:00:00",
//     "noEarlierThan": { "isRelative": false, "time": "...", "offset": "00:00:00" } | null,
//     "noLaterThan":   { ... } | null,
//     "restrictionWrappers": [ { "type": "SORecurringPeriod", "isRelative": false, "time": "...",
//                                "offset": "00:00:00", "periodOnTime": "2.00:00:00",
//                                "periodOffTime": "5.00:00:00" } ] }

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "rules/time/TimeRestrictions.h"
#include "rules/time/UnityTimeValues.h"
#include "rules/time/VuTimeRestrictionGroup.h"

namespace Pemble::Unity::TimeWrappers {

class SOTimeRestrictionWrapper {
public:
    virtual ~SOTimeRestrictionWrapper() = default;
    virtual std::shared_ptr<Hexling::Core::Time::ITimeRestriction> GetTimeRestriction() const = 0;  // a new one per call
    const std::string& name() const { return m_name; }  // the type's short name

protected:
    explicit SOTimeRestrictionWrapper(std::string name) : m_name(std::move(name)) {}

private:
    std::string m_name;
};

class SONoEarlierThan : public SOTimeRestrictionWrapper {
public:
    SONoEarlierThan() : SOTimeRestrictionWrapper("SONoEarlierThan") {}
    bool isRelative = false;
    Hexling::Unity::UnityDateTime time;
    Hexling::Unity::UnityTimeSpan offset;
    std::shared_ptr<Hexling::Core::Time::ITimeRestriction> GetTimeRestriction() const override;
    std::shared_ptr<Hexling::Core::Time::INoEarlierThanTimeRestriction> GetBound() const;
};

class SONoLaterThan : public SOTimeRestrictionWrapper {
public:
    SONoLaterThan() : SOTimeRestrictionWrapper("SONoLaterThan") {}
    bool isRelative = false;
    Hexling::Unity::UnityDateTime time;
    Hexling::Unity::UnityTimeSpan offset;
    std::shared_ptr<Hexling::Core::Time::ITimeRestriction> GetTimeRestriction() const override;
    std::shared_ptr<Hexling::Core::Time::INoLaterThanTimeRestriction> GetBound() const;
};

class SORecurringPeriod : public SOTimeRestrictionWrapper {
public:
    SORecurringPeriod() : SOTimeRestrictionWrapper("SORecurringPeriod") {}
    bool isRelative = false;
    Hexling::Unity::UnityDateTime time;
    Hexling::Unity::UnityTimeSpan offset;
    Hexling::Unity::UnityTimeSpan periodOnTime;
    Hexling::Unity::UnityTimeSpan periodOffTime;
    std::shared_ptr<Hexling::Core::Time::ITimeRestriction> GetTimeRestriction() const override;
};

class SOTimeRestrictionGroup {
public:
    std::string name;  // the group's name in the game
    bool useManagedTime = false;
    Hexling::Core::Time::EventStartTimeKind eventStartTimeKind = Hexling::Core::Time::EventStartTimeKind::None;
    Hexling::Unity::UnityDateTime customEventStartTime;
    std::shared_ptr<SONoEarlierThan> noEarlierThan;  // optional
    std::shared_ptr<SONoLaterThan> noLaterThan;      // optional
    std::vector<std::shared_ptr<SOTimeRestrictionWrapper>> restrictionWrappers;

    // A new live group with the authored start-time settings.
    std::unique_ptr<Hexling::Core::Time::VuTimeRestrictionGroup> GetTimeRestrictionGroup() const;
    // A new live group from a saved state. A state that does not fit the asset (another
    // start-time kind, or a kind that does not exist) is logged and the group is built
    // fresh from the asset instead.
    std::unique_ptr<Hexling::Core::Time::VuTimeRestrictionGroup> GetTimeRestrictionGroup(
        const Hexling::Core::Time::VuTimeRestrictionGroup::StateData& state) const;

    // Reads an asset; `fallbackName` names it when the JSON has no "name". Unknown or unset
    // rule entries are logged and skipped. Throws std::invalid_argument when not an object.
    static std::shared_ptr<SOTimeRestrictionGroup> FromJson(const nlohmann::json& json,
                                                            const std::string& fallbackName);

private:
    std::unique_ptr<Hexling::Core::Time::VuTimeRestrictionGroup> Finish(
        std::unique_ptr<Hexling::Core::Time::VuTimeRestrictionGroup> group) const;
    Hexling::Core::Time::VuTimeRestrictionGroup::Restrictions BuildWindows() const;
};

}  // namespace Pemble::Unity::TimeWrappers
