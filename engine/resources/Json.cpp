/*
 * Parses JSON text only once two cheap gates have passed: the byte count, then a linear scan of
 * the bracket depth. ParseJson runs both before nlohmann's parser sees the text, so no document is
 * built from input over either limit. A failure never leaves as a parser exception; it becomes an
 * empty result and a reason.
 */
#include "engine/resources/Json.h"

#include <algorithm>

namespace Engine {

bool JsonNestingExceeds(std::string_view text, std::size_t maxDepth) {
    std::size_t depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        switch (c) {
        case '"': inString = true; break;
        case '[':
        case '{':
            if (++depth > maxDepth) return true;
            break;
        case ']':
        case '}':
            // A stray closer at depth 0 is ignored, since taking one off the unsigned count would
            // wrap it to a huge value.
            if (depth > 0) --depth;
            break;
        default: break;
        }
    }
    return false;
}

std::optional<nlohmann::json> ParseJson(std::string_view text, const JsonLimits& limits, std::string* error) {
    if (text.size() > limits.maxBytes) {
        if (error) *error = "JSON text of " + std::to_string(text.size()) + " bytes is over the limit of " + std::to_string(limits.maxBytes);
        return std::nullopt;
    }
    if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF && static_cast<unsigned char>(text[1]) == 0xBB &&
        static_cast<unsigned char>(text[2]) == 0xBF) {
        text.remove_prefix(3);
    }
    // A negative maxDepth counts as 0, which passes bare values only. Cast directly, -1 would
    // become a huge limit.
    if (JsonNestingExceeds(text, static_cast<std::size_t>(std::max(limits.maxDepth, 0)))) {
        if (error) *error = "JSON nesting is deeper than " + std::to_string(limits.maxDepth);
        return std::nullopt;
    }
    try {
        return nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& e) {
        if (error) *error = e.what();
    }
    return std::nullopt;
}

} // namespace Engine
