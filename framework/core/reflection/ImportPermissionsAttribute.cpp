/*
 * Decides whether a system may import a class: the class's permission is looked up, then the
 * system's name is checked against its list, then the requested flags against its own.
 */
#include "core/reflection/ImportPermissionsAttribute.h"

#include <algorithm>

#include "core/base/VuLogger.h"
#include "core/reflection/TypeInfo.h"

namespace Hexling::Core {

ImportPermissionsAttribute::ImportPermissionsAttribute()
    : flags(ImportFlags::Importable | ImportFlags::BlacklistType) {}

ImportPermissionsAttribute::ImportPermissionsAttribute(ImportFlags flags_, std::vector<std::string> types_)
    : flags(flags_), types(std::move(types_)) {
    // The body reads the member types, as the parameter types_ has already been moved from.
    if (!CheckFlag(ImportFlags::Importable)) {
        VuLogger::LogWarning("ImportPermissions attribute is not importable. Was that intentional?");
    } else if (!CheckFlag(ImportFlags::BlacklistType) && types.empty()) {
        VuLogger::LogWarning("ImportPermissions does not specify a type that can import it");
    }
}

// Comparing with flag rather than with zero matters for multi-bit flags: Importable (1) &
// FindInstances (3) is 1, which is not 3, so the check fails.
bool ImportPermissionsAttribute::CheckFlag(ImportFlags flag) const { return (flags & flag) == flag; }

bool ImportPermissionsAttribute::CanBeUsedByType(std::string_view systemFullName) const {
    const bool listed = std::find(types.begin(), types.end(), systemFullName) != types.end();
    // An empty list therefore admits every system with BlacklistType and none without it.
    return CheckFlag(ImportFlags::BlacklistType) ? !listed : listed;
}

bool ImportPermissionsAttribute::CanSystemImportClass(std::string_view systemType, const TypeInfo& classType,
                                                      ImportFlags importFlags) {
    const ImportPermissionsAttribute* permission = classType.FirstImportPermissions();
    if (!permission) return false;
    if (!permission->CanBeUsedByType(systemType)) return false;
    return permission->CheckFlag(importFlags);
}

} // namespace Hexling::Core
