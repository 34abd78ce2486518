/*
 * Turns questions about receipts into cloud function calls and maps what comes back to the
 * caller's answer. The three public methods share one helper, which reports the function's result
 * and, separately, whether the backend was reached. Validate needs that difference to tell a
 * refusal from a connection problem; the other two treat both failures alike. No state is kept
 * between calls.
 */
#include "shop/store/VuBackendReceiptValidator.h"

#include <memory>

#include "backend/client/VuPlayFabClient.h"
#include "core/base/VuLogger.h"
#include "engine/frame/Runtime.h"

namespace Hexling::Unity::Store {

using Hexling::Core::VuLogger;

namespace {

// Runs one cloud function; the answer gets its result, or none with `reachable` false on a transport error.
void Call(const std::string& function, nlohmann::json parameter,
          std::function<void(const std::optional<nlohmann::json>& result, bool reachable)> answer) {
    // Without a logged-in client the answer runs at once, before Call returns, so callers must
    // have their state ready before they ask.
    auto client = VuPlayFabClient::last();
    if (!client || !client->isLoggedIn()) {
        answer(std::nullopt, false);
        return;
    }
    // The flag is shared by the copies of the callback, so only the first answer gets through even
    // if the client reports twice.
    auto once = std::make_shared<bool>(false);
    Engine::Runtime::Get().StartRoutine(
        client->ExecuteCloudScriptAsync(function, std::move(parameter), false,
                                        [answer, once](const auto& result, const auto& error) {
                                            if (*once) return;
                                            *once = true;
                                            // A function that ran and failed still counts as
                                            // reached. Validate therefore reports Refused for it,
                                            // but Unreachable for a transport error.
                                            if (error || !result) answer(std::nullopt, false);
                                            else if (result->Error) answer(std::nullopt, true);
                                            else answer(result->FunctionResult, true);
                                        }),
        "receipt check");
}

} // namespace

void VuBackendReceiptValidator::Validate(const VuRevenueEvent& event, std::function<void(Outcome)> answer) {
    // Both the receipt and its signature are needed for the check. An event lacking either is
    // refused locally, with no backend call.
    if (!event.androidReceiptJson || !event.androidReceiptSignature) {
        VuLogger::LogError("Store", "[VuBackendReceiptValidator] The purchase of \"" + event.productMasterID.value_or("") + "\" has no receipt");
        answer(Outcome::Refused);
        return;
    }
    Call("ValidateStoreReceipt",
         {{"ReceiptJson", *event.androidReceiptJson}, {"Signature", *event.androidReceiptSignature},
          {"CatalogItemId", event.unmodifiedProductMasterID.value_or("")}},
         [answer](const auto& result, bool reachable) {
             if (!reachable) answer(Outcome::Unreachable);
             else answer(result ? Outcome::Verified : Outcome::Refused);
         });
}

void VuBackendReceiptValidator::Verify(const std::string& itemID, const std::string& itemInstanceID, std::function<void(bool)> answer) {
    Call("IsVerifiedPurchase", {{"ItemId", itemID}, {"ItemInstanceId", itemInstanceID}}, [answer](const auto& result, bool) {
        // No result, a result that isn't an object and a missing "Verified" field all give false,
        // and so does an unreachable backend.
        answer(result && result->is_object() && result->value("Verified", false));
    });
}

void VuBackendReceiptValidator::SignSimulatedReceipt(const std::string& receiptJson, std::function<void(std::optional<std::string>)> answer) {
    Call("SignSimulatedStoreReceipt", {{"ReceiptJson", receiptJson}}, [answer](const auto& result, bool) {
        if (result && result->is_object() && result->contains("Signature") && (*result)["Signature"].is_string())
            answer((*result)["Signature"].template get<std::string>());
        else answer(std::nullopt);
    });
}

} // namespace Hexling::Unity::Store
