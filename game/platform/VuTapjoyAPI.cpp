/*
 * Runs the offerwall: placements go to the ad service and come back as events, while the currency
 * balance comes from a cloud script on the backend. LoadModule connects, installs the reward seam
 * and creates the focus relay; until it has set `m_connected`, requests and spends are turned
 * away. Balance answers end in OnBalance and spends in OnSpent, and both change the same
 * `m_balance`. Their routines hold the module weakly, so an answer that arrives after it is gone
 * is dropped.
 */
#include "platform/VuTapjoyAPI.h"

#include "core/base/VuLogger.h"
#include "core/events/VuEvents.h"
#include "core/reflection/TypeRegistry.h"
#include "backend/client/VuPlayFabClient.h"
#include "engine/frame/Runtime.h"
#include "services/ads/SimulatedAdService.h"

#include <algorithm>

ZEPH_REGISTER_TYPE(VuTapjoyAPI, "VuTapjoyAPI", Hexling::Core::Bases<Hexling::Core::ILoadableModule, Hexling::Core::IDisposable>{});

using Hexling::Core::VuLogger;

Engine::Routine VuTapjoyAPI::LoadModule(Hexling::Core::LoadModuleContext& context) {
    // Set before the connection check, so an offerwall that isn't initialized never fails the
    // load; the module just stays unconnected, with no seam and no relay.
    context.isSuccessful = true;
    if (!Ads::SimulatedAdService::Instance().isInitialized()) {
        VuLogger::LogError(LOG_CATEGORY_TAPJOY, "[VuTapjoyAPI] Tapjoy failed to connect");
        co_return;
    }
    // Must come before the preload loop and the balance requests, since both test it.
    m_connected = true;
    m_seam = Zeph::RewardSeams::offerwall().Install(*this);
    VuLogger::Log(LOG_CATEGORY_TAPJOY, "[VuTapjoyAPI] Tapjoy connected successfully");
    for (const auto& placement : preloadPlacements) RequestPlacement(placement);
    if (requestCurrencyOnConnect) RequestCurrencyBalance();
    // A second load keeps the relay it finds instead of adding another. The handler looks the
    // module up at each focus change rather than capturing `this`, so it does nothing once the
    // module is gone.
    if (!m_focus.Get())
        m_focus = Engine::Ref<VuLifecycleRelay>(VuLifecycleRelay::Create(
            "TapjoyFocusRelay", [](bool hasFocus) { if (auto tapjoy = VuTapjoyAPI::GetAsIs()) tapjoy->OnApplicationFocus(hasFocus); }, nullptr));
    if (requestCurrencyOnEnable) RequestCurrencyBalance();
}

void VuTapjoyAPI::ResetData() {
    VuLifecycleRelay::DestroyRelay(m_focus);
}

void VuTapjoyAPI::OnApplicationFocus(bool hasFocus) {
    if (hasFocus && m_connected && requestCurrencyOnFocus) RequestCurrencyBalance();
}

// Returns silently when it can't ask. Nothing holds back a second request while one is running, so
// OnBalance may be called several times in a row and has to work from the last stored balance.
void VuTapjoyAPI::RequestCurrencyBalance() {
    const auto client = Hexling::Unity::VuPlayFabClient::last();
    auto* runtime = Engine::Runtime::Current();
    if (!m_connected || !client || !client->isLoggedIn() || !runtime) return;
    std::weak_ptr<VuTapjoyAPI> weak = GetAsIs();
    auto answer = [weak](const Hexling::Unity::VuPlayFabClient::Maybe<Hexling::Unity::VuPlayFabClient::ExecuteCloudScriptResult>& result,
                         const Hexling::Unity::VuPlayFabClient::Error& error) {
        auto self = weak.lock();
        if (!self) return;
        // The tests run left to right and the order matters: the answer must be an object that has
        // the key before [] reads it. A balance sent as text or as a fraction counts as unreadable
        // and leaves the known balance alone.
        if (error || !result || result->Error || !result->FunctionResult.is_object() || !result->FunctionResult.contains("AvailableAmount") ||
            !result->FunctionResult["AvailableAmount"].is_number_integer()) {
            VuLogger::LogErrorFormat(LOG_CATEGORY_TAPJOY, "[VuTapjoyAPI] Failed to get user's currency balance with error \"{0}\"",
                                     error ? error->GenerateErrorReport() : std::string("unreadable answer"));
            return;
        }
        // Clamped as 64-bit before the cast to int, so a huge number can't wrap: -5 becomes 0 and
        // 5,000,000,000 becomes 1,000,000.
        self->OnBalance(static_cast<int>(std::clamp<std::int64_t>(result->FunctionResult["AvailableAmount"].get<std::int64_t>(), 0, 1'000'000)));
    };
    // Drops the handles of finished calls, spends included, so the list doesn't grow with every
    // request.
    std::erase_if(m_calls, [](const Engine::RoutineHandle& call) { return !call.isRunning(); });
    m_calls.push_back(runtime->StartRoutine(client->ExecuteCloudScriptAsync(BALANCE_FUNCTION, nlohmann::json::object(), false, std::move(answer)),
                                            "VuTapjoyAPI.Balance"));
}

