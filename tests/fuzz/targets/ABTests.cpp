// The A/B test loader ("StaticData/ABTests") reading one file per input: loading never
// throws, every loaded test draws one of its own groups, and a named group, once drawn,
// stays.
// seeds: data/Resources/StaticData/ABTests.json

#include <algorithm>

#include "core/loader/ILoadableModule.h"
#include "persistence/abtests/VuABManager.h"
#include "tests/fuzz/FuzzSupport.h"

using Hexling::Core::VuABManager;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::ServeJson(VuABManager::STATIC_DATA_PATH, Fuzz::AsText(data, size));
    Fuzz::NeverThrows("loading the A/B tests", [] {
        const auto manager = std::make_shared<VuABManager>();
        Hexling::Core::LoadModuleContext context;
        Engine::Routine load = manager->LoadModule(context);
        while (load.MoveNext()) {
        }
        for (const auto& [id, test] : manager->abTests()) {
            const auto group = manager->ResolveABGroup(id);
            if (!group) continue;
            const bool known = std::any_of(test.groups.begin(), test.groups.end(),
                                           [&](const auto& candidate) { return candidate.groupName == *group; });
            Fuzz::Check(known, "a drawn group is none of the test's groups", *group);
            // An empty name is never kept, so only a named group must stay the same.
            if (!group->empty()) Fuzz::Check(manager->ResolveABGroup(id) == group, "a test's group changed between two reads");
        }
    });
    return 0;
}
