// Gachapon pulls through the reward manager: the rule set, guaranteed pulls, the cross-pull
// cycle, finite boxes, the game's paragon rules and the last-pull bookkeeping.
#include "rewards/gachapon/GachaRules.h"
#include "rules/gachapon/VuGachaponPuller.h"
#include "tests/rewards/RewardsTestSupport.h"

using namespace RewardsTests;
using namespace Pemble::Unity::Gachapon;
using Zeph::RewardManager;

namespace {

// Runs gachapon pulls mostly by awarding "GachaponPull" rewards, whose item is the pool id and
// whose value is the number of draws, and then reads the manager's last pull and the player's
// wallet. Items reduces such a pull to its item names for comparison. Where a random draw would
// hide the effect, a test builds a puller and applies single rules to entries or pools directly,
// checking the resulting weights. The profile carries state between awards, such as pull counters
// and owned paragons, so the order of steps inside a test matters.
std::vector<std::string> Items(const std::vector<VuReward>& rewards) {
    std::vector<std::string> items;
    for (const auto& reward : rewards) items.push_back(reward.Item);
    return items;
}

// Counts by run-time type. The cast yields null for an unrelated rule, and the comparison then
// adds 0; a rule derived from R counts as well.
template <class R>
int CountRules(const RewardManager::GachaponRules& rules) {
    int n = 0;
    for (const auto& rule : rules) n += std::dynamic_pointer_cast<R>(rule) != nullptr;
    return n;
}

}  // namespace

TEST_F(RewardsTest, RuleSetsForPullsAndPredictions) {
    struct Case {
        const char* pool;
        bool pulling;
        int finite, randomizer, noDuplicates, reduceRepeats, stride, nonConsecutive;
    };
    // The columns follow the struct. The randomizer, duplicate and repeat rules belong to real
    // pulls, while the finite rule is needed for predictions too, as both must respect what is
    // left in the box. "consecutive" gets two stride rules, one for each pool it switches to.
    const Case cases[] = {
        {"soft", false, 0, 0, 0, 0, 0, 0},        {"soft", true, 0, 1, 1, 1, 0, 0},
        {"finite", false, 1, 0, 0, 0, 0, 0},      {"finite", true, 1, 1, 1, 1, 0, 0},
        {"consecutive", true, 0, 1, 1, 1, 2, 0},  {"consecutive", false, 0, 0, 0, 0, 0, 0},
        {"nonconsecutive", true, 0, 1, 1, 1, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pool) + (c.pulling ? " pull" : " prediction"));
        const auto rules = RewardManager::ConstructGachaponRules(gachapon->GetGachaponPool(HashedString(c.pool)), c.pulling);
        // The three paragon rules are present for pulls and predictions alike; the rule against
        // illegal cards is in neither set.
        EXPECT_EQ(CountRules<Zeph::GachaRuleOwnedParagonsAltWeight>(rules), 1);
        EXPECT_EQ(CountRules<Zeph::GachaRuleMustOwnParagonsForShards>(rules), 1);
        EXPECT_EQ(CountRules<Zeph::GachaRuleIgnoreMaxLevelParagons>(rules), 1);
        EXPECT_EQ(CountRules<Zeph::GachaRuleNoIllegalCards>(rules), 0);
        EXPECT_EQ(CountRules<VuGachaRuleFinitePool>(rules), c.finite);
        EXPECT_EQ(CountRules<VuGachaRuleCustomRandomizer>(rules), c.randomizer);
        EXPECT_EQ(CountRules<VuGachaRuleNoDuplicates>(rules), c.noDuplicates);
        EXPECT_EQ(CountRules<VuGachaRuleEntryReduceRepeats>(rules), c.reduceRepeats);
        EXPECT_EQ(CountRules<VuGachaRulePoolVariantForStride>(rules), c.stride);
        EXPECT_EQ(CountRules<Zeph::GachaRuleNonConsequetiveVariant>(rules), c.nonConsecutive);
    }
    // A finite rule among the extra rules is not added twice.
    const RewardManager::GachaponRules extra{std::make_shared<VuGachaRuleFinitePool>()};
    // The finite pool would bring its own finite rule, so without the check for one among the
    // extras the count would be 2.
    EXPECT_EQ(CountRules<VuGachaRuleFinitePool>(RewardManager::ConstructGachaponRules(gachapon->GetGachaponPool(HashedString("finite")), false, &extra)), 1);
}

