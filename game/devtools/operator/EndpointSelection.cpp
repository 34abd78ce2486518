/*
 * Runs the operator's endpoint screen and two of its popups, one for the routing file and one for
 * syncing regions. Endpoints are not stored as records: they are derived from the object keys in
 * the bucket, kept in endpointDatas and drawn as rows, and creating or cloning one writes objects
 * and then lists the bucket again. The routing popup receives that list, merges it with the
 * downloaded routing file and uploads the result in row order. Storage and download calls answer
 * later, so their callbacks check that the screen or popup still exists before touching it.
 */
#include "devtools/operator/EndpointSelection.h"

#include <algorithm>
#include <cmath>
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
    // An empty search text is found at every position and erasing it removes nothing, so the loop
    // below would never end.
    if (what.empty()) return;
    // The search resumes at the same position because the rest of the text has moved up into the
    // gap.
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at)) text.erase(at, what.size());
}

}  // namespace

// Derives the endpoints from the first path part behind the prefix. With prefix "GAME/1.2.0/", the
// keys "GAME/1.2.0/live/a.json" and "GAME/1.2.0/live/b.json" give the single id "live/", and
// "GAME/1.2.0/endpointRouting.json" gives none. The result follows the order of the listing.
std::vector<EndpointData> EndpointSelectScreen::EndpointsFromListing(const AWS::VuS3Context::Listing& listing, std::string prefix) {
    // The closing slash makes the prefix match whole folder names: "GAME/1.2" would otherwise also
    // match keys under "GAME/1.20/".
    if (prefix.empty() || prefix.back() != '/') prefix += '/';
    std::vector<EndpointData> endpoints;
    std::unordered_set<Hexling::Core::HashedString> seen;
    for (const auto& [key, summary] : listing) {
        // Searching backwards from position 0 can match only at the start, so this is a
        // starts-with test that does not scan the whole key.
        if (key.rfind(prefix, 0) != 0) continue;
        std::string rest = key;
        RemoveAll(rest, prefix);
        const auto slash = rest.find('/');
        if (slash == std::string::npos) continue;   // an object directly under the version (the routing file)
        // The id keeps its trailing slash: for "live/a.json" the slash is at 4 and the first 5
        // characters are taken. Code that shows or compares bare names strips it.
        const std::string id = rest.substr(0, slash + 1);
        // The first object met for an id supplies the endpoint's date; later objects under the
        // same id are skipped, even when they are newer.
        if (!seen.insert(Hexling::Core::HashedString(id)).second) continue;
        endpoints.push_back({id, Hexling::Core::DateTime::FromUnixTimeMilliseconds(summary.lastModified)});
    }
    return endpoints;
}

// Replaces endpointDatas with what the bucket holds now, then calls listed. The answer arrives
// through a callback, so endpointDatas still has its old content when this method returns.
void EndpointSelectScreen::ListEndpoints(AWS::VuS3Context& context, const DataUploader& uploader, std::function<void()> listed) {
    const std::string prefix = uploader.ApplyReplacements(uploader.dataPathPrefix);
    context.GetBucketObjects("", uploader.primaryBucket, prefix,
                             [this, alive = std::weak_ptr<int>(m_alive), prefix, listed = std::move(listed)](std::shared_ptr<AWS::VuS3Context::Listing> listing) {
                                 // The token is checked before any member is used, since the raw
                                 // this pointer may no longer be valid once the screen is gone. In
                                 // that case listed is not called either.
                                 if (alive.expired()) return;
                                 // A null listing empties the list and listed still runs, so the
                                 // screen shows no rows rather than outdated ones.
                                 endpointDatas = listing ? EndpointsFromListing(*listing, prefix) : std::vector<EndpointData>{};
                                 if (listed) listed();
                             });
}

