#pragma once
// The developer tools' controls bound to their component's operations by name in the
// templates: "bindings": [{"control": path, "action": "Category", "argument": "3"}, ...]. A
// button's click passes the argument; a toggle's change passes "true" or "false"; a text
// field's change passes its text; a slider's change passes its value. Main thread only.
#include <functional>
#include <string>
#include <vector>

#include "engine/object/Ref.h"
#include "engine/object/Signal.h"
#include "engine/resources/ComponentTypes.h"
#include "engine/ui/controls/Selectable.h"

namespace Pemble::Unity {

struct DebugBinding {
    Engine::Ref<Engine::UI::Selectable> control;
    std::string action;
    std::string argument;
};

// Reads the list from a template into the member; at most 64 controls.
template <class T>
Engine::FieldDescriptor DebugBindingsField(std::vector<DebugBinding> T::*member);

// Connects every control to `invoke(action, value)`; an action `invoke` does not know (it
// answers false) is logged once with the owner's name. The tokens end the connections.
std::vector<Engine::Subscription> ConnectDebugBindings(const std::vector<DebugBinding>& bindings, const std::string& owner,
                                                      std::function<bool(const std::string& action, const std::string& value)> invoke);

// ---- implementation ----
Engine::FieldDescriptor DebugBindingsFieldOf(std::function<std::vector<DebugBinding>*(Engine::Component&)> member);

template <class T>
Engine::FieldDescriptor DebugBindingsField(std::vector<DebugBinding> T::*member) {
    return DebugBindingsFieldOf([member](Engine::Component& c) { return &(static_cast<T&>(c).*member); });
}

}  // namespace Pemble::Unity
