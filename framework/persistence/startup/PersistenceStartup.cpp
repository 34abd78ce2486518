/*
 * Fills the loader's persistence step slots with lambdas that reach the cipher, the live-ops
 * statement and the save system. Installing runs none of them; each looks up its state when the
 * loader calls it.
 */
#include "persistence/startup/PersistenceStartup.h"

#include "core/base/VuLogger.h"
#include "core/settings/HexlingStartup.h"
#include "engine/platform/Application.h"
#include "persistence/liveops/LiveOpsStatement.h"
#include "persistence/security/VuCryptography.h"
#include "persistence/security/VuUnityKeychain.h"
#include "persistence/save/VuSaveSystem.h"

namespace Hexling::Core::Serialization {

void InstallPersistenceStartupSteps() {
    auto& steps = Hexling::Unity::HexlingStartup::persistenceSteps();
    steps.setupCipher = [](const VuProjectSettings& settings) {
        if (!settings.cryptographyKeychain) {
            // Settings without a keychain still go through the install call, with a null keychain.
            Security::VuCryptography::InstallFromKeychain(nullptr, Engine::Application::isPlaying());
            return;
        }
        Hexling::Unity::Security::VuUnityKeychain keychain;
        try {
            from_json(*settings.cryptographyKeychain, keychain);
        } catch (const std::exception& error) {
            VuLogger::LogException(error);
            VuLogger::LogError("Could not initialize VuRijndael with provided Key/IV");
            // Returning here keeps a partly read keychain from being installed; the error is
            // logged and does not reach the loader.
            return;
        }
        Security::VuCryptography::InstallFromKeychain(&keychain, Engine::Application::isPlaying());
    };
    steps.clearLastLiveOpsStatement = [] { LiveOps::LiveOpsStatement::last.reset(); };
    steps.saveSystemExists = [] { return VuSaveSystem::exists(); };
    steps.save = [] {
        // Does nothing when no save system exists at that moment.
        if (auto saveSystem = VuSaveSystem::instance()) saveSystem->Save();
    };
}

} // namespace Hexling::Core::Serialization
