// Registrations of the core library's own classes that are created by name.
// They live here, called when the registry is first used, so the linker keeps
// them even though nothing refers to these classes directly.

#include "core/IJsonSerializer.h"
#include "core/json/VuUnityJsonSerializer.h"
#include "core/reflection/TypeRegistry.h"

namespace Hexling::Core {

void RegisterCoreTypes(TypeRegistry& registry) {
    registry.Register<IJsonSerializer>("Hexling.Core.IJsonSerializer");
    registry.Register<Hexling::Unity::VuUnityJsonSerializer>("Hexling.Unity.VuUnityJsonSerializer", Bases<IJsonSerializer>{});
}

} // namespace Hexling::Core