void EndpointSelectScreen::RequestNewEndpoint(const std::string& id, AWS::VuS3Context& context, const DataUploader& uploader,
                                              std::function<void()> listed) {
    // An empty id would put the marker directly behind the prefix's slash and create a nameless
    // endpoint. On this path nothing is posted and listed is not called.
    if (id.empty()) {
        VuLogger::LogError(kEmptyId);
        return;
    }
    AWS::VuS3Context::UploadFileRequest marker;
    // A bucket has no folders, so an endpoint exists as soon as some object lies under its name.
    // For the id "beta" the key is "GAME/1.2.0/beta/endpoint.json", which EndpointsFromListing
    // turns into "beta/". The object itself is empty; only its key matters.
    marker.key = uploader.ApplyReplacements(uploader.dataPathPrefix) + id + "/endpoint.json";
    marker.binary = std::string();
    // The callback keeps plain pointers, so the context and the uploader must both outlive the
    // request. The alive token covers the screen only.
    AWS::VuS3Context* target = &context;
    const DataUploader* settings = &uploader;
    context.PostObject(uploader.primaryBucket, std::move(marker),
                       [this, alive = std::weak_ptr<int>(m_alive), target, settings, listed = std::move(listed)](const AWS::VuS3Context::UploadFileRequest&, bool) mutable {
                           if (alive.expired()) return;
                           // The success flag is not looked at: the bucket is listed again either
                           // way, so the rows show what is really stored. The lambda is mutable so
                           // that listed can be moved on from here.
                           ListEndpoints(*target, *settings, std::move(listed));
                       },
                       AWS::VuS3Context::POST_OBJECT_DEFAULT_RETRY_ATTEMPTS);
}

// ---- EndpointRowEntry ----

void EndpointRowEntry::Initialize(const EndpointData& endpoint) {
    // The row keeps its own copy, which its open and clone buttons use later, independent of the
    // screen's list being replaced.
    endpointData = endpoint;
    if (auto* label = idLabel.Get()) label->setText(endpoint.id.empty() ? "?" : endpoint.id);
    if (auto* label = lastModifiedLabel.Get()) {
        std::string shown;
        // Sixteen characters of a yyyy-mm-ddThh:mm:ss text reach just past the minutes; the T then
        // becomes a space. An endpoint without a date gets an empty label.
        if (endpoint.lastModifiedTime) shown = endpoint.lastModifiedTime->ToLocalTime().ToString().substr(0, 16);
        std::replace(shown.begin(), shown.end(), 'T', ' ');
        label->setText(shown);
    }
    BindButton(openButton.Get(), this, &EndpointRowEntry::OpenEndpoint);
    BindButton(cloneButton.Get(), this, &EndpointRowEntry::CloneEndpoint);
}

// The row knows only the source. The target's name and the storage context belong to the screen,
// so the request is passed on through the callback; without one the button does nothing.
void EndpointRowEntry::CloneEndpoint() {
    if (onEndpointCloneRequested) onEndpointCloneRequested(endpointData);
}

void EndpointRowEntry::OpenEndpoint() {
    auto ui = Pemble::Unity::UI::VuUIManager::Get();
    if (!ui) return;
    Hexling::Core::EventParamsInfo arguments;
    // The browser gets the endpoint as a spawn argument and no storage context with it.
    arguments.Set(ARG_ENDPOINT_DATA, Hexling::Core::EventParam(endpointData));
    ui->Spawn(LOCAL_FILE_BROWSER, arguments);
}

// ---- EndpointSelectScreen, the screen ----

void EndpointSelectScreen::BeginInitialize() {
    VuUIEntityInstance::BeginInitialize();
    // A missing argument or one of another type leaves s3Context as it is; Refresh then reports a
    // null context, so nothing is logged here.
    if (const auto* given = arguments.Get(ARG_S3_CONTEXT))
        if (const auto* shared = given->As<std::shared_ptr<AWS::VuS3Context>>()) s3Context = *shared;
    if (auto* label = applicationNameLabel.Get()) label->setText(Engine::Application::identifier());
    if (auto* label = applicationVersionLabel.Get()) label->setText(Hexling::Core::HexlingConstants::gameVersion().ToString("x.y.z"));
    if (auto* label = hexlingVersionLabel.Get()) label->setText(Hexling::Core::HexlingConstants::hexlingVersionCodename());
    // RequestNewEndpoint is overloaded, and the cast picks the version without parameters that a
    // button can call.
    BindButton(newEndpointButton.Get(), this, static_cast<void (EndpointSelectScreen::*)()>(&EndpointSelectScreen::RequestNewEndpoint));
    BindButton(routingButton.Get(), this, &EndpointSelectScreen::OpenEndpointRoutingPopup);
    BindButton(syncRegionsButton.Get(), this, &EndpointSelectScreen::OpenSyncRegionsPopup);
    Refresh();
}

