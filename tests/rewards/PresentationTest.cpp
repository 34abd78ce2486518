// Reveal requests, the held-back wallet display, ordering and merging of rewards for display.
#include "rewards/RewardSeams.h"
#include "tests/rewards/RewardsTestSupport.h"

using namespace RewardsTests;
using Zeph::CurrencyType;
using Zeph::RewardManager;

namespace {

// Checks what the player gets to see of rewards: which ones a reveal shows and in which box, in
// what order, merged how, and how much the wallet display holds back meanwhile. The static
// functions of the reward manager do the work, but a reveal takes the contents of a pull from the
// manager's last one, so the award has to come first. Held-back amounts live in the profile and
// are tied to the life of the request that caused them. Describe turns rewards into short texts
// for comparison.
std::vector<std::string> Describe(const std::vector<VuReward>& rewards) {
    std::vector<std::string> out;
    for (const auto& reward : rewards) out.push_back(reward.Category + ":" + reward.Item);
    return out;
}

// Takes ownership of requests and never spawns them, so destroying the queue is the same as
// dropping what it holds.
struct FakeQueue : Zeph::IRewardPopupQueue {
    std::vector<Zeph::RewardPresentationRequest> queued;
    void Enqueue(Zeph::RewardPresentationRequest request) override { queued.push_back(std::move(request)); }
};

}  // namespace

TEST_F(RewardsTest, ARevealShowsThePulledRewardsInPlaceOfThePull) {
    const std::vector<VuReward> granted = {Reward("Currency", "Soft", "100"), Reward("GachaponPull", "cards", "3")};
    // Awarding fills the last pull, from which the reveal takes the cards.
    for (const auto& reward : granted) manager->Award(reward);
    const auto data = RewardManager::ConstructGachaponRewardAnimation(&granted, true, false);
    // One currency plus three cards: the "GachaponPull" reward itself is replaced by what it
    // yielded.
    ASSERT_EQ(data.rewards.size(), 4u);
    EXPECT_EQ(data.rewards[0].Item, "Soft");
    for (std::size_t i = 1; i < 4; ++i) EXPECT_EQ(data.rewards[i].Category, "Card");
    EXPECT_EQ(data.boxPrefabName, "box_cards");
    EXPECT_EQ(data.boxAssetBundleID, "cards_bundle");
    EXPECT_EQ(data.animName, "open_cards");
    EXPECT_FLOAT_EQ(data.rewardScale, 0.8f);
    EXPECT_TRUE(data.waitForTap);
    // The third argument was false and arrives inverted: it says whether the box opening is shown,
    // the field whether it is skipped.
    EXPECT_TRUE(data.skipBoxOpen);
}

TEST_F(RewardsTest, WithoutAPullTheDefaultOrThePvpBoxOpens) {
    manager->Award(Reward("GachaponPull", "cards", "1"));
    // Clearing resets the pool to null but leaves empty lists behind, so the lists can still be
    // read without a null check.
    RewardManager::ClearLast();
    EXPECT_FALSE(manager->lastUsedGachaponPool);
    EXPECT_TRUE(manager->lastGachaponPull->empty());
    EXPECT_TRUE(manager->lastGachaponCardInstances->empty());
    const std::vector<VuReward> rewards = {Reward("Currency", "Soft", "1"), Reward("GachaponPull", "cards", "1")};
    const auto standard = RewardManager::ConstructGachaponRewardAnimation(&rewards, false, true);
    // With no last pull to take its place, the pull reward drops out of the reveal.
    EXPECT_EQ(Describe(standard.rewards), std::vector<std::string>{"Currency:Soft"});
    EXPECT_EQ(standard.boxPrefabName, "box_default");
    EXPECT_EQ(standard.boxAssetBundleID, "boxes");
    EXPECT_EQ(standard.animName, "Box_Opening");
    EXPECT_FALSE(standard.waitForTap);
    EXPECT_FALSE(standard.skipBoxOpen);
    // The final argument asks for the PvP box: the three box names stay empty while the scale
    // remains the usual one.
    const auto pvp = RewardManager::ConstructGachaponRewardAnimation(&rewards, false, true, std::nullopt, {}, std::nullopt, true);
    EXPECT_TRUE(pvp.boxPrefabName.empty() && pvp.boxAssetBundleID.empty() && pvp.animName.empty());
    EXPECT_FLOAT_EQ(pvp.rewardScale, standard.rewardScale);

    const auto none = RewardManager::ConstructGachaponRewardAnimation(nullptr, false, true);
    EXPECT_TRUE(none.rewards.empty());
    EXPECT_TRUE(Logged("ConstructGachaponRewardAnimation called with no or null reward list"));
}

