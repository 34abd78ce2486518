#pragma once
// VuEventGate: the one door for events whose names come from data (buttons of
// screen templates, sequence clips, quest rows, mail links, engagements).
// Only names on the allow-list of the shipped settings "Hexling SDK/EventGate"
// pass; entries ending in "*" allow a name prefix ("navigateOpen*"). The
// development list (debug events, launch entry points such as
// "bootstrapToMission") passes only outside production builds, and
// "giveReward" never passes in production whatever the lists say. A refused
// event is logged and dropped. The lists are read from the built-in resources
// only, so downloaded content cannot widen them. Main thread only.
#include <string>
#include <string_view>
#include <vector>

#include "core/events/EventParam.h"
#include "core/json/JsonRecord.h"

namespace Hexling::Core {

struct VuEventGateSettings {
    std::vector<std::string> allowedEvents;       // names, or prefixes ending in "*"
    std::vector<std::string> developmentEvents;   // only outside production builds
    ZEPH_JSON_FIELDS(VuEventGateSettings, allowedEvents, developmentEvents)
    static VuEventGateSettings FromJson(const nlohmann::json& json);
};

class VuEventGate {
public:
    static constexpr const char* SETTINGS_PATH = "Hexling SDK/EventGate";
    static constexpr const char* LOG_CATEGORY = "Events";

    static void Configure(VuEventGateSettings settings);     // replaces the lists (tests, tools)
    static void Reset();                                     // forget the lists; the next check reads the settings again
    static bool IsAllowed(std::string_view eventText);       // by the name before any "?"
    // Dispatches an event text from data when it is allowed; otherwise logs and drops it.
    static bool DispatchFromData(const std::string& eventText, std::string_view source,
                                 std::vector<EventParam> arguments = {});
    static void DispatchEventsFromData(const std::vector<std::string>* eventTexts, std::string_view source,
                                       const std::vector<EventParam>& arguments = {});
};

} // namespace Hexling::Core
