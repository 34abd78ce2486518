// The profile's operations: item inventory, content locks and the tutorial hold, decks and
// cards, and the named uniform randomizers.
#include <set>

#include "cards/CardInstance.h"
#include "profile/ProfileSeams.h"
#include "profile/UniformRandomizer.h"
#include "core/settings/VuPlatformConstants.h"
#include "tests/profile/ProfileTestSupport.h"

namespace ProfileTests {
namespace {

using Zeph::PlayerInfo;

// Exercises the profile's operations against a catalogue of three known items and checks both the
// resulting state and the events announced. The operations fixture installs the catalogue first
// and then creates the profile, so item lookups already resolve when a test starts. Tests call an
// operation, read the profile's public containers, and count recorded events to show that refused
// or repeated calls stay silent. Some tests write those containers directly to set up a state in
// one step. The history fixture needs no item catalogue, and the randomizer and store link tests
// need no profile.
struct FakeItems : Zeph::IInventoryItemCatalogue {
    std::optional<Zeph::InventoryItemData> FindItem(const std::string& id) const override {
        // Two ids share one reward so that a quantity asked for by reward has to add up several
        // items.
        if (id == "refill_a" || id == "refill_b")
            return Zeph::InventoryItemData{id, {Hexling::Core::VuReward("EnergyRefill", "energy", "5")}};
        if (id == "coins") return Zeph::InventoryItemData{id, {Hexling::Core::VuReward("Currency", "Soft", "25")}};
        return std::nullopt;
    }
};

class OperationsTest : public ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        m_items = Zeph::ProfileSeams::itemCatalogue().Install(items);
        profile = PlayerInfo::Create();
    }
    FakeItems items;

private:
    // Declared after the catalogue it was installed with, so it is destroyed before it.
    Engine::Subscription m_items;
};

TEST_F(OperationsTest, InventoryAddsRefusesAndAnnouncesOnlyWhatChanged) {
    profile->AddInventoryItem("refill_a", 3, "shop");
    ASSERT_EQ(profile->inventory().size(), 1u);
    EXPECT_EQ(profile->inventory()[0].amount, 3) << "a new item starts at the added amount";
    EXPECT_EQ(LastEvent("inventoryItemAdded")->GetParameter<int>("quantity", 0), 3);

    profile->AddInventoryItem("refill_a", -5, "bug");
    EXPECT_EQ(profile->inventory()[0].amount, 3) << "negative amounts are refused";
    // The catalogue answers nullopt for this id, so the item is logged and never stored. The event
    // count below stays at 1 across both refused calls.
    profile->AddInventoryItem("unknown", 1, "bug");
    EXPECT_EQ(profile->inventory().size(), 1u);
    EXPECT_EQ(CountEvents("inventoryItemAdded"), 1) << "nothing added, nothing announced";
    EXPECT_TRUE(Logged("Unable to find inventory item with id \"unknown\""));

    profile->SetInventoryAmount("refill_b", 2);
    // The query takes the reward's name, not an item id: 3 of refill_a plus 2 of refill_b make 5.
    EXPECT_EQ(profile->GetQuantityOfInventoryItem("EnergyRefill"), 5) << "the sum over the items with that reward";
    profile->SetInventoryAmount("refill_b", 0);
    profile->SetInventoryAmount("coins", 0);
    EXPECT_EQ(profile->inventory().size(), 1u) << "a set to 0 removes, also an item not held before";
}

TEST_F(OperationsTest, UsingTheLastUnitGrantsItsRewardRemovesItAndReportsZero) {
    profile->AddInventoryItem("coins", 1, "test");
    EXPECT_TRUE(profile->UseInventoryItem("coins"));
    EXPECT_EQ(profile->SoftCurrency(), 25.0);
    EXPECT_TRUE(profile->inventory().empty());
    // The default of -1 tells a missing parameter from a reported quantity of 0.
    EXPECT_EQ(LastEvent("inventoryItemConsumed")->GetParameter<int>("quantity", -1), 0);
    // With nothing held, the use fails and must not announce a second consumption.
    EXPECT_FALSE(profile->UseInventoryItem("coins"));
    EXPECT_EQ(CountEvents("inventoryItemConsumed"), 1);
}

