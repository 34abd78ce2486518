/*
 * Talks to the bucket service over HTTP: each operation builds its request through Request(),
 * sends it on the one shared client and continues in the answer's callback. Listings and uploads
 * chain such callbacks, with their state in shared pointers that the pending requests keep alive.
 * SyncBucketsAsync is a coroutine on top: it starts listings and copies, then yields until their
 * callbacks have set its flags and counters. The counters have no locks, as answers arrive on the
 * main thread. The callbacks and the coroutine use this context, so it must outlive a running
 * sync.
 */
#include "devtools/operator/VuS3Context.h"

#include <cstdlib>
#include <fstream>

#include <nlohmann/json.hpp>

#include "core/base/StringExtensions.h"
#include "core/base/VuLogger.h"
#include "engine/net/UrlEncoding.h"

namespace Pemble::Unity::AWS {

using Hexling::Core::HashedString;
using Hexling::Core::VuLogger;

namespace {

constexpr const char* kCategory = "Sideloading";
// Applies to each attempt separately: an upload with 3 retries that times out every time takes
// about 4 * 30 = 120 seconds before its callback runs.
constexpr double kTimeoutSeconds = 30.0;

// Replaces every occurrence, not just a leading one. The search resumes behind the inserted text,
// so a replacement that contains the pattern ends too: "a/x" with "a/" to "a/a/" gives "a/a/x" and
// goes on from position 4.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    // An empty pattern would match at each position and the loop would insert without end. Here it
    // means an empty prefix, so the new one goes in front.
    if (from.empty()) return to + text;
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) text.replace(at, from.size(), to);
    return text;
}

}  // namespace

std::optional<VuS3Credentials> VuS3Credentials::FromEnvironmentOrFile(const std::filesystem::path& file) {
    // A variable that is set but empty counts as absent and the file gets its turn.
    if (const char* secret = std::getenv("ZEPH_BUCKET_SECRET"); secret != nullptr && *secret != '\0') return VuS3Credentials{"operator", secret};
    std::ifstream in(file);
    std::string line;
    // Only the first line counts. getline removes the line feed but leaves the carriage return of
    // a Windows file, so the loop below strips it together with trailing spaces: "abc \r" becomes
    // "abc". Leading spaces and tabs stay.
    if (!in || !std::getline(in, line)) return std::nullopt;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    // A blank first line is treated like a missing file, so the caller never receives an empty
    // secret from here.
    if (line.empty()) return std::nullopt;
    return VuS3Credentials{"operator", line};
}

const std::vector<std::string>& AWSRegionDropdown() {
    // These names are only an offer; GetS3Client accepts any region name that is not empty.
    static const std::vector<std::string> regions{"us-east-2",      "us-east-1",      "us-west-1",    "us-west-2",    "ap-south-1",     "ap-northeast-3",
                                                  "ap-northeast-2", "ap-southeast-1", "ap-southeast-2", "ap-northeast-1", "ca-central-1", "cn-north-1",
                                                  "cn-northwest-1", "eu-central-1",   "eu-west-1",    "eu-west-2",    "eu-west-3",      "sa-east-1"};
    return regions;
}

VuS3Context::VuS3Context(VuS3Credentials credentials, std::string mainClientRegion, std::string serviceUrl)
    : m_credentials(std::move(credentials)), m_mainRegion(std::move(mainClientRegion)), m_serviceUrl(std::move(serviceUrl)),
      m_mainClient{m_mainRegion, m_serviceUrl} {
    while (!m_serviceUrl.empty() && m_serviceUrl.back() == '/') m_serviceUrl.pop_back();
    // m_mainClient was built in the initialiser list, before the slashes were trimmed, so it needs
    // the trimmed address again. With a trailing slash the URLs would read "//storage/".
    m_mainClient.baseUrl = m_serviceUrl;
}

std::unique_ptr<VuS3Context> VuS3Context::FromUserAccessSecret(std::string accessKeyID, std::string accessSecret, std::string mainClientRegion,
                                                               std::string serviceUrl) {
    return std::make_unique<VuS3Context>(VuS3Credentials{std::move(accessKeyID), std::move(accessSecret)}, std::move(mainClientRegion),
                                         std::move(serviceUrl));
}

