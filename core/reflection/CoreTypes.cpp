// Registrations of the core library's own classes that are created by name.
// They live here, called when the registry is first used, so the linker keeps
// them even though nothing refers to these classes directly.

#include "core/json/IJsonSerializer.h"
#include "core/json/VuUnityJsonSerializer.h"
#include "core/reflection/TypeRegistry.h"
#include "core/unity/VuUnityImporter.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Component.h"

namespace Hexling::Core {

void RegisterCoreTypes(TypeRegistry& registry) {
    // Engine base classes, so "is a scene component" can be asked of any registered class.
    registry.Register<Engine::Object>("Engine.Object", NoFactory{});
    registry.Register<Engine::Component>("Engine.Component", Bases<Engine::Object>{}, NoFactory{});
    registry.Register<Engine::Behaviour>("Engine.Behaviour", Bases<Engine::Component>{}, NoFactory{});

    registry.Register<VuInstanceImporter>("Hexling.Core.VuInstanceImporter");
    registry.Register<VuActivatorImporter>("Hexling.Core.VuActivatorImporter", Bases<VuInstanceImporter>{});
    registry.Register<Hexling::Unity::VuUnityImporter>("Hexling.Unity.VuUnityImporter", Bases<VuActivatorImporter>{});
    registry.Register<IJsonSerializer>("Hexling.Core.IJsonSerializer");
    registry.Register<Hexling::Unity::VuUnityJsonSerializer>("Hexling.Unity.VuUnityJsonSerializer", Bases<IJsonSerializer>{});
}

} // namespace Hexling::Core
