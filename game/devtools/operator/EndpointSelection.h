#pragma once
// EndpointSelectScreen's work with the bucket (operator tools only): the endpoints of the
// current game version (every first-level folder under the version's prefix that holds an
// object, dated by the first object met), creating one (an empty marker object) and the local
// catalogue copy that goes with cloning one. The screen lists again after a creation.
// EndpointRoutingPopup's records: the routing file's endpoints in its order, then the bucket's
// endpoints new to it (inactive, unrestricted), moved within the list and uploaded in that
// order. Main thread only.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "devtools/operator/DataUploader.h"
#include "devtools/operator/UploadFileScreen.h"
#include "content/routing/SelfServeEndpoint.h"
#include "core/base/HashedString.h"
#include "devtools/operator/VuS3Context.h"
#include "engine/resources/Prototype.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/InputField.h"
#include "engine/net/HttpClient.h"
#include "engine/frame/Routine.h"
#include "ui/manager/VuUIHandle.h"
#include "ui/manager/VuUIEntityInstance.h"

namespace Pemble::Unity::DataUploader {


// One endpoint of the select screen's list: its id and date; pressing it opens the
// endpoint's local file browser, its Clone button asks for a copy.
class EndpointRowEntry : public Hexling::Unity::VuBaseMonoBehaviour {
public:
    static constexpr const char* LOCAL_FILE_BROWSER = "LocalFileBrowserScreen";
    static constexpr const char* ARG_ENDPOINT_DATA = "endpointData";

    Engine::Ref<Engine::UI::Text> idLabel;
    Engine::Ref<Engine::UI::Text> lastModifiedLabel;
    Engine::Ref<Engine::UI::Button> openButton;
    Engine::Ref<Engine::UI::Button> cloneButton;
    EndpointData endpointData;
    std::function<void(const EndpointData& endpoint)> onEndpointCloneRequested;

    void Initialize(const EndpointData& endpoint);   // the id ("?" without one) and the time ("yyyy-MM-dd HH:mm")
    void OpenEndpoint();
    void CloneEndpoint();                            // raises the clone request with the row's endpoint
};

// The upload tool's first screen: the version's endpoints in the primary bucket, and the field
// and control that create a new one.
class EndpointSelectScreen : public Pemble::Unity::UI::VuUIEntityInstance {
public:
    static constexpr const char* ARG_S3_CONTEXT = DataUploader::ARG_S3_CONTEXT;

    // Authored on the template; each optional.
    Engine::Ref<Engine::UI::Text> applicationNameLabel;
    Engine::Ref<Engine::UI::Text> applicationVersionLabel;
    Engine::Ref<Engine::UI::Text> hexlingVersionLabel;
    std::shared_ptr<Engine::Prototype> endpointRowPrefab;
    Engine::Ref<Engine::RectTransform> endpointRowContainer;
    Engine::Ref<Engine::UI::InputField> newEndpointInputField;
    Engine::Ref<Engine::UI::Button> newEndpointButton;
    Engine::Ref<Engine::UI::Button> routingButton;
    Engine::Ref<Engine::UI::Button> syncRegionsButton;

    std::shared_ptr<AWS::VuS3Context> s3Context;  // from the spawn argument
    std::vector<EndpointData> endpointDatas;     // the endpoints last listed

    void BeginInitialize() override;             // reads the context, fills the labels, lists the endpoints
    void Refresh();                              // lists the endpoints again and rebuilds the rows
    void RequestNewEndpoint();                   // the footer field's text as a new endpoint
    void ShowEndpoints();                        // one row per endpoint last listed
    void OpenEndpointRoutingPopup();             // "EndpointRoutingPopup" with the endpoints last listed
    void OpenSyncRegionsPopup();
    // Copies the endpoint's objects in the bucket under the new endpoint's prefix, with a
    // progress popup (closable once done; the list is read again when it closes), and its local
    // catalogue at once. Empty ids log an error and copy nothing.
    void CloneEndpoint(const EndpointData& source, const EndpointData& target);

    // The endpoints a listing under `prefix` holds, in the listing's order.
    static std::vector<EndpointData> EndpointsFromListing(const AWS::VuS3Context::Listing& listing, std::string prefix);

