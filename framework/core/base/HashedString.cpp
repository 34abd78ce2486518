#include "core/base/HashedString.h"

#include <stdexcept>
#include <utility>

namespace Hexling::Core {

namespace {

// The same number as StringToUInt, for the texts made at run time. Short ASCII texts (the
// usual identifiers) are hashed in one plain pass, each byte being one UTF-16 unit; longer
// texts and any text with a non-ASCII byte go to StringToUInt itself.
std::uint32_t RuntimeHash(std::string_view text) noexcept {
    if (text.size() >= 16) return HashedString::StringToUInt(text);
    std::uint32_t hash = 5381;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80u) return HashedString::StringToUInt(text);
        hash = hash * 33u + byte;
    }
    return text.empty() ? 0u : hash;
}

}  // namespace

HashedString::HashedString(std::string_view text)
    : m_text(text), m_hash(RuntimeHash(text)), m_hasText(true) {}

HashedString::HashedString(std::string&& text)
    : m_text(std::move(text)), m_hash(RuntimeHash(m_text)), m_hasText(true) {}

HashedString::HashedString(const char* text) {
    if (text != nullptr) SetAsString(std::string_view(text));
}

void HashedString::SetAsString(std::string_view text) {
    m_text.assign(text);
    m_hash = RuntimeHash(m_text);
    m_hasText = true;
}

void HashedString::SetAsString(std::nullopt_t) noexcept {
    m_text.clear();
    m_hash = 0;
    m_hasText = false;
}

int HashedString::CompareTo(const HashedString& other) const noexcept {
    return m_hash < other.m_hash ? -1 : (m_hash > other.m_hash ? 1 : 0);
}

int HashedString::CompareTo(const HashedString* other) const {
    if (other == nullptr) throw std::invalid_argument("Wrong type");
    return CompareTo(*other);
}

bool HashedString::IsNullOrEmpty(const HashedString* value) noexcept {
    return value == nullptr || value->m_hash == 0 || value->m_text.empty();
}

}  // namespace Hexling::Core
