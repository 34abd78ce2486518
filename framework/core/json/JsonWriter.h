#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace Hexling::Core {

enum class JsonLayout { Compact, Indented };

// Streams JSON text into a string in the system's text forms.
//
// Compact layout has no white space at all; indented layout puts each member
// and element on its own line, two spaces per level, with "name": value.
// Numbers use the invariant round-trip forms (see JsonNumberFormat.h); NaN
// and the infinities are written as the strings "NaN", "Infinity" and
// "-Infinity" so the output stays valid JSON. Strings are escaped (control
// characters, quote, backslash, U+0085, U+2028, U+2029); invalid UTF-8 is
// replaced by U+FFFD. The writer does not check that calls nest correctly;
// the codecs always emit balanced pairs.
class JsonWriter {
public:
    // Nesting deeper than maxDepth throws JsonException: it is how a value that
    // refers to itself (a shared_ptr cycle) fails instead of overflowing the stack.
    explicit JsonWriter(JsonLayout layout = JsonLayout::Compact, std::size_t maxDepth = 128);

    void Null();
    void Bool(bool value);
    void Int(std::int64_t value);
    void UInt(std::uint64_t value);
    void Double(double value);                          // round-trip text, ".0" added to whole numbers
    void Float(float value);                            // as Double with the single-precision digit rule
    void String(std::string_view text);                 // quoted and escaped
    void RawString(std::string_view escapedContent);    // quoted, content taken as already escaped
    void RawValue(std::string_view jsonText);           // a complete JSON value, copied as is

    void BeginObject();
    void Key(std::string_view name);                    // the next value is this member's
    void EndObject();
    void BeginArray();
    void EndArray();

    // Writes an untyped tree (either nlohmann flavour) in this writer's layout.
    void Tree(const nlohmann::json& value);
    void Tree(const nlohmann::ordered_json& value);

    const std::string& text() const { return m_out; }
    std::string Take() { return std::move(m_out); }

private:
    template <class J> void WriteTree(const J& value);
    void BeforeValue();
    void Open(char bracket);
    void Newline(std::size_t depth);
    void AppendEscaped(std::string_view text);

    std::string m_out;
    std::vector<std::uint32_t> m_counts;                // values written per open container
    JsonLayout m_layout;
    std::size_t m_maxDepth;
    bool m_afterKey = false;
};

} // namespace Hexling::Core
