/*
 * Queues events for one collector and posts them in batches, keeping unsent ones in a file across
 * runs when a queue file is set. Enqueue adds an event's text at the back; Pump, which needs
 * calling repeatedly, decides when Send posts the front of the queue and when Save writes it. Sent
 * events stay queued until OnAnswer sees them accepted or permanently refused. At most one request
 * is in flight, and failures delay the next attempt by a growing backoff.
 */
#include "services/collector/CollectorClient.h"

#include <algorithm>
#include <cmath>

#include "engine/frame/WallClock.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/FileUtil.h"
#include "engine/platform/Log.h"

namespace Collector {

namespace {
constexpr std::size_t kMaxQueueFileBytes = 64u * 1024u * 1024u;

std::int64_t SecondsToTicks(double seconds) {
    return static_cast<std::int64_t>(seconds * static_cast<double>(Engine::WallClock::TicksPerSecond));
}

// A 4xx such as 400 or 413 is likely to fail again for the same batch, so it is not retried. 401,
// 408 and 429 can pass later, with a new ticket or after a wait, and stay retryable like a 5xx.
bool IsPermanentRefusal(const Engine::HttpResponse& response) {
    if (response.result != Engine::HttpResult::HttpError) return false;
    const long code = response.responseCode;
    return code >= 400 && code < 500 && code != 401 && code != 408 && code != 429;
}
} // namespace

CollectorClient::CollectorClient(CollectorOptions options) : m_options(std::move(options)) {
    // A batch size of 0 would make Send post empty batches and never shorten the queue.
    m_options.batchSize = std::max<std::size_t>(1, m_options.batchSize);
    m_options.maxQueuedEvents = std::max<std::size_t>(1, m_options.maxQueuedEvents);
    m_collectorText = nlohmann::json(m_options.collector).dump();
    if (!m_options.queueFile.empty()) m_queueWriter.emplace(m_options.queueFile);
    Load();
    m_lastSaveTicks = NowTicks();
}

CollectorClient::~CollectorClient() {
    *m_alive = false;
    if (m_dirty) Save();
    // m_alive is already false here, so an answer delivered by the cancel does not reach OnAnswer
    // on a client being destroyed.
    if (m_inFlight) m_inFlight->Cancel();
    m_http.reset();
}

std::int64_t CollectorClient::NowTicks() const { return Engine::WallClock::UtcNowTicks(); }

bool CollectorClient::Enqueue(nlohmann::json event) {
    std::string text = event.dump();
    const auto size = text.size();
    if (size > m_options.maxEventBytes) {
        Engine::Log::Error("[CollectorClient] Refused an event of " + std::to_string(size) + " bytes for collector \"" +
                           m_options.collector + "\"");
        return false;
    }
    // Must come before the push: only an event entering an empty queue starts the flush interval.
    if (m_queue.empty()) m_oldestWaitingTicks = NowTicks();
    m_queue.push_back(std::move(text));
    // Never drop what is in flight: the front `batch` entries belong to the request.
    while (m_queue.size() > m_options.maxQueuedEvents) {
        // With batchSize 50 and a request in flight, entry 50 goes, the first one surely outside
        // the batch. A shorter queue loses its last entry, the event just added.
        if (m_inFlight) m_queue.erase(m_queue.begin() + static_cast<std::ptrdiff_t>(std::min(m_queue.size() - 1, m_options.batchSize)));
        else m_queue.pop_front();
        ++m_dropped;
        if (!m_warnedFull) {
            m_warnedFull = true;
            Engine::Log::Warning("[CollectorClient] The queue of collector \"" + m_options.collector + "\" is full (" +
                                 std::to_string(m_options.maxQueuedEvents) + " events); the oldest are dropped");
        }
    }
    m_dirty = true;
    return true;
}

bool CollectorClient::CanSend() const {
    // Without a ticket callback no session is needed; with one, an empty ticket holds the events
    // back in the queue.
    return !m_options.baseUrl.empty() && (!m_options.sessionTicket || !m_options.sessionTicket().empty());
}

void CollectorClient::SetBaseUrl(std::string baseUrl) { m_options.baseUrl = std::move(baseUrl); }

double CollectorClient::currentBackoffSeconds() const {
    if (m_failures <= 0) return 0.0;
    // With a first retry of 5 s and a maximum of 60 s, failures 1 to 5 wait 5, 10, 20, 40 and 60
    // s. The exponent cap keeps the power bounded after long outages.
    const double wait = m_options.firstRetrySeconds * std::pow(2.0, std::min(m_failures - 1, 30));
    return std::min(wait, m_options.maxRetrySeconds);
}

void CollectorClient::Pump() {
    const auto now = NowTicks();
    if (!m_inFlight && !m_queue.empty() && CanSend() && now >= m_nextAttemptTicks) {
        const bool fullBatch = m_queue.size() >= m_options.batchSize;
        const bool waitedLongEnough = now - m_oldestWaitingTicks >= SecondsToTicks(m_options.flushIntervalSeconds);
        // After a failure the backoff is the only wait: a retry does not also need a full batch or
        // an old event.
        if (fullBatch || waitedLongEnough || m_failures > 0) Send();
    }
    if (m_dirty && now - m_lastSaveTicks >= SecondsToTicks(m_options.saveIntervalSeconds)) Save();
}

// Skips the batch size and age tests of Pump but not the backoff, and sends one batch at most.
void CollectorClient::Flush() {
    if (m_inFlight || m_queue.empty() || !CanSend()) return;
    if (NowTicks() < m_nextAttemptTicks) return;
    Send();
}

void CollectorClient::Send() {
    const std::size_t count = std::min(m_queue.size(), m_options.batchSize);
    // {"collector":...,"events":[...]}
    std::string body;
    body.append("{\"collector\":").append(m_collectorText).append(",\"events\":[");
    AppendEvents(body, count);
    body.append("]}");

    auto request = Engine::HttpRequest::Post(m_options.baseUrl + "/collect/" + m_options.collector, std::move(body));
    request.timeoutSeconds = m_options.timeoutSeconds;
    request.maxResponseBytes = 64u * 1024u;
    if (m_options.sessionTicket) request.headers.emplace_back("X-Authorization", m_options.sessionTicket());
    if (!m_http) m_http = std::make_unique<Engine::HttpClient>();
    // The callback carries count because Enqueue may lengthen the queue before the answer, and the
    // weak flag because the client may be gone by then.
    std::weak_ptr<bool> alive = m_alive;
    m_inFlight = m_http->Send(std::move(request), [this, alive, count](const Engine::HttpResponse& response) {
        if (auto live = alive.lock(); live && *live) OnAnswer(response, count);
    });
}

void CollectorClient::OnAnswer(const Engine::HttpResponse& response, std::size_t batchCount) {
    m_inFlight.reset();
    const auto count = std::min(batchCount, m_queue.size());
    if (response.ok() || IsPermanentRefusal(response)) {
        if (!response.ok()) {
            m_dropped += count;
            Engine::Log::Error("[CollectorClient] Collector \"" + m_options.collector + "\" refused a batch of " +
                               std::to_string(count) + " events (HTTP " + std::to_string(response.responseCode) + "); dropped");
        }
        m_queue.erase(m_queue.begin(), m_queue.begin() + static_cast<std::ptrdiff_t>(count));
        m_failures = 0;
        m_nextAttemptTicks = 0;
        m_warnedFull = false;
        m_dirty = true;   // what remains has waited since before this batch: it keeps its place in time
        return;
    }
    // Must precede the backoff: with m_failures still 0 the wait would be 0 and the next Pump
    // could retry at once.
    ++m_failures;
    m_nextAttemptTicks = NowTicks() + SecondsToTicks(currentBackoffSeconds());
    Engine::Log::Warning("[CollectorClient] Sending to collector \"" + m_options.collector + "\" failed (" +
                         std::string(Engine::ToString(response.result)) + (response.error.empty() ? "" : ": " + response.error) +
                         "); retrying in " + std::to_string(static_cast<int>(currentBackoffSeconds())) + " s");
    // Ignores the save interval, so with a queue file the unsent batch is written without waiting
    // for Pump.
    Save();
}

void CollectorClient::AppendEvents(std::string& out, std::size_t count) const {
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) out.push_back(',');
        out.append(m_queue[i]);
    }
}