TEST_F(OperationsTest, ContentLocksFollowTheUniversalKeyAndTemporaryLocks) {
    profile->UnlockContent("*");
    profile->UnlockContent("Frontend");
    profile->UnlockContent("Frontend");
    // The two events come from "*" and the first "Frontend"; unlocking a key already held
    // announces nothing.
    EXPECT_EQ(CountEvents("receivedContentLock"), 2);
    struct Case {
        const char* content;
        // The flag says whether the "*" key may open the content. PVP is not listed itself, so it
        // is open only through "*", while Frontend is open by its own entry even with the flag
        // off.
        bool universal, open;
    } cases[] = {{"PVP", true, true}, {"PVP", false, false}, {"Frontend", false, true}};
    for (const auto& c : cases) EXPECT_EQ(profile->IsContentUnlocked(c.content, c.universal), c.open) << c.content;
    profile->temporarilyDisabledContent.insert("Frontend");
    EXPECT_FALSE(profile->IsContentUnlocked("Frontend", true)) << "a temporary lock beats the list and the universal key";
}

TEST_F(OperationsTest, NestedTutorialHoldsReleaseSavingOnlyWhenAllAreGone) {
    auto& saveLock = VuSaveSystem::instance()->saveLock();
    // Holds are counted: two disables and one enable leave one hold, which keeps the lock.
    profile->OnTutorialDisableSave();
    profile->OnTutorialDisableSave();
    profile->OnTutorialEnableSave();
    EXPECT_TRUE(saveLock.IsLocked()) << "one hold is still there";
    profile->OnTutorialEnableSave();
    EXPECT_FALSE(saveLock.IsLocked());
    profile->OnTutorialEnableSave();   // an extra release is ignored
    profile->OnTutorialDisableSave();
    // If the extra release had taken the count to -1, this hold would only bring it back to 0 and
    // saving would stay unlocked.
    EXPECT_TRUE(saveLock.IsLocked());
}

TEST_F(OperationsTest, DeckOperationsNeverLoseADeckOrTheWrongCard) {
    // Both instances have the same card data, so only their identity tells them apart. Removing by
    // card id could take the wrong one.
    auto first = std::make_shared<Zeph::CardInstance>(catalogue->GetCardData("kit01"), Zeph::PlayerTeam::HomeTeam, 0);
    auto second = std::make_shared<Zeph::CardInstance>(catalogue->GetCardData("kit01"), Zeph::PlayerTeam::HomeTeam, 0);
    profile->cardInventory = {first, second};
    Zeph::DeckInstance a, b;
    a.id = "A";
    a.deckIndex = 0;
    // The card to be removed sits in the inventory and in deck A, and RemoveCard has to clear it
    // from both.
    a.cards = {second};
    b.id = "B";
    b.deckIndex = 1;
    profile->decks = {{"A", a}, {"B", b}};
    profile->currentDeckInUse = "A";
    // Both selections name deck A, so the rename below must update each of them or one would point
    // to a missing deck.
    profile->currentDefendDeckInUse = "A";

    EXPECT_TRUE(profile->DoesCardHaveDuplicate(*first));
    EXPECT_TRUE(profile->RemoveCard(second));
    ASSERT_EQ(profile->cardInventory.size(), 1u);
    EXPECT_EQ(profile->cardInventory[0], first) << "the very card given is removed";
    EXPECT_TRUE(profile->GetDeck("A")->cards.empty());

    EXPECT_FALSE(profile->ChangeDeckName("A", "B")) << "a rename onto a taken name would lose a deck";
    EXPECT_FALSE(profile->ChangeDeckName("A", ""));
    EXPECT_TRUE(profile->ChangeDeckName("A", "C"));
    EXPECT_EQ(profile->currentDeckInUse, std::optional<std::string>("C"));
    EXPECT_EQ(profile->currentDefendDeckInUse, std::optional<std::string>("C"));
    EXPECT_EQ(profile->decks.size(), 2u);
    EXPECT_EQ(LastEvent("nameChanged")->GetParameter("deckNewName", ""), "C");

    EXPECT_FALSE(profile->SetDeckToUse("Z"));
    // The stored deck is changed through GetDeck; the local b is no longer what the profile uses.
    profile->GetDeck("B")->deckIndex = 0;   // B now shares C's slot and is shown in none
    profile->UnlockContent("PVP");
    profile->SetDeckToUse("B");
    // C and B both claim slot 0. C is kept and B is removed although it was selected, so the
    // selection has to move to C.
    profile->RemoveInvisibleDecks();
    ASSERT_EQ(profile->decks.size(), 1u);
    EXPECT_EQ(profile->currentDeckInUse, std::optional<std::string>("C")) << "the equipped deck moves to a deck that exists";
}

