/*
 * Builds the text key under which an asset is stored and decides whether that key may serve as a
 * relative path.
 */
#include "content/cache/CacheKey.h"

namespace Pemble::Unity::Sideloading {

std::string CacheKey::Of(std::string_view id, const std::optional<std::string>& variation) {
    std::string key(id);
    // An empty variation counts as none: "Cat" with "" stays "Cat", with "hd" it becomes "Cat.hd".
    if (variation && !variation->empty()) key += "." + *variation;
    return key;
}

bool CacheKey::IsSafe(std::string_view key) {
    if (key.empty() || key.size() > 1024) return false;
    for (unsigned char c : key) {
        if (c < 0x20 || c == 0x7f || c == '\\' || c == ':') return false;
    }
    std::size_t start = 0;
    // The bound is inclusive to catch a trailing slash: for "a/" start reaches 2, equal to the
    // size, and the empty last segment is refused.
    while (start <= key.size()) {
        std::size_t end = key.find('/', start);
        if (end == std::string_view::npos) end = key.size();
        const std::string_view segment = key.substr(start, end - start);
        if (segment.empty() || segment == "." || segment == "..") return false;
        start = end + 1;
    }
    return true;
}

}  // namespace Pemble::Unity::Sideloading