// Creates a region's client on first request and keeps it. The map never erases, and an
// unordered_map leaves its elements in place when it grows, so the returned pointer stays valid as
// long as the context does; SyncBucketsAsync holds one across its waits.
const VuS3Context::Client* VuS3Context::GetS3Client(const HashedString& region) {
    if (HashedString::IsNullOrEmpty(region)) return nullptr;
    auto it = m_clientsByRegion.find(region);
    if (it == m_clientsByRegion.end()) it = m_clientsByRegion.emplace(region, Client{region.AsString(), m_serviceUrl}).first;
    return &it->second;
}

// The common start of listing, put, copy and delete, so that none goes out without the secret and
// the timeout. Callers add their own headers and body.
Engine::HttpRequest VuS3Context::Request(Engine::HttpMethod method, const std::string& url) const {
    Engine::HttpRequest request;
    request.method = method;
    request.url = url;
    request.timeoutSeconds = kTimeoutSeconds;
    request.headers.emplace_back("X-SecretKey", m_credentials.accessSecret);
    return request;
}

// Takes only the response, so the secret in the request's headers is not at hand for the log.
void VuS3Context::HandleException(const Engine::HttpResponse& response) const {
    VuLogger::LogError("[VuS3Context] A request failed: " + std::string(Engine::ToString(response.result)) + " " + std::to_string(response.responseCode) +
                       (response.error.empty() ? std::string() : " " + response.error));
    // The body is logged only when the service itself answered with an error status; other
    // failures leave just the result and code above.
    if (response.result == Engine::HttpResult::HttpError && !response.body.empty()) VuLogger::LogError(kCategory, response.body);
}

// ---- listing ----

void VuS3Context::GetBucketObjectsPartial(const std::string& region, const std::string& bucket, const std::string& prefix, const std::string& marker,
                                          std::shared_ptr<Listing> listing, std::function<void(const std::string&)> callback) {
    const Client* client = GetS3Client(HashedString(region));
    // GetS3Client gives null only for an empty region, which then lists through the main client.
    if (client == nullptr) client = &m_mainClient;
    const std::string url = client->baseUrl + "/storage/" + Engine::Url::EncodePath(bucket) + "?prefix=" + Engine::Url::EncodePath(prefix) +
                            "&marker=" + Engine::Url::EncodePath(marker);
    m_http.Send(Request(Engine::HttpMethod::Get, url), [this, listing, callback](const Engine::HttpResponse& response) {
        // An empty marker tells the caller to stop. It stays empty after a failed or unreadable
        // answer, so such a page ends the listing instead of being asked for again.
        std::string next;
        if (!response.ok()) {
            HandleException(response);
        } else {
            // The service wraps its answers: {"code", "status", "data": {"contents", "nextMarker"}}.
            const auto answer = nlohmann::json::parse(response.body, nullptr, false);
            // The parse above runs with exceptions off, so malformed text yields a value that is
            // not an object. That, like a missing "data", becomes a null page and ends in the
            // error branch.
            const auto page = answer.is_object() && answer.contains("data") ? answer["data"] : nlohmann::json();
            if (page.is_object() && page.contains("contents") && page["contents"].is_array()) {
                for (const auto& entry : page["contents"]) {
                    // The key is the map's index, so an entry without a text key is skipped. A
                    // missing etag, size or time falls back to empty or 0, and a repeated key
                    // overwrites the earlier entry.
                    if (!entry.is_object() || !entry.contains("key") || !entry["key"].is_string()) continue;
                    ObjectSummary summary;
                    summary.key = entry["key"].get<std::string>();
                    summary.eTag = entry.value("etag", std::string());
                    summary.size = entry.value("size", std::int64_t{0});
                    summary.lastModified = entry.value("lastModified", std::int64_t{0});
                    (*listing)[summary.key] = std::move(summary);
                }
                next = page.value("nextMarker", std::string());
            } else {
                VuLogger::LogError(kCategory, "[VuS3Context] A bucket listing could not be read");
            }
        }
        if (callback) callback(next);
    });
}

