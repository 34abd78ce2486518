#pragma once
// DataUploader: the module of the content upload tool's scene (operator tools only). It
// registers the tool's screens and content blockers with the UI manager, builds the
// object-storage context from the credentials, and opens the first screen with that context.
// It also fills the placeholders of the key and address patterns every screen uses. The
// access secret comes from the environment or a file outside the repository (never from these
// settings) and is never logged. Main thread only.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/loader/VuBehaviourSingletonModule.h"
#include "devtools/operator/AssetMetaDataFactory.h"
#include "devtools/operator/UploadFileScreen.h"
#include "devtools/operator/VuS3Context.h"

namespace Pemble::Unity::DataUploader {

class DataUploader : public Hexling::Unity::VuBehaviourSingletonModule<DataUploader> {
public:
    static constexpr const char* URL_REPLACEMENT_APP_VERSION = "{appVersion}";
    static constexpr const char* URL_REPLACEMENT_HEXLING_VERSION = "{hexlingVersion}";
    static constexpr const char* URL_REPLACEMENT_BUCKET = "{bucket}";
    static constexpr const char* URL_REPLACEMENT_ENDPOINT = "{endpoint}";
    static constexpr const char* URL_REPLACEMENT_RANDOM = "{random}";
    static constexpr const char* URL_REPLACEMENT_HOSTNAME = "{hostname}";
    static constexpr const char* ARG_S3_CONTEXT = "s3Context";
    static constexpr const char* POPUP_LAYER = "ui://Fullscreen/Popups.layer";
    static constexpr const char* POPUP_BLOCKER = "ui://Fullscreen/Popups/Shade.blocker";
    static constexpr const char* SCREEN_LAYER = "ui://Fullscreen.layer";

    // Authored with the tool's scene.
    int m_loadPriority = 0;
    std::string initialEntity;                         // template path of the first screen
    std::vector<std::string> entitiesToRegister;       // template paths of the screens and popups; each is registered by its name
    std::vector<std::string> contentBlockers;          // template paths of content blockers
    std::string identityPoolID;                        // identity pools: the local bucket service has none
    std::string identityPoolRegion;
    std::string accessKeyID;                           // the key's name; its secret is read from credentialsFile or the environment
    std::filesystem::path credentialsFile;
    std::string serviceUrl;                            // the bucket service ("http://127.0.0.1:8123")
    std::string s3MainRegion = "us-east-1";
    std::vector<AWS::VuS3Context::SyncRegionRequest> s3SyncBuckets;
    std::string primaryBucket;
    std::string mainCatalogueURL = "https://{hostname}/{bucket}/GAME/{appVersion}/{endpoint}/primaryCatalogue.json";
    std::string dataPathPrefix = "GAME/{appVersion}/";
    std::string assetPrefix = "GAME/{appVersion}/{endpoint}/";
    std::string endpointRoutingPath = "GAME/{appVersion}/endpointRouting.json";
    std::string endpointRoutingURL;                    // where the routing popup reads the file; empty: "https://{hostname}/{bucket}/" + endpointRoutingPath + "?t={random}"
    int maximumConcurrentUploads = 16;
    std::shared_ptr<AssetMetaDataFactory> metaDataFactory;
    std::vector<std::string> folderExtensionsToInclude{".txt", ".json", ".png", ".jpg", ".jpeg"};
    std::filesystem::path workingFolder;               // the project folder the local catalogues and their files are under; empty: the current one

    // Made at load; none without credentials.
    std::shared_ptr<AWS::VuS3Context> s3Context;

    // The tool's component types for its templates, once; LoadModule calls it first.
    static void RegisterComponentTypes();

    int loadPriority() const override { return m_loadPriority; }
    Engine::Routine LoadModule(Hexling::Core::LoadModuleContext& context) override;

    // Every placeholder of a pattern filled; "{endpoint}" is the endpoint's id without its
    // slashes, or empty text without an endpoint.
    std::string ApplyReplacements(std::string url, const std::optional<EndpointData>& endpointData = std::nullopt) const;
    std::string hostname() const;                      // the bucket service's host (and port) for the main region
    std::string routingFileURL() const;                // the routing file's read address, placeholders not filled
};

}  // namespace Pemble::Unity::DataUploader
