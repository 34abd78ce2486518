#pragma once
// NewPlayerAssistant: the launch-scene module that, on a fresh install (no local settings
// yet), asks the player whether to restore progress from a cloud account, and on yes opens
// the cloud-account settings popup. It registers itself with the module loader when its scene
// object starts; its load step only notes whether this is a fresh install (before the profile
// writes its local settings) and always ends at once, successfully. The question itself waits
// for the end of the launch ("bootstrapCompleted"), since during loading the splash covers
// every popup, then two seconds more, so nobody can miss it and the start never waits on an
// answer. Until it has been answered the main menu does not count as quiet, so the tutorial's
// first dialogue waits for it instead of being covered by it. It never replaces the game's
// backend client: it makes one only when none exists. Main thread only.
#include <memory>

#include "core/events/IEventListener.h"
#include "core/loader/ILoadableModule.h"
#include "core/loader/VuBaseMonoBehaviour.h"
#include "engine/frame/Routine.h"

namespace Hexling::Unity {
class VuPlayFabClient;
}

namespace Zeph {

class NewPlayerAssistant : public Hexling::Unity::VuBaseMonoBehaviour,
                           public Hexling::Core::ILoadableModule,
                           public Hexling::Core::IEventListener {
public:
    static constexpr const char* QUESTION_POPUP = "ui_simple_yesno_popup";
    static constexpr const char* CLOUD_SETTINGS_POPUP = "ui_settings_popup_cloud";
    static constexpr const char* EVENT_LAUNCH_COMPLETED = "bootstrapCompleted";
    // A fresh player's first tutorial dialogue may be up when the launch ends: the question is
    // shown in the tutorial's layer, above it, when that layer exists.
    static constexpr const char* QUESTION_LAYER = "ui://Tutorial.layer";
    static constexpr float QUESTION_DELAY_SECONDS = 2.0f;
    // A reward reveal up at that moment (a calendar day claimed at the launch) keeps the
    // question back until it closes, for at most this long.
    static constexpr const char* REWARD_REVEAL_POPUP = "ui_gacha_result_popup";
    static constexpr float REVEAL_WAIT_SECONDS = 300.0f;

    enum class Stage { Idle, WaitingForLaunch, Asking, Done };

    int loadPriority = 0;                      // the priority it registers with; set on the scene object

    static bool isNewSave();                   // no local settings are stored on this device
    static bool isQuestionPending();           // an assistant will ask, or is asking: the menu is not yet quiet
    Engine::Routine LoadModule(Hexling::Core::LoadModuleContext& context) override;
    Stage stage() const { return m_stage; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void SetStage(Stage stage);
    void OnLaunchCompleted();
    Engine::Routine Ask();                     // the question and, on yes, the cloud-account popup

    Stage m_stage = Stage::Idle;
    std::shared_ptr<Hexling::Unity::VuPlayFabClient> m_client;   // the one it made, kept while it lives
};

}  // namespace Zeph
