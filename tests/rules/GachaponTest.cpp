/*
 * Checks weighted draws from pools of collections, the rules that change or limit them, and what
 * the system remembers between pulls. A puller gathers the entries of a pool's collections, lets
 * rules rewrite them, and picks one by its remaining weight. The system repeats such draws until
 * the budget is spent, nothing is left to offer, or the failed-pull limit is reached. Finite-pool
 * GUIDs and entry histories live in the system, so they outlast a single puller and affect later
 * pulls. The finite set exists only after a save has been loaded, even an empty one.
 */
#include "rules/gachapon/VuGachaponSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "core/json/VuUnityJsonSerializer.h"
#include "core/loader/VuSingletonUtility.h"
#include "core/math/Randomizers.h"
#include "persistence/save/VuLoadingContext.h"
#include "persistence/save/VuSavingContext.h"
#include "tests/rules/RulesTestSupport.h"
#include "tests/support/LogRecorder.h"

using namespace Pemble::Unity::Gachapon;
using Hexling::Core::Guid;
using Hexling::Core::HashedString;
using Hexling::Core::Math::MathOperator;
using Hexling::Core::Math::VuFixedResultRandomizer;
using Hexling::Core::Math::VuSystemRandomizer;
using Hexling::Core::Serialization::VuLoadingContext;
using Hexling::Core::Serialization::VuSavingContext;

namespace {

// The GUID is built from the collection name and the index, so an index must not repeat within a
// collection: two entries sharing both would count as the same one in the finite set and the
// histories.
VuGachaponEntry Entry(const char* collection, int index, double cost, double weight, const char* item) {
    VuGachaponEntry entry(VuGachaponEntry::ConstructGuid(HashedString(collection), index), cost, weight);
    entry.SetRewards({Hexling::Core::VuReward("Card", item, "1")});
    return entry;
}

// Collection weights are relative to each other within the pool. A variant links a name that rules
// refer to with a target such as "C", and an empty target leaves that name without a substitute.
VuGachaponPool Pool(std::string id, std::vector<std::pair<const char*, double>> collections,
                    std::vector<std::pair<const char*, const char*>> variants = {}) {
    VuGachaponPool pool;
    pool.id = std::move(id);
    for (auto& [c, w] : collections) pool.collections.emplace_back(HashedString(c), w);
    for (auto& [name, target] : variants) pool.variants.emplace_back(HashedString(name), target);
    return pool;
}

// A system with the A(3)/B(1) example data: A holds a1 (weight 1) and a2 (3), B holds b1 (5).
class GachaponTest : public ::testing::Test {
protected:
    // Configure() runs before SetSettings() so that an override's changes reach the system. The
    // pool "MISSING" deliberately names a collection "NOPE" that is not among the data, and "FREE"
    // holds an entry that costs nothing.
    void SetUp() override {
        system = VuGachaponSystem::Create();
        Configure(settings);
        system->SetSettings(settings);
        VuGachaponCollection a{HashedString("A"), {}, {Entry("A", 0, 1, 1, "a1"), Entry("A", 1, 1, 3, "a2")}};
        VuGachaponCollection b{HashedString("B"), {}, {Entry("B", 0, 1, 5, "b1")}};
        VuGachaponCollection c{HashedString("C"), {}, {Entry("C", 0, 1, 1, "c1"), Entry("C", 1, 1, 1, "c2")}};
        VuGachaponCollection free{HashedString("FREE"), {}, {Entry("FREE", 0, 0, 1, "free")}};
        system->SetData({Pool("AB", {{"A", 3}, {"B", 1}}, {{"variant", "C"}, {"empty", ""}}), Pool("C", {{"C", 1}}),
                         Pool("FREE", {{"FREE", 1}}), Pool("MISSING", {{"A", 1}, {"NOPE", 5}})},
                        {a, b, c, free});
    }
    void TearDown() override {
        VuGachaponSystem::Dump();
        Hexling::Core::VuSingletonUtility::FlushReleased();
    }
    virtual void Configure(GachaponSystemSettings&) {}

