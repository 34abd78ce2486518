/*
 * Keeps typed preferences in the current runtime's prefs map and moves them between that map and a
 * JSON file. LoadPlayerPrefs replaces the map and lowers the dirty flag. Setters and deletions
 * change only the map and raise the flag, while the getters read only the map. SavePlayerPrefs
 * writes the whole map as one object, and only while the flag is up, so an entry that loading
 * skipped is gone from the file after the next real save.
 */
#include "engine/platform/PlayerPrefs.h"

#include <cmath>
#include <cstdint>

#include "engine/platform/FileUtil.h"
#include "engine/resources/Json.h"
#include "engine/platform/Log.h"
#include "engine/internal/RuntimeState.h"
#include "engine/frame/WallClock.h"

namespace Engine {

namespace {
constexpr std::size_t kMaxPrefsBytes = 16u * 1024u * 1024u;
} // namespace

void LoadPlayerPrefs(Runtime::State& s) {
    s.prefs.clear();
    s.prefsDirty = false;
    const auto path = s.prefsFolder / PlayerPrefs::FileName;
    std::error_code ec;
    // A missing file is the normal first start: the map stays empty, the flag stays down and
    // nothing is logged.
    if (!std::filesystem::exists(path, ec)) return;
    std::string error;
    auto text = FileUtil::ReadFile(path, kMaxPrefsBytes, &error);
    std::optional<nlohmann::json> json;
    if (text) json = ParseJson(*text, JsonLimits{kMaxPrefsBytes, 8}, &error);
    // An empty json covers both a failed read and a failed parse. Valid JSON of another kind, such
    // as [1, 2], leaves error empty, which is why the message below has its own text for it.
    if (!json || !json->is_object()) {
        // Keep the unreadable file aside instead of overwriting it.
        auto aside = path;
        // The time in the name keeps a later unreadable file from taking the name of one set aside
        // earlier.
        aside += ".unreadable-" + std::to_string(WallClock::ToUnixMilliseconds(WallClock::UtcNowTicks()));
        std::filesystem::rename(path, aside, ec);
        Log::Error("[PlayerPrefs] Cannot read " + path.string() + " (" + (error.empty() ? "not a JSON object" : error) +
                   "); starting with empty preferences, the file was kept as " + aside.filename().string());
        return;
    }
    for (auto it = json->begin(); it != json->end(); ++it) {
        const auto& v = it.value();
        PrefsValue value;
        if (v.is_number_integer()) {
            const auto n = v.get<std::int64_t>();
            // The range is checked before the cast to int: 3000000000 is skipped instead of
            // wrapping to a negative number.
            if (n < INT32_MIN || n > INT32_MAX) continue;
            value.type = PrefsValue::Type::Int;
            value.i = static_cast<int>(n);
        } else if (v.is_number_float()) {
            value.type = PrefsValue::Type::Float;
            value.f = v.get<float>();
        } else if (v.is_string()) {
            value.type = PrefsValue::Type::String;
            value.s = v.get<std::string>();
        } else {
            // Booleans, nulls, arrays and nested objects have no PrefsValue type, so they are
            // skipped and the remaining keys still load.
            continue;
        }
        s.prefs[it.key()] = std::move(value);
    }
}

bool SavePlayerPrefs(Runtime::State& s) {
    if (!s.prefsDirty) return true;
    nlohmann::json json = nlohmann::json::object();
    for (const auto& [key, value] : s.prefs) {
        switch (value.type) {
        case PrefsValue::Type::Int: json[key] = value.i; break;
        // 2.0f is written as 2.0 and loads as a Float. Written as 2 it would load as an Int, and
        // GetFloat would then give its fallback.
        case PrefsValue::Type::Float:
            // Keep the float type across the round trip, even for whole numbers.
            json[key] = static_cast<double>(value.f);
            break;
        case PrefsValue::Type::String: json[key] = value.s; break;
        }
    }
    std::string error;
    // The replace handler turns invalid UTF-8 in a key or string into U+FFFD, where the default
    // handler would throw and lose the save.
    const auto text = json.dump(1, '\t', false, nlohmann::json::error_handler_t::replace);
    if (!FileUtil::WriteFileAtomically(s.prefsFolder / PlayerPrefs::FileName, text, &error)) {
        Log::Error("[PlayerPrefs] Cannot save the preferences: " + error);
        return false;
    }
    // Lowered only after the write succeeded, so a failed save is tried again by the next call.
    s.prefsDirty = false;
    return true;
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
    auto& s = CurrentState();
    auto& v = s.prefs[std::string(key)];
    v = PrefsValue{PrefsValue::Type::Int, value, 0.0f, {}};
    s.prefsDirty = true;
}

int PlayerPrefs::GetInt(std::string_view key, int fallback) {
    auto& s = CurrentState();
    auto it = s.prefs.find(key);
    // Types are not converted: after SetInt("a", 3), GetFloat("a", 0.5f) returns 0.5.
    return it != s.prefs.end() && it->second.type == PrefsValue::Type::Int ? it->second.i : fallback;
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
    auto& s = CurrentState();
    // JSON has no NaN or infinity. The library would write null, which loading skips, so the call
    // is refused and the key keeps its earlier value.
    if (!std::isfinite(value)) {
        Log::Warning("[PlayerPrefs] Refusing a non-finite float for \"" + std::string(key) + "\"");
        return;
    }
    s.prefs[std::string(key)] = PrefsValue{PrefsValue::Type::Float, 0, value, {}};
    s.prefsDirty = true;
}

float PlayerPrefs::GetFloat(std::string_view key, float fallback) {
    auto& s = CurrentState();
    auto it = s.prefs.find(key);
    return it != s.prefs.end() && it->second.type == PrefsValue::Type::Float ? it->second.f : fallback;
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    auto& s = CurrentState();
    s.prefs[std::string(key)] = PrefsValue{PrefsValue::Type::String, 0, 0.0f, std::string(value)};
    s.prefsDirty = true;
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view fallback) {
    auto& s = CurrentState();
    auto it = s.prefs.find(key);
    return it != s.prefs.end() && it->second.type == PrefsValue::Type::String ? it->second.s : std::string(fallback);
}

bool PlayerPrefs::HasKey(std::string_view key) {
    auto& s = CurrentState();
    return s.prefs.find(key) != s.prefs.end();
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    auto& s = CurrentState();
    auto it = s.prefs.find(key);
    // Deleting an absent key leaves the flag alone, so it causes no write.
    if (it == s.prefs.end()) return;
    s.prefs.erase(it);
    s.prefsDirty = true;
}

void PlayerPrefs::DeleteAll() {
    auto& s = CurrentState();
    if (s.prefs.empty()) return;
    s.prefs.clear();
    s.prefsDirty = true;
}

bool PlayerPrefs::Save() { return SavePlayerPrefs(CurrentState()); }

// Without a runtime the folder is empty, and filePath is then the bare file name.
std::filesystem::path PlayerPrefs::folder() { auto* s = CurrentStateOrNull(); return s ? s->prefsFolder : std::filesystem::path(); }
std::filesystem::path PlayerPrefs::filePath() { return folder() / FileName; }

} // namespace Engine
