#include "core/json/JsonCodec.h"

#include <cxxabi.h>

#include <cstdlib>
#include <openssl/evp.h>

#include "core/json/JsonNumberFormat.h"
#include "core/base/WallClock.h"

namespace Hexling::Core::Json {

std::string TypeName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled) ? demangled : type.name();
    std::free(demangled);
    return name;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

void ThrowConversion(const std::string& valueText, const std::string& typeName) {
    throw JsonException("Error converting value " + (valueText == "{null}" ? valueText : "\"" + valueText + "\"") +
                        " to type '" + typeName + "'.");
}

void ThrowUnexpectedToken(const char* tokenKind, const std::string& typeName, const char* expected) {
    throw JsonException(std::string("Unexpected token ") + tokenKind + " when reading '" + typeName + "': expected " +
                        expected + ".");
}

// ---------------------------------------------------------------------------
// Writing the special forms
// ---------------------------------------------------------------------------

void WriteDateTime(JsonWriter& w, const DateTime& value) {
    std::int64_t utcTicks = value.Ticks();
    std::int64_t offsetTicks = 0;
    const bool withOffset = value.Kind() != DateTimeKind::Utc;
    if (withOffset) {
        offsetTicks = WallClock::LocalOffset().Ticks();
        utcTicks -= offsetTicks;
        if (utcTicks < 0) utcTicks = 0;
        if (utcTicks > DateTime::MaxTicks) utcTicks = DateTime::MaxTicks;
    }
    const std::int64_t ms = (utcTicks - DateTime::UnixEpochTicks) / TimeSpan::TicksPerMillisecond;
    std::string text = "\\/Date(" + std::to_string(ms);
    if (withOffset) {
        const std::int64_t minutes = offsetTicks / TimeSpan::TicksPerMinute;
        const std::int64_t magnitude = minutes < 0 ? -minutes : minutes;
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%c%02d%02d", minutes < 0 ? '-' : '+', static_cast<int>(magnitude / 60),
                      static_cast<int>(magnitude % 60));
        text += buffer;
    }
    text += ")\\/";
    w.RawString(text);
}

void WriteTimeSpan(JsonWriter& w, const TimeSpan& value) { w.RawString(value.ToString()); }
void WriteGuid(JsonWriter& w, const Guid& value) { w.RawString(value.ToString()); }

void WriteBytes(JsonWriter& w, const std::uint8_t* data, std::size_t size) {
    std::string text(4 * ((size + 2) / 3), '\0');
    if (size > 0) {
        const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), data, static_cast<int>(size));
        text.resize(static_cast<std::size_t>(written));
    }
    w.RawString(text);
}

// ---------------------------------------------------------------------------
// Reading the special forms
// ---------------------------------------------------------------------------

DateTime ParseDateTimeText(const std::string& text) {
    static constexpr std::string_view prefix = "/Date(";
    static constexpr std::string_view suffix = ")/";
    const std::string_view view(text);
    if (view.size() >= prefix.size() + suffix.size() && view.starts_with(prefix) && view.ends_with(suffix)) {
        std::string_view body = view.substr(prefix.size(), view.size() - prefix.size() - suffix.size());
        std::size_t signAt = body.find_first_of("+-", 1);
        const std::string_view msText = body.substr(0, signAt);
        const auto ms = JsonNumberFormat::ParseInt64(msText);
        if (!ms || msText.empty() || msText.front() == '+') throw JsonException("Invalid date text: " + text);
        bool hasOffset = false;
        if (signAt != std::string_view::npos) {
            const std::string_view offset = body.substr(signAt + 1);
            if (offset.size() != 4 || offset.find_first_not_of("0123456789") != std::string_view::npos)
                throw JsonException("Invalid date text: " + text);
            hasOffset = true;
        }
        constexpr std::int64_t maxMs = (DateTime::MaxTicks - DateTime::UnixEpochTicks) / TimeSpan::TicksPerMillisecond;
        constexpr std::int64_t minMs = -DateTime::UnixEpochTicks / TimeSpan::TicksPerMillisecond;
        if (*ms < minMs || *ms > maxMs) throw JsonException("Date text out of range: " + text);
        const DateTime utc(DateTime::UnixEpochTicks + *ms * TimeSpan::TicksPerMillisecond, DateTimeKind::Utc);
        if (!hasOffset) return utc;
        // The writer clamps local times before the first UTC instant to it; read
        // that instant back as "none" so an absent date survives a round trip
        // in time zones east of UTC.
        if (utc.Ticks() == 0) return DateTime(0, DateTimeKind::Local);
        return utc.ToLocalTime();
    }
    if (auto parsed = DateTime::TryParse(view)) return *parsed;
    throw JsonException("Could not convert string to DateTime: " + text + ".");
}