    std::shared_ptr<const VuGachaponPool> pool(const char* id) { return system->GetGachaponPool(HashedString(id)); }
    // An empty context is enough to create the finite GUID set; until Load() has run, the accessor
    // returns null.
    void LoadEmptySave() {
        VuLoadingContext context;
        system->Load(context);
    }
    // Reads the first reward of each entry, so an entry without rewards must not be passed in.
    static std::vector<std::string> Items(const std::vector<VuGachaponEntry>& entries) {
        std::vector<std::string> items;
        for (const auto& e : entries) items.push_back(e.GetRewards().front().Item);
        return items;
    }
    // The pull has to report success even when it draws nothing: the sold-out case comes through
    // here and expects an empty list, not a failure.
    std::vector<VuGachaponEntry> Pull(const char* poolId, double budget, const VuGachaponSystem::Rules& rules = {}) {
        std::optional<VuGachaponSystem::Rewards> rewards;
        std::optional<VuGachaponSystem::Entries> entries;
        EXPECT_TRUE(system->PullGachapon(pool(poolId), budget, rewards, entries, rules));
        return entries.value_or(VuGachaponSystem::Entries{});
    }

    RulesTest::ScopedSerializer serializer;
    TestSupport::LogRecorder logs;
    GachaponSystemSettings settings;
    std::shared_ptr<VuGachaponSystem> system;
};

}  // namespace

TEST_F(GachaponTest, ExampleWeightsAddUpTo10000) {
    const auto options = system->PredictGachaponOptions(pool("AB"), 1);
    ASSERT_EQ(options.size(), 3u);
    EXPECT_EQ(Items(options), (std::vector<std::string>{"a1", "a2", "b1"}));
    // Collections share 10000 by pool weight: A gets 3/4, or 7500, and B gets 2500. Within A the
    // weights 1 and 3 split 7500 into 1875 and 5625. As the only entry of B, b1 takes all 2500,
    // whatever its own weight of 5.
    EXPECT_DOUBLE_EQ(options[0].randomWeight, 1875);
    EXPECT_DOUBLE_EQ(options[1].randomWeight, 5625);
    EXPECT_DOUBLE_EQ(options[2].randomWeight, 2500);
}

TEST_F(GachaponTest, DrawBoundariesGiveEachOptionExactlyItsWeight) {
    // r is drawn from [0, total); option i owns [sum before i, sum through i).
    struct Case {
        double fraction;
        const char* item;
    };
    // The fraction is scaled by the total of 10000, so 0.1875 lands exactly on 1875, where a2
    // begins, and 0.75 on 7500, where b1 begins. A fraction of 1.0 lies past the last half-open
    // range and must still give the last option, not an empty result.
    const Case cases[] = {{0.0, "a1"},          {1874.999 / 10000, "a1"}, {0.1875, "a2"}, {7499.999 / 10000, "a2"},
                          {0.75, "b1"},         {0.9999, "b1"},           {1.0, "b1"}};
    for (const Case& c : cases) {
        VuGachaponPuller puller(system->settings(), pool("AB"), 1, {});
        VuFixedResultRandomizer fixed;
        fixed.valueDouble = c.fraction;
        const auto entry = puller.PullNext(&fixed);
        ASSERT_TRUE(entry) << c.fraction;
        EXPECT_EQ(entry->GetRewards().front().Item, c.item) << c.fraction;
    }
}

TEST_F(GachaponTest, SeededFrequenciesMatchTheWeights) {
    constexpr int kDraws = 200000;
    // A fixed seed makes the counts repeatable, so a failure here points to the draw logic and not
    // to chance.
    system->randomizer = std::make_shared<VuSystemRandomizer>(20261226u);
    std::map<std::string, int> counts;
    for (int i = 0; i < kDraws; ++i) {
        // A new puller with a budget of 1 makes each draw independent of the one before, and the
        // immutable rule keeps the draws out of the system's memory.
        VuGachaponPuller puller(system->settings(), pool("AB"), 1, {std::make_shared<VuGachaRuleImmutablePull>()});
        const auto entry = puller.PullNext(system->randomizer.get());
        ASSERT_TRUE(entry);
        ++counts[entry->GetRewards().front().Item];
    }
    const std::map<std::string, double> expected = {{"a1", 0.1875}, {"a2", 0.5625}, {"b1", 0.25}};
    for (const auto& [item, p] : expected) {
        // An item that was never drawn gets a count of 0 from the map lookup, so it fails the
        // comparison below as a share of 0.
        const double share = static_cast<double>(counts[item]) / kDraws;
        // Five standard deviations of a binomial share at this many draws.
        const double tolerance = 5 * std::sqrt(p * (1 - p) / kDraws);
        // For b1 the tolerance is 5 * sqrt(0.25 * 0.75 / 200000), about 0.0048, so its share must
        // lie between roughly 0.245 and 0.255.
        EXPECT_NEAR(share, p, tolerance) << item;
    }
}

