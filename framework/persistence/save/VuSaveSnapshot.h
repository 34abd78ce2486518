#pragma once
// Debug save snapshots: named copies of the local save file that the
// developer tools take, list, restore and exchange in non-production builds.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/json/JsonRecord.h"
#include "core/base/DateTime.h"

namespace Hexling::Core::Serialization {

class VuSaveSnapshotInfo {
public:
    VuSaveSnapshotInfo() = default;                                       // every member empty (for the reader)
    VuSaveSnapshotInfo(std::string id, std::string humanReadableName);    // both times: one reading of local now

    const std::string& id() const { return m_id; }                        // names the snapshot file
    const std::string& humanReadableName() const { return m_humanReadableName; }
    const Hexling::Core::DateTime& timeCreated() const { return m_timeCreated; }
    Hexling::Core::DateTime lastTimeSaved;                                // when the save data was last copied in

    friend auto ZephJsonMembers(const VuSaveSnapshotInfo*) {
        using Hexling::Core::Json::Field;
        return std::make_tuple(Field("id", &VuSaveSnapshotInfo::m_id),
                               Field("humanReadableName", &VuSaveSnapshotInfo::m_humanReadableName),
                               Field("timeCreated", &VuSaveSnapshotInfo::m_timeCreated),
                               Field("lastTimeSaved", &VuSaveSnapshotInfo::lastTimeSaved));
    }

private:
    std::string m_id;
    std::string m_humanReadableName;
    Hexling::Core::DateTime m_timeCreated;
};

// One snapshot with its content: the form of a snapshot file.
struct VuSaveSnapshotExport {
    std::shared_ptr<VuSaveSnapshotInfo> snapshotInfo;
    std::optional<std::vector<std::uint8_t>> rawContent;                 // the save file's text bytes (Base64 in JSON)
};
ZEPH_JSON_RECORD(VuSaveSnapshotExport, snapshotInfo, rawContent)

class IDebugSaveUtility {
public:
    virtual ~IDebugSaveUtility() = default;
    virtual std::vector<std::shared_ptr<VuSaveSnapshotInfo>> GetSaveSnapshots() = 0;                 // every known snapshot
    virtual void SaveSnapshot(const std::shared_ptr<VuSaveSnapshotInfo>& snapshotInfo) = 0;          // copy the current save in
    virtual void LoadSnapshot(const std::string& snapshotID) = 0;                                    // make it the current save
    virtual void DeleteSnapshot(const std::shared_ptr<VuSaveSnapshotInfo>& snapshot) = 0;
    virtual std::optional<VuSaveSnapshotExport> GetRawSnapshotData(const std::shared_ptr<VuSaveSnapshotInfo>& snapshot) = 0;
    virtual void AddRawSnapshotData(const std::optional<VuSaveSnapshotExport>& snapshotExport) = 0;
};

} // namespace Hexling::Core::Serialization