TimeSpan ParseTimeSpanText(const std::string& text) {
    if (auto parsed = TimeSpan::TryParse(text)) return *parsed;
    throw JsonException("Could not convert string to TimeSpan: " + text + ".");
}

Guid ParseGuidText(const std::string& text) {
    if (auto parsed = Guid::TryParse(text)) return *parsed;
    throw JsonException("Could not convert string to Guid: " + text + ".");
}

std::vector<std::uint8_t> ParseBase64Text(const std::string& text) {
    std::string compact;
    compact.reserve(text.size());
    for (char c : text)
        if (c != ' ' && c != '\n' && c != '\r' && c != '\t') compact.push_back(c);
    if (compact.size() % 4 != 0) throw JsonException("Invalid Base64 text: its length is not a multiple of 4.");
    if (compact.empty()) return {};
    std::size_t padding = 0;
    if (compact.back() == '=') ++padding;
    if (compact.size() > 1 && compact[compact.size() - 2] == '=') ++padding;
    if (compact.find('=') < compact.size() - padding) throw JsonException("Invalid Base64 text: misplaced padding.");
    std::vector<std::uint8_t> bytes(compact.size() / 4 * 3);
    const int written = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(compact.data()),
                                        static_cast<int>(compact.size()));
    if (written < 0) throw JsonException("Invalid Base64 text: unexpected character.");
    bytes.resize(static_cast<std::size_t>(written) - padding);
    return bytes;
}

long long ParseIntegerText(const std::string& text, const char* typeName) {
    if (auto value = JsonNumberFormat::ParseInt64(text)) return *value;
    ThrowConversion(text, typeName);
}

unsigned long long ParseUnsignedText(const std::string& text, const char* typeName) {
    if (auto value = JsonNumberFormat::ParseUInt64(text)) return *value;
    ThrowConversion(text, typeName);
}

double ParseDoubleText(const std::string& text, const char* typeName) {
    if (auto value = JsonNumberFormat::ParseDouble(text)) return *value;
    ThrowConversion(text, typeName);
}

template <class J> std::string ScalarText(const J& node) {
    switch (node.type()) {
    case nlohmann::json::value_t::string: return node.template get<std::string>();
    case nlohmann::json::value_t::boolean: return node.template get<bool>() ? "True" : "False";
    case nlohmann::json::value_t::number_integer: return std::to_string(node.template get<std::int64_t>());
    case nlohmann::json::value_t::number_unsigned: return std::to_string(node.template get<std::uint64_t>());
    case nlohmann::json::value_t::number_float:
        return JsonNumberFormat::EnsureDecimalPlace(JsonNumberFormat::FormatDouble(node.template get<double>()));
    case nlohmann::json::value_t::null: return {};
    default: ThrowUnexpectedToken(TokenKind(node), "string", "a plain value");
    }
}

template std::string ScalarText<nlohmann::json>(const nlohmann::json&);
template std::string ScalarText<nlohmann::ordered_json>(const nlohmann::ordered_json&);

} // namespace Hexling::Core::Json