void CollectorClient::Load() {
    if (m_options.queueFile.empty() || !std::filesystem::exists(m_options.queueFile)) return;
    std::string error;
    const auto text = Engine::FileUtil::ReadFile(m_options.queueFile, kMaxQueueFileBytes, &error);
    if (!text) {
        Engine::Log::Error("[CollectorClient] Could not read the queue of collector \"" + m_options.collector + "\": " + error);
        return;
    }
    const auto document = nlohmann::json::parse(*text, nullptr, false);
    if (document.is_discarded() || !document.is_object() || !document.contains("events") || !document["events"].is_array()) {
        Engine::Log::Error("[CollectorClient] The queue file of collector \"" + m_options.collector + "\" is malformed; it is discarded");
        // Marked dirty so that a later Save replaces the malformed file with the current queue.
        m_dirty = true;
        return;
    }
    for (const auto& event : document["events"]) {
        // Over the limit, the file's first events are kept and the later ones counted as dropped.
        if (m_queue.size() >= m_options.maxQueuedEvents) {
            ++m_dropped;
            continue;
        }
        m_queue.push_back(event.dump());
    }
    m_oldestWaitingTicks = 0;   // events of an earlier run have waited long enough: they go at the first chance
}

void CollectorClient::Save() {
    m_lastSaveTicks = NowTicks();
    m_dirty = false;
    // Without a queue file the events live in memory only; m_dirty is cleared all the same, so
    // Pump does not keep calling Save.
    if (!m_queueWriter) return;
    // {"collector":...,"events":[...],"version":1}
    m_saveBuffer.clear();
    m_saveBuffer.append("{\"collector\":").append(m_collectorText).append(",\"events\":[");
    AppendEvents(m_saveBuffer, m_queue.size());
    m_saveBuffer.append("],\"version\":1}");
    std::string error;
    if (!m_queueWriter->Write(m_saveBuffer, &error))
        Engine::Log::Error("[CollectorClient] Could not write the queue of collector \"" + m_options.collector + "\": " + error);
}

} // namespace Collector
