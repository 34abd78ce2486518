#pragma once

// Typed reading straight from the parser's events, without building the whole tree.
//
//   bool Json::ReadStreaming(text, limits, value)
//
// Records, sequences, optionals and text-keyed maps are filled as their events arrive;
// every other value (and every plain value) is read by the ordinary tree rules of
// JsonCodec.h from a node built for it alone, so each type reads exactly as it does from a
// whole tree. Where document order could make a difference the tree rules would not (a
// member given twice, a member found only by ignoring case, a member name that matches two
// members) and on every error the reader gives up and returns false, leaving the caller to
// read the text the ordinary way: that path gives the same value or the same error as
// always. Only a successful read has filled `value`; on false it holds a partial read.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/json/JsonCodec.h"
#include "core/json/JsonParse.h"

namespace Hexling::Core::Json {

namespace Streaming {

class Reader;

// How the events of one value are taken for a target of some type.
struct ValueOps {
    bool (*scalar)(Reader&, void* target, nlohmann::json&& node);
    bool (*begin)(Reader&, void* target, bool isObject);
};

template <class T> const ValueOps& OpsFor();

// An open container being filled.
struct Frame {
    enum class Kind { Record, Sequence, Map };
    Kind kind = Kind::Record;
    void* target = nullptr;
    // Record: chooses the member for a key; Sequence: makes the next element; Map: the item.
    bool (*key)(Reader&, Frame&, std::string& key) = nullptr;
    bool (*element)(Reader&, Frame&) = nullptr;
    bool (*close)(Reader&, Frame&) = nullptr;
    std::uint64_t seen = 0;           // records: members already read
    void* pending = nullptr;          // where the next value goes; none: skip it
    const ValueOps* pendingOps = nullptr;
    std::string pendingKey;           // maps: the key of the item being read
    void* item = nullptr;             // maps: the item being read
    std::shared_ptr<void> itemOwner;  // maps: owns the item

    static Frame Open(Kind kind, void* target, bool (*key)(Reader&, Frame&, std::string&),
                      bool (*element)(Reader&, Frame&), bool (*close)(Reader&, Frame&)) {
        Frame frame;
        frame.kind = kind;
        frame.target = target;
        frame.key = key;
        frame.element = element;
        frame.close = close;
        return frame;
    }
};

template <class T> struct IsFieldMember : std::false_type {};
template <class C, class M> struct IsFieldMember<FieldMember<C, M>> : std::true_type {};

template <class T> constexpr bool AllFields() {
    using Members = std::remove_cvref_t<decltype(ZephJsonMembers(static_cast<const T*>(nullptr)))>;
    return []<std::size_t... I>(std::index_sequence<I...>) {
        return (IsFieldMember<std::remove_cvref_t<std::tuple_element_t<I, Members>>>::value && ...) &&
               std::tuple_size_v<Members> <= 64;
    }(std::make_index_sequence<std::tuple_size_v<Members>>{});
}

// Types whose own events are taken one by one; everything else is read from its own node.
template <class T> constexpr bool Streams() {
    if constexpr (HasCustomCodec<T> || PolymorphicRecord<T>) return false;
    else if constexpr (Record<T>) return AllFields<T>();
    else if constexpr (IsOptional<T>::value) return Streams<typename T::value_type>();
    else if constexpr (MapLike<T>) return std::same_as<typename T::key_type, std::string>;
    else if constexpr (SequenceLike<T>) return !std::same_as<typename T::value_type, bool> && !IsStdArray<T>::value;
    else return false;
}

class Reader {
public:
    template <class T> explicit Reader(T& root) : m_rootTarget(&root), m_rootOps(&OpsFor<T>()) {}

    // nlohmann's event interface.
    bool null() { return Scalar(nlohmann::json(nullptr)); }
    bool boolean(bool v) { return Scalar(nlohmann::json(v)); }
    bool number_integer(nlohmann::json::number_integer_t v) { return Scalar(nlohmann::json(v)); }
    bool number_unsigned(nlohmann::json::number_unsigned_t v) { return Scalar(nlohmann::json(v)); }
    bool number_float(nlohmann::json::number_float_t v, const std::string& s) {
        if (m_capture) return m_capture->number_float(v, s) && true;
        return Scalar(nlohmann::json(v));
    }
    bool string(std::string& v) {
        if (m_capture) return m_capture->string(v);
        return Scalar(nlohmann::json(std::move(v)));
    }
    bool binary(nlohmann::json::binary_t&) { return false; }
    bool start_object(std::size_t n) { return Begin(true, n); }
    bool start_array(std::size_t n) { return Begin(false, n); }
    bool end_object() { return End(true); }
    bool end_array() { return End(false); }
    bool key(std::string& k) {
        if (m_capture) return m_capture->key(k);
        if (m_skipDepth > 0) return true;
        Frame& frame = m_frames.back();
        return frame.key(*this, frame, k);
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::json::exception&) { return false; }

