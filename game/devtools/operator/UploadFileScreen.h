#pragma once
// UploadFileScreen: the upload tool's last step (operator tools only). From the endpoint, the
// local catalogue (entries whose url is the local file's path) and the published catalogue it
// works out which entries differ, rebuilds those from the files as they are now, builds the
// endpoint's new primary catalogue, and on Upload sends the changed files with a bounded
// number in flight and then, once every file is stored, the catalogue. A file that failed, or
// vanished since the catalogue was read, is a failed upload (never zero bytes over the
// published object), and the catalogue then stays unpublished so the game never reads an
// entry whose file is missing. Status per request and the overall progress are reported to
// the screen's rows through `onStatus`. Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/catalogue/SLCatalogue.h"
#include "core/base/DateTime.h"
#include "devtools/operator/AssetMetaDataFactory.h"
#include "devtools/operator/VuS3Context.h"

namespace Pemble::Unity::DataUploader {

struct EndpointData {
    EndpointData(std::string endpointID = {}, std::optional<Hexling::Core::DateTime> modified = std::nullopt)
        : id(std::move(endpointID)), lastModifiedTime(modified) {}
    std::string id;                    // an endpoint found in the bucket carries a trailing "/"
    std::optional<Hexling::Core::DateTime> lastModifiedTime;
};

class UploadFileScreen {
public:
    static constexpr const char* PRIMARY_CATALOGUE = "primaryCatalogue.json";
    static constexpr const char* STATUS_QUEUED = "Queued";
    static constexpr const char* STATUS_UPLOADED = "Uploaded";
    static constexpr const char* STATUS_FAILED = "Failed";

    struct AssetUploadRequest {
        Pemble::Unity::Sideloading::SLAssetMetaData localAssetMetaData;
        std::optional<std::string> localAssetPath;   // none for the catalogue
        std::optional<std::string> binary;           // the catalogue's bytes
        std::string status = STATUS_QUEUED;
        std::optional<AWS::VuS3Context::UploadFileRequest> ToFileUploadRequest(const std::string& keyPrefix) const;   // none: the file is gone
    };

    struct Settings {
        std::string bucket = "content";
        std::string assetPrefix;                     // the endpoint's key prefix, placeholders filled ("GAME/1.2.3/main/")
        int maximumConcurrentUploads = 16;
    };

    UploadFileScreen(EndpointData endpoint, const Pemble::Unity::Sideloading::SLCatalogue& localFileCatalogue,
                     const Pemble::Unity::Sideloading::SLCatalogue& remoteFileCatalogue, AssetMetaDataFactory& factory, Settings settings);

    // The local entries that are new or changed against the published ones (never a folder or
    // another entry that is not downloadable).
    static std::vector<Pemble::Unity::Sideloading::SLAssetMetaData> Differences(const Pemble::Unity::Sideloading::SLCatalogue& local,
                                                                             const Pemble::Unity::Sideloading::SLCatalogue& remote);

    void Upload(AWS::VuS3Context& context, std::function<void(bool published)> finished = {});   // once per screen
    std::string progressLabel() const;              // "Uploading: %33"
    float progress() const;
    bool progressFailed() const { return m_failed; }

    std::function<void(std::size_t row, const std::string& status)> onStatus;

    EndpointData endpointData;
    Pemble::Unity::Sideloading::SLCatalogue primaryCatalogueToUpload;
    std::vector<AssetUploadRequest> assetUploadRequests;
    int totalFilesUploaded = -1;

private:
    void Finish(std::size_t index, bool successful);
    void UploadCatalogue(AWS::VuS3Context& context);

    Settings m_settings;
    bool m_failed = false;
    std::function<void(bool)> m_finished;
};

}  // namespace Pemble::Unity::DataUploader
