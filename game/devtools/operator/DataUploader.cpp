/*
 * Starts the upload tool and resolves its address patterns. LoadModule registers the component
 * types, the screens and the content blockers, builds the storage context, and then spawns the
 * first screen with that context as an argument; registration has to come before the spawn, which
 * uses the registered names. A problem with one screen, one blocker or the credentials is logged
 * and loading goes on, while a missing UI manager is reported as a failed load. The other methods
 * turn patterns with placeholders into addresses and object keys, reading the settings anew on
 * each call.
 */
#include "devtools/operator/DataUploader.h"

#include <cstdint>
#include <exception>

#include "core/base/HexlingConstants.h"
#include "core/base/VuLogger.h"
#include "core/events/EventParamsInfo.h"
#include "core/math/VuRandomizer.h"
#include "engine/platform/Application.h"
#include "devtools/operator/EndpointSelection.h"
#include "devtools/operator/UploadBrowsers.h"
#include "engine/resources/ComponentTypes.h"
#include "engine/resources/Prototype.h"
#include "engine/resources/TemplateFields.h"
#include "ui/manager/VuUIManager.h"

namespace Pemble::Unity::DataUploader {

using Hexling::Core::VuLogger;

namespace {

constexpr const char* kLog = "DataUploader";

void ReplaceAll(std::string& text, std::string_view what, std::string_view with) {
    // The search resumes behind the inserted text, so a value that contains its own placeholder is
    // not expanded again and the loop ends. With "{bucket}" set to "data", "a/{bucket}/b" matches
    // at 2, becomes "a/data/b", and the next search starts at 2 + 4 = 6. The searched text must
    // not be empty; the callers pass the placeholder constants.
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size())) text.replace(at, what.size(), with);
}

// Endpoint ids taken from a bucket listing end in a slash, while ids typed by the operator need
// not. Dropping the slashes gives both the same form, and the patterns supply their own: "live/"
// in "{endpoint}/" gives "live/", not "live//". Inner slashes go too, so "a/b" becomes "ab".
std::string WithoutSlashes(std::string id) {
    std::erase(id, '/');
    return id;
}

