/*
 * Keeps a duration or date-time in step with its text and its readable label. The text is what
 * gets stored: reading parses it back into the value and rebuilds the label, while the JSON
 * writers format the value directly. A failed parse is recorded in a flag rather than thrown.
 */
#include "rules/time/UnityTimeValues.h"

#include <cmath>
#include <cstdio>

namespace Hexling::Unity {

using Hexling::Core::DateTime;
using Hexling::Core::TimeSpan;

// ---- UnityTimeSpan ----

UnityTimeSpan::UnityTimeSpan(TimeSpan value)
    : m_timeSpan(value), m_timeSpanEncoded(value.ToString()), m_isEncodingValid(true), m_previewLabel(GetPreviewLabel(value)) {}

void UnityTimeSpan::OnBeforeSerialize() { m_timeSpanEncoded = m_timeSpan.ToString(); }

// The label is rebuilt last because it is made from the freshly parsed value. A text that fails to
// parse stays in m_timeSpanEncoded until OnBeforeSerialize overwrites it with the text of zero.
void UnityTimeSpan::OnAfterDeserialize() {
    const auto parsed = TimeSpan::TryParse(m_timeSpanEncoded);
    m_isEncodingValid = parsed.has_value();
    m_timeSpan = parsed.value_or(TimeSpan::Zero());
    m_previewLabel = GetPreviewLabel(m_timeSpan);
}

// The tests on totals keep the smaller units in place once a larger one is shown: 1 day and 5
// minutes reads "1d 0h 5m 0.0000s", not "1d 5m 0.0000s".
std::string UnityTimeSpan::GetPreviewLabel(TimeSpan timeSpan) {
    std::string label;
    const double totalDays = timeSpan.TotalDays();
    if (totalDays >= 1) label += std::to_string(static_cast<long long>(std::nearbyint(totalDays))) + "d ";
    if (timeSpan.Hours() > 0 || totalDays >= 1) label += std::to_string(timeSpan.Hours()) + "h ";
    if (timeSpan.Minutes() > 0 || timeSpan.TotalMinutes() >= 1) label += std::to_string(timeSpan.Minutes()) + "m ";
    char millis[16];
    std::snprintf(millis, sizeof millis, "%04d", timeSpan.Milliseconds());
    label += std::to_string(timeSpan.Seconds()) + "." + millis + "s";
    return label;
}

// ---- UnityDateTime ----

UnityDateTime::UnityDateTime(DateTime value)
    : m_dateTime(value), m_dateTimeEncoded(value.ToString()), m_isEncodingValid(true), m_previewLabel(GetPreviewLabel(value)) {}

void UnityDateTime::OnBeforeSerialize() { m_dateTimeEncoded = m_dateTime.ToString(); }

void UnityDateTime::OnAfterDeserialize() {
    const auto parsed = DateTime::TryParse(m_dateTimeEncoded);
    m_isEncodingValid = parsed.has_value();
    m_dateTime = parsed.value_or(DateTime::None());
    m_previewLabel = GetPreviewLabel(m_dateTime);
}

// Fixed English name tables keep the label independent of the device's locale. Month() counts from
// 1 and the table from 0, hence the subtraction.
std::string UnityDateTime::GetPreviewLabel(DateTime dateTime) {
    static const char* const kDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    static const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                          "July",    "August",   "September", "October", "November", "December"};
    char text[96];
    std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d", kDays[static_cast<int>(dateTime.DayOfWeek())],
                  dateTime.Day(), kMonths[dateTime.Month() - 1], dateTime.Year(), dateTime.Hour(), dateTime.Minute(),
                  dateTime.Second());
    return text;
}

}  // namespace Hexling::Unity

// Formats the value itself, so the output is right even when OnBeforeSerialize has not refreshed
// m_timeSpanEncoded.
void Hexling::Core::Json::Codec<Hexling::Unity::UnityTimeSpan>::Write(JsonWriter& w, const Hexling::Unity::UnityTimeSpan& value) {
    w.String(value.m_timeSpan.ToString());
}

void Hexling::Core::Json::Codec<Hexling::Unity::UnityDateTime>::Write(JsonWriter& w, const Hexling::Unity::UnityDateTime& value) {
    w.String(value.m_dateTime.ToString());
}
