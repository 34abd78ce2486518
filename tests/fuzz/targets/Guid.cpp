// GUID texts: TryParse never throws, Parse throws only std::invalid_argument and agrees
// with TryParse, and both written forms read back to the same GUID.
// seeds: tests/fuzz/seeds/guid/*

#include <stdexcept>

#include "core/base/Guid.h"
#include "tests/fuzz/FuzzSupport.h"

using Hexling::Core::Guid;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = Fuzz::AsText(data, size);
    std::optional<Guid> parsed;
    Fuzz::NeverThrows("Guid::TryParse", [&] { parsed = Guid::TryParse(text); });
    bool parseAccepted = false;
    Fuzz::ThrowsOnly<std::invalid_argument>("Guid::Parse", [&] {
        const Guid strict = Guid::Parse(text);
        parseAccepted = true;
        Fuzz::Check(parsed && *parsed == strict, "Guid::Parse and Guid::TryParse disagree");
    });
    Fuzz::Check(parseAccepted == parsed.has_value(), "Guid::Parse and Guid::TryParse disagree on what they accept");
    if (!parsed) return 0;
    const std::string dashed = parsed->ToString();
    Fuzz::Check(dashed.size() == 36 && Guid::TryParse(dashed) == parsed, "a GUID's text does not read back to it", dashed);
    Fuzz::Check(Guid::TryParse(parsed->ToStringN()) == parsed, "a GUID's 32-digit text does not read back to it", dashed);
    return 0;
}