TEST_F(RewardsTest, GuaranteedPullsSwitchPoolsWithinOnePull) {
    manager->Award(Reward("GachaponPull", "consecutive", "10"));
    ASSERT_TRUE(manager->lastGachaponPull);
    // The variant is chosen per draw and not once per award: draws 1 to 5 come from the base pool,
    // 6 to 9 give "Hard" and the tenth "Upgrade". With one unit per draw the wallet shows the same
    // 5, 4 and 1.
    const std::vector<std::string> expected = {"Soft", "Soft", "Soft", "Soft", "Soft", "Hard", "Hard", "Hard", "Hard", "Upgrade"};
    EXPECT_EQ(Items(*manager->lastGachaponPull), expected);
    EXPECT_EQ(profile->SoftCurrency(), 5);
    EXPECT_EQ(profile->HardCurrency(), 4);
    EXPECT_EQ(profile->UpgradeCurrency(), 1);
}

TEST_F(RewardsTest, NonConsecutiveCycleCountsAcrossPulls) {
    EXPECT_EQ(RewardManager::GetNonConsequetivePullStride(*gachapon->GetGachaponPool(HashedString("nonconsecutive"))), 10);
    // -1 marks a pool that has no such cycle.
    EXPECT_EQ(RewardManager::GetNonConsequetivePullStride(*gachapon->GetGachaponPool(HashedString("soft"))), -1);
    // Starts just short of the variant. At count 8 the draw is still normal and leaves 9; at 9 the
    // variant is drawn and the count returns to 0; at 0 the cycle begins again and leaves 1.
    profile->SetNumberOfNormalGachaponPulls("nonconsecutive", 8);
    struct Step {
        const char* drawn;
        int countAfter;
    };
    // Three separate awards of one draw each, so the position in the cycle has to come from the
    // profile and not from the index within a pull.
    for (const Step& step : {Step{"Soft", 9}, Step{"Hard", 0}, Step{"Soft", 1}}) {
        manager->Award(Reward("GachaponPull", "nonconsecutive", "1"));
        ASSERT_TRUE(manager->lastGachaponPull);
        EXPECT_EQ(Items(*manager->lastGachaponPull), std::vector<std::string>{step.drawn});
        EXPECT_EQ(profile->GetNumberOfNormalGachaponPulls("nonconsecutive"), step.countAfter);
    }
    // A prediction always shows the variant.
    const auto pool = gachapon->GetGachaponPool(HashedString("nonconsecutive"));
    // The count is 1 at this point, where a real pull would give "Soft"; the prediction shows
    // "Hard" all the same.
    const auto options = gachapon->PredictGachaponOptions(pool, 1, RewardManager::ConstructGachaponRulesForConsequetivePulls(pool, false));
    ASSERT_EQ(options.size(), 1u);
    EXPECT_EQ(options[0].GetRewards().front().Item, "Hard");
}

TEST_F(RewardsTest, NonConsecutiveRuleWithAStrideOfZeroDoesNotDivide) {
    const auto pool = gachapon->GetGachaponPool(HashedString("nonconsecutive"));
    // The 0 is the stride and the 5 the position. An integer remainder by 0 is undefined in C++,
    // so the rule has to decide from the position alone and still name the variant pool.
    Zeph::GachaRuleNonConsequetiveVariant rule(true, -3, 3, 0, 5, HashedString("NonConsequetivePull_9_10"));
    VuGachaponPuller puller(gachapon->settings(), pool, 1, {});
    const auto named = rule.ApplyRule(puller, *pool);   // position 5 is past the normal pulls
    ASSERT_TRUE(named);
    EXPECT_EQ(named->id, "hard");
}