// Traced: a first answer of 40 earns nothing, a following 55 announces 15 earned, and a following
// 30 gives -25, which announces nothing. The updated event goes out in all three cases, after the
// earned one.
void VuTapjoyAPI::OnBalance(int amount) {
    // The backend credits offerwall currency on its own; what a balance holds beyond the last
    // known one (after the first answer) was earned since.
    const int earned = m_hasBalance ? amount - m_balance : 0;
    // Stored before the events go out, so a listener that reads lastKnownBalance sees the new
    // amount.
    m_balance = amount;
    m_hasBalance = true;
    if (earned > 0) {
        VuLogger::LogFormat(LOG_CATEGORY_TAPJOY, "[VuTapjoyAPI] User has earned {0} currency \"{1}\"", earned, currencyName);
        Hexling::Core::VuEvents::DispatchEventWithNamedParameters(EVENT_TAPJOY_CURRENCY_EARNED, std::string(PARAM_CURRENCY_NAME), currencyName,
                                                                  std::string(PARAM_AMOUNT), earned);
        if (showDefaultCurrencyToast) Ads::SimulatedAdService::Instance().ShowEarnedCurrencyNotice(currencyName, earned);
    }
    VuLogger::LogFormat(LOG_CATEGORY_TAPJOY, "[VuTapjoyAPI] User has {0} total of currency \"{1}\"", amount, currencyName);
    Hexling::Core::VuEvents::DispatchEventWithNamedParameters(EVENT_TAPJOY_CURRENCY_UPDATED, std::string(PARAM_CURRENCY_NAME), currencyName,
                                                              std::string(PARAM_AMOUNT), amount);
}

void VuTapjoyAPI::ConsumeCurrency(int amount) {
    if (!m_connected) return;
    if (m_spending > 0) {
        VuLogger::LogError(LOG_CATEGORY_TAPJOY, "[VuTapJoyAPI] Unable to consume currency. A request is already in progress");
        return;
    }
    auto* runtime = Engine::Runtime::Current();
    // `m_spending` is both the amount and the busy flag, with 0 meaning idle, so an amount below 1
    // must never be stored in it.
    if (amount < 1 || !runtime) return;
    m_spending = amount;
    // The offerwall answers later, never inside the call; it spends no more than the balance it reported.
    std::weak_ptr<VuTapjoyAPI> weak = GetAsIs();
    // The weak pointer is a parameter, not a capture: parameters are copied into the coroutine
    // frame, while a capture would vanish with `answer` when ConsumeCurrency returns. The balance
    // is compared a frame later, so an answer that lands in between counts.
    auto answer = [](std::weak_ptr<VuTapjoyAPI> self) -> Engine::Routine {
        auto frame = Engine::WaitForNextFrame();
        co_yield frame;
        if (auto live = self.lock()) live->OnSpent(live->m_spending <= live->m_balance);
    };
    m_calls.push_back(runtime->StartRoutine(answer(weak), "VuTapjoyAPI.Spend"));
}

