/*
 * Drives AnalyticsManager through game events and direct calls, then checks what reaches three
 * in-memory destinations, which statistics are raised and what is logged. The fixture registers
 * the destinations, attaches the manager to a scene object and listens for INCREMENT_STAT, so a
 * dispatched game event comes back as a recorded analytics event, as an entry in stats, or both.
 * Checks on an event's own parameters read the "Other" destination, which gets no common ones. The
 * production flag and the registered destinations are static state, so the teardown has to undo
 * what the setup did.
 */
#include <gtest/gtest.h>

#include "analytics/AnalyticsManager.h"
#include "analytics/AnalyticsSeams.h"
#include "cards/CardInstance.h"
#include "cards/DeckInstance.h"
#include "combat/CombatInfo.h"
#include "analytics/destinations/VuAppsFlyerAPI.h"
#include "analytics/destinations/VuDeltaImageMessage.h"
#include "campaign/quests/QuestData.h"
#include "campaign/quests/QuestInstance.h"
#include "core/analytics/VuAnalytics.h"
#include "core/base/HexlingConstants.h"
#include "core/events/VuEventGate.h"
#include "core/events/VuEvents.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneObject.h"
#include "profile/PlayerInfo.h"
#include "profile/ProfileSeams.h"
#include "profile/ReferralService.h"
#include "shop/offers/VuOfferManager.h"
#include "tests/support/LogRecorder.h"
#include "tests/support/EngineTest.h"
#include "ui/manager/VuBackActionListener.h"

namespace {

using Hexling::Core::EventParam;
using Hexling::Core::VuEvents;
using Hexling::Core::VuReward;
using Hexling::Core::Analytics::AnalyticParameters;
using Hexling::Core::Analytics::AnalyticResult;
using Hexling::Core::Analytics::VuAnalytics;
using Zeph::AnalyticsManager;

// A destination that remembers what the fan-out handed it.
class Recorder : public Hexling::Core::Analytics::IAnalyticDestination {
public:
    explicit Recorder(std::string id) : m_id(std::move(id)) {}
    std::string ProviderID() const override { return m_id; }
    AnalyticResult LogCustomEvent(const std::string& name, const AnalyticParameters& parameters) override {
        events.emplace_back(name, parameters);
        return AnalyticResult::Successful;
    }
    AnalyticResult SetProfileAttribute(Hexling::Core::Analytics::UserAttributes, const Hexling::Core::JsonValue&) override { return AnalyticResult::NotSupported; }
    AnalyticResult SetCustomProfileAttribute(const std::string&, const Hexling::Core::JsonValue&) override { return AnalyticResult::NotSupported; }
    AnalyticResult LogRevenueTransaction(const Hexling::Core::Store::VuRevenueEvent&) override { return AnalyticResult::Successful; }
    std::vector<std::pair<std::string, AnalyticParameters>> events;
    // Searches from the newest event back, so a repeated name gives its latest parameters, and
    // null means it was not sent. The pointer reaches into events: a later logged event or a clear
    // can leave it dangling, so read it before dispatching again.
    const AnalyticParameters* Last(const std::string& name) const {
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            if (it->first == name) return &it->second;
        return nullptr;
    }
    int Count(const std::string& name) const {
        int n = 0;
        // The comparison adds 1 for a match and 0 otherwise.
        for (const auto& e : events) n += e.first == name;
        return n;
    }

private:
    std::string m_id;
};

// Takes the place of the profile's reward handling, so a test can see what would be granted, in
// order, without a player profile.
class RecordingRewards : public Zeph::IProfileRewards {
public:
    void Award(const VuReward& reward) override { awarded.push_back(reward); }
    std::vector<VuReward> awarded;
};

// The fixture is itself the event listener, which lets the teardown drop its registration with a
// single RemoveListener call.
class AnalyticsManagerTest : public TestSupport::EngineTest, public Hexling::Core::IEventListener {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Set before the manager exists, because release_scheme and the engagement rewards depend
        // on it. Tests that need production behaviour switch it on themselves.
        Hexling::Core::HexlingConstants::isProductionBuild = false;
        playfab = std::make_shared<Recorder>("PlayFab");
        firebase = std::make_shared<Recorder>("Firebase");
        other = std::make_shared<Recorder>("Other");
        // The recorders are shared with the fixture, so tests can read them after the fan-out has
        // written to them. They differ in nothing but their id.
        for (auto& r : {playfab, firebase, other}) VuAnalytics::RegisterDestination(r);
        auto* object = Engine::SceneObject::Create("Analytics");
        manager = object->AddComponent<AnalyticsManager>();
        manager->InstallCallbacks();
        manager->RegisterGameEvents();
        // Each raised statistic is kept as a name and an amount, in order of arrival. Several
        // tests compare the whole list, so the order in which the manager raises them matters. A
        // missing name reads as empty and a missing amount as 0.
        VuEvents::RegisterEventListener("INCREMENT_STAT", *this, [this](Hexling::Core::EventParamsInfo info) {
            stats.emplace_back(info.GetParameter(0, ""), info.GetParameter<double>(1, 0));
        });
    }
    void TearDown() override {
        // The listener's lambda captures this fixture, so it has to go before the fixture is
        // destroyed.
        VuEvents::RemoveListener(*this);
        VuAnalytics::Shutdown();
        Hexling::Unity::Analytics::VuAppsFlyerAPI::Reset();
        // The flag outlives the test. Setting it back to true also covers tests that changed it
        // halfway.
        Hexling::Core::HexlingConstants::isProductionBuild = true;
        EngineTest::TearDown();
    }
    // Flattens pairs into the alternating name and value list that
    // DispatchEventWithNamedParameters takes: {{"index", 1}} becomes "index", 1. An odd number of
    // entries cannot arise this way.
    static std::vector<EventParam> Named(std::initializer_list<std::pair<const char*, EventParam>> pairs) {
        std::vector<EventParam> out;
        for (const auto& [k, v] : pairs) {
            out.emplace_back(std::string(k));
            out.push_back(v);
        }
        return out;
    }