// A draw value of 0 sits right at the start of a1's range. With its weight set to 0 that range is
// empty, so the draw must move on to a2; a comparison that accepted the boundary would hand out an
// entry with no chance.
TEST_F(GachaponTest, ZeroWeightIsNeverDrawnEvenAtTheFirstPosition) {
    struct ZeroFirst : VuGachaponEntryMutatingRule {
        VuGachaponEntry ApplyRule(VuGachaponPuller&, const VuGachaponPool&, VuGachaponEntry e) override {
            if (e.GetRewards().front().Item == "a1") e.randomWeight = 0;
            return e;
        }
    };
    VuFixedResultRandomizer fixed;
    fixed.valueDouble = 0.0;
    VuGachaponPuller puller(system->settings(), pool("AB"), 1, {std::make_shared<ZeroFirst>()});
    const auto entry = puller.PullNext(&fixed);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->GetRewards().front().Item, "a2");
}

TEST_F(GachaponTest, BudgetLimitsDrawsAndAffordability) {
    // Each entry in "AB" costs 1, so a budget of 3 pays for exactly three draws.
    EXPECT_EQ(Pull("AB", 3).size(), 3u);
    // An entry that costs 2 is not offered once only 1 remains.
    struct CostTwoForB : VuGachaponEntryMutatingRule {
        VuGachaponEntry ApplyRule(VuGachaponPuller&, const VuGachaponPool&, VuGachaponEntry e) override {
            if (e.GetRewards().front().Item == "b1") e.cost = 2;
            return e;
        }
    };
    // The cost is raised by a rule, so affordability has to be tested after the rules have run.
    // Tested on the authored cost of 1, b1 would still be offered.
    VuGachaponPuller puller(system->settings(), pool("AB"), 1, {std::make_shared<CostTwoForB>()});
    EXPECT_EQ(Items(puller.GetPullOptions()), (std::vector<std::string>{"a1", "a2"}));
}

// Pool "C" has two entries, so a third draw can only repeat one of them. Each rejected repeat
// counts as a failed attempt, and at the limit the pull ends with one unit of the budget unspent.
TEST_F(GachaponTest, NoDuplicatesEndsAfterTheFailedPullLimit) {
    const auto entries = Pull("C", 3, {std::make_shared<VuGachaRuleNoDuplicates>()});
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_NE(entries[0].guid, entries[1].guid);

    // Passing in our own puller leaves it readable afterwards, so the number of failed attempts
    // can be checked; the helper above returns only the entries.
    VuGachaponPuller puller(system->settings(), pool("C"), 3, {std::make_shared<VuGachaRuleNoDuplicates>()});
    std::vector<VuGachaponEntry> unused;
    VuGachaponSystem::Rewards rewards;
    system->PullGachaponWithCustomPuller(puller, rewards, unused);
    EXPECT_EQ(puller.failedPullAttempts, settings.maximumFailedPulls);
    EXPECT_EQ(rewards.size(), 2u);
}

TEST_F(GachaponTest, FreeEntriesStillEndThePull) {
    // Cost 0 never shrinks the budget; each such draw counts against the failed-pull limit.
    const auto entries = Pull("FREE", 1);
    // Unlike rejected repeats, these draws do deliver their entry, so the result is exactly as
    // long as the failed-pull limit.
    EXPECT_EQ(entries.size(), static_cast<std::size_t>(settings.maximumFailedPulls));
}

