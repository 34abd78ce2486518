// The text formatter: a composite pattern from outside (a localized text, a tuning value)
// filled from arguments of every kind throws only FormatException, and so does a number
// format text; the invariant shortest form of a number reads back to the same number.
// seeds: tests/fuzz/seeds/text_format/*

#include <charconv>
#include <cmath>
#include <cstring>

#include "core/base/TextFormat.h"
#include "tests/fuzz/FuzzSupport.h"

using Hexling::Core::FormatArg;
using Hexling::Core::FormatException;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = Fuzz::AsText(data, size);
    const FormatArg arguments[] = {FormatArg(42), FormatArg(-1.5), FormatArg(std::string("cat")), FormatArg(true),
                                   FormatArg(1234567.891f), FormatArg(std::uint64_t{18446744073709551615ull}), FormatArg()};
    Fuzz::ThrowsOnly<FormatException>("filling a pattern", [&] {
        (void)Hexling::Core::FormatText(text, arguments);
    });
    Fuzz::ThrowsOnly<FormatException>("a number format", [&] {
        (void)Hexling::Core::FormatNumber(-1234.5678, text);
        (void)Hexling::Core::FormatNumber(std::int64_t{-9223372036854775807 - 1}, text);
        (void)Hexling::Core::FormatNumber(std::uint64_t{12345}, text);
        (void)Hexling::Core::FormatNumber(0.1f, text);
    });
    if (size >= sizeof(double)) {
        double value = 0;
        std::memcpy(&value, data, sizeof value);
        if (std::isfinite(value)) {
            const std::string written = Hexling::Core::FormatNumber(value, "R");
            double back = 0;
            const auto result = std::from_chars(written.data(), written.data() + written.size(), back);
            Fuzz::Check(result.ec == std::errc() && back == value, "the round-trip number form does not read back", written);
        }
    }
    return 0;
}