    TestSupport::LogRecorder logged;
    std::shared_ptr<Recorder> playfab, firebase, other;
    AnalyticsManager* manager = nullptr;
    // Tests that check one step of a longer sequence clear this first, so that earlier steps do
    // not show up in the comparison.
    std::vector<std::pair<std::string, double>> stats;
};

// One event, three different sets of common parameters: PlayFab gets release and progress details,
// Firebase gets playfab_id but no release scheme, and an unknown provider gets nothing added.
// Since gameEnded has no parameters of its own here, the third set is empty.
TEST_F(AnalyticsManagerTest, EveryDestinationGetsTheEventWithItsOwnCommonParameters) {
    VuEvents::DispatchEvent("userRequestedAppQuit");
    // Asserted rather than expected, because the lines below dereference Last, which is null when
    // the event is absent.
    for (auto* r : {playfab.get(), firebase.get(), other.get()}) ASSERT_EQ(r->Count("gameEnded"), 1) << r->ProviderID();
    const auto& p = *playfab->Last("gameEnded");
    EXPECT_EQ(p["release_scheme"], "development");   // every device is a developer device outside production
    EXPECT_TRUE(p.contains("time_played_minutes"));
    EXPECT_TRUE(p.contains("userLevel"));
    EXPECT_TRUE(p.contains("game_version"));
    EXPECT_FALSE(p.contains("playfab_id"));
    const auto& f = *firebase->Last("gameEnded");
    EXPECT_TRUE(f.contains("game_version"));
    EXPECT_TRUE(f.contains("playfab_id"));
    EXPECT_FALSE(f.contains("release_scheme"));
    EXPECT_TRUE(other->Last("gameEnded")->empty());
}

// One row of the translation table: the game event with its named parameters, and the analytics
// event it has to turn into. An empty named list tests the fallback values.
struct EventCase {
    const char* gameEvent;
    std::vector<EventParam> named;
    const char* analyticsEvent;
    AnalyticParameters expected;   // a subset of the parameters sent
};

TEST_F(AnalyticsManagerTest, GameEventsBecomeAnalyticsEventsWithTheirParameters) {
    // Rows without parameters fix the defaults, such as rank -1 and league "Unknown" for
    // PVPRankChange. Others fix conversions: skinID 3 is sent as the text "3", resolution 2 as
    // "retryAny", and "PVPEnergy" becomes the reason "outOfEnergy_PVP". An added item with no
    // amount counts as 1.
    const std::vector<EventCase> cases = {
        {"playerLevelUp", Named({{"newLevel", 7}}), "playerLevelUp", {{"new_player_level", 7}}},
        {"PVPRankChange", {}, "pvpRankLevelUp", {{"new_pvp_rank", -1}, {"new_pvp_rank_league", "Unknown"}}},
        {"bootstrapCompleted", Named({{"secondsSinceStart", 2.5f}}), "loadComplete", {{"seconds_since_start", 2.5}, {"context", "load_game"}}},
        {"selectedParagon", Named({{"paragonID", "p_cat"}, {"skinID", 3}}), "paragonSelected", {{"paragon_id", "p_cat"}, {"paragon_skin_id", "3"}}},
        {"inventoryItemAdded", Named({{"itemID", "potion"}}), "inventoryItemAdded", {{"item_id", "potion"}, {"reason", ""}, {"amount_received", 1}}},
        {"offerwallOpenedWithContext", {}, "offerWallOpened", {{"origin", "?"}, {"reason", "offerwall"}}},
        {"criticalErrorOccured", {}, "notableError", {{"context", "Unknown"}, {"reason", "Unknown"}}},
        {"loginFailedResolved", Named({{"resolution", 2}}), "resolvedLoginFailed", {{"resolution", "retryAny"}}},
        {"abGroupAssigned", Named({{"testID", "t1"}, {"groupID", "b"}}), "abGroupAssigned", {{"test_id", "t1"}, {"test_group", "b"}}},
        {"outOfEnergyPromptTriggered", Named({{"energyKind", "PVPEnergy"}}), "promptTriggered", {{"reason", "outOfEnergy_PVP"}, {"context", "rewardedAd"}}},
        {"IronSourceAdClosed", Named({{"context", "shop"}}), "adImpression",
         {{"adProvider", "ironsource"}, {"placementId", "DefaultRewardedVideo"}, {"adCompletionStatus", "partial"}, {"placementType", "rewarded"}}},
        {"PlayFabIDChanged", Named({{"oldPlayFabID", "A"}, {"newPlayFabID", "B"}}), "playFabIDChanged",
         {{"playfab_id", "B"}, {"previous_playfab_id", "A"}, {"reason", ""}}},
        {"loggedIntoGoogle", {}, "cloudSaveConnected", {{"context", "connected_Google"}}},
    };
    for (const auto& c : cases) {
        // Without this, an event left by an earlier row could satisfy the lookup of a later one.
        other->events.clear();
        VuEvents::DispatchEventWithNamedParameters(c.gameEvent, c.named);
        // No frame runs between the dispatch and this lookup, so the manager has to send these
        // events during the dispatch itself.
        const auto* sent = other->Last(c.analyticsEvent);
        ASSERT_NE(sent, nullptr) << c.gameEvent;
        // Just the listed keys are compared. Further parameters in the event do not fail the row,
        // so a new parameter needs a new entry here to be covered.
        for (auto it = c.expected.begin(); it != c.expected.end(); ++it) EXPECT_EQ((*sent)[it.key()], it.value()) << c.gameEvent << " " << it.key();
    }
}

