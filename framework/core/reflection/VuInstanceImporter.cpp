#include "core/reflection/VuInstanceImporter.h"

#include "core/reflection/TypeRegistry.h"

namespace Hexling::Core {

namespace {

std::shared_ptr<VuInstanceImporter>& Slot() {
    static std::shared_ptr<VuInstanceImporter> slot = std::make_shared<VuActivatorImporter>();
    return slot;
}

} // namespace

VuInstanceImporter& VuInstanceImporter::defaultActivator() { return *Slot(); }

void VuInstanceImporter::SetDefaultActivator(std::shared_ptr<VuInstanceImporter> importer) {
    Slot() = importer ? std::move(importer) : std::make_shared<VuActivatorImporter>();
}

std::vector<VuInstanceImporter::Imported> VuActivatorImporter::ImportAllOf(std::type_index wanted, std::string_view callingType) {
    std::vector<Imported> result;
    for (const TypeInfo* type : TypeRegistry::Instance().AllTypes()) {
        if (type->isAbstract() || !type->canCreate() || !type->IsA(wanted)) continue;
        if (!ImportPermissionsAttribute::CanSystemImportClass(callingType, *type, ImportFlags::CreateInstances)) continue;
        result.push_back({type, type->CreateInstance()});
    }
    return result;
}

ImportFlags VuActivatorImporter::GetImportFlags(std::string_view callingType, const TypeInfo& type) {
    const ImportPermissionsAttribute* permission = type.FirstImportPermissions();
    if (!permission || !permission->CanBeUsedByType(callingType)) return ImportFlags::None;
    return permission->flags;
}

} // namespace Hexling::Core

ZEPH_REGISTER_TYPE(Hexling::Core::VuInstanceImporter, "Hexling.Core.VuInstanceImporter");
ZEPH_REGISTER_TYPE(Hexling::Core::VuActivatorImporter, "Hexling.Core.VuActivatorImporter",
                   Hexling::Core::Bases<Hexling::Core::VuInstanceImporter>{});