void VuS3Context::GetBucketObjects(const std::string& region, const std::string& bucket, const std::string& prefix,
                                   std::function<void(std::shared_ptr<Listing>)> callback) {
    // One listing collects all pages. If they name the next markers "b", "d" and none, the
    // requests go out with "", "b" and "d", and the callback runs once after the third. After a
    // failed page it receives what the earlier pages gathered, so the pointer is never null.
    auto listing = std::make_shared<Listing>();
    // The function must refer to itself to ask for the next page. It does so through a weak
    // pointer, since a strong one would form a cycle that never frees.
    auto step = std::make_shared<std::function<void(const std::string&)>>();
    *step = [this, region, bucket, prefix, listing, callback, weak = std::weak_ptr(step)](const std::string& next) {
        if (!next.empty()) {
            // The pending page holds the step; the step itself holds nothing of its own.
            if (auto again = weak.lock()) GetBucketObjectsPartial(region, bucket, prefix, next, listing, [again](const std::string& n) { (*again)(n); });
            return;
        }
        if (callback) callback(listing);
    };
    // The page callbacks hold the step alive until the last page has answered.
    GetBucketObjectsPartial(region, bucket, prefix, "", listing, [step](const std::string& next) { (*step)(next); });
}

// ---- posting ----

void VuS3Context::PostObject(const std::string& bucket, UploadFileRequest request, FilePostCallback callback, int retryAttempts) {
    // retryAttempts counts the tries after this one. Starting at 3 the sends carry 3, 2, 1 and 0,
    // so a request goes out at most four times, and the callback runs once, after a success or the
    // last failure.
    auto http = Request(Engine::HttpMethod::Put, m_mainClient.baseUrl + "/storage/" + Engine::Url::EncodePath(bucket) + "/" + Engine::Url::EncodePath(request.key));
    // Copied rather than moved: the request keeps its data for a retry and for the callback.
    // Without a value the body is left as it is.
    if (request.binary) http.body = *request.binary;
    http.headers.emplace_back("X-Permission", request.permission);
    // Said outright: without it the body goes as a form, which the service caps at a few kilobytes.
    http.headers.emplace_back("Content-Type", "application/octet-stream");
    // Shared because a std::function must be copyable; it also keeps the key and customData until
    // the answer comes. The move comes after the URL, body and permission have been read.
    auto held = std::make_shared<UploadFileRequest>(std::move(request));
    m_http.Send(std::move(http), [this, bucket, held, callback, retryAttempts](const Engine::HttpResponse& response) {
        if (!response.ok()) {
            VuLogger::LogError("[VuS3Context] Failed to upload file " + bucket + "/" + held->key + ". Attempts remaining: " +
                               Hexling::Unity::StringExtensions::UnityBold(std::to_string(retryAttempts)));
            HandleException(response);
            // A cancelled request (the context going away) is not tried again.
            if (retryAttempts > 0 && response.result != Engine::HttpResult::Cancelled) {
                // The request may be moved out because this answer returns without touching it
                // again; the next attempt owns it and will report it.
                PostObject(bucket, std::move(*held), callback, retryAttempts - 1);
                return;
            }
        } else {
            VuLogger::Log("[VuS3Context] Successfully uploaded file " + bucket + "/" + held->key);
        }
        if (callback) callback(*held, response.ok());
    });
}

void VuS3Context::PostObjects(const std::string& bucket, RequestSource source, FilePostCallback callback, int maximumConcurrentUploads,
                              std::function<void()> finished) {
    // Shared by the filling loop and all completions. free counts slots never taken, inFlight the
    // requests awaiting their final answer, and drained is set once the source has run dry.
    struct Pool {
        RequestSource source;
        int free = 0;
        int inFlight = 0;
        bool drained = false;
        std::function<void()> finished;
    };
    auto pool = std::make_shared<Pool>();
    pool->source = std::move(source);
    pool->free = maximumConcurrentUploads;
    pool->finished = std::move(finished);
    auto next = [pool]() -> std::optional<UploadFileRequest> {
        // After its first empty answer the source is not called again, even when several
        // completions still ask for more.
        if (pool->drained || !pool->source) return std::nullopt;
        auto request = pool->source();
        if (!request) pool->drained = true;
        return request;
    };
    // Weak for the same reason as the listing's step: the pending uploads hold the function, and
    // it goes when the last of them is done.
    auto start = std::make_shared<std::function<void(UploadFileRequest)>>();
    *start = [this, bucket, pool, callback, next, weak = std::weak_ptr(start)](UploadFileRequest request) {
        ++pool->inFlight;
        auto self = weak.lock();
        PostObject(bucket, std::move(request),
                   [pool, callback, next, self](const UploadFileRequest& done, bool successful) {
                       // The slot is released and refilled before the callback runs. A replacement
                       // raises inFlight again at once, so the zero test below sees it.
                       --pool->inFlight;
                       // Slots are left over only when the source ran dry during the first fill,
                       // so there is nothing more to fetch. With all slots taken, a completion
                       // passes its own slot to the next request.
                       if (pool->free > 0) ++pool->free;
                       else if (auto more = next()) (*self)(std::move(*more));
                       if (callback) callback(done, successful);
                       if (pool->inFlight == 0 && pool->drained && pool->finished) {
                           // Moved out and cleared before the call, so it runs once even if the
                           // call leads back here.
                           auto finished = std::move(pool->finished);
                           pool->finished = nullptr;
                           finished();
                       }
                   },
                   POST_OBJECT_DEFAULT_RETRY_ATTEMPTS);
    };
    // Fills the slots, then leaves the rest to the completions. With a limit of 2 and 5 requests,
    // two start, the third pass finds free at 0 and stops, and each completion starts one of the
    // other three.
    while (true) {
        const int value = pool->free--;
        if (value < 1) {
            // Undoes the decrement of the failed pass and lifts a negative limit to 0, so that
            // completions take the refill branch.
            pool->free = std::max(pool->free + 1, 0);
            break;
        }
        auto request = next();
        if (!request) break;
        (*start)(std::move(*request));
    }
    if (pool->inFlight == 0) {
        // Nothing started (no request, or no slot): nothing will call back, so the caller hears now.
        pool->drained = true;
        if (pool->finished) {
            auto done = std::move(pool->finished);
            pool->finished = nullptr;
            done();
        }
    }
}

