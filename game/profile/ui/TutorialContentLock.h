#pragma once
// TutorialContentLock: the component that ties a UI control to one of the profile's content
// locks. While the lock is closed its graphic is greyed out and its control is inert; it
// refreshes when it wakes and whenever content locks change ("unlockTutorialContent",
// "temporarilyLockContent", "unlockTemporaryContent", "receivedContentLock"). Before the
// profile exists a refresh leaves the control as the scene set it. Main thread only.
#include <string>

#include "core/events/IEventListener.h"
#include "core/loader/VuBaseMonoBehaviour.h"
#include "engine/object/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/controls/Selectable.h"

namespace Zeph {

class TutorialContentLock : public Hexling::Unity::VuBaseMonoBehaviour, public Hexling::Core::IEventListener {
public:
    std::string contentLock;                            // the content lock that governs the control
    Engine::Ref<Engine::UI::Graphic> grayscaleGraphic;  // desaturated while locked; optional
    Engine::Ref<Engine::UI::Selectable> selectable;     // not interactable while locked; optional

    void Refresh();

protected:
    void Awake() override;
};

}  // namespace Zeph