// The first event lacks the old id and the second reports an ad that did not succeed. For the ad,
// just adWatchCompleted is ruled out: the table above shows that a close without a success value
// still sends adImpression.
TEST_F(AnalyticsManagerTest, EventsWithoutTheirKeyFactsSendNothing) {
    VuEvents::DispatchEventWithNamedParameters("PlayFabIDChanged", Named({{"newPlayFabID", "B"}}));
    VuEvents::DispatchEventWithNamedParameters("IronSourceAdClosed", Named({{"successful", false}}));
    EXPECT_EQ(other->Count("playFabIDChanged"), 0);
    EXPECT_EQ(other->Count("adWatchCompleted"), 0);
}

// One consumed item raises a general counter and one named after the item. The event carries no
// amount, and each counter rises by 1.
TEST_F(AnalyticsManagerTest, ConsumedItemsRaiseTheirStatistics) {
    VuEvents::DispatchEventWithNamedParameters("inventoryItemConsumed", Named({{"itemID", "potion"}}));
    ASSERT_EQ(stats.size(), 2u);
    EXPECT_EQ(stats[0], std::make_pair(std::string("InventoryItemUsed"), 1.0));
    EXPECT_EQ(stats[1], std::make_pair(std::string("InventoryItemUsed_potion"), 1.0));
}

// When sent is false, expected is not looked at, so those rows leave it empty.
struct RewardCase {
    const char* name;
    std::vector<VuReward> rewards;
    bool sent;
    AnalyticParameters expected;
};

TEST_F(AnalyticsManagerTest, EconomyRewardsAreSummedByCategoryAndCurrency) {
    // Rows fix the summing rules: two cards worth 1 each give cards_received 2, "2.9" fragments
    // are cut to 2 rather than rounded to 3, and currency names match in any case. An unknown
    // currency or category alone sends no event, but a refill alone does, with its sums at 0.
    const std::vector<RewardCase> cases = {
        {"soft and cards", {VuReward("Currency", "Soft", "100"), VuReward("Card", "c1", "1"), VuReward("Card", "c2", "1")}, true,
         {{"currency_soft_received", 100}, {"cards_received", 2}, {"currency_hard_received", 0}}},
        {"currency names ignore case", {VuReward("Currency", "hard", "5"), VuReward("Currency", "PVPENERGY", "2")}, true,
         {{"currency_hard_received", 5}, {"pvp_energy_received", 2}}},
        {"fractions truncate", {VuReward("GachaponFragment", "f", "2.9")}, true, {{"gachapon_fragments_received", 2}}},
        {"unknown currency is not soft", {VuReward("Currency", "Gems", "50")}, false, {}},
        {"unknown category", {VuReward("Hat", "h", "1")}, false, {}},
        {"a refill alone sends zeros", {VuReward("EnergyRefill", "", "")}, true, {{"energy_received", 0}, {"currency_soft_received", 0}}},
    };
    for (const auto& c : cases) {
        other->events.clear();
        manager->OnEconomyReward("test", c.rewards);
        const auto* sent = other->Last("economyReward");
        // Compares presence with the row's flag, so an event that should not have been sent fails
        // as surely as a missing one.
        ASSERT_EQ(sent != nullptr, c.sent) << c.name;
        // For rows that expect no event, sent is null here and must not be dereferenced.
        if (!sent) continue;
        EXPECT_EQ((*sent)["reason"], "test");
        for (auto it = c.expected.begin(); it != c.expected.end(); ++it) EXPECT_EQ((*sent)[it.key()], it.value()) << c.name << " " << it.key();
    }
    // Clearing the events leaves the log alone, so the warning from the "Gems" row is still there
    // after the loop.
    EXPECT_TRUE(logged.Has("Unknown currency \"Gems\""));
}

// Ids and values are joined with semicolons in the same order, so the second id, c2, belongs to
// the second value, 3. Sorting one list without the other would break that pairing.
TEST_F(AnalyticsManagerTest, DetailedContentsJoinIdsAndValues) {
    manager->OnDetailedEconomyReward("bundle", std::vector<VuReward>{VuReward("Card", "c1", "1"), VuReward("Card", "c2", "3")});
    const auto* sent = other->Last("purchasedItemContents");
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ((*sent)["card_id"], "c1;c2");
    EXPECT_EQ((*sent)["card_value"], "1;3");
    EXPECT_EQ((*sent)["item_id"], "bundle");
    // An empty reward list sends nothing, so the count stays at the 1 from the call above.
    manager->OnDetailedEconomyReward("empty", std::vector<VuReward>{});
    EXPECT_EQ(other->Count("purchasedItemContents"), 1);
}

// The top of the stack supplies the UILocation of later interactions. An overlay on the stack
// would therefore be reported as the place where the player tapped.
TEST_F(AnalyticsManagerTest, TheScreenStackIgnoresOverlaysAndFollowsDespawns) {
    manager->OnUIEntitySpawned("ui_main_menu_screen", "UI/ui_main_menu_screen");
    manager->OnUIEntitySpawned("ui_fade_overlay", "UI/Overlay/fade");
    manager->OnUIEntitySpawned("ui_quest_popup", "UI/ui_quest_popup");
    // Three spawns leave two entries, since the fade overlay is not pushed.
    EXPECT_EQ(manager->uiEntityStack.size(), 2u);
    EXPECT_EQ(manager->lastOpenedUIEntity, "ui_quest_popup");
    // Removing the top entry makes the screen below it the last opened one again, so the quest
    // event that follows is located in the main menu.
    manager->OnUIEntityDespawned("ui_quest_popup");
    EXPECT_EQ(manager->lastOpenedUIEntity, "ui_main_menu_screen");
    VuEvents::DispatchEventWithNamedParameters("questPopupLoaded", Named({{"hasUnseenQuests", true}}));
    const auto* sent = other->Last("uiInteraction");
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ((*sent)["UILocation"], "ui_main_menu_screen");
    // The "_alert" ending goes with hasUnseenQuests being true.
    EXPECT_EQ((*sent)["UIName"], "questIcon_alert");
    // Spawning this popup is enough to send the prompt event; no game event is dispatched for it.
    manager->OnUIEntitySpawned("ui_rate_us_popup", "UI/ui_rate_us_popup");
    EXPECT_EQ((*other->Last("promptTriggered"))["reason"], "rateUsTriggered");
}