void EndpointSelectScreen::Refresh() {
    const auto* uploader = DataUploader::Get();
    // Without storage the rows are still redrawn from the current endpointDatas, so the screen
    // stays consistent with its list.
    if (!s3Context || !uploader) {
        VuLogger::LogError("[EndpointSelectScreen] The bucket cannot be reached: no storage context");
        ShowEndpoints();
        return;
    }
    // A reference instead of this: Get() gives null once the screen is destroyed, and the callback
    // then does nothing.
    const Engine::Ref<EndpointSelectScreen> self(this);
    ListEndpoints(*s3Context, *uploader, [self] {
        if (auto* screen = self.Get()) screen->ShowEndpoints();
    });
}

void EndpointSelectScreen::RequestNewEndpoint() {
    const auto* uploader = DataUploader::Get();
    auto* field = newEndpointInputField.Get();
    // A missing input field counts as empty text, which the overload called below rejects with a
    // log entry.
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
    // Old rows go before the template is checked, so a screen without a row template ends up with
    // an empty list, not an outdated one.
    ClearRows(*parent);
    if (!endpointRowPrefab) return;
    for (const auto& endpoint : endpointDatas) {
        auto* row = endpointRowPrefab->Instantiate(parent);
        if (!row) continue;
        // Only the scene object's name loses the slash, as in "Endpoint_live" for "live/"; the
        // entry is initialized with the unchanged id.
        std::string name = endpoint.id;
        std::erase(name, '/');
        row->SetName("Endpoint_" + name);
        if (auto* entry = row->GetComponent<EndpointRowEntry>()) {
            entry->Initialize(endpoint);
            const Engine::Ref<EndpointSelectScreen> self(this);
            // The new endpoint is the one typed in the footer, dated now.
            entry->onEndpointCloneRequested = [self](const EndpointData& source) {
                auto* screen = self.Get();
                if (!screen) return;
                // The field is read when the button is pressed, not when the row is built, so one
                // set of rows serves whatever name is typed later. An empty field gives an empty
                // target id, which CloneEndpoint refuses.
                auto* field = screen->newEndpointInputField.Get();
                screen->CloneEndpoint(source, EndpointData(field ? field->text() : std::string(), Hexling::Core::DateTime::Now()));
            };
        }
    }
}

void EndpointSelectScreen::OpenEndpointRoutingPopup() {
    auto ui = Pemble::Unity::UI::VuUIManager::Get();
    if (!ui) return;
    Hexling::Core::EventParamsInfo arguments;
    // The popup asks for exactly this vector type, so a change of the type here needs the same
    // change in its BeginInitialize. It sees the endpoints of the last completed listing.
    arguments.Set(EndpointRoutingPopup::ARG_ENDPOINT_DATAS, Hexling::Core::EventParam(endpointDatas));
    ui->Spawn("EndpointRoutingPopup", arguments);
}

void EndpointSelectScreen::OpenSyncRegionsPopup() {
    if (auto ui = Pemble::Unity::UI::VuUIManager::Get()) ui->Spawn("SyncRegionsPopup");
}

