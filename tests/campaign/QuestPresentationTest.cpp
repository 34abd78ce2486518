// Earned quest rewards are presented once each: subquest rewards through the completion
// overlay (or the full reveal when they hold an important category), the quest's own through
// the full reveal, with the wallet display held back meanwhile.
#include "tests/campaign/CampaignTestSupport.h"

#include "rewards/RewardSeams.h"
#include "rewards/presentation/RewardPresentationRequest.h"

namespace CampaignTests {
namespace {

using ::QuestsManager;

// Keeps the requests in order of arrival and presents nothing, so a test can inspect what would
// have been revealed.
struct RecordingQueue : Zeph::IRewardPopupQueue {
    void Enqueue(Zeph::RewardPresentationRequest request) override { requests.push_back(std::move(request)); }
    std::vector<Zeph::RewardPresentationRequest> requests;
};

// The only subquest needs a single win, so one win completes subquest and quest together and
// triggers both kinds of presentation. The quest's own reward stays 3 Hard; the caller picks what
// the subquest gives, always with the value 4.
nlohmann::ordered_json OneWinQuest(const std::string& subquestCategory, const std::string& subquestItem) {
    auto quest = nlohmann::ordered_json::parse(R"([{"id": "q", "rewards": [{"Category": "Currency", "Item": "Hard", "Value": "3"}],
        "subquests": [{"actionListenerInits": [{"isResultFixed": true, "actionType": 1, "actionTarget": "Wins", "goalType": 0, "goalTarget": "1"}]}]}])");
    // The explicit array call keeps the outer level a list, while the inner list of name and value
    // pairs becomes one object in it.
    quest[0]["subquests"][0]["rewards"] = nlohmann::ordered_json::array({{{"Category", subquestCategory}, {"Item", subquestItem}, {"Value", "4"}}});
    return quest;
}

class QuestPresentationTest : public CampaignTest {
protected:
    // The recording queue is installed before the quests load, so no request can miss it. The
    // token is a member because the installation has to last for the whole test.
    void Start(const nlohmann::ordered_json& quests) {
        m_token = Zeph::RewardSeams::popupQueue().Install(queue);
        auto& manager = LoadQuests({{QuestsManager::QUESTS_PATH, quests}}, false);
        VuLoadingContext empty(std::make_shared<VuSaveDatabase>(nlohmann::json::object()));
        manager.Load(empty);
    }
    // Empties the whole queue and drops entries of other prototypes, so a second call finds only
    // what was added since. The returned entries keep their callbacks, which lets a test open an
    // overlay by hand.
    std::vector<Zeph::DelayedMainMenuPopupInfo> Overlays() {
        std::vector<Zeph::DelayedMainMenuPopupInfo> found;
        while (profile->delayedPopupQueue.Count() > 0) {
            auto info = profile->delayedPopupQueue.Dequeue();
            if (info.prototypeID == QuestsManager::QUEST_COMPLETED_OVERLAY) found.push_back(info);
        }
        return found;
    }
    // Declared before m_token, so the installation ends before the queue is destroyed.
    RecordingQueue queue;

private:
    Engine::Subscription m_token;
};

TEST_F(QuestPresentationTest, SubquestRewardsUseTheOverlayAndTheQuestsTheFullReveal) {
    Start(OneWinQuest("Currency", "Soft"));
    stats->IncrementStat("Wins", 1);
    // The one request is the quest's own, marked by subquest index -1. The subquest's reward waits
    // in the profile's popup queue instead.
    ASSERT_EQ(queue.requests.size(), 1u);
    EXPECT_EQ(queue.requests[0].priority, 201);
    EXPECT_EQ(queue.requests[0].subquestIndex, -1);
    // The 4 Soft of the subquest are held back from the wallet display until the overlay opens.
    EXPECT_DOUBLE_EQ(profile->delayedCurrenciesForWalletWidget.Get(Hexling::Core::HashedString("Soft")), 4);
    auto overlays = Overlays();
    ASSERT_EQ(overlays.size(), 1u);
    EXPECT_EQ(overlays[0].arguments.at("subquestIndex"), "0");
    // The queue carries texts: the quest goes by its id, never under the instance's argument.
    EXPECT_EQ(overlays[0].arguments.count("questInstance"), 0u);
    EXPECT_FALSE(overlays[0].arguments["questID"].empty());
    overlays[0].callback();   // the overlay opens: the display shows the true balance again
    overlays.clear();
    EXPECT_DOUBLE_EQ(profile->delayedCurrenciesForWalletWidget.Get(Hexling::Core::HashedString("Soft")), 0);
    // Presenting again finds nothing new.
    quests->PresentUnacknowledgedQuestRewards();
    // Still the one request from before: rewards already presented are not queued twice.
    EXPECT_EQ(queue.requests.size(), 1u);
    EXPECT_TRUE(Overlays().empty());
}

TEST_F(QuestPresentationTest, AnOverlayThatNeverOpensReleasesItsHold) {
    Start(OneWinQuest("Currency", "Soft"));
    stats->IncrementStat("Wins", 1);
    EXPECT_DOUBLE_EQ(profile->delayedCurrenciesForWalletWidget.Get(Hexling::Core::HashedString("Soft")), 4);
    // The overlay's callback never runs here, so removing the entry has to release the hold
    // itself. Otherwise the wallet display would stay 4 Soft short.
    profile->RemoveEnqueuedPopupsByPrototype(QuestsManager::QUEST_COMPLETED_OVERLAY);
    EXPECT_DOUBLE_EQ(profile->delayedCurrenciesForWalletWidget.Get(Hexling::Core::HashedString("Soft")), 0);
}

TEST_F(QuestPresentationTest, ImportantSubquestRewardsUseTheFullReveal) {
    Start(OneWinQuest("Card", "str01"));
    stats->IncrementStat("Wins", 1);
    // A card is an important category, so the subquest gets a request of its own. It comes ahead
    // of the quest's, index 0 before -1, and no overlay is queued.
    ASSERT_EQ(queue.requests.size(), 2u);
    EXPECT_EQ(queue.requests[0].subquestIndex, 0);
    EXPECT_EQ(queue.requests[1].subquestIndex, -1);
    EXPECT_TRUE(Overlays().empty());
}

class QuestRewardsOnlyTest : public QuestPresentationTest {
protected:
    // Set in the constructor because the base SetUp copies the overrides into the tuning table.
    QuestRewardsOnlyTest() { tuningOverrides["presentSubQuestRewards"] = "false"; }
};

TEST_F(QuestRewardsOnlyTest, OnlyWholeQuestsArePresented) {
    Start(OneWinQuest("Card", "str01"));
    stats->IncrementStat("Wins", 1);
    // The same data gave two requests in the test with default tuning. With the setting off, the
    // one for index 0 is gone and no overlay takes its place.
    ASSERT_EQ(queue.requests.size(), 1u);
    EXPECT_EQ(queue.requests[0].subquestIndex, -1);
    EXPECT_TRUE(Overlays().empty());
}

}  // namespace
}  // namespace CampaignTests