TEST_F(AnalyticsManagerTest, EngagementRewardsAreGrantedOnlyOutsideProductionBuilds) {
    // Declared before the token, so it is destroyed after it and the installed reference does not
    // outlive its object.
    RecordingRewards rewards;
    auto token = Zeph::ProfileSeams::rewards().Install(rewards);
    // A number becomes the reward's value as text, 50 to "50", while the boolean turns into an
    // EnergyRefill reward. The checks below rely on the currency being granted first.
    AnalyticParameters parameters = {{"currency_hard", 50}, {"energy_pve_refill", true}};
    manager->OnReceivedDDNAParameterEngagement(parameters);
    ASSERT_EQ(rewards.awarded.size(), 2u);
    EXPECT_EQ(rewards.awarded[0].Item, "Hard");
    EXPECT_EQ(rewards.awarded[0].Value, "50");
    EXPECT_EQ(rewards.awarded[1].Category, "EnergyRefill");
    EXPECT_EQ(rewards.awarded[0].GetMetaData("reason"), "DeltaDNA reward");

    // Emptied so that the check below sees just what happens once the production flag is on.
    rewards.awarded.clear();
    Hexling::Core::HexlingConstants::isProductionBuild = true;
    manager->OnReceivedDDNAParameterEngagement(parameters);
    // The action carries its name before the question mark and its arguments after it. In a
    // production build both ways of granting, parameters and giveReward, have to be refused, and
    // this one also logs the refusal.
    manager->OnReceivedDDNACustomEngagementAction("giveReward?Category=Currency&Item=Hard&Value=1000");
    EXPECT_TRUE(rewards.awarded.empty());
    EXPECT_TRUE(logged.Has("Refused the engagement action giveReward"));
}

TEST_F(AnalyticsManagerTest, UnknownEngagementActionsAreRefusedByTheEventGate) {
    // With an empty configuration the gate does not know this event name. The setting is static,
    // so the test resets it at the end.
    Hexling::Core::VuEventGate::Configure({});
    int heard = 0;
    Hexling::Core::IEventListener listener;
    // Listens for exactly the name in the action, so a dispatch that got past the gate would be
    // counted.
    VuEvents::RegisterEventListener("grantEverything", listener, [&heard]() { ++heard; });
    manager->OnReceivedDDNACustomEngagementAction("grantEverything?amount=1");
    EXPECT_EQ(heard, 0);
    EXPECT_TRUE(logged.Has("Unknown engagement type \"grantEverything\""));
    // The lambda refers to a local counter, so the listener is removed before that counter goes
    // out of scope.
    VuEvents::RemoveListener(listener);
    Hexling::Core::VuEventGate::Reset();
}

TEST_F(AnalyticsManagerTest, AttributionIsSentOncePerInstallation) {
    std::map<std::string, std::string> data = {{"media_source", "fb"}, {"campaign", "spring"}, {"adset", "NULL"}, {"af_adset", "a1"}};
    manager->OnReceivedAppsFlyerConversionData(std::nullopt, data);
    // GetInt falls back to 0, so a 1 shows that the first call stored the flag. The key has to
    // match the manager's spelling letter for letter, or the read gives the fallback.
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("hasSentConverstionData", 0), 1);
    manager->OnReceivedAppsFlyerConversionData(std::nullopt, data);
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("hasSentConverstionData", 0), 1);
}

// Follows one item through an attempt, a failed completion and an award, each with its own event.
// The item costs 50 Soft and 5 Hard and holds two pull rewards of 3 each.
TEST_F(AnalyticsManagerTest, PurchasesReportEveryCurrencyAndRaiseTheirStatistics) {
    auto item = std::make_shared<Hexling::Core::Store::VuPurchaseItem>();
    item->ID = "bundle_1";
    item->Tags = {"starter", "bundle"};
    item->UnmodifiedCost->SetCurrencies({{"Soft", 50}, {"Hard", 5}});
    item->Rewards->push_back(VuReward("GachaponPull", "pool", "3"));
    item->Rewards->push_back(VuReward("GachaponPull", "pool", "3"));

    VuEvents::DispatchEvent("STARTPURCHASE", item, std::make_shared<Hexling::Core::Store::VuPurchaseInit>());
    const auto* attempted = other->Last("economyTransactionAttempted");
    ASSERT_NE(attempted, nullptr);
    // The currencies were set as Soft, then Hard, but are listed the other way round, so the text
    // does not follow the order in which they were set.
    EXPECT_EQ((*attempted)["currency_types"], "Hard;Soft");
    EXPECT_EQ((*attempted)["cost_Soft"], 50.0);
    EXPECT_EQ((*attempted)["cost_Hard"], 5.0);
    // The purchase init is left at its defaults, and the origin falls back to "Unknown".
    EXPECT_EQ((*attempted)["origin"], "Unknown");

    auto failed = std::make_shared<Hexling::Core::Store::VuPurchaseResult>();
    failed->resultCode = Hexling::Core::Store::PurchaseResultConstants::RESULT_NOT_ENOUGH_CURRENCY;
    // The last argument multiplies the cost: 50 Soft times 2.0 gives the 100.0 checked below. The
    // attempt above had no such argument and reported the single cost.
    VuEvents::DispatchEvent("COMPLETEDPURCHASE", item, failed, 2.0);
    const auto* outcome = other->Last("economyTransactionFailed");
    ASSERT_NE(outcome, nullptr);
    EXPECT_EQ((*outcome)["cost_Soft"], 100.0);
    EXPECT_EQ((*outcome)["reason"], "RESULT_NOT_ENOUGH_CURRENCY");

    stats.clear();
    VuEvents::DispatchEvent("PURCHASEITEMAWARDED", item);
    // The two pull rewards add up to 3 + 3 = 6 packs, and each tag's counter rises by the same 6,
    // while the counters for the item itself rise by 1. The order of the list is part of the
    // check.
    const std::vector<std::pair<std::string, double>> expected = {
        {"PacksBought", 6}, {"BoughtItem", 1}, {"Bought_bundle_1", 1}, {"BoughtItemWithTag_starter", 6}, {"BoughtItemWithTag_bundle", 6}};
    EXPECT_EQ(stats, expected);
}

