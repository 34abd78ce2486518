#include "core/time/UnityNistTimeSource.h"

#include "core/base/VuLogger.h"
#include "core/loader/HexlingLoader.h"
#include "core/time/VuSntpExchange.h"

#include <memory>
#include <thread>

namespace Hexling::Unity {

using Hexling::Core::DateTime;

namespace {
// Waits for the running query, or starts one on a worker thread and waits for
// it; then hands over to `onDone` on the main thread.
Engine::Routine QueryRoutine(std::function<void()> onDone, std::vector<std::string> servers, int timeoutMs,
                             void (*body)(std::vector<std::string>, int), std::atomic<bool>& busy) {
    // The waits are named locals: a non-trivial temporary inside a co_yield
    // expression is destroyed twice by this compiler's coroutine lowering.
    if (busy.load()) {
        Engine::WaitWhile running([&busy] { return busy.load(); });
        co_yield running;
    } else {
        busy.store(true);
        auto done = std::make_shared<std::atomic<bool>>(false);
        std::thread worker([servers = std::move(servers), timeoutMs, body, done] {
            body(servers, timeoutMs);
            done->store(true);
        });
        Engine::WaitUntil finished([done] { return done->load(); });
        co_yield finished;
        worker.join();
    }
    onDone();
}
} // namespace

void UnityNistTimeSource::QueryBody(std::vector<std::string> servers, int timeoutMs) {
    {
        std::lock_guard lock(s_mutex);
        s_lastKnownInternetTime = DateTime::None();
        s_lastKnownError.clear();
        s_isDownloading.store(true);
    }
    const VuSntpResult result = VuSntp::Query(servers, timeoutMs);
    std::lock_guard lock(s_mutex);
    s_lastKnownInternetTime = result.time;
    s_lastKnownError = result.lastError;
    s_isDownloading.store(false);
}

void UnityNistTimeSource::RequestCurrentTime(Hexling::Core::Time::RequestTimeCallback callback) {
    HexlingLoader* loader = HexlingLoader::Get();
    if (!loader) {
        Hexling::Core::VuLogger::LogError("Time", "[UnityNistTimeSource] No module loader to run the time query on");
        if (callback) callback(DateTime::None());
        return;
    }
    // Reads the shared result on the main thread once the query has ended.
    auto answer = [callback = std::move(callback)] {
        DateTime time;
        std::string error;
        {
            std::lock_guard lock(s_mutex);
            time = s_lastKnownInternetTime;
            error = s_lastKnownError;
        }
        if (!error.empty()) Hexling::Core::VuLogger::LogError("Time", error);
        if (callback) callback(time);
    };
    loader->StartCoroutine(QueryRoutine(std::move(answer), nistServers, receiveTimeoutMs, &QueryBody, s_isDownloading),
                           "UnityNistTimeSource.Query");
}

} // namespace Hexling::Unity
