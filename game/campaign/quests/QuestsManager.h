#pragma once
// QuestsManager: every quest definition and the player's progress on it: main quests (each
// progresses once), one daily quest drawn anew each local day, and event quests that restart
// with each window of their time-restriction group. It saves the progress under
// "questInstances", "eventQuestInstances" and "dailyQuestInstance", and presents earned quest
// rewards once each through popups queued on the profile.
//
// A plain module and savable system with one instance for the whole run; it registers the
// game's numbers of the condition language when created. Main thread only. Traps: reading
// todaysDailyQuestInstance may draw a new daily quest; a saved instance whose definition is
// gone keeps its progress in the save but takes no part in the game.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "campaign/quests/DailyQuestInstance.h"
#include "campaign/quests/QuestData.h"
#include "campaign/quests/QuestInstance.h"
#include "cards/CharacterManager.h"
#include "core/base/HashedString.h"
#include "core/events/EventParamsInfo.h"
#include "core/events/IEventListener.h"
#include "core/loader/VuNonBehaviourSingletonModule.h"
#include "engine/frame/Routine.h"
#include "persistence/save/ISavableSystem.h"


class QuestsManager : public Hexling::Core::VuNonBehaviourSingletonModule<QuestsManager>,
                      public Hexling::Core::Serialization::ISavableSystem,
                      public Hexling::Core::IEventListener {
public:
    static constexpr const char* QUESTS_PATH = "StaticData/Quests";
    static constexpr const char* DAILY_QUESTS_PATH = "StaticData/DailyQuests";
    static constexpr const char* EVENT_QUESTS_PATH = "StaticData/EventQuests";
    static constexpr const char* SAVE_KEY_QUEST_INSTANCES = "questInstances";
    static constexpr const char* SAVE_KEY_EVENT_QUEST_INSTANCES = "eventQuestInstances";
    static constexpr const char* SAVE_KEY_DAILY_QUEST_INSTANCE = "dailyQuestInstance";
    static constexpr const char* EVENT_SHOWCASE_STARTED_QUEST = "showcaseStartedQuest";
    static constexpr const char* PARAM_QUEST_ID = "questID";
    static constexpr const char* EVENT_REFRESH_QUEST_NOTIFICATION = "refreshQuestNotification";
    static constexpr const char* QUEST_COMPLETED_OVERLAY = "ui_quest_completed_overlay";
    static constexpr const char* DAILY_QUESTS_LOCK = "dailyQuests";
    static constexpr int QUEST_COMPLETION_PRIORITY = 201;

    using JsonSource = Zeph::CharacterManager::JsonSource;
    using Instances = std::vector<std::pair<Hexling::Core::HashedString, std::shared_ptr<QuestInstance>>>;   // insertion order
    using TimeGroupLookup = std::function<Hexling::Core::Time::VuTimeRestrictionGroup*(const std::string& name)>;

    struct UnacknowledgedQuestEntry {
        Hexling::Core::HashedString id{std::string()};
        QuestRewardList rewards;
        bool useFullscreenPresentation = false;
        std::shared_ptr<QuestInstance> instance;
        int subQuestIndex = -1;
    };

    QuestsManager();
    ~QuestsManager() override;

    Engine::Routine LoadModule(Hexling::Core::LoadModuleContext& context) override;   // one step; always succeeds
    // Definitions, save registration, listeners; an earlier manager still listening stops.
    void LoadAll(const JsonSource& source);
    void ResetData() override;                   // no longer the manager: stops listening, leaves the save system
    void Save(Hexling::Core::Serialization::VuSavingContext& context) override;
    void Load(Hexling::Core::Serialization::VuLoadingContext& context) override;

    // ---- definitions and instances ----
    const std::vector<std::shared_ptr<QuestData>>& allQuestData() const { return quests; }
    std::vector<std::shared_ptr<QuestInstance>> allQuestInstances() const;
    std::vector<std::shared_ptr<QuestInstance>> allEventQuestInstances();             // runs the window bookkeeping
    std::vector<std::shared_ptr<QuestInstance>> allQuestInstancesIncludingDaily();    // may draw a daily quest
    std::shared_ptr<const QuestData> GetQuestData(const std::string& id) const;       // main quests only
    std::shared_ptr<const QuestData> GetDailyQuestData(const std::string& id) const;
    std::shared_ptr<QuestInstance> GetQuestInstance(const QuestData* definition) const;
    std::shared_ptr<QuestInstance> GetQuestInstanceFromAnySource(const std::string& id);
    // Fills the map with instances for new definitions, attaches definitions, initialises.
    void CreateQuestInstances(const std::vector<std::shared_ptr<QuestData>>& definitions, Instances& instances);

    // ---- daily quest ----
    bool isDailyQuestUnlocked() const;
    std::shared_ptr<DailyQuestInstance> todaysDailyQuestInstance();
    std::shared_ptr<DailyQuestInstance> heldDailyQuestInstance() const { return m_dailyQuest; }   // without drawing
    void StopCurrentDailyQuest();
    void ChangeDailyQuest(const std::string& id);

    // ---- event quests ----
    void StopEventQuest(QuestInstance& instance);
    Hexling::Core::Time::VuTimeRestrictionGroup* FindTimeRestrictionGroup(const std::string& name) const;
    TimeGroupLookup timeGroupLookup;   // the play-time clock's groups unless replaced

    // ---- earned rewards ----
    std::vector<UnacknowledgedQuestEntry> GetUnacknowledgedQuestData();
    void PresentUnacknowledgedQuestRewards();
    bool isGettingUnacknowledgedID() const { return m_isGettingUnacknowledgedID; }
    bool isLoaded() const { return m_isLoaded; }   // the definitions are read

    std::vector<std::shared_ptr<QuestData>> quests;
    std::vector<std::shared_ptr<QuestData>> dailyQuests;
    std::vector<std::shared_ptr<QuestData>> eventQuests;
    Instances questInstances;
    Instances eventQuestInstances;

private:
    void OnShowcaseStartedQuest(const Hexling::Core::EventParamsInfo& info);
    void ClearAcknowledgedIDs(std::function<bool(const std::string&)> belongs);
    void HoldDailyQuest(const std::shared_ptr<const QuestData>& definition, const Hexling::Core::DateTime& dateUsed);
    static void DisposeAll(Instances& instances);
    void StopListening();                     // every quest instance and the manager's own listener
    static inline QuestsManager* s_listening = nullptr;   // the manager whose quests progress

    std::shared_ptr<DailyQuestInstance> m_dailyQuest;
    Instances m_orphanedInstances;        // saved main instances whose definition is gone
    Instances m_orphanedEventInstances;
    bool m_isGettingUnacknowledgedID = false;
    bool m_isDrawingDailyQuest = false;
    bool m_isLoaded = false;
    std::shared_ptr<Hexling::Core::Serialization::ISavableSystem> m_savableRegistration;
};

