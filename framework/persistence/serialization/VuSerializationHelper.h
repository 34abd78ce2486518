#pragma once
// Versioned save and load methods.
//
// A persistent object whose saved form changes between releases keeps one
// save method for the current save format and one load method for each
// format it can still read, and declares them once in
// DeclareVersionedMethods, each tagged with the format version it serves:
//
//   void PlayerInfo::DeclareVersionedMethods(VersionedMethodTable& table) {
//       table.Save(VersionedSaveMethod(100), "SaveV100", this, &PlayerInfo::SaveV100);
//       table.Load({VersionedLoadMethod(44), VersionedLoadMethod(100)}, "LoadV100", this, &PlayerInfo::LoadV100);
//   }
//
// VuSerializationHelper collects the table once, at creation, and then calls
// the save method of the current format and the load method of the saved
// format (the save's "saveFormatVersion"). A format without a load method
// fails the load the way the save system understands (ErrorOccuredUseBackup)
// and tells the owner through onUnableToLoad. A method whose signature does
// not take the context is reported at creation and never called.
// Main thread only, inside the save system's save and load.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/base/Version.h"
#include "persistence/save/ISavableSystem.h"
#include "persistence/save/VuLoadingContext.h"
#include "persistence/save/VuSavingContext.h"

namespace Hexling::Core {

// The tag of a versioned method: the save format version it is for, and the
// bits that count in CanUseVersion (all but the build number by default).
class VersionedMethod {
public:
    static constexpr std::uint32_t kDefaultMask = 0xFFFFFF00u;

    explicit VersionedMethod(std::uint32_t packedVersion) : version(packedVersion) {}
    explicit VersionedMethod(std::string_view versionText) : version(Version(versionText)) {}

    Version version;
    std::uint32_t versionMask = kDefaultMask;

    bool CanUseVersion(const Version& other) const {
        return (other.AsUInt() & versionMask) == (version.AsUInt() & versionMask);
    }
};

} // namespace Hexling::Core

namespace Hexling::Core::Serialization {

class VersionedSaveMethod : public Hexling::Core::VersionedMethod {
public:
    using VersionedMethod::VersionedMethod;
};

class VersionedLoadMethod : public Hexling::Core::VersionedMethod {
public:
    using VersionedMethod::VersionedMethod;
};

using SaveMethodDelegate = std::function<void(VuSavingContext&)>;
using LoadMethodDelegate = std::function<void(VuLoadingContext&)>;

// The tagged methods of one object, in declaration order. A binding that does
// not fit (wrong arguments or result) is kept without a callback so the
// helper can report it by name.
class VersionedMethodTable {
public:
    struct SaveEntry {
        VersionedSaveMethod attribute;
        std::string name;
        SaveMethodDelegate callback;   // empty when the method's signature does not fit
    };
    struct LoadEntry {
        VersionedLoadMethod attribute;
        std::string name;
        LoadMethodDelegate callback;
    };

    template <typename Owner, typename Method>
    void Save(VersionedSaveMethod attribute, std::string name, Owner* owner, Method method) {
        m_save.push_back(SaveEntry{attribute, std::move(name), Bind<VuSavingContext, SaveMethodDelegate>(owner, method)});
    }
    template <typename Owner, typename Method>
    void Load(std::initializer_list<VersionedLoadMethod> attributes, std::string name, Owner* owner, Method method) {
        const LoadMethodDelegate callback = Bind<VuLoadingContext, LoadMethodDelegate>(owner, method);
        for (const auto& attribute : attributes) m_load.push_back(LoadEntry{attribute, name, callback});
    }
    template <typename Owner, typename Method>
    void Load(VersionedLoadMethod attribute, std::string name, Owner* owner, Method method) {
        Load({attribute}, std::move(name), owner, method);
    }

    const std::vector<SaveEntry>& saveEntries() const { return m_save; }
    const std::vector<LoadEntry>& loadEntries() const { return m_load; }

private:
    template <typename Context, typename Delegate, typename Owner, typename Method>
    static Delegate Bind(Owner* owner, Method method) {
        if constexpr (std::is_invocable_v<Method, Owner*, Context&>) {
            if constexpr (std::is_void_v<std::invoke_result_t<Method, Owner*, Context&>>) {
                return [owner, method](Context& context) { std::invoke(method, owner, context); };
            } else {
                return {};
            }
        } else {
            return {};
        }
    }

    std::vector<SaveEntry> m_save;
    std::vector<LoadEntry> m_load;
};

// What a helpee offers: its tagged methods.
class IVersionedMethodProvider {
public:
    virtual ~IVersionedMethodProvider() = default;
    virtual void DeclareVersionedMethods(VersionedMethodTable& table) = 0;
};

class VuSerializationHelper : public ISavableSystem {
public:
    using UnableToSaveDelegate = std::function<void(VuSavingContext&)>;
    using UnableToLoadDelegate = std::function<void(VuLoadingContext&)>;
    using VersionedLoad = std::pair<Hexling::Core::Version, std::vector<LoadMethodDelegate>>;

    explicit VuSerializationHelper(IVersionedMethodProvider* helpee);   // collects the helpee's methods now

    IVersionedMethodProvider* helpee = nullptr;          // the object whose methods are called
    std::optional<Hexling::Core::Version> saveVersionFormat;   // the current format; set right after creation
    UnableToSaveDelegate onUnableToSave;                  // no save method for the format to write
    UnableToLoadDelegate onUnableToLoad;                  // no load method for the saved format
    bool shouldMigrateLoadCalls = false;                  // run the migration cascade instead of the exact method

    void Save(VuSavingContext& context) override;
    void Load(VuLoadingContext& context) override;
    virtual std::optional<Hexling::Core::Version> GetVersionFromLoadContext(VuLoadingContext& loadingContext);
    virtual std::optional<Hexling::Core::Version> GetVersionForSaveContext(VuSavingContext& savingContext);

    // Runs every load method from the saved format up to `highestVersionToLoad`, in ascending order.
    void LoadAndMigrateToVersion(VuLoadingContext& context, const Hexling::Core::Version& highestVersionToLoad);
    // The load entries whose version lies within the bounds (both included), ascending.
    std::vector<VersionedLoad> GetAllLoadMethodsBetweenVersions(const Hexling::Core::Version& minimumVersion,
                                                                const Hexling::Core::Version& maximumVersion) const;

    const std::map<std::uint32_t, std::vector<SaveMethodDelegate>>& saveMethods() const { return m_saveMethods; }
    const std::map<std::uint32_t, std::vector<LoadMethodDelegate>>& loadMethods() const { return m_loadMethods; }

private:
    void FindMethods();

    // Keyed by the full packed version: two versions are one key only when all 32 bits agree.
    std::map<std::uint32_t, std::vector<SaveMethodDelegate>> m_saveMethods;
    std::map<std::uint32_t, std::vector<LoadMethodDelegate>> m_loadMethods;
};

} // namespace Hexling::Core::Serialization
