#pragma once
// DistractionsBlocker: shuts the screen to touches while a quiet-menu condition waits. It counts
// the waiting numbers, so touches come back only when every one of them has finished. Placed
// in the main scene over the screens, on an object with a full-screen image and a canvas group.
// Main thread.
#include "core/events/IEventListener.h"
#include "core/loader/VuBaseMonoBehaviour.h"
#include "engine/object/Ref.h"
#include "engine/ui/Canvas.h"

namespace Zeph {

class DistractionsBlocker final : public Hexling::Unity::VuBaseMonoBehaviour, public Hexling::Core::IEventListener {
public:
    Engine::Ref<Engine::UI::CanvasGroup> canvasGroup;

    void Awake() override;
    int holders() const { return m_holders; }

private:
    void Apply();
    int m_holders = 0;
};

}  // namespace Zeph
