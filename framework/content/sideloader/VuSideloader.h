#pragma once
// VuSideloader: the launch module that brings content newer than the build onto the
// device. It resolves the content endpoint through the routing file, downloads the
// endpoint's primary catalogue and every nested one, compares each entry with what the
// content cache holds, downloads the required files before it reports success, the
// automatic ones afterwards in the background and the rest on request, and stores each
// downloaded file in the cache.
//
// It blocks the module loader while it runs and always succeeds: a client that reaches no
// content runs on what the cache and the build hold. Start-up never waits on the network
// for long: resolution, each request and the required downloads have time-outs, after
// which the module ends and unfinished files go on in the background.
//
//   for (auto& context : sideloader->GetAssetContexts(SLAssetState::NeedsDownload))
//       if (context->metaData.variation == "hd") sideloader->StartOptionalDownload(context);

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "content/catalogue/SLCatalogue.h"
#include "content/routing/SelfServeEndpointResolver.h"
#include "content/sideloader/SLAssetContext.h"
#include "core/loader/ILoadableModule.h"
#include "core/loader/VuBehaviourSingletonModule.h"
#include "core/math/VuMathTools.h"

namespace Pemble::Unity::Sideloading {

class VuSideloader : public Hexling::Unity::VuBehaviourSingletonModule<VuSideloader>,
                     public Hexling::Core::ILoadableModuleWithSettings {
public:
    struct SelfServeSource {
        std::string hostname = "s3.amazonaws.com";
        std::string bucket = "YOUR-BUCKET-NAME";
    };
    using BatchDownloadUpdate = std::function<void(int successfulDownloads, int failedDownloads, int totalDownloads)>;
    using DownloadAllCataloguesCallback = std::function<void(std::vector<SLCatalogue> catalogues)>;
    using ContextList = std::vector<std::shared_ptr<SLAssetContext>>;

    static constexpr const char* FILE_DOWNLOADED = "fileDownloaded";
    static constexpr std::string_view REPLACEMENT_APP_VERSION = "{appVersion}";
    static constexpr std::string_view REPLACEMENT_HEXLING_VERSION = "{hexlingVersion}";
    static constexpr std::string_view REPLACEMENT_BUCKET = "{bucket}";
    static constexpr std::string_view REPLACEMENT_HOSTNAME = "{hostname}";
    static constexpr std::string_view REPLACEMENT_ENDPOINT = "{endpoint}";
    static constexpr std::string_view REPLACEMENT_RANDOM = "{random}";

    // Scene settings.
    bool isSideloadingEnabled = true;
    bool isEnabledInEditor = true;
    bool isEnabledInDevelopment = true;
    bool enableDebugGUI = false;
    int loaderPriority = -10;
    int maximumConcurrentDownloads = 8;
    std::string primaryCataloguePath = "https://{hostname}/{bucket}/GAME/{appVersion}/{endpoint}/primaryCatalogue.json?t={random}";
    std::vector<std::string> supportedTypes{"Text", "Texture", "AssetBundle"};
    bool selfResolveEndpoint = true;
    std::string endpointRoutingPath = "https://{hostname}/{bucket}/GAME/{appVersion}/endpointRouting.json?t={random}";
    std::vector<SelfServeSource> selfServeSources = DefaultSources();
    std::shared_ptr<IEndpointResolver> endpointResolver;
    // Limits that keep start-up from waiting on the network.
    double resolveTimeoutSeconds = 20.0;          // the whole endpoint resolution
    double requestTimeoutSeconds = 30.0;          // each catalogue or file request
    double requiredFilesTimeoutSeconds = 90.0;    // the required files; later ones continue in the background
    int maximumCatalogues = 256;                  // nested catalogues taken in one walk

    int loadPriority() const override { return loaderPriority; }
    bool blockNewModulesUntilDone() const override { return true; }
    bool waitForNoModulesBeforeStarting() const override { return false; }
    Engine::Routine LoadModule(Hexling::Core::LoadModuleContext& context) override;

    ContextList GetAssetContexts(SLAssetState assetState) const;
    std::shared_ptr<SLAssetContext> GetAssetContext(std::string_view assetID, const std::optional<std::string>& variant);
    void StartOptionalDownload(const std::shared_ptr<SLAssetContext>& context);
    std::string FormatURL(std::string_view url) const;
    static std::string FormatURL(std::string_view url, const std::optional<std::string>& hostname,
                                 const std::optional<std::string>& bucket, const std::optional<std::string>& endpoint);
    static bool HasInternetConnectionViaSideloader();

    const std::optional<SLCatalogue>& primaryCatalogue() const { return m_primaryCatalogue; }
    const Hexling::Core::Math::VuSteppedProgress& requiredFilesProgress() const { return m_requiredFilesProgress; }
    bool isDownloadingFiles() const { return m_isDownloadingFiles; }
    const std::optional<std::string>& currentBaseURL() const { return m_currentBaseURL; }
    const std::optional<std::string>& currentHostname() const { return m_currentHostname; }
    const std::optional<std::string>& currentBucket() const { return m_currentBucket; }
    const std::optional<std::string>& currentEndpoint() const { return m_currentEndpoint; }
    const ContextList& optionalFilesToDownload() const { return m_optionalFilesToDownload; }

    Engine::Routine ResolveEndpoint();
    Engine::Routine DownloadPrimaryCatalogue();
    Engine::Routine DownloadAllCatalogues(DownloadAllCataloguesCallback callback);
    Engine::Routine ClassifyAndDownloadRequired(std::vector<SLCatalogue> catalogues);
    Engine::Routine DownloadBatch(ContextList* list, BatchDownloadUpdate update);

    void OnGUI() override;

private:
    static std::vector<SelfServeSource> DefaultSources();
    void SplitResolvedAddress();
    bool NeedsDownload(const SLAssetMetaData& entry, const std::optional<SLAssetMetaData>& cached) const;
    bool IsSupportedType(const SLAssetMetaData& entry) const;

    std::optional<SLCatalogue> m_primaryCatalogue;
    Hexling::Core::Math::VuSteppedProgress m_requiredFilesProgress;
    bool m_isDownloadingFiles = false;
    std::optional<std::string> m_currentBaseURL, m_currentHostname, m_currentBucket, m_currentEndpoint;
    ContextList m_contexts;                                                   // in the order they were made
    std::unordered_map<Hexling::Core::HashedString, std::shared_ptr<SLAssetContext>> m_lookup;
    ContextList m_optionalFilesToDownload;
    ContextList m_requiredFiles;
};

}  // namespace Pemble::Unity::Sideloading
