#pragma once
// VuLifecycleRelay: a plain module's foot in the scene. The advert wrappers are modules, not
// behaviours, so each keeps one of these on a scene object that outlives scene loads; it hears
// when the application gains or loses focus and pauses or resumes, and passes that on to the
// handlers its owner gave. Main thread only.
#include <functional>

#include "engine/object/Behaviour.h"

class VuLifecycleRelay : public Engine::Behaviour {
public:
    // On a new scene object, named `name`, kept across scene loads.
    static VuLifecycleRelay* Create(const char* name, std::function<void(bool hasFocus)> onFocus,
                                    std::function<void(bool paused)> onPause);
    static void DestroyRelay(Engine::Ref<VuLifecycleRelay>& relay);   // takes the object away and clears the ref

    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool paused) override;

private:
    std::function<void(bool)> m_onFocus;
    std::function<void(bool)> m_onPause;
};