TEST_F(RewardsTest, CardEntriesNeverRepeatWithinAPull) {
    manager->Award(Reward("GachaponPull", "cards", "5"));
    ASSERT_TRUE(manager->lastGachaponPull);
    auto items = Items(*manager->lastGachaponPull);
    // The order of the draws is random, only the set is fixed; sorting makes the comparison
    // independent of the order. A repeated card would push one of the five names out.
    std::sort(items.begin(), items.end());
    EXPECT_EQ(items, (std::vector<std::string>{"kit01", "kit04", "kit06", "kit08", "kit09"}));
    // The reason is attached to the pulled rewards themselves, so later code can tell where a card
    // came from.
    for (const auto& reward : *manager->lastGachaponPull) EXPECT_EQ(reward.GetMetaData("reason"), std::optional<std::string>("Gachapon"));
    // Marking the reason leaves the pool's shared records as they were.
    for (const auto& entry : *gachapon->GetGachaponCollection(HashedString("cardsC"))) {
        EXPECT_FALSE(entry.GetRewards().front().GetMetaData("reason").has_value());
    }
    manager->Award(Reward("GachaponPull", "soft", "3"));
    // A pull of three from a pool with one currency entry gives it three times: the ban on
    // duplicates within a pull does not reach currencies.
    EXPECT_EQ(Items(*manager->lastGachaponPull), (std::vector<std::string>{"Soft", "Soft", "Soft"}));
}

TEST_F(RewardsTest, PullBudgetsAndThePacksOpenedStatistic) {
    auto stats = Pemble::Core::VuStatManager::GetOrConstruct();
    // The session has to be open before the first pull for the statistic to count it.
    stats->BeginSession("lifetime", true);
    struct Case {
        const char* value;
        std::size_t pulled;
        bool logged;
    };
    // Zero, a negative number and text that is no number all fall back to one draw with a log
    // message; a usable value passes without one.
    for (const Case& c : {Case{"0", 1, true}, Case{"-4", 1, true}, Case{"NaN", 1, true}, Case{"3", 3, false}}) {
        SCOPED_TRACE(c.value);
        logged->Clear();
        // Holding the old list keeps it alive, so the new one cannot land on the same address and
        // the pointer comparison below means what it says.
        const auto before = manager->lastGachaponPull;
        manager->Award(Reward("GachaponPull", "soft", c.value));
        ASSERT_TRUE(manager->lastGachaponPull);
        EXPECT_NE(manager->lastGachaponPull, before);   // a new list for every pull
        EXPECT_EQ(manager->lastGachaponPull->size(), c.pulled);
        EXPECT_EQ(Logged("is not valid, using <b>1</b> instead"), c.logged);
    }
    // The statistic counts draws, not awards: four awards make 6.
    EXPECT_EQ(stats->GetStat("lifetime", "PacksOpened", -1), 6);   // 1 + 1 + 1 + 3
}

TEST_F(RewardsTest, UnknownPoolForgetsTheLastPull) {
    manager->Award(Reward("GachaponPull", "soft", "1"));
    ASSERT_TRUE(manager->lastUsedGachaponPool);
    manager->Award(Reward("GachaponPull", "nope", "1"));
    // An unknown pool clears both the list and the pool, so the results of the earlier pull cannot
    // be taken for this one's.
    EXPECT_FALSE(manager->lastGachaponPull);
    EXPECT_FALSE(manager->lastUsedGachaponPool);
}

TEST_F(RewardsTest, AFinishedFiniteBoxIsRefilled) {
    // The box holds two entries, and two pulls empty it. The draw order is random, but one "Soft"
    // out of two units means that the other was "Hard".
    manager->Award(Reward("GachaponPull", "finite", "1"));
    manager->Award(Reward("GachaponPull", "finite", "1"));
    auto drawn = Items(*manager->lastGachaponPull);
    EXPECT_EQ(profile->SoftCurrency() + profile->HardCurrency(), 2);
    EXPECT_EQ(profile->SoftCurrency(), 1);   // both entries were drawn once before the refill
    // The second pull finished the box, and the record of drawn entries was cleared along with it;
    // otherwise the third pull would find nothing left to draw.
    EXPECT_TRUE(gachapon->pulledFiniteGUIDs()->empty());
    manager->Award(Reward("GachaponPull", "finite", "1"));
    EXPECT_EQ(manager->lastGachaponPull->size(), 1u);
}