    // --- used by the operations ---
    void Push(Frame frame) { m_frames.push_back(std::move(frame)); }
    std::vector<Frame>& frames() { return m_frames; }
    // Reads the next value into the target from its own node, built from its events.
    template <class T> bool Capture(T& target, bool isObject) {
        m_captured = nlohmann::json();
        m_captureStorage.emplace(m_captured);
        m_capture = &*m_captureStorage;
        m_captureDepth = 0;
        m_captureTarget = &target;
        m_captureRead = [](void* t, const nlohmann::json& node) { Json::Read(node, *static_cast<T*>(t)); };
        return BeginCapture(isObject);
    }

private:
    using DomBuilder = nlohmann::detail::json_sax_dom_parser<nlohmann::json>;

    // Where the next value goes: the root, a record member, a sequence element, a map item.
    bool Next(void*& target, const ValueOps*& ops) {
        if (m_frames.empty()) {
            if (m_rootDone) return false;
            m_rootDone = true;
            target = m_rootTarget;
            ops = m_rootOps;
            return true;
        }
        Frame& frame = m_frames.back();
        if (frame.element && !frame.element(*this, frame)) return false;
        target = frame.pending;
        ops = frame.pendingOps;
        return true;
    }
    bool AfterValue() {
        if (m_frames.empty()) return true;
        Frame& frame = m_frames.back();
        if (frame.close) return frame.close(*this, frame);
        return true;
    }

