/*
 * Composes the error text anew after each change to the path, so what() matches the path.
 */
#include "core/json/JsonException.h"

namespace Hexling::Core {

JsonException::JsonException(const std::string& message, std::string path)
    : std::runtime_error(message), m_message(message), m_path(std::move(path)) {
    Rebuild();
}

void JsonException::PrependMember(std::string_view name) {
    // A bracket follows a name directly: "decks" before "[2]" gives "decks[2]", while "deck"
    // before "id" gives "deck.id".
    if (m_path.empty() || m_path.front() == '[') m_path.insert(0, name);
    else m_path.insert(0, std::string(name) + ".");
    Rebuild();
}

void JsonException::PrependIndex(std::size_t index) {
    m_path.insert(0, "[" + std::to_string(index) + "]");
    Rebuild();
}

void JsonException::Rebuild() {
    m_what = m_path.empty() ? m_message : m_message + " Path '" + m_path + "'.";
}

} // namespace Hexling::Core
