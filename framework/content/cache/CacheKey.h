#pragma once
// Cache keys and the guard that keeps every cached file inside the cache folder.
//
// An entry is keyed by its id alone when it has no variation, by id "." variation
// otherwise, so two variations of one asset live side by side. Ids come from downloaded
// catalogues, so they are checked before they become paths: a key must be a relative
// path of plain segments ("StaticData/StaticVariables"), without "." or ".." segments,
// empty segments, backslashes, drive colons or control characters.

#include <optional>
#include <string>
#include <string_view>

namespace Pemble::Unity::Sideloading {

struct CacheKey {
    static std::string Of(std::string_view id, const std::optional<std::string>& variation);
    static bool IsSafe(std::string_view key);
};

}  // namespace Pemble::Unity::Sideloading
