/*
 * Each component connects in Start to the control on its own object and sends the clip along with
 * the event; without such a control it stays idle.
 */
#include "platform/audio/AudioButtons.h"

#include "core/events/VuEvents.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Toggle.h"
#include "platform/audio/ZephAudioManager.h"

namespace Zeph {

void AddAudioToButton::Start() {
    VuBaseMonoBehaviour::Start();
    auto* button = sceneObject()->GetComponent<Engine::UI::Button>();
    if (!button) return;
    m_click = button->onClick.Connect([this] {
        // The clip is read at the click, so it may be swapped after Start; a null clip keeps the
        // button silent.
        if (buttonClip) Hexling::Core::VuEvents::DispatchEvent(ZephAudioManager::EVENT_BUTTON_PRESS, buttonClip);
    });
}

void AddAudioToToggle::Start() {
    VuBaseMonoBehaviour::Start();
    auto* toggle = sceneObject()->GetComponent<Engine::UI::Toggle>();
    if (!toggle) return;
    m_change = toggle->onValueChanged.Connect([this](bool on) {
        // The new state picks the clip, so leaving one null silences just that direction.
        const auto& clip = on ? onClip : offClip;
        if (clip) Hexling::Core::VuEvents::DispatchEvent(ZephAudioManager::EVENT_BUTTON_PRESS, clip);
    });
}

} // namespace Zeph
