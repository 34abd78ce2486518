// VuContinuousTimeTracker
//   clock            fixed steps, AddTimeSpan
//   groups           registration, lookup, loading the assets
//   module load
//   saving           the three keys; saved states that do not fit their asset are rebuilt

#include "rules/time/VuContinuousTimeTracker.h"

#include <cmath>
#include <filesystem>
#include <map>

#include "core/base/VuLogger.h"
#include "core/events/VuEvents.h"
#include "core/unity/VuUnityImporter.h"
#include "engine/resources/Resources.h"
#include "engine/frame/Time.h"
#include "persistence/save/VuLoadingContext.h"
#include "persistence/save/VuSaveSystem.h"
#include "persistence/save/VuSavingContext.h"

ZEPH_REGISTER_COMPONENT(Pemble::Unity::VuContinuousTimeTracker, "Pemble.Unity.VuContinuousTimeTracker",
                        Hexling::Core::Bases<Hexling::Core::ILoadableModule>{});
namespace Pemble::Unity {

using Hexling::Core::DateTime;
using Hexling::Core::HashedString;
using Hexling::Core::TimeSpan;
using Hexling::Core::VuLogger;
using Hexling::Core::Time::VuTimeRestrictionGroup;
using Pemble::Unity::TimeWrappers::SOTimeRestrictionGroup;

namespace {
constexpr const char* kCategory = "Time";
}

// Lets the save system reach the tracker's own Save and Load through the ISavableSystem interface.
// It holds a plain reference, so it must not be called once the tracker is destroyed.
class VuContinuousTimeTracker::SaveAdapter : public Hexling::Core::Serialization::ISavableSystem {
public:
    explicit SaveAdapter(VuContinuousTimeTracker& owner) : m_owner(owner) {}
    void Save(Hexling::Core::Serialization::VuSavingContext& context) override { m_owner.Save(context); }
    void Load(Hexling::Core::Serialization::VuLoadingContext& context) override { m_owner.Load(context); }

private:
    VuContinuousTimeTracker& m_owner;
};

// ---- clock ----

void VuContinuousTimeTracker::Awake() {
    VuBehaviourSingletonModule::Awake();
    if (GetAsIs() != this) return;  // a second clock stays unregistered
    m_saveAdapter = std::make_shared<SaveAdapter>(*this);
    auto saveSystem = Hexling::Core::Serialization::VuSaveSystem::GetOrConstruct();
    saveSystem->RegisterSystem(m_saveAdapter);
    // A save that was loaded before this clock existed is applied now; otherwise the clock would
    // miss it.
    if (const auto& context = saveSystem->lastLoadingContext()) Load(*context);
}

void VuContinuousTimeTracker::FixedUpdate() {
    // The step in whole milliseconds, rounded half away from zero (0.02 s adds exactly 20 ms).
    const double milliseconds = std::round(static_cast<double>(Engine::Time::fixedDeltaTime()) * 1000.0);
    // Ordinary steps dispatch no TIME_ADJUSTED event; that is left to jumps made by AddTimeSpan or
    // Load.
    m_adjustedTime = Hexling::Core::Time::AddClamped(
        m_adjustedTime, TimeSpan(static_cast<std::int64_t>(milliseconds) * TimeSpan::TicksPerMillisecond));
}

// The clock moves before the event goes out, so a listener that reads the time sees the new one.
void VuContinuousTimeTracker::AddTimeSpan(TimeSpan span) {
    m_adjustedTime = Hexling::Core::Time::AddClamped(m_adjustedTime, span);
    Hexling::Core::VuEvents::DispatchEvent(TIME_ADJUSTED, span);
}

// ---- groups ----

VuTimeRestrictionGroup* VuContinuousTimeTracker::GetTimeRestrictionGroup(const std::optional<std::string>& id) {
    // An absent id is looked up as the empty string. The tracker keeps ownership of the returned
    // group, and the pointer dangles once RegisterTimeGroups or Load replaces the entry of that
    // name.
    const auto it = m_timeRestrictionGroups.find(HashedString(id.value_or(std::string())).AsUInt());
    return it == m_timeRestrictionGroups.end() ? nullptr : it->second.group.get();
}

// Both maps are filled under the same key, which Load relies on to find the asset for a saved
// state. When a name occurs twice the later asset wins, and its fresh group discards the state of
// the earlier one.
void VuContinuousTimeTracker::RegisterTimeGroups(const std::vector<std::shared_ptr<SOTimeRestrictionGroup>>& assets) {
    for (const auto& asset : assets) {
        if (!asset) continue;
        const std::uint32_t key = HashedString(asset->name).AsUInt();
        // The name is stored beside the group because the key is only a hash, and Save writes
        // groups by name.
        m_timeRestrictionGroups[key] = LiveGroup{asset->name, asset->GetTimeRestrictionGroup()};
        m_timeRestrictionGroupScriptableObjects[key] = asset;
    }
}

std::vector<std::shared_ptr<SOTimeRestrictionGroup>> VuContinuousTimeTracker::LoadGroupAssetsFromResources() {
    std::vector<std::shared_ptr<SOTimeRestrictionGroup>> assets;
    const std::filesystem::path root = Engine::Resources::folder();
    const std::filesystem::path folder = root / TIME_GROUPS_RESOURCES_FOLDER;
    std::error_code error;
    // The error_code overload reports a missing folder without throwing, so a game with no time
    // groups simply gets an empty list.
    if (!std::filesystem::is_directory(folder, error)) return assets;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error))
        if (entry.is_regular_file() && (entry.path().extension() == ".json" || entry.path().extension() == ".asset"))
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());  // a fixed order, so "a later asset of a name" is well defined
    for (const auto& file : files) {
        // LoadJson is given the path relative to the resources root without its extension, and the
        // extension separately. A file "sales/weekend.json" inside the groups folder ends in
        // "sales/weekend" with ".json", and "weekend" becomes the fallback name.
        std::filesystem::path relative = std::filesystem::relative(file, root, error);
        relative.replace_extension();
        // The try block sits inside the loop so that one bad asset, such as JSON that is not an
        // object, is logged and the remaining files still load.
        try {
            const auto json = Engine::Resources::LoadJson(relative.generic_string(), {file.extension().string()});
            if (!json) continue;
            assets.push_back(SOTimeRestrictionGroup::FromJson(*json, file.stem().string()));
        } catch (const std::exception& failure) {
            VuLogger::LogError(kCategory, "[VuContinuousTimeTracker] Skipped the time group asset \"" +
                                              relative.generic_string() + "\": " + failure.what());
        }
    }
    return assets;
}

