#pragma once

#include <memory>
#include <string_view>
#include <typeindex>
#include <vector>

#include "core/reflection/TypeInfo.h"

namespace Hexling::Core {

// Finds a service's collaborators by type: every registered class that is
// (or derives from) the wanted type and whose import permission lets the
// calling system import it.
//
// The default importer is a process-wide slot: an activator importer at
// start, replaced by the engine importer when the loader wakes. Imports walk
// the whole registry, so callers import once and keep the result. Main thread.
class VuInstanceImporter {
public:
    struct Imported {
        const TypeInfo* type;           // the object's registered (most derived) type
        std::shared_ptr<void> object;   // points at that type; borrowed (no owner) for found scene components
    };

    virtual ~VuInstanceImporter() = default;

    static VuInstanceImporter& defaultActivator();                               // the installed default
    static void SetDefaultActivator(std::shared_ptr<VuInstanceImporter> importer); // null: back to an activator importer

    // All importable T for the calling system (its full type name); never fails, may be empty.
    template <class T> std::vector<std::shared_ptr<T>> ImportAll(std::string_view callingType) {
        std::vector<std::shared_ptr<T>> result;
        for (Imported& item : ImportAllOf(std::type_index(typeid(T)), callingType)) {
            if (void* cast = item.type->CastTo(item.object.get(), std::type_index(typeid(T))))
                result.push_back(std::shared_ptr<T>(item.object, static_cast<T*>(cast)));
        }
        return result;
    }
    template <class T> std::vector<std::shared_ptr<T>> ImportAll(const TypeInfo& callingType) {
        return ImportAll<T>(callingType.fullName());
    }

    virtual std::vector<Imported> ImportAllOf(std::type_index wanted, std::string_view callingType) = 0;
};

// Creates a new instance of every permitted concrete class, in registration
// order. A constructor that throws ends the walk and the exception reaches the caller.
class VuActivatorImporter : public VuInstanceImporter {
public:
    std::vector<Imported> ImportAllOf(std::type_index wanted, std::string_view callingType) override;

    template <class T> std::vector<std::shared_ptr<T>> CreateAndImportInstances(std::string_view callingType) {
        return ImportAll<T>(callingType);
    }

    // The flags of the class's first permission when it lets callingType import; else None.
    static ImportFlags GetImportFlags(std::string_view callingType, const TypeInfo& type);
};

} // namespace Hexling::Core
