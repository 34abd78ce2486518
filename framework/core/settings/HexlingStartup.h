#pragma once
// HexlingStartup: what the module loader does besides loading modules.
//
// Install() fills the loader's start-up hooks. When the loader wakes it
// configures the process-wide services in a fixed order (game version, device
// and session identifiers, log sink, default importer, project settings with
// cipher and analytics parameters, engine randomizer, JSON serializer, store
// name, the remembered live-ops statement); when it starts, before the primary
// pass, it creates and registers the plain modules of the loader settings; on
// focus changes it renews the session after a long absence and saves on focus
// loss, and it saves on destruction, when the settings ask for it.
//
// The steps that belong to the save layer (cipher, live-ops statement, saving)
// are installed by that layer into persistenceSteps(); without them those steps
// do nothing. Main thread only.

#include "core/settings/VuProjectSettings.h"
#include "core/base/DateTime.h"

#include <functional>
#include <memory>

namespace Hexling::Unity {

class HexlingLoader;

class HexlingStartup {
public:
    struct PersistenceSteps {
        std::function<void(const Hexling::Core::VuProjectSettings&)> setupCipher;   // from the settings' keychain
        std::function<void()> clearLastLiveOpsStatement;
        std::function<bool()> saveSystemExists;
        std::function<void()> save;
    };

    static void Install();                                   // fills HexlingLoader::hooks()
    static PersistenceSteps& persistenceSteps();

    // The loader settings in use: the authored ones when set, else the project settings' default.
    static std::shared_ptr<Hexling::Core::HexlingLoaderSettings> loaderSettings();
    static void SetLoaderSettings(std::shared_ptr<Hexling::Core::HexlingLoaderSettings> settings);

    static Hexling::Core::DateTime focusLastChangedTime();
    static void ResetForTests();

    // The hook bodies (public for tests that drive a loader by hand).
    static void InitializeEngineWithUnity(HexlingLoader& loader);
    static void RegisterStandaloneModules(HexlingLoader& loader);
    static void OnApplicationFocus(HexlingLoader& loader, bool hasFocus);
    static void OnDestroy(HexlingLoader& loader);

private:
    static void InitializeAnalytics(const Hexling::Core::VuProjectSettings& settings);
    static void SendPlayFabIDToAnalytics();
};

} // namespace Hexling::Unity