// ---- module load ----

Engine::Routine VuContinuousTimeTracker::LoadModule(Hexling::Core::LoadModuleContext& context) {
    // A save loaded before the module ran (a clock created late) keeps its restored value.
    if (!m_hasLoadedSave) m_adjustedTime = DateTime();
    // Having the groups switched off counts as success, so the module load does not fail over it.
    if (!shouldLoadTimeGroups) {
        context.isSuccessful = true;
        co_return;
    }
    switch (timeGroupSource) {
        case TimeGroupSource::Resources:
            // Success is reported even when no asset was found or some were skipped; those cases
            // show up only in the log, if at all.
            RegisterTimeGroups(LoadGroupAssetsFromResources());
            context.isSuccessful = true;
            break;
        case TimeGroupSource::AssetBundle:
            // No asset-bundle loader serves time groups in this build.
            context.isSuccessful = false;
            context.errorMessage = "Could not load the asset bundle \"" + timeGroupsBundleID + "\"";
            break;
        // Catches a number outside the enum, so that it ends in an error message instead of
        // leaving the result unset.
        default:
            context.isSuccessful = false;
            context.errorMessage = "Unknown time group source " + std::to_string(static_cast<std::int32_t>(timeGroupSource));
            break;
    }
    co_return;
}

// ---- saving ----

void VuContinuousTimeTracker::Save(Hexling::Core::Serialization::VuSavingContext& context) {
    // Keyed by name rather than by hash, which keeps the entries in a fixed alphabetical order
    // whatever the order of the live map.
    std::map<std::string, VuTimeRestrictionGroup::StateData> states;
    for (const auto& [key, live] : m_timeRestrictionGroups)
        if (live.group) states[live.name] = live.group->stateData();
    context.SaveDateTime(LAST_ADJUSTED_TIME, m_adjustedTime);
    context.SaveInt(TOTAL_SESSIONS, m_totalSessions);
    context.SaveObject(TIME_RESTRICTION_GROUPS, states);
}

void VuContinuousTimeTracker::Load(Hexling::Core::Serialization::VuLoadingContext& context) {
    // Taken before the clock is overwritten so that the event at the end can carry the jump. A
    // clock at 10:00 restored to 09:30 reports minus 30 minutes.
    const DateTime before = m_adjustedTime;
    m_adjustedTime = context.LoadDateTime(LAST_ADJUSTED_TIME, DateTime());
    // Every load counts as a new session: a saved 4 becomes 5, and a save without the key gives 1.
    m_totalSessions = context.LoadInt(TOTAL_SESSIONS, 0) + 1;
    // Tells a later LoadModule not to reset the restored time.
    m_hasLoadedSave = true;

    using States = std::map<std::string, VuTimeRestrictionGroup::StateData>;
    const States states = context.LoadObject<States>(TIME_RESTRICTION_GROUPS, {});
    // Only groups named in the save are touched; a registered group without a saved state stays as
    // it is. The asset must already be registered, because the live group is built from the asset
    // and the state together.
    for (const auto& [name, state] : states) {
        const std::uint32_t key = HashedString(name).AsUInt();
        const auto asset = m_timeRestrictionGroupScriptableObjects.find(key);
        if (asset == m_timeRestrictionGroupScriptableObjects.end() || !asset->second) {
            VuLogger::LogError(kCategory, "Unable to recover time group \"" + name +
                                              "\" because no matching SOTimeRestrictionGroup could be found");
            continue;
        }
        // Replaces the whole entry instead of updating the group in place, so pointers obtained
        // earlier from GetTimeRestrictionGroup become invalid.
        m_timeRestrictionGroups[key] = LiveGroup{asset->second->name, asset->second->GetTimeRestrictionGroup(state)};
    }
    // Dispatched last, so listeners find the time, the session count and the groups already
    // restored.
    Hexling::Core::VuEvents::DispatchEvent(TIME_ADJUSTED, m_adjustedTime - before);
}

}  // namespace Pemble::Unity
