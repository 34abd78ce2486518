/*
 * Fills in a new snapshot's description; lastTimeSaved copies m_timeCreated, so the two start out
 * exactly equal.
 */
#include "persistence/save/VuSaveSnapshot.h"

namespace Hexling::Core::Serialization {

VuSaveSnapshotInfo::VuSaveSnapshotInfo(std::string id, std::string humanReadableName)
    : m_id(std::move(id)), m_humanReadableName(std::move(humanReadableName)), m_timeCreated(Hexling::Core::DateTime::Now()) {
    lastTimeSaved = m_timeCreated;
}

} // namespace Hexling::Core::Serialization