// A skill from the other team raises nothing, so stats is still empty for the second dispatch and
// needs no clearing. A home skill raises four counters: total and PVE, each once overall and once
// per skill.
TEST_F(AnalyticsManagerTest, OnlyTheHomeTeamsSkillsCount) {
    VuEvents::DispatchEventWithNamedParameters("cardCastSkill", Named({{"playerTeam", "AwayTeam"}, {"skillID", "bite"}}));
    EXPECT_TRUE(stats.empty());
    VuEvents::DispatchEventWithNamedParameters("cardCastSkill", Named({{"playerTeam", "HomeTeam"}, {"skillID", "bite"}}));
    const std::vector<std::pair<std::string, double>> expected = {{"SkillUsed", 1}, {"SkillUsedInPVE", 1}, {"SkillUsed_bite", 1}, {"SkillUsedInPVE_bite", 1}};
    EXPECT_EQ(stats, expected);
}

TEST_F(AnalyticsManagerTest, SpendingFromThePlayersWalletRaisesItsStatistic) {
    auto profile = Zeph::PlayerInfo::Create();
    profile->SecureWallet = std::make_shared<Zeph::PlayerInfo::Wallet>();
    // Both wallets are made to dispatch events, so what keeps the shop wallet out of the statistic
    // is that it is not the profile's SecureWallet.
    profile->SecureWallet->dispatchesEvents = true;
    profile->SecureWallet->Set(Zeph::CurrencyType::Soft, 50);
    // Going from 50 to 20 spends 50 - 20 = 30. The earlier change to 50 is a gain and must not
    // count as spending.
    profile->SecureWallet->Set(Zeph::CurrencyType::Soft, 20);
    Zeph::PlayerInfo::Wallet shopWallet;
    shopWallet.dispatchesEvents = true;
    shopWallet.Set(Zeph::CurrencyType::Soft, 50);
    shopWallet.Set(Zeph::CurrencyType::Soft, 0);
    std::vector<std::pair<std::string, double>> spent;
    // Filtered by prefix, because other statistics raised along the way are not this test's
    // concern.
    for (const auto& s : stats)
        if (s.first.starts_with("Spent_")) spent.push_back(s);
    ASSERT_EQ(spent.size(), 1u);
    EXPECT_EQ(spent[0], std::make_pair(std::string("Spent_Soft"), 30.0));
    Zeph::PlayerInfo::Dump();
}

// Answers the manager's questions about the running game. Tests steer it through the three public
// fields, which may be changed after installation because the manager is given this object by
// reference; the other answers are fixed.
class FakeGame : public Zeph::IAnalyticsGame {
public:
    bool IsMainSceneOpenWithoutDistractions() const override { return quiet; }
    bool IsSequenceInOrReadyForForeground() const override { return false; }
    bool SequenceExists() const override { return true; }
    bool GetControllerPersistentFlagValue(const std::string&, const std::string&) const override { return true; }
    double CurrentEnergy() const override { return 0; }
    double CurrentPVPEnergy() const override { return 0; }
    std::optional<std::string> CurrentLanguageISO() const override { return "de"; }
    bool IsCurrentBattlePvp() const override { return false; }
    Zeph::BattlePlace CurrentBattlePlace() const override { return place; }
    bool DidPlayerHaveDistractionsAfterCombat() const override { return distracted; }
    // Decides whether deferred actions may run: while false, they stay queued until their maximum
    // wait is over.
    bool quiet = true;
    bool distracted = false;
    Zeph::BattlePlace place;
};

// Plays one battle from start to finish with a single place, then checks the engagement that is
// deferred until the scene is quiet.
TEST_F(AnalyticsManagerTest, BattleEventsDescribeTheBattleAndItsDeck) {
    FakeGame game;
    // With these flags the battle is reported as a PVE challenge and as a replay, which turns
    // mission m_3 into "m_3_REPLAY".
    game.place = {"map_1", "story_1", "camp_1", std::string("m_3"), true, true, false};
    auto token = Zeph::AnalyticsSeams::game().Install(game);
    auto combat = std::make_shared<Zeph::CombatInfo>();
    combat->playerDeck = std::make_shared<Zeph::DeckInstance>();
    // Twelve cards are fewer than the fifteen slots in the event, so the test sees both filled and
    // empty ones.
    for (int i = 0; i < 12; ++i) {
        auto data = std::make_shared<Zeph::CardData>();
        data->id = "cat" + std::to_string(i);
        auto card = std::make_shared<Zeph::CardInstance>(data, Zeph::PlayerTeam::HomeTeam);
        card->upgradeLevel = 2;
        combat->playerDeck->cards.push_back(card);
    }
    VuEvents::DispatchEventWithNamedParameters("combatStarted", Named({{"combatInfo", combat}}));
    const auto* started = other->Last("battleStarted");
    ASSERT_NE(started, nullptr);
    EXPECT_EQ((*started)["battle_type"], "PVE_challenge");
    EXPECT_EQ((*started)["mission_id"], "m_3_REPLAY");
    // A slot holds the card id and its upgrade level: cat0 at level 2 gives "cat0_2". Slots count
    // from 1, so card12 is cat11.
    EXPECT_EQ((*started)["card1_ID"], "cat0_2");
    EXPECT_EQ((*started)["card12_ID"], "cat11_2");
    // Unused slots are sent as empty text rather than left out, and there is no sixteenth. A fixed
    // set of keys is therefore sent whatever the deck size.
    EXPECT_EQ((*started)["card13_ID"], "");
    EXPECT_EQ((*started)["card15_ID"], "");
    EXPECT_FALSE(started->contains("card16_ID"));

    VuEvents::DispatchEventWithNamedParameters("combatFinished", Named({{"combatInfo", combat}, {"totalTurns", 9}, {"reason", "won"},
                                                                        {"rewards", std::vector<VuReward>{VuReward("Currency", "Soft", "20")}}}));
    const auto* ended = other->Last("battleEnded");
    ASSERT_NE(ended, nullptr);
    EXPECT_EQ((*ended)["mission_id"], "m_3_REPLAY");
    EXPECT_EQ((*ended)["turns_to_end"], 9);
    EXPECT_EQ((*other->Last("economyReward"))["reason"], "PVE challenge reward");
    // The end of the battle queues one action instead of running it at once.
    EXPECT_EQ(manager->actionsWhenNoUserDistractions.size(), 1u);
    game.quiet = false;
    RunFrames(3);
    EXPECT_EQ(manager->actionsWhenNoUserDistractions.size(), 1u) << "waits while the main scene is busy";
    // Changed while the action is still waiting. The logged true further down shows that the value
    // is read when the action runs, not when it was queued.
    game.distracted = true;   // a queued popup opened before the engagement was asked
    game.quiet = true;
    // One quiet frame is enough to run the action and take it off the queue.
    RunFrames(1);
    EXPECT_TRUE(manager->actionsWhenNoUserDistractions.empty());
    EXPECT_TRUE(logged.Has("-- other_rewards_displayed: true, Boolean"));
}

