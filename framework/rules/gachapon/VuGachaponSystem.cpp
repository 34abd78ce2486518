// VuGachaponSystem
//   settings and data     settings asset, pools, lazily parsed collections
//   module load           data, randomizer, save registration
//   pulls                 building pullers, running pulls, predictions
//   history and saving    histories, finite set, save keys

#include "rules/gachapon/VuGachaponSystem.h"

#include <algorithm>

#include <map>

#include "core/base/VuLogger.h"
#include "core/math/Randomizers.h"
#include "core/math/VuUnityRandomizer.h"
#include "persistence/save/VuLoadingContext.h"
#include "persistence/save/VuSaveSystem.h"
#include "persistence/save/VuSavingContext.h"
#include "core/reflection/TypeRegistry.h"
#include "rules/data/RulesData.h"

ZEPH_REGISTER_TYPE(Pemble::Unity::Gachapon::VuGachaponSystem, "Pemble.Unity.Gachapon.VuGachaponSystem",
                   Hexling::Core::Bases<Hexling::Core::ILoadableModule, Hexling::Core::IDisposable,
                                        Hexling::Core::Serialization::ISavableSystem>{});
namespace Pemble::Unity::Gachapon {

using Hexling::Core::Guid;
using Hexling::Core::HashedString;
using Hexling::Core::VuLogger;
using Hexling::Core::Math::IRandomizer;

namespace {

constexpr const char* kCategory = "Gachapon";

// Passes save and load calls on to the system. It keeps a plain reference, so it must not outlive
// the system; m_saveRegistration holds it for that reason.
class SaveForwarder : public Hexling::Core::Serialization::ISavableSystem {
public:
    explicit SaveForwarder(VuGachaponSystem& system) : m_system(system) {}
    void Save(Hexling::Core::Serialization::VuSavingContext& context) override { m_system.Save(context); }
    void Load(Hexling::Core::Serialization::VuLoadingContext& context) override { m_system.Load(context); }

private:
    VuGachaponSystem& m_system;
};

// The map is a function-local static, built on first use, so a factory can be registered during
// static initialization of another source file. It has to stay a container with stable element
// addresses, because BuildPuller keeps a pointer to the factory it found.
std::map<std::string, VuGachaponSystem::PullerFactory>& PullerTypes() {
    static std::map<std::string, VuGachaponSystem::PullerFactory> types = [] {
        std::map<std::string, VuGachaponSystem::PullerFactory> m;
        m[GachaponSystemSettings::DEFAULT_PULLER_TYPE] = [](auto settings, auto pool, double budget, auto rules) {
            return std::make_unique<VuGachaponPuller>(std::move(settings), std::move(pool), budget, std::move(rules));
        };
        return m;
    }();
    return types;
}

}  // namespace

// A name that is already registered gets its factory replaced in place, so a pointer cached by
// BuildPuller stays valid and calls the new factory.
void VuGachaponSystem::RegisterPullerType(const std::string& fullTypeName, PullerFactory factory) {
    PullerTypes()[fullTypeName] = std::move(factory);
}

// ---- settings and data ----

const std::shared_ptr<const GachaponSystemSettings>& VuGachaponSystem::settings() {
    // Loaded on first use; if the asset gives nothing, default settings take its place. Clamping
    // happens before the object becomes const, so readers get values that went through Clamp.
    if (!m_settings) {
        auto loaded = std::make_shared<GachaponSystemSettings>(
            Pemble::Core::RulesData::LoadSettingsAsset<GachaponSystemSettings>(GachaponSystemSettings::RESOURCE_PATH)
                .value_or(GachaponSystemSettings{}));
        loaded->Clamp();
        m_settings = std::move(loaded);
    }
    return m_settings;
}

void VuGachaponSystem::SetSettings(GachaponSystemSettings value) {
    value.Clamp();
    // A new object is made instead of changing the old one, so pullers that share the previous
    // settings finish with them. The cached factory is dropped because defaultPullerType may name
    // another type now.
    m_settings = std::make_shared<const GachaponSystemSettings>(std::move(value));
    m_defaultPullerType = nullptr;
}

// Replaces pools and collections together. Pools already handed out live on through their shared
// pointers, but pointers returned by GetGachaponCollection lead into the old map and end here.
void VuGachaponSystem::SetData(std::vector<VuGachaponPool> pools, std::vector<VuGachaponCollection> collections) {
    m_gachaPools.emplace();
    for (auto& pool : pools) {
        // The key is taken before the pool is moved into its shared object. Lookup goes by this
        // hash alone, so the first pool under a key wins.
        const std::uint32_t key = HashedString(pool.id).AsUInt();
        if (m_gachaPools->contains(key))
            VuLogger::LogWarning(kCategory, "[VuGachaponSystem] The pool id \"" + pool.id + "\" is given twice; the first one is kept");
        else
            m_gachaPools->emplace(key, std::make_shared<const VuGachaponPool>(std::move(pool)));
    }
    m_gachaCollections.emplace();
    // Unparsed collections of the previous data must go too, or GetGachaponCollection would still
    // find them for ids that the new data lacks.
    m_rawCollections.reset();
    for (auto& collection : collections) {
        const std::uint32_t key = collection.collectionID.AsUInt();
        if (!m_gachaCollections->contains(key)) m_gachaCollections->emplace(key, std::move(collection));
    }
}

// Fills in just the half that is absent, so data given through SetData is not overwritten. True
// does not promise that both halves exist: a list that could not be read leaves its member empty,
// and the next call tries again.
bool VuGachaponSystem::LoadMissingData() {
    if (m_gachaPools && (m_gachaCollections || m_rawCollections)) return true;
    if (!Pemble::Core::RulesData::HasJsonDataLoader(settings()->gachaponPoolsPath)) {
        VuLogger::LogError(kCategory, "Could not initialize because VuAssetLoader does not have a JSON data loader setup");
        return false;
    }
    const auto& config = *settings();
    if (!m_gachaPools) {
        if (auto list = Pemble::Core::RulesData::LoadJsonList(config.gachaponPoolsPath, kCategory, "VuGachaponSystem")) {
            std::vector<VuGachaponPool> pools;
            for (const auto& element : *list) {
                // The catch sits inside the loop, so one malformed pool costs that pool and not
                // the whole list.
                try {
                    pools.push_back(VuGachaponPool::FromJson(element));
                } catch (const std::exception& failure) {
                    VuLogger::LogError(kCategory, std::string("[VuGachaponSystem] Skipped a malformed pool: ") + failure.what());
                }
            }
            // SetData resets the collections as well, so they are set aside and put back. Without
            // this, collections supplied earlier would be lost, and the empty map SetData creates
            // would count as loaded and skip the block below.
            auto collections = std::move(m_gachaCollections);
            auto raw = std::move(m_rawCollections);
            SetData(std::move(pools), {});
            m_gachaCollections = std::move(collections);
            m_rawCollections = std::move(raw);
        }
    }
    if (!m_gachaCollections && !m_rawCollections) {
        if (auto list = Pemble::Core::RulesData::LoadJsonList(config.gachaponCollectionsPath, kCategory, "VuGachaponSystem")) {
            // Collections are indexed now and parsed on their first request.
            m_rawCollections.emplace();
            for (auto& element : *list) {
                if (!element.is_object()) continue;
                const auto id = element.find("collectionID");
                if (id == element.end() || !id->is_string()) {
                    VuLogger::LogError(kCategory, "[VuGachaponSystem] Skipped a collection without a collectionID");
                    continue;
                }
                // The key is computed in full before the element that id points into is moved
                // from. A repeated id keeps the first element.
                m_rawCollections->emplace(HashedString(id->get<std::string>()).AsUInt(), std::move(element));
            }
            // The parsed map starts empty but present; GetGachaponCollection gives up without it
            // and fills it from the raw elements.
            m_gachaCollections.emplace();
        }
    }
    return true;
}

std::shared_ptr<const VuGachaponPool> VuGachaponSystem::GetGachaponPool(const HashedString& poolID) {
    LoadMissingData();
    if (!m_gachaPools) return nullptr;
    const auto it = m_gachaPools->find(poolID.AsUInt());
    return it == m_gachaPools->end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<const VuGachaponPool>> VuGachaponSystem::GetAllGachaponPools() {
    LoadMissingData();
    std::vector<std::shared_ptr<const VuGachaponPool>> pools;
    if (!m_gachaPools) return pools;
    for (const auto& [hash, pool] : *m_gachaPools)
        if (pool) pools.push_back(pool);
    // The map is keyed by hash, so its order says nothing about the ids; sorting gives callers a
    // repeatable order.
    std::sort(pools.begin(), pools.end(), [](const auto& a, const auto& b) { return a->id < b->id; });
    return pools;
}

// Returns a pointer into the stored collection, not a copy. Unknown, unreadable and empty
// collections all give null, so a non-null result has at least one entry.
const VuGachaponSystem::Entries* VuGachaponSystem::GetGachaponCollection(const HashedString& collectionID) {
    if (!m_gachaCollections || !m_gachaPools) LoadMissingData();
    if (!m_gachaCollections) return nullptr;
    const std::uint32_t key = collectionID.AsUInt();
    auto it = m_gachaCollections->find(key);
    if (it == m_gachaCollections->end() && m_rawCollections) {
        const auto raw = m_rawCollections->find(key);
        if (raw == m_rawCollections->end()) return nullptr;
        try {
            it = m_gachaCollections->emplace(key, VuGachaponCollection::FromJson(raw->second)).first;
        } catch (const std::exception& failure) {
            VuLogger::LogError(kCategory, "[VuGachaponSystem] The collection \"" + collectionID.AsString() +
                                              "\" could not be read: " + failure.what());
            // An empty collection is stored in place of the unreadable one, so the error is logged
            // once and later requests get null without parsing again.
            it = m_gachaCollections->emplace(key, VuGachaponCollection{collectionID, {}, {}}).first;
        }
        // Erased last because parsing reads raw->second; from here on the parsed map alone answers
        // for this id.
        m_rawCollections->erase(raw);
    }
    if (it == m_gachaCollections->end() || it->second.entries.empty()) return nullptr;
    return &it->second.entries;
}

// ---- module load ----

std::shared_ptr<IRandomizer> VuGachaponSystem::MakeRandomizer(GachaponSystemSettings::RandomizerSource source) {
    using Source = GachaponSystemSettings::RandomizerSource;
    switch (source) {
        // Null is a regular result here, and the draw loop then passes a null randomizer to
        // PullNext.
        case Source::hexlingDefault: return nullptr;
        case Source::system: return std::make_shared<Hexling::Core::Math::VuSystemRandomizer>();
        case Source::unity: return std::make_shared<Hexling::Unity::VuUnityRandomizer>();
        case Source::cryptoStrong: return std::make_shared<Hexling::Core::Math::VuCryptoRandomizer>();
    }
    return nullptr;
}

Engine::Routine VuGachaponSystem::LoadModule(Hexling::Core::LoadModuleContext& context) {
    // The result is not checked: absent data does not fail the module load, and the pool and
    // collection getters try to load it again.
    LoadMissingData();
    // Each load builds the randomizer anew, while the save registration below is made once.
    randomizer = MakeRandomizer(settings()->randomizerSource);
    // The save system holds savable systems weakly; whoever owns this module, the forwarding
    // registration lives exactly as long as it does.
    if (!m_saveRegistration) {
        m_saveRegistration = std::make_shared<SaveForwarder>(*this);
        Hexling::Core::Serialization::VuSaveSystem::GetOrConstruct()->RegisterSystem(m_saveRegistration);
    }
    context.isSuccessful = true;
    co_return;
}

// ---- pulls ----

std::unique_ptr<VuGachaponPuller> VuGachaponSystem::BuildPuller(const std::shared_ptr<const VuGachaponPool>& pool,
                                                                double budget, const Rules& rules) {
    const auto& config = settings();
    // The factory is looked up by name once and then reused until SetSettings clears it. An
    // unknown name is not cached, so each attempt logs the error and gives null.
    if (!m_defaultPullerType) {
        const auto it = PullerTypes().find(config->defaultPullerType);
        if (it == PullerTypes().end()) {
            VuLogger::LogError(kCategory, "Could not load the VuGachaponPuller type \"" + config->defaultPullerType + "\"");
            return nullptr;
        }
        m_defaultPullerType = &it->second;
    }
    std::unique_ptr<VuGachaponPuller> puller = (*m_defaultPullerType)(config, pool, budget, rules);
    if (!puller)
        VuLogger::LogError(kCategory, "[VuGachaponSystem] Could not instantiate the gachapon puller type \"" +
                                          config->defaultPullerType + "\"");
    return puller;
}

void VuGachaponSystem::PullGachaponWithCustomPuller(VuGachaponPuller& puller, Rewards& rewards, Entries& entries) {
    while (puller.IsStillPulling()) {
        // FinalizePull has to follow each successful draw, since it charges the budget and records
        // the entry. An empty result needs nothing here: PullNext has already counted it as a
        // failure, which moves the loop towards its end.
        if (auto entry = puller.PullNext(randomizer.get())) puller.FinalizePull(std::move(*entry));
    }
    // Both conditions are needed. 1000 entries with 3 budget left warns; 40 entries with 3 left
    // ended through failed draws, and 1000 entries with nothing left simply spent the budget.
    if (puller.remainingBudget > 0 && puller.pulledEntries().size() >= static_cast<std::size_t>(VuGachaponPuller::kMaximumDrawsPerPull))
        VuLogger::LogWarning(kCategory, "[VuGachaponSystem] A pull stopped after the maximum number of draws with budget left");
    rewards = puller.pulledRewards();
    entries = puller.pulledEntries();
}

bool VuGachaponSystem::PullGachapon(const std::shared_ptr<const VuGachaponPool>& pool, double budget,
                                    std::optional<Rewards>& rewards, std::optional<Entries>& entries, const Rules& rules) {
    // Cleared first and filled after the pull is complete, so they stay empty when no puller could
    // be built or the pull throws. Present but empty lists mean that the pull ran and drew
    // nothing.
    rewards.reset();
    entries.reset();
    auto puller = BuildPuller(pool, budget, rules);
    if (!puller) return false;
    Rewards drawnRewards;
    Entries drawnEntries;
    try {
        PullGachaponWithCustomPuller(*puller, drawnRewards, drawnEntries);
    } catch (...) {
        // The puller is disposed on the failure path too, before the exception goes on to the
        // caller.
        puller->Dispose();
        throw;
    }
    puller->Dispose();
    rewards = std::move(drawnRewards);
    entries = std::move(drawnEntries);
    return true;
}

// Nullopt means that no puller could be built, as opposed to an empty list from a pull without
// rewards.
std::optional<VuGachaponSystem::Rewards> VuGachaponSystem::PullGachapon(const std::shared_ptr<const VuGachaponPool>& pool,
                                                                        double budget, const Rules& rules) {
    std::optional<Rewards> rewards;
    std::optional<Entries> entries;
    PullGachapon(pool, budget, rewards, entries, rules);
    return rewards;
}

VuGachaponSystem::Entries VuGachaponSystem::PredictGachaponOptions(const std::shared_ptr<const VuGachaponPool>& pool,
                                                                   double budget, const Rules& rules) {
    // The marker goes into a copy, so the caller's rules stay usable for a real pull.
    Rules withMarker(rules);
    withMarker.push_back(std::make_shared<VuGachaRuleImmutablePull>());
    auto puller = BuildPuller(pool, budget, withMarker);
    if (!puller) return {};
    // One expansion with the full budget and no draw, so this shows the options of the first draw.
    // The copy must be made before Dispose, which drops the cache that GetPullOptions refers to.
    Entries options = puller->GetPullOptions();
    puller->Dispose();
    return options;
}

// ---- history and saving ----

void VuGachaponSystem::AddPulledEntryToHistory(const VuGachaponEntry& entry) {
    const auto& config = *settings();
    auto record = [&entry](std::optional<History>& history, std::int32_t size) {
        if (!history) history.emplace();
        // Newest first, the order VuGachaRuleEntryReduceRepeats counts positions in. With a size
        // of 3, adding D to C, B, A leaves D, C, B.
        history->push_front(entry.guid);
        while (history->size() > static_cast<std::size_t>(size)) history->pop_back();
    };
    // The size checks switch a history off at 0 and keep negative sizes away from the unsigned
    // cast in record. A history longer than a reduced size is trimmed at the next recorded entry.
    if (config.persistentHistorySize > 0) record(m_persistentEntryHistory, config.persistentHistorySize);
    if (config.temporaryHistorySize >= 1) record(m_nonPersistentEntryHistory, config.temporaryHistorySize);
}

void VuGachaponSystem::Save(Hexling::Core::Serialization::VuSavingContext& context) {
    // A set that was never created writes no key, while an empty one writes an empty list. The
    // temporary history is left out, so it does not outlast the session.
    if (m_pulledFiniteGUIDs) {
        std::vector<std::string> texts;
        texts.reserve(m_pulledFiniteGUIDs->size());
        for (const Guid& guid : *m_pulledFiniteGUIDs) texts.push_back(guid.ToString());
        context.SaveObject(SAVE_KEY_PULLED_FINITE_ENTRIES, texts);
    }
    if (m_persistentEntryHistory) {
        std::vector<std::string> texts;
        texts.reserve(m_persistentEntryHistory->size());
        for (const Guid& guid : *m_persistentEntryHistory) texts.push_back(guid.ToString());
        context.SaveObject(SAVE_KEY_PULLED_ENTRY_HISTORY, texts);
    }
}

void VuGachaponSystem::Load(Hexling::Core::Serialization::VuLoadingContext& context) {
    // Saved texts that are not GUIDs are logged and skipped; the rest of the state loads.
    auto parse = [](const std::vector<std::string>& texts, const char* key) {
        std::vector<Guid> out;
        out.reserve(texts.size());
        for (const auto& text : texts) {
            if (auto guid = Guid::TryParse(text)) out.push_back(*guid);
            else VuLogger::LogError(kCategory, "[VuGachaponSystem] Skipped the saved text \"" + text + "\" under \"" + key + "\": not a GUID");
        }
        return out;
    };
    const auto finite = context.LoadObject<std::vector<std::string>>(SAVE_KEY_PULLED_FINITE_ENTRIES, {});
    // The set is replaced, not merged; a save without the key yields an empty set.
    m_pulledFiniteGUIDs.emplace();
    for (const Guid& guid : parse(finite, SAVE_KEY_PULLED_FINITE_ENTRIES)) m_pulledFiniteGUIDs->insert(guid);

    if (context.DoesKeyExist(SAVE_KEY_PULLED_ENTRY_HISTORY)) {
        const auto history = context.LoadObject<std::optional<std::vector<std::string>>>(SAVE_KEY_PULLED_ENTRY_HISTORY, std::nullopt);
        if (history) {
            const auto guids = parse(*history, SAVE_KEY_PULLED_ENTRY_HISTORY);
            // Copied in saved order, so the newest entry stays in front. A skipped text moves the
            // older ones up by one position.
            m_persistentEntryHistory.emplace(guids.begin(), guids.end());
        }
    }
}

}  // namespace Pemble::Unity::Gachapon
