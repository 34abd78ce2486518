#pragma once
// The server administration screens of operator tools (never built into the game): the ban
// screen collects PlayFab IDs and a reason; the mass-compensation screen lists the ".mc" files
// next to the application (title, summary, how many players each affects). Both stop short of
// the backend: the ban and compensation operations do nothing. Main thread only.
#include <filesystem>
#include <string>
#include <vector>

#include "core/json/JsonRecord.h"
#include "core/loader/VuBaseMonoBehaviour.h"
#include "core/text/AnyText.h"
#include "engine/frame/Routine.h"
#include "engine/object/Ref.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/InputField.h"
#include "persistence/liveops/LiveOpsRecords.h"

namespace Zeph::Server {

class BanUsersScreen : public Hexling::Unity::VuBaseMonoBehaviour {
public:
    static constexpr const char* DEFAULT_BAN_REASON = "System Generated";

    Engine::Ref<Engine::UI::InputField> playFabIDsInput;
    Engine::Ref<Engine::UI::InputField> banReasonInput;
    std::string playFabIDLabelPrefab;                          // a UI text template
    Engine::Ref<Engine::SceneObject> playFabIDLabelContainer;
    std::vector<std::string> playFabIDsToBan;
    std::vector<Engine::Ref<Engine::UI::Text>> playFabIDLabels;

    std::string banReason() const;                             // "System Generated" when the input is empty
    void AddPlayFabIDs();                                      // the add button: every ID of the input, then the input is cleared
    static std::vector<std::string> SplitIntoSeparatePlayFabIDs(const std::string& input);   // "*" dropped; tabs, blanks, line feeds split
    void AddPlayFabID(const std::string& playFabID);           // an empty ID is ignored; a repeated one is added again
    void ApplyHardBan() {}
    void ApplySoftBan() {}
    Engine::Routine AsyncSoftBanUsers();                       // ends at once
};

struct MassCompData {
    std::string title;
    std::string summary;
    std::vector<std::string> playFabIDs;
    Hexling::Core::LiveOps::VuCompensation compensation;
};
ZEPH_JSON_RECORD(MassCompData, title, summary, playFabIDs, compensation)

class MassCompEntry : public Hexling::Unity::VuBaseMonoBehaviour {
public:
    Hexling::Unity::AnyText titleLabel;
    Hexling::Unity::AnyText affectedCountLabel;
    Hexling::Unity::AnyText summaryLabel;
    MassCompData compData;

    void Initialize(const MassCompData& massCompData);
    void StartCompensation();                                  // reports that compensating is not supported here
    Engine::Routine CompensateUsers();                         // ends at once
    Engine::Routine CompensateUser(const std::string& playFabID, const Hexling::Core::LiveOps::VuCompensation& compensation);
};

class MassCompensator : public Hexling::Unity::VuBaseMonoBehaviour {
public:
    static constexpr std::uintmax_t kMaximumFileBytes = 16u * 1024u * 1024u;

    std::string massCompPrefab;                                // a MassCompEntry template
    Engine::Ref<Engine::SceneObject> massCompContainer;
    std::vector<MassCompData> compDatas;
    std::vector<Engine::Ref<MassCompEntry>> compEntries;

    static std::filesystem::path CompensationFolder();         // the data folder's "/../MassCompensations/"
    // Every ".mc" file (any case) of the folder, in listing order; a missing folder or a file
    // that is not a record stops the loading with a logged error.
    void LoadCompensationData(const std::filesystem::path& folder = CompensationFolder());
    void CreateCompensationEntries();

protected:
    void Start() override;
};

}  // namespace Zeph::Server
