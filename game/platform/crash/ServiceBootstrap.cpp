/*
 * Registers two loadable modules and answers for their services locally. The App Center module
 * reports success at once, while the Firebase resolver waits a frame, stores a status and succeeds
 * only if that status is Available. A static object installed at start-up passes the resolver's
 * status on to the analytics destination as text.
 */
#include "platform/crash/ServiceBootstrap.h"

#include "analytics/destinations/ServiceDestinations.h"

#include "core/base/VuLogger.h"
#include "core/reflection/TypeRegistry.h"
#include "engine/platform/Log.h"

ZEPH_REGISTER_TYPE(Hexling::Unity::VuAppCenterAPI, "Hexling.Unity.VuAppCenterAPI",
                   Hexling::Core::Bases<Hexling::Core::ILoadableModule, Hexling::Core::IDisposable>{});
ZEPH_REGISTER_TYPE(Hexling::Unity::VuFirebaseDependencyResolver, "Hexling.Unity.VuFirebaseDependencyResolver",
                   Hexling::Core::Bases<Hexling::Core::ILoadableModule, Hexling::Core::ILoadableModuleWithSettings, Hexling::Core::IDisposable>{});

namespace Hexling::Unity {

// The names stand in the order of the enum values, so a new status needs its name at the same
// index and a higher bound. A value outside 0 to 7 reads as "UnavailableOther".
const char* ToString(DependencyStatus status) {
    static const char* const kNames[] = {"Available", "UnavailableDisabled", "UnavailableInvalid", "UnavilableMissing",
                                         "UnavailablePermission", "UnavailableUpdaterequired", "UnavailableUpdating", "UnavailableOther"};
    const auto index = static_cast<int>(status);
    return index >= 0 && index < 8 ? kNames[index] : "UnavailableOther";
}

Engine::Routine VuAppCenterAPI::LoadModule(Hexling::Core::LoadModuleContext& context) {
    api = true;
    context.isSuccessful = api;
    if (!api) Hexling::Core::VuLogger::LogError("No App Center Behaviour found or added");
    Engine::Log::Info("App Center Load");
    co_return;
}

Engine::Routine VuFirebaseDependencyResolver::LoadModule(Hexling::Core::LoadModuleContext& context) {
    co_yield nullptr;   // the check answers in a later frame, as the service's does
    // From here on CheckDependency answers with this stored copy, so a later change of
    // simulatedStatus shows only after another load.
    lastDependencyStatus = simulatedStatus;
    context.isSuccessful = *lastDependencyStatus == DependencyStatus::Available;
    if (!context.isSuccessful) context.errorMessage = ToString(*lastDependencyStatus);
}

DependencyStatus VuFirebaseDependencyResolver::CheckDependency() { return lastDependencyStatus.value_or(simulatedStatus); }

namespace {
// The Firebase analytics destination asks the resolver before it registers.
class ResolverDependencyCheck final : public Analytics::IFirebaseDependencyCheck {
public:
    std::string CheckDependency() const override { return ToString(VuFirebaseDependencyResolver::CheckDependency()); }
};
// Declared before the subscription, so it is constructed before it is handed over and destroyed
// after it.
const ResolverDependencyCheck kDependencyCheck;
const Engine::Subscription kDependencyCheckInstalled = Analytics::VuFirebaseAnalyticsDestination::dependencyCheck().Install(kDependencyCheck);
} // namespace

} // namespace Hexling::Unity
