// Sections: loading; saving; instances and lookups; daily quest; event quests; earned rewards.
#include "campaign/quests/QuestsManager.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <set>

#include "campaign/CampaignRewards.h"
#include "campaign/numbers/GameDynamicNumbers.h"
#include "rewards/presentation/HeldBackWalletAmounts.h"
#include "core/base/HexlingConstants.h"
#include "core/base/VuLogger.h"
#include "core/events/EventParamsInfo.h"
#include "core/events/VuEvents.h"
#include "core/json/JsonCodec.h"
#include "core/math/VuMathTools.h"
#include "core/reflection/TypeRegistry.h"
#include "engine/frame/Runtime.h"
#include "persistence/save/VuLoadingContext.h"
#include "persistence/save/VuSaveSystem.h"
#include "persistence/save/VuSavingContext.h"
#include "profile/PlayerInfo.h"
#include "rules/conditions/VuStatDynamicNumber.h"
#include "rules/stats/VuStatManager.h"
#include "rules/time/VuContinuousTimeTracker.h"
#include "rules/time/VuTimeRestrictionGroup.h"
#include "rules/tuning/VuStaticVariables.h"
#include "ui/manager/VuUILayerEntitiesNumber.h"
#include "ui/manager/VuUIManager.h"

// Reads main, daily and event quests from JSON, pairs them with saved progress and queues popups
// for rewards the player has not acknowledged. Definitions must be read before Load runs, because
// Load matches saved instances to them and sets aside those without one. Event and daily quests
// are brought up to date when asked for: the lookups themselves reset expired event quests and
// draw a new daily quest. Acknowledged ids in the profile tie this together: presenting a reward
// adds one, stopping a quest erases its own, and a flag postpones that erasing while rewards are
// being collected.
ZEPH_REGISTER_TYPE(QuestsManager, "QuestsManager",
                   Hexling::Core::Bases<Hexling::Core::ILoadableModule, Hexling::Core::IDisposable>{});


using Zeph::CampaignRewards;
using Zeph::CharacterManager;
using Zeph::DelayedMainMenuPopupInfo;
using Zeph::PlayerInfo;
using Zeph::RegisterGameDynamicNumbers;
using Hexling::Core::DateTime;
using Hexling::Core::HashedString;
using Hexling::Core::VuEvents;
using Hexling::Core::VuLogger;
using Hexling::Core::Serialization::VuLoadingContext;
using Hexling::Core::Serialization::VuSavingContext;
namespace Json = Hexling::Core::Json;

