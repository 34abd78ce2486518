/*
 * Registers the login module's base type under its full name, with its interfaces and without a
 * factory.
 */
#include "backend/login/VuPlayFabCloudManager.h"
#include "core/reflection/TypeRegistry.h"

ZEPH_REGISTER_TYPE(Hexling::Unity::PlayFab::VuPlayFabCloudManager, "Hexling.Unity.PlayFab.VuPlayFabCloudManager", Hexling::Core::NoFactory{},
                   Hexling::Core::Bases<Hexling::Core::ILoadableModule, Hexling::Core::IDisposable>{});
