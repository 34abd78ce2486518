/*
 * Turns the JSON values of a save database into typed values. Each number reader looks its key up:
 * a missing key gives the fallback, a text goes to the SaveValueText parsers, and other values go
 * through IntegerOf or DoubleOf. Dates and time spans are ticks read through LoadLong. The numeric
 * and timestamp meta getters wrap these readers in SafeMeta, which turns their exceptions into
 * absent values.
 */
#include "persistence/save/VuLoadingContext.h"

#include <cmath>
#include <limits>

namespace Hexling::Core::Serialization {
namespace {

// Numbers of a value that is not a text (only a raw-written value is one):
// null reads as 0, true and false as 1 and 0, a fraction asked as an integer
// is rounded to the nearest (halves to even).
template <typename Integer>
Integer IntegerOf(const nlohmann::json& value, std::string_view key) {
    // Declared to return Integer so that callers can write "return fail()", although it only
    // throws.
    auto fail = [&]() -> Integer {
        throw SaveValueFormatException("The value of the key \"" + std::string(key) + "\" is not an integer in range");
    };
    if (value.is_null()) return 0;
    if (value.is_boolean()) return value.get<bool>() ? 1 : 0;
    // Tested before is_number_integer, which is also true for unsigned values; reading a huge
    // unsigned value as int64 would turn it negative. Asked as a 32-bit integer, 3000000000
    // exceeds 2147483647 and throws.
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<Integer>::max())) return fail();
        return static_cast<Integer>(number);
    }
    if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        if (number < std::numeric_limits<Integer>::min() || number > std::numeric_limits<Integer>::max()) return fail();
        return static_cast<Integer>(number);
    }
    if (value.is_number_float()) {
        // Under the default rounding mode 2.5 gives 2 and 3.5 gives 4.
        const double rounded = std::nearbyint(value.get<double>());
        // The condition is written as a negated range test so that NaN, which fails both
        // comparisons, is refused too.
        if (!(rounded >= static_cast<double>(std::numeric_limits<Integer>::min()) &&
              rounded <= static_cast<double>(std::numeric_limits<Integer>::max()))) {
            return fail();
        }
        return static_cast<Integer>(rounded);
    }
    return fail();
}

// The floating-point counterpart of IntegerOf. LoadFloat and LoadDouble parse texts before calling
// it, so what throws here is an array, an object or another value that is not a number.
double DoubleOf(const nlohmann::json& value, std::string_view key) {
    if (value.is_null()) return 0;
    if (value.is_boolean()) return value.get<bool>() ? 1 : 0;
    if (value.is_number()) return value.get<double>();
    throw SaveValueFormatException("The value of the key \"" + std::string(key) + "\" is not a number");
}

} // namespace

VuLoadingContext::VuLoadingContext() : m_database(std::make_shared<VuSaveDatabase>()) {}
// A null pointer is accepted: every lookup then behaves as if the key were missing.
VuLoadingContext::VuLoadingContext(VuSaveDatabasePtr database) : m_database(std::move(database)) {}

bool VuLoadingContext::DoesKeyExist(std::string_view key) const { return m_database && m_database->Contains(key); }

std::optional<std::string> VuLoadingContext::LoadString(std::string_view key, std::optional<std::string> fallback) const {
    const nlohmann::json* value = m_database ? m_database->Find(key) : nullptr;
    if (!value) return fallback;
    // Returned without the JSON quotes and escapes that dump would add.
    if (value->is_string()) return value->get<std::string>();
    // A stored null counts as present, so it gives an empty text and not the fallback.
    if (value->is_null()) return std::string();
    if (value->is_number_float()) return SaveValueText::FormatRoundTripDouble(value->get<double>());
    // Integers, booleans, arrays and objects end here: 42 gives "42" and true gives "true".
    return value->dump();
}

std::int32_t VuLoadingContext::LoadInt(std::string_view key, std::int32_t fallback) const {
    const nlohmann::json* value = m_database ? m_database->Find(key) : nullptr;
    if (!value) return fallback;
    // A text that is present never leads to the fallback; whatever the parser returns or throws
    // reaches the caller.
    if (value->is_string()) return SaveValueText::ParseInt(value->get_ref<const std::string&>());
    // A raw true reads as 1 and a raw 7.6 as 8, while an array throws.
    return IntegerOf<std::int32_t>(*value, key);
}

std::int64_t VuLoadingContext::LoadLong(std::string_view key, std::int64_t fallback) const {
    const nlohmann::json* value = m_database ? m_database->Find(key) : nullptr;
    if (!value) return fallback;
    if (value->is_string()) return SaveValueText::ParseLong(value->get_ref<const std::string&>());
    return IntegerOf<std::int64_t>(*value, key);
}

