#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

namespace Hexling::Core::JsonParse {

// Checks size and nesting depth in one linear pass over the text, without
// recursion, and throws JsonException when the text exceeds either bound.
void CheckBounds(std::string_view text, std::size_t maxBytes, std::size_t maxDepth);

// Bounded parses; malformed text throws JsonException with the reader's message.
nlohmann::json ParseDocument(std::string_view text, std::size_t maxBytes, std::size_t maxDepth);
nlohmann::ordered_json ParseOrdered(std::string_view text, std::size_t maxBytes, std::size_t maxDepth);

} // namespace Hexling::Core::JsonParse
