// Calls through the backend library to the embedded server on loopback: a
// small call, and a 200 KB user-data upload and download. The reference is the
// same small call made with a plain blocking HTTP client (no engine, no
// dispatch queue), so the ratio is what the library's transport costs.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <filesystem>
#include <thread>

#include "engine/frame/Runtime.h"
#include "server/LocalBackendServer.h"
#include "services/backend/PlayFabClientAPI.h"
#include "services/backend/PlayFabHttp.h"
#include "services/backend/PlayFabSettings.h"

namespace {

struct Backend {
    std::filesystem::path folder = std::filesystem::temp_directory_path() / ("zeph-bench-backend-" + std::to_string(::getpid()));
    std::unique_ptr<Engine::Runtime> runtime;
    std::unique_ptr<Zeph::Server::LocalBackendServer> server;
    std::string ticket;

    Backend() {
        std::filesystem::create_directories(folder);
        Engine::RuntimeOptions options;
        options.persistentDataPath = folder / "data";
        options.temporaryCachePath = folder / "cache";
        options.preferencesFolder = folder / "config";
        runtime = std::make_unique<Engine::Runtime>(options);
        Zeph::Server::ServerOptions serverOptions;
        serverOptions.databasePath = folder / "server.db";
        server = std::make_unique<Zeph::Server::LocalBackendServer>(serverOptions);
        server->Start();
        PlayFab::PlayFabSettings::ServerUrl = server->url();
        PlayFab::PlayFabClientAPI::LoginWithCustomID({"ZEPH", "bench", true}, [this](const auto& r) { ticket = r.SessionTicket; }, {});
        Wait([this] { return !ticket.empty(); });
        PlayFab::PlayFabSettings::ClientSessionTicket = ticket;
    }
    ~Backend() {
        PlayFab::PlayFabHttp::Shutdown();
        server.reset();
        runtime.reset();
        std::filesystem::remove_all(folder);
    }
    void Wait(const std::function<bool()>& done) {
        while (!done()) {
            runtime->Step();
            if (!done()) std::this_thread::yield();
        }
    }
};

Backend& backend() {
    static Backend instance;
    return instance;
}

void BM_SmallCallThroughTheLibrary(benchmark::State& state) {
    auto& b = backend();
    for (auto _ : state) {
        bool answered = false;
        PlayFab::PlayFabClientAPI::GetTime({}, [&](const auto&) { answered = true; }, [&](const auto&) { answered = true; });
        b.Wait([&] { return answered; });
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SmallCallThroughTheLibrary)->UseRealTime();

// The same call with the caller asleep in the kernel until the answer is queued
// (PlayFabHttp::WaitForAnswers, what a headless batch run does between frames), then one
// frame to deliver it: the transport's own cost without the stepping caller's.
void BM_SmallCallThroughTheLibraryWaitingForTheAnswer(benchmark::State& state) {
    auto& b = backend();
    for (auto _ : state) {
        bool answered = false;
        PlayFab::PlayFabClientAPI::GetTime({}, [&](const auto&) { answered = true; }, [&](const auto&) { answered = true; });
        while (!answered) {
            PlayFab::PlayFabHttp::WaitForAnswers();
            b.runtime->Step();
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SmallCallThroughTheLibraryWaitingForTheAnswer)->UseRealTime();

void BM_SmallCallPlainHttpReference(benchmark::State& state) {
    auto& b = backend();
    httplib::Client http("127.0.0.1", b.server->port());
    http.set_keep_alive(true);
    http.set_tcp_nodelay(true);
    const httplib::Headers headers{{"X-Authorization", b.ticket}};
    for (auto _ : state) {
        auto res = http.Post("/Client/GetTime", headers, "{}", "application/json");
        benchmark::DoNotOptimize(res);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SmallCallPlainHttpReference)->UseRealTime();

// The plain call asking for a compressed answer, as the library's transport does (it accepts
// gzip, which the embedded server then applies to every answer, however small).
void BM_SmallCallPlainHttpReferenceAcceptingGzip(benchmark::State& state) {
    auto& b = backend();
    httplib::Client http("127.0.0.1", b.server->port());
    http.set_keep_alive(true);
    http.set_tcp_nodelay(true);
    const httplib::Headers headers{{"X-Authorization", b.ticket}, {"Accept-Encoding", "gzip"}};
    for (auto _ : state) {
        auto res = http.Post("/Client/GetTime", headers, "{}", "application/json");
        benchmark::DoNotOptimize(res);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SmallCallPlainHttpReferenceAcceptingGzip)->UseRealTime();

void BM_UserData200KUploadAndDownload(benchmark::State& state) {
    auto& b = backend();
    PlayFab::ClientModels::UpdateUserDataRequest upload;
    upload.Data["save-data"] = std::string(200 * 1024, 'A');
    upload.Permission = PlayFab::ClientModels::UserDataPermission::Private;
    for (auto _ : state) {
        bool uploaded = false, downloaded = false;
        PlayFab::PlayFabClientAPI::UpdateUserData(upload, [&](const auto&) { uploaded = true; }, [&](const auto&) { uploaded = true; });
        b.Wait([&] { return uploaded; });
        PlayFab::PlayFabClientAPI::GetUserData({}, [&](const auto& r) { downloaded = r.Data.count("save-data") > 0; }, [&](const auto&) { downloaded = true; });
        b.Wait([&] { return downloaded; });
    }
    state.SetBytesProcessed(state.iterations() * 2 * 200 * 1024);
}
BENCHMARK(BM_UserData200KUploadAndDownload)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
