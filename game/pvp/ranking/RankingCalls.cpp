/*
 * Sends one cloud function through the last backend client, as a coroutine of the PlayFab queue
 * object, and sorts the answer into an error, a result to apply, or a null result that counts as
 * neither.
 */
#include "pvp/ranking/RankingCalls.h"

#include <exception>

#include "backend/client/VuPlayFabClient.h"
#include "core/base/VuLogger.h"

namespace Zeph::RankingCalls {

using Hexling::Core::VuLogger;

void Run(const std::string& function, nlohmann::json parameter, const std::string& errorPrefix, Apply apply,
         Hexling::Server::PlayFabControl::Completion done, Failed failed) {
    const auto client = Hexling::Unity::VuPlayFabClient::last();
    // Without a client, failed and done both run before Run returns, so a caller must be ready for
    // them during its own call.
    if (!client) {
        VuLogger::Debug("PVP", errorPrefix + ": no backend client");
        if (failed) failed();
        done();
        return;
    }
    Engine::Routine call = client->ExecuteCloudScriptAsync(
        function, std::move(parameter), true, [errorPrefix, apply, done, failed](const auto& result, const auto& error) {
            if (error) {
                VuLogger::Debug("PVP", errorPrefix + ": " + error->GenerateErrorReport());
                if (failed) failed();
            } else if (result && !result->FunctionResult.is_null()) {
                // A throwing apply does not count as failed; catching it here lets done below
                // still run.
                try {
                    apply(result->FunctionResult);
                } catch (const std::exception& failure) {
                    VuLogger::LogException(failure);
                }
            }
            done();
        });
    Hexling::Server::PlayFabControl::Instance().StartCoroutine(std::move(call), function);
}

}  // namespace Zeph::RankingCalls