TEST_F(AnalyticsManagerTest, ADeferredActionDoesNotWaitForeverForABusyScene) {
    FakeGame game;
    game.quiet = false;
    auto token = Zeph::AnalyticsSeams::game().Install(game);
    int ran = 0;
    manager->EnqueueWhenNoUserDistractions([&ran] { ++ran; });
    // Stops one second short of the limit, where the action must still be waiting. The next two
    // seconds pass the limit by one, and the action then runs although the scene is still busy.
    RunFor(static_cast<float>(AnalyticsManager::kDeferredActionMaxWaitSeconds) - 1.0f);
    EXPECT_EQ(ran, 0);
    RunFor(2.0f);
    // Exactly 1, so the action is also not run again in the frames after the limit.
    EXPECT_EQ(ran, 1);
}

TEST_F(AnalyticsManagerTest, ABatchUpgradeReportsBothRanksAndBothLevels) {
    Zeph::CardData data;
    data.id = "cat";
    data.rarity = Zeph::Rarity::epic;
    // The numbers are old level, new level, old rank, new rank and cost, so the level pair comes
    // before the rank pair. The values 1 to 4 and 1 to 2 differ, which lets the checks catch
    // swapped pairs.
    AnalyticsManager::OnCardBatchUpgraded(data, 1, 4, 1, 2, 40);
    const auto* sent = other->Last("cardBatchUpgraded");
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ((*sent)["card_id"], "cat");
    EXPECT_EQ((*sent)["current_card_rank"], 1);
    EXPECT_EQ((*sent)["new_card_rank"], 2);
    EXPECT_EQ((*sent)["current_card_level"], 1);
    EXPECT_EQ((*sent)["new_card_level"], 4);
    EXPECT_EQ((*sent)["upgrade_cost"], 40);

    using D = AnalyticsManager::DeltaBoolean;
    // An absent value has its own outcome and must not be reported as False.
    struct Case { std::optional<bool> value; D expected; };
    for (const Case& c : {Case{std::nullopt, D::undefined}, Case{true, D::True}, Case{false, D::False}})
        EXPECT_EQ(AnalyticsManager::BoolToDeltaBoolean(c.value), c.expected);
}

TEST_F(AnalyticsManagerTest, CardUpgradesCountLevelsFusionsAndMaxedCards) {
    // The size of health sets the number of levels, and levels count from 0, so a card made with 5
    // levels has 4 as its last.
    auto make = [](const char* id, int fusion, int levels) {
        auto data = std::make_shared<Zeph::CardData>();
        data->id = id;
        data->fusionLevel = fusion;
        data->rarity = Zeph::Rarity::epic;
        data->health.resize(static_cast<std::size_t>(levels));
        return data;
    };
    auto card = std::make_shared<Zeph::CardInstance>(make("cat", 1, 5), Zeph::PlayerTeam::HomeTeam);
    card->upgradeLevel = 5 - 1;
    stats.clear();
    // From level 1 to level 4 is a rise of 3, and 4 is the last level, which gives the 3 upgraded
    // and 1 maxed checked below. The rise is reported as a batch, and the single-level event is
    // not sent beside it.
    VuEvents::DispatchEventWithNamedParameters("cardUpgraded", Named({{"originalUpgradeLevel", 1}, {"cardInstance", card}, {"upgradeCost", 40}}));
    EXPECT_NE(other->Last("cardBatchUpgraded"), nullptr);
    EXPECT_EQ(other->Count("cardUpgraded"), 0);
    const std::vector<std::pair<std::string, double>> upgraded = {{"UpgradedCards", 3}, {"CardsMaxed", 1}};
    EXPECT_EQ(stats, upgraded);

    // From fusion 1 at its last level 4 to fusion 2 at level 0: u = 4 * 1 + 0 - 4 = 0, no card maxed.
    auto before = std::make_shared<Zeph::CardInstance>(make("cat", 1, 5), Zeph::PlayerTeam::HomeTeam);
    before->upgradeLevel = 4;
    auto after = std::make_shared<Zeph::CardInstance>(make("cat-2", 2, 5), Zeph::PlayerTeam::HomeTeam);
    after->upgradeLevel = 0;
    stats.clear();
    VuEvents::DispatchEventWithNamedParameters("cardDetailsCardFused", Named({{"originalCard", before}, {"newCard", after}, {"upgradeCost", 10.0}}));
    // A rise of 0 is still raised rather than skipped, so UpgradedCards stands in the list.
    // CardsMaxed is absent because the new card is at level 0 of 4.
    const std::vector<std::pair<std::string, double>> fused = {{"UpgradedCards", 0}, {"FusedCards", 1}, {"DualFusedCards", 1}};
    EXPECT_EQ(stats, fused);
}