TEST_F(GachaponTest, FinitePoolsDrawEachEntryOnceAcrossPulls) {
    // Before the first save load there is no finite set: finite pulls draw freely, record nothing.
    EXPECT_EQ(Pull("C", 3, {std::make_shared<VuGachaRuleFinitePool>()}).size(), 3u);
    EXPECT_EQ(system->pulledFiniteGUIDs(), nullptr);

    LoadEmptySave();
    ASSERT_NE(system->pulledFiniteGUIDs(), nullptr);
    EXPECT_EQ(Pull("C", 1, {std::make_shared<VuGachaRuleFinitePool>()}).size(), 1u);
    EXPECT_EQ(Pull("C", 5, {std::make_shared<VuGachaRuleFinitePool>()}).size(), 1u);  // only the other one is left
    EXPECT_TRUE(Pull("C", 5, {std::make_shared<VuGachaRuleFinitePool>()}).empty());   // sold out
    // Two GUIDs, one for each entry of "C". The three draws made before the load left nothing
    // here, or the first pull after it would have had fewer entries to choose from.
    EXPECT_EQ(system->pulledFiniteGUIDs()->size(), 2u);
    // A refill removes the GUIDs again.
    system->pulledFiniteGUIDs()->clear();
    EXPECT_EQ(Pull("C", 2, {std::make_shared<VuGachaRuleFinitePool>()}).size(), 2u);
}

TEST_F(GachaponTest, ImmutablePullsAndPredictionsLeaveNoTrace) {
    LoadEmptySave();
    // Sizes above 0 switch both histories on, so a null history at the end means that nothing was
    // recorded, not that recording was off.
    settings.persistentHistorySize = 5;
    settings.temporaryHistorySize = 5;
    system->SetSettings(settings);
    Pull("C", 2, {std::make_shared<VuGachaRuleFinitePool>(), std::make_shared<VuGachaRuleImmutablePull>()});
    // No immutable rule is passed here: predicting alone must not mark entries as drawn, even with
    // the finite rule present.
    system->PredictGachaponOptions(pool("C"), 2, {std::make_shared<VuGachaRuleFinitePool>()});
    EXPECT_TRUE(system->pulledFiniteGUIDs()->empty());
    EXPECT_EQ(system->persistentEntryHistory(), nullptr);
    EXPECT_EQ(system->nonPersistentEntryHistory(), nullptr);
}

TEST_F(GachaponTest, HistoriesKeepTheNewestEntriesUpToTheirSizes) {
    struct Case {
        int persistent, temporary;
    };
    // A size of 0 means no history object at all, hence null instead of an empty list. Size 3
    // keeps D, C, B of the four draws, and size 100 keeps all four.
    for (const Case c : {Case{3, 0}, Case{0, 2}, Case{100, 1}}) {
        settings.persistentHistorySize = c.persistent;
        settings.temporaryHistorySize = c.temporary;
        // The histories belong to the system, so each case starts with a new one; otherwise
        // entries from the previous case would still be present.
        VuGachaponSystem::Dump();
        Hexling::Core::VuSingletonUtility::FlushReleased();
        system = VuGachaponSystem::Create();
        system->SetSettings(settings);
        std::vector<Guid> drawn;
        for (const char* item : {"A", "B", "C", "D"}) {
            // The number of entries drawn so far serves as the index, which gives each entry a
            // GUID of its own and makes the order checkable.
            const VuGachaponEntry entry = Entry("H", static_cast<int>(drawn.size()), 1, 1, item);
            system->AddPulledEntryToHistory(entry);
            drawn.push_back(entry.guid);
        }
        auto expect = [&](const VuGachaponSystem::History* history, int size) {
            if (size == 0) {
                EXPECT_EQ(history, nullptr);
                return;
            }
            ASSERT_NE(history, nullptr);
            const std::size_t n = std::min<std::size_t>(size, drawn.size());
            ASSERT_EQ(history->size(), n);
            // Position 0 is the newest entry: with four draws and i = 0 this compares with
            // drawn[3], which is D.
            for (std::size_t i = 0; i < n; ++i) EXPECT_EQ((*history)[i], drawn[drawn.size() - 1 - i]);
        };
        expect(system->persistentEntryHistory(), c.persistent);
        expect(system->nonPersistentEntryHistory(), c.temporary);
    }
}

