#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Engine {

// Bounds for JSON that comes from files or the network.
struct JsonLimits {
    std::size_t maxBytes = 64u * 1024u * 1024u;
    int maxDepth = 128;
};

// Whether arrays and objects nest deeper than maxDepth, outside strings, in one
// pass without recursion (stops at the first level too deep). Malformed text is
// left for the parser to report. Every bounded JSON reader checks with this.
bool JsonNestingExceeds(std::string_view text, std::size_t maxDepth);

// Parse text within the limits. On failure returns nothing and, when error is
// given, a one-line reason (too large, too deep, or the parser's message).
std::optional<nlohmann::json> ParseJson(std::string_view text, const JsonLimits& limits = {}, std::string* error = nullptr);

} // namespace Engine
