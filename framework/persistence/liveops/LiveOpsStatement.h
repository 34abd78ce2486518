#pragma once
// LiveOpsStatement: the latest live-ops statement the backend sent for this
// player (dashboard commands, user groups, cross-promotions, extra game data).
//
// A system that acts on a command first checks that `last` exists and that its
// dashboardCommands hold the command; having acted, it adds the command once
// to commandsToAcknowledge, which the live-ops side sends after the next save.
// commandsToAcknowledge lives in memory only and is not part of the JSON form.
// Main thread only.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/json/JsonRecord.h"

#include "persistence/liveops/VuCrossPromotion.h"

namespace Hexling::Core::LiveOps {

class LiveOpsStatement {
public:
    static constexpr const char* LIVEOPS_COMMAND_CLEAR_SAVE = "Command:ClearSave";
    static constexpr const char* LIVEOPS_COMMAND_FORCE_CLOUD_SAVE = "Command:ForceCloudSave";
    static constexpr const char* LIVEOPS_COMMAND_FORCE_LOCAL_SAVE = "Command:ForceLocalSave";
    static constexpr const char* LIVEOPS_COMMAND_FORGET_PREFERRED_CLOUD_SOURCE = "Command:ForgetPreferredCloudSource";
    static const std::vector<std::string>& defaultCommands();    // the three commands that steer the next load

    // The latest statement received in this run, or empty.
    static std::shared_ptr<LiveOpsStatement> last;

    std::vector<std::string> dashboardCommands;                  // issued and not yet acknowledged
    std::vector<std::string> userGroups;
    std::vector<VuCrossPromotion> crossPromotions;
    std::map<std::string, nlohmann::json> extraGameData;
    std::vector<std::string> commandsToAcknowledge;              // acted upon, to acknowledge; not in JSON

    bool HasDashboardCommand(std::string_view command) const;
    // Adds the command to commandsToAcknowledge unless it is there; true when added.
    bool RequestAcknowledgement(std::string_view command);

    ZEPH_JSON_FIELDS(LiveOpsStatement, dashboardCommands, userGroups, crossPromotions, extraGameData)
};

} // namespace Hexling::Core::LiveOps
