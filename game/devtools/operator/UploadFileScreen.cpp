#include "devtools/operator/UploadFileScreen.h"

#include <any>
#include <filesystem>

#include "core/base/VuLogger.h"
#include "engine/platform/FileUtil.h"

namespace Pemble::Unity::DataUploader {

using Pemble::Unity::Sideloading::SLAssetFlags;
using Pemble::Unity::Sideloading::SLAssetMetaData;
using Pemble::Unity::Sideloading::SLAssetTypes;
using Pemble::Unity::Sideloading::SLCatalogue;
using Hexling::Core::VuLogger;

std::vector<SLAssetMetaData> UploadFileScreen::Differences(const SLCatalogue& local, const SLCatalogue& remote) {
    std::vector<SLAssetMetaData> differences;
    for (const auto& entry : local.files) {
        if (entry.HasFlag(SLAssetFlags::notDownloadable)) continue;
        const auto published = remote.GetAssetMetaDataByCriteria(entry.id, entry.variation, entry.platforms);
        if (!published.id || published.hash != entry.hash || published.approximateFileSizeBytes != entry.approximateFileSizeBytes)
            differences.push_back(entry);
    }
    return differences;
}

UploadFileScreen::UploadFileScreen(EndpointData endpoint, const SLCatalogue& localFileCatalogue, const SLCatalogue& remoteFileCatalogue,
                                   AssetMetaDataFactory& factory, Settings settings)
    : endpointData(std::move(endpoint)), m_settings(std::move(settings)) {
    primaryCatalogueToUpload.files = Differences(localFileCatalogue, remoteFileCatalogue);
    for (auto& entry : primaryCatalogueToUpload.files) {
        const std::string path = entry.url.value_or(std::string());
        entry = factory.CreateAssetMetaData(path);
        assetUploadRequests.push_back({entry, path, std::nullopt});
    }
    for (const auto& published : remoteFileCatalogue.files) {
        const auto kept = primaryCatalogueToUpload.GetAssetMetaDataByCriteria(published.id, published.variation, published.platforms);
        if (!kept.id) primaryCatalogueToUpload.files.push_back(published);
    }
    AssetUploadRequest catalogue;
    catalogue.localAssetMetaData.id = std::string(PRIMARY_CATALOGUE);
    catalogue.localAssetMetaData.assetType = std::string(SLAssetTypes::SL_TYPE_CATALOGUE);
    catalogue.binary = primaryCatalogueToUpload.ToJson(true);
    assetUploadRequests.push_back(std::move(catalogue));
}

std::optional<AWS::VuS3Context::UploadFileRequest> UploadFileScreen::AssetUploadRequest::ToFileUploadRequest(const std::string& keyPrefix) const {
    AWS::VuS3Context::UploadFileRequest request;
    request.key = keyPrefix + localAssetMetaData.idText() + (localAssetPath ? std::filesystem::path(*localAssetPath).extension().string() : "");
    if (binary) {
        request.binary = *binary;
    } else if (localAssetPath) {
        // Read when its turn comes; a file that is gone is a failed upload, never an empty object.
        auto bytes = Engine::FileUtil::ReadFile(*localAssetPath);
        if (!bytes) return std::nullopt;
        request.binary = std::move(*bytes);
    }
    return request;
}

float UploadFileScreen::progress() const {
    if (assetUploadRequests.empty() || totalFilesUploaded <= 0) return 0.0f;
    return static_cast<float>(totalFilesUploaded) / static_cast<float>(assetUploadRequests.size());
}

std::string UploadFileScreen::progressLabel() const {
    return "Uploading: %" + std::to_string(static_cast<int>(progress() * 100.0f + 1e-4f));
}

void UploadFileScreen::Finish(std::size_t index, bool successful) {
    auto& request = assetUploadRequests[index];
    request.status = successful ? STATUS_UPLOADED : STATUS_FAILED;
    if (!successful) m_failed = true;
    ++totalFilesUploaded;
    if (onStatus) onStatus(index, request.status);
}

void UploadFileScreen::Upload(AWS::VuS3Context& context, std::function<void(bool)> finished) {
    if (totalFilesUploaded >= 0) return;
    totalFilesUploaded = 0;
    m_finished = std::move(finished);
    const std::size_t files = assetUploadRequests.size() - 1;   // the catalogue is last
    auto next = std::make_shared<std::size_t>(0);
    context.PostObjects(
        m_settings.bucket,
        [this, next, files]() -> std::optional<AWS::VuS3Context::UploadFileRequest> {
            while (*next < files) {
                const std::size_t index = (*next)++;
                auto request = assetUploadRequests[index].ToFileUploadRequest(m_settings.assetPrefix);
                if (!request) {
                    VuLogger::LogError("[UploadFileScreen] The file " + assetUploadRequests[index].localAssetPath.value_or("") +
                                       " is gone; it was not uploaded");
                    Finish(index, false);
                    continue;
                }
                request->customData = index;
                return request;
            }
            return std::nullopt;
        },
        [this](const AWS::VuS3Context::UploadFileRequest& request, bool successful) { Finish(std::any_cast<std::size_t>(request.customData), successful); },
        m_settings.maximumConcurrentUploads, [this, &context] { UploadCatalogue(context); });
}

void UploadFileScreen::UploadCatalogue(AWS::VuS3Context& context) {
    const std::size_t index = assetUploadRequests.size() - 1;
    if (m_failed) {
        VuLogger::LogError("[UploadFileScreen] Some files failed to upload; the catalogue of " + endpointData.id + " was not published");
        Finish(index, false);
        if (m_finished) m_finished(false);
        return;
    }
    auto request = assetUploadRequests[index].ToFileUploadRequest(m_settings.assetPrefix);
    request->customData = index;
    context.PostObject(m_settings.bucket, std::move(*request),
                       [this, index](const AWS::VuS3Context::UploadFileRequest&, bool successful) {
                           Finish(index, successful);
                           if (m_finished) m_finished(successful);
                       },
                       AWS::VuS3Context::POST_OBJECT_DEFAULT_RETRY_ATTEMPTS);
}

}  // namespace Pemble::Unity::DataUploader