// The multipliers are indexed by how recently an entry was drawn: 0 applies to the last draw and
// 0.5 to the one before. The rule acts on weights already scaled to 10000 and they are not scaled
// again, so b1 goes from 2500 to 1250 while a1 stays at 1875.
TEST_F(GachaponTest, ReduceRepeatsScalesByTheNewestOccurrence) {
    settings.persistentHistorySize = 10;
    system->SetSettings(settings);
    const auto& a = system->GetGachaponCollection(HashedString("A"));
    ASSERT_NE(a, nullptr);
    // History, newest first: a2, then b1, then a1 three draws ago.
    system->AddPulledEntryToHistory((*a)[0]);
    system->AddPulledEntryToHistory((*system->GetGachaponCollection(HashedString("B")))[0]);
    system->AddPulledEntryToHistory((*a)[1]);
    const auto options = system->PredictGachaponOptions(
        pool("AB"), 1, {std::make_shared<VuGachaRuleEntryReduceRepeats>(true, std::vector<double>{0, 0.5})});
    // a2 (drawn last) weight 0 -> not offered; b1 halved; a1 (beyond the list) unchanged.
    ASSERT_EQ(Items(options), (std::vector<std::string>{"a1", "b1"}));
    EXPECT_DOUBLE_EQ(options[0].randomWeight, 1875);
    EXPECT_DOUBLE_EQ(options[1].randomWeight, 1250);
}

TEST_F(GachaponTest, VariantRulesSubstituteByStrideAndBudget) {
    // With a start of 0 and a stride of 2, draws 0 and 1 come from "AB" itself and draws 2 and 3
    // from the variant.
    const auto stride = Pull("AB", 4, {std::make_shared<VuGachaRulePoolVariantForStride>(true, 0, 2, HashedString("variant"))});
    ASSERT_EQ(stride.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        // Only the items of collection "C" begin with 'c', so the first letter tells which pool
        // served the draw.
        const bool fromVariant = stride[i].GetRewards().front().Item[0] == 'c';
        EXPECT_EQ(fromVariant, i >= 2) << i;
    }
    // The budget is compared before each draw. It stands at 12, 11 and 10 for the first three,
    // which therefore use the variant; from 9 downwards the draws return to "AB".
    const auto budget = Pull("AB", 12,
                             {std::make_shared<VuGachaRulePoolVariantForBudget>(true, 0, 10, MathOperator::GreaterThanEqual,
                                                                                HashedString("variant"))});
    ASSERT_EQ(budget.size(), 12u);
    for (int i = 0; i < 12; ++i) {
        const bool fromVariant = budget[i].GetRewards().front().Item[0] == 'c';
        EXPECT_EQ(fromVariant, 12 - i >= 10) << i;  // remaining budget before draw i
    }
    // Odds displays (not actually pulling) always show the variant; a missing or empty one none.
    EXPECT_EQ(Items(system->PredictGachaponOptions(
                  pool("AB"), 1, {std::make_shared<VuGachaRulePoolVariantForStride>(false, 0, 99, HashedString("variant"))})),
              (std::vector<std::string>{"c1", "c2"}));
    // The three options are the pool's own a1, a2 and b1, because a variant with an empty target
    // replaces nothing.
    EXPECT_EQ(system->PredictGachaponOptions(
                  pool("AB"), 1, {std::make_shared<VuGachaRulePoolVariantForStride>(false, 0, 0, HashedString("empty"))})
                  .size(),
              3u);
}

TEST_F(GachaponTest, EqualPrioritiesRunInRegistrationOrder) {
    std::vector<int> order;
    struct Recorder : VuGachaponEntryMutatingRule {
        // The rule keeps a reference to the caller's vector, so that vector has to outlive the
        // puller that holds the rule.
        Recorder(std::vector<int>& o, int id, int priority) : VuGachaponEntryMutatingRule(priority), out(o), me(id) {}
        VuGachaponEntry ApplyRule(VuGachaponPuller&, const VuGachaponPool&, VuGachaponEntry e) override {
            out.push_back(me);
            return e;
        }
        std::vector<int>& out;
        int me;
    };
    VuGachaponPuller ab(system->settings(), pool("AB"), 1,
                        {std::make_shared<Recorder>(order, 1, 0), std::make_shared<Recorder>(order, 2, -5),
                         std::make_shared<Recorder>(order, 3, 0), std::make_shared<Recorder>(order, 4, 0)});
    (void)ab.GetPullOptions();
    // Four rules on three options make twelve calls. The first four belong to one entry, since all
    // rules finish with an entry before the next begins. Priority -5 runs first, and the equal
    // ones keep the order 1, 3, 4, which an unstable sort would not guarantee.
    ASSERT_EQ(order.size(), 12u);
    EXPECT_EQ(std::vector<int>(order.begin(), order.begin() + 4), (std::vector<int>{2, 1, 3, 4}));
}

