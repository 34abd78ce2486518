#pragma once
// The mail-options dictionary: the text-keyed description of a letter that travels as a
// compensation's payload, a title-news body and an engagement's parameters. Values are JSON
// values: typed values built in memory (arrays, booleans) or their text (read as JSON).
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/base/Version.h"
#include "core/json/JsonRecord.h"

namespace Hexling::Core::Localization {

// One text for a set of languages (two-letter codes; none or empty: any language).
struct VuLocalizedValue {
    std::optional<std::vector<std::string>> languages;
    std::string localization;
};
ZEPH_JSON_RECORD(VuLocalizedValue, languages, localization)

}  // namespace Hexling::Core::Localization

namespace Hexling::Unity::LiveOps {

using MailOptions = std::map<std::string, nlohmann::json>;

// Whether a source may attach rewards through its options. Engagements and news bodies
// come from outside the backend's claim path, so their "rewards" are ignored.
enum class MailRewardOptions { Accept = 0, Ignore = 1 };

inline constexpr const char* kHighestSupportedMailFormat = "1.3.0";

}  // namespace Hexling::Unity::LiveOps
