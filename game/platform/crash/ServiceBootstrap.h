#pragma once
// The two bootstrap modules of the outside services' stand-ins: the App
// Center service component, and the Firebase dependency check that holds the
// other modules until it has answered.

#include <optional>

#include "core/loader/ILoadableModule.h"
#include "core/loader/VuNonBehaviourSingletonModule.h"

namespace Hexling::Unity {

// App Center's service component: the stand-in is always present.
class VuAppCenterAPI : public Hexling::Core::VuNonBehaviourSingletonModule<VuAppCenterAPI> {
public:
    Engine::Routine LoadModule(Hexling::Core::LoadModuleContext& context) override;
    static inline bool api = false;   // the service component exists
};

enum class DependencyStatus { Available = 0, UnavailableDisabled = 1, UnavailableInvalid = 2, UnavilableMissing = 3,
                              UnavailablePermission = 4, UnavailableUpdaterequired = 5, UnavailableUpdating = 6, UnavailableOther = 7 };
const char* ToString(DependencyStatus status);

// Checks the Firebase dependencies once while the game loads; no other module starts meanwhile.
class VuFirebaseDependencyResolver : public Hexling::Core::VuNonBehaviourSingletonModule<VuFirebaseDependencyResolver>,
                                     public Hexling::Core::ILoadableModuleWithSettings {
public:
    Engine::Routine LoadModule(Hexling::Core::LoadModuleContext& context) override;   // succeeds when Available
    bool blockNewModulesUntilDone() const override { return true; }
    bool waitForNoModulesBeforeStarting() const override { return false; }
    static DependencyStatus CheckDependency();        // the stored status, else the immediate check (not stored)
    static inline std::optional<DependencyStatus> lastDependencyStatus;
    static inline DependencyStatus simulatedStatus = DependencyStatus::Available;   // the stand-in's answer
};

} // namespace Hexling::Unity
