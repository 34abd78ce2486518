#pragma once
// Identifier providers: where HexlingID reads, creates and stores named identifiers.
//
// VuNonPersistentIDProvider keeps identifiers in memory for this run (the session
// identifier); VuPlayerPrefsIDProvider keeps them in the engine's player preferences under
// "id:{name}" and flushes each write at once. Main thread only.

#include <optional>
#include <string>
#include <unordered_map>

#include "core/base/HashedString.h"

namespace Hexling::Core {

enum class IDKind { csharp_guid = 0, unsigned_qword = 1 };

class IIDProvider {
public:
    virtual ~IIDProvider() = default;
    virtual bool supportsIDCreation() const = 0;
    virtual bool supportsIDAssigning() const = 0;
    virtual std::optional<std::string> GetID(const HashedString& name) = 0;     // the stored text, or none
    virtual std::optional<std::string> CreateID(const HashedString& name) = 0;  // a new stored identifier, or none
    virtual bool SetID(const HashedString& name, const std::optional<std::string>& value) = 0;
};

class VuBaseIDProvider : public IIDProvider {
public:
    bool supportsIDCreation() const override { return true; }
    bool supportsIDAssigning() const override { return true; }
    // csharp_guid: a random GUID in its 36-character form; unsigned_qword: the decimal text
    // of the low 32 bits of a 64-bit draw from the active randomizer.
    static std::optional<std::string> GenerateID(IDKind kind);
};

class VuNonPersistentIDProvider : public VuBaseIDProvider {
public:
    std::optional<std::string> GetID(const HashedString& name) override;
    std::optional<std::string> CreateID(const HashedString& name) override;  // none for an empty name
    bool SetID(const HashedString& name, const std::optional<std::string>& value) override;  // false for an empty name
    void Clear() { guidLookup.clear(); }

    std::unordered_map<HashedString, std::optional<std::string>, HashedStringHasher> guidLookup;
};

}  // namespace Hexling::Core

namespace Hexling::Unity {

class VuPlayerPrefsIDProvider : public Hexling::Core::VuBaseIDProvider {
public:
    static constexpr const char* KEY_PATTERN = "id:{0}";
    static std::string KeyFor(const Hexling::Core::HashedString& name) { return "id:" + name.AsString(); }

    std::optional<std::string> GetID(const Hexling::Core::HashedString& name) override;
    std::optional<std::string> CreateID(const Hexling::Core::HashedString& name) override;
    // Stores the value (an absent value as the empty text) and flushes the preferences.
    bool SetID(const Hexling::Core::HashedString& name, const std::optional<std::string>& value) override;
};

}  // namespace Hexling::Unity
