/*
 * Builds JSON text by appending to a single string, m_out. The methods that write a value or key
 * pass through BeforeValue, directly or through another method, and it decides on commas and line
 * breaks from m_counts, a stack holding one counter per open container. Open pushes a counter,
 * EndObject and EndArray pop it, and Key sets m_afterKey so that the value after it gets no
 * separator of its own. Tree walks an nlohmann value recursively through these same public
 * methods, so layout, depth limit and escaping apply to it too.
 */
#include "core/json/JsonWriter.h"

#include <charconv>

#include "core/json/JsonException.h"
#include "core/json/JsonNumberFormat.h"

namespace Hexling::Core {

JsonWriter::JsonWriter(JsonLayout layout, std::size_t maxDepth) : m_layout(layout), m_maxDepth(maxDepth) { m_out.reserve(256); }

void JsonWriter::Open(char bracket) {
    // Checked before anything is appended, so a throw leaves the text and the counters unchanged.
    // With maxDepth 128, the 128th nested container still opens and the 129th throws.
    if (m_counts.size() >= m_maxDepth)
        throw JsonException("Self referencing loop detected or nesting deeper than " + std::to_string(m_maxDepth) +
                            " levels while writing JSON.");
    // Must precede the push: it counts this container as an element of its parent, not of itself.
    BeforeValue();
    m_out.push_back(bracket);
    m_counts.push_back(0);
}

void JsonWriter::Newline(std::size_t depth) {
    m_out.push_back('\n');
    m_out.append(depth * 2, ' ');
}

void JsonWriter::BeforeValue() {
    // Key has already written the separator and counted the member, so the value adds neither.
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    if (m_counts.empty()) return;
    // The counter is compared before it is raised: the first element sees 0 and gets no comma, the
    // second sees 1 and gets one.
    if (m_counts.back()++ > 0) m_out.push_back(',');
    if (m_layout == JsonLayout::Indented) Newline(m_counts.size());
}

void JsonWriter::Null() { BeforeValue(); m_out.append("null"); }
void JsonWriter::Bool(bool value) { BeforeValue(); m_out.append(value ? "true" : "false"); }

void JsonWriter::Int(std::int64_t value) {
    BeforeValue();
    // The longest 64-bit integers take 20 characters, sign included, so the conversion cannot run
    // out of room.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    m_out.append(buffer, result.ptr);
}

void JsonWriter::UInt(std::uint64_t value) {
    BeforeValue();
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    m_out.append(buffer, result.ptr);
}

void JsonWriter::Double(double value) {
    std::string text = JsonNumberFormat::EnsureDecimalPlace(JsonNumberFormat::FormatDouble(value));
    // BeforeValue is left to RawString and RawValue; calling it here as well would count the
    // number twice.
    if (text == "NaN" || text == "Infinity" || text == "-Infinity") RawString(text);
    else RawValue(text);
}

void JsonWriter::Float(float value) {
    std::string text = JsonNumberFormat::EnsureDecimalPlace(JsonNumberFormat::FormatFloat(value));
    if (text == "NaN" || text == "Infinity" || text == "-Infinity") RawString(text);
    else RawValue(text);
}

void JsonWriter::String(std::string_view text) {
    BeforeValue();
    m_out.push_back('"');
    AppendEscaped(text);
    m_out.push_back('"');
}

void JsonWriter::RawString(std::string_view escapedContent) {
    BeforeValue();
    m_out.push_back('"');
    m_out.append(escapedContent);
    m_out.push_back('"');
}

void JsonWriter::RawValue(std::string_view jsonText) {
    BeforeValue();
    m_out.append(jsonText);
}

void JsonWriter::BeginObject() { Open('{'); }

void JsonWriter::Key(std::string_view name) {
    BeforeValue();
    m_out.push_back('"');
    AppendEscaped(name);
    m_out.append(m_layout == JsonLayout::Indented ? "\": " : "\":");
    // Without this flag a first member would come out as {"a":,1}, because the key has already
    // raised the counter to 1.
    m_afterKey = true;
}

void JsonWriter::EndObject() {
    // Read before the pop discards the counter. An empty object stays {} even when indented, and
    // Newline then uses the parent's depth, which lines the bracket up with the line that opened
    // it.
    const bool hadMembers = !m_counts.empty() && m_counts.back() > 0;
    if (!m_counts.empty()) m_counts.pop_back();
    if (hadMembers && m_layout == JsonLayout::Indented) Newline(m_counts.size());
    m_out.push_back('}');
}

void JsonWriter::BeginArray() { Open('['); }

void JsonWriter::EndArray() {
    const bool hadElements = !m_counts.empty() && m_counts.back() > 0;
    if (!m_counts.empty()) m_counts.pop_back();
    if (hadElements && m_layout == JsonLayout::Indented) Newline(m_counts.size());
    m_out.push_back(']');
}

// Each nested container goes through Open before its children are visited, so maxDepth also bounds
// this recursion.
template <class J>
void JsonWriter::WriteTree(const J& value) {
    using Type = nlohmann::json::value_t;
    switch (value.type()) {
    case Type::null:
    case Type::discarded: Null(); break;
    case Type::boolean: Bool(value.template get<bool>()); break;
    case Type::number_integer: Int(value.template get<std::int64_t>()); break;
    case Type::number_unsigned: UInt(value.template get<std::uint64_t>()); break;
    case Type::number_float: Double(value.template get<double>()); break;
    case Type::string: String(value.template get_ref<const typename J::string_t&>()); break;
    case Type::array:
        BeginArray();
        for (const auto& item : value) WriteTree(item);
        EndArray();
        break;
    case Type::object:
        BeginObject();
        // Members come in the tree's own order: sorted by key for json, insertion order for
        // ordered_json.
        for (auto it = value.begin(); it != value.end(); ++it) {
            Key(it.key());
            WriteTree(it.value());
        }
        EndObject();
        break;
    // JSON has no binary type, so the bytes become an array of numbers from 0 to 255; a subtype is
    // not written.
    case Type::binary: {
        BeginArray();
        for (auto b : value.get_binary()) UInt(b);
        EndArray();
        break;
    }
    }
}

void JsonWriter::Tree(const nlohmann::json& value) { WriteTree(value); }
void JsonWriter::Tree(const nlohmann::ordered_json& value) { WriteTree(value); }

void JsonWriter::AppendEscaped(std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    // Unsigned bytes keep the comparisons with 0x80 and above correct where plain char is signed.
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    const auto* run = p;                                   // start of bytes copied unchanged
    auto flush = [&](const unsigned char* upTo) {
        m_out.append(reinterpret_cast<const char*>(run), static_cast<std::size_t>(upTo - run));
    };
    while (p < end) {
        const unsigned char c = *p;
        if (c >= 0x20 && c != '"' && c != '\\' && c < 0x80) {
            ++p;
            continue;
        }
        if (c < 0x80) {
            flush(p);
            switch (c) {
            case '"': m_out.append("\\\""); break;
            case '\\': m_out.append("\\\\"); break;
            case '\n': m_out.append("\\n"); break;
            case '\r': m_out.append("\\r"); break;
            case '\t': m_out.append("\\t"); break;
            case '\b': m_out.append("\\b"); break;
            case '\f': m_out.append("\\f"); break;
            default:
                m_out.append("\\u00");
                m_out.push_back(hex[c >> 4]);
                m_out.push_back(hex[c & 0x0F]);
            }
            run = ++p;
            continue;
        }
        // A multi-byte UTF-8 sequence: validate it, escape the separators
        // some readers treat as line breaks, replace anything malformed.
        std::size_t length = 0;
        std::uint32_t cp = 0;
        // Stray continuation bytes, C0, C1 and anything above F4 match no range, so length stays 0
        // and the byte is treated as malformed.
        if (c >= 0xC2 && c <= 0xDF) { length = 2; cp = c & 0x1F; }
        else if (c >= 0xE0 && c <= 0xEF) { length = 3; cp = c & 0x0F; }
        else if (c >= 0xF0 && c <= 0xF4) { length = 4; cp = c & 0x07; }
        // The remaining length is tested first, so the loop never reads past the end of a
        // truncated sequence.
        bool valid = length != 0 && static_cast<std::size_t>(end - p) >= length;
        for (std::size_t i = 1; valid && i < length; ++i) {
            if ((p[i] & 0xC0) != 0x80) valid = false;
            else cp = (cp << 6) | (p[i] & 0x3F);
        }
        if (valid) {
            // Rejects overlong forms, surrogates and values above U+10FFFF: ED A0 80 decodes to
            // D800 and fails. Two-byte forms need no check, since a lead of C2 already yields at
            // least 0x80.
            if ((length == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) || (length == 4 && (cp < 0x10000 || cp > 0x10FFFF)))
                valid = false;
        }
        if (!valid) {
            flush(p);
            m_out.append("\xEF\xBF\xBD");
            // Only one byte is skipped, so the next is examined afresh: E2 followed by 'A' keeps
            // the 'A', while a text ending in E2 80 yields two replacement characters.
            run = ++p;
            continue;
        }
        if (cp == 0x85 || cp == 0x2028 || cp == 0x2029) {
            flush(p);
            m_out.append(cp == 0x85 ? "\\u0085" : (cp == 0x2028 ? "\\u2028" : "\\u2029"));
            p += length;
            run = p;
            continue;
        }
        // A valid sequence stays in the current run and is copied by a later flush.
        p += length;
    }
    // Copies the tail after the last escape, or the whole text if nothing needed changing.
    flush(p);
}

} // namespace Hexling::Core
