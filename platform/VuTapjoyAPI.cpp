/*
 * Connects to the ad service once, at load, then requests and shows placements by id and turns
 * each outcome into an event. The connected flag set by the load gates everything else, because
 * readiness needs both that flag and the service's own answer. Control can run in a circle: a show
 * that ends may request the same placement again.
 */
#include "platform/VuTapjoyAPI.h"

#include "core/base/VuLogger.h"
#include "core/events/VuEvents.h"
#include "core/reflection/TypeRegistry.h"
#include "services/ads/SimulatedAdService.h"

ZEPH_REGISTER_TYPE(VuTapjoyAPI, "VuTapjoyAPI", Hexling::Core::Bases<Hexling::Core::ILoadableModule, Hexling::Core::IDisposable>{});

using Hexling::Core::VuLogger;

Engine::Routine VuTapjoyAPI::LoadModule(Hexling::Core::LoadModuleContext& context) {
    // Success is set before the service is checked, so a failed connection is logged but does not
    // make the load report a failure.
    context.isSuccessful = true;
    if (!Ads::SimulatedAdService::Instance().isInitialized()) {
        VuLogger::LogError(LOG_CATEGORY_TAPJOY, "[VuTapjoyAPI] Tapjoy failed to connect");
        // Leaving here keeps m_connected false, so later requests and shows are refused.
        co_return;
    }
    // This must be set before the preload loop, because RequestPlacement returns at once while it
    // is false.
    m_connected = true;
    VuLogger::Log(LOG_CATEGORY_TAPJOY, "[VuTapjoyAPI] Tapjoy connected successfully");
    for (const auto& placement : preloadPlacements) RequestPlacement(placement);
}

bool VuTapjoyAPI::IsPlacementReady(const std::string& placementID) const {
    return m_connected && Ads::SimulatedAdService::Instance().IsPlacementReady(placementID);
}

void VuTapjoyAPI::RequestPlacement(const std::string& placementID) {
    if (!m_connected || IsPlacementReady(placementID)) {
        VuLogger::LogWarning("[VuTapjoyAPI] Unable to request placement \"" + placementID + "\" because it is already ready");
        return;
    }
    VuLogger::Debug("[VuTapjoyAPI] Requesting placement \"" + placementID + "\"");
    m_requested.insert(placementID);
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
    // Copied when the show starts, so changing reloadPlacements while a placement is showing
    // affects only later shows.
    const bool reload = reloadPlacements;
    Ads::SimulatedAdService::Instance().ShowPlacement(placementID, [this, reload](const std::string& id) {
        VuLogger::Log(LOG_CATEGORY_TAPJOY, "[VuTapjoyAPI] Tapjoy placement \"" + id + "\" showing");
        Hexling::Core::VuEvents::DispatchEventWithNamedParameters(EVENT_TAPJOY_PLACEMENT_SHOWN, std::string(PARAM_PLACEMENT_ID), id);
        Hexling::Core::VuEvents::DispatchEventWithNamedParameters(EVENT_TAPJOY_PLACEMENT_CLOSED, std::string(PARAM_PLACEMENT_ID), id);
        // The shown and closed events are dispatched before the new request, so the events of the
        // old showing precede those of the next.
        if (reload) RequestPlacement(id);
    });
}
