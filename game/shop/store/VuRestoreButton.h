#pragma once
// VuRestoreButton: lets a screen's button start a restore: the purchase manager grants what
// the inventory holds verified and unused, and the device store is asked to report its
// purchases again (which reach the inventory only through the backend's receipt check).
// Requires a button on its object. Main thread only.
#include "engine/object/Behaviour.h"
#include "engine/object/Ref.h"
#include "engine/object/Signal.h"
#include "engine/ui/controls/Button.h"

namespace Hexling::Unity::Store {

class VuRestoreButton : public Engine::Behaviour {
public:
    Engine::Ref<Engine::UI::Button> button;
    void OnClickRestore();

protected:
    void Start() override;

private:
    Engine::Subscription m_click;
};

}  // namespace Hexling::Unity::Store
