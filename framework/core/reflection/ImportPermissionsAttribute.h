#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Hexling::Core {

class TypeInfo;

// Bit flags of an import permission.
enum class ImportFlags : std::uint32_t {
    None = 0,
    Importable = 1,           // the class may be imported at all
    FindInstances = 3,        // existing scene components may be imported (includes Importable)
    CreateInstances = 5,      // new instances may be created (includes Importable)
    BlacklistType = 4096,     // the type list names systems that may NOT import
};

constexpr ImportFlags operator|(ImportFlags a, ImportFlags b) {
    return static_cast<ImportFlags>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr ImportFlags operator&(ImportFlags a, ImportFlags b) {
    return static_cast<ImportFlags>(static_cast<std::uint32_t>(a) & static_cast<std::uint32_t>(b));
}

// A class's opt-in to being imported: who may import it (by the importing
// system's full type name) and how. Attached at registration; subclasses
// that register none of their own inherit their bases'.
class ImportPermissionsAttribute {
public:
    // Every system may import, but neither find nor create (Importable + BlacklistType, empty list).
    ImportPermissionsAttribute();
    // Logs a warning when the permission cannot be used as written (see the .cpp).
    ImportPermissionsAttribute(ImportFlags flags, std::vector<std::string> types);

    ImportFlags flags;
    std::vector<std::string> types;                 // full names of the importing systems

    bool CheckFlag(ImportFlags flag) const;                          // every bit of flag is set
    bool CanBeUsedByType(std::string_view systemFullName) const;     // listed, inverted by BlacklistType

    // Whether systemType may import classType with importFlags, by the class's
    // first permission (own before inherited); false when it has none.
    static bool CanSystemImportClass(std::string_view systemType, const TypeInfo& classType, ImportFlags importFlags);
};

} // namespace Hexling::Core
