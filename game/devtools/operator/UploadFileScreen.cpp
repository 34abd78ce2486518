/*
 * Compares a local catalogue with a published one, turns the differences into a queue of upload
 * requests, and sends that queue to the bucket. Prepare fills the queue with the changed files
 * first and the new catalogue last, and the rest of the code relies on that order. Upload then
 * feeds the files to the storage context, Finish records each outcome by its queue index, and
 * UploadCatalogue runs once the files are through. Rows, requests and status reports share that
 * index, while totalFilesUploaded and m_failed carry the state from one answer to the next.
 */
#include "devtools/operator/UploadFileScreen.h"

#include <any>
#include <filesystem>

#include "core/base/VuLogger.h"
#include "devtools/operator/DataUploader.h"
#include "devtools/operator/UploadBrowsers.h"
#include "engine/platform/FileUtil.h"

namespace Pemble::Unity::DataUploader {

using Pemble::Unity::Sideloading::SLAssetFlags;
using Pemble::Unity::Sideloading::SLAssetMetaData;
using Pemble::Unity::Sideloading::SLAssetTypes;
using Pemble::Unity::Sideloading::SLCatalogue;
using Hexling::Core::VuLogger;

namespace {

// Text colours for a row's status; kFailed also tints the progress bar, and kQueued serves
// whatever status is neither uploaded nor failed.
constexpr Engine::Color kUploaded{0.36f, 0.85f, 0.42f, 1.0f};
constexpr Engine::Color kFailed{0.91f, 0.3f, 0.3f, 1.0f};
constexpr Engine::Color kQueued{0.95f, 0.96f, 0.97f, 1.0f};

}  // namespace

void ShowFill(Engine::UI::Image* fill, float amount) {
    if (!fill) return;
    fill->setFillAmount(amount);
    // With an override sprite the fill amount is enough. Otherwise the rectangle is narrowed as
    // well: at 0.25 the anchors run from 0 to 0.25 of the parent's width, and the zeroed
    // horizontal size and position leave no offset on top of that. The vertical values keep what
    // the template gave them.
    if (fill->overrideSprite()) return;
    if (auto* rect = fill->rectTransform()) {
        rect->anchorMin = Engine::Vector2{0.0f, rect->anchorMin.y};
        rect->anchorMax = Engine::Vector2{fill->fillAmount(), rect->anchorMax.y};
        rect->sizeDelta = Engine::Vector2{0.0f, rect->sizeDelta.y};
        rect->anchoredPosition = Engine::Vector2{0.0f, rect->anchoredPosition.y};
    }
}

std::vector<SLAssetMetaData> UploadFileScreen::Differences(const SLCatalogue& local, const SLCatalogue& remote) {
    std::vector<SLAssetMetaData> differences;
    for (const auto& entry : local.files) {
        // A folder names where files come from; it is never an object of its own (also a
        // hand-written folder entry without the flag).
        if (entry.HasFlag(SLAssetFlags::notDownloadable) || entry.IsType(SLAssetTypes::SL_TYPE_DIRECTORY)) continue;
        // Id, variation and platforms together identify an entry, so two variations of one id are
        // compared separately. A result without an id means nothing published matched, which makes
        // the local entry new.
        const auto published = remote.GetAssetMetaDataByCriteria(entry.id, entry.variation, entry.platforms);
        if (!published.id || published.hash != entry.hash || published.approximateFileSizeBytes != entry.approximateFileSizeBytes)
            differences.push_back(entry);
    }
    return differences;
}

// For use without a spawned screen. workingFolder is still empty here, so the entries' urls are
// taken as paths just as they stand.
UploadFileScreen::UploadFileScreen(EndpointData endpoint, const SLCatalogue& localFileCatalogue, const SLCatalogue& remoteFileCatalogue,
                                   AssetMetaDataFactory& factory, Settings settings) {
    Prepare(std::move(endpoint), localFileCatalogue, remoteFileCatalogue, factory, std::move(settings));
}

void UploadFileScreen::Prepare(EndpointData endpoint, const SLCatalogue& localFileCatalogue, const SLCatalogue& remoteFileCatalogue,
                               AssetMetaDataFactory& factory, Settings settings) {
    endpointData = std::move(endpoint);
    m_settings = std::move(settings);
    assetUploadRequests.clear();
    primaryCatalogueToUpload = SLCatalogue();
    primaryCatalogueToUpload.files = Differences(localFileCatalogue, remoteFileCatalogue);
    // The url has to be read before the entry is overwritten, because here it is still the local
    // path. The factory's fresh entry goes into both the catalogue and the request, so the two
    // describe the same file.
    for (auto& entry : primaryCatalogueToUpload.files) {
        const std::filesystem::path relative(entry.url.value_or(std::string()));
        const std::string path = (workingFolder.empty() ? relative : workingFolder / relative).generic_string();
        entry = factory.CreateAssetMetaData(path);
        assetUploadRequests.push_back({entry, path, std::nullopt});
    }
    // Published entries without a replacement are carried over, so the new catalogue lists
    // unchanged files too. An entry missing from the local catalogue therefore stays published.
    for (const auto& published : remoteFileCatalogue.files) {
        const auto kept = primaryCatalogueToUpload.GetAssetMetaDataByCriteria(published.id, published.variation, published.platforms);
        if (!kept.id) primaryCatalogueToUpload.files.push_back(published);
    }
    // Appended even when no file differs, so after Prepare the queue holds at least this request.
    // Its JSON is made only now, when the entry list is complete.
    AssetUploadRequest catalogue;
    catalogue.localAssetMetaData.id = std::string(PRIMARY_CATALOGUE);
    catalogue.localAssetMetaData.assetType = std::string(SLAssetTypes::SL_TYPE_CATALOGUE);
    catalogue.binary = primaryCatalogueToUpload.ToJson(true);
    assetUploadRequests.push_back(std::move(catalogue));
}

std::optional<AWS::VuS3Context::UploadFileRequest> UploadFileScreen::AssetUploadRequest::ToFileUploadRequest(const std::string& keyPrefix) const {
    AWS::VuS3Context::UploadFileRequest request;
    // The prefix is joined without a separator and must bring its own trailing slash:
    // "GAME/1.2.3/main/" with id "logo" and path "art/logo.png" gives "GAME/1.2.3/main/logo.png".
    // The catalogue has no path, so its id is the whole name.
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
    // The counter is -1 until Upload starts, which counts as no progress here.
    if (assetUploadRequests.empty() || totalFilesUploaded <= 0) return 0.0f;
    return static_cast<float>(totalFilesUploaded) / static_cast<float>(assetUploadRequests.size());
}

std::string UploadFileScreen::progressLabel() const {
    // The cast cuts off decimals, so one of three requests shows "%33"; the small addition keeps a
    // quotient that rounds just below a whole percent from showing one less.
    return "Uploading: %" + std::to_string(static_cast<int>(progress() * 100.0f + 1e-4f));
}

// Failures count as finished too, so the bar still reaches its end. The counter moves before
// ShowStatus, which reads it through progress().
void UploadFileScreen::Finish(std::size_t index, bool successful) {
    auto& request = assetUploadRequests[index];
    request.status = successful ? STATUS_UPLOADED : STATUS_FAILED;
    if (!successful) m_failed = true;
    ++totalFilesUploaded;
    ShowStatus(index, request.status);
    if (onStatus) onStatus(index, request.status);
}

void UploadFileScreen::ShowStatus(std::size_t row, const std::string& status) {
    // An index past the last row is allowed and leaves just the bar to refresh; so does a row
    // whose object is gone.
    if (row < m_rows.size())
        if (auto* object = m_rows[row].Get())
            if (auto* entry = object->GetComponent<FileRowEntry>())
                entry->SetStatus(status, status == STATUS_UPLOADED ? kUploaded : status == STATUS_FAILED ? kFailed : kQueued);
    if (auto* bar = progressBarWidget.Get()) {
        if (auto* fill = bar->progressFillImage.Get()) {
            ShowFill(fill, progress());
            if (m_failed) fill->setColor(kFailed);
        }
        if (auto* label = bar->progressLabel.Get()) label->setText(progressLabel());
    }
}

void UploadFileScreen::Upload(AWS::VuS3Context& context, std::function<void(bool)> finished) {
    if (totalFilesUploaded >= 0 || assetUploadRequests.empty()) return;   // once; never before Prepare
    totalFilesUploaded = 0;
    m_finished = std::move(finished);
    const std::size_t files = assetUploadRequests.size() - 1;   // the catalogue is last
    // Shared, so that copies of the callback below advance the same position.
    auto next = std::make_shared<std::size_t>(0);
    const std::weak_ptr<int> alive = m_alive;
    context.PostObjects(
        m_settings.bucket,
        [this, alive, next, files]() -> std::optional<AWS::VuS3Context::UploadFileRequest> {
            if (alive.expired()) return std::nullopt;
            // Returning nothing ends the supply, so a vanished file is marked as failed and the
            // loop moves on to the next one.
            while (*next < files) {
                const std::size_t index = (*next)++;
                auto request = assetUploadRequests[index].ToFileUploadRequest(m_settings.assetPrefix);
                if (!request) {
                    VuLogger::LogError("[UploadFileScreen] The file " + assetUploadRequests[index].localAssetPath.value_or("") +
                                       " is gone; it was not uploaded");
                    Finish(index, false);
                    continue;
                }
                // Several uploads run at once and may finish out of order, so each request carries
                // its queue index. The answer casts it back to exactly std::size_t; another type
                // would throw.
                request->customData = index;
                return request;
            }
            return std::nullopt;
        },
        [this, alive](const AWS::VuS3Context::UploadFileRequest& request, bool successful) {
            if (!alive.expired()) Finish(std::any_cast<std::size_t>(request.customData), successful);
        },
        m_settings.maximumConcurrentUploads, [this, alive, &context] {
            if (!alive.expired()) UploadCatalogue(context);
        });
}

void UploadFileScreen::UploadCatalogue(AWS::VuS3Context& context) {
    const std::size_t index = assetUploadRequests.size() - 1;
    // The catalogue is marked as failed without being sent, which completes the count and still
    // gives the caller an answer.
    if (m_failed) {
        VuLogger::LogError("[UploadFileScreen] Some files failed to upload; the catalogue of " + endpointData.id + " was not published");
        Finish(index, false);
        if (m_finished) m_finished(false);
        return;
    }
    // Dereferenced unchecked because the catalogue carries its bytes in binary, and a request with
    // binary always yields a result.
    auto request = assetUploadRequests[index].ToFileUploadRequest(m_settings.assetPrefix);
    request->customData = index;
    context.PostObject(m_settings.bucket, std::move(*request),
                       [this, alive = std::weak_ptr<int>(m_alive), index](const AWS::VuS3Context::UploadFileRequest&, bool successful) {
                           if (alive.expired()) return;
                           Finish(index, successful);
                           if (m_finished) m_finished(successful);
                       },
                       AWS::VuS3Context::POST_OBJECT_DEFAULT_RETRY_ATTEMPTS);
}

// ---- the screen ----

void UploadFileScreen::BeginInitialize() {
    VuUIEntityInstance::BeginInitialize();
    EndpointData endpoint;
    SLCatalogue local;
    SLCatalogue remote;
    // An argument that is absent or of another type leaves its default-constructed value in place.
    if (const auto* given = arguments.Get(ARG_ENDPOINT_DATA))
        if (const auto* value = given->As<EndpointData>()) endpoint = *value;
    if (const auto* given = arguments.Get(ARG_LOCAL_FILE_CATALOGUE))
        if (const auto* value = given->As<SLCatalogue>()) local = *value;
    if (const auto* given = arguments.Get(ARG_REMOTE_FILE_CATALOGUE))
        if (const auto* value = given->As<SLCatalogue>()) remote = *value;
    if (auto* label = endpointLabel.Get()) label->setText(endpoint.id);
    BindButton(previousButton.Get(), this, &UploadFileScreen::OpenPreviousScreen);
    // BindButton takes a member function without parameters, which selects the Upload overload
    // that has none.
    BindButton(uploadButton.Get(), this, &UploadFileScreen::Upload);
    auto* uploader = DataUploader::Get();
    if (!uploader || !uploader->metaDataFactory) {
        VuLogger::LogError("[UploadFileScreen] The upload tool's module is not loaded");
        return;
    }
    m_context = uploader->s3Context;
    Settings settings;
    settings.bucket = uploader->primaryBucket;
    settings.assetPrefix = uploader->ApplyReplacements(uploader->assetPrefix, endpoint);
    settings.maximumConcurrentUploads = uploader->maximumConcurrentUploads;
    // Must precede Prepare, which resolves the local paths against it. The endpoint is moved away
    // in that call, so its label and prefix are handled earlier.
    workingFolder = uploader->workingFolder;
    Prepare(std::move(endpoint), local, remote, *uploader->metaDataFactory, std::move(settings));

    m_rows.clear();
    auto* container = fileRowContainer.Get();
    if (!container || !fileRowPrefab) return;
    ClearRows(*container->sceneObject());
    std::vector<SLAssetMetaData> entries;
    // Includes the catalogue's request, so that row and request indices match.
    for (const auto& request : assetUploadRequests) entries.push_back(request.localAssetMetaData);
    for (auto* row : AddFileRows(*fileRowPrefab, *container->sceneObject(), entries,
                                 [](const SLAssetMetaData&) { return std::optional<std::string>(STATUS_QUEUED); }))
        m_rows.emplace_back(row);
    ShowStatus(m_rows.size(), STATUS_QUEUED);   // the bar only
}

void UploadFileScreen::Upload() {
    if (!m_context) {
        VuLogger::LogError("[UploadFileScreen] The bucket cannot be reached: no storage context");
        return;
    }
    auto context = m_context;
    Upload(*context, [context](bool) {});   // the answer holds the context until the last request has answered
}

}  // namespace Pemble::Unity::DataUploader
