#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace Hexling::Core {

// Raised by the JSON reader and writer: malformed or oversized text, a value
// of the wrong shape for its target, a failed conversion. what() names the
// member path where reading failed ("Path 'decks[2].id'").
class JsonException : public std::runtime_error {
public:
    explicit JsonException(const std::string& message, std::string path = {});

    const std::string& message() const { return m_message; }
    const std::string& path() const { return m_path; }

    // Used while unwinding out of nested members: puts "name." or "[i]" in front of the path.
    void PrependMember(std::string_view name);
    void PrependIndex(std::size_t index);

    const char* what() const noexcept override { return m_what.c_str(); }

private:
    void Rebuild();

    std::string m_message;
    std::string m_path;
    std::string m_what;
};

} // namespace Hexling::Core
