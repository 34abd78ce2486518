#pragma once
// VuTapjoyAPI: the offerwall (our simulated one in `services/ads/`): placements by id,
// requested, shown and reported as events ("tapjoyPlacementReady", "tapjoyPlacementFailed",
// "tapjoyPlacementShown", "tapjoyPlacementClosed"), and the player's offerwall currency:
// its balance ("tapjoyCurrencyUpdated") and spends ("tapjoyCurrencyConsumed"), one spend at
// a time; the balance is asked for on connecting, once loaded, on regaining focus and after
// a placement closes, each as its setting says. The balance is what the offerwall's server credited to the player on the backend
// and has not been claimed ("GetOfferwallBalance"); a spend is granted by the reward manager
// only as far as the backend confirms it, so the offerwall's word alone grants nothing. It
// serves the reward manager's offerwall seam while loaded. A balance above the last known one
// is announced as earned ("tapjoyCurrencyEarned"), with the offerwall's own notice when
// `showDefaultCurrencyToast` is set. Main thread only.
#include <set>
#include <string>
#include <vector>

#include "core/loader/VuNonBehaviourSingletonModule.h"
#include "engine/frame/Routine.h"
#include "engine/object/Ref.h"
#include "engine/object/Signal.h"
#include "platform/VuLifecycleRelay.h"
#include "rewards/RewardSeams.h"

class VuTapjoyAPI : public Hexling::Core::VuNonBehaviourSingletonModule<VuTapjoyAPI>, private Zeph::IRewardOfferwall {
public:
    static constexpr const char* EVENT_TAPJOY_PLACEMENT_READY = "tapjoyPlacementReady";
    static constexpr const char* EVENT_TAPJOY_PLACEMENT_FAILED = "tapjoyPlacementFailed";
    static constexpr const char* EVENT_TAPJOY_PLACEMENT_SHOWN = "tapjoyPlacementShown";
    static constexpr const char* EVENT_TAPJOY_PLACEMENT_CLOSED = "tapjoyPlacementClosed";
    static constexpr const char* EVENT_TAPJOY_CURRENCY_EARNED = "tapjoyCurrencyEarned";
    static constexpr const char* EVENT_TAPJOY_CURRENCY_UPDATED = "tapjoyCurrencyUpdated";
    static constexpr const char* EVENT_TAPJOY_CURRENCY_CONSUMED = "tapjoyCurrencyConsumed";
    static constexpr const char* PARAM_PLACEMENT_ID = "placementID";
    static constexpr const char* PARAM_CURRENCY_NAME = "currencyName";
    static constexpr const char* PARAM_AMOUNT = "amount";
    static constexpr const char* BALANCE_FUNCTION = "GetOfferwallBalance";
    static constexpr const char* LOG_CATEGORY_TAPJOY = "Tapjoy";

    int m_loadPriority = 0;
    bool reloadPlacements = false;
    std::vector<std::string> preloadPlacements;
    std::string currencyName = "Gems";
    bool showDefaultCurrencyToast = true;
    bool requestCurrencyOnConnect = false;
    bool requestCurrencyOnEnable = false;    // asked once the module is loaded (its "enabled")
    bool requestCurrencyOnFocus = false;
    bool requestCurrencyOnDismiss = false;

    int loadPriority() const { return m_loadPriority; }
    bool isReady() const { return m_connected; }
    Engine::Routine LoadModule(Hexling::Core::LoadModuleContext& context) override;
    bool IsPlacementReady(const std::string& placementID) const;
    void RequestPlacement(const std::string& placementID);
    void ShowPlacement(const std::string& placementID);
    void RequestCurrencyBalance() override;       // nothing while not connected or signed out
    void ConsumeCurrency(int amount) override;    // refused (logged) while another spend runs
    int currencyCurrentlyBeingSpent() const { return m_spending; }
    int lastKnownBalance() const { return m_balance; }
    void OnApplicationFocus(bool hasFocus);       // regaining focus asks for the balance when set to
    void ResetData() override;                    // takes its scene foot away

private:
    void OnBalance(int amount);
    void OnSpent(bool spent);
    bool m_connected = false;
    std::set<std::string> m_requested;
    int m_balance = 0;
    bool m_hasBalance = false;   // a balance answer arrived this run
    int m_spending = 0;
    std::vector<Engine::RoutineHandle> m_calls;
    Engine::Subscription m_seam;
    Engine::Ref<VuLifecycleRelay> m_focus;
};
