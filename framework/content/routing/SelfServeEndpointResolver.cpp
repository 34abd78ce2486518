/*
 * Finds the first usable content endpoint. Resolve first waits for FindFastestCollection, which
 * requests the routing file from all addresses at once and keeps the first copy that parses. It
 * then runs CheckEndpoint on one endpoint after another until one passes. The routines advance
 * frame by frame and hold a shared pointer to the resolver, so the resolver must be owned by a
 * shared_ptr.
 */
#include "content/routing/SelfServeEndpointResolver.h"

#include "content/ContentRoutines.h"
#include "content/net/IContentHttp.h"
#include "core/base/VuLogger.h"

namespace Pemble::Unity::Sideloading {

using Hexling::Core::VuLogger;

namespace {
constexpr std::string_view kCategory = "Sideloading";
}

SelfServeEndpointResolver::SelfServeEndpointResolver(std::vector<std::string> urls) : endpointCollectionURLs(std::move(urls)) {}

void SelfServeEndpointResolver::ResolveEndpoint(EndpointResolveCallback callback) {
    auto handle = StartContentRoutine(Resolve(callback), "endpoint resolution");
    // If the routine could not be started, nothing else would answer the caller.
    if (!handle && callback) callback(std::nullopt);
}

Engine::Routine SelfServeEndpointResolver::Resolve(EndpointResolveCallback callback) {
    auto self = shared_from_this();
    auto download = FindFastestCollection();
    co_yield std::move(download);
    std::optional<std::string> result;
    if (!m_endpointCollection) {
        VuLogger::LogWarning(kCategory, "[EndpointResolver] No endpoint collection was downloaded");
    } else {
        // The loop below suspends between endpoints, so it walks its own copy, which a change to
        // the member cannot disturb.
        const SelfServeEndpointCollection collection = *m_endpointCollection;
        for (const auto& endpoint : collection.endpoints) {
            auto passed = std::make_shared<bool>(false);
            auto check = CheckEndpoint(endpoint, [passed](bool ok) { *passed = ok; });
            co_yield std::move(check);
            if (!*passed) continue;
            const auto slash = collection.url.rfind('/');
            // The endpoint's address is built beside the routing file that won:
            // "v1/endpointRouting.json" with the id "blue" gives "v1/blue/".
            result = (slash == std::string::npos ? std::string() : collection.url.substr(0, slash + 1)) + endpoint.id + "/";
            VuLogger::LogFormat(kCategory, "[EndpointResolver] Resolved endpoint \"{0}\"", *result);
            break;
        }
    }
    if (callback) callback(result);
}

Engine::Routine SelfServeEndpointResolver::FindFastestCollection() {
    auto self = shared_from_this();
    // A parsed collection is kept for later calls. After a failure the member is still empty, so
    // the next call downloads again.
    if (m_endpointCollection) co_return;
    ContentRequestLimits limits;
    limits.timeoutSeconds = downloadTimeoutSeconds;
    limits.maxBytes = SelfServeEndpointCollection::kMaxBytes;
    std::vector<std::shared_ptr<IContentRequest>> running;
    for (const auto& url : endpointCollectionURLs) running.push_back(VuContentHttp::Get(url, limits));
    // This deadline bounds the wait as a whole, in addition to the time-out each request carries.
    const double deadline = ContentClockSeconds() + downloadTimeoutSeconds;
    while (!running.empty()) {
        for (auto it = running.begin(); it != running.end();) {
            auto& request = *it;
            if (!request->isDone()) {
                ++it;
                continue;
            }
            if (!request->error().empty()) {
                VuLogger::LogWarningFormat(kCategory, "[EndpointResolver] Error downloading endpoint collection\nError: {1}\nURL: {0}",
                                           request->url(), request->error());
            } else {
                VuLogger::LogFormat(kCategory, "[EndpointResolver] Finished downloading endpoint collection\nURL: {0}", request->url());
                // Several requests can finish in the same frame; the first that parses wins and
                // the others are only logged.
                if (!m_endpointCollection) {
                    try {
                        auto parsed = SelfServeEndpointCollection::Parse(request->text());
                        parsed.url = request->url();
                        m_endpointCollection = std::move(parsed);
                    } catch (const std::exception& failure) {
                        // A copy that does not parse is dropped like a failed download, and the
                        // remaining sources stay in the race.
                        VuLogger::LogException(failure);
                    }
                }
            }
            // Must come before the erase, because request refers to the element being removed.
            request->Release();
            it = running.erase(it);
        }
        // One parsed copy is enough: the slower sources are abandoned.
        if (m_endpointCollection) break;
        if (running.empty()) break;
        if (ContentClockSeconds() >= deadline) {
            VuLogger::LogWarning(kCategory, "[EndpointResolver] Timed out waiting for the endpoint collection");
            break;
        }
        co_yield nullptr;
    }
    for (auto& request : running) request->Release();
}

// The endpoint is taken by value because the routine suspends and a reference could outlive its
// target. The callback is called unchecked, so it must not be empty.
Engine::Routine SelfServeEndpointResolver::CheckEndpoint(SelfServeEndpoint endpoint, std::function<void(bool)> callback) {
    auto self = shared_from_this();
    if (!endpoint.isActive) {
        callback(false);
        co_return;
    }
    bool usable = true;
    for (auto& restriction : endpoint.GetRestrictions()) {
        struct Answer {
            bool come = false;
            bool value = false;
        };
        auto answer = std::make_shared<Answer>();
        std::shared_ptr<SelfServeEndpointRestriction> held = std::move(restriction);
        // The lambda holds the restriction, so it stays alive for an answer that comes late. Only
        // the first answer counts.
        held->Validate([answer, held](bool value) {
            if (answer->come) return;
            answer->come = true;
            answer->value = value;
        });
        // Each restriction gets its own time limit, one after another: with a limit of 5 seconds,
        // two slow ones can take about 10.
        const double deadline = ContentClockSeconds() + restrictionTimeoutSeconds;
        while (!answer->come && ContentClockSeconds() < deadline) co_yield nullptr;
        if (!answer->come) {
            VuLogger::LogWarningFormat(kCategory, "[EndpointResolver] The endpoint \"{0}\" did not answer its restriction check in time",
                                       endpoint.id);
            // Closes the answer, so a late reply changes nothing. The value is still false, and
            // the endpoint fails.
            answer->come = true;
        }
        usable = answer->value && usable;
        if (!usable) {
            callback(false);
            co_return;
        }
    }
    // Reached when all restrictions passed, or at once when an active endpoint has none.
    callback(usable);
}

}  // namespace Pemble::Unity::Sideloading