void VuTapjoyAPI::OnSpent(bool spent) {
    // Cleared before the event is sent, so a listener to the consumed event can start the next
    // spend at once. A refused spend frees the slot as well.
    const int amount = std::exchange(m_spending, 0);
    if (!spent) {
        VuLogger::LogErrorFormat(LOG_CATEGORY_TAPJOY, "[VuTapjoyAPI] Failed to spend user's currency with error \"{0}\"", std::string("balance too low"));
        return;
    }
    // With a balance of 50, spending 30 leaves 20 and spending 60 is refused. Only the consumed
    // event tells of the lower balance; no updated event follows until the backend next answers.
    m_balance -= amount;
    VuLogger::LogFormat(LOG_CATEGORY_TAPJOY, "[VuTapjoyAPI] User has spent {0} of the currency \"{1}\"", amount, currencyName);
    Hexling::Core::VuEvents::DispatchEventWithNamedParameters(EVENT_TAPJOY_CURRENCY_CONSUMED, std::string(PARAM_CURRENCY_NAME), currencyName,
                                                              std::string(PARAM_AMOUNT), amount);
}

bool VuTapjoyAPI::IsPlacementReady(const std::string& placementID) const {
    return m_connected && Ads::SimulatedAdService::Instance().IsPlacementReady(placementID);
}

void VuTapjoyAPI::RequestPlacement(const std::string& placementID) {
    if (!m_connected || IsPlacementReady(placementID)) {
        VuLogger::LogWarning("[VuTapjoyAPI] Unable to request placement \"" + placementID + "\" because it is already ready");
        return;
    }
    // The set only decides whether "Creating" is logged, once per id; the request below is sent
    // each time.
    if (m_requested.insert(placementID).second) VuLogger::Debug("[VuTapjoyAPI] Creating placement \"" + placementID + "\"");
    VuLogger::Debug("[VuTapjoyAPI] Requesting placement \"" + placementID + "\"");
    // Captures nothing, so the ready or failed event goes out whether or not the module still
    // exists.
    Ads::SimulatedAdService::Instance().RequestPlacement(placementID, [](const std::string& id, bool ready) {
        if (ready) {
            VuLogger::Log(LOG_CATEGORY_TAPJOY, "[VuTapjoyAPI] Tapjoy placement \"" + id + "\" ready");
            Hexling::Core::VuEvents::DispatchEventWithNamedParameters(EVENT_TAPJOY_PLACEMENT_READY, std::string(PARAM_PLACEMENT_ID), id);
        } else {
            VuLogger::LogError(LOG_CATEGORY_TAPJOY, "[VuTapjoyAPI] Tapjoy placement \"" + id + "\" failed with error \"no fill\"");
            Hexling::Core::VuEvents::DispatchEventWithNamedParameters(EVENT_TAPJOY_PLACEMENT_FAILED, std::string(PARAM_PLACEMENT_ID), id);
        }
    });
}

void VuTapjoyAPI::ShowPlacement(const std::string& placementID) {
    if (!IsPlacementReady(placementID)) {
        VuLogger::LogWarning("[VuTapjoyAPI] Unable to show placement \"" + placementID + "\" because it isn't ready");
        return;
    }
    VuLogger::Debug("[VuTapjoyAPI] Showing placement \"" + placementID + "\"");
    // Copied when the placement is shown, so changing `reloadPlacements` while it is open counts
    // from the next one; `requestCurrencyOnDismiss` is read at closing time. Shown and closed are
    // both sent from this one callback, one right after the other.
    const bool reload = reloadPlacements;
    Ads::SimulatedAdService::Instance().ShowPlacement(placementID, [this, reload](const std::string& id) {
        VuLogger::Log(LOG_CATEGORY_TAPJOY, "[VuTapjoyAPI] Tapjoy placement \"" + id + "\" showing");
        Hexling::Core::VuEvents::DispatchEventWithNamedParameters(EVENT_TAPJOY_PLACEMENT_SHOWN, std::string(PARAM_PLACEMENT_ID), id);
        VuLogger::Log(LOG_CATEGORY_TAPJOY, "[VuTapjoyAPI] Tapjoy placement \"" + id + "\" closed");
        Hexling::Core::VuEvents::DispatchEventWithNamedParameters(EVENT_TAPJOY_PLACEMENT_CLOSED, std::string(PARAM_PLACEMENT_ID), id);
        if (reload) RequestPlacement(id);
        if (requestCurrencyOnDismiss) RequestCurrencyBalance();
    });
}
