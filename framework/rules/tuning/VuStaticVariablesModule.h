#pragma once

// VuStaticVariablesModule: the plain loader module that fills the tuning table from
// "StaticData/StaticVariables" (a JSON list of {"key", "value"} texts) when the loader starts
// it. Each fill replaces the whole table. Main thread.

#include "core/loader/VuNonBehaviourSingletonModule.h"

namespace Pemble::Unity {

class VuStaticVariablesModule : public Hexling::Core::VuNonBehaviourSingletonModule<VuStaticVariablesModule> {
public:
    static constexpr const char* STATIC_VARIABLES_PATH = "StaticData/StaticVariables";

    Engine::Routine LoadModule(Hexling::Core::LoadModuleContext& context) override;
    // Drops the table and fills a new one in file order; false (table left empty) when the
    // file is missing or unreadable. Also the entry point of editor tools.
    static bool InitializeStaticVariables();
};

}  // namespace Pemble::Unity