TEST_F(RewardsTest, ParagonRulesStrikeShardsThatCannotBeUsed) {
    // Set before the rules run, since they read the level and the ownership from the profile.
    profile->SetParagonLevel("par_whiskerton", 5);   // the top of its five shard levels
    const auto pool = gachapon->GetGachaponPool(HashedString("shards"));
    for (bool pulling : {false, true}) {
        SCOPED_TRACE(pulling);
        VuGachaponPuller puller(gachapon->settings(), pool, 1, {});
        std::map<std::string, double> weights;
        for (const auto& entry : *gachapon->GetGachaponCollection(HashedString("shardsC"))) {
            // Works on a copy, because the collection's entries are shared and the second round of
            // the loop has to start from the original weights.
            VuGachaponEntry working = entry;
            for (const auto& rule : RewardManager::ConstructGachaponRules(pool, pulling)) {
                // Rules of other kinds, such as those that pick a pool variant, cast to null and
                // are passed over. The rest form a chain in which each takes the entry left by the
                // one before, so a weight struck to 0 has to stay 0 through the later rules.
                if (auto mutating = std::dynamic_pointer_cast<VuGachaponEntryMutatingRule>(rule)) {
                    working = mutating->ApplyRule(puller, *pool, working);
                }
            }
            weights[working.GetRewards().front().Item] = working.randomWeight;
        }
        EXPECT_EQ(weights["par_whiskerton"], 0);   // already max level
        EXPECT_EQ(weights["par_shade"], 0);        // must be owned first
        EXPECT_EQ(weights["par_unknown"], 0);      // no such paragon
        // The counter-example: a usable shard keeps its weight through the whole chain.
        EXPECT_GT(weights["par_tempest"], 0);
    }
    // Owning the paragon lifts the restriction: the same shard that was struck above now passes
    // the rule with its weight unchanged.
    profile->UnlockParagon("par_shade");
    VuGachaponPuller puller(gachapon->settings(), pool, 1, {});
    Zeph::GachaRuleMustOwnParagonsForShards rule;
    VuGachaponEntry shade = (*gachapon->GetGachaponCollection(HashedString("shardsC")))[1];
    // A known weight other than 0 makes "left alone" distinguishable from "struck".
    shade.randomWeight = 1;
    EXPECT_EQ(rule.ApplyRule(puller, *pool, shade).randomWeight, 1);
}

