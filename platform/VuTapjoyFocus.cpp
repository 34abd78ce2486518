/*
 * Passes both gain and loss of application focus on to the offerwall module, and does nothing when
 * GetAsIs yields no module.
 */
#include "platform/VuTapjoyFocus.h"

#include "engine/scene/SceneObject.h"
#include "platform/VuTapjoyAPI.h"

VuTapjoyFocus* VuTapjoyFocus::Create() {
    auto* object = Engine::SceneObject::Create("VuTapjoyFocus");
    Engine::Object::DontDestroyOnLoad(object);
    return object->AddComponent<VuTapjoyFocus>();
}

void VuTapjoyFocus::OnApplicationFocus(bool hasFocus) {
    if (auto tapjoy = VuTapjoyAPI::GetAsIs()) tapjoy->OnApplicationFocus(hasFocus);
}