// A template path's last part: the name the tool spawns it by.
std::string TemplateName(const std::string& path) {
    // "Tool/Screens/EndpointRoutingPopup" gives "EndpointRoutingPopup". A path without a slash is
    // already the name, and a path that ends in a slash gives an empty one.
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string DataUploader::hostname() const {
    std::string host = serviceUrl;
    // The scheme has to go first: its own two slashes would otherwise be taken for the start of
    // the path, and the cut below would leave only "http:". A port stays, so a service at
    // host:8123 gives "host:8123". An address without a scheme or path passes through unchanged.
    if (const auto scheme = host.find("://"); scheme != std::string::npos) host.erase(0, scheme + 3);
    if (const auto path = host.find('/'); path != std::string::npos) host.erase(path);
    return host;
}

std::string DataUploader::routingFileURL() const {
    // A configured address wins and is returned as written. The built one ends in a random query
    // value, so that repeated reads have different addresses and a cache keyed by address does not
    // answer with an old copy. Pass the result through ApplyReplacements before using it.
    return endpointRoutingURL.empty() ? "https://{hostname}/{bucket}/" + endpointRoutingPath + "?t={random}" : endpointRoutingURL;
}

// Works on its own copy of the pattern, one placeholder after the other. Text in braces that is
// not among these placeholders, such as "{id}" and "{extension}" in the metadata factory's format,
// is left for other code to fill.
std::string DataUploader::ApplyReplacements(std::string url, const std::optional<EndpointData>& endpointData) const {
    ReplaceAll(url, URL_REPLACEMENT_APP_VERSION, Hexling::Core::HexlingConstants::gameVersion().ToString("x.y.z"));
    ReplaceAll(url, URL_REPLACEMENT_HEXLING_VERSION, Hexling::Core::HexlingConstants::hexlingVersion.ToString("x.y.z"));
    ReplaceAll(url, URL_REPLACEMENT_BUCKET, primaryBucket);
    // Without an endpoint the placeholder vanishes but the slashes around it stay, so asset
    // patterns need an endpoint to give a usable key.
    ReplaceAll(url, URL_REPLACEMENT_ENDPOINT, endpointData ? WithoutSlashes(endpointData->id) : std::string());
    // A number is drawn only when the pattern asks for one, so building a plain key does not
    // advance the randomizer. All occurrences in one pattern get the same number, and the unsigned
    // cast keeps a minus sign out of the address.
    if (url.find(URL_REPLACEMENT_RANDOM) != std::string::npos)
        ReplaceAll(url, URL_REPLACEMENT_RANDOM, std::to_string(static_cast<std::uint32_t>(Hexling::Core::Math::VuRandomizer::Next())));
    ReplaceAll(url, URL_REPLACEMENT_HOSTNAME, hostname());
    return url;
}

void DataUploader::RegisterComponentTypes() {
    // The flag lives as long as the process, not the module, so loading the module a second time
    // does not register the types again.
    static bool registered = false;
    if (registered) return;
    registered = true;
    using Engine::ComponentTypes;
    using Engine::Member;
    using Engine::Reference;
    using Pemble::Unity::UI::VuUIEntityInstance;
    // The strings are the names the types and fields are registered under and are independent of
    // the C++ identifiers, so renaming a C++ member does not rename its field. PrototypeField is
    // used for templates the code instantiates, such as the row prefab, and Reference for objects
    // it looks up with Get().
    ComponentTypes::Register<EndpointSelectScreen>("Pemble.Unity.DataUploader.EndpointSelectScreen")
        .With(Member("registerBackAction", &VuUIEntityInstance::registerBackAction))
        .With(Reference("applicationNameLabel", &EndpointSelectScreen::applicationNameLabel))
        .With(Reference("applicationVersionLabel", &EndpointSelectScreen::applicationVersionLabel))
        .With(Reference("hexlingVersionLabel", &EndpointSelectScreen::hexlingVersionLabel))
        .With(Engine::PrototypeField("endpointRowPrefab", &EndpointSelectScreen::endpointRowPrefab))
        .With(Reference("endpointRowContainer", &EndpointSelectScreen::endpointRowContainer))
        .With(Reference("newEndpointInputField", &EndpointSelectScreen::newEndpointInputField))
        .With(Reference("newEndpointButton", &EndpointSelectScreen::newEndpointButton))
        .With(Reference("routingButton", &EndpointSelectScreen::routingButton))
        .With(Reference("syncRegionsButton", &EndpointSelectScreen::syncRegionsButton));
    ComponentTypes::Register<LocalFileBrowserScreen>("Pemble.Unity.DataUploader.LocalFileBrowserScreen")
        .With(Member("registerBackAction", &VuUIEntityInstance::registerBackAction))
        .With(Engine::PrototypeField("fileRowPrefab", &LocalFileBrowserScreen::fileRowPrefab))
        .With(Reference("fileRowContainer", &LocalFileBrowserScreen::fileRowContainer))
        .With(Reference("endpointLabel", &LocalFileBrowserScreen::endpointLabel))
        .With(Reference("previousButton", &LocalFileBrowserScreen::previousButton))
        .With(Reference("nextButton", &LocalFileBrowserScreen::nextButton));
    ComponentTypes::Register<RemoteFileBrowserScreen>("Pemble.Unity.DataUploader.RemoteFileBrowserScreen")
        .With(Member("registerBackAction", &VuUIEntityInstance::registerBackAction))
        .With(Engine::PrototypeField("fileRowPrefab", &RemoteFileBrowserScreen::fileRowPrefab))
        .With(Reference("fileRowContainer", &RemoteFileBrowserScreen::fileRowContainer))
        .With(Reference("previousButton", &RemoteFileBrowserScreen::previousButton))
        .With(Reference("nextButton", &RemoteFileBrowserScreen::nextButton))
        .With(Reference("dropAllButton", &RemoteFileBrowserScreen::dropAllButton))
        .With(Reference("statusLabel", &RemoteFileBrowserScreen::statusLabel));
    // The row and widget types, like this one, register no registerBackAction; that member belongs
    // to VuUIEntityInstance and is listed for the screens and popups.
    ComponentTypes::Register<FileRowEntry>("Pemble.Unity.DataUploader.FileRowEntry")
        .With(Reference("rowIndicatorImage", &FileRowEntry::rowIndicatorImage))
        .With(Member("evenRowColor", &FileRowEntry::evenRowColor))
        .With(Member("oddRowColor", &FileRowEntry::oddRowColor));
    ComponentTypes::Register<EndpointRowEntry>("Pemble.Unity.DataUploader.EndpointRowEntry")
        .With(Reference("idLabel", &EndpointRowEntry::idLabel))
        .With(Reference("lastModifiedLabel", &EndpointRowEntry::lastModifiedLabel))
        .With(Reference("openButton", &EndpointRowEntry::openButton))
        .With(Reference("cloneButton", &EndpointRowEntry::cloneButton));
    // A widget of its own, which SyncRegionsPopup reaches through its uploadProgressBar reference.
    // The popup then goes through this type's own two references to draw the fill and the text.
    ComponentTypes::Register<UploadProgressBar>("Pemble.Unity.DataUploader.UploadProgressBar")
        .With(Reference("progressFillImage", &UploadProgressBar::progressFillImage))
        .With(Reference("progressLabel", &UploadProgressBar::progressLabel));
    ComponentTypes::Register<UploadFileScreen>("Pemble.Unity.DataUploader.UploadFileScreen")
        .With(Member("registerBackAction", &VuUIEntityInstance::registerBackAction))
        .With(Engine::PrototypeField("fileRowPrefab", &UploadFileScreen::fileRowPrefab))
        .With(Reference("fileRowContainer", &UploadFileScreen::fileRowContainer))
        .With(Reference("progressBarWidget", &UploadFileScreen::progressBarWidget))
        .With(Reference("endpointLabel", &UploadFileScreen::endpointLabel))
        .With(Reference("previousButton", &UploadFileScreen::previousButton))
        .With(Reference("uploadButton", &UploadFileScreen::uploadButton));
    ComponentTypes::Register<SimpleProgressPopup>("Pemble.Unity.DataUploader.SimpleProgressPopup")
        .With(Member("registerBackAction", &VuUIEntityInstance::registerBackAction))
        .With(Reference("progressFillImage", &SimpleProgressPopup::progressFillImage))
        .With(Reference("titleText", &SimpleProgressPopup::titleText))
        .With(Reference("descriptionText", &SimpleProgressPopup::descriptionText))
        .With(Reference("progressText", &SimpleProgressPopup::progressText))
        .With(Reference("closeButton", &SimpleProgressPopup::closeButton));
    ComponentTypes::Register<AssetMetaDataInspector>("Pemble.Unity.DataUploader.AssetMetaDataInspector")
        .With(Member("registerBackAction", &VuUIEntityInstance::registerBackAction))
        .With(Reference("idLabel", &AssetMetaDataInspector::idLabel))
        .With(Reference("assetTypeLabel", &AssetMetaDataInspector::assetTypeLabel))
        .With(Reference("urlLabel", &AssetMetaDataInspector::urlLabel))
        .With(Reference("variationLabel", &AssetMetaDataInspector::variationLabel))
        .With(Reference("hashLabel", &AssetMetaDataInspector::hashLabel))
        .With(Reference("fileSizeLabel", &AssetMetaDataInspector::fileSizeLabel))
        .With(Reference("formatLabel", &AssetMetaDataInspector::formatLabel))
        .With(Engine::PrototypeField("flagsPrefab", &AssetMetaDataInspector::flagsPrefab))
        .With(Reference("flagsContainer", &AssetMetaDataInspector::flagsContainer))
        .With(Engine::PrototypeField("dependanciesPrefab", &AssetMetaDataInspector::dependanciesPrefab))
        .With(Reference("dependanciesContainer", &AssetMetaDataInspector::dependanciesContainer))
        .With(Engine::PrototypeField("platformsPrefab", &AssetMetaDataInspector::platformsPrefab))
        .With(Reference("platformsContainer", &AssetMetaDataInspector::platformsContainer))
        .With(Reference("closeButton", &AssetMetaDataInspector::closeButton));
    ComponentTypes::Register<EndpointRoutingEntry>("Pemble.Unity.DataUploader.EndpointRoutingEntry")
        .With(Reference("endpointIDLabel", &EndpointRoutingEntry::endpointIDLabel))
        .With(Reference("developerStatusDropdown", &EndpointRoutingEntry::developerStatusDropdown))
        .With(Reference("developerStatusToggle", &EndpointRoutingEntry::developerStatusToggle))
        .With(Reference("noEarlierThanDateInput", &EndpointRoutingEntry::noEarlierThanDateInput))
        .With(Reference("noEarlierThanDateToggle", &EndpointRoutingEntry::noEarlierThanDateToggle))
        .With(Reference("noLaterThanDateInput", &EndpointRoutingEntry::noLaterThanDateInput))
        .With(Reference("noLaterThanDateToggle", &EndpointRoutingEntry::noLaterThanDateToggle))
        .With(Reference("activeToggle", &EndpointRoutingEntry::activeToggle))
        .With(Reference("activeCanvasGroup", &EndpointRoutingEntry::activeCanvasGroup))
        .With(Reference("moveUpButton", &EndpointRoutingEntry::moveUpButton))
        .With(Reference("moveDownButton", &EndpointRoutingEntry::moveDownButton));
    ComponentTypes::Register<EndpointRoutingPopup>("Pemble.Unity.DataUploader.EndpointRoutingPopup")
        .With(Member("registerBackAction", &VuUIEntityInstance::registerBackAction))
        .With(Engine::PrototypeField("routingPrefab", &EndpointRoutingPopup::routingPrefab))
        .With(Reference("routingContainer", &EndpointRoutingPopup::routingContainer))
        .With(Reference("uploadButton", &EndpointRoutingPopup::uploadButton))
        .With(Reference("closeButton", &EndpointRoutingPopup::closeButton))
        .With(Reference("statusLabel", &EndpointRoutingPopup::statusLabel));
    ComponentTypes::Register<SyncRegionsPopup>("Pemble.Unity.DataUploader.SyncRegionsPopup")
        .With(Member("registerBackAction", &VuUIEntityInstance::registerBackAction))
        .With(Reference("uploadProgressBar", &SyncRegionsPopup::uploadProgressBar))
        .With(Reference("syncButton", &SyncRegionsPopup::syncButton))
        .With(Reference("wrongButton", &SyncRegionsPopup::wrongButton))
        .With(Reference("closeButton", &SyncRegionsPopup::closeButton));
}

Engine::Routine DataUploader::LoadModule(Hexling::Core::LoadModuleContext& context) {
    RegisterComponentTypes();
    auto ui = Pemble::Unity::UI::VuUIManager::Get();
    // Nothing below can work without the manager, so the load stops here with the failure in the
    // context; no factory or storage context is made.
    if (!ui) {
        context.errorMessage = "VuUIManager does not exist";
        context.isSuccessful = false;
        co_return;
    }
    // A factory that is already set is kept, so a second load does not replace it. The format
    // below takes in assetPrefix as it is at this moment; a later change of that setting does not
    // reach an existing factory.
    if (!metaDataFactory) {
        metaDataFactory = std::make_shared<AssetMetaDataFactory>();
        // The project folder is the one that holds the data folder: for "/work/MyGame/Assets" the
        // parent is "/work/MyGame" and its last part "MyGame", which adds "MyGame/" to the parent
        // folders.
        const auto project = Engine::Application::dataPath().parent_path().filename().generic_string();
        metaDataFactory->parentFolders = {"Resources/"};
        if (!project.empty()) metaDataFactory->parentFolders.push_back(project + "/");
        // Only assetPrefix is joined in here. Its placeholders and the ones written out stay in
        // the text and have to be filled for each asset.
        metaDataFactory->urlFormat = "https://{hostname}/{bucket}/" + assetPrefix + "{id}{extension}?t={random}";
    }
    for (const auto& path : entitiesToRegister) {
        Pemble::Unity::UI::VuUIEntityData entity;
        // Other code spawns by this short id, for example "EndpointRoutingPopup", so renaming a
        // template also changes the name to spawn. Two paths with the same last part would get the
        // same id.
        entity.id = TemplateName(path);
        entity.prefabPath = path;
        entity.visibility = Pemble::Unity::UI::VuUIEntityData::Visibility::FrontOfLayer;
        // The name alone decides the layer. An id containing "Popup" (the case matters) goes to
        // the popup layer with the shade behind it; any other id goes to the screen layer and gets
        // no blocker.
        const bool popup = entity.id.find("Popup") != std::string::npos;
        entity.layerURI = popup ? POPUP_LAYER : SCREEN_LAYER;
        if (popup) entity.contentBlockerURI = POPUP_BLOCKER;
        // Caught for each entity, so one refused registration does not keep the remaining screens
        // from being registered.
        try {
            ui->RegisterEntityData(entity);
        } catch (const std::exception& failure) {
            VuLogger::LogException(failure);
        }
    }
    for (const auto& path : contentBlockers) {
        auto blocker = Engine::Prototypes::Get(path);
        if (!blocker) {
            VuLogger::LogErrorFormat(kLog, "[DataUploader] The content blocker \"{0}\" does not exist", path);
            continue;
        }
        try {
            ui->RegisterContentBlocker(blocker);
        } catch (const std::exception& failure) {   // already registered: a second load of the module
            VuLogger::LogException(failure);
        }
    }
    // A configured identity pool takes precedence even when an access key is set: the error is
    // logged, no context is built and s3Context stays as it was.
    if (!identityPoolID.empty()) {
        VuLogger::LogError(kLog, "[DataUploader] The bucket service has no identity pools; set an access key instead");
    } else if (!accessKeyID.empty()) {
        if (auto credentials = AWS::VuS3Credentials::FromEnvironmentOrFile(credentialsFile)) {
            // The id from the settings replaces the one that came with the loaded credentials; the
            // secret stays as loaded.
            credentials->accessKeyID = accessKeyID;
            s3Context = std::make_shared<AWS::VuS3Context>(std::move(*credentials), s3MainRegion, serviceUrl);
        } else {
            VuLogger::LogWarning(kLog, "[DataUploader] No access secret in the environment or the credentials file; the bucket cannot be reached");
        }
    }
    if (!initialEntity.empty()) {
        Hexling::Core::EventParamsInfo arguments;
        // The context may be null here. The screen is still spawned, and it logs the missing
        // context when it refreshes. The argument holds a shared_ptr, and the screen asks for
        // exactly that type, so both ends must change together.
        arguments.Set(ARG_S3_CONTEXT, Hexling::Core::EventParam(s3Context));
        ui->Spawn(TemplateName(initialEntity), arguments);
    }
    // Missing credentials do not fail the load; the tool then opens without access to the bucket.
    context.isSuccessful = true;
    co_return;
}

}  // namespace Pemble::Unity::DataUploader
