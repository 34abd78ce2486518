// Content delivery against a loopback bucket of 500 small files: the first start, which
// downloads everything into the cache, and a warm start that finds everything cached.
// The reference is a plain loop of the same 500 GETs with one keep-alive client.

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "content/cache/VuSideloadingCache.h"
#include "content/net/EngineContentHttp.h"
#include "content/sideloader/VuSideloader.h"
#include "content/tool/ContentBuilder.h"
#include "core/base/HexlingConstants.h"
#include "core/json/VuUnityJsonSerializer.h"
#include "core/text/VuTextTools.h"
#include "engine/frame/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace {

using namespace Pemble::Unity::Sideloading;
namespace fs = std::filesystem;

// A single process-wide Bucket writes the source files, builds them into a content bucket and
// serves that over HTTP from its own thread. Each Start sets up a fresh engine runtime over a
// persistent folder, and its Run steps frames until first the cache module and then the sideloader
// are done. Whether a start is cold or warm depends on whether its folder was filled before. The
// installed HTTP client is process-wide and a Start's destructor removes it, so one Start must be
// gone before the next is made.
constexpr int kFiles = 500;

// The constructor's order matters: the source files must exist before Build, and the built folder
// before the server mounts it. The server thread captures this, so a Bucket has to stay where it
// was constructed.
struct Bucket {
    Bucket() {
        Hexling::Core::VuTextTools::jsonSerializer = std::make_shared<Hexling::Unity::VuUnityJsonSerializer>();
        Hexling::Core::HexlingConstants::SetGameVersion(Hexling::Core::Version("1.0.0"));
        root = fs::temp_directory_path() / ("zeph-bench-content-" + std::to_string(::getpid()));
        const fs::path assets = root / "assets" / "Resources" / "Bench";
        fs::create_directories(assets);
        // The temporary stream closes at the end of the statement, so each file is complete on
        // disk before Build reads the folder. File7.txt gets 19 characters of text and 200 of
        // padding, 219 bytes.
        for (int i = 0; i < kFiles; ++i)
            std::ofstream(assets / ("File" + std::to_string(i) + ".txt")) << "small file number " << i << std::string(200, 'x');
        ContentBuilder::Options options;
        options.sourceFolder = root / "assets" / "Resources";
        options.outputFolder = root / "bucket";
        options.appVersion = "1.0.0";
        // Has to agree with the sideloader's paths in Run and with the URL in the plain loop,
        // where File7 is /content/GAME/1.0.0/live/Bench/File7.txt.
        options.urlPattern = "http://{hostname}/{bucket}/GAME/{appVersion}/{endpoint}/{id}{extension}";
        ContentBuilder::Build(options);
        server.set_mount_point("/content", (root / "bucket").string());
        server.set_tcp_nodelay(true);
        // Binding on this thread means port is known before the server thread starts; the system
        // picks a free one, so no fixed port can clash.
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::yield();
    }
    ~Bucket() {
        // stop() makes listen_after_bind return; without it join() would wait for ever, and
        // destroying the thread unjoined would terminate the program.
        server.stop();
        thread.join();
        std::error_code ignored;
        // The error_code overload reports a failed removal instead of throwing out of the
        // destructor. The benchmarks' persistent folders lie under root as well and go with it.
        fs::remove_all(root, ignored);
    }
    fs::path root;
    httplib::Server server;
    int port = 0;
    std::thread thread;
};

Bucket& SharedBucket() {
    // Built on the first call and destroyed at program exit. Each benchmark calls this before its
    // timing loop, which keeps the building out of the measurement.
    static Bucket bucket;
    return bucket;
}

