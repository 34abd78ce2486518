// The reward card factory and the reward card widgets, on the screens' stage: expansion of pulls
// (variant pools included, a loop of variants ending), merging, the cap and its overflow, rewards
// that get no card, one card per frame, the widget each category gets and what it shows, the
// pools the widgets go back to, and a batch whose factory goes away before its cards are ready.
#include "tests/rewards/RewardsTestSupport.h"

#include "cards/ui/CardUI.h"
#include "cards/ui/CardUiTemplates.h"
#include "engine/ui/Text.h"
#include "rewards/ui/RewardCardFactory.h"
#include "rewards/ui/RewardCardPools.h"
#include "rewards/ui/RewardCardWidgets.h"
#include "rewards/ui/RewardUiTemplates.h"
#include "tests/support/LogRecorder.h"
#include "tests/support/ScreenStage.h"

namespace RewardsTests {
namespace {

using Zeph::AbstractRewardCardUI;
using Zeph::CardUI;
using Zeph::RewardCardFactory;

// Builds cards with a real factory on a stage without popups. Most tests go through Build, which
// waits for the whole batch; those about timing call the factory directly and count frames
// themselves.
class RewardCardTest : public RewardsTest {
protected:
    void SetUp() override {
        RewardsTest::SetUp();
        Zeph::CardUiTemplates::Register();
        Zeph::RewardUiTemplates::Register();
        ASSERT_TRUE(stage.Start({}, [this](std::function<bool()> done) { return RunUntil(done); }, [this] { Step(); }));
        log = std::make_unique<TestSupport::LogRecorder>();
    }
    void TearDown() override {
        log.reset();
        stage.Stop();
        RewardsTest::TearDown();
    }
    // Adds pools for the variant tests to those of the base fixture. The first has one variant
    // leading to another pool. The other two name each other as variants, so an expansion that
    // follows variants without remembering where it has been would not end.
    std::vector<VuGachaponPool> Pools() override {
        auto pools = RewardsTest::Pools();
        pools.push_back(Pool("with_variant", {"softC"}, {{"ConsequetivePull_5", "hard"}}));
        pools.push_back(Pool("loop_a", {"softC"}, {{"ConsequetivePull_2", "loop_b"}}));
        pools.push_back(Pool("loop_b", {"hardC"}, {{"ConsequetivePull_2", "loop_a"}}));
        return pools;
    }

    // Builds a batch and runs frames until every card has reported.
    std::vector<AbstractRewardCardUI*> Build(RewardCardFactory& factory, const std::vector<VuReward>& rewards) {
        std::vector<AbstractRewardCardUI*> cards;
        factory.ConstructMultipleRewardCards(rewards, [&cards](AbstractRewardCardUI& card) { cards.push_back(&card); });
        // Rewards that get no card leave this count too, so a batch with failures still ends the
        // wait. Cards arrive over several frames, and the callback writes to a local vector, so
        // the wait must come before the return.
        EXPECT_TRUE(RunUntil([&] { return factory.rewardsInitializing <= 0; }, 600));
        return cards;
    }
    // Gives a visible marker for a label that is not there, so that a missing label cannot pass
    // for an empty one.
    static std::string Text(const Engine::Ref<Engine::UI::Text>& text) { return text.Get() ? text.Get()->text() : std::string("<none>"); }