TEST_F(RewardsTest, DisplayOrder) {
    const std::vector<VuReward> rewards = {Reward("Currency", "Soft", "1"), Reward("Card", "kit01", "0"), Reward("Bonus", "b", "1"),
                                           Reward("Paragon", "par_tempest", "1"), Reward("Currency", "Hard", "1"),
                                           Reward("Currency", "fragment_cards", "1"), Reward("Currency", "Upgrade", "1")};
    // The "highest" priority is the smallest number: -100 for the bonus, then 0 for the paragon,
    // up to 905 for "Soft". "fragment_cards" comes after the wallet currencies.
    EXPECT_EQ(Describe(RewardManager::SortRewardsByHighestPriority(rewards)),
              (std::vector<std::string>{"Bonus:b", "Paragon:par_tempest", "Card:kit01", "Currency:Upgrade", "Currency:Hard",
                                        "Currency:Soft", "Currency:fragment_cards"}));
    struct Case {
        VuReward reward;
        int priority;
    };
    // Currency names are matched without regard to case: "Soft" and "soft" both give 905.
    const Case cases[] = {{Reward("Paragon", "", ""), 0},          {Reward("Bonus", "", ""), -100},
                          {Reward("Currency", "Soft", ""), 905},   {Reward("Currency", "soft", ""), 905},
                          {Reward("Currency", "Energy", ""), 906}, {Reward("Currency", "PVP", ""), 899},
                          {Reward("Currency", "DeckSizeMaximum", ""), 900}};
    for (const Case& c : cases) EXPECT_EQ(RewardManager::GetRewardPriority(c.reward), c.priority) << c.reward.Item;
}

TEST_F(RewardsTest, MergeRules) {
    struct Case {
        VuReward lhs, rhs;
        bool standard, currencies;
    };
    // The last two columns are the standard rule and the currencies-only rule. Two equal cards
    // stay apart under both, so each can be shown. Paragon shards merge under the standard rule
    // alone. A value that is no number, the "x" of the last case, cannot be added and prevents the
    // merge.
    const Case cases[] = {
        {Reward("Currency", "Soft", "10"), Reward("Currency", "Soft", "5"), true, true},
        {Reward("Currency", "Soft", "10"), Reward("Currency", "Hard", "5"), false, false},
        {Reward("Card", "kit01", "0"), Reward("Card", "kit01", "0"), false, false},
        {Reward("ParagonShard", "par_tempest", "1"), Reward("ParagonShard", "par_tempest", "2"), true, false},
        {Reward("InventoryItem", "potion", "1"), Reward("InventoryItem", "potion", "x"), false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RewardManager::CanMergeStandardFunctor(c.lhs, c.rhs), c.standard) << c.lhs.Category;
        EXPECT_EQ(RewardManager::MergeOnlyCurrenciesFunctor(c.lhs, c.rhs), c.currencies) << c.lhs.Category;
    }
    const auto merged = manager->MergeRewards({Reward("Currency", "Soft", "10"), Reward("Card", "kit01", "0"), Reward("Currency", "Soft", "5")},
                                              &RewardManager::CanMergeStandardFunctor);
    // The two "Soft" rewards merge although a card lies between them; the sum 10 + 5 = 15 takes
    // the place of the first.
    EXPECT_EQ(merged.size(), 2u);
    EXPECT_EQ(merged[0].Value, "15");
}

TEST_F(RewardsTest, ImportantRewardsFollowTheTuningList) {
    // One card on the list is enough, whatever else comes with it.
    EXPECT_TRUE(RewardManager::ContainsImportantRewards({Reward("Currency", "Soft", "1"), Reward("Card", "kit01", "0")}));
    EXPECT_FALSE(RewardManager::ContainsImportantRewards({Reward("Currency", "Soft", "1")}));
    EXPECT_FALSE(RewardManager::ContainsImportantRewards({}));
}

TEST_F(RewardsTest, CurrenciesOfRewardsForTheWalletDisplay) {
    // A refill is worth the energy maximum, so this value becomes the 20 expected below.
    profile->SecureWallet->Set(CurrencyType::MaxEnergy, 20);
    const auto currencies = RewardManager::GetCurrenciesInRewards(
        {Reward("Currency", "soft", "100"), Reward("EnergyRefill", "", "1"), Reward("Currency", "fragment_cards", "5"),
         Reward("Currency", "Hard", "-3"), Reward("Card", "kit01", "0")});
    // Three rewards drop out: "fragment_cards" is no wallet currency, -3 is no gain and a card is
    // no currency. Lower-case "soft" is still recognised.
    const std::vector<std::pair<CurrencyType, double>> expected = {{CurrencyType::Soft, 100}, {CurrencyType::Energy, 20}};
    EXPECT_EQ(currencies, expected);
}

