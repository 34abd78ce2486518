#pragma once

#include "core/reflection/TypeRegistry.h"
#include "core/reflection/VuInstanceImporter.h"

namespace Hexling::Unity {

// The engine importer: what the activator importer creates, followed by the
// scene components already present that the calling system may find.
//
// Found components are borrowed, not owned: the engine destroys them with
// their scene objects, so keep an Engine::Ref, not the returned pointer,
// across frames. Components count when their scene object is active in a
// loaded scene and their class is registered (ZEPH_REGISTER_COMPONENT) with
// a permission that includes FindInstances. Main thread.
class VuUnityImporter : public Hexling::Core::VuActivatorImporter {
public:
    std::vector<Imported> ImportAllOf(std::type_index wanted, std::string_view callingType) override;
};

} // namespace Hexling::Unity

// Registers a scene component class: never created by the registry (the
// engine adds components to scene objects), only found.
#define ZEPH_REGISTER_COMPONENT(Type, FullName, ...) \
    ZEPH_REGISTER_TYPE(Type, FullName, ::Hexling::Core::NoFactory{} __VA_OPT__(, ) __VA_ARGS__)
