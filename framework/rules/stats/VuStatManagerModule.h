#pragma once

// VuStatManagerModule: the plain loader module that makes sure the stat manager exists at
// start-up, with the sessions "lifetime" (when missing) and "game" begun. Always succeeds.

#include "core/loader/VuNonBehaviourSingletonModule.h"

namespace Pemble::Unity {

class VuStatManagerModule : public Hexling::Core::VuNonBehaviourSingletonModule<VuStatManagerModule> {
public:
    Engine::Routine LoadModule(Hexling::Core::LoadModuleContext& context) override;
};

}  // namespace Pemble::Unity