void VuS3Context::PostObjects(const std::string& bucket, std::vector<UploadFileRequest> requests, FilePostCallback callback,
                              std::function<void()> finished) {
    auto list = std::make_shared<std::vector<UploadFileRequest>>(std::move(requests));
    auto index = std::make_shared<std::size_t>(0);
    // As many slots as requests, so none waits for another. An empty list gives 0 slots and
    // finished runs at once.
    const int count = static_cast<int>(list->size());
    PostObjects(bucket, [list, index]() -> std::optional<UploadFileRequest> {
        if (*index >= list->size()) return std::nullopt;
        // Each entry is moved out once; the shared index never goes back to it.
        return std::move((*list)[(*index)++]);
    }, std::move(callback), count, std::move(finished));
}

void VuS3Context::DeleteObject(const std::string& bucket, const std::string& key, std::function<void(bool)> callback) {
    m_http.Send(Request(Engine::HttpMethod::Delete, m_mainClient.baseUrl + "/storage/" + Engine::Url::EncodePath(bucket) + "/" + Engine::Url::EncodePath(key)),
                [this, callback](const Engine::HttpResponse& response) {
                    if (!response.ok()) HandleException(response);
                    if (callback) callback(response.ok());
                });
}

void VuS3Context::Copy(const Client& client, const std::string& sourceBucket, const std::string& sourceKey, const std::string& destinationBucket,
                       const std::string& destinationKey, std::function<void(bool)> callback) {
    // A put without a body: the header names the source object and the service copies it, so the
    // data does not pass through the tool.
    auto http = Request(Engine::HttpMethod::Put, client.baseUrl + "/storage/" + Engine::Url::EncodePath(destinationBucket) + "/" +
                                                     Engine::Url::EncodePath(destinationKey));
    http.headers.emplace_back("X-Copy-Source", sourceBucket + "/" + sourceKey);
    http.headers.emplace_back("X-Permission", "public-read");
    m_http.Send(std::move(http), [this, callback](const Engine::HttpResponse& response) {
        if (!response.ok()) HandleException(response);
        if (callback) callback(response.ok());
    });
}

// ---- synchronising ----

std::vector<VuS3Context::ObjectSummary> VuS3Context::FindDifferencesBetweenBuckets(const Listing& source, const Listing& destination) {
    // Looks one way only. With source a:1, b:2, c:3 and destination a:1, b:9, d:4 it returns b
    // (other tag) and c (absent). d is not reported, so a sync does not delete what only the
    // destination has.
    std::vector<ObjectSummary> differences;
    for (const auto& [key, summary] : source) {
        const auto it = destination.find(key);
        if (it == destination.end() || it->second.eTag != summary.eTag) differences.push_back(summary);
    }
    return differences;
}

Engine::Routine VuS3Context::SyncBucketsAsync(const std::string& sourceBucket, std::vector<SyncRegionRequest>& destinations, const std::string& prefix,
                                              AsyncProgressUpdate progress) {
    // Changes the caller's list: each destination takes the source's prefix, so objects keep their
    // keys. Not a coroutine itself, it passes copies on, so the references need not outlive the
    // call.
    for (auto& destination : destinations) destination.destinationPrefix = prefix;
    return SyncBucketsAsync(sourceBucket, prefix, destinations, std::move(progress));
}

