// Version texts ("2.5.2", "1,2"): reading never throws and a version's text reads back
// to the same version.
// seeds: tests/fuzz/seeds/version/*

#include "core/base/Version.h"
#include "tests/fuzz/FuzzSupport.h"

using Hexling::Core::Version;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = Fuzz::AsText(data, size);
    Version version;
    Fuzz::NeverThrows("reading a version", [&] { version = Version(text); });
    const std::string written = version.AsString();
    Fuzz::Check(Version(written) == version, "a version's text does not read back to it", written);
    Fuzz::Check(Version(version.ToString("x.y.z.w")) == version, "the x.y.z.w form does not read back", written);
    return 0;
}