TEST_F(RewardsTest, HeldBackWalletAmountsAreReleasedWhenTheRequestIsDropped) {
    const std::vector<VuReward> rewards = {Reward("Currency", "Soft", "100")};
    auto shown = [this] { return profile->delayedCurrenciesForWalletWidget.Get(CurrencyType::Soft); };
    {
        FakeQueue queue;
        // Declared after the queue and so destroyed before it: the queue is uninstalled while it
        // still exists.
        const auto token = Zeph::RewardSeams::popupQueue().Install(queue);
        auto request = RewardManager::ConstructDelayedRewardsPopup(201, &rewards, true, true, std::nullopt, std::nullopt, {}, {}, 2,
                                                                   false, true);
        EXPECT_EQ(request.prototypeID, "ui_gacha_result_popup");
        EXPECT_EQ(request.priority, 201);
        EXPECT_EQ(request.subquestIndex, 2);
        // The amount is held back from the moment the request is built, before it is queued.
        EXPECT_EQ(shown(), 100);
        RewardManager::EnqueueRewardsPopup(std::move(request));
        // The request has been moved along by now; the emptied original must release nothing, or
        // the display would already be at 0.
        EXPECT_EQ(shown(), 100);   // queued: still held back
        const auto arguments = queue.queued[0].BuildArguments();
        EXPECT_EQ(arguments.GetParameter<int>("SUBQUEST_INDEX", 0), 2);
    }
    EXPECT_EQ(shown(), 0);   // the queue went away without spawning it

    // No queue at all: dropped at once.
    RewardManager::EnqueueRewardsPopup(
        RewardManager::ConstructDelayedRewardsPopup(0, &rewards, true, true, std::nullopt, std::nullopt, {}, {}, -1, false, true));
    EXPECT_EQ(shown(), 0);

    // Never spawned because no UI exists: released too.
    auto request = RewardManager::ConstructDelayedRewardsPopup(0, &rewards, true, true, std::nullopt, std::nullopt, {}, {}, -1, false, true);
    EXPECT_EQ(shown(), 100);
    // A failed spawn releases the amount itself: the request object is still in scope when the
    // next line reads 0.
    EXPECT_FALSE(request.Spawn());
    EXPECT_EQ(shown(), 0);
    EXPECT_FALSE(RewardManager::PresentRewards(&rewards, true, true, std::nullopt, {}, std::nullopt, true));
    EXPECT_EQ(shown(), 0);
}

TEST_F(RewardsTest, RequestsOrderBySmallestPriorityThenQueueOrder) {
    const auto a = RewardManager::ConstructDelayedRewardsPopup(202, nullptr, false, false);
    const auto b = RewardManager::ConstructDelayedRewardsPopup(201, nullptr, false, false);
    const auto c = RewardManager::ConstructDelayedRewardsPopup(202, nullptr, false, false);
    // A negative result means "comes first": 201 goes before 202.
    EXPECT_LT(b.CompareTo(a), 0);
    // On equal priority the request built earlier comes first, which keeps the order stable;
    // compared with itself a request gives 0.
    EXPECT_LT(a.CompareTo(c), 0);
    EXPECT_GT(c.CompareTo(a), 0);
    EXPECT_EQ(a.CompareTo(a), 0);
}

TEST_F(RewardsTest, AfterARestartTheWalletDisplayShowsTheTrueBalance) {
    const std::vector<VuReward> rewards = {Reward("Currency", "Soft", "100")};
    // The amount stays held back for as long as this object lives.
    auto hold = RewardManager::DelayAddingCurrenciesFromRewardsToWalletUI(rewards);
    EXPECT_EQ(profile->delayedCurrenciesForWalletWidget.Get(CurrencyType::Soft), 100);
    // The game restarts: a new profile loads while the old reveal request is still around.
    profile.reset();
    // The test's own reference went first; dropping the singleton and flushing the released ones
    // then makes room for a really new profile.
    Zeph::PlayerInfo::Dump();
    Hexling::Core::VuSingletonUtility::FlushReleased();
    profile = Zeph::PlayerInfo::Create();
    Hexling::Core::Serialization::VuLoadingContext empty(
        std::make_shared<Hexling::Core::Serialization::VuSaveDatabase>(nlohmann::json::object()));
    profile->Load(empty);
    const std::vector<VuReward> newReveal = {Reward("Currency", "Soft", "30")};
    const auto newHold = RewardManager::DelayAddingCurrenciesFromRewardsToWalletUI(newReveal);
    // The hold remembers the profile it was taken from. Giving its 100 back to the new one would
    // leave 30 - 100 = -70 instead of 30.
    hold.reset();   // the old request goes: it gives back nothing to the new profile
    EXPECT_EQ(profile->delayedCurrenciesForWalletWidget.Get(CurrencyType::Soft), 30);
}

TEST_F(RewardsTest, APoolWithoutBoxKeysOpensTheDefaultBox) {
    const std::vector<VuReward> rewards = {Reward("GachaponPull", "soft", "1")};
    manager->Award(rewards[0]);
    const auto data = RewardManager::ConstructGachaponRewardAnimation(&rewards, false, true);
    // The pull's contents are still shown; just the box falls back to the defaults, with a scale
    // of 1.0 where "cards" sets 0.8.
    EXPECT_EQ(Describe(data.rewards), std::vector<std::string>{"Currency:Soft"});
    EXPECT_EQ(data.boxPrefabName, "box_default");
    EXPECT_EQ(data.boxAssetBundleID, "boxes");
    EXPECT_EQ(data.animName, "Box_Opening");
    EXPECT_FLOAT_EQ(data.rewardScale, 1.0f);
}
