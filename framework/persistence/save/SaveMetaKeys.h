#pragma once
// The seven meta keys the save system stamps on every save. Both contexts
// derive from this, so the constants exist under the same names on each.
namespace Hexling::Core::Serialization {

struct VuSaveMetaKeys {
    static constexpr const char* GAME_VERSION = "gameVersion";
    static constexpr const char* ENGINE_VERSION = "engineVersion";
    static constexpr const char* SAVE_FORMAT_VERSION = "saveFormatVersion";
    static constexpr const char* SAVE_NUMBER = "saveNumber";
    static constexpr const char* SAVE_TIMESTAMP = "saveTimestamp";
    static constexpr const char* SAVE_DEVICE_GUID = "deviceGuid";
    static constexpr const char* SAVE_SESSION_GUID = "sessionGuid";
};

} // namespace Hexling::Core::Serialization