namespace {
constexpr const char* kCategory = "Quests";

// The message is built by the caller before the production check, so the string work happens in
// production builds too.
void LogDebug(const std::string& message) {
    if (!Hexling::Core::HexlingConstants::isProductionBuild) VuLogger::Log(kCategory, message);
}

// An acknowledgement belongs to a quest when it is the quest's id or one of its subquest ids.
bool IsAcknowledgementOf(const std::string& acknowledged, const std::string& questID) {
    if (acknowledged == questID) return true;
    // The size test demands at least one character after the dash. For the quest "q1", "q1-12"
    // goes on to the digit check, while "q1-" is too short and "q10-2" has no dash at position 2.
    if (acknowledged.size() <= questID.size() + 1 || acknowledged.compare(0, questID.size(), questID) != 0 ||
        acknowledged[questID.size()] != '-')
        return false;
    // The cast to unsigned char is required: std::isdigit is undefined for negative values, which
    // a plain char can hold.
    return std::all_of(acknowledged.begin() + static_cast<long>(questID.size()) + 1, acknowledged.end(),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

// A source that yields no document gives an empty list without an error; a document of the wrong
// shape is logged. A bad entry costs that entry, not the whole list.
std::vector<std::shared_ptr<QuestData>> ReadDefinitions(const QuestsManager::JsonSource& source, const char* path) {
    std::vector<std::shared_ptr<QuestData>> definitions;
    const auto document = source(path);
    if (!document) return definitions;
    if (!document->is_array()) {
        VuLogger::LogErrorFormat(kCategory, "[QuestsManager] \"{0}\" is not a JSON array; no quests are read from it", path);
        return definitions;
    }
    // Ids are compared within one file; an id used in both the main and the event file is not
    // noticed here.
    std::set<std::string> seen;
    for (std::size_t i = 0; i < document->size(); ++i) {
        auto definition = std::make_shared<QuestData>();
        try {
            Json::Read((*document)[i], *definition);
        } catch (const std::exception& failure) {
            VuLogger::LogErrorFormat(kCategory, "[QuestsManager] Skipping the quest at {0} of \"{1}\": {2}", i, path, std::string(failure.what()));
            continue;
        }
        // The id is recorded after a successful read, so an entry that failed to parse does not
        // block a later, readable one with the same id.
        if (!seen.insert(definition->id).second) {
            VuLogger::LogErrorFormat(kCategory, "[QuestsManager] \"{0}\" holds the quest \"{1}\" more than once; the first one is kept",
                                     path, definition->id);
            continue;
        }
        // Parents are linked once the definition sits in its shared pointer and before the
        // push_back below moves that pointer away.
        for (auto& subquest : definition->subquests) subquest.parent.SetTarget(definition);
        definitions.push_back(std::move(definition));
    }
    return definitions;
}

// A linear search that keeps the list's order; null means no entry has the key.
std::shared_ptr<QuestInstance> FindIn(const QuestsManager::Instances& instances, const HashedString& key) {
    for (const auto& [k, instance] : instances) {
        if (k == key) return instance;
    }
    return nullptr;
}

// Merges two lists into one object keyed by quest id. On a shared id the first list wins, so a
// live instance in a takes precedence over one set aside in b.
nlohmann::json WriteInstances(const QuestsManager::Instances& a, const QuestsManager::Instances& b) {
    nlohmann::json object = nlohmann::json::object();
    for (const auto* list : {&a, &b}) {
        for (const auto& [key, instance] : *list) {
            if (!instance || object.contains(instance->id)) continue;
            Hexling::Core::JsonWriter writer;
            Json::Write(writer, *instance);
            // The writer produces text; parsing it back nests the quest as a JSON object instead
            // of storing it as a quoted string.
            object[instance->id] = nlohmann::json::parse(writer.text());
        }
    }
    return object;
}

// The ordered JSON type keeps the quests in the order of the saved document, which becomes the
// order of the instance list. An absent key falls back to an empty object and so to an empty list.
QuestsManager::Instances ReadInstances(const VuLoadingContext& context, const char* key) {
    QuestsManager::Instances instances;
    const auto document = context.LoadObject<nlohmann::ordered_json>(key, nlohmann::ordered_json::object());
    if (!document.is_object()) return instances;
    for (auto it = document.begin(); it != document.end(); ++it) {
        auto instance = std::make_shared<QuestInstance>();
        try {
            Json::Read(it.value(), *instance);
        } catch (const std::exception& failure) {
            VuLogger::LogErrorFormat(kCategory, "[QuestsManager] The saved quest \"{0}\" does not read: {1}", it.key(), std::string(failure.what()));
            continue;
        }
        // A record without an id takes the key it was saved under, since definitions are matched
        // by id later on.
        if (instance->id.empty()) instance->id = it.key();
        instances.emplace_back(HashedString(instance->id), std::move(instance));
    }
    return instances;
}
}  // namespace

// ---- loading ----------------------------------------------------------------------------

// The save system keeps its systems weakly: the registration is a handle that owns nothing but
// stays valid while this manager holds it (an empty-owner alias would expire at once, and the
// quests would never be saved or loaded with the rest of the game).
QuestsManager::QuestsManager() : m_savableRegistration(static_cast<ISavableSystem*>(this), [](ISavableSystem*) {}) {
    // Done in the constructor, so these number types exist before LoadAll reads definitions and
    // sets up conditions.
    RegisterGameDynamicNumbers();
    Pemble::Unity::UI::VuUILayerEntitiesNumber::RegisterNumberType();
}

QuestsManager::~QuestsManager() {
    // The pointer is cleared only if it is this manager; a newer one may have taken it over
    // already, and destroying the old one must not unseat it.
    if (s_listening == this) s_listening = nullptr;
    StopListening();
}

// Instances are disposed but stay in their lists with their progress, so a Save after this call
// still writes them.
void QuestsManager::StopListening() {
    VuEvents::RemoveListener(*this);
    DisposeAll(questInstances);
    DisposeAll(eventQuestInstances);
    if (m_dailyQuest) m_dailyQuest->Dispose();
}

// A manager that is no longer the instance (the soft reset dumps it; a new one replaces it) is
// only destroyed at the next flush of released singletons: until then it must neither hear
// progress nor be loaded by the save system, or a quest step would progress, and pay, twice.
void QuestsManager::ResetData() {
    if (s_listening == this) s_listening = nullptr;
    // Gives up the one handle that keeps the save system's weak registration alive. LoadAll
    // creates a new handle if this manager is loaded again.
    m_savableRegistration.reset();
    StopListening();
}

void QuestsManager::DisposeAll(Instances& instances) {
    for (auto& [key, instance] : instances) {
        if (instance) instance->Dispose();
    }
}

// The coroutine has no suspension point of its own: the whole load runs in one step.
Engine::Routine QuestsManager::LoadModule(Hexling::Core::LoadModuleContext& context) {
    LoadAll(CharacterManager::AssetLoaderSource());
    context.isSuccessful = true;
    co_return;
}

void QuestsManager::LoadAll(const JsonSource& source) {
    // The earlier manager is silenced before this one sets up any listener, so at no moment do two
    // managers react to the same progress.
    if (s_listening && s_listening != this) s_listening->ResetData();
    s_listening = this;
    if (!m_savableRegistration) m_savableRegistration = std::shared_ptr<ISavableSystem>(static_cast<ISavableSystem*>(this), [](ISavableSystem*) {});
    quests = ReadDefinitions(source, QUESTS_PATH);
    dailyQuests = ReadDefinitions(source, DAILY_QUESTS_PATH);
    eventQuests = ReadDefinitions(source, EVENT_QUESTS_PATH);
    m_isLoaded = true;
    // The save system may have loaded before this module did; its last context is then replayed
    // here. Definitions are in place by now, which Load depends on. Without a context no instances
    // are created until Load is called.
    if (const auto saveSystem = Hexling::Core::Serialization::VuSaveSystem::instance()) {
        if (!saveSystem->IsSystemRegistered(this)) saveSystem->RegisterSystem(m_savableRegistration);
        if (const auto& context = saveSystem->lastLoadingContext()) Load(*context);
    }
    // Removing first keeps a repeated LoadAll from leaving two registrations, which would spawn
    // the overlay twice for one event.
    VuEvents::RemoveListener(*this);
    VuEvents::RegisterEventListener(EVENT_SHOWCASE_STARTED_QUEST, *this,
                                    Hexling::Core::EventWithMessage([this](Hexling::Core::EventParamsInfo info) { OnShowcaseStartedQuest(info); }));
}

// ---- saving -----------------------------------------------------------------------------

void QuestsManager::Save(VuSavingContext& context) {
    // Instances set aside for lack of a definition are written under the same key as the live
    // ones, so their progress survives a load and save cycle.
    context.SaveObject(SAVE_KEY_QUEST_INSTANCES, WriteInstances(questInstances, m_orphanedInstances));
    context.SaveObject(SAVE_KEY_EVENT_QUEST_INSTANCES, WriteInstances(eventQuestInstances, m_orphanedEventInstances));
    context.SaveObject(SAVE_KEY_DAILY_QUEST_INSTANCE, m_dailyQuest);
}

void QuestsManager::Load(VuLoadingContext& context) {
    // The old instances are disposed before the lists are replaced; anything else still sharing
    // one would otherwise keep its condition listeners running next to the newly loaded quest.
    DisposeAll(questInstances);
    DisposeAll(eventQuestInstances);
    if (m_dailyQuest) m_dailyQuest->Dispose();
    questInstances = ReadInstances(context, SAVE_KEY_QUEST_INSTANCES);
    eventQuestInstances = ReadInstances(context, SAVE_KEY_EVENT_QUEST_INSTANCES);
    // Both lists are filled again by CreateQuestInstances below, from the instances just read.
    m_orphanedInstances.clear();
    m_orphanedEventInstances.clear();
    m_dailyQuest = context.LoadObject<std::shared_ptr<DailyQuestInstance>>(SAVE_KEY_DAILY_QUEST_INSTANCE, nullptr);
    CreateQuestInstances(quests, questInstances);
    CreateQuestInstances(eventQuests, eventQuestInstances);
    // Called for its effect as well as its result: it initialises a loaded daily quest that is
    // still for today, or draws a new one. While daily quests are locked it returns the held quest
    // untouched.
    const auto today = todaysDailyQuestInstance();
    // A player who has not reached daily quests yet has none; that is no error.
    if (!today && !isDailyQuestUnlocked()) LogDebug("Daily quests are still locked");
    else if (!today) VuLogger::LogError(kCategory, "Could not pick a daily quest for today");
    else VuLogger::LogFormat(kCategory, "Today's daily quest is \"{0}\"", today->id);
}

// ---- instances and lookups --------------------------------------------------------------

void QuestsManager::CreateQuestInstances(const std::vector<std::shared_ptr<QuestData>>& definitions, Instances& instances) {
    // First pass: definitions without a saved instance get a fresh one. Saved instances are left
    // alone here, so progress is not overwritten.
    for (const auto& definition : definitions) {
        if (!definition) continue;
        const HashedString key(definition->id);
        if (!FindIn(instances, key)) instances.emplace_back(key, std::make_shared<QuestInstance>(definition));
    }
    // The list is recognised by its address, so callers must pass the member itself; a copy of the
    // event list would send its orphans to the main quests' list.
    auto& orphans = &instances == &eventQuestInstances ? m_orphanedEventInstances : m_orphanedInstances;
    // The loop below erases from instances, so it walks a copy. The copy's shared pointers also
    // keep an erased instance, and the key referred to, alive until it is stored among the
    // orphans.
    const auto copy = instances;
    for (const auto& entry : copy) {
        const auto& key = entry.first;          // plain names, not bindings: lambdas below capture them
        const auto& instance = entry.second;
        // A main quest can find its own definition through data(), which searches the main quests.
        // An event quest cannot rely on that lookup, so it is matched against the given
        // definitions each time.
        if (!instance->data() || &instances == &eventQuestInstances) {
            const auto found = std::find_if(definitions.begin(), definitions.end(),
                                            [&instance](const auto& d) { return d && d->id == instance->id; });
            if (found == definitions.end()) {
                // Kept aside, progress and all, so a definition that comes back later finds it.
                VuLogger::LogErrorFormat(kCategory, "[QuestsManager] The quest \"{0}\" has no data associated with it; its progress is kept but it takes no part",
                                         instance->id);
                std::erase_if(instances, [&key](const auto& listed) { return listed.first == key; });
                orphans.emplace_back(key, instance);
                continue;
            }
            instance->setData(*found);
        }
        // Runs after the definition is set, because the listeners are built from it. Conditions
        // that already hold may complete subquests right inside this call.
        instance->Initialize();
    }
}

std::vector<std::shared_ptr<QuestInstance>> QuestsManager::allQuestInstances() const {
    std::vector<std::shared_ptr<QuestInstance>> all;
    for (const auto& [key, instance] : questInstances) all.push_back(instance);
    return all;
}

std::vector<std::shared_ptr<QuestInstance>> QuestsManager::allQuestInstancesIncludingDaily() {
    // Not a plain read: collecting the event quests may reset expired ones, and asking for the
    // daily quest may draw one.
    auto all = allQuestInstances();
    for (auto& instance : allEventQuestInstances()) all.push_back(std::move(instance));
    if (auto daily = todaysDailyQuestInstance()) all.push_back(std::move(daily));
    return all;
}

std::shared_ptr<const QuestData> QuestsManager::GetQuestData(const std::string& id) const {
    // Searches the main quests; daily quests have their own lookup below.
    const HashedString key(id);
    for (const auto& definition : quests) {
        if (HashedString(definition->id) == key) return definition;
    }
    return nullptr;
}

std::shared_ptr<const QuestData> QuestsManager::GetDailyQuestData(const std::string& id) const {
    const HashedString key(id);
    for (const auto& definition : dailyQuests) {
        if (HashedString(definition->id) == key) return definition;
    }
    return nullptr;
}

std::shared_ptr<QuestInstance> QuestsManager::GetQuestInstance(const QuestData* definition) const {
    return definition ? FindIn(questInstances, HashedString(definition->id)) : nullptr;
}

// Searches main quests, then running event quests, then today's daily quest. A match among the
// main quests returns before the later steps can reset or draw anything. An event quest that is
// not running is not found.
std::shared_ptr<QuestInstance> QuestsManager::GetQuestInstanceFromAnySource(const std::string& id) {
    if (id.empty()) return nullptr;
    for (const auto& [key, instance] : questInstances) {
        if (const auto d = instance->data(); d && d->id == id) return instance;
    }
    for (auto& instance : allEventQuestInstances()) {
        if (const auto d = instance->data(); d && d->id == id) return instance;
    }
    if (auto daily = todaysDailyQuestInstance(); daily && daily->data() && daily->data()->id == id) return daily;
    return nullptr;
}

// ---- daily quest ------------------------------------------------------------------------

bool QuestsManager::isDailyQuestUnlocked() const {
    // Without a profile the daily quests count as locked, so nothing is drawn before the player
    // data exists.
    const auto profile = PlayerInfo::Get();
    return profile && profile->IsContentUnlocked(DAILY_QUESTS_LOCK, true);
}

void QuestsManager::HoldDailyQuest(const std::shared_ptr<const QuestData>& definition, const DateTime& dateUsed) {
    auto instance = std::make_shared<DailyQuestInstance>(definition);
    // Held and dated before it initialises, so conditions that already hold count.
    m_dailyQuest = instance;
    // The reset must come before Initialize; the other way round it would wipe the records of
    // conditions that Initialize had just found fulfilled.
    instance->lastDateUsed = dateUsed;
    instance->ResetProgress();
    instance->Initialize();
}

std::shared_ptr<DailyQuestInstance> QuestsManager::todaysDailyQuestInstance() {
    // While locked, whatever is held is returned as it is, possibly null, with no check of its
    // date.
    if (!isDailyQuestUnlocked()) return m_dailyQuest;
    // A quest loaded from a save is not initialised yet; the first request on its day sets up its
    // listeners.
    if (m_dailyQuest && m_dailyQuest->data() && m_dailyQuest->IsForToday()) {
        if (!m_dailyQuest->isInitialized()) m_dailyQuest->Initialize();
        return m_dailyQuest;
    }
    // A candidate's prerequisites may ask for today's quest again; the draw answers none meanwhile.
    if (m_isDrawingDailyQuest) return m_dailyQuest;
    // Leaves m_dailyQuest null, which is what nested requests receive while the candidates are
    // being tested.
    StopCurrentDailyQuest();
    // Clears the flag on each way out, including the early return without candidates and an
    // exception; a flag left set would block later draws.
    struct DrawScope {
        bool& flag;
        explicit DrawScope(bool& f) : flag(f) { flag = true; }
        ~DrawScope() { flag = false; }
    } scope(m_isDrawingDailyQuest);
    std::vector<std::shared_ptr<DailyQuestInstance>> candidates;
    std::vector<double> weights;
    // Each definition gets a throwaway instance, since availability and visibility can be judged
    // once its conditions are initialised. Those that fail are disposed at once.
    for (const auto& definition : dailyQuests) {
        auto candidate = std::make_shared<DailyQuestInstance>(definition);
        candidate->ResetProgress();
        candidate->Initialize();
        if (candidate->isAvailable() && candidate->isVisibleInQuestScreen()) {
            candidates.push_back(candidate);
            // Equal weights: no eligible quest is favoured over another.
            weights.push_back(1.0);
        } else {
            candidate->Dispose();
        }
    }
    if (candidates.empty()) return nullptr;
    // The result points into candidates, so the definition is taken from it while that list
    // exists. If nothing is drawn, the first candidate is used.
    const auto* drawn = Hexling::Core::Math::VuMathTools::GetRandom(candidates, weights);
    const auto definition = drawn ? (*drawn)->data() : candidates.front()->data();
    for (auto& candidate : candidates) candidate->Dispose();   // none of them records anything
    // The chosen quest is built anew from its definition after the candidates' listeners are gone.
    // The flag is still set, but m_dailyQuest is assigned before Initialize, so nested requests
    // now get the new quest.
    HoldDailyQuest(definition, DateTime::Today());
    return m_dailyQuest;
}

void QuestsManager::StopCurrentDailyQuest() {
    if (m_dailyQuest) {
        // Initialize creates the listeners, so even a loaded quest that nobody asked for has them
        // to release in Dispose.
        if (m_dailyQuest->data() && !m_dailyQuest->isInitialized()) m_dailyQuest->Initialize();
        m_dailyQuest->Dispose();
        m_dailyQuest.reset();
    }
    if (const auto stats = Pemble::Core::VuStatManager::instance()) {
        // Iterates over a copy of the session names, because EndSession may change the manager's
        // own collection.
        const auto sessions = stats->sessions();
        for (const auto& session : sessions) {
            // Matches the text anywhere in the name, so "daily_kills" and "event_daily_kills"
            // would both be ended.
            if (session.find("daily_") == std::string::npos) continue;
            LogDebug("Stopping daily session <b>" + session + "</b>");
            stats->EndSession(session);
        }
    }
    // Covers each daily definition and not just the held quest, so a quest drawn again on a later
    // day starts with no acknowledgements left over. The ids are copied into the predicate because
    // it may run after this method has returned.
    std::vector<std::string> dailyIDs;
    for (const auto& definition : dailyQuests) dailyIDs.push_back(definition->id);
    ClearAcknowledgedIDs([dailyIDs](const std::string& acknowledged) {
        return std::any_of(dailyIDs.begin(), dailyIDs.end(), [&](const std::string& q) { return IsAcknowledgementOf(acknowledged, q); });
    });
}

void QuestsManager::ChangeDailyQuest(const std::string& id) {
    if (!isDailyQuestUnlocked()) return;
    StopCurrentDailyQuest();
    // With an unknown id the current quest is still stopped and none is held; the next call to
    // todaysDailyQuestInstance then draws one.
    if (const auto definition = GetDailyQuestData(id)) HoldDailyQuest(definition, DateTime::Now());
}

void QuestsManager::ClearAcknowledgedIDs(std::function<bool(const std::string&)> belongs) {
    // The profile is looked up when the work runs, not when it is queued, and the predicate is
    // captured by value; both matter because the coroutine may run this later.
    const auto clear = [belongs] {
        const auto profile = PlayerInfo::Get();
        if (!profile) return;
        std::erase_if(profile->acknowledgedSubQuestIDs, belongs);
    };
    // The flag can be set here although all runs on one thread: GetUnacknowledgedQuestData
    // collects the instances, which can stop an expired quest and lead back into this method.
    if (!m_isGettingUnacknowledgedID) {
        clear();
        return;
    }
    // The earned-reward list is being read right now: clear once it is done.
    auto wait = [](QuestsManager* self, std::function<void()> work) -> Engine::Routine {
        while (self->m_isGettingUnacknowledgedID) co_yield nullptr;
        // The lambda captures nothing and takes its state as parameters, which are copied into the
        // coroutine frame. Captures would dangle once the lambda object is destroyed at the end of
        // the enclosing call.
        work();
    };
    // If the coroutine cannot be started, the ids are cleared immediately so that the request is
    // not lost.
    if (!Hexling::Core::VuPlainModuleBase::StartCoroutine(wait(this, clear))) clear();
}

// ---- event quests -----------------------------------------------------------------------

Hexling::Core::Time::VuTimeRestrictionGroup* QuestsManager::FindTimeRestrictionGroup(const std::string& name) const {
    // When set, the lookup replaces the tracker completely: a null from it is final and the
    // tracker is not asked.
    if (timeGroupLookup) return timeGroupLookup(name);
    auto* tracker = Pemble::Unity::VuContinuousTimeTracker::Get();
    return tracker ? tracker->GetTimeRestrictionGroup(name) : nullptr;
}

std::vector<std::shared_ptr<QuestInstance>> QuestsManager::allEventQuestInstances() {
    std::vector<std::shared_ptr<QuestInstance>> running;
    // Works on a copy, as resetting and initialising quests runs callbacks that could reach the
    // list during the loop.
    const auto copy = eventQuestInstances;
    for (const auto& [key, instance] : copy) {
        auto* group = instance->timeRestrictionGroup();
        // Without a time group there is no clock to judge the quest by, so it is neither listed
        // nor reset.
        if (!group) continue;
        if (instance->isAvailable() || instance->isCompleted()) {
            const DateTime now = group->currentTime();
            // Example: at 10:00 with two hours remaining, the expiration becomes 12:00. A call at
            // 11:59 leaves the quest alone; one at 12:00 stops it and starts a new round. A quest
            // without an expiration holds MinValue, so it passes this test too and is started
            // below without the log line.
            if (now >= instance->lastKnownExpiration) {
                if (instance->lastKnownExpiration != DateTime::MinValue())
                    VuLogger::LogFormat(kCategory, "[QuestsManager] Reset the event quest \"{0}\" because it was expired", instance->id);
                instance->lastKnownExpiration = DateTime::MinValue();
                StopEventQuest(*instance);
            }
            // Reached by first starts and expired rounds alike. The expiration is stored before
            // Initialize, so a nested call triggered by a fulfilled condition sees a running round
            // and does not restart it.
            if (instance->lastKnownExpiration == DateTime::MinValue()) {
                instance->lastKnownExpiration = now + group->GetRemainingValidTime(now);
                instance->ResetProgress();
                instance->Initialize();
            }
            running.push_back(instance);
            continue;
        }
        // No expiration recorded means no round is open, so there is nothing to stop.
        if (instance->lastKnownExpiration == DateTime::MinValue()) continue;
        // While a managed clock reads MinValue it gives no usable time, and the round is kept
        // rather than ended on that basis.
        if (group->useManagedTime && group->currentTime() == DateTime::MinValue()) continue;
        // The round is closed, but its progress records stay on the instance; they are reset when
        // the quest becomes available again and a new round starts.
        StopEventQuest(*instance);
        instance->lastKnownExpiration = DateTime::MinValue();
        VuLogger::LogFormat(kCategory, "[QuestsManager] Reset the event quest \"{0}\" because it was expired", instance->id);
    }
    return running;
}

void QuestsManager::StopEventQuest(QuestInstance& instance) {
    if (const auto definition = instance.data()) {
        const auto stats = Pemble::Core::VuStatManager::instance();
        for (const auto& subquest : definition->subquests) {
            for (const auto& init : subquest.actionListenerInits) {
                // An action and its goal can each refer to a stat, so both targets are checked in
                // the same way.
                for (const auto& [type, target] : {std::pair{init.actionType, init.actionTarget}, std::pair{init.goalType, init.goalTarget}}) {
                    if (type != 1) continue;
                    const auto parsed = Pemble::Core::VuStatDynamicNumber::ParseTarget(target);
                    // Sessions that are unnamed or not marked to end on dispose are left running.
                    if (parsed.session.empty() || !parsed.endSessionOnDispose) continue;
                    VuLogger::LogFormat(kCategory, "[QuestsManager] Closing the stat session \"{0}\" because it belongs to a dead quest", parsed.session);
                    if (stats) stats->EndSession(parsed.session);
                }
            }
        }
    }
    // The id is copied because the clearing may be postponed until after the instance is gone. It
    // comes from the instance, so acknowledgements are cleared even when no definition is found.
    const std::string questID = instance.id;
    ClearAcknowledgedIDs([questID](const std::string& acknowledged) { return IsAcknowledgementOf(acknowledged, questID); });
}

// ---- earned rewards ---------------------------------------------------------------------

std::vector<QuestsManager::UnacknowledgedQuestEntry> QuestsManager::GetUnacknowledgedQuestData() {
    // Read whole, so the flag can never stay set behind a reader that stopped early.
    std::vector<UnacknowledgedQuestEntry> entries;
    const auto profile = PlayerInfo::Get();
    if (!profile) return entries;
    // Must be set before the instances are collected, since collecting them can ask for
    // acknowledged ids to be erased while this method still tests against them.
    m_isGettingUnacknowledgedID = true;
    const auto tuning = Pemble::Core::VuStaticVariables::instance();
    // Without tuning values, subquest rewards are not presented; rewards for whole quests still
    // are.
    const bool presentSubquests = tuning && tuning->GetBool("presentSubQuestRewards");
    std::vector<std::string> important;
    if (tuning) {
        if (auto list = tuning->GetStringList("importantSubQuestRewardCategories")) important = *list;
    }
    const auto acknowledged = [&profile](const std::string& id) {
        return std::find(profile->acknowledgedSubQuestIDs.begin(), profile->acknowledgedSubQuestIDs.end(), id) !=
               profile->acknowledgedSubQuestIDs.end();
    };
    for (const auto& instance : allQuestInstancesIncludingDaily()) {
        const auto definition = instance->data();
        if (!definition) continue;
        if (presentSubquests) {
            // Decided for the quest as a whole: if one of three subquests has a reward in an
            // important category, the entries of all three use the fullscreen popup.
            bool fullscreen = false;
            for (const auto& subquest : definition->subquests) {
                for (const auto& reward : subquest.rewards) {
                    fullscreen = fullscreen || std::find(important.begin(), important.end(), reward.Category) != important.end();
                }
            }
            for (std::size_t i = 0; i < definition->subquests.size(); ++i) {
                const int index = static_cast<int>(i);
                const auto subquestID = definition->CreateSubQuestID(i);
                // Tests the defined rewards, not the earned ones. A completed subquest whose
                // earned rewards were not recorded still gets an entry, with an empty list.
                if (!instance->IsSubquestCompleted(index) || definition->subquests[i].rewards.empty() || acknowledged(subquestID)) continue;
                const auto* earned = instance->GetRewardsEarnedFromSubquest(index);
                entries.push_back({HashedString(subquestID), earned ? *earned : QuestRewardList{}, fullscreen, instance, index});
            }
        }
        // The quest's own rewards are listed after they have been claimed. Index -1 stands for the
        // whole quest, the same key under which its earned rewards are stored.
        if (instance->isCompleted() && instance->isClaimed && !acknowledged(definition->id) && !definition->rewards.empty()) {
            const auto* earned = instance->rewardsEarnedFromQuestLine();
            entries.push_back({HashedString(definition->id), earned ? *earned : QuestRewardList{}, true, instance, -1});
        }
    }
    m_isGettingUnacknowledgedID = false;
    return entries;
}

void QuestsManager::PresentUnacknowledgedQuestRewards() {
    if (!m_isLoaded) return;
    // Sent before the profile check, so notifications refresh even when no popup can be queued.
    VuEvents::DispatchEvent(EVENT_REFRESH_QUEST_NOTIFICATION);
    const auto profile = PlayerInfo::Get();
    if (!profile) return;
    // The entries are complete copies by the time the loop starts, so adding acknowledged ids
    // below cannot disturb the reading.
    for (const auto& entry : GetUnacknowledgedQuestData()) {
        if (entry.useFullscreenPresentation) {
            if (!entry.rewards.empty()) {
                CampaignRewards::PopupRequest request;
                request.priority = QUEST_COMPLETION_PRIORITY;
                request.rewards = entry.rewards;
                request.quest = entry.instance;
                request.subquestIndex = entry.subQuestIndex;
                request.delayWalletDisplay = true;
                CampaignRewards::QueueRewardsPopup(request);
            } else {
                VuLogger::LogErrorFormat(kCategory, "The quest {0} ({1}) has no rewards", entry.instance->id, entry.subQuestIndex);
            }
        } else {
            // Keeps the wallet display from showing the new amounts before the overlay does.
            // Subquest and quest popups on the fullscreen path ask for the same through
            // delayWalletDisplay.
            auto hold = CampaignRewards::DelayAddingCurrenciesFromRewardsToWalletUI(entry.rewards);
            DelayedMainMenuPopupInfo overlay;
            overlay.priority = QUEST_COMPLETION_PRIORITY;
            overlay.prototypeID = QUEST_COMPLETED_OVERLAY;
            overlay.arguments[PARAM_QUEST_ID] = entry.instance->id;   // a text: the overlay finds the instance by id
            overlay.arguments["subquestIndex"] = std::to_string(entry.subQuestIndex);
            // The hold goes with the request: released when the overlay opens, or when the
            // request is dropped without opening.
            overlay.callback = [hold] {
                if (hold) hold->Release();
            };
            profile->delayedPopupQueue.Enqueue(overlay);
        }
        // Acknowledged once queued, not once seen, so calling this again before the popup opens
        // does not queue it twice. Entries without rewards are acknowledged too and are therefore
        // logged a single time.
        profile->acknowledgedSubQuestIDs.push_back(entry.id.ToString());
    }
}

void QuestsManager::OnShowcaseStartedQuest(const Hexling::Core::EventParamsInfo& info) {
    const std::string questID = info.GetParameter(PARAM_QUEST_ID, "");
    // Both lookups search the main quests, so the event has no effect for a daily or event quest.
    const auto definition = GetQuestData(questID);
    const auto instance = definition ? GetQuestInstance(definition.get()) : nullptr;
    if (!instance) return;
    const auto ui = Pemble::Unity::UI::VuUIManager::Get();
    if (!ui) return;
    Hexling::Core::EventParamsInfo arguments;
    // The overlay opens right away, so it gets the instance itself; the queued overlays above
    // carry the id as text instead.
    arguments.Add("questInstance", Hexling::Core::EventParam(instance));
    ui->Spawn(QUEST_COMPLETED_OVERLAY, arguments);
}