TEST_F(OperationsTest, RecentPullsAndFusablePairs) {
    for (const char* id : {"a", "b", "a", "c"}) profile->AddCardToRecentPullHistory(id);
    // The newest comes first and a repeat moves to the front: a, then b a, then a b, then c a b.
    EXPECT_EQ(profile->recentlyPulledCardIDs, (std::vector<std::string>{"c", "a", "b"}));
    for (int i = 0; i < 12; ++i) profile->AddCardToRecentPullHistory("x" + std::to_string(i));
    // Twelve more ids overflow the limit of ten: x11 to x2 remain, and c drops out and is reported
    // as -1.
    EXPECT_EQ(profile->recentlyPulledCardIDs.size(), 10u);
    EXPECT_EQ(profile->GetIndexOfRecentlyPulledCard("x11"), 0);
    EXPECT_EQ(profile->GetIndexOfRecentlyPulledCard("c"), -1);
}

TEST(UniformRandomizerTest, StepsByItsPrimeAndCoversEveryValueOfARange) {
    Zeph::UniformRandomizer randomizer(701, 0);
    EXPECT_EQ(randomizer.Next(), 701);
    EXPECT_EQ(randomizer.Next(), 1402);
    Zeph::UniformRandomizer fromZero(701, 0);
    // The first step gives 701 and 701 % 10 = 1; the next gives 1402, which leaves 2.
    EXPECT_EQ(fromZero.Range(0, 10), 1);
    EXPECT_EQ(fromZero.Range(0, 10), 2);
    Zeph::UniformRandomizer spread(997, 123456);
    std::set<int> seen;
    // The upper bound is exclusive, so the range holds 42 - 5 = 37 values. A step of 997 shares no
    // factor with 37, so 37 draws meet each value once.
    for (int i = 0; i < 37; ++i) seen.insert(spread.Range(5, 42));
    EXPECT_EQ(seen.size(), 37u);
    // There are exactly 43 primes from 701 to 997, so the size and both ends fit an unbroken run.
    EXPECT_EQ(PlayerInfo::primesForUniformRandomizers().size(), 43u);
    EXPECT_EQ(PlayerInfo::primesForUniformRandomizers().front(), 701);
    EXPECT_EQ(PlayerInfo::primesForUniformRandomizers().back(), 997);
}

}  // namespace
}  // namespace ProfileTests

namespace ProfileTests {
namespace {

class HistoryTest : public ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        profile = Zeph::PlayerInfo::Create();
    }
};

TEST_F(HistoryTest, TheStartUpBattleNeedsAMissionAndAStory) {
    // One id alone gives no battle. A comma and a semicolon both separate the parts, and a third
    // part is ignored.
    struct Case {
        std::optional<std::string> bypass;
        std::optional<std::pair<std::string, std::string>> battle;
    } cases[] = {
        {std::nullopt, std::nullopt}, {"", std::nullopt}, {"m_1", std::nullopt},
        {"m_1,s_2", std::make_pair(std::string("m_1"), std::string("s_2"))},
        {"m_1;s_2;x", std::make_pair(std::string("m_1"), std::string("s_2"))},
    };
    for (const auto& c : cases) {
        profile->bypassMenuForMission = c.bypass;
        EXPECT_EQ(profile->GetMainMenuBypassMissionAndStory(), c.battle) << c.bypass.value_or("none");
    }
}

TEST_F(HistoryTest, WithdrawingQueuedPopupsKeepsTheOthersInOrder) {
    // Lower numbers leave the queue first and equal ones keep their order of arrival. The popup to
    // be withdrawn has priority 1 and would come first; without it c (2) precedes a and b (both
    // 5).
    for (const auto& [priority, id] : std::vector<std::pair<int, std::string>>{{5, "a"}, {1, "ui_media_popup"}, {5, "b"}, {2, "c"}}) {
        Zeph::DelayedMainMenuPopupInfo request;
        request.priority = priority;
        request.prototypeID = id;
        profile->delayedPopupQueue.Enqueue(request);
    }
    profile->RemoveEnqueuedPopupsByPrototype("ui_media_popup");
    std::vector<std::string> order;
    while (profile->delayedPopupQueue.Count() > 0) order.push_back(profile->delayedPopupQueue.Dequeue().prototypeID);
    EXPECT_EQ(order, (std::vector<std::string>{"c", "a", "b"}));
}

TEST(StoreAddressTest, OnlyStorePagesCount) {
    // A store's host name counts only as the host: the fifth link has it in the path and is
    // refused, which a plain substring search would miss.
    const std::pair<const char*, bool> cases[] = {
        {"https://play.google.com/store/apps/details?id=zephyra", true}, {"itms-apps://apps.apple.com/app/id1", true},
        {"https://apps.apple.com/app/id1", true}, {"market://details?id=zephyra", true},
        {"https://evil.example/play.google.com/", false}, {"javascript:alert(1)", false}, {"", false},
    };
    for (const auto& [link, store] : cases) EXPECT_EQ(PlayerInfo::IsStoreAddress(link), store) << link;
}

}  // namespace
}  // namespace ProfileTests