    TestSupport::ScreenStage stage;
    std::unique_ptr<TestSupport::LogRecorder> log;
};

TEST_F(RewardCardTest, AnEmptyBatchReportsNothingAndWaitsForNothing) {
    RewardCardFactory factory;
    int reported = 0;
    factory.ConstructMultipleRewardCards({}, [&reported](AbstractRewardCardUI&) { ++reported; });
    // With nothing to build the count must be 0 straight after the call, because callers such as
    // Build wait for it.
    EXPECT_EQ(factory.rewardsInitializing, 0);
    RunFrames(3);
    EXPECT_EQ(reported, 0);
    EXPECT_FALSE(factory.overflowRewards.has_value());
}

TEST_F(RewardCardTest, AlikeCurrenciesMergeIntoTheFirstPlaceAndCardsStaySeparate) {
    RewardCardFactory factory;
    // The three Soft amounts add up to 10 + 20 + 5 = 35 and take the place of the first one. The
    // two cards are identical but must not be joined, so five rewards give three widgets: the
    // currency, then the two cards.
    const auto cards = Build(factory, {Reward("Currency", "Soft", "10"), Reward("Card", "kit01", "0"), Reward("Currency", "Soft", "20"),
                                       Reward("Card", "kit01", "0"), Reward("Currency", "Soft", "5")});
    ASSERT_EQ(cards.size(), 3u);
    EXPECT_EQ(cards[0]->rewardInitializedWith().Category, "Currency");
    EXPECT_DOUBLE_EQ(cards[0]->rewardInitializedWith().Quantity(), 35.0);
    EXPECT_EQ(Text(dynamic_cast<Zeph::CurrencyCardUI*>(cards[0])->cardBody), "35");
    EXPECT_NE(dynamic_cast<CardUI*>(cards[1]), nullptr);
    EXPECT_NE(dynamic_cast<CardUI*>(cards[2]), nullptr);
    // Counts the widgets made after merging, not the five rewards passed in.
    EXPECT_EQ(factory.rewardsInitialized, 3);

    RewardCardFactory unmerged;
    unmerged.shouldMergeSimilarRewards = false;
    // The same kind of input with merging off keeps one widget per reward.
    EXPECT_EQ(Build(unmerged, {Reward("Currency", "Soft", "10"), Reward("Currency", "Soft", "20")}).size(), 2u);
}

TEST_F(RewardCardTest, APullShowsWhatItsPoolAndItsVariantsCanGiveAndALoopOfVariantsEnds) {
    struct Case {
        const char* pool;
        bool variants;
        std::vector<std::string> items;
    };
    const Case cases[] = {
        {"cards", true, {"kit01", "kit04", "kit06", "kit08", "kit09"}},
        {"with_variant", true, {"Soft", "Hard"}},
        {"with_variant", false, {"Soft"}},
        {"loop_a", true, {"Soft", "Hard"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pool) + (c.variants ? " with variants" : " without variants"));
        RewardCardFactory factory;
        // Merging is off so that an item found twice would show up twice. For "loop_a" the
        // expansion gives Soft, follows the variant to "loop_b" for Hard, and must stop at the way
        // back to "loop_a". A second round would add another Soft and fail the comparison.
        factory.shouldMergeSimilarRewards = false;
        factory.shouldExpandGachaponVariants = c.variants;
        const auto cards = Build(factory, {Reward("GachaponPull", c.pool, "1")});
        std::vector<std::string> items;
        for (auto* card : cards) items.push_back(card->rewardInitializedWith().Item);
        // Compares the order as well: the pool's own items come before those of its variants.
        EXPECT_EQ(items, c.items);
        // Puts the widgets back so that one case does not leave its cards on the stage for the
        // next.
        for (auto* card : cards) RewardCardFactory::ReturnRewardCardToPool(card);
    }
}

TEST_F(RewardCardTest, RewardsWithoutACardAreLoggedCountedAndStillEndTheBatch) {
    VuReward hidden = Reward("Currency", "Soft", "10");
    // An ordinary currency reward that would get a card but for this entry, which shows that the
    // metadata alone keeps it out.
    hidden.SetMetaData("visible", "false");
    struct Case {
        const char* what;
        VuReward reward;
        bool expand;
    };
    const Case cases[] = {
        {"hidden", hidden, true},
        {"a pull not expanded", Reward("GachaponPull", "cards", "1"), false},
        {"a pull of no pool", Reward("GachaponPull", "no_such_pool", "1"), true},
        {"a category without a card", Reward("Bonus", "x", "1"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RewardCardFactory factory;
        factory.shouldExpandGachapons = c.expand;
        // The failing reward stands first, so the second card can come only if the factory goes on
        // after the failure. The expected result is one failed, one initialized and the batch
        // finished.
        const auto cards = Build(factory, {c.reward, Reward("DeckSlot", "", "2")});
        ASSERT_EQ(cards.size(), 1u) << "the other reward still gets its card";
        EXPECT_EQ(factory.rewardsFailedToInitialize, 1);
        EXPECT_EQ(factory.rewardsInitialized, 1);
        // The recorder lives through all the cases, but each case has a different reward in its
        // message, so a warning from an earlier one cannot satisfy this check.
        EXPECT_TRUE(log->HasWarning("The reward [" + c.reward.Category + ", " + c.reward.Item + ", " + c.reward.Value +
                                    "] does not support Reward Card UIs"));
        RewardCardFactory::ReturnRewardCardToPool(cards[0]);
    }
}

TEST_F(RewardCardTest, TheCapKeepsTheSurplusInOrderAndCardsComeOnePerFrame) {
    std::vector<VuReward> rewards;
    // The values 1 to 7 serve as position marks. With a cap of 5, rewards 1 to 5 become cards and
    // 6 and 7 must come out as overflow in that order.
    for (int i = 1; i <= 7; ++i) rewards.push_back(Reward("DeckSlot", "", std::to_string(i)));
    RewardCardFactory factory;
    // Merging is turned off so that seven alike rewards remain seven and reach the cap.
    factory.shouldMergeSimilarRewards = false;
    factory.maximumCardsCanSpawn = 5;
    std::vector<AbstractRewardCardUI*> cards;
    factory.ConstructMultipleRewardCards(rewards, [&cards](AbstractRewardCardUI& card) { cards.push_back(&card); });
    EXPECT_EQ(cards.size(), 1u) << "the first card is built during the call";
    // The count covers only what will be built under the cap: 5 less the card already made leaves
    // 4. The two surplus rewards are not waited for.
    EXPECT_EQ(factory.rewardsInitializing, 4);
    RunFrames(1);
    EXPECT_EQ(cards.size(), 2u) << "and each further one a frame later";
    ASSERT_TRUE(RunUntil([&] { return factory.rewardsInitializing <= 0; }, 60));
    ASSERT_EQ(cards.size(), 5u);
    ASSERT_TRUE(factory.overflowRewards.has_value());
    ASSERT_EQ(factory.overflowRewards->size(), 2u);
    EXPECT_EQ((*factory.overflowRewards)[0].Value, "6");
    EXPECT_EQ((*factory.overflowRewards)[1].Value, "7");
    // The fifth card shows the fifth value, so the cards were also reported in the order of the
    // rewards.
    EXPECT_EQ(Text(dynamic_cast<Zeph::DeckSlotCardUI*>(cards[4])->amountLabel), "x5");
}

TEST_F(RewardCardTest, EachCategoryGetsItsWidgetAndShowsItsTexts) {
    // With the half bonus running, 100 Soft is shown as 150. The maximum energy set below is what
    // the energy refill shows, whatever its own value.
    GiveHalfSoftBonus();
    profile->SecureWallet->Set(Zeph::CurrencyType::MaxEnergy, 30);
    struct Case {
        VuReward reward;
        // Checks the widget's class and, for the refills, also the currency it shows, because both
        // use the same class as plain currencies. It runs before the text function, which casts
        // without checking for null.
        std::function<bool(AbstractRewardCardUI*)> kind;
        std::function<std::string(AbstractRewardCardUI*)> text;
        // Left empty where the text is not checked, as for the PvP refill and the card. An empty
        // string here does not mean that the widget must show nothing.
        std::string expected;
    };
    auto currency = [](AbstractRewardCardUI* w) { return dynamic_cast<Zeph::CurrencyCardUI*>(w); };
    auto currencyBody = [currency](AbstractRewardCardUI* w) { return Text(currency(w)->cardBody); };
    const Case cases[] = {
        {Reward("Currency", "Soft", "100"), [currency](auto* w) { return currency(w) != nullptr; }, currencyBody, "150"},   // the running bonus
        {Reward("Currency", "MaxEnergy", "5"), [currency](auto* w) { return currency(w) != nullptr; },
         [currency](auto* w) { return Text(currency(w)->cardTitle) + " " + Text(currency(w)->cardBody); }, "Max energy +5"},
        {Reward("EnergyRefill", "", "1"), [currency](auto* w) { return currency(w) && currency(w)->shownCurrency() == Zeph::CurrencyType::Energy; },
         currencyBody, "30"},
        {Reward("PVPEnergyRefill", "", "1"),
         [currency](auto* w) { return currency(w) && currency(w)->shownCurrency() == Zeph::CurrencyType::PVPEnergy; }, currencyBody, ""},
        {Reward("DeckSlot", "", "3"), [](auto* w) { return dynamic_cast<Zeph::DeckSlotCardUI*>(w) != nullptr; },
         [](auto* w) { return Text(dynamic_cast<Zeph::DeckSlotCardUI*>(w)->amountLabel); }, "x3"},
        {Reward("ParagonShard", "par_whiskerton", "5"), [](auto* w) { return dynamic_cast<Zeph::ParagonShardCardUI*>(w) != nullptr; },
         [](auto* w) { return Text(dynamic_cast<Zeph::ParagonShardCardUI*>(w)->amountLabel); }, "x5"},
        {Reward("Paragon", "par_whiskerton", "1"), [](auto* w) { return dynamic_cast<Zeph::ParagonCardUI*>(w) != nullptr; },
         [](auto* w) { return Text(dynamic_cast<Zeph::ParagonCardUI*>(w)->titleLabel); }, "Paragon"},
        {Reward("ParagonSkin", "par_whiskerton", "1"), [](auto* w) { return dynamic_cast<Zeph::ParagonCardUI*>(w) != nullptr; },
         [](auto* w) { return Text(dynamic_cast<Zeph::ParagonCardUI*>(w)->titleLabel); }, "Paragon skin"},
        {Reward("GachaponFragment", "cards", "4"), [](auto* w) { return dynamic_cast<Zeph::GachaponFragmentCardUI*>(w) != nullptr; },
         [](auto* w) { return Text(dynamic_cast<Zeph::GachaponFragmentCardUI*>(w)->quantityLabel); }, "x4"},
        {Reward("Card", "kit04", "1"), [](auto* w) { return dynamic_cast<CardUI*>(w) != nullptr; }, [](auto*) { return std::string(); }, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reward.Category + " " + c.reward.Item);
        RewardCardFactory factory;
        const auto cards = Build(factory, {c.reward});
        ASSERT_EQ(cards.size(), 1u);
        auto* card = cards[0];
        EXPECT_TRUE(c.kind(card));
        if (!c.expected.empty()) {
            EXPECT_EQ(c.text(card), c.expected);
        }
        // The way back depends on this: ReturnRewardCardToPool gets just the card, so the pool has
        // to be found from the reward it was initialized with. Changing that reward could send the
        // card to a wrong pool.
        EXPECT_EQ(card->rewardInitializedWith().Category, c.reward.Category) << "the card remembers its reward, to find its pool";
        EXPECT_NE(card->pointerBehaviour(), nullptr) << "the card takes taps";
        EXPECT_TRUE(card->sceneObject()->activeSelf());
        RewardCardFactory::ReturnRewardCardToPool(card);
        // The card can still be read after its return, because going back to the pool deactivates
        // the object and does not destroy it.
        EXPECT_FALSE(card->sceneObject()->activeSelf()) << "the card went back to its pool";
        // Popping must give this very object. The loop does not put it back afterwards, so later
        // cases that share the pool cannot receive it.
        EXPECT_EQ(RewardCardFactory::GetPrefabPoolForReward(c.reward)->PopObject(), card->sceneObject()) << "and comes out of it again";
    }
}

TEST_F(RewardCardTest, TheCurrencyCardShowsOnlyTheEntryOfItsCurrency) {
    RewardCardFactory factory;
    // The first reward names a known currency and the second an unknown one, which still gets a
    // card instead of being counted as failed.
    const auto cards = Build(factory, {Reward("Currency", "Hard", "2"), Reward("Currency", "NoSuchCurrency", "4")});
    ASSERT_EQ(cards.size(), 2u);
    for (std::size_t i = 0; i < cards.size(); ++i) {
        auto* card = dynamic_cast<Zeph::CurrencyCardUI*>(cards[i]);
        ASSERT_NE(card, nullptr);
        const auto shown = i == 0 ? Zeph::CurrencyType::Hard : Zeph::CurrencyType::Soft;   // a name that is no currency reads as Soft
        // Without entries the loop below would check nothing and the test would pass for the wrong
        // reason.
        ASSERT_FALSE(card->currencyEntries.empty());
        // Looks at every entry, so it catches both a missing picture and one left on for another
        // currency.
        for (const auto& [type, root] : card->currencyEntries) EXPECT_EQ(root.Get()->activeSelf(), type == shown);
    }
}

TEST_F(RewardCardTest, CardsReadyAfterTheirFactoryHasGoneGoBackToTheirPools) {
    // Declared outside the inner block because the callback holds a reference to it, and the
    // frames run after the factory is gone must still find it valid.
    std::vector<AbstractRewardCardUI*> cards;
    {
        // The first of the three cards is built during the call; the other two are still due when
        // the block ends and destroys the factory.
        RewardCardFactory factory;
        factory.shouldMergeSimilarRewards = false;
        factory.ConstructMultipleRewardCards({Reward("DeckSlot", "", "1"), Reward("DeckSlot", "", "2"), Reward("DeckSlot", "", "3")},
                                             [&cards](AbstractRewardCardUI& card) { cards.push_back(&card); });
    }
    RunFrames(5);
    // Five frames would have been enough for the remaining two cards at one per frame, so a count
    // of 1 shows that the callback was not called again.
    EXPECT_EQ(cards.size(), 1u) << "the batch stops with its factory";
    // The card already handed over must not be taken back by the factory's end, since the caller
    // may still be showing it. Returning it stays the caller's task.
    EXPECT_EQ(Zeph::DeckSlotCardPool::Get()->itemsInPool(), 0) << "the first card belongs to the caller";
}

}  // namespace
}  // namespace RewardsTests
