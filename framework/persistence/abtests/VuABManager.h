#pragma once
// VuABManager: assigns the player once and for good to one group of each A/B
// test. Tests and weighted groups are static data ("StaticData/ABTests"); the
// first question about a test draws a group by weight with the active
// randomizer, announces it ("abGroupAssigned" with "testID" and "groupID") and
// keeps it in the save ("abTest:assignedGroups"), so later runs and other
// devices loading the same save get the same answer. A plain module and a
// savable system. Main thread only.

#include "core/base/HashedString.h"
#include "core/json/JsonRecord.h"
#include "core/loader/VuNonBehaviourSingletonModule.h"
#include "persistence/save/ISavableSystem.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Hexling::Core {

struct VuABGroup {
    std::string groupName;
    float randomWeight = 0;
};
ZEPH_JSON_RECORD(VuABGroup, groupName, randomWeight)

struct VuABTestData {
    HashedString testID;
    std::vector<VuABGroup> groups;
};
ZEPH_JSON_RECORD(VuABTestData, testID, groups)

class VuABManager : public VuNonBehaviourSingletonModule<VuABManager>, public Serialization::ISavableSystem {
public:
    static constexpr const char* STATIC_DATA_PATH = "StaticData/ABTests";
    static constexpr const char* EVENT_AB_GROUP_ASSIGNED = "abGroupAssigned";
    static constexpr const char* PARAM_TEST_ID = "testID";
    static constexpr const char* PARAM_GROUP_ID = "groupID";
    static constexpr const char* SAVE_KEY_ASSIGNED_GROUPS = "abTest:assignedGroups";

    Engine::Routine LoadModule(LoadModuleContext& context) override;
    void Save(Serialization::VuSavingContext& context) override;
    void Load(Serialization::VuLoadingContext& context) override;

    std::optional<std::string> ResolveABGroup(const HashedString& testID);   // the player's group, or none
    // Builds the test table from records; false (table unchanged) when a test id repeats.
    bool SetTests(const std::vector<VuABTestData>& tests, std::string* error = nullptr);

    const std::map<HashedString, VuABTestData>& abTests() const { return m_abTests; }
    const std::map<HashedString, std::string>& assignedGroups() const { return m_assignedGroups; }

private:
    std::optional<std::string> DrawGroup(const HashedString& testID) const;

    std::map<HashedString, VuABTestData> m_abTests;
    std::map<HashedString, std::string> m_assignedGroups;
};

} // namespace Hexling::Core
