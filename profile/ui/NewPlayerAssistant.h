#pragma once
// NewPlayerAssistant: the launch-scene module that, on a fresh install (no local settings
// yet), asks the player two seconds into loading whether to restore progress from a cloud
// account, and on yes opens the cloud-account settings popup. It registers itself with the
// module loader when its scene object starts and always loads successfully. It never replaces
// the game's backend client: it makes one only when none exists. Main thread only.
#include <memory>

#include "core/loader/ILoadableModule.h"
#include "core/loader/VuBaseMonoBehaviour.h"
#include "engine/frame/Routine.h"

namespace Hexling::Unity {
class VuPlayFabClient;
}

namespace Zeph {

class NewPlayerAssistant : public Hexling::Unity::VuBaseMonoBehaviour, public Hexling::Core::ILoadableModule {
public:
    static constexpr const char* QUESTION_POPUP = "ui_simple_yesno_popup";
    static constexpr const char* CLOUD_SETTINGS_POPUP = "ui_settings_popup_cloud";
    static constexpr float QUESTION_DELAY_SECONDS = 2.0f;

    int loadPriority = 0;                      // the priority it registers with; set on the scene object

    static bool isNewSave();                   // no local settings are stored on this device
    Engine::Routine LoadModule(Hexling::Core::LoadModuleContext& context) override;

protected:
    void Start() override;

private:
    std::shared_ptr<Hexling::Unity::VuPlayFabClient> m_client;   // the one it made, kept while it lives
};

}  // namespace Zeph