// One start of the content modules on a fresh runtime over the given persistent folder.
struct Start {
    explicit Start(const fs::path& persistent) {
        Engine::RuntimeOptions options;
        options.clock = Engine::ClockMode::RealTime;
        options.persistentDataPath = persistent;
        options.temporaryCachePath = persistent / "tmp";
        options.preferencesFolder = persistent / "config";
        options.resourcesFolder = SharedBucket().root / "no-resources";
        runtime = std::make_unique<Engine::Runtime>(options);
        Engine::SceneManager::RegisterScene("Bench", [](Engine::Scene) {});
        Engine::SceneManager::LoadScene("Bench");
        runtime->Step();
        VuContentHttp::Install(std::make_shared<EngineContentHttp>());
    }
    // The client and the cache are taken down while the runtime still exists; the runtime goes
    // last. The Exists check covers a Start whose Run was never called.
    ~Start() {
        VuContentHttp::Install(nullptr);
        if (VuSideloadingCache::Exists()) VuSideloadingCache::Dump();
        runtime.reset();
    }
    // Loads the cache and runs the sideloader to its end; the cache's database writes.
    int Run() {
        auto cache = VuSideloadingCache::Create();
        Hexling::Core::LoadModuleContext cacheContext;
        // The cache is loaded to its end before the sideloader is created. Nothing advances the
        // routine but the Step calls below.
        auto cacheLoad = runtime->StartRoutine(cache->LoadModule(cacheContext));
        while (cacheLoad.isRunning()) runtime->Step();
        auto* sideloader = Engine::SceneObject::Create("Sideloader")->AddComponent<VuSideloader>();
        // Host with port, and the bucket name, which must match the server's /content mount point.
        sideloader->selfServeSources = {{"127.0.0.1:" + std::to_string(SharedBucket().port), "content"}};
        sideloader->endpointRoutingPath = "http://{hostname}/{bucket}/GAME/{appVersion}/endpointRouting.json?t={random}";
        sideloader->primaryCataloguePath = "http://{hostname}/{bucket}/GAME/{appVersion}/{endpoint}/primaryCatalogue.json?t={random}";
        Hexling::Core::LoadModuleContext context;
        // The load routine can end while files are still being fetched, so the loop below waits
        // for both conditions.
        auto load = sideloader->StartCoroutine(sideloader->LoadModule(context));
        while (load.isRunning() || sideloader->isDownloadingFiles()) runtime->Step();
        stored = static_cast<int>(cache->StoredAssetMetaDatas().size());
        return cache->databaseWrites();
    }
    std::unique_ptr<Engine::Runtime> runtime;
    int stored = 0;
};

void BM_FirstDownload(benchmark::State& state) {
    auto& bucket = SharedBucket();
    int writes = 0;
    int round = 0;
    for (auto _ : state) {
        // A new folder for each iteration of this loop, so no iteration finds the files of the one
        // before it.
        const fs::path persistent = bucket.root / ("first-" + std::to_string(round++));
        Start start(persistent);
        writes = start.Run();
        if (start.stored != kFiles) state.SkipWithError("not every file was downloaded");
        // Only the deletion is left out of the time. The destructor of start runs after
        // ResumeTiming, so the teardown is measured along with the start.
        state.PauseTiming();
        std::error_code ignored;
        fs::remove_all(persistent, ignored);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
    state.counters["files_per_s"] = benchmark::Counter(static_cast<double>(state.iterations() * kFiles), benchmark::Counter::kIsRate);
    state.counters["db_writes"] = writes;
}
// Wall-clock time is used because much of the work is waiting for the server, which the CPU time
// of this thread would not show.
BENCHMARK(BM_FirstDownload)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WarmStart(benchmark::State& state) {
    auto& bucket = SharedBucket();
    const fs::path persistent = bucket.root / "warm";
    {
        // The inner scope destroys this Start, with its runtime and cache, before the first timed
        // one opens the same folder.
        Start fill(persistent);
        fill.Run();
    }
    int writes = 0;
    for (auto _ : state) {
        Start start(persistent);
        writes = start.Run();
    }
    state.counters["db_writes"] = writes;
}
BENCHMARK(BM_WarmStart)->Unit(benchmark::kMillisecond)->UseRealTime();

// The reference: the same 500 files fetched one after another by a keep-alive client.
void BM_PlainLoopReference(benchmark::State& state) {
    auto& bucket = SharedBucket();
    // Created outside the loop so that its connection can be reused across requests and
    // iterations.
    httplib::Client client("127.0.0.1", bucket.port);
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);
    for (auto _ : state) {
        for (int i = 0; i < kFiles; ++i) {
            auto answer = client.Get("/content/GAME/1.0.0/live/Bench/File" + std::to_string(i) + ".txt");
            benchmark::DoNotOptimize(answer);
        }
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
    state.counters["files_per_s"] = benchmark::Counter(static_cast<double>(state.iterations() * kFiles), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlainLoopReference)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