TEST_F(GachaponTest, MissingCollectionsContributeNothing) {
    const auto options = system->PredictGachaponOptions(pool("MISSING"), 1);
    // The streamed front() is evaluated only when the check fails, that is, when the list has at
    // least one error, so it does not touch an empty list.
    EXPECT_TRUE(logs.errors().empty()) << logs.errors().front();
    ASSERT_EQ(options.size(), 2u);
    // The absent collection is left out before the weights are scaled. A, with weight 1 against 5,
    // therefore gets the full 10000 and not a sixth of it.
    EXPECT_DOUBLE_EQ(options[0].randomWeight + options[1].randomWeight, 10000);
    EXPECT_EQ(system->GetGachaponPool(HashedString("nope")), nullptr);
    EXPECT_EQ(system->GetGachaponCollection(HashedString("NOPE")), nullptr);
}

TEST_F(GachaponTest, SaveAndLoadTheFiniteSetAndHistory) {
    LoadEmptySave();
    settings.persistentHistorySize = 3;
    system->SetSettings(settings);
    Pull("C", 2, {std::make_shared<VuGachaRuleFinitePool>()});
    auto database = std::make_shared<Hexling::Core::Serialization::VuSaveDatabase>();
    VuSavingContext saving(database);
    system->Save(saving);
    // This is a copy, not a pointer into the system, because the system is dumped before the
    // comparison.
    const auto savedHistory = *system->persistentEntryHistory();

    VuGachaponSystem::Dump();
    Hexling::Core::VuSingletonUtility::FlushReleased();
    system = VuGachaponSystem::Create();
    // The new instance knows nothing of the old settings, so it receives them again before Load()
    // restores the finite set and the history.
    system->SetSettings(settings);
    VuLoadingContext loading(database);
    system->Load(loading);
    ASSERT_NE(system->pulledFiniteGUIDs(), nullptr);
    EXPECT_EQ(system->pulledFiniteGUIDs()->size(), 2u);
    ASSERT_NE(system->persistentEntryHistory(), nullptr);
    EXPECT_EQ(*system->persistentEntryHistory(), savedHistory);
}

// The index fills the second and third groups, high half first: 5 gives 0000-0005 and 0x12345678
// gives 1234-5678, while the parts taken from the name stay the same. Saves store these GUIDs, so
// a changed layout would no longer match entries recorded earlier.
TEST(VuGachaponEntryTest, ConstructGuidLayout) {
    EXPECT_EQ(VuGachaponEntry::ConstructGuid(HashedString("abc"), 5).ToString(), "fabe1ed3-0000-0005-8b5c-880b00000000");
    EXPECT_EQ(VuGachaponEntry::ConstructGuid(HashedString("abc"), 0x12345678).ToString(),
              "fabe1ed3-1234-5678-8b5c-880b00000000");
}

// Values are pulled to the nearest limit instead of being rejected: 1000 becomes 100 and -4
// becomes 0. The failed-pull limit cannot go below 1, while a history size of 0 is valid and turns
// that history off. An unknown randomizer source falls back to the system one.
TEST(GachaponSettingsTest, OutOfRangeValuesAreClamped) {
    GachaponSystemSettings s;
    s.maximumFailedPulls = 0;
    s.persistentHistorySize = 1000;
    s.temporaryHistorySize = -4;
    s.randomizerSource = static_cast<GachaponSystemSettings::RandomizerSource>(9);
    s.Clamp();
    EXPECT_EQ(s.maximumFailedPulls, 1);
    EXPECT_EQ(s.persistentHistorySize, 100);
    EXPECT_EQ(s.temporaryHistorySize, 0);
    EXPECT_EQ(s.randomizerSource, GachaponSystemSettings::RandomizerSource::system);
}
