#pragma once

#include <string>

namespace Engine {

// A text or binary file of the resources folder, loaded whole.
class TextAsset {
public:
    TextAsset(std::string name, std::string bytes) : m_name(std::move(name)), m_bytes(std::move(bytes)) {}

    const std::string& name() const { return m_name; }     // file name without extension
    const std::string& text() const { return m_bytes; }    // UTF-8 text (a leading byte-order mark removed)
    const std::string& bytes() const { return m_bytes; }

private:
    std::string m_name;
    std::string m_bytes;
};

} // namespace Engine
