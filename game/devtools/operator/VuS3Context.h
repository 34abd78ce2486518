#pragma once
// VuS3Context: the content upload tool's only gateway to object storage, here the local
// backend's bucket service ("/storage/<bucket>": listing, put, copy, delete, each behind the
// title secret). It holds one set of credentials and a client per region (every region of the
// local service answers at the same address): it lists a bucket under a prefix, posts objects
// with retries and a bounded number in flight, synchronises a prefix into other buckets, and
// finds the objects of one listing that differ from another. Operator tools only.
//
// Credentials come from the environment ("ZEPH_BUCKET_SECRET") or a file outside the
// repository, never from the tool's settings; they are never logged. Every answer reaches its
// callback exactly once, on the main thread; requests time out.
#include <any>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/base/HashedString.h"
#include "core/math/VuMathTools.h"
#include "engine/frame/Routine.h"
#include "engine/net/HttpClient.h"

namespace Pemble::Unity::AWS {

struct VuS3Credentials {
    std::string accessKeyID;
    std::string accessSecret;     // the title secret of the local bucket service
    // "ZEPH_BUCKET_SECRET" from the environment, else the first line of `file`; none when neither has one.
    static std::optional<VuS3Credentials> FromEnvironmentOrFile(const std::filesystem::path& file);
};

// The region names the tool's region settings offer, in their order.
const std::vector<std::string>& AWSRegionDropdown();

class VuS3Context {
public:
    static constexpr int POST_OBJECT_DEFAULT_RETRY_ATTEMPTS = 3;

    struct ObjectSummary {
        std::string key;
        std::string eTag;
        std::int64_t size = 0;
        std::int64_t lastModified = 0;   // unix milliseconds
    };
    using Listing = std::map<std::string, ObjectSummary>;

    struct UploadFileRequest {
        std::string key;
        std::optional<std::string> binary;        // none: the put carries no body
        std::string permission = "public-read";
        std::any customData;                      // the caller's, handed back untouched
    };
    struct SyncRegionRequest {
        std::string destinationRegion;
        std::string destinationBucket;
        std::string destinationPrefix;
    };
    using FilePostCallback = std::function<void(const UploadFileRequest& request, bool successful)>;
    using AsyncProgressUpdate = std::function<void(const Hexling::Core::Math::VuSteppedProgress& progress)>;
    using RequestSource = std::function<std::optional<UploadFileRequest>()>;   // the next request, none at the end

    // `serviceUrl`: the bucket service's address ("http://127.0.0.1:8123").
    VuS3Context(VuS3Credentials credentials, std::string mainClientRegion, std::string serviceUrl);
    static std::unique_ptr<VuS3Context> FromUserAccessSecret(std::string accessKeyID, std::string accessSecret, std::string mainClientRegion,
                                                             std::string serviceUrl);

    struct Client {
        std::string region;
        std::string baseUrl;
    };
    const Client* GetS3Client(const Hexling::Core::HashedString& region);   // none for an empty region
    const std::string& mainRegion() const { return m_mainRegion; }

    // The whole bucket under the prefix, page after page; an empty region lists through the main one.
    void GetBucketObjects(const std::string& region, const std::string& bucket, const std::string& prefix,
                          std::function<void(std::shared_ptr<Listing>)> callback);
    void GetBucketObjectsPartial(const std::string& region, const std::string& bucket, const std::string& prefix, const std::string& marker,
                                 std::shared_ptr<Listing> listing, std::function<void(const std::string& nextMarker)> callback);

    void PostObject(const std::string& bucket, UploadFileRequest request, FilePostCallback callback, int retryAttempts);
    // At most `maximumConcurrentUploads` in flight, each with 3 retries, pulled from `source` in
    // order as slots free. `finished` runs once after the last completion; with no request or a
    // limit below 1 nothing is posted and it runs at once.
    void PostObjects(const std::string& bucket, RequestSource source, FilePostCallback callback, int maximumConcurrentUploads,
                     std::function<void()> finished = {});
    void PostObjects(const std::string& bucket, std::vector<UploadFileRequest> requests, FilePostCallback callback,
                     std::function<void()> finished = {});   // all at once

    Engine::Routine SyncBucketsAsync(const std::string& sourceBucket, std::vector<SyncRegionRequest>& destinations, const std::string& prefix,
                                     AsyncProgressUpdate progress);
    Engine::Routine SyncBucketsAsync(std::string sourceBucket, std::string sourcePrefix, std::vector<SyncRegionRequest> destinations,
                                     AsyncProgressUpdate progress);
    static std::vector<ObjectSummary> FindDifferencesBetweenBuckets(const Listing& source, const Listing& destination);

    void HandleException(const Engine::HttpResponse& response) const;   // logs a failed request with the service's text

    void DeleteObject(const std::string& bucket, const std::string& key, std::function<void(bool successful)> callback);
    int inFlightCount() const { return m_http.inFlightCount(); }

private:
    Engine::HttpRequest Request(Engine::HttpMethod method, const std::string& url) const;
    void Copy(const Client& client, const std::string& sourceBucket, const std::string& sourceKey, const std::string& destinationBucket,
              const std::string& destinationKey, std::function<void(bool)> callback);

    VuS3Credentials m_credentials;
    std::string m_mainRegion;
    std::string m_serviceUrl;
    Client m_mainClient;
    std::unordered_map<Hexling::Core::HashedString, Client> m_clientsByRegion;
    mutable Engine::HttpClient m_http;
};

}  // namespace Pemble::Unity::AWS
