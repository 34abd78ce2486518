#include "devtools/operator/EndpointSelection.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <unordered_set>

#include "core/base/HashedString.h"
#include "core/base/VuLogger.h"
#include "devtools/operator/UploadBrowsers.h"
#include "core/base/HexlingConstants.h"
#include "core/events/EventParamsInfo.h"
#include "engine/platform/Application.h"
#include "ui/manager/VuUIManager.h"

namespace Pemble::Unity::DataUploader {

using Hexling::Core::VuLogger;

namespace {

constexpr const char* kEmptyId = "Unable to create endpoint will null or empty id";

void RemoveAll(std::string& text, const std::string& what) {
    if (what.empty()) return;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at)) text.erase(at, what.size());
}

}  // namespace

std::vector<EndpointData> EndpointSelectScreen::EndpointsFromListing(const AWS::VuS3Context::Listing& listing, std::string prefix) {
    if (prefix.empty() || prefix.back() != '/') prefix += '/';
    std::vector<EndpointData> endpoints;
    std::unordered_set<Hexling::Core::HashedString> seen;
    for (const auto& [key, summary] : listing) {
        if (key.rfind(prefix, 0) != 0) continue;
        std::string rest = key;
        RemoveAll(rest, prefix);
        const auto slash = rest.find('/');
        if (slash == std::string::npos) continue;   // an object directly under the version (the routing file)
        const std::string id = rest.substr(0, slash + 1);
        if (!seen.insert(Hexling::Core::HashedString(id)).second) continue;
        endpoints.push_back({id, Hexling::Core::DateTime::FromUnixTimeMilliseconds(summary.lastModified)});
    }
    return endpoints;
}

void EndpointSelectScreen::ListEndpoints(AWS::VuS3Context& context, const DataUploader& uploader, std::function<void()> listed) {
    const std::string prefix = uploader.ApplyReplacements(uploader.dataPathPrefix);
    context.GetBucketObjects("", uploader.primaryBucket, prefix,
                             [this, alive = std::weak_ptr<int>(m_alive), prefix, listed = std::move(listed)](std::shared_ptr<AWS::VuS3Context::Listing> listing) {
                                 if (alive.expired()) return;
                                 endpointDatas = listing ? EndpointsFromListing(*listing, prefix) : std::vector<EndpointData>{};
                                 if (listed) listed();
                             });
}

void EndpointSelectScreen::RequestNewEndpoint(const std::string& id, AWS::VuS3Context& context, const DataUploader& uploader,
                                              std::function<void()> listed) {
    if (id.empty()) {
        VuLogger::LogError(kEmptyId);
        return;
    }
    AWS::VuS3Context::UploadFileRequest marker;
    marker.key = uploader.ApplyReplacements(uploader.dataPathPrefix) + id + "/endpoint.json";
    marker.binary = std::string();
    AWS::VuS3Context* target = &context;
    const DataUploader* settings = &uploader;
    context.PostObject(uploader.primaryBucket, std::move(marker),
                       [this, alive = std::weak_ptr<int>(m_alive), target, settings, listed = std::move(listed)](const AWS::VuS3Context::UploadFileRequest&, bool) mutable {
                           if (alive.expired()) return;
                           ListEndpoints(*target, *settings, std::move(listed));
                       },
                       AWS::VuS3Context::POST_OBJECT_DEFAULT_RETRY_ATTEMPTS);
}

// ---- EndpointRowEntry ----

void EndpointRowEntry::Initialize(const EndpointData& endpoint) {
    endpointData = endpoint;
    if (auto* label = idLabel.Get()) label->setText(endpoint.id.empty() ? "?" : endpoint.id);
    if (auto* label = lastModifiedLabel.Get()) {
        std::string shown;
        if (endpoint.lastModifiedTime) shown = endpoint.lastModifiedTime->ToLocalTime().ToString().substr(0, 16);
        std::replace(shown.begin(), shown.end(), 'T', ' ');
        label->setText(shown);
    }
    if (auto* button = openButton.Get()) {
        const Engine::Ref<EndpointRowEntry> self(this);
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([self] {
            if (auto* row = self.Get()) row->OpenEndpoint();
        });
    }
}

void EndpointRowEntry::OpenEndpoint() {
    auto ui = Pemble::Unity::UI::VuUIManager::Get();
    if (!ui) return;
    Hexling::Core::EventParamsInfo arguments;
    arguments.Set(ARG_ENDPOINT_DATA, Hexling::Core::EventParam(endpointData));
    ui->Spawn(LOCAL_FILE_BROWSER, arguments);
}

// ---- EndpointSelectScreen, the screen ----

void EndpointSelectScreen::BeginInitialize() {
    VuUIEntityInstance::BeginInitialize();
    if (const auto* given = arguments.Get(ARG_S3_CONTEXT))
        if (const auto* shared = given->As<std::shared_ptr<AWS::VuS3Context>>()) s3Context = *shared;
    if (auto* label = applicationNameLabel.Get()) label->setText(Engine::Application::identifier());
    if (auto* label = applicationVersionLabel.Get()) label->setText(Hexling::Core::HexlingConstants::gameVersion().ToString("x.y.z"));
    if (auto* label = hexlingVersionLabel.Get()) label->setText(Hexling::Core::HexlingConstants::hexlingVersionCodename());
    if (auto* button = newEndpointButton.Get()) {
        const Engine::Ref<EndpointSelectScreen> self(this);
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([self] {
            if (auto* screen = self.Get()) screen->RequestNewEndpoint();
        });
    }
    Refresh();
}

