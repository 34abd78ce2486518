#pragma once
// The module contract: every long-lived service that the module loader brings to its
// loaded state implements ILoadableModule.
//
// LoadModule hands back one resumable routine; the loader steps it once per frame and
// passes on exactly what it yields (waits for time, fixed steps, nested routines), so the
// module's own waits behave as if the engine ran it. Before the routine ends the module
// reports its outcome in the context: a module that never sets isSuccessful is counted as
// failed. A failed module counts as loaded and is never retried.

#include <optional>
#include <string>

namespace Engine {
class Routine;
}

namespace Hexling::Core {

// The outcome a module reports to the loader. Created not successful, without error text.
struct LoadModuleContext {
    bool isSuccessful = false;                 // set to true to count as loaded successfully
    std::optional<std::string> errorMessage;   // may be set whether or not the load succeeded
};

class ILoadableModule {
public:
    virtual ~ILoadableModule() = default;
    // Returns the routine that loads the module; it reports its outcome through `context`,
    // which stays valid until the routine has ended.
    virtual Engine::Routine LoadModule(LoadModuleContext& context) = 0;
};

// Implemented beside ILoadableModule by modules that constrain the loader's scheduling.
class ILoadableModuleWithSettings {
public:
    virtual ~ILoadableModuleWithSettings() = default;
    virtual bool blockNewModulesUntilDone() const = 0;        // while this load runs, nothing else starts
    virtual bool waitForNoModulesBeforeStarting() const = 0;  // starts only when no load runs
};

}  // namespace Hexling::Core
