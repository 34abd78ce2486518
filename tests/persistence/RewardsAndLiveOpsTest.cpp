// Reward records and the reward manager's expansion, merging and
// "giveReward"; save groups; the live-ops records and validator.
#include <gtest/gtest.h>

#include "core/base/HexlingConstants.h"
#include "core/json/IJsonSerializer.h"
#include "core/loader/SingletonAlreadyExistsException.h"
#include "core/text/VuTextTools.h"
#include "core/events/VuEvents.h"
#include "persistence/economy/VuRewardManager.h"
#include "persistence/liveops/LiveOpsRecords.h"
#include "persistence/liveops/LiveOpsStatement.h"
#include "persistence/liveops/VuAwardableValidator.h"
#include "persistence/save/VuSaveGroup.h"
#include "tests/persistence/PersistenceFixture.h"

namespace PersistenceTests {
namespace {

using namespace Hexling::Core;
using namespace Hexling::Core::LiveOps;
using namespace Hexling::Core::Serialization;

// Checks reward expansion, merging and metadata, then save groups and the live-ops records, mostly
// on small values built in memory. Only the "giveReward" test goes over the event bus, where a
// listening manager turns the named parameters into a reward. The JSON tests depend on the
// serializer that the fixture installs. Reward copies share one metadata map, so several tests
// change one reward and look at another to see who owns what.
std::vector<std::string> Values(const std::vector<VuReward>& rewards) {
    std::vector<std::string> values;
    for (const auto& reward : rewards) values.push_back(reward.Value);
    return values;
}

class RewardsTest : public PersistenceFixture {};

// A count of "3" becomes three rewards of "1". Each needs its own metadata map, since a plain copy
// would share one and a change to the first would show in the others and in the source.
TEST_F(RewardsTest, ExpansionSplitsWholeCountsWithMapsOfTheirOwn) {
    VuReward soft("Currency", "Soft", "3");
    soft.SetMetaData("visible", "false");
    VuRewardManager manager;
    auto expanded = manager.ExpandRewards({soft}).ToList();
    ASSERT_EQ(expanded.size(), 3u);
    EXPECT_EQ(Values(expanded), (std::vector<std::string>{"1", "1", "1"}));
    expanded[0].SetMetaData("visible", "true");
    EXPECT_EQ(*expanded[1].GetMetaData("visible"), "false");
    EXPECT_EQ(*soft.GetMetaData("visible"), "false");

    // Only positive whole numbers are split; everything else passes through as one unchanged
    // reward. If "0" were split, the reward would simply vanish. "1,000" shows that digit grouping
    // is not read as a number.
    for (const char* value : {"0", "-2", "2.5", "1,000", "word"}) {
        const auto single = manager.ExpandRewards({VuReward("Card", "c1", value)}).ToList();
        ASSERT_EQ(single.size(), 1u) << value;
        EXPECT_EQ(single[0].Value, value);
    }
    EXPECT_TRUE(manager.ExpandRewards({}).ToList().empty());
}

TEST_F(RewardsTest, ExpansionIsLazyAndRunsAgainOnEachWalk) {
    VuRewardManager manager;
    int calls = 0;
    // The argument list is gone once this statement ends, yet the walks come later, so the
    // expansion has to hold the rewards itself. The callback takes the place of the split by
    // count.
    auto expansion = manager.ExpandRewards({VuReward("a", "b", "2"), VuReward("c", "d", "1")}, [&](const VuReward& r) {
        ++calls;
        return std::vector<VuReward>{r, r};
    });
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(expansion.ToList().size(), 4u);
    EXPECT_EQ(expansion.ToList().size(), 4u);
    // Two rewards over two walks make four calls: nothing is cached between walks, so a callback
    // with side effects repeats them.
    EXPECT_EQ(calls, 4);
}

TEST_F(RewardsTest, MergingSumsLikeRewardsAndKeepsTheLastMetadata) {
    VuRewardManager manager;
    VuReward first("Currency", "Soft", "10");
    first.SetMetaData("reason", "A");
    VuReward second("Currency", "Soft", "5");
    second.SetMetaData("reason", "B");
    auto merged = manager.MergeRewards({first, second});
    ASSERT_EQ(merged.size(), 1u);
    EXPECT_EQ(merged[0].Value, "15");
    // The values add up, 10 + 5 = 15, but the metadata does not mix: the later reward's "reason"
    // wins.
    EXPECT_EQ(*merged[0].GetMetaData("reason"), "B");

    EXPECT_EQ(Values(manager.MergeRewards({VuReward("x", "i", "0.5"), VuReward("x", "i", "1")})), std::vector<std::string>{"1.5"});
    // In binary floating point 0.1 + 0.2 is slightly more than 0.3, so the sum must be written
    // with rounding to come out as "0.3".
    EXPECT_EQ(Values(manager.MergeRewards({VuReward("x", "i", "0.1"), VuReward("x", "i", "0.2")})), std::vector<std::string>{"0.3"});
    EXPECT_EQ(manager.MergeRewards({VuReward("Card", "a", "1"), VuReward("Card", "b", "1")}).size(), 2u);
    // "many" is not a number and cannot be summed, so both rewards stay although category and item
    // match.
    EXPECT_EQ(manager.MergeRewards({VuReward("Card", "a", "many"), VuReward("Card", "a", "2")}).size(), 2u);

    // Looks only at its first argument, so the order matters: (Currency, Card) matches while
    // (Card, Currency) does not. Three rewards end as two, both Currency.
    auto currencyOnly = [](const VuReward& lhs, const VuReward&) { return lhs.Category == "Currency"; };
    auto custom = manager.MergeRewards({VuReward("Card", "c", "1"), VuReward("GachaponPull", "p", "1"), VuReward("Currency", "Soft", "4")},
                                       currencyOnly);
    ASSERT_EQ(custom.size(), 2u);
    EXPECT_EQ(custom[0].Category, "Currency");
    EXPECT_EQ(custom[1].Category, "Currency");
}

TEST_F(RewardsTest, MetadataConversionFallsBackWithALog) {
    VuReward reward("a", "b", "1");
    EXPECT_TRUE(reward.GetMetaData<bool>("visible", true));  // no map
    reward.SetMetaData("visible", "yes");
    EXPECT_TRUE(reward.GetMetaData<bool>("visible", true));
    // Only the unreadable "yes" is logged. The missing map before it also gave the fallback, but
    // silently.
    EXPECT_EQ(CountExceptions(), 1);
    // Upper case is accepted. The fallback is true, so a false result proves that the text was
    // really read.
    reward.SetMetaData("visible", "FALSE");
    EXPECT_FALSE(reward.GetMetaData<bool>("visible", true));
    reward.SetMetaData("count", "12");
    EXPECT_EQ(reward.GetMetaData<int>("count", 0), 12);
    // NaN is not equal even to itself, so EXPECT_EQ could not test for it.
    EXPECT_TRUE(std::isnan(VuReward("a", "b", "lots").Quantity()));

    VuReward shared = reward;       // copies share the map
    shared.SetMetaData("source", "shop");
    EXPECT_EQ(*reward.GetMetaData("source"), "shop");
    // Clone copies the map as well, so the change below stays with the clone.
    VuReward cloned = reward.Clone();
    cloned.SetMetaData("source", "quest");
    EXPECT_EQ(*reward.GetMetaData("source"), "shop");
}

TEST_F(RewardsTest, JsonFormHasTheFourMembers) {
    VuReward reward("Currency", "Hard", "50");
    const std::string text = VuTextTools::jsonSerializer->Serialize(reward);
    // A reward without metadata writes an explicit null instead of leaving the member out.
    EXPECT_EQ(text, "{\"Category\":\"Currency\",\"Item\":\"Hard\",\"Value\":\"50\",\"MetaData\":null}");
    // Member names are matched without regard to case, and the missing Item stays an empty string.
    const auto read = VuTextTools::jsonSerializer->Deserialize<VuReward>("{\"category\":\"C\",\"MetaData\":{\"visible\":\"false\"}}");
    EXPECT_EQ(read.Category, "C");
    EXPECT_EQ(read.Item, "");
    EXPECT_EQ(*read.GetMetaData("visible"), "false");
}

// Stands in for a game's own manager: it keeps each reward it is given, where the base class's
// Award throws.
class RecordingManager : public VuRewardManager {
public:
    RecordingManager() : VuRewardManager(true) {}
    void Award(const VuReward& reward) override { awarded.push_back(reward); }
    std::vector<VuReward> awarded;
};

TEST_F(RewardsTest, GiveRewardEventReachesTheGameManager) {
    auto manager = VuRewardManager::Create();  // a base manager does not listen
    // Parameters come as a flat list of alternating names and values. If the base manager
    // listened, this event would reach its Award, which throws.
    VuEvents::DispatchEventWithNamedParameters("giveReward", std::vector<EventParam>{EventParam("Category"), EventParam("Currency")});
    EXPECT_THROW(manager->Award(VuReward::Empty()), std::logic_error);
    // Only one manager may exist at a time, so the base manager has to go before the next one is
    // constructed.
    VuRewardManager::Dump();

    RecordingManager game;
    VuEvents::DispatchEventWithNamedParameters(
        "giveReward", std::vector<EventParam>{EventParam("Category"), EventParam("Currency"), EventParam("Item"),
                                              EventParam("Hard"), EventParam("Value"), EventParam("50")});
    ASSERT_EQ(game.awarded.size(), 1u);
    const VuReward& reward = game.awarded[0];
    EXPECT_EQ(reward.Category, "Currency");
    EXPECT_EQ(reward.Item, "Hard");
    EXPECT_EQ(reward.Value, "50");
    ASSERT_TRUE(reward.MetaData);
    // The event carried no metadata, so the map holds just the mark that the reward came in this
    // way.
    EXPECT_EQ(*reward.MetaData, (VuReward::MetaDataMap{{"SYSTEM-GENERATED", "true"}}));
    EXPECT_THROW(RecordingManager(), SingletonAlreadyExistsException);
}

// ---- save groups ----

TEST_F(PersistenceFixture, SaveGroupsSplitByRegistration) {
    VuSaveDatabase database;
    database.Set("a", "1");
    database.Set("b", "2");
    VuSaveGroupFactory factory;
    // With nothing registered, all keys land together in the group "bulk-save-data".
    auto groups = factory.ConstructSaveGroups(&database);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups.at("bulk-save-data").data->size(), 2u);
    // Moves "a" into group "p" and leaves "b" in the bulk group, hence two groups.
    factory.RegisterSaveKey("a", "p");
    groups = factory.ConstructSaveGroups(&database);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_TRUE(groups.at("p").data->contains("a"));
    EXPECT_TRUE(factory.IsGroupKeyRegistered("p"));
    EXPECT_TRUE(factory.IsGroupKeyRegistered("bulk-save-data"));
    // The bulk group counts as registered above but is not listed here, because nobody registered
    // it.
    EXPECT_EQ(factory.GetRegisteredKeys(), std::vector<std::string>{"p"});
    EXPECT_TRUE(factory.ConstructSaveGroups(nullptr).empty());
}

// ---- live-ops ----

TEST_F(PersistenceFixture, StatementReadsItsJsonAndAcknowledgesOnce) {
    // The expiration is wrapped in an object with value and hasValue. Its date is in milliseconds
    // since 1970, and 86400000 of them make one day.
    const auto statement = VuTextTools::jsonSerializer->Deserialize<LiveOpsStatement>(
        "{\"dashboardCommands\":[\"Command:ForceCloudSave\"],\"userGroups\":[\"vip\"],"
        "\"crossPromotions\":[{\"guid\":7,\"target\":\"T\",\"expiration\":{\"value\":\"\\/Date(86400000)\\/\",\"hasValue\":true},"
        "\"rewards\":[{\"Category\":\"Currency\",\"Item\":\"Soft\",\"Value\":\"5\"}]}],\"extraGameData\":{\"x\":1}}");
    EXPECT_EQ(statement.userGroups, std::vector<std::string>{"vip"});
    ASSERT_EQ(statement.crossPromotions.size(), 1u);
    EXPECT_TRUE(statement.crossPromotions[0].expiration.hasValue);
    EXPECT_EQ(statement.crossPromotions[0].rewards[0].Value, "5");
    LiveOpsStatement copy = statement;
    EXPECT_TRUE(copy.RequestAcknowledgement("Command:ForceCloudSave"));
    // The first request for a command is granted and a repeat is refused, which keeps a command
    // from being handled twice.
    EXPECT_FALSE(copy.RequestAcknowledgement("Command:ForceCloudSave"));
    // Acknowledgements still to be sent are working state and stay out of the JSON.
    EXPECT_EQ(VuTextTools::jsonSerializer->Serialize(copy).find("commandsToAcknowledge"), std::string::npos);
}

TEST_F(PersistenceFixture, StatementRequestCarriesShortVersions) {
    HexlingConstants::SetGameVersion(Version("1.4.0.7"));
    GetLiveOpsStatementRequest request;
    EXPECT_EQ(request.gameVersion, "1.4.0");
    EXPECT_EQ(request.hexlingVersion, "2.5.2");
    EXPECT_TRUE(request.extraGameData.empty());
    // The version is global, so it must be put back for later tests. The checks above are EXPECTs,
    // so this line is reached even when one fails.
    HexlingConstants::ResetGameVersion();
}

TEST_F(PersistenceFixture, AwardableValidatorChecksValuesByType) {
    VuAwardableValidator validator;
    validator.AddItemOption("Currency", "Soft", VuAwardableValidator::ValidationType::Int);
    validator.AddItemOption("Currency", "Hard", VuAwardableValidator::ValidationType::Double);
    validator.AddValueOption("Card", "c1", "gold");
    EXPECT_TRUE(validator.IsValid(VuReward("Currency", "Soft", "100")));
    EXPECT_FALSE(validator.IsValid(VuReward("Currency", "Soft", "1.5")));
    // NaN is refused even though many number parsers accept it as a double.
    EXPECT_FALSE(validator.IsValid(VuReward("Currency", "Hard", "NaN")));
    EXPECT_TRUE(validator.IsValid(VuReward("Currency", "Hard", "2.5")));
    EXPECT_TRUE(validator.IsValid(VuReward("Card", "c1", "gold")));
    EXPECT_FALSE(validator.IsValid(VuReward("Card", "c1", "silver")));
    EXPECT_FALSE(validator.IsValid(VuReward("Pet", "x", "1")));
    // Adding a value to an item that already has a type keeps the type: it stays Int and does not
    // turn into String.
    validator.AddValueOption("Currency", "Soft", "7");
    EXPECT_EQ(validator.GetValueType("Currency", "Soft"), VuAwardableValidator::ValidationType::Int);
    EXPECT_EQ(validator.GetValues("Currency", "Soft"), std::vector<std::string>{"7"});
    // An unknown item falls back to String and logs it. The count of 1 also shows that the IsValid
    // call for the same item did not log this.
    EXPECT_EQ(validator.GetValueType("Pet", "x"), VuAwardableValidator::ValidationType::String);
    EXPECT_EQ(CountLogs("Could not find value type for (category: `Pet`, item: `x`)"), 1);
}

} // namespace
} // namespace PersistenceTests