// Copies the endpoint in two places: its objects in the bucket, through a coroutine with a
// progress popup, and its catalogue file on the local disk. With source "live/" and target "beta",
// objects under "GAME/1.2.0/live/" go to "GAME/1.2.0/beta/".
void EndpointSelectScreen::CloneEndpoint(const EndpointData& source, const EndpointData& target) {
    if (source.id.empty() || target.id.empty()) {
        VuLogger::LogError(kEmptyId);
        return;
    }
    auto* uploader = DataUploader::Get();
    auto ui = Pemble::Unity::UI::VuUIManager::Get();
    if (!s3Context || !uploader || !ui) {
        VuLogger::LogError("[EndpointSelectScreen] The bucket cannot be reached: no storage context");
        return;
    }
    Hexling::Core::EventParamsInfo arguments;
    arguments.Set(SimpleProgressPopup::ARG_TITLE_TEXT, Hexling::Core::EventParam(std::string("Clone Endpoint")));
    arguments.Set(SimpleProgressPopup::ARG_DESCRIPTION_TEXT, Hexling::Core::EventParam(std::string("The endpoint is currently being cloned")));
    auto popup = ui->Spawn("SimpleProgressPopup", arguments);
    const Engine::Ref<EndpointSelectScreen> self(this);
    // The list is read again when the popup goes away, which is how the new endpoint gets its row.
    // The handler is attached before the copy starts.
    popup->AddOnDespawned([self](Pemble::Unity::UI::VuUIHandleBase&) {
        if (auto* screen = self.Get()) screen->Refresh();
    });
    // The destination is the same region and bucket as the source; only the key prefix differs.
    AWS::VuS3Context::SyncRegionRequest destination{uploader->s3MainRegion, uploader->primaryBucket,
                                                   uploader->ApplyReplacements(uploader->assetPrefix, target)};
    StartCoroutine(RunClone(s3Context, uploader->primaryBucket, uploader->ApplyReplacements(uploader->assetPrefix, source), std::move(destination),
                            popup));
    // The result is not used: a source without a local catalogue is logged, and the copy in the
    // bucket goes on regardless.
    CloneLocalCatalogue(source, target, uploader->workingFolder);
}

// The parameters are taken by value because the coroutine outlives the call that starts it;
// references to the caller's locals would dangle after the first suspension. The shared pointer
// also keeps the context alive for the whole copy.
Engine::Routine EndpointSelectScreen::RunClone(std::shared_ptr<AWS::VuS3Context> context, std::string bucket, std::string sourcePrefix,
                                               AWS::VuS3Context::SyncRegionRequest destination, Pemble::Unity::UI::VuUIHandlePtr popup) {
    const auto show = [popup](float progress) {
        // The popup may have been closed during the copy, so its entity is looked up again for
        // each report. The cast gives null for a missing entity or one of another type, and the
        // report is dropped.
        if (auto* shown = popup ? dynamic_cast<SimpleProgressPopup*>(popup->entity()) : nullptr) shown->setProgress(progress);
    };
    std::vector<AWS::VuS3Context::SyncRegionRequest> destinations;
    destinations.push_back(std::move(destination));
    AWS::VuS3Context::AsyncProgressUpdate report = [show](const Hexling::Core::Math::VuSteppedProgress& progress) { show(progress.overallProgress()); };
    auto sync = context->SyncBucketsAsync(bucket, sourcePrefix, std::move(destinations), std::move(report));
    // Waits for the nested routine, so the line after it runs once the copy has ended.
    co_yield std::move(sync);
    // Also when the source could not be listed (no report came): the popup can be closed.
    show(1.0f);
}

// Returns true only when the file was copied. An empty id, a missing source and a failed copy each
// log an error and return false.
bool EndpointSelectScreen::CloneLocalCatalogue(const EndpointData& source, const EndpointData& target, const std::filesystem::path& workingFolder) {
    if (source.id.empty() || target.id.empty()) {
        VuLogger::LogError(kEmptyId);
        return false;
    }
    // Both paths come from the local browser's own helper, so the copy lands where that screen
    // will look for the target's catalogue.
    const auto from = LocalFileBrowserScreen::GetLocalCataloguePathForEndpoint(source, workingFolder);
    // The filesystem calls get an error code and report through it instead of throwing, which
    // keeps a disk problem from leaving CloneEndpoint as an exception.
    std::error_code error;
    if (!std::filesystem::exists(from, error)) {
        VuLogger::LogError("Could not clone local catalogue file because it does not exist");
        return false;
    }
    const auto to = LocalFileBrowserScreen::GetLocalCataloguePathForEndpoint(target, workingFolder);
    std::filesystem::create_directories(to.parent_path(), error);
    // Replaces a catalogue the target already has. The copy sets the error code anew, so the check
    // below judges the copy: when the folder could not be made, the failure shows up here.
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, error);
    if (error) VuLogger::LogError("Could not clone local catalogue file: " + error.message());
    return !error;
}

