/*
 * Extends the activator importer's result with matching components from the running engine, or
 * returns that result alone when no runtime exists.
 */
#include "core/unity/VuUnityImporter.h"

#include "engine/object/Behaviour.h"
#include "engine/frame/Runtime.h"

namespace Hexling::Unity {

using namespace Hexling::Core;

std::vector<VuInstanceImporter::Imported> VuUnityImporter::ImportAllOf(std::type_index wanted, std::string_view callingType) {
    std::vector<Imported> result = VuActivatorImporter::ImportAllOf(wanted, callingType);
    Engine::Runtime* runtime = Engine::Runtime::Current();
    if (!runtime) return result;
    for (Engine::Behaviour* component : runtime->FindObjectsOfType<Engine::Behaviour>(Engine::FindInactive::Exclude)) {
        // Looks up the component's exact dynamic class, so an unregistered subclass is skipped
        // even if its base is registered.
        const TypeInfo* type = TypeRegistry::Instance().Find(std::type_index(typeid(*component)));
        if (!type || !type->IsA(wanted)) continue;
        if (!ImportPermissionsAttribute::CanSystemImportClass(callingType, *type, ImportFlags::FindInstances)) continue;
        // Borrowed: an empty owner aliasing the component's most derived object.
        result.push_back({type, std::shared_ptr<void>(std::shared_ptr<void>(), dynamic_cast<void*>(component))});
    }
    return result;
}

} // namespace Hexling::Unity

ZEPH_REGISTER_TYPE(Hexling::Unity::VuUnityImporter, "Hexling.Unity.VuUnityImporter",
                   Hexling::Core::Bases<Hexling::Core::VuActivatorImporter>{});
