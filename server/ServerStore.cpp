/*
 * Stores the per-player data records in the database, reads request members with type checks and
 * makes the time, hash and random texts. A record is identified by player, kind and key; a write
 * applies the sets, then the removals, then raises the version of that player and kind. Members of
 * the wrong type end as ApiError::InvalidParams. Nothing is kept in memory between calls: the
 * state is in the tables.
 */
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <ctime>
#include <stdexcept>

#include "server/ServerContext.h"

namespace Zeph::Server {

// Splits the time into whole seconds for the UTC calendar and a remainder for the fraction:
// 1736942400250 gives "2025-01-15T12:00:00.250Z". tm counts years from 1900 and months from 0,
// hence the two additions.
std::string IsoTime(std::int64_t unixMs) {
    const std::time_t seconds = static_cast<std::time_t>(unixMs / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min,
                  utc.tm_sec, static_cast<int>(unixMs % 1000));
    return text;
}

namespace {
std::string Hex(const unsigned char* bytes, std::size_t count) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(count * 2);
    for (std::size_t i = 0; i < count; ++i) {
        // The high half of the byte goes first: 0xAF gives 10 and 15, so "af".
        out.push_back(digits[bytes[i] >> 4]);
        out.push_back(digits[bytes[i] & 15]);
    }
    return out;
}
} // namespace

// The count is in bytes, so the text is twice as long: 16 bytes give 32 digits. A failed draw
// throws rather than returning a predictable text.
std::string RandomHex(std::size_t count) {
    std::vector<unsigned char> bytes(count);
    if (RAND_bytes(bytes.data(), static_cast<int>(count)) != 1) throw std::runtime_error("No random bytes");
    return Hex(bytes.data(), count);
}

// The digest is 32 bytes, so the result has 64 lowercase hex digits.
std::string Sha256Hex(std::string_view text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr);
    return Hex(digest, length);
}

bool PlayerExists(Database& db, const std::string& playerId) {
    auto s = db.Prepare("SELECT 1 FROM players WHERE id = ?");
    s.Bind(1, playerId);
    return s.Step();
}

// Without a key list every record of the kind is read; an empty list matches none. Requested keys
// that have no record are simply absent from the result.
nlohmann::json ReadUserData(Database& db, const std::string& playerId, DataKind kind, const std::optional<std::vector<std::string>>& keys,
                            bool publicOnly) {
    auto s = db.Prepare("SELECT key, value, permission, updated FROM user_data WHERE player_id = ? AND kind = ? ORDER BY key");
    s.Bind(1, playerId).Bind(2, static_cast<int>(kind));
    nlohmann::json out = nlohmann::json::object();
    while (s.Step()) {
        const std::string key = s.Text(0);
        if (keys && std::find(keys->begin(), keys->end(), key) == keys->end()) continue;
        const bool isPublic = s.Int(2) == 1;
        if (publicOnly && !isPublic) continue;
        out[key] = {{"Value", s.Text(1)}, {"LastUpdated", IsoTime(s.Int(3))}, {"Permission", isPublic ? "Public" : "Private"}};
    }
    return out;
}

// Reads whatever the record's permission is. No value means no record, which differs from a stored
// empty text.
std::optional<std::string> ReadUserValue(Database& db, const std::string& playerId, DataKind kind, const std::string& key) {
    auto s = db.Prepare("SELECT value FROM user_data WHERE player_id = ? AND kind = ? AND key = ?");
    s.Bind(1, playerId).Bind(2, static_cast<int>(kind)).Bind(3, key);
    if (!s.Step()) return std::nullopt;
    return s.Text(0);
}

