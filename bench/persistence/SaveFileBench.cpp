// The cost of the save file: a database of 500 keys (about 1 MB of JSON)
// written to and read from its file form, with and without encryption,
// beside gzip and AES alone over the same bytes.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/text/VuTextTools.h"
#include "core/json/VuUnityJsonSerializer.h"
#include "engine/frame/Runtime.h"
#include "persistence/security/VuCryptography.h"
#include "persistence/security/VuRijndael.h"
#include "persistence/save/VuDiskSaveDestination.h"
#include "persistence/serialization/VuJsonBridge.h"

namespace {

using namespace Hexling::Core;
using namespace Hexling::Core::Serialization;
using Hexling::Unity::Serialization::VuDiskSaveDestination;

// 500 keys whose values are JSON texts of records, as savable systems write them.
std::shared_ptr<VuSaveDatabase> MakeDatabase() {
    auto database = std::make_shared<VuSaveDatabase>();
    for (int key = 0; key < 500; ++key) {
        nlohmann::json records = nlohmann::json::array();
        for (int i = 0; i < 16; ++i) {
            // Records follow from the indexes alone, so every run builds the same data. Key 2 with
            // i = 3 gives n = 62 + 21 = 83: id card_83-3, level 3, power about 11.86, not owned,
            // and the tags cat and team_5.
            const int n = key * 31 + i * 7;
            records.push_back({{"id", "card_" + std::to_string(n % 97) + "-" + std::to_string(i % 5)},
                               {"level", n % 20},
                               {"power", (n % 1000) / 7.0},
                               {"owned", n % 3 == 0},
                               {"tags", {"cat", "team_" + std::to_string(n % 6)}}});
        }
        // The key's own number makes each name unique, as in system3:key28, so no entry replaces
        // another. The records go in as text, so JSON written around them has to escape their
        // quotes.
        database->Set("system" + std::to_string(key % 25) + ":key" + std::to_string(key), records.dump());
    }
    return database;
}

// One environment shared by the benchmarks through S(). The constructor installs the serializer
// ahead of any JSON work and creates the runtime before a destination can be used. The
// uncompressed JSON is kept because the save benchmarks report throughput against its length.
struct Setup {
    Setup() {
        VuTextTools::jsonSerializer = std::make_shared<Hexling::Unity::VuUnityJsonSerializer>();
        root = std::filesystem::temp_directory_path() / ("zeph-bench-save-" + std::to_string(::getpid()));
        Engine::RuntimeOptions options;
        options.persistentDataPath = root / "persistent";
        options.temporaryCachePath = root / "cache";
        options.preferencesFolder = root / "config";
        runtime = std::make_unique<Engine::Runtime>(options);
        database = MakeDatabase();
        json = VuJsonBridge::WriteJson(database->Entries());
        cipher = std::make_shared<Security::VuRijndael>();
        cipher->SetKey(Security::VuBytes(32, 0x5A));   // benchmark material only
        cipher->SetIV(Security::VuBytes(16, 0xA5));
    }
    ~Setup() {
        // The runtime is shut down before its folders are removed; the error code keeps a failed
        // removal from throwing out of a destructor.
        runtime.reset();
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    // Switches both directions together, so data is read back the way it was written. Benchmarks
    // that turn encryption on turn it off again at the end, or the setting would carry over to the
    // next one.
    void Encrypted(bool on) {
        Security::VuCryptography::SetEncryptor(on ? cipher : nullptr);
        Security::VuCryptography::SetDecryptor(on ? cipher : nullptr);
    }
    std::filesystem::path root;
    std::unique_ptr<Engine::Runtime> runtime;
    std::shared_ptr<VuSaveDatabase> database;
    std::string json;
    std::shared_ptr<Security::VuRijndael> cipher;
};

// Built on the first call and destroyed when the program exits, so the database is made once and
// references into it stay valid between benchmarks.
Setup& S() {
    static Setup setup;
    return setup;
}

void BM_EncodeSave(benchmark::State& state) {
    S().Encrypted(state.range(0) != 0);
    for (auto _ : state) benchmark::DoNotOptimize(VuDiskSaveDestination::EncodeSave(*S().database));
    // The rate counts JSON bytes, not encoded bytes, so runs with and without encryption can be
    // compared directly.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * S().json.size()));
    state.counters["json_bytes"] = static_cast<double>(S().json.size());
    S().Encrypted(false);
}
BENCHMARK(BM_EncodeSave)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_DecodeSave(benchmark::State& state) {
    S().Encrypted(state.range(0) != 0);
    // Encoded under the same encryption setting that the loop decodes with; changing the setting
    // in between would leave DecodeSave without the matching decryptor.
    const std::string text = VuDiskSaveDestination::EncodeSave(*S().database);
    for (auto _ : state) benchmark::DoNotOptimize(VuDiskSaveDestination::DecodeSave(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * S().json.size()));
    state.counters["file_bytes"] = static_cast<double>(text.size());
    S().Encrypted(false);
}
BENCHMARK(BM_DecodeSave)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The whole destination: serialize, compress, encrypt, atomic write (no read-back check).
void BM_DiskSaveAndLoad(benchmark::State& state) {
    S().Encrypted(state.range(0) != 0);
    VuDiskSaveDestination destination;
    destination.validateSave = false;
    for (auto _ : state) {
        destination.Save(VuSaveContainer{S().database, nullptr});
        benchmark::DoNotOptimize(destination.Load());
    }
    // Each pass is a write and a read, yet the bytes are counted once, so the rate is for the
    // round trip.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * S().json.size()));
    S().Encrypted(false);
}
BENCHMARK(BM_DiskSaveAndLoad)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_GzipAlone(benchmark::State& state) {
    // A view of the shared string, not a copy; it stays valid because nothing changes json after
    // set-up.
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(S().json.data()), S().json.size());
    for (auto _ : state) benchmark::DoNotOptimize(VuTextTools::GzipCompress(bytes));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * S().json.size()));
}
BENCHMARK(BM_GzipAlone)->Unit(benchmark::kMillisecond);

void BM_GunzipAlone(benchmark::State& state) {
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(S().json.data()), S().json.size());
    const auto packed = VuTextTools::GzipCompress(bytes);
    for (auto _ : state) benchmark::DoNotOptimize(VuTextTools::GzipDecompress(packed));
    // Counted by the size after unpacking, so the figure compares with BM_GzipAlone.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * S().json.size()));
}
BENCHMARK(BM_GunzipAlone)->Unit(benchmark::kMillisecond);

void BM_AesAlone(benchmark::State& state) {
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(S().json.data()), S().json.size());
    // The cipher gets gzip output turned into base64, 4 characters for every 3 bytes, so its input
    // differs in size from the JSON and the rate below uses plain.size().
    const std::string zipped = VuTextTools::ToBase64(VuTextTools::GzipCompress(bytes));
    const Security::VuBytes plain(zipped.begin(), zipped.end());
    for (auto _ : state) {
        auto cipherBytes = S().cipher->Encrypt(plain);
        benchmark::DoNotOptimize(S().cipher->Decrypt(cipherBytes));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * plain.size()));
}
BENCHMARK(BM_AesAlone)->Unit(benchmark::kMillisecond);

void BM_JsonAlone(benchmark::State& state) {
    for (auto _ : state) {
        // Writing and parsing are timed together, while the bytes count once.
        auto text = VuJsonBridge::WriteJson(S().database->Entries());
        benchmark::DoNotOptimize(VuJsonBridge::ReadJson(text));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * S().json.size()));
}
BENCHMARK(BM_JsonAlone)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
