#pragma once
// The static quest records of "StaticData/Quests", "StaticData/DailyQuests" and
// "StaticData/EventQuests": a quest is an ordered list of subquests, each a set of conditions
// of the condition language combined by AND or OR, with rewards; visibility and availability
// rules name other main quests and conditions of their own. Members are matched by name (the
// availability list is spelled "availabileIfQuestsCompleted" in the files, letter for
// letter). A subquest reads its title and icon through a weak link to its quest, set when the
// quests manager loads the files. Read-only after loading; main thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/base/HashedString.h"
#include "core/collections/TWeakReference.h"
#include "core/collections/VuNullable.h"
#include "core/json/JsonRecord.h"
#include "persistence/economy/VuReward.h"
#include "rules/conditions/VuActionListener.h"


using QuestRewardList = std::vector<Hexling::Core::VuReward>;

// What the quest row shows of a quest or a subquest.
class IQuestData {
public:
    virtual ~IQuestData() = default;
    virtual std::optional<std::string> titleLocalizationKeyOf() const = 0;
    virtual std::string descriptionLocalizationKeyOf() const = 0;
    virtual std::optional<std::string> iconOf() const = 0;
    virtual const QuestRewardList& rewardsOf() const = 0;
};

struct QuestIconPivot {
    float x = 0.5f;
    float y = 0.5f;
};
ZEPH_JSON_RECORD(QuestIconPivot, x, y)

class QuestData : public IQuestData {
public:
    enum class Logic : std::int32_t { AND = 0, OR = 1 };

    struct QuestPair {
        Hexling::Core::HashedString questID{std::string()};
        std::int32_t subquestIndex = 0;
    };

    class SubQuestData : public IQuestData {
    public:
        Logic completionLogic = Logic::AND;
        std::vector<Pemble::Core::VuActionListenerInit> actionListenerInits;
        std::string goToEvent;
        bool isHiddenInSteam = false;
        std::vector<QuestPair> requiredQuestIDs;
        std::string hintLocalizationKey;
        std::string descriptionLocalizationKey;
        QuestRewardList rewards;
        Hexling::Core::TWeakReference<QuestData> parent;   // not part of the files

        std::optional<std::string> titleLocalizationKey() const;   // the quest's; none once it is gone
        std::optional<std::string> icon() const;

        std::optional<std::string> titleLocalizationKeyOf() const override { return titleLocalizationKey(); }
        std::string descriptionLocalizationKeyOf() const override { return descriptionLocalizationKey; }
        std::optional<std::string> iconOf() const override { return icon(); }
        const QuestRewardList& rewardsOf() const override { return rewards; }
    };

    std::string id;
    std::string titleLocalizationKey;
    std::string descriptionLocalizationKey;
    std::string icon;
    QuestIconPivot iconPivot;
    QuestRewardList rewards;
    std::vector<SubQuestData> subquests;
    bool isHiddenInSteam = false;
    Logic visibilityLogic = Logic::AND;
    std::vector<Hexling::Core::HashedString> visibleIfQuestsCompleted;
    std::vector<Hexling::Core::VuNullable<std::int32_t>> visibleIfSubQuestsCompletedIndexes;
    std::vector<Pemble::Core::VuActionListenerInit> visibleIfActionsCompleted;
    bool showcaseWhenAvailable = false;
    Logic availabilityLogic = Logic::AND;
    std::string timeRestrictionGroupID;
    std::vector<Hexling::Core::HashedString> availabileIfQuestsCompleted;
    std::vector<Hexling::Core::VuNullable<std::int32_t>> availableIfSubQuestsCompletedIndexes;
    std::vector<Pemble::Core::VuActionListenerInit> availableIfActionsCompleted;

    // "{quest id}-{index}" of the subquest at that position.
    std::string CreateSubQuestID(std::size_t subquestIndex) const;
    static std::string SubQuestID(const std::string& questID, int subquestIndex);

    std::optional<std::string> titleLocalizationKeyOf() const override { return titleLocalizationKey; }
    std::string descriptionLocalizationKeyOf() const override { return descriptionLocalizationKey; }
    std::optional<std::string> iconOf() const override { return icon; }
    const QuestRewardList& rewardsOf() const override { return rewards; }
};

ZEPH_JSON_RECORD(QuestData::QuestPair, questID, subquestIndex)
ZEPH_JSON_RECORD(QuestData::SubQuestData, completionLogic, actionListenerInits, goToEvent, isHiddenInSteam, requiredQuestIDs,
                 hintLocalizationKey, descriptionLocalizationKey, rewards)
ZEPH_JSON_RECORD(QuestData, id, titleLocalizationKey, descriptionLocalizationKey, icon, iconPivot, rewards, subquests,
                 isHiddenInSteam, visibilityLogic, visibleIfQuestsCompleted, visibleIfSubQuestsCompletedIndexes,
                 visibleIfActionsCompleted, showcaseWhenAvailable, availabilityLogic, timeRestrictionGroupID,
                 availabileIfQuestsCompleted, availableIfSubQuestsCompletedIndexes, availableIfActionsCompleted)

