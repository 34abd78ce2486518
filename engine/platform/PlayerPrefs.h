#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace Engine {

// Player preferences: typed key/value pairs (int, float, string) of the
// current Runtime, kept in "playerprefs.json" in the preferences folder (the
// persistent-data folder unless set, so a fresh data folder is a fresh install;
// the default data folder takes over, once, the file earlier versions kept in
// the user's config folder). Read when the runtime starts; written by
// Save, on quit and when the runtime shuts down, atomically. A value read as
// another type than it was stored gives the fallback. Main thread only.
class PlayerPrefs {
public:
    static constexpr const char* FileName = "playerprefs.json";

    static void SetInt(std::string_view key, int value);
    static int GetInt(std::string_view key, int fallback = 0);
    static void SetFloat(std::string_view key, float value);
    static float GetFloat(std::string_view key, float fallback = 0.0f);
    static void SetString(std::string_view key, std::string_view value);
    static std::string GetString(std::string_view key, std::string_view fallback = {});
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    static bool Save();                                        // write now if anything changed; false when the write failed

    static std::filesystem::path folder();
    static std::filesystem::path filePath();
};

} // namespace Engine
