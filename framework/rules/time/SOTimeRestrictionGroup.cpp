/*
 * Turns JSON descriptions of time rules into runtime restriction groups. FromJson reads an asset
 * into wrappers that hold plain settings; GetTimeRestrictionGroup later has the wrappers make the
 * runtime rules, and Finish adds the clock choice, the outer bounds and a custom start time. A
 * group starts either fresh or from a saved state, and a state that does not fit the asset is
 * dropped for a fresh group. The asset itself is not changed by building, so it can serve many
 * groups.
 */
#include "rules/time/SOTimeRestrictionGroup.h"

#include "rules/data/RulesData.h"

#include <algorithm>
#include <stdexcept>

#include "core/base/VuLogger.h"
#include "core/json/JsonCodec.h"

namespace Pemble::Unity::TimeWrappers {

using namespace Hexling::Core::Time;
using Hexling::Core::VuLogger;
using Json = nlohmann::json;

namespace {

constexpr const char* kCategory = "Time";

using Pemble::Core::RulesData::Member;

// A missing or null member leaves out as it was, so the default set by the caller or the rule type
// stands.
template <class T>
void ReadMember(const Json& object, std::string_view name, T& out) {
    if (const Json* node = Member(object, name); node && !node->is_null()) Hexling::Core::Json::Read(*node, out);
}

// Both time and offset are read whatever isRelative says; the choice between them is made when the
// runtime rule is built.
template <class Rule>
std::shared_ptr<Rule> ReadBound(const Json& json) {
    auto rule = std::make_shared<Rule>();
    ReadMember(json, "isRelative", rule->isRelative);
    ReadMember(json, "time", rule->time);
    ReadMember(json, "offset", rule->offset);
    return rule;
}

// The index and group name serve only the log message. An entry without a type matches none of the
// names and is skipped like an unknown one, with null as the result.
std::shared_ptr<SOTimeRestrictionWrapper> ReadWrapper(const Json& json, const std::string& groupName, std::size_t index) {
    std::string type;
    ReadMember(json, "type", type);
    if (type == "SONoEarlierThan") return ReadBound<SONoEarlierThan>(json);
    if (type == "SONoLaterThan") return ReadBound<SONoLaterThan>(json);
    if (type == "SORecurringPeriod") {
        auto rule = std::make_shared<SORecurringPeriod>();
        ReadMember(json, "isRelative", rule->isRelative);
        ReadMember(json, "time", rule->time);
        ReadMember(json, "offset", rule->offset);
        ReadMember(json, "periodOnTime", rule->periodOnTime);
        ReadMember(json, "periodOffTime", rule->periodOffTime);
        return rule;
    }
    VuLogger::LogError(kCategory, "[SOTimeRestrictionGroup] Skipped the restriction " + std::to_string(index) + " of \"" +
                                      groupName + "\": unknown type \"" + type + "\"");
    return nullptr;
}

}  // namespace

// ---- rule assets ----

std::shared_ptr<INoEarlierThanTimeRestriction> SONoEarlierThan::GetBound() const {
    // Each call makes a new rule object, so groups built from one asset do not share their bounds.
    // Just one of offset and time is used.
    if (isRelative) return std::make_shared<TRNoEarlierThanRelative>(offset);
    return std::make_shared<TRNoEarlierThan>(time);
}

std::shared_ptr<ITimeRestriction> SONoEarlierThan::GetTimeRestriction() const { return GetBound(); }

std::shared_ptr<INoLaterThanTimeRestriction> SONoLaterThan::GetBound() const {
    if (isRelative) return std::make_shared<TRNoLaterThanRelative>(offset);
    return std::make_shared<TRNoLaterThan>(time);
}

std::shared_ptr<ITimeRestriction> SONoLaterThan::GetTimeRestriction() const { return GetBound(); }

std::shared_ptr<ITimeRestriction> SORecurringPeriod::GetTimeRestriction() const {
    // The relative form takes offset in place of time; the on and off lengths go to both forms.
    if (isRelative) return std::make_shared<TRRecurringPeriodRelative>(offset, periodOnTime, periodOffTime);
    return std::make_shared<TRRecurringPeriod>(time, periodOnTime, periodOffTime);
}

// ---- group asset ----

VuTimeRestrictionGroup::Restrictions SOTimeRestrictionGroup::BuildWindows() const {
    VuTimeRestrictionGroup::Restrictions windows;
    windows.reserve(restrictionWrappers.size());
    // Unset wrappers are passed over, so a window's position can differ from that of its wrapper.
    for (const auto& wrapper : restrictionWrappers)
        if (wrapper) windows.push_back(wrapper->GetTimeRestriction());
    return windows;
}

std::unique_ptr<VuTimeRestrictionGroup> SOTimeRestrictionGroup::Finish(std::unique_ptr<VuTimeRestrictionGroup> group) const {
    // Managed time is switched on only now, so a FirstCreated group took its start time from
    // the device clock at creation.
    group->useManagedTime = useManagedTime;
    // The bounds come from the asset for a restored group as well, and null leaves that side
    // without a bound.
    group->noEarlierThanRestriction = noEarlierThan ? noEarlierThan->GetBound() : nullptr;
    group->noLaterThanRestriction = noLaterThan ? noLaterThan->GetBound() : nullptr;
    // Both the asset and the group's own state must be of the Custom kind. The asset's start time
    // is then set on a restored group too, so a changed asset takes effect on old saves.
    if (eventStartTimeKind == EventStartTimeKind::Custom &&
        group->stateData().eventStartTimeKind == EventStartTimeKind::Custom)
        group->SetEventStartTime(customEventStartTime);
    return group;
}

std::unique_ptr<VuTimeRestrictionGroup> SOTimeRestrictionGroup::GetTimeRestrictionGroup() const {
    return Finish(std::make_unique<VuTimeRestrictionGroup>(eventStartTimeKind, BuildWindows()));
}

std::unique_ptr<VuTimeRestrictionGroup> SOTimeRestrictionGroup::GetTimeRestrictionGroup(
    const VuTimeRestrictionGroup::StateData& state) const {
    // The kind is checked as a number, since saved data may hold one that no enumerator has. A
    // known kind that differs from the asset's is refused as well: the state is then ignored as a
    // whole and the group starts afresh.
    const auto savedKind = static_cast<std::int32_t>(state.eventStartTimeKind);
    if (!IsKnownEventStartTimeKind(savedKind) || state.eventStartTimeKind != eventStartTimeKind) {
        VuLogger::LogWarning(kCategory, "[SOTimeRestrictionGroup] The saved state of \"" + name + "\" (start-time kind " +
                                            std::to_string(savedKind) + ") does not fit its asset (kind " +
                                            std::to_string(static_cast<std::int32_t>(eventStartTimeKind)) +
                                            "); rebuilding it from the asset");
        return GetTimeRestrictionGroup();
    }
    return Finish(std::make_unique<VuTimeRestrictionGroup>(state, BuildWindows()));
}

std::shared_ptr<SOTimeRestrictionGroup> SOTimeRestrictionGroup::FromJson(const Json& json, const std::string& fallbackName) {
    if (!json.is_object()) throw std::invalid_argument("a time-restriction group asset is not an object");
    auto group = std::make_shared<SOTimeRestrictionGroup>();
    group->name = fallbackName;
    ReadMember(json, "name", group->name);
    ReadMember(json, "useManagedTime", group->useManagedTime);
    // Read as a plain integer so that it can be checked before the cast. A missing kind stays 0,
    // the same value an unknown one is replaced with.
    std::int32_t kind = 0;
    ReadMember(json, "eventStartTimeKind", kind);
    if (!IsKnownEventStartTimeKind(kind)) {
        VuLogger::LogError(kCategory, "[SOTimeRestrictionGroup] \"" + group->name + "\" names the unknown start-time kind " +
                                          std::to_string(kind) + "; using None");
        kind = 0;
    }
    group->eventStartTimeKind = static_cast<EventStartTimeKind>(kind);
    ReadMember(json, "customEventStartTime", group->customEventStartTime);
    // A bound that is missing or not an object stays null without a message, and Finish then sets
    // none.
    if (const Json* node = Member(json, "noEarlierThan"); node && node->is_object())
        group->noEarlierThan = ReadBound<SONoEarlierThan>(*node);
    if (const Json* node = Member(json, "noLaterThan"); node && node->is_object())
        group->noLaterThan = ReadBound<SONoLaterThan>(*node);
    if (const Json* list = Member(json, "restrictionWrappers"); list && list->is_array()) {
        // Counts skipped entries too, so the logged positions match the JSON list. For a valid
        // entry, a null and an unknown type, the log names 1 and 2 and one wrapper is kept.
        std::size_t index = 0;
        for (const Json& element : *list) {
            if (!element.is_object()) {
                VuLogger::LogError(kCategory, "[SOTimeRestrictionGroup] Skipped the unset restriction " +
                                                  std::to_string(index) + " of \"" + group->name + "\"");
            } else if (auto wrapper = ReadWrapper(element, group->name, index)) {
                group->restrictionWrappers.push_back(std::move(wrapper));
            }
            ++index;
        }
    }
    return group;
}

}  // namespace Pemble::Unity::TimeWrappers
