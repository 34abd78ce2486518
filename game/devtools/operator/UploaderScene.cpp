/*
 * Registers a builder that puts the upload tool's scene together when the engine loads it. The
 * builder sets up the shared services first, then the canvas, the module loader and last the
 * DataUploader, which takes its fields from the captured settings. The UI manager lives in a
 * static slot that the builder fills and ReleaseUploaderScene empties, so release comes after the
 * scene has been used and before shutdown.
 */
#include "devtools/operator/UploaderScene.h"

#include <memory>

#include "core/assets/VuUnityResourceAssetLoader.h"
#include "core/base/HexlingConstants.h"
#include "core/base/VuUnityLogger.h"
#include "engine/platform/Application.h"
#include "core/json/VuUnityJsonSerializer.h"
#include "core/loader/HexlingLoader.h"
#include "core/text/VuTextTools.h"
#include "devtools/operator/AssetMetaDataFactory.h"
#include "devtools/operator/DataUploader.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "ui/manager/VuUIFrameworkTemplates.h"
#include "ui/manager/VuUILayer.h"
#include "ui/manager/VuUIManager.h"

namespace Pemble::Unity::DataUploader {

namespace {

// Returned by reference so that the builder can assign the slot and ReleaseUploaderScene can clear
// the same one. Without that release the static would hold its reference until the process
// destroys its statics.
std::shared_ptr<Pemble::Unity::UI::VuUIManager>& Manager() {
    static std::shared_ptr<Pemble::Unity::UI::VuUIManager> manager;
    return manager;
}

Pemble::Unity::UI::VuUILayer* Layer(const std::string& id, Engine::SceneObject* parent) {
    auto* object = Engine::SceneObject::Create(id, parent);
    auto* rect = object->AddComponent<Engine::RectTransform>();
    // Anchors at opposite corners with a zero size delta and offset stretch the layer over its
    // whole parent, whatever size that has.
    rect->anchorMin = Engine::Vector2{0, 0};
    rect->anchorMax = Engine::Vector2{1, 1};
    rect->sizeDelta = Engine::Vector2{};
    rect->anchoredPosition = Engine::Vector2{};
    auto* layer = object->AddComponent<Pemble::Unity::UI::VuUILayer>();
    layer->m_id = id;
    return layer;
}

}  // namespace

const std::vector<std::string>& UploaderTemplates() {
    // The order matters: the builder opens the tool with front(), so a new entry must not go first
    // unless it is to be the opening screen.
    static const std::vector<std::string> templates{
        "UI/Debug/EndpointSelectScreen",  "UI/Debug/LocalFileBrowserScreen", "UI/Debug/RemoteFileBrowserScreen",
        "UI/Debug/UploadFileScreen",      "UI/Debug/SimpleProgressPopup",    "UI/Debug/SyncRegionsPopup",
        "UI/Debug/EndpointRoutingPopup",  "UI/Debug/AssetMetaDataInspectorPopup"};
    return templates;
}

const std::vector<std::string>& UploaderContentBlockers() {
    static const std::vector<std::string> blockers{Pemble::Unity::UI::VuUIFrameworkTemplates::SHADE_BLOCKER};
    return blockers;
}

Engine::SceneObject* BuildUploaderCanvas() {
    auto* canvasObject = Engine::SceneObject::Create("Canvas");
    canvasObject->AddComponent<Engine::RectTransform>();
    auto* scaler = canvasObject->AddComponent<Engine::UI::CanvasScaler>();
    scaler->uiScaleMode = Engine::UI::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = Engine::Vector2{kUploaderReferenceWidth, kUploaderReferenceHeight};
    scaler->matchWidthOrHeight = 0.5f;
    auto* canvas = canvasObject->AddComponent<Engine::UI::Canvas>();
    canvas->UpdateScreenPlacement();
    // Screens join "Fullscreen" in front of what it holds, so the popups' layer sorts above
    // them on a canvas of its own.
    auto* popups = Layer("Popups", Layer("Fullscreen", canvasObject)->sceneObject());
    auto* popupsCanvas = popups->sceneObject()->AddComponent<Engine::UI::Canvas>();
    // A nested canvas sorts with its parent unless it overrides that, so the order below counts
    // only with this flag set.
    popupsCanvas->overrideSorting = true;
    popupsCanvas->sortingOrder = 10;
    return canvasObject;
}

void RegisterUploaderScene(UploaderSceneSettings settings) {
    // The settings are captured by value, because the builder can run after this function has
    // returned and its parameter is gone.
    Engine::SceneManager::RegisterScene(kUploaderSceneName, [settings](Engine::Scene) {
        Hexling::Unity::VuUnityLogger::Install();   // the tool's messages go to the engine's log
        // The version whose endpoints the tool lists and writes: the game's, as the game records it.
        Hexling::Core::HexlingConstants::SetGameVersion(Hexling::Core::Version(Engine::Application::version()));
        // A serializer that is already installed is kept; loading the scene does not replace it.
        if (!Hexling::Core::VuTextTools::jsonSerializer)
            Hexling::Core::VuTextTools::jsonSerializer = std::make_shared<Hexling::Unity::VuUnityJsonSerializer>();
        Pemble::Unity::UI::VuUIFrameworkTemplates::Register();   // the shade the popups stand behind
        Manager() = Pemble::Unity::UI::VuUIManager::Create();
        BuildUploaderCanvas();

        auto* loader = Engine::SceneObject::Create("HexlingLoader")->AddComponent<Hexling::Unity::HexlingLoader>();
        loader->Register(Hexling::Unity::VuUnityResourceAssetLoader::Create(), 0);

        auto* module = Engine::SceneObject::Create("DataUploader")->AddComponent<DataUploader>();
        // These fields are set after AddComponent has returned, so nothing that runs while the
        // component is being added can see them.
        module->initialEntity = UploaderTemplates().front();
        module->entitiesToRegister = UploaderTemplates();
        module->contentBlockers = UploaderContentBlockers();
        module->serviceUrl = settings.serviceUrl;
        module->primaryBucket = settings.bucket;
        module->accessKeyID = "operator";
        module->credentialsFile = settings.credentialsFile;
        module->workingFolder = settings.workingFolder;
        module->s3SyncBuckets = settings.syncBuckets;
        // The local bucket service answers plain HTTP under "/storage"; what the game reads keeps
        // its own host and bucket placeholders.
        const std::string scheme = settings.serviceUrl.rfind("https://", 0) == 0 ? "https" : "http";
        // The address is joined as it stands, so it must not end in a slash. The names in braces
        // stay in the text as placeholders.
        module->mainCatalogueURL = settings.serviceUrl + "/storage/{bucket}/GAME/{appVersion}/{endpoint}/primaryCatalogue.json?t={random}";
        // The path is read from the module itself, as assetPrefix is below, so the module has to
        // exist before these formats are built.
        module->endpointRoutingURL = settings.serviceUrl + "/storage/{bucket}/" + module->endpointRoutingPath + "?t={random}";
        auto factory = std::make_shared<AssetMetaDataFactory>();
        factory->parentFolders = {"Resources/"};
        factory->urlFormat = scheme + "://{hostname}/{bucket}/" + module->assetPrefix + "{id}{extension}";
        module->metaDataFactory = std::move(factory);
    });
}

void ReleaseUploaderScene() {
    // Does nothing when no scene was built or the manager is already released, so a second call
    // has no effect.
    if (Manager()) {
        Manager().reset();
        Pemble::Unity::UI::VuUIManager::Dump();
    }
}

}  // namespace Pemble::Unity::DataUploader
