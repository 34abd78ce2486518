#pragma once

// VuGachaponSystem: the gachapon engine's module. It loads the pools and collections, chooses
// the randomizer from the settings, builds a puller for every pull and prediction, runs pulls,
// and keeps the persistent state of pulls: the GUIDs already drawn from finite pools and a short
// history of drawn entries (newest first). A plain loader module and a savable system; main
// thread. Traps: the finite set does not exist before the first save load (finite pulls then
// draw freely and record nothing); a prediction never changes any state.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/base/Guid.h"
#include "core/base/HashedString.h"
#include "core/loader/VuNonBehaviourSingletonModule.h"
#include "core/math/IRandomizer.h"
#include "persistence/economy/VuReward.h"
#include "persistence/save/ISavableSystem.h"
#include "rules/gachapon/GachaponSystemSettings.h"
#include "rules/gachapon/VuGachaponEntry.h"
#include "rules/gachapon/VuGachaponPool.h"
#include "rules/gachapon/VuGachaponPuller.h"

namespace Pemble::Unity::Gachapon {

class VuGachaponSystem : public Hexling::Core::VuNonBehaviourSingletonModule<VuGachaponSystem>,
                         public Hexling::Core::Serialization::ISavableSystem {
public:
    static constexpr const char* SAVE_KEY_PULLED_FINITE_ENTRIES = "VuGachaponSystem:pulledFiniteEntries";
    static constexpr const char* SAVE_KEY_PULLED_ENTRY_HISTORY = "VuGachaponSystem:pulledEntryHistory";

    using Rules = VuGachaponPuller::Rules;
    using Rewards = std::vector<Hexling::Core::VuReward>;
    using Entries = std::vector<VuGachaponEntry>;
    using History = std::deque<Hexling::Core::Guid>;
    // Builds a puller of a registered type from (settings, pool, budget, rules).
    using PullerFactory = std::function<std::unique_ptr<VuGachaponPuller>(
        std::shared_ptr<const GachaponSystemSettings>, std::shared_ptr<const VuGachaponPool>, double, Rules)>;

    VuGachaponSystem() = default;

    // The settings; loaded from "Hexling SDK/GachaponSettings" on first use (defaults when absent).
    const std::shared_ptr<const GachaponSystemSettings>& settings();
    void SetSettings(GachaponSystemSettings settings);  // replaces the loaded settings (tools, tests)

    Engine::Routine LoadModule(Hexling::Core::LoadModuleContext& context) override;  // always succeeds

    std::shared_ptr<const VuGachaponPool> GetGachaponPool(const Hexling::Core::HashedString& poolID);
    std::vector<std::shared_ptr<const VuGachaponPool>> GetAllGachaponPools();   // ordered by pool id
    // The collection's entries, or null when there is no such collection or it has no entries.
    const Entries* GetGachaponCollection(const Hexling::Core::HashedString& collectionID);

    // The rewards of a complete pull, or none when no puller could be built.
    std::optional<Rewards> PullGachapon(const std::shared_ptr<const VuGachaponPool>& pool, double budget,
                                        const Rules& rules = {});
    // The same, also giving the drawn entries; false (and both none) when no puller could be built.
    bool PullGachapon(const std::shared_ptr<const VuGachaponPool>& pool, double budget, std::optional<Rewards>& rewards,
                      std::optional<Entries>& entries, const Rules& rules = {});
    // Runs a complete pull with a puller the caller built and still owns.
    void PullGachaponWithCustomPuller(VuGachaponPuller& puller, Rewards& rewards, Entries& entries);
    // The options, with their weights, the first draw of such a pull would choose from; no effect.
    Entries PredictGachaponOptions(const std::shared_ptr<const VuGachaponPool>& pool, double budget,
                                   const Rules& rules = {});

    void AddPulledEntryToHistory(const VuGachaponEntry& entry);  // both histories, per their sizes

    void Save(Hexling::Core::Serialization::VuSavingContext& context) override;
    void Load(Hexling::Core::Serialization::VuLoadingContext& context) override;

    std::shared_ptr<Hexling::Core::Math::IRandomizer> randomizer;  // from randomizerSource at module load

    // Entries drawn in finite pulls; none before the first save load. Open to the game (a
    // finite box is refilled by removing its entries' GUIDs).
    std::unordered_set<Hexling::Core::Guid>* pulledFiniteGUIDs() { return m_pulledFiniteGUIDs ? &*m_pulledFiniteGUIDs : nullptr; }
    const History* persistentEntryHistory() const { return m_persistentEntryHistory ? &*m_persistentEntryHistory : nullptr; }
    const History* nonPersistentEntryHistory() const { return m_nonPersistentEntryHistory ? &*m_nonPersistentEntryHistory : nullptr; }

    // Replaces the static data (tools, tests); pools are indexed by their id's hash.
    void SetData(std::vector<VuGachaponPool> pools, std::vector<VuGachaponCollection> collections);
    // Pullers by full type name; the base puller is registered from the start.
    static void RegisterPullerType(const std::string& fullTypeName, PullerFactory factory);

private:
    bool LoadMissingData();
    std::unique_ptr<VuGachaponPuller> BuildPuller(const std::shared_ptr<const VuGachaponPool>& pool, double budget,
                                                  const Rules& rules);
    static std::shared_ptr<Hexling::Core::Math::IRandomizer> MakeRandomizer(GachaponSystemSettings::RandomizerSource source);

    std::shared_ptr<const GachaponSystemSettings> m_settings;
    const PullerFactory* m_defaultPullerType = nullptr;
    std::optional<std::unordered_map<std::uint32_t, std::shared_ptr<const VuGachaponPool>>> m_gachaPools;
    std::optional<std::unordered_map<std::uint32_t, VuGachaponCollection>> m_gachaCollections;
    std::optional<std::unordered_map<std::uint32_t, nlohmann::json>> m_rawCollections;  // parsed on first request
    std::optional<std::unordered_set<Hexling::Core::Guid>> m_pulledFiniteGUIDs;
    std::optional<History> m_persistentEntryHistory;
    std::optional<History> m_nonPersistentEntryHistory;
    std::shared_ptr<Hexling::Core::Serialization::ISavableSystem> m_saveRegistration;  // forwards to this
};

}  // namespace Pemble::Unity::Gachapon