TEST_F(RewardsTest, EntryRulesTable) {
    const auto pool = gachapon->GetGachaponPool(HashedString("cards"));
    VuGachaponPuller puller(gachapon->settings(), pool, 1, {});
    // The weight and the reference weight are set separately, so an entry can look as if earlier
    // rules had already scaled it. The guid is the same throughout, as the rules are applied to
    // one entry at a time.
    auto entryOf = [](VuReward reward, double weight, double reference, nlohmann::json metadata = nlohmann::json::object()) {
        VuGachaponEntry entry(VuGachaponEntry::ConstructGuid(HashedString("x"), 0), 1, reference);
        entry.randomWeight = weight;
        entry.SetRewards({std::move(reward)});
        entry.SetMetadata(std::move(metadata));
        return entry;
    };
    // The alternative weight depends on this purchase record, which is why "par_tempest" gets it
    // below and "par_shade" keeps its 4.
    profile->paragonsObtainedFromIAP.insert("par_tempest");
    struct Case {
        const char* name;
        std::shared_ptr<VuGachaponEntryMutatingRule> rule;
        VuGachaponEntry entry;
        double weight;
    };
    // The alternative weight keeps the scaling already applied: 10 * 4 / 2 = 20. With a reference
    // of 0 there is no ratio to form and the plain 10 is used. For cards the value is the level:
    // "kit01" has a level 4 but no level 5. Matching compares the value as well, so level 1 does
    // not match level 0.
    const Case cases[] = {
        {"alt weight for a bought paragon", std::make_shared<Zeph::GachaRuleOwnedParagonsAltWeight>(),
         entryOf(Reward("ParagonShard", "par_tempest", "1"), 4, 2, {{"ParagonOwnedAltWeight", 10}}), 20},
        {"alt weight with a reference weight of 0", std::make_shared<Zeph::GachaRuleOwnedParagonsAltWeight>(),
         entryOf(Reward("ParagonShard", "par_tempest", "1"), 4, 0, {{"ParagonOwnedAltWeight", 10}}), 10},
        {"no alt weight for a paragon not bought", std::make_shared<Zeph::GachaRuleOwnedParagonsAltWeight>(),
         entryOf(Reward("ParagonShard", "par_shade", "1"), 4, 2, {{"ParagonOwnedAltWeight", 10}}), 4},
        {"legal card", std::make_shared<Zeph::GachaRuleNoIllegalCards>(), entryOf(Reward("Card", "kit01", "4"), 3, 3), 3},
        {"card without that level", std::make_shared<Zeph::GachaRuleNoIllegalCards>(), entryOf(Reward("Card", "kit01", "5"), 3, 3), 0},
        {"unknown card", std::make_shared<Zeph::GachaRuleNoIllegalCards>(), entryOf(Reward("Card", "nope", "0"), 3, 3), 0},
        {"matching reward", std::make_shared<Zeph::GachaRuleMustMatchReward>(Reward("Card", "kit01", "0")),
         entryOf(Reward("Card", "kit01", "0"), 3, 3), 3},
        {"other reward", std::make_shared<Zeph::GachaRuleMustMatchReward>(Reward("Card", "kit01", "0")),
         entryOf(Reward("Card", "kit01", "1"), 3, 3), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(c.rule->ApplyRule(puller, *pool, c.entry).randomWeight, c.weight);
    }
}

TEST_F(RewardsTest, RecentlyPulledEntriesAreWeightedDownByTheTuningList) {
    // The override must be in place before the fixture loads, so the fixture is taken down and set
    // up again by hand. The list holds one factor, 0.0, for the most recent entry.
    tuningOverrides["recentlyPulledModifiers"] = "[0.0]";
    TearDown();
    SetUp();
    manager->Award(Reward("GachaponPull", "soft", "1"));
    EXPECT_EQ(manager->lastGachaponPull->size(), 1u);
    // The pool's one entry is the newest of the history, so its weight is 0 in the next real pull.
    manager->Award(Reward("GachaponPull", "soft", "1"));
    // With its weight at 0 the single entry cannot be drawn: the second pull yields an empty list,
    // not a null one, and grants nothing, so the wallet stays at 1.
    EXPECT_TRUE(manager->lastGachaponPull->empty());
    EXPECT_EQ(profile->SoftCurrency(), 1);
}

TEST_F(RewardsTest, APullWithoutAPullerLeavesTheLastPullAsItWas) {
    Pemble::Unity::Gachapon::GachaponSystemSettings settings;
    // No puller is registered under this name, so the pool is found but the pull cannot be carried
    // out.
    settings.defaultPullerType = "NoSuchPuller";
    gachapon->SetSettings(settings);
    // Leaves one card instance in the manager's record, which must survive the failed pull as
    // well.
    manager->Award(Reward("Card", "kit01", "0"));
    const auto previous = std::make_shared<RewardManager::Rewards>(RewardManager::Rewards{Reward("Currency", "Soft", "1")});
    const auto previousPool = gachapon->GetGachaponPool(HashedString("soft"));
    // Set by hand so that the checks can compare pointers: the same list and the same pool must
    // still be there, not equal copies. An unknown pool, in contrast, clears both.
    manager->lastGachaponPull = previous;
    manager->lastUsedGachaponPool = previousPool;
    std::optional<RewardManager::CardList> cards;
    EXPECT_NO_THROW(manager->Award(Reward("GachaponPull", "cards", "3"), cards));
    // The caller's card list stays unset, which differs from a pull that ran and brought no cards.
    EXPECT_FALSE(cards);
    EXPECT_EQ(manager->lastGachaponPull, previous);
    EXPECT_EQ(manager->lastGachaponPull->size(), 1u);
    EXPECT_EQ(manager->lastUsedGachaponPool, previousPool);
    EXPECT_EQ(manager->lastGachaponCardInstances->size(), 1u);
    EXPECT_TRUE(Logged("could not be pulled"));
}