// The away team's use must leave neither an event nor a statistic, so the nine statistics at the
// end all come from the second dispatch.
TEST_F(AnalyticsManagerTest, OnlyTheHomeTeamsTeamSkillsCount) {
    VuEvents::DispatchEventWithNamedParameters("teamSkillUsed", Named({{"playerTeam", "AwayTeam"}, {"cardTeam", "KIT"}}));
    EXPECT_EQ(other->Count("teamSkillPlayed"), 0);
    EXPECT_TRUE(stats.empty());
    VuEvents::DispatchEventWithNamedParameters("teamSkillUsed", Named({{"playerTeam", "HomeTeam"}, {"cardTeam", "KIT"}, {"adaptLevel", 1},
                                                                       {"paragonProficiency", 2}, {"teamSize", 3}}));
    const auto* sent = other->Last("teamSkillPlayed");
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ((*sent)["team"], "KIT");
    EXPECT_EQ((*sent)["attack_team_size"], 3);
    EXPECT_EQ(stats.size(), 9u);
}

// The second call neither sends another event nor replaces the reason: the one event still says
// "ad_views". The mark is kept on the profile, so one has to be created first.
TEST_F(AnalyticsManagerTest, ThePlayerIsMarkedLoyalOnceWithTheFirstReason) {
    auto profile = Zeph::PlayerInfo::Create();
    manager->MarkUserAsLoyal("ad_views");
    manager->MarkUserAsLoyal("purchase");
    EXPECT_TRUE(profile->isLoyalUser);
    ASSERT_EQ(other->Count("loyalUserDefined"), 1);
    EXPECT_EQ((*other->Last("loyalUserDefined"))["loyal_user_context"], "ad_views");
    Zeph::PlayerInfo::Dump();
}

// The same data arrives twice and is sent once. The link's referrer_playfab_id is sent as
// ref_playfab_id, and a channel missing from the link is reported as "Unknown".
TEST_F(AnalyticsManagerTest, ReferralAttributionIsSentOncePerInstallation) {
    Zeph::ReferralData data;
    data.referrerUserId = "friend";
    data.linkParams = std::map<std::string, std::string>{{"referrer_playfab_id", "PF1"}};
    // The event name is matched as text, so this spelling has to stay the same as the one the
    // manager registers.
    VuEvents::DispatchEventWithNamedParameters("recieved_referral_data", Named({{"referral_data", data}}));
    VuEvents::DispatchEventWithNamedParameters("recieved_referral_data", Named({{"referral_data", data}}));
    ASSERT_EQ(other->Count("socialAttribution"), 1);
    const auto& sent = *other->Last("socialAttribution");
    EXPECT_EQ(sent["ref_referral_userid"], "friend");
    EXPECT_EQ(sent["ref_playfab_id"], "PF1");
    EXPECT_EQ(sent["social_acquisitionChannel"], "Unknown");
    EXPECT_EQ(sent["new_social_install"], true);
}

// A null rewardReason means that no economyReward may be sent, and soft is then ignored. Unlike in
// the tables above, expected is the complete set of parameters.
struct QuestCase {
    const char* gameEvent;
    std::vector<EventParam> extra;
    const char* analyticsEvent;
    AnalyticParameters expected;
    const char* rewardReason;
    int soft;
};

TEST_F(AnalyticsManagerTest, FinishedQuestsAndSubquestsAreReportedWithTheirRewards) {
    auto definition = std::make_shared<QuestData>();
    definition->id = "q_daily";
    definition->rewards = {VuReward("Currency", "Soft", "100")};
    // Just index 1 gets a reward. Index 0 stays without one, which the last row uses.
    definition->subquests.resize(2);
    definition->subquests[1].rewards = {VuReward("Currency", "Soft", "25")};
    auto quest = std::make_shared<QuestInstance>(definition);
    // The subquest index is sent as text, so 1 becomes "1". A missing index falls back to 0, and
    // since that subquest has no rewards, the row expects the quest event but no economyReward.
    const std::vector<QuestCase> cases = {
        {"questCompleted", {}, "questCompleted", {{"quest_id", "q_daily"}}, "Quest reward", 100},
        {"subquestCompleted", Named({{"index", 1}}), "subquestCompleted", {{"quest_id", "q_daily"}, {"subquest_id", "1"}}, "Subquest reward", 25},
        {"subquestCompleted", {}, "subquestCompleted", {{"quest_id", "q_daily"}, {"subquest_id", "0"}}, nullptr, 0},
    };
    for (const auto& c : cases) {
        other->events.clear();
        auto named = Named({{"questInstance", quest}});
        // The quest instance goes into each dispatch, and the row adds just what differs.
        named.insert(named.end(), c.extra.begin(), c.extra.end());
        VuEvents::DispatchEventWithNamedParameters(c.gameEvent, named);
        const auto* sent = other->Last(c.analyticsEvent);
        ASSERT_NE(sent, nullptr) << c.gameEvent;
        // Compares the whole object, so an additional parameter fails the row as well.
        EXPECT_EQ(*sent, c.expected) << c.gameEvent;
        const auto* reward = other->Last("economyReward");
        ASSERT_EQ(reward != nullptr, c.rewardReason != nullptr) << c.gameEvent;
        if (!reward) continue;
        EXPECT_EQ((*reward)["reason"], c.rewardReason);
        EXPECT_EQ((*reward)["currency_soft_received"], c.soft);
    }
    // The last row cleared the events and was a subquest, so a questCompleted found now could come
    // from nothing but this dispatch.
    VuEvents::DispatchEvent("questCompleted");
    EXPECT_EQ(other->Count("questCompleted"), 0) << "an event without its quest sends nothing";
}

