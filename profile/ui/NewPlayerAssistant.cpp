/*
 * Holds the module load open while a new player answers a yes or no popup and, after a yes, until
 * the cloud settings popup is gone too. Each step that cannot run, such as a missing UI manager or
 * a popup that did not spawn, is passed over and the load goes on to success.
 */
#include "profile/ui/NewPlayerAssistant.h"

#include <memory>

#include "backend/client/VuPlayFabClient.h"
#include "core/base/VuLogger.h"
#include "core/events/EventParamsInfo.h"
#include "core/loader/HexlingLoader.h"
#include "core/localization/ILocalizer.h"
#include "core/text/VuTextTools.h"
#include "engine/platform/PlayerPrefs.h"
#include "profile/PlayerInfo.h"
#include "ui/manager/VuUIManager.h"
#include "ui/manager/VuUISimpleDialogs.h"

namespace Zeph {

namespace {

// Falls back to the key itself when no localizer is installed, so the popup still has some text.
std::string Localize(const char* key) {
    const auto& localizer = Hexling::Core::VuTextTools::localizer;
    return localizer ? localizer->Translate(key) : std::string(key);
}

}  // namespace

// An empty stored string counts as a new save just as a missing one does.
bool NewPlayerAssistant::isNewSave() { return Engine::PlayerPrefs::GetString(PlayerInfo::LOCAL_SETTINGS_KEY).empty(); }

void NewPlayerAssistant::Start() {
    if (auto* loader = Hexling::Unity::HexlingLoader::Get()) loader->Register(*this, loadPriority);
}

Engine::Routine NewPlayerAssistant::LoadModule(Hexling::Core::LoadModuleContext& context) {
    using Pemble::Unity::UI::VuUIManager;
    if (isNewSave()) {
        auto delay = Engine::WaitForSeconds(QUESTION_DELAY_SECONDS);
        co_yield delay;
        bool restore = false;
        if (auto manager = VuUIManager::Get()) {
            Hexling::Core::EventParamsInfo arguments;
            arguments.Set("title", Localize("new_player_assistant_title"));
            arguments.Set("description", Localize("new_player_assistant_desc"));
            auto question = manager->Spawn(QUESTION_POPUP, arguments);
            if (question) {
                // Shared between the routine and the despawn callback, so the flag stays valid for
                // whichever lives longer.
                auto answered = std::make_shared<bool>(false);
                question->AddOnDespawned([answered](Pemble::Unity::UI::VuUIHandleBase& dead) {
                    // A popup of another type gives a null dialog here, which counts as a no.
                    const auto* dialog = dynamic_cast<const Pemble::Unity::UI::VuUISimpleYesNo*>(dead.entity());
                    *answered = dialog && dialog->result;
                });
                auto gone = question->yieldUntilDead();
                co_yield gone;
                restore = *answered;
            }
        }
        if (restore) {
            // Done before the settings popup is spawned, so a client exists by the time it opens.
            // The member keeps the new client alive after this routine ends.
            if (!Hexling::Unity::VuPlayFabClient::last()) m_client = Hexling::Unity::VuPlayFabClient::Create(std::string());
            if (auto manager = VuUIManager::Get()) {
                if (auto settings = manager->Spawn(CLOUD_SETTINGS_POPUP)) {
                    auto gone = settings->yieldUntilDead();
                    co_yield gone;
                }
            }
        }
    }
    context.isSuccessful = true;
}

}  // namespace Zeph
