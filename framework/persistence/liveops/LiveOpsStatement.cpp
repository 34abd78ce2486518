/*
 * Holds the latest statement and answers questions about its commands by linear search with exact,
 * case-sensitive matching.
 */
#include "persistence/liveops/LiveOpsStatement.h"

#include <algorithm>

namespace Hexling::Core::LiveOps {

std::shared_ptr<LiveOpsStatement> LiveOpsStatement::last;

const std::vector<std::string>& LiveOpsStatement::defaultCommands() {
    // Built on the first call; later calls return the same list.
    static const std::vector<std::string> commands{LIVEOPS_COMMAND_CLEAR_SAVE, LIVEOPS_COMMAND_FORCE_CLOUD_SAVE,
                                                   LIVEOPS_COMMAND_FORCE_LOCAL_SAVE};
    return commands;
}

bool LiveOpsStatement::HasDashboardCommand(std::string_view command) const {
    return std::find(dashboardCommands.begin(), dashboardCommands.end(), command) != dashboardCommands.end();
}

// The check before adding keeps the list free of duplicates: a second request for the same command
// returns false and changes nothing.
bool LiveOpsStatement::RequestAcknowledgement(std::string_view command) {
    if (std::find(commandsToAcknowledge.begin(), commandsToAcknowledge.end(), command) != commandsToAcknowledge.end()) {
        return false;
    }
    commandsToAcknowledge.emplace_back(command);
    return true;
}

} // namespace Hexling::Core::LiveOps
