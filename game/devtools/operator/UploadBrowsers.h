#pragma once
// The upload tool's browsers and rows (operator tools only): the endpoint routing entry, the
// local catalogue of an endpoint (cached inside the project, refreshed from the folders it
// names, cleaned of files that are gone), the published catalogue with its nested catalogues,
// the file rows and the progress popup. Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/catalogue/SLCatalogue.h"
#include "content/routing/SelfServeEndpoint.h"
#include "core/base/DateTime.h"
#include "core/loader/VuBaseMonoBehaviour.h"
#include "core/text/AnyText.h"
#include "devtools/operator/AssetMetaDataFactory.h"
#include "devtools/operator/UploadFileScreen.h"
#include "engine/frame/Routine.h"
#include "engine/net/HttpClient.h"
#include "engine/object/Ref.h"
#include "engine/scene/Math.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/controls/Dropdown.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/resources/Prototype.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "ui/manager/VuUIEntityInstance.h"
#include "ui/manager/VuUIHandle.h"

namespace Pemble::Unity::DataUploader {

using Pemble::Unity::Sideloading::SLAssetMetaData;
using Pemble::Unity::Sideloading::SLCatalogue;

// Every row under a list's container taken off the screen at once (destroyed at the frame's end).
void ClearRows(Engine::SceneObject& container);
// A file row for each entry under `container`, named "File_<id>", with the status `statusOf` gives;
// a tap on a row opens its entry in the inspector. The rows made, in the entries' order.
std::vector<Engine::SceneObject*> AddFileRows(const Engine::Prototype& prefab, Engine::SceneObject& container, const std::vector<SLAssetMetaData>& entries,
                 const std::function<std::optional<std::string>(const SLAssetMetaData&)>& statusOf);
// The button's presses run `action` on `owner` while it lives.
template <class T>
void BindButton(Engine::UI::Button* button, T* owner, void (T::*action)()) {
    if (!button) return;
    const Engine::Ref<T> self(owner);
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([self, action] {
        if (auto* target = self.Get()) (target->*action)();
    });
}

// A popup with a title, a description and a progress bar; its back button (and Close) closes it
// only once the progress has reached 1.
class SimpleProgressPopup : public Pemble::Unity::UI::VuUIEntityInstance {
public:
    static constexpr const char* ARG_TITLE_TEXT = "titleText";
    static constexpr const char* ARG_DESCRIPTION_TEXT = "descriptionText";

    // Authored on the template: the texts the labels below show through, when not bound already.
    Engine::Ref<Engine::UI::Text> titleText;
    Engine::Ref<Engine::UI::Text> descriptionText;
    Engine::Ref<Engine::UI::Text> progressText;
    Engine::Ref<Engine::UI::Button> closeButton;
    Hexling::Unity::AnyText titleLabel;
    Hexling::Unity::AnyText descriptionLabel;
    Hexling::Unity::AnyText progressLabel;
    Engine::Ref<Engine::UI::Image> progressFillImage;

    float progress() const { return m_progress; }
    void setProgress(float value);                   // the fill and "05%" (whole percent, two digits at least)
    void SetProgressFillColor(const Engine::Color& colour);
    bool CanClose() const { return m_progress >= 1.0f; }

    void BeginInitialize() override;
    bool OnBackButtonPressed() override;             // consumed always; closes once the progress is 1
    void RequestClose();

private:
    float m_progress = 0.0f;
};

// One catalogue entry, field by field, with its flags, dependencies and platforms listed.
class AssetMetaDataInspector : public Pemble::Unity::UI::VuUIEntityInstance {
public:
    static constexpr const char* ARG_ASSET_META_DATA = "assetMetaData";

    // Authored on the template.
    Engine::Ref<Engine::UI::Text> idLabel;
    Engine::Ref<Engine::UI::Text> assetTypeLabel;
    Engine::Ref<Engine::UI::Text> urlLabel;
    Engine::Ref<Engine::UI::Text> variationLabel;
    Engine::Ref<Engine::UI::Text> hashLabel;
    Engine::Ref<Engine::UI::Text> fileSizeLabel;
    Engine::Ref<Engine::UI::Text> formatLabel;
    std::shared_ptr<Engine::Prototype> flagsPrefab;
    Engine::Ref<Engine::RectTransform> flagsContainer;
    std::shared_ptr<Engine::Prototype> dependanciesPrefab;
    Engine::Ref<Engine::RectTransform> dependanciesContainer;
    std::shared_ptr<Engine::Prototype> platformsPrefab;
    Engine::Ref<Engine::RectTransform> platformsContainer;
    Engine::Ref<Engine::UI::Button> closeButton;

    SLAssetMetaData assetMetaData;

