#pragma once
// VuTapjoyFocus: the offerwall wrapper's foot in the scene. The wrapper is a plain module, so
// this small behaviour on a scene object that outlives scene loads hears when the application
// regains focus and tells the wrapper, which then asks for the offerwall balance if its
// settings say so. Main thread only.
#include "engine/object/Behaviour.h"

class VuTapjoyFocus : public Engine::Behaviour {
public:
    static VuTapjoyFocus* Create();   // on a new scene object kept across scene loads
    void OnApplicationFocus(bool hasFocus) override;
};