    bool Scalar(nlohmann::json&& node) {
        if (m_capture) return Forward(std::move(node));
        if (m_skipDepth > 0) return true;
        void* target = nullptr;
        const ValueOps* ops = nullptr;
        if (!Next(target, ops)) return false;
        if (target && !ops->scalar(*this, target, std::move(node))) return false;
        return AfterValue();
    }
    bool Forward(nlohmann::json&& node) {
        switch (node.type()) {
        case nlohmann::json::value_t::null: return m_capture->null();
        case nlohmann::json::value_t::boolean: return m_capture->boolean(node.get<bool>());
        case nlohmann::json::value_t::number_integer: return m_capture->number_integer(node.get<std::int64_t>());
        case nlohmann::json::value_t::number_unsigned: return m_capture->number_unsigned(node.get<std::uint64_t>());
        default: return false;
        }
    }
    bool Begin(bool isObject, std::size_t n) {
        if (m_capture) {
            ++m_captureDepth;
            return isObject ? m_capture->start_object(n) : m_capture->start_array(n);
        }
        if (m_skipDepth > 0) {
            ++m_skipDepth;
            return true;
        }
        void* target = nullptr;
        const ValueOps* ops = nullptr;
        if (!Next(target, ops)) return false;
        if (!target) {
            m_skipDepth = 1;
            return true;
        }
        return ops->begin(*this, target, isObject);
    }
    bool BeginCapture(bool isObject) {
        ++m_captureDepth;
        return isObject ? m_capture->start_object(static_cast<std::size_t>(-1))
                        : m_capture->start_array(static_cast<std::size_t>(-1));
    }
    bool End(bool isObject) {
        if (m_capture) {
            if (!(isObject ? m_capture->end_object() : m_capture->end_array())) return false;
            if (--m_captureDepth > 0) return true;
            m_capture = nullptr;
            m_captureStorage.reset();
            m_captureRead(m_captureTarget, m_captured);
            return AfterValue();
        }
        if (m_skipDepth > 0) {
            if (--m_skipDepth == 0) return AfterValue();
            return true;
        }
        if (m_frames.empty()) return false;
        m_frames.pop_back();
        return AfterValue();
    }
    void* m_rootTarget;
    const ValueOps* m_rootOps;
    bool m_rootDone = false;
    std::vector<Frame> m_frames;
    int m_skipDepth = 0;
    DomBuilder* m_capture = nullptr;
    std::optional<DomBuilder> m_captureStorage;
    nlohmann::json m_captured;
    int m_captureDepth = 0;
    void* m_captureTarget = nullptr;
    void (*m_captureRead)(void*, const nlohmann::json&) = nullptr;
};

// --- records --------------------------------------------------------------------------

template <class T> struct RecordOps {
    static const auto& Members() { return MembersOf<T>(); }
    static constexpr std::size_t Count = std::tuple_size_v<std::remove_cvref_t<decltype(ZephJsonMembers(static_cast<const T*>(nullptr)))>>;

    static bool Key(Reader&, Frame& frame, std::string& key) {
        T& obj = *static_cast<T*>(frame.target);
        int exact = -1;
        int folded = 0;
        std::size_t index = 0;
        std::apply([&](const auto&... m) {
            ((m.name == key ? (exact = static_cast<int>(index), 0)
                            : (m.name.size() == key.size() && EqualsIgnoreCase(m.name, key) ? ++folded : 0),
              ++index), ...);
        }, Members());
        if (folded > 0) return false;  // found by ignoring case: document order could matter
        if (exact < 0) {
            frame.pending = nullptr;   // unknown member: skipped
            return true;
        }
        const std::uint64_t bit = std::uint64_t{1} << exact;
        if (frame.seen & bit) return false;  // given twice
        frame.seen |= bit;
        index = 0;
        std::apply([&](const auto&... m) {
            ((index++ == static_cast<std::size_t>(exact)
                  ? (frame.pending = &(obj.*(m.ptr)), frame.pendingOps = &OpsFor<std::remove_cvref_t<decltype(obj.*(m.ptr))>>(), 0)
                  : 0), ...);
        }, Members());
        return true;
    }
    static bool Begin(Reader& reader, T& obj, bool isObject) {
        if (!isObject) return false;
        Frame frame = Frame::Open(Frame::Kind::Record, &obj, &Key, nullptr, nullptr);
        reader.Push(std::move(frame));
        return true;
    }
};

// --- sequences ------------------------------------------------------------------------

template <class T> struct SequenceOps {
    using E = typename T::value_type;
    static bool Element(Reader&, Frame& frame) {
        T& seq = *static_cast<T*>(frame.target);
        frame.pending = &seq.emplace_back();
        frame.pendingOps = &OpsFor<E>();
        return true;
    }
    static bool Begin(Reader& reader, T& seq, bool isObject) {
        if (isObject) return false;
        Frame frame = Frame::Open(Frame::Kind::Sequence, &seq, nullptr, &Element, nullptr);
        reader.Push(std::move(frame));
        return true;
    }
};

// --- text-keyed maps --------------------------------------------------------------------

template <class T> struct MapOps {
    using V = typename T::mapped_type;
    static bool Key(Reader&, Frame& frame, std::string& key) {
        auto* item = static_cast<V*>(frame.item);
        *item = V{};
        frame.pendingKey = std::move(key);
        frame.pending = item;
        frame.pendingOps = &OpsFor<V>();
        return true;
    }
    static bool Close(Reader&, Frame& frame) {
        T& map = *static_cast<T*>(frame.target);
        auto* item = static_cast<V*>(frame.item);
        map.insert_or_assign(std::move(frame.pendingKey), std::move(*item));
        return true;
    }
    static bool Begin(Reader& reader, T& map, bool isObject) {
        if (!isObject) return false;
        Frame frame = Frame::Open(Frame::Kind::Map, &map, &Key, nullptr, &Close);
        auto item = std::make_shared<V>();
        frame.item = item.get();
        frame.itemOwner = std::move(item);
        reader.Push(std::move(frame));
        return true;
    }
};

// --- any value ----------------------------------------------------------------------------

template <class T> bool ReadScalar(Reader&, void* target, nlohmann::json&& node) {
    T& out = *static_cast<T*>(target);
    if constexpr (std::same_as<T, std::string>) {
        if (node.is_string()) {
            out = std::move(node.get_ref<std::string&>());
            return true;
        }
    }
    Json::Read(node, out);
    return true;
}

template <class T> bool BeginValue(Reader& reader, void* target, bool isObject) {
    T& out = *static_cast<T*>(target);
    if constexpr (Streams<T>()) {
        if constexpr (Record<T>) return RecordOps<T>::Begin(reader, out, isObject);
        else if constexpr (IsOptional<T>::value) {
            if (!out) out.emplace();
            return BeginValue<typename T::value_type>(reader, &*out, isObject);
        } else if constexpr (MapLike<T>) return MapOps<T>::Begin(reader, out, isObject);
        else return SequenceOps<T>::Begin(reader, out, isObject);
    } else {
        return reader.Capture(out, isObject);
    }
}

template <class T> const ValueOps& OpsFor() {
    static constexpr ValueOps ops{&ReadScalar<T>, &BeginValue<T>};
    return ops;
}

}  // namespace Streaming

// Whether ReadStreaming can do better than the ordinary read for T.
template <class T> constexpr bool StreamsDirectly = Streaming::Streams<T>();

// Fills `value` from the text's events; false when the caller must read it the ordinary way
// (see the top of this file). Bounds are checked as the ordinary read checks them.
template <class T> bool ReadStreaming(std::string_view text, std::size_t maxBytes, std::size_t maxDepth, T& value) {
    try {
        JsonParse::CheckBounds(text, maxBytes, maxDepth);
        Streaming::Reader reader(value);
        return nlohmann::json::sax_parse(text.begin(), text.end(), &reader);
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace Hexling::Core::Json