    void BeginInitialize() override;
    // The names of the flag values whose bits are all set, in their order; "default" first.
    static std::vector<std::string> FlagNames(Pemble::Unity::Sideloading::SLAssetFlags flags);
};

class FileRowEntry : public Hexling::Unity::VuBaseMonoBehaviour {
public:
    Hexling::Unity::AnyText idLabel;
    Hexling::Unity::AnyText directoryLabel;
    Hexling::Unity::AnyText kindLabel;
    Hexling::Unity::AnyText statusLabel;
    Engine::Ref<Engine::UI::Image> rowIndicatorImage;
    Engine::Color evenRowColor{1.0f, 1.0f, 1.0f, 0.0f};
    Engine::Color oddRowColor{1.0f, 1.0f, 1.0f, 0.06f};
    SLAssetMetaData assetMetaData;
    std::function<void(bool isFolder)> onRequestOpenAddFileDialogue;

    void Initialize(const SLAssetMetaData& entry, const std::optional<std::string>& status);
    void SetStatus(const std::optional<std::string>& status, const Engine::Color& colour);
    void OpenAddFileDialogue(bool isFolder);
    void OpenInspector();                            // "AssetMetaDataInspectorPopup" with the row's entry

private:
    Engine::Ref<Engine::UI::Text> StatusText();
};

// The local catalogue of one endpoint; as a screen, one row per entry, sorted by id.
class LocalFileBrowserScreen : public Pemble::Unity::UI::VuUIEntityInstance {
public:
    static constexpr const char* LOCAL_CATALOGUE_CACHE_PATH = "Assets/DataUploader/{appVersion}/";
    static constexpr const char* ARG_ENDPOINT_DATA = "endpointData";

    // Authored on the template.
    std::shared_ptr<Engine::Prototype> fileRowPrefab;     // a FileRowEntry with "Id", "Directory", "Kind" and "Status" texts
    Engine::Ref<Engine::RectTransform> fileRowContainer;
    Engine::Ref<Engine::UI::Text> endpointLabel;
    Engine::Ref<Engine::UI::Button> previousButton;
    Engine::Ref<Engine::UI::Button> nextButton;

    static constexpr const char* SCAN_TITLE_TEXT = "Scanning Folder";
    static constexpr const char* SCAN_DESCRIPTION_TEXT = "Currently scanning folder for assets";

    void BeginInitialize() override;                 // reads the endpoint, starts opening its catalogue
    void BeginTerminate() override;                  // a scan still running stops here, its popup closed
    void OpenPreviousScreen() { Despawn(); }
    void OpenNextScreen();                           // the endpoint's published files, against this catalogue
    void RebuildTable();

    bool autoAddNewFiles = true;
    bool autoRemoveMissingFiles = true;
    std::vector<std::string> folderExtensionsToInclude{".txt", ".json", ".png", ".jpg", ".jpeg"};
    EndpointData endpointData;
    SLCatalogue assetCatalogue;

    // "Assets/DataUploader/<version>/<endpoint without slashes>.json", under `workingFolder`.
    static std::filesystem::path GetLocalCataloguePathForEndpoint(const EndpointData& endpoint, const std::filesystem::path& workingFolder = {});

    // Load the cache, scan the folders, drop what is gone, save the cache, all at once.
    void Open(const EndpointData& endpoint, AssetMetaDataFactory& factory, const std::filesystem::path& workingFolder = {});
    // The same over frames: each folder behind a "SimpleProgressPopup", one file a frame, each
    // folder awaited before the next; the table rebuilt and the cache saved after each folder.
    Engine::Routine OpenOverFrames(EndpointData endpoint, std::shared_ptr<AssetMetaDataFactory> factory, std::filesystem::path workingFolder);
    Engine::Routine ScanFolderOverFrames(SLAssetMetaData folder, std::shared_ptr<AssetMetaDataFactory> factory);
    bool isScanning() const { return m_scanning; }
    const Pemble::Unity::UI::VuUIHandlePtr& scanPopup() const { return m_scanPopup; }
    void LoadCache();
    void ScanFolder(const SLAssetMetaData& folder, AssetMetaDataFactory& factory);
    void RemoveMissingEntries();
    void SaveCache() const;
    void OpenAddFileDialogue(bool) {}                // no dialogue: folder entries come from the cache file
    void AddEntry(const SLAssetMetaData& entry);     // for such a dialogue: an entry with an id joins the catalogue

protected:
    void OnDestroy() override;

private:
    void Begin(const EndpointData& endpoint, const std::filesystem::path& workingFolder);
    std::vector<std::filesystem::path> FolderFiles(const SLAssetMetaData& folder) const;   // every file below it, sorted
    void ScanFile(const std::filesystem::path& file, AssetMetaDataFactory& factory);
    void CloseScanPopup();
    std::filesystem::path m_cachePath;
    std::filesystem::path m_workingFolder;
    Pemble::Unity::UI::VuUIHandlePtr m_scanPopup;
    Engine::RoutineHandle m_opening;
    bool m_scanning = false;
};

// The published catalogue of an endpoint, nested catalogues followed; "Next" waits for all of them.
class RemoteFileBrowserScreen : public Pemble::Unity::UI::VuUIEntityInstance {
public:
    static constexpr const char* STATUS_REMOTE_ONLY = "Remote Only";
    static constexpr const char* STATUS_UNCHANGED = "Unchanged";
    static constexpr const char* STATUS_MODIFIED = "Modified";
    static constexpr const char* ARG_ENDPOINT_DATA = "endpointData";
    static constexpr const char* ARG_LOCAL_FILE_CATALOGUE = "localFileCatalogue";

