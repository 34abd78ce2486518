#pragma once
// UploadFileScreen: the upload tool's last step (operator tools only). From the endpoint, the
// local catalogue (entries whose url is the local file's path) and the published catalogue it
// works out which entries differ, rebuilds those from the files as they are now, builds the
// endpoint's new primary catalogue, and on Upload sends the changed files with a bounded
// number in flight and then, once every file is stored, the catalogue. A file that failed, or
// vanished since the catalogue was read, is a failed upload (never zero bytes over the
// published object), and the catalogue then stays unpublished so the game never reads an
// entry whose file is missing. Status per request and the overall progress are reported to
// the screen's rows through `onStatus`. As a screen it shows one row per request (a tap opens
// its entry in the inspector), the footer's progress bar, Back and Upload. Main thread only.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/catalogue/SLCatalogue.h"
#include "core/base/DateTime.h"
#include "core/loader/VuBaseMonoBehaviour.h"
#include "devtools/operator/AssetMetaDataFactory.h"
#include "devtools/operator/VuS3Context.h"
#include "engine/resources/Prototype.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "ui/manager/VuUIEntityInstance.h"

namespace Pemble::Unity::DataUploader {

struct EndpointData {
    EndpointData(std::string endpointID = {}, std::optional<Hexling::Core::DateTime> modified = std::nullopt)
        : id(std::move(endpointID)), lastModifiedTime(modified) {}
    std::string id;                    // an endpoint found in the bucket carries a trailing "/"
    std::optional<Hexling::Core::DateTime> lastModifiedTime;
};

// A bar's fill: the image's fill amount, and, for a plain image without a picture (drawn whole),
// its rectangle cut to that share of its parent from the left.
void ShowFill(Engine::UI::Image* fill, float amount);

// The footer's bar: a filled image and its label; its owners set both.
class UploadProgressBar : public Hexling::Unity::VuBaseMonoBehaviour {
public:
    Engine::Ref<Engine::UI::Image> progressFillImage;
    Engine::Ref<Engine::UI::Text> progressLabel;
};

class UploadFileScreen : public Pemble::Unity::UI::VuUIEntityInstance {
public:
    static constexpr const char* ARG_ENDPOINT_DATA = "endpointData";
    static constexpr const char* ARG_LOCAL_FILE_CATALOGUE = "localFileCatalogue";
    static constexpr const char* ARG_REMOTE_FILE_CATALOGUE = "remoteFileCatalogue";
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

    UploadFileScreen() = default;                    // as a screen: prepared from its spawn arguments
    UploadFileScreen(EndpointData endpoint, const Pemble::Unity::Sideloading::SLCatalogue& localFileCatalogue,
                     const Pemble::Unity::Sideloading::SLCatalogue& remoteFileCatalogue, AssetMetaDataFactory& factory, Settings settings);
    // The differences, their fresh entries, the new catalogue and the requests, in upload order.
    void Prepare(EndpointData endpoint, const Pemble::Unity::Sideloading::SLCatalogue& localFileCatalogue,
                 const Pemble::Unity::Sideloading::SLCatalogue& remoteFileCatalogue, AssetMetaDataFactory& factory, Settings settings);

    // Authored on the template.
    std::shared_ptr<Engine::Prototype> fileRowPrefab;
    Engine::Ref<Engine::RectTransform> fileRowContainer;
    Engine::Ref<UploadProgressBar> progressBarWidget;
    Engine::Ref<Engine::UI::Text> endpointLabel;
    Engine::Ref<Engine::UI::Button> previousButton;
    Engine::Ref<Engine::UI::Button> uploadButton;

    void BeginInitialize() override;                 // reads its arguments, prepares, one row per request
    void Upload();                                   // the control: through the module's storage context
    void OpenPreviousScreen() { Despawn(); }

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
    std::filesystem::path workingFolder;             // the local entries' paths are relative to it (set before Prepare); empty: the current folder
    Pemble::Unity::Sideloading::SLCatalogue primaryCatalogueToUpload;
    std::vector<AssetUploadRequest> assetUploadRequests;
    int totalFilesUploaded = -1;

private:
    void Finish(std::size_t index, bool successful);
    void UploadCatalogue(AWS::VuS3Context& context);
    void ShowStatus(std::size_t row, const std::string& status);

    Settings m_settings;
    std::shared_ptr<AWS::VuS3Context> m_context;     // kept while an upload started from the screen runs
    std::vector<Engine::Ref<Engine::SceneObject>> m_rows;   // body row r shows request r
    // Answers of the bucket that arrive after the screen is gone are dropped.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
    bool m_failed = false;
    std::function<void(bool)> m_finished;
};

}  // namespace Pemble::Unity::DataUploader
