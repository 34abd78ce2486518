/*
 * Parses JSON text within limits on its size and nesting depth. A light scan checks both limits
 * before nlohmann's parser runs, and the parser's errors are rethrown as JsonException, so callers
 * handle one exception type.
 */
#include "core/json/JsonParse.h"

#include <string>

#include "core/json/JsonException.h"

namespace Hexling::Core::JsonParse {

void CheckBounds(std::string_view text, std::size_t maxBytes, std::size_t maxDepth) {
    if (text.size() > maxBytes)
        throw JsonException("JSON text of " + std::to_string(text.size()) + " bytes exceeds the limit of " +
                            std::to_string(maxBytes) + " bytes.");
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so that \" does not end the string and brackets after
            // it are not counted.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
            continue;
        }
        switch (c) {
        case '"': inString = true; break;
        case '{':
        case '[':
            // The limit itself is allowed: with maxDepth 1, "[" passes and "[[" throws.
            if (++depth > maxDepth)
                throw JsonException("The reader's maximum depth of " + std::to_string(maxDepth) + " has been exceeded.");
            break;
        case '}':
        case ']':
            // Keeps a stray closing bracket from wrapping the unsigned depth; the parser reports
            // the bad syntax.
            if (depth > 0) --depth;
            break;
        default: break;
        }
    }
}

template <class J>
J Parse(std::string_view text, std::size_t maxBytes, std::size_t maxDepth) {
    CheckBounds(text, maxBytes, maxDepth);
    try {
        return J::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& e) {
        throw JsonException(std::string("Invalid JSON text: ") + e.what());
    }
}

nlohmann::json ParseDocument(std::string_view text, std::size_t maxBytes, std::size_t maxDepth) {
    return Parse<nlohmann::json>(text, maxBytes, maxDepth);
}

// ordered_json keeps object members in the order of the text, where nlohmann::json sorts them by
// key.
nlohmann::ordered_json ParseOrdered(std::string_view text, std::size_t maxBytes, std::size_t maxDepth) {
    return Parse<nlohmann::ordered_json>(text, maxBytes, maxDepth);
}

} // namespace Hexling::Core::JsonParse
