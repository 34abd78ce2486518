/*
 * Draws A/B groups on demand and remembers them per player. LoadModule fills the test table, then
 * attaches the manager to the save system, whose Save and Load calls carry the assigned groups.
 * ResolveABGroup answers from those groups first and draws only when a test has none.
 */
#include "persistence/abtests/VuABManager.h"

#include "core/base/VuLogger.h"
#include "core/assets/VuAssetLoader.h"
#include "core/events/VuEvents.h"
#include "core/math/VuMathTools.h"
#include "core/reflection/TypeRegistry.h"
#include "persistence/save/VuSaveSystem.h"

ZEPH_REGISTER_TYPE(Hexling::Core::VuABManager, "Hexling.Core.VuABManager",
                   Hexling::Core::Bases<Hexling::Core::ILoadableModule, Hexling::Core::Serialization::ISavableSystem>{});
namespace Hexling::Core {

using Serialization::VuSaveSystem;

Engine::Routine VuABManager::LoadModule(LoadModuleContext& context) {
    auto tests = VuAssetLoader::LoadJsonData<std::vector<VuABTestData>>(STATIC_DATA_PATH);
    if (!tests) {
        context.isSuccessful = false;
        context.errorMessage = std::string("Could not load ") + STATIC_DATA_PATH;
        co_return;
    }
    std::string error;
    if (!SetTests(*tests, &error)) {
        context.isSuccessful = false;
        context.errorMessage = error;
        co_return;
    }
    auto saveSystem = VuSaveSystem::instance();
    if (!saveSystem) {
        context.isSuccessful = false;
        context.errorMessage = "VuSaveSystem does not exist. Could not attach VuABManager to VuSaveSystem";
        co_return;
    }
    auto self = GetAsIs();
    if (self && !saveSystem->IsSystemRegistered(self.get())) saveSystem->RegisterSystem(self);
    // A save may have been read before this module registered, so its groups are fetched here;
    // otherwise the player could be drawn into new ones.
    if (const auto& loading = saveSystem->lastLoadingContext()) Load(*loading);
    context.isSuccessful = true;
}

void VuABManager::Save(Serialization::VuSavingContext& context) {
    context.SaveObject(SAVE_KEY_ASSIGNED_GROUPS, m_assignedGroups);
}

void VuABManager::Load(Serialization::VuLoadingContext& context) {
    // Replaces the whole map, so groups assigned before the load do not survive it.
    m_assignedGroups = context.LoadObject(SAVE_KEY_ASSIGNED_GROUPS, std::map<HashedString, std::string>{});
}

bool VuABManager::SetTests(const std::vector<VuABTestData>& tests, std::string* error) {
    std::map<HashedString, VuABTestData> table;
    for (const auto& test : tests) {
        // emplace refuses an id that is already present. Since the table is built aside and moved
        // in at the end, a duplicate leaves m_abTests as it was.
        if (!table.emplace(test.testID, test).second) {
            if (error) *error = "Duplicate A/B test id " + test.testID.ToString();
            return false;
        }
    }
    m_abTests = std::move(table);
    return true;
}

std::optional<std::string> VuABManager::ResolveABGroup(const HashedString& testID) {
    // Checked before the test table, so a player keeps the group even after the test or that group
    // has left the static data.
    if (auto it = m_assignedGroups.find(testID); it != m_assignedGroups.end()) return it->second;
    auto group = DrawGroup(testID);
    // A drawn group with an empty name is returned but neither stored nor announced, so the next
    // question draws again.
    if (group && !group->empty()) {
        // Stored before the announcement, so a listener that asks again gets the same group.
        m_assignedGroups[testID] = *group;
        VuEvents::DispatchEventWithNamedParameters(EVENT_AB_GROUP_ASSIGNED, PARAM_TEST_ID, testID.ToString(),
                                                   PARAM_GROUP_ID, *group);
    }
    return group;
}

std::optional<std::string> VuABManager::DrawGroup(const HashedString& testID) const {
    auto it = m_abTests.find(testID);
    if (it == m_abTests.end() || it->second.groups.empty()) return std::nullopt;
    // The two lists run in parallel: weights[i] belongs to names[i], so both must be filled
    // together.
    std::vector<std::string> names;
    std::vector<float> weights;
    for (const auto& group : it->second.groups) {
        names.push_back(group.groupName);
        weights.push_back(group.randomWeight);
    }
    const std::string* picked = Math::VuMathTools::GetRandom(names, weights);
    if (!picked) return std::nullopt;
    // Returned as a copy, because `names` ends with this call.
    return *picked;
}

} // namespace Hexling::Core
