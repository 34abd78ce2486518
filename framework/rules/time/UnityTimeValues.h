#pragma once

// UnityTimeSpan and UnityDateTime: the authored forms in which time-restriction assets hold
// durations and date-times. The value travels as text (a duration as [-][d.]hh:mm:ss[.fffffff],
// a date-time in the invariant ISO-8601 form), so assets read the same on every device;
// a text that does not parse reads as the empty value and marks the encoding invalid.
// Plain values.

#include <string>

#include "core/json/JsonCodec.h"
#include "core/base/DateTime.h"
#include "core/base/TimeSpan.h"

namespace Hexling::Unity {

struct UnityTimeSpan {
    Hexling::Core::TimeSpan m_timeSpan;  // the value
    std::string m_timeSpanEncoded;       // the value as text, written with the asset
    bool m_isEncodingValid = false;      // whether the text parsed when last read
    std::string m_previewLabel;          // readable label of the value

    UnityTimeSpan() = default;
    UnityTimeSpan(Hexling::Core::TimeSpan value);  // sets all four fields
    operator Hexling::Core::TimeSpan() const { return m_timeSpan; }

    void OnBeforeSerialize();  // refreshes the text from the value
    void OnAfterDeserialize(); // parses the text back (empty value when it fails) and rebuilds the label

    // "1d 2h 3m 4.0500s": days (rounded) when at least one, hours and minutes when present,
    // then seconds and milliseconds (four digits).
    static std::string GetPreviewLabel(Hexling::Core::TimeSpan timeSpan);
};

struct UnityDateTime {
    Hexling::Core::DateTime m_dateTime;  // the value
    std::string m_dateTimeEncoded;       // the value as invariant ISO-8601 text
    bool m_isEncodingValid = false;
    std::string m_previewLabel;          // e.g. "Saturday, 04 January 2020 00:00:00"

    UnityDateTime() = default;
    UnityDateTime(Hexling::Core::DateTime value);
    operator Hexling::Core::DateTime() const { return m_dateTime; }

    void OnBeforeSerialize();
    void OnAfterDeserialize();
    static std::string GetPreviewLabel(Hexling::Core::DateTime dateTime);
};

}  // namespace Hexling::Unity

// In JSON both are their text; any other token reads as the empty, invalid value.
template <>
struct Hexling::Core::Json::Codec<Hexling::Unity::UnityTimeSpan> {
    static void Write(JsonWriter& w, const Hexling::Unity::UnityTimeSpan& value);
    template <class J>
    static void Read(const J& node, Hexling::Unity::UnityTimeSpan& out) {
        out = {};
        if (node.is_string()) out.m_timeSpanEncoded = node.template get<std::string>();
        out.OnAfterDeserialize();
    }
};

template <>
struct Hexling::Core::Json::Codec<Hexling::Unity::UnityDateTime> {
    static void Write(JsonWriter& w, const Hexling::Unity::UnityDateTime& value);
    template <class J>
    static void Read(const J& node, Hexling::Unity::UnityDateTime& out) {
        out = {};
        if (node.is_string()) out.m_dateTimeEncoded = node.template get<std::string>();
        out.OnAfterDeserialize();
    }
};
