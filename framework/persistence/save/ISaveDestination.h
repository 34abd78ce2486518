#pragma once
// ISaveDestination: a place where saves are kept (the local file, the cloud copy).
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "persistence/save/VuSaveDatabase.h"

namespace Hexling::Core::Serialization {

enum class SaveContainerType : std::int32_t {
    Raw = 0,     // takes and returns the flat database
    Groups = 1,  // takes and returns a map from save-group key to that group's JSON text
};

using VuGroupedSave = std::map<std::string, std::string>;

// What a destination is handed and hands back, in its container form: the flat
// database for Raw, the grouped form for Groups (either may be empty).
struct VuSaveContainer {
    VuSaveDatabasePtr database;
    std::shared_ptr<VuGroupedSave> groups;
};

class ISaveDestination {
public:
    virtual ~ISaveDestination() = default;
    virtual SaveContainerType saveContainerType() const = 0;
    // Keeps the given save. It receives the live database, which later saves go
    // on changing, so it takes what it needs before it returns. Never throws:
    // it logs and reports its own failures ("criticalErrorOccured").
    virtual void Save(const VuSaveContainer& container) = 0;
    // The save it holds, at once, or none when it has none or cannot read it. Never throws.
    virtual std::optional<VuSaveContainer> Load() = 0;
    // Forgets the stored save.
    virtual void ClearSaveData() = 0;
};

// Implemented by destinations that can keep a copy of their stored save aside
// when the save system is about to replace the state it holds. The save system
// asks for this before a fallback load can lead to the stored save being
// overwritten, so the player's data survives a failed load.
class IFailedSaveKeeper {
public:
    virtual ~IFailedSaveKeeper() = default;
    // Copies the stored save beside it under a name holding `reason` and the
    // time (moves it there when it cannot even be read); returns the copy's
    // path, or none when there was nothing to keep.
    virtual std::optional<std::filesystem::path> KeepFailedSaveAside(std::string_view reason) = 0;
    // Whether the last Load() found a stored save it could not read.
    virtual bool lastLoadFailed() const = 0;
};

} // namespace Hexling::Core::Serialization
