/*
 * Settles one identifier and its hash for the run. Init asks for the advertising identifier and
 * falls back to the device's own; both paths end in Settle, which marks the class ready. Until
 * then the getters log an error and return placeholders.
 */
#include "analytics/VuUniqueID.h"

#include "core/base/HashedString.h"
#include "core/base/VuLogger.h"
#include "engine/platform/Application.h"

namespace Pemble::Unity {

void VuUniqueID::Init() {
    if (s_initialized) return;
    // The fallback runs at once if no request is installed or it reports that it cannot ask.
    // Otherwise AdvertisingIdResponse finishes the job.
    if (!requestAdvertisingIdentifier || !requestAdvertisingIdentifier(&VuUniqueID::AdvertisingIdResponse)) NormalInit();
}

void VuUniqueID::AdvertisingIdResponse(const std::optional<std::string>& advertisingId, bool, const std::string&) {
    // An empty advertising identifier (tracking limited) identifies nothing: use the device's own.
    if (!advertisingId || advertisingId->empty()) {
        NormalInit();
        return;
    }
    Settle(*advertisingId);
}

void VuUniqueID::NormalInit() {
    // A non-empty identifier already settled is kept, so the fallback cannot replace it.
    if (s_uniqueID && !s_uniqueID->empty()) return;
    Settle(Engine::SystemInfo::deviceUniqueIdentifier());
}

void VuUniqueID::Settle(const std::string& id) {
    s_uniqueID = id;
    // The unsigned hash is stored as signed, so values from 2^31 up appear negative.
    s_uniqueIDHash = static_cast<std::int32_t>(Hexling::Core::HashedString::StringToUInt(id));
    s_initialized = true;
}

std::string VuUniqueID::GetID() {
    if (!s_initialized) {
        Hexling::Core::VuLogger::LogError("Using VuUniqueID before it is ready");
        return "VuUniqueUD not initialized yet";
    }
    return s_uniqueID.value_or("");
}

std::int32_t VuUniqueID::GetIDHash() {
    if (!s_initialized) {
        Hexling::Core::VuLogger::LogError("Using VuUniqueID before it is ready");
        return -1;
    }
    return s_uniqueIDHash;
}

void VuUniqueID::ResetForTests() {
    s_uniqueID.reset();
    s_uniqueIDHash = 0;
    s_initialized = false;
    requestAdvertisingIdentifier = nullptr;
}

} // namespace Pemble::Unity