    // Lists the primary bucket under the version's prefix; `listed` runs once with the new list.
    void ListEndpoints(AWS::VuS3Context& context, const DataUploader& uploader, std::function<void()> listed = {});
    // Posts the endpoint's empty marker, then lists again (also after a failed post). An empty
    // id logs an error and posts nothing.
    void RequestNewEndpoint(const std::string& id, AWS::VuS3Context& context, const DataUploader& uploader, std::function<void()> listed = {});
    // The local catalogue cache of `source` copied to that of `target`; false (and an error)
    // when the source has none.
    static bool CloneLocalCatalogue(const EndpointData& source, const EndpointData& target, const std::filesystem::path& workingFolder = {});

private:
    Engine::Routine RunClone(std::shared_ptr<AWS::VuS3Context> context, std::string bucket, std::string sourcePrefix,
                             AWS::VuS3Context::SyncRegionRequest destination, Pemble::Unity::UI::VuUIHandlePtr popup);
    // Answers of the bucket that arrive after the screen is gone are dropped.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

// The routing file as rows: the file's endpoints in its order, then the bucket's endpoints new
// to it (inactive, unrestricted); each row can be moved, switched and restricted, and Upload
// writes them in their order (the popup closes once it is stored).
class EndpointRoutingPopup : public Pemble::Unity::UI::VuUIEntityInstance {
public:
    static constexpr const char* ARG_ENDPOINT_DATAS = "endpointDatas";

    // Authored on the template.
    std::shared_ptr<Engine::Prototype> routingPrefab;                    // an EndpointRoutingEntry
    Engine::Ref<Engine::RectTransform> routingContainer;                 // holds the entries only
    Engine::Ref<Engine::UI::Button> uploadButton;
    Engine::Ref<Engine::UI::Button> closeButton;
    Engine::Ref<Engine::UI::Text> statusLabel;

    std::vector<EndpointData> endpointDatas;                              // the bucket's endpoints
    std::vector<Pemble::Unity::Sideloading::SelfServeEndpoint> routingEntries;   // in routing order

    void BeginInitialize() override;             // reads the endpoints, downloads the routing file, shows its rows
    bool loading() const { return m_loading; }
    // The file exists but could not be downloaded or read: uploading the rows would replace
    // the published routing with the bucket's endpoints, all off, so Upload is refused.
    bool unreadable() const { return m_unreadable; }
    // The rows as they now stand, in their order.
    std::vector<Pemble::Unity::Sideloading::SelfServeEndpoint> ConstructEntries() const;
    void UploadRoutingFile();                    // the control: the rows' entries to the bucket

    // The routing file's text (none when there is none; unreadable text is logged), then every
    // bucket endpoint whose id is not shown yet. False when the text could not be read.
    bool Refresh(const std::optional<std::string>& routingText);
    void Move(std::size_t index, int step);                              // within the list only
    // The entries, as the rows now describe them, written in order to the routing file's key;
    // `done` tells whether it was stored.
    void UploadRoutingFile(const std::vector<Pemble::Unity::Sideloading::SelfServeEndpoint>& entries, AWS::VuS3Context& context,
                           const DataUploader& uploader, std::function<void(bool)> done);

private:
    void CreateEntry(Pemble::Unity::Sideloading::SelfServeEndpoint endpoint, std::unordered_set<Hexling::Core::HashedString>& used);
    void ShowEntries();                          // one row per record, in order
    void MoveRow(const std::string& endpointID, int step);
    void SetStatus(const std::string& text);

    std::vector<Engine::Ref<Engine::SceneObject>> m_rows;   // in routing order
    Engine::HttpClient m_http;
    bool m_loading = false;
    bool m_uploading = false;
    bool m_unreadable = false;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

// Copies the whole version (routing file and every endpoint) from the primary bucket to each
// bucket of the module's sync list. One copy at a time: a second press while one runs does
// nothing.
class SyncRegionsPopup : public Pemble::Unity::UI::VuUIEntityInstance {
public:
    static constexpr const char* WRONG_BUTTON_TEXT = "Harr harr... You think you're sooo smart don't you?";

    // Authored on the template.
    Engine::Ref<UploadProgressBar> uploadProgressBar;
    Engine::Ref<Engine::UI::Button> syncButton;
    Engine::Ref<Engine::UI::Button> wrongButton;
    Engine::Ref<Engine::UI::Button> closeButton;

    bool isSyncing = false;

    void BeginInitialize() override;
    void SyncRegions();
    void WrongButtonPushed();
    void OnProgress(const Hexling::Core::Math::VuSteppedProgress& progress);   // the bar and "Syncing: 50%"
    bool OnBackButtonPressed() override;         // closes, except while a copy runs
    void RequestClose();                         // Close: the same

private:
    Engine::Routine RunSync(Engine::Routine sync);
    void SetLabel(const std::string& text);
};

}  // namespace Pemble::Unity::DataUploader