void WriteUserData(Database& db, const std::string& playerId, DataKind kind, const nlohmann::json& data, const std::string& permission,
                   const nlohmann::json& keysToRemove, std::int64_t nowMs) {
    // Null data is accepted, so a call can carry removals alone.
    if (!data.is_null() && !data.is_object()) throw ApiError::InvalidParams("Data must be an object");
    if (permission != "Private" && permission != "Public") throw ApiError::InvalidParams("Permission must be Private or Public");
    const int isPublic = permission == "Public" ? 1 : 0;
    if (data.is_object()) {
        for (const auto& [key, value] : data.items()) {
            if (key.empty() || key.size() > 256) throw ApiError::InvalidParams("Data keys are 1 to 256 characters");
            // A null value deletes the record: {"a": null} removes "a".
            if (value.is_null()) {
                auto remove = db.Prepare("DELETE FROM user_data WHERE player_id = ? AND kind = ? AND key = ?");
                remove.Bind(1, playerId).Bind(2, static_cast<int>(kind)).Bind(3, key).Run();
                continue;
            }
            if (!value.is_string()) throw ApiError::InvalidParams("Data values are texts");
            // An existing record is overwritten in place, its permission included: writing a
            // public key with "Private" makes it private.
            auto s = db.Prepare(
                "INSERT INTO user_data(player_id, kind, key, value, permission, updated) VALUES(?, ?, ?, ?, ?, ?) "
                "ON CONFLICT(player_id, kind, key) DO UPDATE SET value = excluded.value, permission = excluded.permission, updated = excluded.updated");
            s.Bind(1, playerId).Bind(2, static_cast<int>(kind)).Bind(3, key).Bind(4, value.get<std::string>()).Bind(5, isPublic).Bind(6, nowMs).Run();
        }
    }
    // Runs after the sets, so a key named in both data and keysToRemove ends up removed.
    if (keysToRemove.is_array()) {
        for (const auto& key : keysToRemove) {
            if (!key.is_string()) throw ApiError::InvalidParams("KeysToRemove holds texts");
            auto remove = db.Prepare("DELETE FROM user_data WHERE player_id = ? AND kind = ? AND key = ?");
            remove.Bind(1, playerId).Bind(2, static_cast<int>(kind)).Bind(3, key.get<std::string>()).Run();
        }
    }
    // Goes up once per completed call, however many keys it touched, even none; the first call
    // stores 1.
    auto version = db.Prepare(
        "INSERT INTO data_versions(player_id, kind, version) VALUES(?, ?, 1) "
        "ON CONFLICT(player_id, kind) DO UPDATE SET version = version + 1");
    version.Bind(1, playerId).Bind(2, static_cast<int>(kind)).Run();
}

// 0 stands for a player and kind never written, as stored versions start at 1.
std::uint32_t DataVersion(Database& db, const std::string& playerId, DataKind kind) {
    auto s = db.Prepare("SELECT version FROM data_versions WHERE player_id = ? AND kind = ?");
    s.Bind(1, playerId).Bind(2, static_cast<int>(kind));
    return s.Step() ? static_cast<std::uint32_t>(s.Int(0)) : 0u;
}

// An explicit null counts as missing, but an empty text is returned as it is, not replaced by the
// fallback.
std::string TextOf(const nlohmann::json& request, const char* key, const std::string& fallback) {
    auto it = request.find(key);
    if (it == request.end() || it->is_null()) return fallback;
    if (!it->is_string()) throw ApiError::InvalidParams(std::string(key) + " must be a text");
    return it->get<std::string>();
}

namespace {
// The type is checked before the range, so each gets its own message. For int, 1.5 is not a whole
// number, while 3000000000 is one but lies above 2147483647 and is refused with the limits named.
template <class T> std::optional<T> CheckedWholeNumber(const nlohmann::json& request, const char* key) {
    auto it = request.find(key);
    if (it == request.end() || it->is_null()) return std::nullopt;
    if (!it->is_number_integer()) throw ApiError::InvalidParams(std::string(key) + " must be a whole number");
    auto number = WholeNumber<T>(*it);
    if (!number)
        throw ApiError::InvalidParams(std::string(key) + " must be between " + std::to_string(std::numeric_limits<T>::min()) + " and " +
                                      std::to_string(std::numeric_limits<T>::max()));
    return number;
}
} // namespace

std::optional<int> IntOf(const nlohmann::json& request, const char* key) { return CheckedWholeNumber<int>(request, key); }
std::optional<std::int64_t> Int64Of(const nlohmann::json& request, const char* key) { return CheckedWholeNumber<std::int64_t>(request, key); }

// Depth is measured on the raw text, before the parser builds anything. Parsing runs without
// exceptions, so both failures give a discarded value, for which is_object() and is_array() are
// false.
nlohmann::json ParseBounded(std::string_view text) {
    if (Engine::JsonNestingExceeds(text, kMaxJsonDepth)) return nlohmann::json(nlohmann::json::value_t::discarded);
    return nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
}

// No conversion takes place: 1 or "true" is refused.
bool BoolOf(const nlohmann::json& request, const char* key, bool fallback) {
    auto it = request.find(key);
    if (it == request.end() || it->is_null()) return fallback;
    if (!it->is_boolean()) throw ApiError::InvalidParams(std::string(key) + " must be true or false");
    return it->get<bool>();
}

// A missing list and an empty one stay distinct, which matters where the result selects keys, as
// in ReadUserData. One item that is not a text refuses the whole list.
std::optional<std::vector<std::string>> TextListOf(const nlohmann::json& request, const char* key) {
    auto it = request.find(key);
    if (it == request.end() || it->is_null()) return std::nullopt;
    if (!it->is_array()) throw ApiError::InvalidParams(std::string(key) + " must be a list of texts");
    std::vector<std::string> out;
    for (const auto& item : *it) {
        if (!item.is_string()) throw ApiError::InvalidParams(std::string(key) + " must be a list of texts");
        out.push_back(item.get<std::string>());
    }
    return out;
}

} // namespace Zeph::Server
