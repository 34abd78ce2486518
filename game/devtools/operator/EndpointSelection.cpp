#include "devtools/operator/EndpointSelection.h"

#include <exception>
#include <memory>
#include <unordered_set>

#include "core/base/HashedString.h"
#include "core/base/VuLogger.h"
#include "devtools/operator/UploadBrowsers.h"

namespace Pemble::Unity::DataUploader {

using Hexling::Core::VuLogger;

namespace {

constexpr const char* kEmptyId = "Unable to create endpoint will null or empty id";

void RemoveAll(std::string& text, const std::string& what) {
    if (what.empty()) return;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at)) text.erase(at, what.size());
}

}  // namespace

std::vector<EndpointData> EndpointSelectScreen::EndpointsFromListing(const AWS::VuS3Context::Listing& listing, std::string prefix) {
    if (prefix.empty() || prefix.back() != '/') prefix += '/';
    std::vector<EndpointData> endpoints;
    std::unordered_set<Hexling::Core::HashedString> seen;
    for (const auto& [key, summary] : listing) {
        if (key.rfind(prefix, 0) != 0) continue;
        std::string rest = key;
        RemoveAll(rest, prefix);
        const auto slash = rest.find('/');
        if (slash == std::string::npos) continue;   // an object directly under the version (the routing file)
        const std::string id = rest.substr(0, slash + 1);
        if (!seen.insert(Hexling::Core::HashedString(id)).second) continue;
        endpoints.push_back({id, Hexling::Core::DateTime::FromUnixTimeMilliseconds(summary.lastModified)});
    }
    return endpoints;
}

void EndpointSelectScreen::ListEndpoints(AWS::VuS3Context& context, const DataUploader& uploader, std::function<void()> listed) {
    const std::string prefix = uploader.ApplyReplacements(uploader.dataPathPrefix);
    context.GetBucketObjects("", uploader.primaryBucket, prefix,
                             [this, prefix, listed = std::move(listed)](std::shared_ptr<AWS::VuS3Context::Listing> listing) {
                                 endpointDatas = listing ? EndpointsFromListing(*listing, prefix) : std::vector<EndpointData>{};
                                 if (listed) listed();
                             });
}

void EndpointSelectScreen::RequestNewEndpoint(const std::string& id, AWS::VuS3Context& context, const DataUploader& uploader,
                                              std::function<void()> listed) {
    if (id.empty()) {
        VuLogger::LogError(kEmptyId);
        return;
    }
    AWS::VuS3Context::UploadFileRequest marker;
    marker.key = uploader.ApplyReplacements(uploader.dataPathPrefix) + id + "/endpoint.json";
    marker.binary = std::string();
    AWS::VuS3Context* target = &context;
    const DataUploader* settings = &uploader;
    context.PostObject(uploader.primaryBucket, std::move(marker),
                       [this, target, settings, listed = std::move(listed)](const AWS::VuS3Context::UploadFileRequest&, bool) mutable {
                           ListEndpoints(*target, *settings, std::move(listed));
                       },
                       AWS::VuS3Context::POST_OBJECT_DEFAULT_RETRY_ATTEMPTS);
}

bool EndpointSelectScreen::CloneLocalCatalogue(const EndpointData& source, const EndpointData& target, const std::filesystem::path& workingFolder) {
    if (source.id.empty() || target.id.empty()) {
        VuLogger::LogError(kEmptyId);
        return false;
    }
    const auto from = LocalFileBrowserScreen::GetLocalCataloguePathForEndpoint(source, workingFolder);
    std::error_code error;
    if (!std::filesystem::exists(from, error)) {
        VuLogger::LogError("Could not clone local catalogue file because it does not exist");
        return false;
    }
    const auto to = LocalFileBrowserScreen::GetLocalCataloguePathForEndpoint(target, workingFolder);
    std::filesystem::create_directories(to.parent_path(), error);
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, error);
    if (error) VuLogger::LogError("Could not clone local catalogue file: " + error.message());
    return !error;
}

// ---- EndpointRoutingPopup ----

void EndpointRoutingPopup::CreateEntry(Pemble::Unity::Sideloading::SelfServeEndpoint endpoint,
                                       std::unordered_set<Hexling::Core::HashedString>& used) {
    if (!used.insert(Hexling::Core::HashedString(endpoint.id)).second) return;
    routingEntries.push_back(std::move(endpoint));
}

void EndpointRoutingPopup::Refresh(const std::optional<std::string>& routingText) {
    routingEntries.clear();
    std::unordered_set<Hexling::Core::HashedString> used;
    if (routingText) {
        try {
            for (auto& endpoint : Pemble::Unity::Sideloading::SelfServeEndpointCollection::Parse(*routingText).endpoints)
                CreateEntry(std::move(endpoint), used);
        } catch (const std::exception& failure) {
            VuLogger::LogException(failure);
        }
    }
    for (const auto& data : endpointDatas) {
        Pemble::Unity::Sideloading::SelfServeEndpoint endpoint;
        endpoint.id = data.id;
        std::erase_if(endpoint.id, [](char c) { return c == '/' || c == '\\'; });
        CreateEntry(std::move(endpoint), used);
    }
}

void EndpointRoutingPopup::Move(std::size_t index, int step) {
    const auto target = static_cast<long>(index) + step;
    if (index >= routingEntries.size() || target < 0 || target >= static_cast<long>(routingEntries.size())) return;
    auto entry = std::move(routingEntries[index]);
    routingEntries.erase(routingEntries.begin() + static_cast<long>(index));
    routingEntries.insert(routingEntries.begin() + target, std::move(entry));
}

void EndpointRoutingPopup::UploadRoutingFile(const std::vector<Pemble::Unity::Sideloading::SelfServeEndpoint>& entries, AWS::VuS3Context& context,
                                             const DataUploader& uploader, std::function<void(bool)> done) {
    Pemble::Unity::Sideloading::SelfServeEndpointCollection collection;
    collection.endpoints = entries;
    AWS::VuS3Context::UploadFileRequest request;
    request.key = uploader.ApplyReplacements(uploader.endpointRoutingPath);
    request.binary = collection.ToJson(true);
    context.PostObject(uploader.primaryBucket, std::move(request),
                       [done = std::move(done)](const AWS::VuS3Context::UploadFileRequest&, bool successful) {
                           if (done) done(successful);
                       },
                       AWS::VuS3Context::POST_OBJECT_DEFAULT_RETRY_ATTEMPTS);
}

}  // namespace Pemble::Unity::DataUploader
