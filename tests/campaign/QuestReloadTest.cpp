// A save loaded into a running game: the quests travel with the save system's saves and loads,
// and a quests manager that is no longer the instance, but not yet destroyed, takes no part,
// so a completed step pays once.
#include "core/loader/VuSingletonUtility.h"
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

}  // namespace
}  // namespace CampaignTests
