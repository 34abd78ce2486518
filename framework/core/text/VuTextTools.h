#pragma once
// VuTextTools: text helpers shared across the system and the two process-wide service
// slots (the JSON serializer and the localizer).
//
// Zipped text is the form of the save data in the local file and the cloud copy: UTF-8,
// one gzip stream (default level), standard padded Base64 without line breaks. Decoding is
// bounded (maxBytes of output) so hostile input fails with InvalidDataException instead of
// exhausting memory. Main thread, except the pure functions (Zip, Base64, MD5), which any
// thread may call.

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/CoreExceptions.h"
#include "core/base/VuLogger.h"
#include "core/json/JsonCodec.h"

namespace Hexling::Core {

class IJsonSerializer;
namespace Localization {
class ILocalizer;
}

class VuTextTools {
public:
    using Bytes = std::vector<std::uint8_t>;
    static constexpr std::size_t kDefaultMaxBytes = 256u * 1024u * 1024u;

    static inline std::shared_ptr<IJsonSerializer> jsonSerializer;           // the one JSON reader and writer (set at boot)
    static inline std::shared_ptr<Localization::ILocalizer> localizer;       // the active localizer, or none

    // The named value of E (ZEPH_JSON_ENUM), ignoring case; also a number, or names joined
    // by commas (combined). Empty or unknown text logs an exception entry and gives fallback.
    template <class E>
    static E ParseEnum(std::string_view value, E fallback = E{});

    static std::string Zip(std::string_view text);                          // UTF-8 -> gzip -> Base64
    static std::string Unzip(std::string_view text, std::size_t maxBytes = kDefaultMaxBytes);  // throws InvalidDataException

    static std::string ToBase64(std::span<const std::uint8_t> bytes);       // standard alphabet, padded, one line
    static std::string ToBase64(std::string_view bytes);
    static Bytes FromBase64(std::string_view text);                         // white space ignored; throws InvalidDataException
    static Bytes GzipCompress(std::span<const std::uint8_t> bytes);         // one gzip stream, default level
    static Bytes GzipDecompress(std::span<const std::uint8_t> bytes, std::size_t maxBytes = kDefaultMaxBytes);  // throws InvalidDataException
    static std::array<std::uint8_t, 16> Md5(std::span<const std::uint8_t> bytes);  // the 16-byte digest
    static std::array<std::uint8_t, 16> Md5(std::string_view bytes);
    static std::string ToHex(std::span<const std::uint8_t> bytes);          // lower-case hexadecimal

    // Upper-case, then " " -> "__", "-" -> "___", "/" -> "_1_", "\" -> "_2_", "%" -> "_3_",
    // "$" -> "_4_", "<" -> "_5_", ">" -> "_7_".
    static std::string ToConstName(std::string_view name);
    // Joins parts with "/"; an absolute part restarts the path; empty parts are skipped.
    static std::string BuildPath(std::initializer_list<std::string_view> parts);
    static std::string BuildPath(const std::vector<std::string>& parts);

private:
    static std::optional<std::int64_t> ParseEnumValue(std::string_view text,
                                                      const std::function<std::optional<std::int64_t>(std::string_view)>& byName);
};

template <class E>
E VuTextTools::ParseEnum(std::string_view value, E fallback) {
    auto byName = [](std::string_view name) -> std::optional<std::int64_t> {
        if (auto v = Json::EnumFromName<E>(name)) return static_cast<std::int64_t>(*v);
        return std::nullopt;
    };
    if (auto v = ParseEnumValue(value, byName)) return static_cast<E>(*v);
    VuLogger::LogException(ArgumentException("Requested value '" + std::string(value) + "' was not found."));
    return fallback;
}

}  // namespace Hexling::Core