    // Authored on the template.
    std::shared_ptr<Engine::Prototype> fileRowPrefab;
    Engine::Ref<Engine::RectTransform> fileRowContainer;
    Engine::Ref<Engine::UI::Button> previousButton;
    Engine::Ref<Engine::UI::Button> nextButton;
    Engine::Ref<Engine::UI::Button> dropAllButton;
    Engine::Ref<Engine::UI::Text> statusLabel;       // "Downloading…" until every catalogue is in

    EndpointData endpointData;
    SLCatalogue localFileCatalogue;
    std::vector<SLAssetMetaData> assetMetaDatas;

    void BeginInitialize() override;                 // reads its arguments, downloads the endpoint's published catalogue
    void OpenPreviousScreen() { Despawn(); }

    // `urlFor` fills a catalogue entry's url pattern (ApplyReplacements with the endpoint).
    void DownloadCatalogue(const std::string& url, std::function<std::string(const std::string&)> urlFor);
    bool downloadsPending() const { return m_pending > 0; }
    static std::string StatusOf(const SLAssetMetaData& remote, const SLCatalogue& local);
    // The published entries for the upload step, handed to "UploadFileScreen" when the UI
    // manager exists; none (and nothing opens) while a catalogue is still downloading.
    std::optional<SLCatalogue> OpenNextScreen() const;
    void DropAllRemoteFiles();                       // the list and its rows

protected:
    void Update() override;                          // the rows, once every catalogue is in

private:
    void OpenNext() { (void)OpenNextScreen(); }
    void ShowRows();
    Engine::HttpClient m_http;
    int m_pending = 0;
    bool m_shown = true;
};

// One endpoint of the routing file.
class EndpointRoutingEntry : public Hexling::Unity::VuBaseMonoBehaviour {
public:
    // The developer-status drop-down's options, in this order: showing and reading share it.
    static constexpr int kDeveloperStatusTrue = 0;
    static constexpr int kDeveloperStatusFalse = 1;

    std::string endpointID;
    bool isActive = false;
    std::optional<bool> developerStatus;
    std::optional<Hexling::Core::DateTime> noEarlierThan;
    std::optional<Hexling::Core::DateTime> noLaterThan;
    bool isInitialized = false;

    Engine::Ref<Engine::UI::Dropdown> developerStatusDropdown;
    Engine::Ref<Engine::UI::Toggle> developerStatusToggle;
    Engine::Ref<Engine::UI::InputField> noEarlierThanDateInput;
    Engine::Ref<Engine::UI::Toggle> noEarlierThanDateToggle;
    Engine::Ref<Engine::UI::InputField> noLaterThanDateInput;
    Engine::Ref<Engine::UI::Toggle> noLaterThanDateToggle;
    Engine::Ref<Engine::UI::Toggle> activeToggle;
    Engine::Ref<Engine::UI::Text> endpointIDLabel;
    Engine::Ref<Engine::UI::CanvasGroup> activeCanvasGroup;
    Engine::Ref<Engine::UI::Button> moveUpButton;
    Engine::Ref<Engine::UI::Button> moveDownButton;

    std::function<void(const std::string& endpointID)> onRequestMoveUp;
    std::function<void(const std::string& endpointID)> onRequestMoveDown;

    void Initialize(const Pemble::Unity::Sideloading::SelfServeEndpoint& endpoint);
    void OnValueUpdated();
    void Refresh();                                  // the move buttons at the ends, the group's opacity
    void MoveUp();
    void MoveDown();
    Pemble::Unity::Sideloading::SelfServeEndpoint ConstructSelfServeEndpoint() const;

private:
    void WriteDates();
    bool m_listening = false;
};

}  // namespace Pemble::Unity::DataUploader
