// Time span texts ([-][d.]hh:mm:ss[.fffffff]): TryParse never throws, Parse throws only
// std::invalid_argument and agrees with it, and a span's text reads back to the same span.
// seeds: tests/fuzz/seeds/time_span/*

#include <stdexcept>

#include "core/base/TimeSpan.h"
#include "tests/fuzz/FuzzSupport.h"

using Hexling::Core::TimeSpan;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = Fuzz::AsText(data, size);
    std::optional<TimeSpan> parsed;
    Fuzz::NeverThrows("TimeSpan::TryParse", [&] { parsed = TimeSpan::TryParse(text); });
    bool parseAccepted = false;
    Fuzz::ThrowsOnly<std::invalid_argument>("TimeSpan::Parse", [&] {
        const TimeSpan strict = TimeSpan::Parse(text);
        parseAccepted = true;
        Fuzz::Check(parsed && *parsed == strict, "TimeSpan::Parse and TimeSpan::TryParse disagree");
    });
    Fuzz::Check(parseAccepted == parsed.has_value(), "TimeSpan::Parse and TimeSpan::TryParse disagree on what they accept");
    if (!parsed) return 0;
    const std::string written = parsed->ToString();
    Fuzz::Check(TimeSpan::TryParse(written) == parsed, "a time span's text does not read back to it", written);
    return 0;
}
