/*
 * Declares a module whose load sets one connected flag, on which readiness, requests and shows all
 * depend.
 */
#pragma once
// VuTapjoyAPI: the offerwall (our simulated one in `services/ads/`): placements by id,
// requested, shown and reported as events ("tapjoyPlacementReady", "tapjoyPlacementFailed",
// "tapjoyPlacementShown", "tapjoyPlacementClosed"). Main thread only.
#include <set>
#include <string>
#include <vector>

#include "core/loader/VuNonBehaviourSingletonModule.h"

class VuTapjoyAPI : public Hexling::Core::VuNonBehaviourSingletonModule<VuTapjoyAPI> {
public:
    static constexpr const char* EVENT_TAPJOY_PLACEMENT_READY = "tapjoyPlacementReady";
    static constexpr const char* EVENT_TAPJOY_PLACEMENT_FAILED = "tapjoyPlacementFailed";
    static constexpr const char* EVENT_TAPJOY_PLACEMENT_SHOWN = "tapjoyPlacementShown";
    static constexpr const char* EVENT_TAPJOY_PLACEMENT_CLOSED = "tapjoyPlacementClosed";
    static constexpr const char* PARAM_PLACEMENT_ID = "placementID";
    static constexpr const char* LOG_CATEGORY_TAPJOY = "Tapjoy";

    int m_loadPriority = 0;
    // When true, a placement is requested again after it has been shown and reported closed.
    bool reloadPlacements = false;
    // Requested in this order at the end of a load that connects, so ids added after that are not
    // picked up.
    std::vector<std::string> preloadPlacements;

    int loadPriority() const { return m_loadPriority; }
    // Tells whether the load connected, not whether a placement can be shown; IsPlacementReady
    // answers that for one id.
    bool isReady() const { return m_connected; }
    Engine::Routine LoadModule(Hexling::Core::LoadModuleContext& context) override;
    bool IsPlacementReady(const std::string& placementID) const;
    void RequestPlacement(const std::string& placementID);
    void ShowPlacement(const std::string& placementID);

private:
    bool m_connected = false;
    std::set<std::string> m_requested;
};