// ---- EndpointRoutingPopup ----

void EndpointRoutingPopup::CreateEntry(Pemble::Unity::Sideloading::SelfServeEndpoint endpoint,
                                       std::unordered_set<Hexling::Core::HashedString>& used) {
    // The first entry for an id wins. Refresh adds the routing file's entries before the bucket's,
    // so an endpoint with stored settings is not replaced by a blank one.
    if (!used.insert(Hexling::Core::HashedString(endpoint.id)).second) return;
    routingEntries.push_back(std::move(endpoint));
}

// Merges the file's entries with the bucket's endpoints. A file with beta and live and a bucket
// with "live/" and "test/" give beta, live, test: the file's order first, then the endpoints it
// does not know, with default settings. Returns false only when text was given and could not be
// parsed; no text at all counts as read.
bool EndpointRoutingPopup::Refresh(const std::optional<std::string>& routingText) {
    routingEntries.clear();
    std::unordered_set<Hexling::Core::HashedString> used;
    bool read = true;
    if (routingText) {
        try {
            for (auto& endpoint : Pemble::Unity::Sideloading::SelfServeEndpointCollection::Parse(*routingText).endpoints)
                CreateEntry(std::move(endpoint), used);
        } catch (const std::exception& failure) {
            VuLogger::LogException(failure);
            // Both are cleared together, because an id left in the set would keep its endpoint
            // from being added from the bucket's list below.
            routingEntries.clear();
            used.clear();
            read = false;
        }
    }
    for (const auto& data : endpointDatas) {
        Pemble::Unity::Sideloading::SelfServeEndpoint endpoint;
        endpoint.id = data.id;
        // Bucket ids carry a trailing slash. Without this, "live/" would not match the file's
        // "live" and the endpoint would appear twice.
        std::erase_if(endpoint.id, [](char c) { return c == '/' || c == '\\'; });
        CreateEntry(std::move(endpoint), used);
    }
    return read;
}

void EndpointRoutingPopup::Move(std::size_t index, int step) {
    // Signed arithmetic, so that moving the first entry up gives -1 and is refused below instead
    // of wrapping to a huge index.
    const auto target = static_cast<long>(index) + step;
    if (index >= routingEntries.size() || target < 0 || target >= static_cast<long>(routingEntries.size())) return;
    auto entry = std::move(routingEntries[index]);
    // Erasing first makes the target index right for both directions: moving a down in a, b, c
    // leaves b, c, and inserting at 1 gives b, a, c. Moving c up leaves a, b, and inserting at 1
    // gives a, c, b.
    routingEntries.erase(routingEntries.begin() + static_cast<long>(index));
    routingEntries.insert(routingEntries.begin() + target, std::move(entry));
}

// ---- EndpointRoutingPopup, the popup ----