void EndpointSelectScreen::Refresh() {
    const auto* uploader = DataUploader::Get();
    if (!s3Context || !uploader) {
        VuLogger::LogError("[EndpointSelectScreen] The bucket cannot be reached: no storage context");
        ShowEndpoints();
        return;
    }
    const Engine::Ref<EndpointSelectScreen> self(this);
    ListEndpoints(*s3Context, *uploader, [self] {
        if (auto* screen = self.Get()) screen->ShowEndpoints();
    });
}

void EndpointSelectScreen::RequestNewEndpoint() {
    const auto* uploader = DataUploader::Get();
    auto* field = newEndpointInputField.Get();
    const std::string id = field ? field->text() : std::string();
    if (!s3Context || !uploader) {
        VuLogger::LogError("[EndpointSelectScreen] The bucket cannot be reached: no storage context");
        return;
    }
    const Engine::Ref<EndpointSelectScreen> self(this);
    RequestNewEndpoint(id, *s3Context, *uploader, [self] {
        if (auto* screen = self.Get()) screen->ShowEndpoints();
    });
}

void EndpointSelectScreen::ShowEndpoints() {
    auto* container = endpointRowContainer.Get();
    if (!container) return;
    auto* parent = container->sceneObject();
    ClearRows(*parent);
    if (!endpointRowPrefab) return;
    for (const auto& endpoint : endpointDatas) {
        auto* row = endpointRowPrefab->Instantiate(parent);
        if (!row) continue;
        std::string name = endpoint.id;
        std::erase(name, '/');
        row->SetName("Endpoint_" + name);
        if (auto* entry = row->GetComponent<EndpointRowEntry>()) entry->Initialize(endpoint);
    }
}

bool EndpointSelectScreen::CloneLocalCatalogue(const EndpointData& source, const EndpointData& target, const std::filesystem::path& workingFolder) {
    if (source.id.empty() || target.id.empty()) {
        VuLogger::LogError(kEmptyId);
        return false;
    }
    const auto from = LocalFileBrowserScreen::GetLocalCataloguePathForEndpoint(source, workingFolder);
    std::error_code error;
    if (!std::filesystem::exists(from, error)) {
        VuLogger::LogError("Could not clone local catalogue file because it does not exist");
        return false;
    }
    const auto to = LocalFileBrowserScreen::GetLocalCataloguePathForEndpoint(target, workingFolder);
    std::filesystem::create_directories(to.parent_path(), error);
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, error);
    if (error) VuLogger::LogError("Could not clone local catalogue file: " + error.message());
    return !error;
}

// ---- EndpointRoutingPopup ----

void EndpointRoutingPopup::CreateEntry(Pemble::Unity::Sideloading::SelfServeEndpoint endpoint,
                                       std::unordered_set<Hexling::Core::HashedString>& used) {
    if (!used.insert(Hexling::Core::HashedString(endpoint.id)).second) return;
    routingEntries.push_back(std::move(endpoint));
}

void EndpointRoutingPopup::Refresh(const std::optional<std::string>& routingText) {
    routingEntries.clear();
    std::unordered_set<Hexling::Core::HashedString> used;
    if (routingText) {
        try {
            for (auto& endpoint : Pemble::Unity::Sideloading::SelfServeEndpointCollection::Parse(*routingText).endpoints)
                CreateEntry(std::move(endpoint), used);
        } catch (const std::exception& failure) {
            VuLogger::LogException(failure);
        }
    }
    for (const auto& data : endpointDatas) {
        Pemble::Unity::Sideloading::SelfServeEndpoint endpoint;
        endpoint.id = data.id;
        std::erase_if(endpoint.id, [](char c) { return c == '/' || c == '\\'; });
        CreateEntry(std::move(endpoint), used);
    }
}

void EndpointRoutingPopup::Move(std::size_t index, int step) {
    const auto target = static_cast<long>(index) + step;
    if (index >= routingEntries.size() || target < 0 || target >= static_cast<long>(routingEntries.size())) return;
    auto entry = std::move(routingEntries[index]);
    routingEntries.erase(routingEntries.begin() + static_cast<long>(index));
    routingEntries.insert(routingEntries.begin() + target, std::move(entry));
}

void EndpointRoutingPopup::UploadRoutingFile(const std::vector<Pemble::Unity::Sideloading::SelfServeEndpoint>& entries, AWS::VuS3Context& context,
                                             const DataUploader& uploader, std::function<void(bool)> done) {
    Pemble::Unity::Sideloading::SelfServeEndpointCollection collection;
    collection.endpoints = entries;
    AWS::VuS3Context::UploadFileRequest request;
    request.key = uploader.ApplyReplacements(uploader.endpointRoutingPath);
    request.binary = collection.ToJson(true);
    context.PostObject(uploader.primaryBucket, std::move(request),
                       [done = std::move(done)](const AWS::VuS3Context::UploadFileRequest&, bool successful) {
                           if (done) done(successful);
                       },
                       AWS::VuS3Context::POST_OBJECT_DEFAULT_RETRY_ATTEMPTS);
}

}  // namespace Pemble::Unity::DataUploader
