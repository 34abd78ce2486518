#pragma once
// Two small components that turn UI presses into sound events: a button's
// click and a toggle's change dispatch "eventButtonPress" with their clip.

#include <memory>

#include "core/loader/VuBaseMonoBehaviour.h"
#include "engine/audio/AudioClip.h"
#include "engine/object/Signal.h"

namespace Zeph {

class AddAudioToButton : public Hexling::Unity::VuBaseMonoBehaviour {
public:
    std::shared_ptr<Engine::AudioClip> buttonClip;
    void Start() override;                      // listens to the button on its own object

private:
    Engine::Subscription m_click;
};

class AddAudioToToggle : public Hexling::Unity::VuBaseMonoBehaviour {
public:
    std::shared_ptr<Engine::AudioClip> onClip;
    std::shared_ptr<Engine::AudioClip> offClip;
    void Start() override;                      // listens to the toggle on its own object

private:
    Engine::Subscription m_change;
};

} // namespace Zeph
