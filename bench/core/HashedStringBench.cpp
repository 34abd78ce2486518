// Hashing identifiers: the cached-hash constructor and the bare hash function over a
// 32-character identifier, against std::hash of the same text for scale.

#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <unordered_map>

#include "core/base/HashedString.h"

using Hexling::Core::HashedString;

namespace {

// Measures the hash function, the constructor and a map lookup of HashedString separately, so a
// change in one can be told from the others. The fixed-length benchmarks share this identifier.
const std::string kIdentifier = "card_paragon_whiskers_fusion_l03";  // 32 characters
// The literal's size includes its terminator, hence 33. The byte count of 32 below relies on this
// length, so both copies of the text must change together.
static_assert(sizeof("card_paragon_whiskers_fusion_l03") == 33);

void BM_StringToUInt32Chars(benchmark::State& state) {
    std::string text = kIdentifier;
    for (auto _ : state) {
        // Makes the compiler assume the text may have changed, so it cannot hash once and reuse
        // the result.
        benchmark::DoNotOptimize(text.data());
        benchmark::DoNotOptimize(HashedString::StringToUInt(text));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 32);
}
BENCHMARK(BM_StringToUInt32Chars);

void BM_ConstructHashedString32Chars(benchmark::State& state) {
    for (auto _ : state) {
        HashedString value(kIdentifier);
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_ConstructHashedString32Chars);

void BM_NonAsciiIdentifier(benchmark::State& state) {
    // 34 bytes of UTF-8 with two-byte and four-byte sequences among the ASCII, so its time is not
    // for the same length as the 32-character cases.
    const std::string text = "carte_\xC3\xA9t\xC3\xA9_\xF0\x9F\x98\xBA_paragon_fusion_l3";
    for (auto _ : state) {
        benchmark::DoNotOptimize(text.data());
        benchmark::DoNotOptimize(HashedString::StringToUInt(text));
    }
}
BENCHMARK(BM_NonAsciiIdentifier);

void BM_StdHash32Chars(benchmark::State& state) {
    std::string text = kIdentifier;
    for (auto _ : state) {
        benchmark::DoNotOptimize(text.data());
        benchmark::DoNotOptimize(std::hash<std::string>{}(text));
    }
}
BENCHMARK(BM_StdHash32Chars);

void BM_LookupByHashedString(benchmark::State& state) {
    std::unordered_map<HashedString, int> table;
    for (int i = 0; i < 1000; ++i) table[HashedString("card_" + std::to_string(i))] = i;
    // Built outside the loop, so only the find is timed. The key is in the table, with value 500,
    // so each lookup is a hit.
    const HashedString key("card_500");
    for (auto _ : state) benchmark::DoNotOptimize(table.find(key));
}
BENCHMARK(BM_LookupByHashedString);

}  // namespace

BENCHMARK_MAIN();