void EndpointRoutingPopup::BeginInitialize() {
    VuUIEntityInstance::BeginInitialize();
    // Emptied first, so that a spawn without the argument does not show endpoints from an earlier
    // one.
    endpointDatas.clear();
    if (const auto* given = arguments.Get(ARG_ENDPOINT_DATAS))
        if (const auto* list = given->As<std::vector<EndpointData>>()) endpointDatas = *list;
    BindButton(uploadButton.Get(), this, static_cast<void (EndpointRoutingPopup::*)()>(&EndpointRoutingPopup::UploadRoutingFile));
    BindButton(closeButton.Get(), static_cast<VuUIEntityInstance*>(this), &VuUIEntityInstance::Despawn);
    const auto* uploader = DataUploader::Get();
    if (!uploader) {
        VuLogger::LogError("[EndpointRoutingPopup] The upload tool's module is not loaded");
        Refresh(std::nullopt);
        ShowEntries();
        return;
    }
    // Blocks uploading until the download has answered. Before that the entries from the file are
    // not known, and an upload would replace the file without them.
    m_loading = true;
    SetStatus("Downloading the routing file");
    auto request = Engine::HttpRequest::Get(uploader->ApplyReplacements(uploader->routingFileURL()));
    request.timeoutSeconds = 30.0;
    m_http.Send(std::move(request), [this, alive = std::weak_ptr<int>(m_alive)](const Engine::HttpResponse& response) {
        if (alive.expired()) return;
        m_loading = false;
        // A 404 answer leaves uploading open, so the first routing file can be created from here.
        // It is still logged below like other download errors.
        const bool missing = !response.ok() && response.responseCode == 404;   // no routing file yet: the bucket's endpoints
        if (response.ok()) {
            // Text that arrived but could not be parsed blocks the upload just as a failed
            // download does.
            m_unreadable = !Refresh(response.body);
        } else {
            VuLogger::LogError("[EndpointRoutingPopup] The routing file could not be downloaded: " +
                               (response.error.empty() ? std::string(Engine::ToString(response.result)) + " " + std::to_string(response.responseCode)
                                                       : response.error));
            Refresh(std::nullopt);
            // After any failure other than 404 a file may well exist with settings that are not
            // shown here. The bucket's endpoints are listed, but m_unreadable keeps them from
            // being uploaded over it.
            m_unreadable = !missing;
        }
        SetStatus(m_unreadable ? "The routing file could not be read; it cannot be replaced from here" : "");
        ShowEntries();
    });
}

void EndpointRoutingPopup::SetStatus(const std::string& text) {
    if (auto* label = statusLabel.Get()) label->setText(text);
}

void EndpointRoutingPopup::ShowEntries() {
    // Cleared before the early return, so that without a container or template m_rows is empty and
    // the upload falls back on routingEntries.
    m_rows.clear();
    auto* container = routingContainer.Get();
    if (!container || !routingPrefab) return;
    auto* parent = container->sceneObject();
    // The children are collected first because detaching one changes the parent's list, which must
    // not happen while it is being walked.
    std::vector<Engine::SceneObject*> old;
    for (const auto& child : parent->children()) old.push_back(child.get());
    for (auto* child : old) {
        child->SetActive(false);
        child->SetParent(nullptr);   // off the list now, so sibling indices are the entries' positions
        Engine::Object::Destroy(child);
    }
    std::vector<EndpointRoutingEntry*> entries;
    for (const auto& endpoint : routingEntries) {
        auto* row = routingPrefab->Instantiate(parent);
        auto* entry = row ? row->GetComponent<EndpointRoutingEntry>() : nullptr;
        if (!entry) continue;
        row->SetName("Route_" + endpoint.id);
        m_rows.emplace_back(row);
        const Engine::Ref<EndpointRoutingPopup> self(this);
        // The row names itself by endpoint id and not by position, since positions change with
        // every move and a captured index would soon point to another row.
        entry->onRequestMoveUp = [self](const std::string& id) {
            if (auto* popup = self.Get()) popup->MoveRow(id, -1);
        };
        entry->onRequestMoveDown = [self](const std::string& id) {
            if (auto* popup = self.Get()) popup->MoveRow(id, +1);
        };
        entries.push_back(entry);
        entry->Initialize(endpoint);
    }
    // Done after the loop, when every row exists; a row refreshed while the list is being built
    // would have only the earlier ones beside it.
    for (auto* entry : entries) entry->Refresh();
}

