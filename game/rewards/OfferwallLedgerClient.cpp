/*
 * Runs one cloud script call per spend as a routine on the current runtime and turns its reply
 * into a number from 0 to the asked amount, with a failed or malformed reply counting as 0.
 */
#include "rewards/OfferwallLedgerClient.h"

#include <algorithm>

#include "backend/client/VuPlayFabClient.h"
#include "core/base/VuLogger.h"
#include "engine/frame/Runtime.h"

namespace Zeph {

void OfferwallLedgerClient::ConfirmSpend(const std::string& currencyName, int amount, std::function<void(int)> answer) {
    const auto client = Hexling::Unity::VuPlayFabClient::last();
    auto* runtime = Engine::Runtime::Current();
    // This answer comes before ConfirmSpend returns, so a caller needs its own state ready before
    // the call.
    if (!client || !client->isLoggedIn() || !runtime) {
        answer(0);
        return;
    }
    auto reply = [answer, amount](const Hexling::Unity::VuPlayFabClient::Maybe<Hexling::Unity::VuPlayFabClient::ExecuteCloudScriptResult>& result, const Hexling::Unity::VuPlayFabClient::Error& error) {
        int confirmed = 0;
        if (!error && result && !result->Error && result->FunctionResult.is_object()) {
            const auto found = result->FunctionResult.find("confirmedAmount");
            if (found != result->FunctionResult.end() && found->is_number_integer()) {
                // Clamps in 64 bits before narrowing: for an amount of 50, a reply of 80 gives 50
                // and -5 gives 0. The amount must not be negative, as std::clamp needs ordered
                // bounds.
                confirmed = static_cast<int>(std::clamp<std::int64_t>(found->get<std::int64_t>(), 0, amount));
            }
        } else {
            Hexling::Core::VuLogger::LogError("Store", "[RewardManager] The backend could not confirm an offerwall spend");
        }
        answer(confirmed);
    };
    // Finished handles go first, so the list does not grow with each spend.
    std::erase_if(m_calls, [](const Engine::RoutineHandle& call) { return !call.isRunning(); });
    m_calls.push_back(runtime->StartRoutine(
        client->ExecuteCloudScriptAsync(FUNCTION_NAME, nlohmann::json{{"amount", amount}, {"currencyName", currencyName}}, false,
                                        std::move(reply)),
        "RewardManager.ConfirmOfferwallSpend"));
}

}  // namespace Zeph