// Separates text that was not meant as an offer from offer text that could not be read and from a
// readable offer request that matched nothing.
enum class TextOutcome { NoOfferPicked, Unreadable, Ignored };
struct TextCase {
    const char* message;
    TextOutcome outcome;
};

TEST_F(AnalyticsManagerTest, OnlyOfferTextEngagementsAskTheOfferManager) {
    auto offers = std::make_shared<Hexling::Unity::Store::VuOfferManager>();
    Hexling::Unity::Store::VuOfferManager::Adopt(offers);
    // The leading kind comment decides, and "KIND=Offer" shows that its case does not matter. The
    // second row has a number where a list of offers belongs, so it gets as far as reading and
    // fails there. Text with another kind, or with none, is dropped even though its body names an
    // offer.
    const std::vector<TextCase> cases = {
        {"/* kind=offer */{\"cascadeBehaviour\":1,\"offers\":[\"offer_unknown\"]}", TextOutcome::NoOfferPicked},
        {"/* KIND=Offer */{\"offers\": 3}", TextOutcome::Unreadable},
        {"/* kind=message */{\"offers\":[\"offer_unknown\"]}", TextOutcome::Ignored},
        {"{\"offers\":[\"offer_unknown\"]}", TextOutcome::Ignored},
    };
    for (const auto& c : cases) {
        // The checks below use positions and counts in the log, so each row has to start with an
        // empty one.
        logged.Clear();
        manager->OnReceivedDDNATextEngagement(std::nullopt, std::string(c.message));
        ASSERT_FALSE(logged.texts().empty());
        EXPECT_EQ(logged.texts()[0], "Received DeltaDNA text engagement");
        EXPECT_EQ(logged.Has("Could not pick an offer from the request cascade"), c.outcome == TextOutcome::NoOfferPicked) << c.message;
        if (c.outcome == TextOutcome::Unreadable) {
            EXPECT_GE(logged.texts().size(), 2u) << "the reading error is logged";
        }
        if (c.outcome == TextOutcome::Ignored) {
            // One line, the receipt, and nothing after it: the text was not tried as an offer at
            // all.
            EXPECT_EQ(logged.texts().size(), 1u) << c.message;
        }
    }
    EXPECT_TRUE(offers->persistentOfferStates().empty());
    Hexling::Unity::Store::VuOfferManager::Dump();
}

TEST_F(AnalyticsManagerTest, ImageEngagementsWaitTheirTurnAndHoldThePopupQueueWhileShown) {
    using Hexling::Unity::LiveOps::VuDeltaImageMessage;
    // Reports success without drawing anything, so messages count as shown. It is static and is
    // set back to null at the end of the test.
    VuDeltaImageMessage::presenter = [](const std::shared_ptr<VuDeltaImageMessage>&) { return true; };
    auto profile = Zeph::PlayerInfo::Create();
    auto* back = Engine::SceneObject::Create("Back")->AddComponent<Pemble::Unity::UI::VuBackActionListener>();
    // Each picture gets its texture directly, so its download cannot fail and both messages become
    // ready within the two frames run below.
    auto picture = [] {
        auto message = std::make_shared<VuDeltaImageMessage>();
        message->imageURL = "Art/picture";
        message->SetTextureForTesting(std::make_shared<Engine::Texture>(2, 2));
        return message;
    };
    auto first = picture(), second = picture();
    manager->OnReceivedDDNAImageEngagement(first);
    manager->OnReceivedDDNAImageEngagement(second);
    RunFrames(2);
    ASSERT_EQ(profile->delayedPopupQueue.Count(), 2);

    // The main menu opens the first request: nothing else opens and the back key is held.
    auto request = profile->delayedPopupQueue.Dequeue();
    EXPECT_EQ(request.priority, AnalyticsManager::kImageEngagementPopupPriority);
    EXPECT_TRUE(request.prototypeID.empty());
    ASSERT_TRUE(request.callback);
    request.callback();
    EXPECT_TRUE(first->IsShowing());
    EXPECT_TRUE(profile->popupQueueLock.IsLocked());
    EXPECT_EQ(back->ActionCount(), 1);
    // The first call fetches the current back action and the second runs it. True means the key
    // was handled, and the picture must stay open after it.
    EXPECT_TRUE(back->CurrentBackAction()()) << "the back key is consumed and does nothing";
    EXPECT_TRUE(first->IsShowing());
    // Several frames pass to show that the lock holds for as long as the picture is up, not just
    // at the moment it opens.
    RunFrames(3);
    EXPECT_TRUE(profile->popupQueueLock.IsLocked());
    EXPECT_EQ(profile->delayedPopupQueue.Count(), 1) << "the second waits in the queue";

    first->Dismiss();
    EXPECT_EQ(back->ActionCount(), 0);
    // Checked before a frame runs, so the release cannot depend on a later update. The check after
    // two more frames makes sure the lock does not come back.
    EXPECT_FALSE(profile->popupQueueLock.IsLocked()) << "the dismissal itself releases the queue";
    RunFrames(2);
    EXPECT_FALSE(profile->popupQueueLock.IsLocked());

    // Gets a path but no texture, so it has to go through loading and fails there.
    auto failing = std::make_shared<VuDeltaImageMessage>();
    failing->imageURL = "Missing/picture";
    manager->OnReceivedDDNAImageEngagement(failing);
    RunFrames(3);
    EXPECT_TRUE(logged.Has("Failed to download resources for DeltaDNA image engagement"));
    // The 1 is the second picture, still queued from before; the failed one has added nothing.
    EXPECT_EQ(profile->delayedPopupQueue.Count(), 1) << "a picture that did not load queues nothing";
    VuDeltaImageMessage::presenter = nullptr;
    Zeph::PlayerInfo::Dump();
}

} // namespace