void EndpointRoutingPopup::MoveRow(const std::string& endpointID, int step) {
    // Starts one past the last row, which stands for "not found" and is refused by the range check
    // below.
    std::size_t index = m_rows.size();
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        if (auto* row = m_rows[i].Get())
            if (auto* entry = row->GetComponent<EndpointRoutingEntry>(); entry && entry->endpointID == endpointID) index = i;
    const auto target = static_cast<long>(index) + step;
    if (index >= m_rows.size() || target < 0 || target >= static_cast<long>(m_rows.size())) return;
    // The order is held in three places, and all of them change here: the records in
    // routingEntries, the references in m_rows and the sibling order in the scene. The upload
    // follows m_rows, the operator sees the siblings.
    Move(index, step);
    auto row = m_rows[index];
    m_rows.erase(m_rows.begin() + static_cast<long>(index));
    m_rows.insert(m_rows.begin() + target, row);
    if (auto* object = row.Get()) object->SetSiblingIndex(static_cast<int>(target));
    // All rows are refreshed, not just the moved one, since its neighbour has changed position as
    // well.
    for (const auto& each : m_rows)
        if (auto* object = each.Get())
            if (auto* entry = object->GetComponent<EndpointRoutingEntry>()) entry->Refresh();
}

// Builds the records from the rows in m_rows order, so the order on screen becomes the order in
// the file. Rows whose object is gone are left out.
std::vector<Pemble::Unity::Sideloading::SelfServeEndpoint> EndpointRoutingPopup::ConstructEntries() const {
    std::vector<Pemble::Unity::Sideloading::SelfServeEndpoint> entries;
    for (const auto& each : m_rows)
        if (auto* object = each.Get())
            if (auto* entry = object->GetComponent<EndpointRoutingEntry>()) {
                entry->OnValueUpdated();   // what the controls show now
                entries.push_back(entry->ConstructSelfServeEndpoint());
            }
    return entries;
}

void EndpointRoutingPopup::UploadRoutingFile() {
    // One request at a time: presses are ignored while the file is still loading or an earlier
    // upload has not been answered.
    if (m_loading || m_uploading) return;
    if (m_unreadable) {
        VuLogger::LogError("[EndpointRoutingPopup] The routing file could not be read; it is not replaced");
        return;
    }
    auto* uploader = DataUploader::Get();
    // Takes a shared copy, which the callback below holds too, so the context stays alive until
    // the upload has been answered.
    auto context = uploader ? uploader->s3Context : nullptr;
    if (!context) {
        VuLogger::LogError("[EndpointRoutingPopup] The bucket cannot be reached: no storage context");
        SetStatus("The bucket cannot be reached");
        return;
    }
    m_uploading = true;
    SetStatus("Uploading the routing file");
    // Without rows on the screen (a template without its list) the records stand as read.
    UploadRoutingFile(m_rows.empty() ? routingEntries : ConstructEntries(), *context, *uploader, [this, context, alive = std::weak_ptr<int>(m_alive)](bool stored) {
        // Success closes the popup. After a failure it stays open with the operator's edits, and
        // the cleared flag allows another try.
        if (alive.expired()) return;
        m_uploading = false;
        if (stored) {
            Despawn();
        } else {
            SetStatus("The routing file was not stored");
        }
    });
}

// ---- SyncRegionsPopup ----

void SyncRegionsPopup::BeginInitialize() {
    VuUIEntityInstance::BeginInitialize();
    BindButton(syncButton.Get(), this, &SyncRegionsPopup::SyncRegions);
    BindButton(wrongButton.Get(), this, &SyncRegionsPopup::WrongButtonPushed);
    BindButton(closeButton.Get(), this, &SyncRegionsPopup::RequestClose);
    if (auto* bar = uploadProgressBar.Get())
        ShowFill(bar->progressFillImage.Get(), 0.0f);
    SetLabel("");
}

void SyncRegionsPopup::SetLabel(const std::string& text) {
    // The popup has no label of its own; its messages go to the progress bar's label and are
    // dropped when the bar or label is absent.
    if (auto* bar = uploadProgressBar.Get())
        if (auto* label = bar->progressLabel.Get()) label->setText(text);
}

