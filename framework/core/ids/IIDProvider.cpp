#include "core/ids/IIDProvider.h"

#include "core/base/Guid.h"
#include "core/math/VuRandomizer.h"
#include "core/reflection/ImportPermissionsAttribute.h"
#include "core/reflection/TypeRegistry.h"
#include "engine/platform/PlayerPrefs.h"

// Only the player-preferences provider lets HexlingID create it.
ZEPH_REGISTER_TYPE(Hexling::Unity::VuPlayerPrefsIDProvider, "Hexling.Unity.VuPlayerPrefsIDProvider",
                   Hexling::Core::Bases<Hexling::Core::IIDProvider, Hexling::Core::VuBaseIDProvider>{},
                   Hexling::Core::ImportPermissionsAttribute(Hexling::Core::ImportFlags::CreateInstances,
                                                             {"Hexling.Core.HexlingID"}));
namespace Hexling::Core {

std::optional<std::string> VuBaseIDProvider::GenerateID(IDKind kind) {
    switch (kind) {
        case IDKind::csharp_guid: return Guid::NewGuid().ToString();
        case IDKind::unsigned_qword:
            return std::to_string(static_cast<std::uint32_t>(static_cast<std::uint64_t>(Math::VuRandomizer::NextLong())));
    }
    return std::nullopt;
}

std::optional<std::string> VuNonPersistentIDProvider::GetID(const HashedString& name) {
    auto it = guidLookup.find(name);
    return it == guidLookup.end() ? std::nullopt : it->second;
}

std::optional<std::string> VuNonPersistentIDProvider::CreateID(const HashedString& name) {
    if (HashedString::IsNullOrEmpty(name)) return std::nullopt;
    auto id = GenerateID(IDKind::csharp_guid);
    SetID(name, id);
    return id;
}

bool VuNonPersistentIDProvider::SetID(const HashedString& name, const std::optional<std::string>& value) {
    if (HashedString::IsNullOrEmpty(name)) return false;
    guidLookup.insert_or_assign(name, value);
    return true;
}

}  // namespace Hexling::Core

namespace Hexling::Unity {

std::optional<std::string> VuPlayerPrefsIDProvider::GetID(const Hexling::Core::HashedString& name) {
    const std::string key = KeyFor(name);
    if (!Engine::PlayerPrefs::HasKey(key)) return std::nullopt;
    return Engine::PlayerPrefs::GetString(key);
}

std::optional<std::string> VuPlayerPrefsIDProvider::CreateID(const Hexling::Core::HashedString& name) {
    auto id = GenerateID(Hexling::Core::IDKind::csharp_guid);
    SetID(name, id);
    return id;
}

bool VuPlayerPrefsIDProvider::SetID(const Hexling::Core::HashedString& name, const std::optional<std::string>& value) {
    Engine::PlayerPrefs::SetString(KeyFor(name), value.value_or(std::string()));
    Engine::PlayerPrefs::Save();
    return true;
}

}  // namespace Hexling::Unity