Engine::Routine VuS3Context::SyncBucketsAsync(std::string sourceBucket, std::string sourcePrefix, std::vector<SyncRegionRequest> destinations,
                                              AsyncProgressUpdate progress) {
    // Separates "has answered" from "has a listing", so the wait ends even if the pointer is null.
    // The parameters are taken by value because the coroutine reads them after its caller has
    // moved on.
    struct Answer {
        bool listed = false;
        std::shared_ptr<Listing> listing;
    };
    auto sourceAnswer = std::make_shared<Answer>();
    GetBucketObjects(m_mainRegion, sourceBucket, sourcePrefix, [sourceAnswer](std::shared_ptr<Listing> listing) {
        sourceAnswer->listing = std::move(listing);
        sourceAnswer->listed = true;
    });
    while (!sourceAnswer->listed) co_yield nullptr;
    const auto source = sourceAnswer->listing;
    if (!source) {
        VuLogger::LogError(kCategory, "[VuS3Context] SyncBucketsAsync: Could not find source bucket `" + sourceBucket + "`");
        co_return;
    }
    // Shared with the copies' answers, which may come after this task has been stopped.
    struct Progress {
        Hexling::Core::Math::VuSteppedProgress steps;
        AsyncProgressUpdate update;
        void Report() const {
            if (update) update(steps);
        }
    };
    auto state = std::make_shared<Progress>();
    state->steps.totalSteps = static_cast<std::int32_t>(destinations.size());
    state->update = std::move(progress);
    // Destinations go one after another: the next is listed only when all copies of the current
    // one have answered.
    for (std::size_t i = 0; i < destinations.size(); ++i) {
        const auto& destination = destinations[i];
        state->steps.currentStepIndex = static_cast<std::int32_t>(i);
        state->steps.currentStepProgress = 0;
        auto destinationAnswer = std::make_shared<Answer>();
        GetBucketObjects(destination.destinationRegion, destination.destinationBucket, destination.destinationPrefix,
                         [destinationAnswer](std::shared_ptr<Listing> listing) {
                             destinationAnswer->listing = std::move(listing);
                             destinationAnswer->listed = true;
                         });
        while (!destinationAnswer->listed) co_yield nullptr;
        const auto existing = destinationAnswer->listing;
        const Client* client = GetS3Client(HashedString(destination.destinationRegion));
        // A destination without a region has no client here, unlike in a listing, and is logged
        // and passed over while the others go on.
        if (!existing || client == nullptr) {
            VuLogger::LogError(kCategory, "[VuS3Context] SyncBucketsAsync: Could not find destination bucket `" + destination.destinationBucket + "`");
        } else {
            const auto differences = FindDifferencesBetweenBuckets(*source, *existing);
            VuLogger::Log(kCategory, "[VuS3Context] SyncBucketsAsync: Source bucket `" + sourceBucket + "` has " +
                                         Hexling::Unity::StringExtensions::UnityBold(std::to_string(differences.size())) + " differences");
            auto done = std::make_shared<std::size_t>(0);
            // With no differences the wait below ends at once, and the division by total is never
            // reached because no copy exists to answer.
            const std::size_t total = differences.size();
            // All copies are sent without yielding in between; the waiting starts after the last
            // one.
            for (const auto& difference : differences) {
                VuLogger::Log(kCategory, "[VuS3Context] SyncBucketsAsync: Found difference `" + difference.key + "`");
                state->steps.currentStepProgress = 0;
                state->Report();
                Copy(*client, sourceBucket, difference.key, destination.destinationBucket,
                     Replaced(difference.key, sourcePrefix, destination.destinationPrefix), [state, done, total](bool) {
                         // Failed copies count as well, otherwise the wait would never end; Copy
                         // has logged the failure. With 4 differences the progress goes 0.25, 0.5,
                         // 0.75, 1.
                         ++*done;
                         state->steps.currentStepProgress = static_cast<float>(*done) / static_cast<float>(total);
                         state->Report();
                     });
            }
            while (*done < total) co_yield nullptr;
        }
        // Closes the step in every case, also when nothing differed or the destination was passed
        // over, so progress does not stick below the end.
        state->steps.currentStepProgress = 1;
        state->Report();
    }
}

}  // namespace Pemble::Unity::AWS