void SyncRegionsPopup::SyncRegions() {
    if (isSyncing) return;
    auto* uploader = DataUploader::Get();
    auto context = uploader ? uploader->s3Context : nullptr;
    if (!context) {
        VuLogger::LogError("[SyncRegionsPopup] The bucket cannot be reached: no storage context");
        SetLabel("The bucket cannot be reached");
        return;
    }
    // Having no other region set up is an ordinary case: the operator is told and nothing is
    // logged or started.
    if (uploader->s3SyncBuckets.empty()) {
        SetLabel("No other region is set up");
        return;
    }
    isSyncing = true;
    const Engine::Ref<SyncRegionsPopup> self(this);
    // Syncs everything under the version's prefix, for example "GAME/1.2.0/", which covers all its
    // endpoints and, with the default settings, the routing file.
    auto sync = context->SyncBucketsAsync(uploader->primaryBucket, uploader->s3SyncBuckets, uploader->ApplyReplacements(uploader->dataPathPrefix),
                                          [self](const Hexling::Core::Math::VuSteppedProgress& progress) {
                                              if (auto* popup = self.Get()) popup->OnProgress(progress);
                                          });
    StartCoroutine(RunSync(std::move(sync)));
}

// Wraps the sync so that something runs after it: isSyncing has to be cleared, or the popup could
// neither sync again nor be closed. The routine writes to the popup after the wait, which is why
// RequestClose refuses to despawn it in between.
Engine::Routine SyncRegionsPopup::RunSync(Engine::Routine sync) {
    co_yield std::move(sync);
    // Free again once every destination is done, also when the source could not be listed.
    isSyncing = false;
}

void SyncRegionsPopup::OnProgress(const Hexling::Core::Math::VuSteppedProgress& progress) {
    const float overall = progress.overallProgress();
    if (auto* bar = uploadProgressBar.Get())
        ShowFill(bar->progressFillImage.Get(), overall);
    // Rounded to the nearest whole percent: 0.426 shows as 43%. From 99.5% on the text reads 100%,
    // so it can say so shortly before the sync has ended.
    SetLabel("Syncing: " + std::to_string(static_cast<int>(std::lround(overall * 100.0f))) + "%");
}

// Changes the text only. A running sync goes on, and its next progress report overwrites the
// message.
void SyncRegionsPopup::WrongButtonPushed() { SetLabel(WRONG_BUTTON_TEXT); }

bool SyncRegionsPopup::OnBackButtonPressed() {
    // Back follows the same rule as the close button. The result is true even when a running sync
    // keeps the popup open.
    RequestClose();
    return true;
}

void SyncRegionsPopup::RequestClose() {
    if (!isSyncing) Despawn();
}

// Writes the given entries as the whole routing file, replacing what was stored, in the order
// given. It touches no popup state, so the callback passed in has to handle the popup's flags and
// messages.
void EndpointRoutingPopup::UploadRoutingFile(const std::vector<Pemble::Unity::Sideloading::SelfServeEndpoint>& entries, AWS::VuS3Context& context,
                                             const DataUploader& uploader, std::function<void(bool)> done) {
    Pemble::Unity::Sideloading::SelfServeEndpointCollection collection;
    collection.endpoints = entries;
    AWS::VuS3Context::UploadFileRequest request;
    // The key comes from endpointRoutingPath. A configured endpointRoutingURL affects only where
    // the popup reads the file, so the two settings must lead to the same object for an upload to
    // show up on the next read.
    request.key = uploader.ApplyReplacements(uploader.endpointRoutingPath);
    request.binary = collection.ToJson(true);
    context.PostObject(uploader.primaryBucket, std::move(request),
                       [done = std::move(done)](const AWS::VuS3Context::UploadFileRequest&, bool successful) {
                           if (done) done(successful);
                       },
                       AWS::VuS3Context::POST_OBJECT_DEFAULT_RETRY_ATTEMPTS);
}

}  // namespace Pemble::Unity::DataUploader
