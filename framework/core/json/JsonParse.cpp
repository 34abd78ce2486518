/*
 * Parses JSON text into a tree after checking its size and nesting, and reports parser failures as
 * JsonException. One entry point uses the library's plain parser; the other feeds parser events to
 * a builder that keeps members in text order. The builder holds a stack with one frame per open
 * container: a value goes into the top frame's container, or becomes the root when the stack is
 * empty, and a new container is placed first and then gets its own frame.
 */
#include "core/json/JsonParse.h"

#include <string>
#include <unordered_map>
#include <vector>

#include "core/json/JsonException.h"
#include "engine/resources/Json.h"

namespace Hexling::Core::JsonParse {

void CheckBounds(std::string_view text, std::size_t maxBytes, std::size_t maxDepth) {
    // Size comes first, so the nesting check is only handed text within the byte limit.
    if (text.size() > maxBytes)
        throw JsonException("JSON text of " + std::to_string(text.size()) + " bytes exceeds the limit of " +
                            std::to_string(maxBytes) + " bytes.");
    if (Engine::JsonNestingExceeds(text, maxDepth))
        throw JsonException("The reader's maximum depth of " + std::to_string(maxDepth) + " has been exceeded.");
}

nlohmann::json ParseDocument(std::string_view text, std::size_t maxBytes, std::size_t maxDepth) {
    CheckBounds(text, maxBytes, maxDepth);
    try {
        return nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& e) {
        throw JsonException(std::string("Invalid JSON text: ") + e.what());
    }
}

namespace {

// Builds an ordered tree in linear time. The ordered object type checks for
// duplicates by a linear search on every insert, which turns an object with
// many members into quadratic work; this builder appends directly and keeps
// a name index per large object instead. A repeated member name replaces the
// earlier value in its place (the last one wins).
class OrderedBuilder {
public:
    using Json = nlohmann::ordered_json;
    using Members = std::vector<std::pair<const std::string, Json>>;

    explicit OrderedBuilder(Json& root) : m_root(root) {}

    bool null() { return Add(Json(nullptr)); }
    bool boolean(bool v) { return Add(Json(v)); }
    bool number_integer(Json::number_integer_t v) { return Add(Json(v)); }
    bool number_unsigned(Json::number_unsigned_t v) { return Add(Json(v)); }
    bool number_float(Json::number_float_t v, const std::string&) { return Add(Json(v)); }
    bool string(std::string& v) { return Add(Json(std::move(v))); }
    bool binary(Json::binary_t& v) { return Add(Json::binary(std::move(v))); }
    bool start_object(std::size_t) { return Open(Json::object()); }
    bool start_array(std::size_t) { return Open(Json::array()); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool key(std::string& k) {
        m_stack.back().pendingKey = std::move(k);
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::json::exception& e) {
        // Throws instead of returning false, so a syntax error cannot end as a normal return from
        // sax_parse with a half-built root.
        throw JsonException(std::string("Invalid JSON text: ") + e.what());
    }

private:
    struct Frame {
        // Points into the parent's storage. It stays valid because the parent gains no element
        // until this container is closed and its frame popped.
        Json* node;
        std::string pendingKey;
        // Maps names to positions, not addresses, since growing the member vector moves its
        // elements.
        std::unordered_map<std::string, std::size_t> index;   // built once an object grows large
    };

    static Members& MembersOf(Json& object) { return static_cast<Members&>(object.get_ref<Json::object_t&>()); }

    Json* Place(Json&& value) {
        if (m_stack.empty()) {
            m_root = std::move(value);
            return &m_root;
        }
        Frame& frame = m_stack.back();
        if (frame.node->is_array()) {
            frame.node->get_ref<Json::array_t&>().push_back(std::move(value));
            return &frame.node->get_ref<Json::array_t&>().back();
        }
        Members& members = MembersOf(*frame.node);
        constexpr std::size_t indexFrom = 16;
        if (members.size() >= indexFrom && frame.index.empty())
            for (std::size_t i = 0; i < members.size(); ++i) frame.index.emplace(members[i].first, i);
        if (!frame.index.empty()) {
            // Looks up and registers in one step: with 16 members, a new seventeenth name is
            // recorded at position 16, where the append below puts it. The key is copied here
            // because that append still needs it.
            auto [it, added] = frame.index.emplace(frame.pendingKey, members.size());
            if (!added) {
                members[it->second].second = std::move(value);
                return &members[it->second].second;
            }
        } else {
            for (auto& member : members)
                if (member.first == frame.pendingKey) {
                    // {"a":1,"b":2,"a":3} ends as a = 3, then b = 2.
                    member.second = std::move(value);
                    return &member.second;
                }
        }
        members.emplace_back(std::move(frame.pendingKey), std::move(value));
        return &members.back().second;
    }

    bool Add(Json&& value) {
        Place(std::move(value));
        return true;
    }
    bool Open(Json&& container) {
        Json* placed = Place(std::move(container));
        // Pushed only after placement, because Place reads the top frame, which must still be the
        // parent.
        m_stack.push_back({placed, {}, {}});
        return true;
    }
    bool Close() {
        m_stack.pop_back();
        return true;
    }

    Json& m_root;
    std::vector<Frame> m_stack;
};

} // namespace

nlohmann::ordered_json ParseOrdered(std::string_view text, std::size_t maxBytes, std::size_t maxDepth) {
    CheckBounds(text, maxBytes, maxDepth);
    nlohmann::ordered_json root;
    OrderedBuilder builder(root);
    try {
        nlohmann::ordered_json::sax_parse(text.begin(), text.end(), &builder);
    } catch (const nlohmann::json::exception& e) {
        // The builder's own JsonException is not a library exception, so it passes this catch and
        // is not wrapped twice.
        throw JsonException(std::string("Invalid JSON text: ") + e.what());
    }
    return root;
}

} // namespace Hexling::Core::JsonParse