float VuLoadingContext::LoadFloat(std::string_view key, float fallback) const {
    const nlohmann::json* value = m_database ? m_database->Find(key) : nullptr;
    if (!value) return fallback;
    if (value->is_string()) return SaveValueText::ParseFloat(value->get_ref<const std::string&>());
    // Raw numbers are read as double and then narrowed, so digits beyond float precision are lost.
    return static_cast<float>(DoubleOf(*value, key));
}

double VuLoadingContext::LoadDouble(std::string_view key, double fallback) const {
    const nlohmann::json* value = m_database ? m_database->Find(key) : nullptr;
    if (!value) return fallback;
    if (value->is_string()) return SaveValueText::ParseDouble(value->get_ref<const std::string&>());
    return DoubleOf(*value, key);
}

std::int64_t VuLoadingContext::LoadTicks(std::string_view key, std::int64_t fallback) const {
    return LoadLong(key, fallback);
}

Hexling::Core::DateTime VuLoadingContext::LoadDateTime(std::string_view key, const Hexling::Core::DateTime& fallback) const {
    // The presence check comes first because the fallback is a DateTime and not a tick count. The
    // 0 passed below is therefore not used as a fallback, though a stored null still reads as 0
    // ticks.
    if (!DoesKeyExist(key)) return fallback;
    return Hexling::Core::DateTime(LoadTicks(key, 0));
}

Hexling::Core::TimeSpan VuLoadingContext::LoadTimeSpan(std::string_view key, const Hexling::Core::TimeSpan& fallback) const {
    if (!DoesKeyExist(key)) return fallback;
    return Hexling::Core::TimeSpan(LoadTicks(key, 0));
}

namespace {
template <typename Read, typename Value>
Value SafeMeta(std::string_view key, Value absent, Read read) {
    try {
        return read();
    } catch (const std::exception& failure) {
        Log::Warning("[VuLoadingContext] The meta value \"" + std::string(key) + "\" is unreadable: " + failure.what());
        return absent;
    }
}
} // namespace

// LoadString gives a text for every JSON type, so there is no type mismatch for SafeMeta to catch.
// A missing key stays nullopt, while a stored null becomes an empty text.
std::optional<std::string> VuLoadingContext::gameVersion() const { return LoadString(GAME_VERSION); }
std::optional<std::string> VuLoadingContext::hexlingVersion() const { return LoadString(ENGINE_VERSION); }

std::int32_t VuLoadingContext::saveNumber() const {
    return SafeMeta(SAVE_NUMBER, std::int32_t{0}, [&] { return LoadInt(SAVE_NUMBER, 0); });
}

std::uint32_t VuLoadingContext::saveFormatVersion() const {
    // The value is read as a signed 32-bit integer first, so a raw 3000000000 is out of range and
    // reads as 0.
    return SafeMeta(SAVE_FORMAT_VERSION, std::uint32_t{0},
                    [&] { return static_cast<std::uint32_t>(LoadInt(SAVE_FORMAT_VERSION, 0)); });
}

Hexling::Core::DateTime VuLoadingContext::timestamp() const {
    // Ticks of 0 stand for both a missing and an unreadable timestamp; only the unreadable one is
    // logged.
    return SafeMeta(SAVE_TIMESTAMP, Hexling::Core::DateTime(0),
                    [&] { return LoadDateTime(SAVE_TIMESTAMP, Hexling::Core::DateTime(0)); });
}

Hexling::Core::HashedString VuLoadingContext::deviceGuid() const {
    // A missing key gives a default-constructed HashedString. VuSaveResolver tests the cloud
    // save's value with IsNullOrEmpty before comparing devices.
    const auto text = LoadString(SAVE_DEVICE_GUID);
    return text ? Hexling::Core::HashedString(*text) : Hexling::Core::HashedString();
}

Hexling::Core::HashedString VuLoadingContext::sessionGuid() const {
    const auto text = LoadString(SAVE_SESSION_GUID);
    return text ? Hexling::Core::HashedString(*text) : Hexling::Core::HashedString();
}

std::string_view ToString(VuLoadingContext::LoadResult result) {
    // ErrorOccured has the same value as ErrorOccuredUseBackup, so it prints as that name; a case
    // of its own would be a duplicate label and would not compile.
    switch (result) {
    case VuLoadingContext::LoadResult::Successful: return "Successful";
    case VuLoadingContext::LoadResult::ErrorOccuredUseBackup: return "ErrorOccuredUseBackup";
    case VuLoadingContext::LoadResult::ErrorOccuredClearSave: return "ErrorOccuredClearSave";
    }
    return "Unknown";
}

} // namespace Hexling::Core::Serialization
