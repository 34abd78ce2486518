#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/platform/FileUtil.h"

namespace Engine {
class HttpClient;
class HttpOperation;
struct HttpResponse;
}

namespace Collector {

struct CollectorOptions {
    std::string baseUrl;                        // "http://127.0.0.1:8123"; empty: nothing is sent, events wait
    std::string collector;                      // the collector's name: POST <baseUrl>/collect/<collector>
    std::filesystem::path queueFile;            // where unsent events wait across restarts; empty: memory only
    std::size_t maxQueuedEvents = 2000;         // beyond this the oldest events are dropped
    std::size_t maxEventBytes = 64u * 1024u;    // a larger event is refused when enqueued
    std::size_t batchSize = 50;                 // events per request
    double flushIntervalSeconds = 5.0;          // a partial batch waits at most this long
    double firstRetrySeconds = 2.0;             // the wait after the first failure; doubles per failure
    double maxRetrySeconds = 120.0;             // the longest wait between attempts
    double timeoutSeconds = 10.0;               // every request
    double saveIntervalSeconds = 1.0;           // how often a changed queue is written to queueFile
    // The player's session ticket, sent with every batch (the collectors take nothing without a
    // credential); while it answers empty, nothing is sent and events wait. Unset: no credential.
    std::function<std::string()> sessionTicket{};
};

// CollectorClient delivers JSON events to one collector of the backend:
// events are queued, sent in batches of `batchSize` as {"events":[...]} on
// the engine's HTTP client, and removed only when the collector accepts them.
// A failed batch is retried after a back-off that doubles per failure (up to
// `maxRetrySeconds`); so is one refused for its credential (401: the session
// may be renewed) or the day's volume (429). A batch the collector refuses as
// malformed or too large (another 4xx, other than 408) is dropped with an error. The queue is written atomically
// to `queueFile` (bounded, oldest dropped first) and read back at
// construction, so events survive a restart while the collector is down.
// Each event is kept as its compact JSON text, made once when it is queued: the
// batches and the queue file are put together from those texts (the same bytes
// the whole document's dump() gives, its keys in order) into a kept buffer.
// Owned by the destination that uses it; Pump() once per frame on the main
// thread.
//
// Trap: delivery is at least once: a batch whose answer is lost is sent again.
class CollectorClient {
public:
    explicit CollectorClient(CollectorOptions options);
    ~CollectorClient();                                       // writes the unsent queue; cancels the request in flight
    CollectorClient(const CollectorClient&) = delete;
    CollectorClient& operator=(const CollectorClient&) = delete;

    bool Enqueue(nlohmann::json event);                       // queue one event; false when it is too large
    void Pump();                                              // per frame: send a batch when one is due, save when changed
    void Flush();                                             // send the next batch now (unless one is in flight or backing off)
    void SetBaseUrl(std::string baseUrl);                     // where the collector is; empty stops sending

    std::size_t queuedCount() const { return m_queue.size(); }   // events not yet accepted, the batch in flight included
    bool isSending() const { return m_inFlight != nullptr; }
    int consecutiveFailures() const { return m_failures; }
    std::size_t droppedCount() const { return m_dropped; }       // events lost to the bound or refused by the collector
    double currentBackoffSeconds() const;                        // the wait that follows the last failure; 0 without failures
    const CollectorOptions& options() const { return m_options; }

private:
    bool CanSend() const;   // an address, and the credential when one is asked for
    void Send();
    void OnAnswer(const Engine::HttpResponse& response, std::size_t batchCount);
    void Load();
    void Save();
    std::int64_t NowTicks() const;
    void AppendEvents(std::string& out, std::size_t count) const;   // the first `count` texts, joined by commas

    CollectorOptions m_options;
    std::string m_collectorText;              // the collector's name as a JSON string
    std::deque<std::string> m_queue;          // each event's compact JSON text, oldest first
    std::string m_saveBuffer;                 // the queue file's text, kept between saves
    std::optional<Engine::AtomicFileWriter> m_queueWriter;
    std::unique_ptr<Engine::HttpClient> m_http;
    std::shared_ptr<Engine::HttpOperation> m_inFlight;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    int m_failures = 0;
    std::size_t m_dropped = 0;
    bool m_dirty = false;
    bool m_warnedFull = false;
    std::int64_t m_nextAttemptTicks = 0;     // no attempt before this (back-off)
    std::int64_t m_oldestWaitingTicks = 0;   // when the first event of a partial batch arrived
    std::int64_t m_lastSaveTicks = 0;
};

} // namespace Collector
