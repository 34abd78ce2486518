#pragma once
// UnityNistTimeSource: network time through a minimal SNTP exchange.
//
// The blocking exchange runs on a worker thread made for each query; a
// routine on the module loader's object waits for it frame by frame and then
// answers on the main thread. One query runs at a time: a request made while
// one runs waits for it and shares its answer. All state is class-wide.
// Without a module loader there is nowhere to wait, so the answer is none at once.

#include "core/time/ITimeSource.h"

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace Hexling::Unity {

class UnityNistTimeSource : public Hexling::Core::Time::ITimeSource {
public:
    // Time servers, tried in order: "host" or "host:port" (port 123 when absent).
    static inline std::vector<std::string> nistServers = {
        "time.google.com", "time.cloudflare.com", "pool.ntp.org", "time.nist.gov"};
    static inline int receiveTimeoutMs = 3000;

    void RequestCurrentTime(Hexling::Core::Time::RequestTimeCallback callback) override;

    static bool isDownloadingInternetTime() { return s_isDownloading.load(); }

private:
    static void QueryBody(std::vector<std::string> servers, int timeoutMs);

    static inline std::atomic<bool> s_isDownloading{false};
    static inline std::mutex s_mutex;
    static inline Hexling::Core::DateTime s_lastKnownInternetTime;
    static inline std::string s_lastKnownError;
};

} // namespace Hexling::Unity
