// A save loaded into a running game: the quests travel with the save system's saves and loads,
// and a quests manager that is no longer the instance, but not yet destroyed, takes no part,
// so a completed step pays once.
#include "core/loader/VuSingletonUtility.h"
#include "profile/ProfileSeams.h"
#include "tests/campaign/CampaignTestSupport.h"

namespace CampaignTests {
namespace {

using ::QuestsManager;

// The device's save file, in memory.
struct MemoryDisk : Hexling::Core::Serialization::ISaveDestination {
    Hexling::Core::Serialization::SaveContainerType saveContainerType() const override {
        return Hexling::Core::Serialization::SaveContainerType::Raw;
    }
    void Save(const Hexling::Core::Serialization::VuSaveContainer& container) override { stored = container.database->Entries(); }
    std::optional<Hexling::Core::Serialization::VuSaveContainer> Load() override {
        if (!stored) return std::nullopt;
        return Hexling::Core::Serialization::VuSaveContainer{std::make_shared<VuSaveDatabase>(*stored), nullptr};
    }
    void ClearSaveData() override { stored.reset(); }
    std::optional<nlohmann::json> stored;
};

const nlohmann::ordered_json& OneStepQuest() {
    static const auto quests = nlohmann::ordered_json::parse(R"([{"id": "q",
        "rewards": [{"Category": "Currency", "Item": "Soft", "Value": "7"}],
        "subquests": [{"actionListenerInits": [{"isResultFixed": true, "actionType": 1, "actionTarget": "Wins", "goalType": 0, "goalTarget": "1"}],
            "rewards": [{"Category": "Currency", "Item": "Soft", "Value": "5"}]}]}])");
    return quests;
}

class QuestReloadTest : public CampaignTest {
protected:
    void SetUp() override {
        CampaignTest::SetUp();
        disk = std::make_shared<MemoryDisk>();
        auto saveSystem = VuSaveSystem::instance();
        saveSystem->localSaveSource = disk;
        saveSystem->isReady = true;
    }
    void TearDown() override {
        CampaignTest::TearDown();
        Hexling::Core::VuSingletonUtility::FlushReleased();
    }
    std::shared_ptr<MemoryDisk> disk;
};

TEST_F(QuestReloadTest, QuestsAreSavedAndLoadedWithTheGame) {
    auto& first = LoadQuests({{QuestsManager::QUESTS_PATH, OneStepQuest()}}, false);
    VuLoadingContext empty(std::make_shared<VuSaveDatabase>(nlohmann::json::object()));
    first.Load(empty);
    VuSaveSystem::instance()->Save();
    ASSERT_TRUE(disk->stored.has_value());
    EXPECT_TRUE(disk->stored->contains(QuestsManager::SAVE_KEY_QUEST_INSTANCES)) << "the quests manager is one of the saved systems";
}

TEST_F(QuestReloadTest, AStepCompletedAfterTheSaveIsReloadedPaysOnce) {
    struct Case {
        const char* name;
        bool dumped;   // the soft reset disposes the manager; otherwise a new one simply replaces it
    } cases[] = {{"the reset disposed the old manager", true}, {"a new manager replaced the old one", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        disk->stored.reset();
        auto& before = LoadQuests({{QuestsManager::QUESTS_PATH, OneStepQuest()}}, false);
        VuLoadingContext empty(std::make_shared<VuSaveDatabase>(nlohmann::json::object()));
        before.Load(empty);
        VuSaveSystem::instance()->Save();

        // The old manager is released, not yet destroyed: the flush comes later.
        const std::weak_ptr<QuestsManager> old = quests;
        if (c.dumped) QuestsManager::Dump();
        LoadQuests({{QuestsManager::QUESTS_PATH, OneStepQuest()}}, false);
        ASSERT_FALSE(old.expired());
        VuSaveSystem::instance()->Load();   // the copy on the device, loaded into the running game

        const double soft = profile->SoftCurrency();
        stats->IncrementStat("Wins", 1);
        EXPECT_DOUBLE_EQ(profile->SoftCurrency(), soft + 5 + 7) << "the step and its quest paid once";
        const auto instance = quests->GetQuestInstanceFromAnySource("q");
        ASSERT_TRUE(instance);
        EXPECT_TRUE(instance->isClaimed);
        Hexling::Core::VuSingletonUtility::FlushReleased();
    }
}

// What the profile's repairs read through its campaign seam: missions, levels and quest progress.
TEST_F(QuestReloadTest, TheProfileReadsMissionsLevelsAndQuestProgressThroughItsCampaignSeam) {
    LoadCampaign();
    auto* seam = Zeph::ProfileSeams::campaign().get();
    ASSERT_TRUE(seam);
    EXPECT_FALSE(seam->AreQuestsLoaded());
    const auto missions = seam->MissionIDs();
    ASSERT_FALSE(missions.empty());
    EXPECT_FALSE(seam->MissionRewards(missions.front()).empty());
    bool deckSlot = false;
    for (const auto& reward : seam->LevelRewards(3)) deckSlot = deckSlot || reward.Category == "DeckSlot";
    EXPECT_TRUE(deckSlot) << "the shipped level 3 gives a deck slot";

    auto& manager = LoadQuests({{QuestsManager::QUESTS_PATH, OneStepQuest()}}, false);
    VuLoadingContext empty(std::make_shared<VuSaveDatabase>(nlohmann::json::object()));
    manager.Load(empty);
    ASSERT_TRUE(seam->AreQuestsLoaded());
    auto progress = seam->QuestProgress();
    ASSERT_EQ(progress.size(), 1u);
    EXPECT_FALSE(progress[0].claimed);
    ASSERT_EQ(progress[0].subquests.size(), 1u);
    EXPECT_FALSE(progress[0].subquests[0].first);
    stats->IncrementStat("Wins", 1);
    progress = seam->QuestProgress();
    EXPECT_TRUE(progress[0].claimed);
    EXPECT_TRUE(progress[0].completed);
    EXPECT_TRUE(progress[0].subquests[0].first);
    EXPECT_EQ(progress[0].rewards.front().Value, "7");
    EXPECT_EQ(progress[0].subquests[0].second.front().Value, "5");
}

}  // namespace
}  // namespace CampaignTests
