// Serialising and parsing a record of 20 mixed members, alone and as a list
// of 10,000, against nlohmann::json dumping and parsing the same document.

#include <benchmark/benchmark.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/json/IJsonSerializer.h"
#include "core/json/VuUnityJsonSerializer.h"

using namespace Hexling::Core;

namespace {

// MakeRecord fills a Mixed deterministically from an index, and each benchmark works on record 7
// or on the list of records 0 to 9999. The nlohmann benchmarks take their input from our
// serializer's output, so both sides handle the same content. Input is prepared before the timing
// loop in every case, leaving only the conversion to be measured.
enum class Tier { Bronze, Silver, Gold };

struct Inner {
    int x = 0;
    std::string label;
    ZEPH_JSON_FIELDS(Inner, x, label)
};

// The members cover numbers, text, an enum, containers, optionals, a nested record and the core
// value types. The macro repeats their names, so a member added, renamed or removed here must be
// changed in its list too.
struct Mixed {
    int id = 0;
    long long big = 0;
    double ratio = 0;
    float scale = 0;
    bool active = false;
    std::string name;
    std::string description;
    Tier tier = Tier::Bronze;
    std::vector<int> levels;
    std::map<std::string, int> counts;
    std::optional<std::string> note;
    std::optional<int> missing;
    HashedString currency;
    DateTime created;
    TimeSpan duration;
    Guid guid;
    Inner inner;
    std::vector<std::string> tags;
    unsigned flags = 0;
    double price = 0;
    ZEPH_JSON_FIELDS(Mixed, id, big, ratio, scale, active, name, description, tier, levels, counts, note, missing,
                     currency, created, duration, guid, inner, tags, flags, price)
};

// The same index gives the same record. For i = 7, big is 1234567890130, ratio about 0.95, active
// false, tier Silver (7 % 3 = 1) and the soft count 107.
Mixed MakeRecord(int i) {
    Mixed m;
    m.id = i;
    m.big = 1234567890123LL + i;
    m.ratio = 0.1 * i + 0.25;
    m.scale = 1.5f + static_cast<float>(i) * 0.01f;
    m.active = i % 2 == 0;
    m.name = "card_" + std::to_string(i);
    // The quotation marks force escaping when writing and unescaping when reading.
    m.description = "A cat with a \"hat\" and nine lives";
    m.tier = static_cast<Tier>(i % 3);
    m.levels = {1, 2, 3, 4, 5};
    m.counts = {{"soft", 100 + i}, {"hard", 5}};
    // note is set while missing is left empty, so a record has an optional in both states.
    m.note = "note";
    m.currency = HashedString("Soft");
    m.created = DateTime(2024, 3, 4, 5, 6, 7, 8, DateTimeKind::Utc);
    m.duration = TimeSpan(0, 1, 30, 0, 0);
    m.guid = Guid::Parse("0f8fad5b-d9cb-469f-a165-70867728950e");
    m.inner = {i, "inner"};
    m.tags = {"a", "bb", "ccc"};
    m.flags = 0xF0u;
    m.price = 99.99;
    return m;
}

const Hexling::Unity::VuUnityJsonSerializer& Serializer() {
    // Constructed on the first call and shared by all benchmarks afterwards.
    static const Hexling::Unity::VuUnityJsonSerializer serializer;
    return serializer;
}

void BM_Serialize_Record(benchmark::State& state) {
    const Mixed record = MakeRecord(7);
    for (auto _ : state) benchmark::DoNotOptimize(Serializer().Serialize(record));
}
BENCHMARK(BM_Serialize_Record);

void BM_NlohmannDump_Record(benchmark::State& state) {
    // Parsing happens once, outside the loop, so only dump() is timed. It walks a generic document
    // whose object keys nlohmann keeps sorted, not the typed members of Mixed.
    const nlohmann::json document = nlohmann::json::parse(Serializer().Serialize(MakeRecord(7)));
    for (auto _ : state) benchmark::DoNotOptimize(document.dump());
}
BENCHMARK(BM_NlohmannDump_Record);

void BM_Deserialize_Record(benchmark::State& state) {
    const std::string text = Serializer().Serialize(MakeRecord(7));
    for (auto _ : state) benchmark::DoNotOptimize(Serializer().Deserialize<Mixed>(text));
}
BENCHMARK(BM_Deserialize_Record);

void BM_NlohmannParse_Record(benchmark::State& state) {
    const std::string text = Serializer().Serialize(MakeRecord(7));
    // Builds a generic document and stops there; no Mixed is filled, unlike in
    // BM_Deserialize_Record, so the two do not do equal work.
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(text));
}
BENCHMARK(BM_NlohmannParse_Record);

std::vector<Mixed> MakeList() {
    std::vector<Mixed> list;
    list.reserve(10000);
    for (int i = 0; i < 10000; ++i) list.push_back(MakeRecord(i));
    return list;
}

void BM_Serialize_List10k(benchmark::State& state) {
    const auto list = MakeList();
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto text = Serializer().Serialize(list);
        // Overwritten each time, which is enough because the same list gives the same length. The
        // total below is this size times the iterations.
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes * state.iterations()));
}
BENCHMARK(BM_Serialize_List10k)->Unit(benchmark::kMillisecond);

void BM_NlohmannDump_List10k(benchmark::State& state) {
    const nlohmann::json document = nlohmann::json::parse(Serializer().Serialize(MakeList()));
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto text = document.dump();
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes * state.iterations()));
}
BENCHMARK(BM_NlohmannDump_List10k)->Unit(benchmark::kMillisecond);

void BM_Deserialize_List10k(benchmark::State& state) {
    const std::string text = Serializer().Serialize(MakeList());
    // The resulting vector is destroyed within the iteration, so freeing 10,000 records is part of
    // the time.
    for (auto _ : state) benchmark::DoNotOptimize(Serializer().Deserialize<std::vector<Mixed>>(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(text.size() * state.iterations()));
}
BENCHMARK(BM_Deserialize_List10k)->Unit(benchmark::kMillisecond);

void BM_NlohmannParse_List10k(benchmark::State& state) {
    const std::string text = Serializer().Serialize(MakeList());
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(text.size() * state.iterations()));
}
BENCHMARK(BM_NlohmannParse_List10k)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
