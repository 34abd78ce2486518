/*
 * Takes an operator from the files on disk to a comparison with what is published, and edits the
 * routing of single endpoints. The local screen loads a cached catalogue, scans the folders listed
 * in it and saves the result; the remote screen downloads the published catalogues, marks each
 * entry against the local one and hands both to the upload screen. Screens pass data on as spawn
 * arguments, which the next one reads in BeginInitialize. Both browsers build their tables with
 * the same row helpers, while a routing entry turns an endpoint into controls and back again.
 */
#include "devtools/operator/UploadBrowsers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <system_error>

#include "content/routing/SelfServeEndpointRestriction.h"
#include "core/base/HexlingConstants.h"
#include "core/base/VuLogger.h"
#include "devtools/operator/DataUploader.h"
#include "core/events/EventParamsInfo.h"
#include "ui/manager/VuUIManager.h"
#include "engine/platform/FileUtil.h"
#include "engine/ui/Text.h"

namespace Pemble::Unity::DataUploader {

namespace fs = std::filesystem;
using Hexling::Core::VuLogger;
using Pemble::Unity::Sideloading::DateEndpointRestriction;
using Pemble::Unity::Sideloading::IsDeveloperEndpointRestriction;
using Pemble::Unity::Sideloading::SelfServeEndpoint;
using Pemble::Unity::Sideloading::SLAssetTypes;

namespace {

// 64 MiB, or 67,108,864 bytes: the limit handed to the read of the cached catalogue.
constexpr std::size_t kMaximumCatalogueBytes = 64u * 1024u * 1024u;

// Treats the second argument as a set of characters, not as a substring: "a/b\c" without "/\"
// becomes "abc".
std::string Without(std::string text, std::string_view characters) {
    std::erase_if(text, [&](char c) { return characters.find(c) != std::string_view::npos; });
    return text;
}

// The error_code overloads do not throw, so a path that cannot be queried counts as missing. The
// kind must match too: a plain file where a folder is expected is reported as absent.
bool Exists(const std::string& path, bool folder) {
    std::error_code error;
    return folder ? fs::is_directory(fs::path(path), error) : fs::is_regular_file(fs::path(path), error);
}

}  // namespace

// ---- SimpleProgressPopup ----

void SimpleProgressPopup::setProgress(float value) {
    // Expects a fraction from 0 to 1 and does not clamp it. The percentage is rounded down and
    // padded to two digits: 0.0625 shows "06%", 0.999 shows "99%", and "100%" needs the full
    // value.
    m_progress = value;
    ShowFill(progressFillImage.Get(), value);
    char text[16];
    std::snprintf(text, sizeof text, "%02d%%", static_cast<int>(std::floor(value * 100.0f)));
    progressLabel.setText(text);
}

void SimpleProgressPopup::SetProgressFillColor(const Engine::Color& colour) {
    if (auto* fill = progressFillImage.Get()) fill->setColor(colour);
}

void SimpleProgressPopup::BeginInitialize() {
    VuUIEntityInstance::BeginInitialize();
    // A label that already has a component keeps it; the separate text reference is only a
    // fallback.
    const auto bind = [](Hexling::Unity::AnyText& label, const Engine::Ref<Engine::UI::Text>& text) {
        if (label.textComponent() == nullptr && text) label.setTextComponent(text.Get());
    };
    bind(titleLabel, titleText);
    bind(descriptionLabel, descriptionText);
    bind(progressLabel, progressText);
    // Without the argument the label is set to an empty text, so placeholder wording from the
    // template does not stay visible.
    if (titleLabel.textComponent() != nullptr) titleLabel.setText(arguments.GetParameter<std::string>(ARG_TITLE_TEXT, std::string()));
    if (descriptionLabel.textComponent() != nullptr)
        descriptionLabel.setText(arguments.GetParameter<std::string>(ARG_DESCRIPTION_TEXT, std::string()));
    // Comes after the binding, because the percentage needs a bound label. It uses the stored
    // value, so progress set before initialisation is kept.
    setProgress(m_progress);
    BindButton(closeButton.Get(), this, &SimpleProgressPopup::RequestClose);
}

// Returns true even when CanClose refuses and the popup stays open.
bool SimpleProgressPopup::OnBackButtonPressed() {
    RequestClose();
    return true;
}

void SimpleProgressPopup::RequestClose() {
    if (CanClose()) Despawn();
}

// ---- AssetMetaDataInspector ----

std::vector<std::string> AssetMetaDataInspector::FlagNames(Pemble::Unity::Sideloading::SLAssetFlags flags) {
    using Pemble::Unity::Sideloading::SLAssetFlags;
    static const std::pair<SLAssetFlags, const char*> kNames[] = {
        {SLAssetFlags::default_, "default"},         {SLAssetFlags::required, "required"},
        {SLAssetFlags::secureInCache, "secureInCache"}, {SLAssetFlags::bakedIntoProject, "bakedIntoProject"},
        {SLAssetFlags::automaticallyDownload, "automaticallyDownload"}, {SLAssetFlags::notDownloadable, "notDownloadable"}};
    std::vector<std::string> names;
    // A name is listed when all bits of its value are set, so combined flags give several names,
    // in table order. A value of 0 would match every input.
    for (const auto& [value, name] : kNames)
        if ((static_cast<int>(flags) & static_cast<int>(value)) == static_cast<int>(value)) names.emplace_back(name);
    return names;
}

void AssetMetaDataInspector::BeginInitialize() {
    VuUIEntityInstance::BeginInitialize();
    // If the argument is absent or holds another type, assetMetaData keeps what it had and the
    // labels show that.
    if (const auto* given = arguments.Get(ARG_ASSET_META_DATA))
        if (const auto* entry = given->As<SLAssetMetaData>()) assetMetaData = *entry;
    const auto show = [](const Engine::Ref<Engine::UI::Text>& label, const std::string& text) {
        if (auto* shown = label.Get()) shown->setText(text);
    };
    show(idLabel, assetMetaData.id.value_or(""));
    show(assetTypeLabel, assetMetaData.assetType.value_or(""));
    show(urlLabel, assetMetaData.url.value_or(""));
    show(variationLabel, assetMetaData.variation.value_or(""));
    show(hashLabel, std::to_string(assetMetaData.hash));
    show(fileSizeLabel, std::to_string(assetMetaData.approximateFileSizeBytes));
    show(formatLabel, std::to_string(assetMetaData.format));
    // Refills one list: old rows are cleared first, then one item is made per text. An empty list
    // therefore leaves an empty container, while a missing prefab or container skips the list
    // altogether.
    const auto list = [](const std::shared_ptr<Engine::Prototype>& prefab, const Engine::Ref<Engine::RectTransform>& container,
                         const std::vector<std::string>& texts) {
        auto* parent = container.Get();
        if (!prefab || !parent) return;
        ClearRows(*parent->sceneObject());
        for (const auto& text : texts) {
            auto* item = prefab->Instantiate(parent->sceneObject());
            if (!item) continue;
            item->SetName(text);
            // Activated explicitly, so the item shows even if its template is inactive.
            item->SetActive(true);
            if (auto* label = item->GetComponentInChildren<Engine::UI::Text>()) label->setText(text);
        }
    };
    list(flagsPrefab, flagsContainer, FlagNames(assetMetaData.flags));
    list(dependanciesPrefab, dependanciesContainer, assetMetaData.dependancies.value_or(std::vector<std::string>{}));
    list(platformsPrefab, platformsContainer, assetMetaData.platforms.value_or(std::vector<std::string>{}));
    // The cast makes the object pointer's class agree with the class named in the member pointer,
    // as Despawn is taken from the base.
    BindButton(closeButton.Get(), static_cast<VuUIEntityInstance*>(this), &VuUIEntityInstance::Despawn);
}

// ---- FileRowEntry ----

void FileRowEntry::Initialize(const SLAssetMetaData& entry, const std::optional<std::string>& status) {
    // The id is split like a path and the variation is appended to its last part: id
    // "ui/icons/star.png" with variation "hd" shows directory "ui/icons" and name "star.png.hd".
    assetMetaData = entry;
    const fs::path id(entry.idText());
    directoryLabel.setText(id.parent_path().generic_string());
    kindLabel.setText(entry.assetType.value_or(""));
    if (idLabel.textComponent() != nullptr)
        idLabel.setText(id.filename().generic_string() + (entry.variation ? "." + *entry.variation : std::string()));
    if (statusLabel.textComponent() != nullptr) statusLabel.setText(status.value_or(""));
    if (auto* indicator = rowIndicatorImage.Get()) {
        // The stripe follows the row's place among its siblings, so the row must already be at its
        // final index: index 0 takes the even colour, index 1 the odd one. Moving the row later
        // does not recolour it.
        const auto* row = sceneObject();
        const bool odd = row && row->GetSiblingIndex() % 2 != 0;
        indicator->setColor(odd ? oddRowColor : evenRowColor);
    }
}

// Changes only the label, text and colour together; the stored entry is untouched. An absent
// status blanks the text.
void FileRowEntry::SetStatus(const std::optional<std::string>& status, const Engine::Color& colour) {
    auto* graphic = statusLabel.textComponent();
    if (graphic == nullptr) return;
    statusLabel.setText(status.value_or(""));
    graphic->setColor(colour);
}

void FileRowEntry::OpenAddFileDialogue(bool isFolder) {
    // The row opens nothing itself; whoever set the callback decides, and without one the request
    // is dropped.
    if (onRequestOpenAddFileDialogue) onRequestOpenAddFileDialogue(isFolder);
}

void FileRowEntry::OpenInspector() {
    auto ui = Pemble::Unity::UI::VuUIManager::Get();
    if (!ui) return;
    Hexling::Core::EventParamsInfo arguments;
    // The key must be the one the inspector reads in its BeginInitialize, otherwise the popup
    // opens with an empty entry.
    arguments.Set(AssetMetaDataInspector::ARG_ASSET_META_DATA, Hexling::Core::EventParam(assetMetaData));
    ui->Spawn("AssetMetaDataInspectorPopup", arguments);
}

void ClearRows(Engine::SceneObject& container) {
    // Destruction is deferred, so the child list is not shortened while it is walked. The old
    // children still count as siblings until the frame ends, which callers that add rows at once
    // have to allow for.
    for (const auto& child : container.children()) {
        child->SetActive(false);   // gone from the screen now, destroyed at the frame's end
        Engine::Object::Destroy(child.get());
    }
}

// Makes one row per entry and returns those that carry a FileRowEntry, in the order of the
// entries. The status function is called during this call and is not kept.
std::vector<Engine::SceneObject*> AddFileRows(const Engine::Prototype& prefab, Engine::SceneObject& container, const std::vector<SLAssetMetaData>& entries,
                                              const std::function<std::optional<std::string>(const SLAssetMetaData&)>& statusOf) {
    std::vector<Engine::SceneObject*> rows;
    for (const auto& entry : entries) {
        auto* row = prefab.Instantiate(&container);
        auto* file = row ? row->GetComponent<FileRowEntry>() : nullptr;
        if (!file) continue;
        std::string name = entry.idText();
        std::replace(name.begin(), name.end(), '/', '_');   // a path step of its own otherwise
        row->SetName("File_" + name);
        // Ahead of rows cleared this frame (destroyed at its end), so the sibling index is the row's place.
        row->SetSiblingIndex(static_cast<int>(rows.size()));
        // Looks the label up by child name. If the template has no such child, the label keeps the
        // component it already had.
        const auto bind = [row](Hexling::Unity::AnyText& label, const char* child) {
            if (auto* object = row->FindChild(child)) label.setTextComponent(object->GetComponent<Engine::UI::Text>());
        };
        bind(file->idLabel, "Id");
        bind(file->directoryLabel, "Directory");
        bind(file->kindLabel, "Kind");
        bind(file->statusLabel, "Status");
        // Has to follow both the binding and the placing: Initialize writes into the labels bound
        // above and picks the stripe colour from the sibling index.
        file->Initialize(entry, statusOf(entry));
        BindButton(row->GetComponent<Engine::UI::Button>(), file, &FileRowEntry::OpenInspector);
        rows.push_back(row);
    }
    return rows;
}

// ---- LocalFileBrowserScreen ----

fs::path LocalFileBrowserScreen::GetLocalCataloguePathForEndpoint(const EndpointData& endpoint, const fs::path& workingFolder) {
    // Each game version and endpoint gets its own cache file. The endpoint id loses its slashes so
    // that it cannot add a folder level: "dev/eu" ends in "deveu.json".
    std::string folder = LOCAL_CATALOGUE_CACHE_PATH;
    const std::string version = Hexling::Core::HexlingConstants::gameVersion().ToString("x.y.z");
    // The path constant must contain "{appVersion}"; without it find returns npos and replace
    // throws out_of_range.
    folder.replace(folder.find("{appVersion}"), std::string_view("{appVersion}").size(), version);
    return workingFolder / fs::path(folder + Without(endpoint.id, "/\\") + ".json");
}

void LocalFileBrowserScreen::BeginInitialize() {
    VuUIEntityInstance::BeginInitialize();
    if (const auto* given = arguments.Get(ARG_ENDPOINT_DATA))
        if (const auto* endpoint = given->As<EndpointData>()) endpointData = *endpoint;
    if (auto* label = endpointLabel.Get()) label->setText(endpointData.id);
    BindButton(previousButton.Get(), this, &LocalFileBrowserScreen::OpenPreviousScreen);
    BindButton(nextButton.Get(), this, &LocalFileBrowserScreen::OpenNextScreen);
    auto* uploader = DataUploader::Get();
    // The buttons are bound before this check, so the operator can still leave the screen when the
    // module is absent.
    if (!uploader || !uploader->metaDataFactory) {
        Hexling::Core::VuLogger::LogError("[LocalFileBrowserScreen] The upload tool's module is not loaded");
        return;
    }
    // Copied before the scan starts, because ScanFile filters by this list.
    folderExtensionsToInclude = uploader->folderExtensionsToInclude;
    m_opening = StartCoroutine(OpenOverFrames(endpointData, uploader->metaDataFactory, uploader->workingFolder));
}

void LocalFileBrowserScreen::BeginTerminate() {
    // True only between the start and the end of OpenOverFrames. Stopping the routine here keeps
    // it from adding to the catalogue and rebuilding rows while the screen closes.
    if (m_scanning) {
        StopCoroutine(m_opening);
        m_scanning = false;
        VuLogger::LogWarning("[LocalFileBrowserScreen] Closed while scanning; the catalogue cache keeps what was saved before");
    }
    CloseScanPopup();
    VuUIEntityInstance::BeginTerminate();
}

void LocalFileBrowserScreen::OnDestroy() {
    // Covers a screen destroyed without BeginTerminate. After a normal close the handle is already
    // empty and this does nothing.
    CloseScanPopup();
    VuUIEntityInstance::OnDestroy();
}

void LocalFileBrowserScreen::CloseScanPopup() {
    // The member is emptied before the despawn, so a repeated or nested call stops at the null
    // check.
    auto popup = std::move(m_scanPopup);
    m_scanPopup.reset();
    if (!popup) return;
    // The popup can end on its own, for example through its close button, and must not be
    // despawned a second time.
    const auto state = popup->state();
    if (state == Pemble::Unity::UI::UIResourceState::Terminating || state == Pemble::Unity::UI::UIResourceState::Terminated) return;
    if (auto ui = Pemble::Unity::UI::VuUIManager::Get()) ui->DespawnHandle(popup);
}

void LocalFileBrowserScreen::RebuildTable() {
    auto* container = fileRowContainer.Get();
    if (!container) return;
    auto* parent = container->sceneObject();
    ClearRows(*parent);
    if (!fileRowPrefab) return;
    // A copy is sorted, so the display order does not reach the catalogue that is saved and handed
    // on. The sort is stable: variations that share an id keep their catalogue order.
    auto entries = assetCatalogue.files;
    std::stable_sort(entries.begin(), entries.end(), [](const SLAssetMetaData& a, const SLAssetMetaData& b) {
        return a.id && b.id && a.idText() < b.idText();
    });
    // The status stays empty here, since nothing has been compared with the published files yet.
    AddFileRows(*fileRowPrefab, *parent, entries, [](const SLAssetMetaData&) { return std::optional<std::string>(); });
}

void LocalFileBrowserScreen::OpenNextScreen() {
    auto ui = Pemble::Unity::UI::VuUIManager::Get();
    if (!ui) return;
    Hexling::Core::EventParamsInfo arguments;
    arguments.Set(RemoteFileBrowserScreen::ARG_ENDPOINT_DATA, Hexling::Core::EventParam(endpointData));
    arguments.Set(RemoteFileBrowserScreen::ARG_LOCAL_FILE_CATALOGUE, Hexling::Core::EventParam(assetCatalogue));
    ui->Spawn("RemoteFileBrowserScreen", arguments);
}

// Common start of Open and OpenOverFrames. The cache path has to be set before LoadCache, which
// reads it from the member.
void LocalFileBrowserScreen::Begin(const EndpointData& endpoint, const fs::path& workingFolder) {
    endpointData = endpoint;
    m_workingFolder = workingFolder;
    m_cachePath = GetLocalCataloguePathForEndpoint(endpoint, workingFolder);
    LoadCache();
}

// The parameters are taken by value because the coroutine runs on after its caller has returned;
// references could dangle at the first yield.
Engine::Routine LocalFileBrowserScreen::OpenOverFrames(EndpointData endpoint, std::shared_ptr<AssetMetaDataFactory> factory, fs::path workingFolder) {
    m_scanning = true;
    Begin(endpoint, workingFolder);
    if (autoAddNewFiles) {
        // Scanning adds entries to assetCatalogue.files, which could invalidate a loop over it.
        // The copy also means that only folders known before the scan are walked.
        const auto entries = assetCatalogue.files;
        for (const auto& entry : entries)
            if (entry.IsType(SLAssetTypes::SL_TYPE_DIRECTORY)) co_yield ScanFolderOverFrames(entry, factory);
    }
    // Runs after the scan so that cached and newly found entries are checked alike; the save below
    // then stores the removals.
    if (autoRemoveMissingFiles) RemoveMissingEntries();
    SaveCache();
    m_scanning = false;
}

Engine::Routine LocalFileBrowserScreen::ScanFolderOverFrames(SLAssetMetaData folder, std::shared_ptr<AssetMetaDataFactory> factory) {
    std::error_code error;
    // A folder that is gone gets no popup; the table and the cache are still brought up to date.
    if (!fs::is_directory(m_workingFolder / fs::path(folder.url.value_or("")), error)) {
        RebuildTable();
        SaveCache();
        co_return;
    }
    if (auto ui = Pemble::Unity::UI::VuUIManager::Get()) {
        Hexling::Core::EventParamsInfo arguments;
        arguments.Set(SimpleProgressPopup::ARG_TITLE_TEXT, Hexling::Core::EventParam(std::string(SCAN_TITLE_TEXT)));
        arguments.Set(SimpleProgressPopup::ARG_DESCRIPTION_TEXT, Hexling::Core::EventParam(std::string(SCAN_DESCRIPTION_TEXT)));
        m_scanPopup = ui->Spawn("SimpleProgressPopup", arguments);
    }
    // Gives the popup a frame of its own before the directory walk, which runs in one go.
    co_yield nullptr;
    // Listed once before the loop, so the total is fixed and the progress cannot run backwards.
    const auto files = FolderFiles(folder);
    for (std::size_t index = 0; index < files.size(); ++index) {
        // The operator may have closed the popup, or its entity may not exist yet; the scan goes
        // on without showing progress.
        if (auto* popup = m_scanPopup ? dynamic_cast<SimpleProgressPopup*>(m_scanPopup->entity()) : nullptr)
            popup->setProgress(static_cast<float>(index) / static_cast<float>(files.size()));
        // At most one file is processed per frame to keep the screen responsive. Files skipped for
        // their extension use up a frame too, so 300 files take at least 300 frames. With four
        // files the popup shows 0, 25, 50 and 75 percent, then closes.
        if (factory) ScanFile(files[index], *factory);
        co_yield nullptr;
    }
    CloseScanPopup();
    RebuildTable();
    // Saved after each folder, so closing the screen during a later folder loses only that
    // folder's progress.
    SaveCache();
}

// Does the same work as OpenOverFrames within a single call, without popup or table. The factory
// is only used during the call, so a reference is enough.
void LocalFileBrowserScreen::Open(const EndpointData& endpoint, AssetMetaDataFactory& factory, const fs::path& workingFolder) {
    Begin(endpoint, workingFolder);
    if (autoAddNewFiles) {
        const auto entries = assetCatalogue.files;
        for (const auto& entry : entries)
            if (entry.IsType(SLAssetTypes::SL_TYPE_DIRECTORY)) ScanFolder(entry, factory);
    }
    if (autoRemoveMissingFiles) RemoveMissingEntries();
    SaveCache();
}

void LocalFileBrowserScreen::LoadCache() {
    // Emptied first, so entries of a previously opened endpoint cannot remain when the file is
    // missing or unreadable. A missing file is the normal first use and is not logged.
    assetCatalogue = SLCatalogue();
    std::error_code error;
    if (!fs::exists(m_cachePath, error)) return;
    const auto text = Engine::FileUtil::ReadFile(m_cachePath, kMaximumCatalogueBytes);
    // A failed read and a failed parse end in the same empty optional and are handled alike.
    const auto parsed = text ? SLCatalogue::Parse(*text) : std::nullopt;
    if (!parsed) {
        VuLogger::LogError("[LocalFileBrowserScreen] The local catalogue " + m_cachePath.string() + " could not be read; starting from an empty one");
        // Kept aside, so the next save does not overwrite what a developer may want back.
        fs::copy_file(m_cachePath, m_cachePath.string() + ".unreadable", fs::copy_options::overwrite_existing, error);
        return;
    }
    assetCatalogue = *parsed;
}

std::vector<fs::path> LocalFileBrowserScreen::FolderFiles(const SLAssetMetaData& folder) const {
    // The url is relative to the working folder; an absent one means the working folder itself.
    const fs::path root = m_workingFolder / fs::path(folder.url.value_or(""));
    std::error_code error;
    std::vector<fs::path> files;
    if (!fs::is_directory(root, error)) return files;
    // Uses the non-throwing calls: if the walk fails, the loop ends and the files found so far are
    // returned. Links to directories are not followed by default.
    for (auto it = fs::recursive_directory_iterator(root, error); !error && it != fs::recursive_directory_iterator(); it.increment(error))
        if (it->is_regular_file(error)) files.push_back(it->path());
    // Directory iteration has no specified order; sorting makes repeated scans process the files
    // in the same sequence.
    std::sort(files.begin(), files.end());
    return files;
}

void LocalFileBrowserScreen::ScanFile(const fs::path& file, AssetMetaDataFactory& factory) {
    const std::string extension = file.extension().string();
    // The comparison is exact and includes the dot: ".png" in the list does not accept "A.PNG",
    // and "a.tar.gz" counts as ".gz".
    if (std::find(folderExtensionsToInclude.begin(), folderExtensionsToInclude.end(), extension) == folderExtensionsToInclude.end()) return;
    auto entry = factory.CreateAssetMetaData(file.generic_string());
    // Stored relative to the working folder, because later steps join the two again:
    // "/work/art/a.png" under "/work" becomes "art/a.png".
    entry.url = m_workingFolder.empty() ? AssetMetaDataFactory::MakePathRelativeToDataFolder(file.generic_string())
                                        : file.lexically_relative(m_workingFolder).generic_string();
    AddEntry(entry);
}

void LocalFileBrowserScreen::ScanFolder(const SLAssetMetaData& folder, AssetMetaDataFactory& factory) {
    for (const auto& file : FolderFiles(folder)) ScanFile(file, factory);
}

void LocalFileBrowserScreen::AddEntry(const SLAssetMetaData& entry) {
    // An entry without an id is dropped, as the comparison with the published files looks entries
    // up by id.
    if (entry.id) assetCatalogue.AddOrUpdateAssetMetaData(entry);
}

void LocalFileBrowserScreen::RemoveMissingEntries() {
    // Walks a copy because matching entries are erased from the original inside the loop. It also
    // keeps the value passed to std::erase outside the vector being changed.
    const auto entries = assetCatalogue.files;
    for (const auto& entry : entries) {
        // An entry without a url resolves to the working folder itself: a file entry is then
        // removed, while a folder entry stays as long as that folder exists.
        const std::string path = (m_workingFolder / fs::path(entry.url.value_or(""))).string();
        if (Exists(path, entry.IsType(SLAssetTypes::SL_TYPE_DIRECTORY))) continue;
        VuLogger::LogWarning("[LocalFileBrowserScreen] Removing the asset \"" + entry.url.value_or("") + "\" because it does not exist anymore");
        std::erase(assetCatalogue.files, entry);
    }
}

void LocalFileBrowserScreen::SaveCache() const {
    std::error_code error;
    // The error is not looked at here; the result of the write below decides what gets logged.
    fs::create_directories(m_cachePath.parent_path(), error);
    std::string why;
    if (!Engine::FileUtil::WriteFileAtomically(m_cachePath, assetCatalogue.ToJson(true), &why))
        VuLogger::LogError("[LocalFileBrowserScreen] Cannot save the local catalogue " + m_cachePath.string() + ": " + why);
}

// ---- RemoteFileBrowserScreen ----

void RemoteFileBrowserScreen::DownloadCatalogue(const std::string& url, std::function<std::string(const std::string&)> urlFor) {
    // Counted before sending, so downloadsPending() already holds when this returns. An empty
    // urlFor leaves the url unchanged.
    ++m_pending;
    m_http.Send(Engine::HttpRequest::Get(urlFor ? urlFor(url) : url), [this, urlFor](const Engine::HttpResponse& response) {
        // Lowered before any early return, so a failed or unreadable catalogue also counts as
        // finished and cannot keep the screen waiting.
        --m_pending;
        if (!response.ok()) {
            VuLogger::LogError("[RemoteFileBrowserScreen] " + (response.error.empty() ? std::string(Engine::ToString(response.result)) : response.error));
            return;
        }
        const auto catalogue = SLCatalogue::Parse(response.body);
        if (!catalogue) {
            VuLogger::LogError("[RemoteFileBrowserScreen] A published catalogue could not be read");
            return;
        }
        for (const auto& entry : catalogue->files) {
            // Nested catalogues are followed, not listed. Their requests are counted within this
            // same callback: a main catalogue with two nested ones takes the count from 1 to 0 to
            // 2 before Update can look at it.
            if (entry.IsType(SLAssetTypes::SL_TYPE_CATALOGUE)) DownloadCatalogue(entry.url.value_or(""), urlFor);
            else assetMetaDatas.push_back(entry);
        }
    });
}

void RemoteFileBrowserScreen::BeginInitialize() {
    VuUIEntityInstance::BeginInitialize();
    if (const auto* given = arguments.Get(ARG_ENDPOINT_DATA))
        if (const auto* endpoint = given->As<EndpointData>()) endpointData = *endpoint;
    if (const auto* given = arguments.Get(ARG_LOCAL_FILE_CATALOGUE))
        if (const auto* catalogue = given->As<SLCatalogue>()) localFileCatalogue = *catalogue;
    BindButton(previousButton.Get(), this, &RemoteFileBrowserScreen::OpenPreviousScreen);
    BindButton(nextButton.Get(), this, &RemoteFileBrowserScreen::OpenNext);
    BindButton(dropAllButton.Get(), this, &RemoteFileBrowserScreen::DropAllRemoteFiles);
    if (auto* button = nextButton.Get()) button->SetInteractable(false);   // until every catalogue is in
    if (auto* label = statusLabel.Get()) label->setText("Downloading the published catalogues");
    const auto* uploader = DataUploader::Get();
    if (!uploader) {
        VuLogger::LogError("[RemoteFileBrowserScreen] The upload tool's module is not loaded");
        return;
    }
    // Cleared right before the first request, so Update waits for the downloads and then fills the
    // table once.
    m_shown = false;
    const EndpointData endpoint = endpointData;
    DownloadCatalogue(uploader->mainCatalogueURL, [endpoint](const std::string& url) {
        // Looked up again for each url, since nested catalogues are requested later, when the
        // module may be gone; the url is then used without replacements.
        const auto* module = DataUploader::Get();
        return module ? module->ApplyReplacements(url, endpoint) : url;
    });
}

void RemoteFileBrowserScreen::Update() {
    // Polls until the last download has ended, then latches m_shown so that the rows are not
    // rebuilt every frame.
    if (m_shown || downloadsPending()) return;
    m_shown = true;
    // The count leaves out nested catalogues, because only their contents are in the list.
    if (auto* label = statusLabel.Get()) label->setText(std::to_string(assetMetaDatas.size()) + " published files");
    if (auto* button = nextButton.Get()) button->SetInteractable(true);
    ShowRows();
}

void RemoteFileBrowserScreen::DropAllRemoteFiles() {
    // Empties only the list held by this screen; no request is sent. The next screen then receives
    // an empty remote catalogue. Downloads still running add their entries afterwards, which is
    // why the status text is left alone while any are pending.
    assetMetaDatas.clear();
    if (auto* container = fileRowContainer.Get()) ClearRows(*container->sceneObject());
    if (auto* label = statusLabel.Get())
        if (!downloadsPending()) label->setText("0 published files");
}

void RemoteFileBrowserScreen::ShowRows() {
    auto* container = fileRowContainer.Get();
    if (!container || !fileRowPrefab) return;
    ClearRows(*container->sceneObject());
    // Rows come from the published list, so a file that exists only locally does not appear in
    // this table.
    AddFileRows(*fileRowPrefab, *container->sceneObject(), assetMetaDatas,
                [this](const SLAssetMetaData& entry) { return std::optional<std::string>(StatusOf(entry, localFileCatalogue)); });
}

std::string RemoteFileBrowserScreen::StatusOf(const SLAssetMetaData& remote, const SLCatalogue& local) {
    // The match needs id, variation and platforms together; a result without an id means nothing
    // was found. Hash and size must then both agree: equal hashes with 1000 and 1200 bytes still
    // count as modified.
    const auto mine = local.GetAssetMetaDataByCriteria(remote.id, remote.variation, remote.platforms);
    if (!mine.id) return STATUS_REMOTE_ONLY;
    return mine.hash == remote.hash && mine.approximateFileSizeBytes == remote.approximateFileSizeBytes ? STATUS_UNCHANGED : STATUS_MODIFIED;
}

std::optional<SLCatalogue> RemoteFileBrowserScreen::OpenNextScreen() const {
    // Guards direct calls as well as the button, because a partial list would make published files
    // look absent in the next step.
    if (downloadsPending()) {
        VuLogger::LogWarning("[RemoteFileBrowserScreen] The published catalogues are still downloading");
        return std::nullopt;
    }
    SLCatalogue remote;
    remote.files = assetMetaDatas;
    if (auto ui = Pemble::Unity::UI::VuUIManager::Get()) {
        Hexling::Core::EventParamsInfo arguments;
        arguments.Set(UploadFileScreen::ARG_LOCAL_FILE_CATALOGUE, Hexling::Core::EventParam(localFileCatalogue));
        arguments.Set(UploadFileScreen::ARG_REMOTE_FILE_CATALOGUE, Hexling::Core::EventParam(remote));
        arguments.Set(UploadFileScreen::ARG_ENDPOINT_DATA, Hexling::Core::EventParam(endpointData));
        ui->Spawn("UploadFileScreen", arguments);
    }
    // Returned even when there is no UI manager to spawn the screen, so an empty optional means
    // only that downloads are pending.
    return remote;
}

// ---- EndpointRoutingEntry ----

void EndpointRoutingEntry::Initialize(const SelfServeEndpoint& endpoint) {
    // Makes OnValueUpdated return at once while the fields and controls are being filled;
    // otherwise it could read half-filled controls back into the fields.
    isInitialized = false;
    endpointID = endpoint.id;
    isActive = endpoint.isActive;
    // Cleared first so that an entry used again for another endpoint does not keep the earlier
    // restrictions.
    developerStatus.reset();
    noEarlierThan.reset();
    noLaterThan.reset();
    // Picks out the two restriction kinds that have controls here. If a kind occurs more than
    // once, the last one wins, and a later date restriction replaces both limits.
    for (const auto& restriction : endpoint.GetRestrictions()) {
        if (auto* date = dynamic_cast<DateEndpointRestriction*>(restriction.get())) {
            noEarlierThan = date->noEarlierThanDate;
            noLaterThan = date->noLaterThanDate;
        } else if (auto* developer = dynamic_cast<IsDeveloperEndpointRestriction*>(restriction.get())) {
            developerStatus = developer->desiredStatus;
        }
    }
    // The placeholder is display text only; endpointID itself stays empty.
    if (auto* label = endpointIDLabel.Get()) label->setText(endpointID.empty() ? "(null)" : endpointID);
    WriteDates();
    // Shown and read with the same options: value 0 is true, 1 is false (none shows true, with
    // its toggle off).
    if (auto* dropdown = developerStatusDropdown.Get())
        dropdown->SetValueWithoutNotify(developerStatus.value_or(true) ? kDeveloperStatusTrue : kDeveloperStatusFalse);
    if (auto* toggle = activeToggle.Get()) toggle->SetIsOnWithoutNotify(isActive);
    // These toggles tell whether a restriction exists at all, which is separate from its value: a
    // status of false still has its toggle on.
    if (auto* toggle = developerStatusToggle.Get()) toggle->SetIsOnWithoutNotify(developerStatus.has_value());
    if (auto* toggle = noEarlierThanDateToggle.Get()) toggle->SetIsOnWithoutNotify(noEarlierThan.has_value());
    if (auto* toggle = noLaterThanDateToggle.Get()) toggle->SetIsOnWithoutNotify(noLaterThan.has_value());
    isInitialized = true;
    // Listeners are added on the first call only; adding them again at each Initialize would
    // handle every change several times.
    if (!m_listening) {
        m_listening = true;
        // The listeners go through a reference that is checked at each event, so one that fires
        // after the entry is gone does nothing.
        const Engine::Ref<EndpointRoutingEntry> self(this);
        const auto update = [self] {
            if (auto* me = self.Get()) me->OnValueUpdated();
        };
        for (auto* toggle : {activeToggle.Get(), developerStatusToggle.Get(), noEarlierThanDateToggle.Get(), noLaterThanDateToggle.Get()})
            if (toggle != nullptr) toggle->onValueChanged.AddListener([update](bool) { update(); });
        // The choice and the dates count as soon as they are made, not only at the next toggle.
        if (auto* dropdown = developerStatusDropdown.Get()) dropdown->onValueChanged.AddListener([update](int) { update(); });
        for (auto* input : {noEarlierThanDateInput.Get(), noLaterThanDateInput.Get()})
            if (input != nullptr) input->onEndEdit.AddListener([update](const std::string&) { update(); });
        BindButton(moveUpButton.Get(), this, &EndpointRoutingEntry::MoveUp);
        BindButton(moveDownButton.Get(), this, &EndpointRoutingEntry::MoveDown);
    }
    Refresh();
}

void EndpointRoutingEntry::Refresh() {
    auto* object = sceneObject();
    auto* parent = object ? object->parent() : nullptr;
    const int index = object ? object->GetSiblingIndex() : 0;
    // Without a parent the row counts as an only child, so both buttons are off. Among three rows,
    // the first can only move down and the last only up.
    const int siblings = parent ? static_cast<int>(parent->children().size()) : 1;
    if (auto* button = moveUpButton.Get()) button->SetInteractable(index > 0);
    if (auto* button = moveDownButton.Get()) button->SetInteractable(index < siblings - 1);
    if (auto* group = activeCanvasGroup.Get()) {
        // An inactive endpoint is dimmed to half opacity, and the controls under the group stop
        // receiving pointer input.
        group->alpha = isActive ? 1.0f : 0.5f;
        group->blocksRaycasts = isActive;
    }
}

void EndpointRoutingEntry::MoveUp() {
    if (!onRequestMoveUp) return;
    // The owner does the reordering and identifies the row by its id. The refresh must come
    // afterwards, as it reads the new sibling index; only this row is refreshed.
    onRequestMoveUp(endpointID);
    Refresh();
}

void EndpointRoutingEntry::MoveDown() {
    if (!onRequestMoveDown) return;
    onRequestMoveDown(endpointID);
    Refresh();
}

// Writes without notifying and leaves the field blank for an absent limit.
void EndpointRoutingEntry::WriteDates() {
    if (auto* input = noEarlierThanDateInput.Get()) input->SetTextWithoutNotify(noEarlierThan ? noEarlierThan->ToString() : "");
    if (auto* input = noLaterThanDateInput.Get()) input->SetTextWithoutNotify(noLaterThan ? noLaterThan->ToString() : "");
}

void EndpointRoutingEntry::OnValueUpdated() {
    // Any change rereads all controls instead of just the one that fired, so the fields always
    // match the whole row after this call.
    if (!isInitialized) return;
    const bool statusOn = developerStatusToggle && developerStatusToggle->isOn();
    if (!statusOn) {
        developerStatus.reset();
    } else if (auto* dropdown = developerStatusDropdown.Get()) {
        // A dropdown value other than these two leaves the earlier status in place.
        if (dropdown->value() == kDeveloperStatusTrue) developerStatus = true;
        else if (dropdown->value() == kDeveloperStatusFalse) developerStatus = false;
    } else {
        // With the toggle on but no dropdown, the earlier status is kept; if there was none, it
        // becomes true.
        developerStatus = developerStatus.value_or(true);
    }
    auto read = [](const Engine::Ref<Engine::UI::Toggle>& toggle, const Engine::Ref<Engine::UI::InputField>& input) -> std::optional<Hexling::Core::DateTime> {
        // A limit counts only with its toggle on and text that parses. In other cases it becomes
        // empty, and WriteDates below then blanks the field, so switching a toggle off also
        // removes the typed date.
        if (!toggle || !toggle->isOn() || !input || input->text().empty()) return std::nullopt;
        return Hexling::Core::DateTime::TryParse(input->text());
    };
    noEarlierThan = read(noEarlierThanDateToggle, noEarlierThanDateInput);
    noLaterThan = read(noLaterThanDateToggle, noLaterThanDateInput);
    if (activeToggle) isActive = activeToggle->isOn();
    // Input events raised while the normalised dates are written back are ignored, which prevents
    // this method from re-entering itself.
    isInitialized = false;
    WriteDates();
    isInitialized = true;
    Refresh();
}

// The reverse of Initialize, built from the fields and not the controls. Both limits share one
// date restriction in which either side may be open; with neither set, none is added, so an entry
// without limits yields an endpoint without a date restriction.
SelfServeEndpoint EndpointRoutingEntry::ConstructSelfServeEndpoint() const {
    SelfServeEndpoint endpoint;
    endpoint.id = endpointID;
    endpoint.isActive = isActive;
    if (developerStatus) endpoint.AddRestriction(IsDeveloperEndpointRestriction(*developerStatus));
    if (noEarlierThan || noLaterThan) endpoint.AddRestriction(DateEndpointRestriction(noEarlierThan, noLaterThan));
    return endpoint;
}

}  // namespace Pemble::Unity::DataUploader
