#pragma once
// The fields every screen or popup takes from its template: whether it pushes a back action,
// what that action does and the button that runs it. Each template registration starts with
// EntityFields<Screen>(ComponentTypes::Register<Screen>(name)) and adds its own fields after.
#include "engine/resources/ComponentTypes.h"
#include "ui/manager/VuUIEntityInstance.h"

namespace Pemble::Unity::UI {

template <class T = VuUIEntityInstance>
Engine::ComponentType& EntityFields(Engine::ComponentType& type) {
    return type.With(Engine::Member("registerBackAction", &T::registerBackAction))
        .With(Engine::Member("backAction", &T::backAction))
        .With(Engine::Reference("backActionButton", &T::backActionButton));
}

}  // namespace Pemble::Unity::UI
