// The current save format: every key, the text forms of numbers and times, the round trip,
// the wallet rule and the load's deck branches.
#include "cards/CardInstance.h"
#include "tests/profile/ProfileTestSupport.h"

namespace ProfileTests {
namespace {

using Zeph::CurrencyType;
using Zeph::PlayerInfo;

// The exact set of keys a save holds. The test compares the count as well, so a key added to the
// save has to be added here too. The format version is not listed because the save system writes
// it, not the profile.
const char* const kKeys[] = {
    "wallet-v2", "cardInventory", "decks", "hasGivenInitialItems", "currentlyEquippedDeckID", "currentlyDefendingDeckID",
    "lastKnownPlayerName", "storyInstances", "mapInstances", "campaignInstances", "missionInstances", "ownedParagons",
    "hasMadePurchase", "cardsUsedInDeck", "finiteGachaponEntriesPulled", "hasSeenBetaWarning", "lastPlayerLevel",
    "lastPlayerExp", "playerLevel", "pvpWins", "highestPvpRankAchieved", "inventoryItems", "adsWatched", "pvpAdsWatched",
    "acknowledgedSubquestIDs", "paragonProficiencyExperience", "firstLaunchTime", "lastRateUsPromptVersion",
    "paragonShards", "lastPlayedMissionID", "recentlyPulledCardHistory", "hasSeenUpgradeReminder", "combatTimeScaleIndex",
    "isLoyalUser", "hasCheckedLoyaltyBySessions", "adsWatchedToDate", "energyAdsWatchedToday", "pvpPlayerRanking",
    "chosenAvatar", "hasSeenNotificationReminder", "lastViewedQuestTab", "pvpPlayerHistory", "normalGachaponPulls",
    "incrementPvpShardChance", "lastTimeAdsRefilled", "paragonEquippedSkins", "paragonOwnedSkins",
    "hasCompletedCoreTutorial", "lastKnownPVPSeasonEndDate", "lastKnownMinimumVersion", "isCombatHintsEnabled",
    "hasAdjustedCombatHints", "paragonsObtainedThroughIAP", "hasPlayedPVP", "shopItemsSetsFirstTimeSeen",
    "amountOfDeckSlots", "amountOfPurchasedDeckSlots", "hasSeenCalendar", "hasSeenNewFuseableFragments", "cardsEverOwned",
    "pendingReasonsForRewards", "skillTipsScene", "consumedGetSocialReferralIDs", "hasOpenReferralPopup",
    "bypassMenuMissionID", "catabaseCatsSeen", "mapPopupsSeen", "lastMaxedOutCardsByRarity", "rotatingCardLists",
    "hasReceivedInstallIncentive", "uniformRandomizers", "unlockedTutorialContent"};

// A saved player with one deck "A" holding two kit01 cards.
nlohmann::json SavedPlayer() {
    // Two kit01 and one kit02 are owned, three cards in all, and deck "A" uses both kit01. No
    // defending deck is given, and the refill time is present because a save without it has its
    // daily advert counters reset.
    return {{"saveFormatVersion", "100"},
            {"hasGivenInitialItems", "true"},
            {"cardInventory", R"([{"simplifiedCard":{"id":"kit01","upgrade":0},"count":2},{"simplifiedCard":{"id":"kit02","upgrade":0},"count":1}])"},
            {"decks", R"([{"id":"A","paragonID":"par_whiskerton","cards":[{"simplifiedCard":{"id":"kit01","upgrade":0},"count":2}],"deckIndex":0}])"},
            {"currentlyEquippedDeckID", "A"},
            {"lastTimeAdsRefilled", "638725392000000000"}};
}

class SaveFormatTest : public ProfileTest {};

// Gives many fields a distinct value, saves, loads that save and saves again. Comparing the two
// saves finds a field that is written but not read back, which a single save could not show.
TEST_F(SaveFormatTest, EveryKeyIsWrittenAndReadsBackToTheSameValues) {
    auto& player = LoadFrom(SavedPlayer());
    player.SetSoftCurrency(12.5);
    player.SetHardCurrency(3);
    player.SetAmountFragmentsForGachapon("pool1", 7);
    player.storiesCompleted = {"s1"};
    player.missionsCompleted = {"m1", "m2"};
    player.paragonsOwned = {{"par_whiskerton", 2}};
    player.paragonShards = {{"par_whiskerton", 40}};
    player.itemInventory = {{3, "inventory_energy_refill"}};
    player.incrementPvpShardChance = 0.25f;
    player.combatTimeScaleIndex = 2;
    player.lastViewedQuestTab = 3;
    player.chosenAvatar = Hexling::Core::HashedString(std::string("avatar_tabby"));
    player.lastKnownPVPMinimumVersion = Hexling::Core::Version("1.2.3");
    player.lastKnownPVPSeasonEndDate = Hexling::Core::DateTime(638'800'000'000'000'000LL);
    player.paragonProficiencyExperience = {{"par_whiskerton", {{"KIT", 15}}}};
    player.paragonsOwnedSkins = {{"par_whiskerton", {0, 1}}};
    player.skillTipsSeen = {Zeph::Skills::Heal};
    player.lastMaxedOutCardsByRarity = {{Zeph::Rarity::rare, Zeph::SimplifiedCardInfo{"kit02", 1}}};
    player.bypassMenuForMission = "m3";
    player.AddCardToRecentPullHistory("kit02");
    // Moves the randomizer on by one number, so the save has a used one to store and the number
    // can be compared after the reload.
    player.GetUniformRandomizer("pool1").Next();
    player.unlockedTutorialContent = {"PVP", "Frontend"};
    player.playerRankingRecord = nlohmann::json{{"ranking", 1200}};

    auto saved = SaveOf(player);
    for (const char* key : kKeys) EXPECT_TRUE(saved.contains(key)) << key;
    // Together with the loop above this makes the set exact: no key is missing and none is extra.
    EXPECT_EQ(saved.size(), std::size(kKeys));
    // The name was never set, and it is written as null instead of being left out.
    EXPECT_TRUE(saved.at("lastKnownPlayerName").is_null());

    // Numbers and times are invariant text; the version is four numbers.
    EXPECT_EQ(saved.at("incrementPvpShardChance"), "0.25");
    EXPECT_EQ(saved.at("combatTimeScaleIndex"), "2");
    EXPECT_EQ(saved.at("lastKnownPVPSeasonEndDate"), "638800000000000000");
    // A version set with three parts is saved with four, so "1.2.3" gains a final zero.
    EXPECT_EQ(saved.at("lastKnownMinimumVersion"), "1.2.3.0");
    // This value is JSON text, so the quotes belong to it, unlike the plain numbers above.
    EXPECT_EQ(saved.at("chosenAvatar"), "\"avatar_tabby\"");
    // Equal cards are gathered into one entry with a count; the two kit01 come out as a single
    // entry of 2.
    EXPECT_EQ(saved.at("cardInventory"),
              R"([{"simplifiedCard":{"id":"kit01","upgrade":0},"count":2},{"simplifiedCard":{"id":"kit02","upgrade":0},"count":1}])");

    saved["saveFormatVersion"] = "100";   // the save system stamps it on every save
    auto& again = LoadFrom(saved);
    const auto resaved = SaveOf(again);
    for (const char* key : kKeys) {
        // These two are checked for presence only; their values are not compared between the
        // saves.
        if (std::string(key) == "lastPlayerExp" || std::string(key) == "lastPlayerLevel") continue;
        if (std::string(key) == "wallet-v2") {   // currency order carries no meaning
            // Parsing first compares the content and not the text, so a different order of the
            // currencies does not count as a change.
            EXPECT_EQ(nlohmann::json::parse(resaved.at(key).get<std::string>()), nlohmann::json::parse(saved.at(key).get<std::string>()));
            continue;
        }
        EXPECT_EQ(resaved.at(key), saved.at(key)) << key;
    }
    EXPECT_EQ(again.GetAmountFragmentsForGachapon("pool1"), 7.0);
    EXPECT_EQ(again.GetUniformRandomizer("pool1").lastNumber(), player.GetUniformRandomizer("pool1").lastNumber());
}

// Breaks one value of each kind: a number, a time and a JSON map. Each falls back by itself, to
// level 1, 0 ticks and an empty map, and the load still counts as successful.
TEST_F(SaveFormatTest, AValueThatDoesNotParseFallsBackAloneAndIsLogged) {
    auto entries = SavedPlayer();
    entries["playerLevel"] = "not a number";
    entries["lastKnownPVPSeasonEndDate"] = "yesterday";
    entries["paragonShards"] = "{broken";
    VuLoadingContext::LoadResult result{};
    auto& player = LoadFrom(entries, &result);
    EXPECT_EQ(result, VuLoadingContext::LoadResult::Successful);
    EXPECT_EQ(player.playerLevel(), 1);
    EXPECT_EQ(player.lastKnownPVPSeasonEndDate.Ticks(), 0);
    EXPECT_TRUE(player.paragonShards.empty());
    // The untouched inventory holds 2 kit01 and 1 kit02, and each copy is an entry of its own.
    EXPECT_EQ(player.cardInventory.size(), 3u) << "the rest of the save still loads";
    EXPECT_TRUE(Logged("playerLevel"));
}

// Format 40 reads "wallet" and format 41 reads "wallet-v2", and neither falls back to the other
// key: format 40 with only the newer wallet gives 0, and so does 41 with only the older one. The
// amounts 5 and 9 tell which was read.
TEST_F(SaveFormatTest, TheWalletRuleChoosesTheFormForTheSaveFormat) {
    const std::string older = R"({"__currencies":{"Soft":5}})";
    const std::string current = R"({"__currencies":{"Soft":9}})";
    struct Case {
        const char* format;
        bool hasOlder, hasCurrent;
        double soft;
    } cases[] = {
        {nullptr, false, false, 0}, {"40", true, true, 5}, {"40", false, true, 0}, {"41", true, false, 0},
        {"100", true, true, 9},
    };
    for (const auto& c : cases) {
        nlohmann::json entries = nlohmann::json::object();
        // A case without a format leaves the key out altogether, as in an empty save.
        if (c.format) entries["saveFormatVersion"] = c.format;
        if (c.hasOlder) entries["wallet"] = older;
        if (c.hasCurrent) entries["wallet-v2"] = current;
        // GetWallet is static and needs only a loading context, so no profile is started for these
        // cases.
        VuLoadingContext context(std::make_shared<VuSaveDatabase>(entries));
        EXPECT_EQ(PlayerInfo::GetWallet(context)->Get(CurrencyType::Soft), c.soft) << (c.format ? c.format : "none");
    }
}

TEST_F(SaveFormatTest, TheEquippedAndDefendingDecksAreRepairedOnLoad) {
    const std::string deckA = R"({"id":"A","paragonID":"p","cards":[],"deckIndex":0})";
    const std::string deckB = R"({"id":"B","paragonID":"p","cards":[],"deckIndex":1})";
    // The unnamed deck is placed first in the cases that use it, so taking simply the first deck
    // gives a different result from taking the first one with a name.
    const std::string unnamed = R"({"id":"","paragonID":"p","cards":[],"deckIndex":2})";
    struct Case {
        const char* name;
        std::string decks;
        const char* equipped;
        std::optional<std::string> wantEquipped, wantDefending;
        bool wantCritical;
        VuLoadingContext::LoadResult wantResult;
    } cases[] = {
        {"equipped A defends too", "[" + deckA + "," + deckB + "]", "A", "A", "A", false, VuLoadingContext::LoadResult::Successful},
        {"unknown id takes the first named deck", "[" + unnamed + "," + deckB + "]", "Z", "B", "B", true,
         VuLoadingContext::LoadResult::Successful},
        {"no named deck clears the save", "[" + unnamed + "]", "Z", std::nullopt, std::nullopt, true,
         VuLoadingContext::LoadResult::ErrorOccuredUseBackup},
    };
    for (const auto& c : cases) {
        // Events pile up over the rounds, so without this a critical error of one case would be
        // counted in the next.
        events->Clear();
        auto entries = SavedPlayer();
        entries["decks"] = c.decks;
        // Only the equipped id is set, as the base save has no defending deck. The defending deck
        // expected in each case is therefore the one the load derived from the equipped deck.
        entries["currentlyEquippedDeckID"] = c.equipped;
        VuLoadingContext::LoadResult result{};
        auto& player = LoadFrom(entries, &result);
        EXPECT_EQ(player.currentDeckInUse, c.wantEquipped) << c.name;
        EXPECT_EQ(player.currentDefendDeckInUse, c.wantDefending) << c.name;
        // The critical event and the load result are separate: an unknown id is reported but
        // repaired, and the load succeeds. Only when no deck has a name does the load ask for the
        // backup.
        EXPECT_EQ(CountEvents("criticalErrorOccured") > 0, c.wantCritical) << c.name;
        EXPECT_EQ(result, c.wantResult) << c.name;
    }
}

// The deck asks for three kit01 and one kit05, but the inventory has two kit01 and no kit05, so
// two cards remain. The two decks named "A" differ in their paragon id, which shows that the first
// was kept.
TEST_F(SaveFormatTest, DecksKeepOnlyOwnedCardsAndTheFirstOfADuplicateIdWins) {
    auto entries = SavedPlayer();
    entries["decks"] =
        R"([{"id":"A","paragonID":"p","cards":[{"simplifiedCard":{"id":"kit01","upgrade":0},"count":3},{"simplifiedCard":{"id":"kit05","upgrade":0},"count":1}],"deckIndex":0},)"
        R"({"id":"A","paragonID":"q","cards":[],"deckIndex":1}])";
    auto& player = LoadFrom(entries);
    ASSERT_EQ(player.decks.size(), 1u);
    EXPECT_EQ(player.decks.front().second.paragonID, "p");
    EXPECT_EQ(player.decks.front().second.cards.size(), 2u) << "only two kit01 are owned and no kit05";
    const auto* critical = LastEvent("criticalErrorOccured");
    // Asserted because the next line dereferences the event; a missing one ends the test here
    // instead of crashing it.
    ASSERT_NE(critical, nullptr);
    EXPECT_EQ(critical->GetParameter("errorKind", ""), "PLAYERDECK_DUPLICATE_ID");
}

TEST_F(SaveFormatTest, AMissingRefillTimeResetsTheDailyAdvertCounters) {
    auto entries = SavedPlayer();
    // With the time removed the load cannot tell when the counters were last reset, so it clears
    // the three daily ones, here 4, 2 and 1.
    entries.erase("lastTimeAdsRefilled");
    entries["adsWatched"] = "4";
    entries["pvpAdsWatched"] = "2";
    entries["energyAdsWatchedToday"] = "1";
    entries["adsWatchedToDate"] = "30";
    auto& player = LoadFrom(entries);
    EXPECT_EQ(player.adsWatchedToday, 0);
    EXPECT_EQ(player.pvpAdsWatchedToday, 0);
    EXPECT_EQ(player.energyAdsWatchedToday, 0);
    // The lifetime count is not a daily one and must survive the reset.
    EXPECT_EQ(player.adsWatchedToDate, 30);
    // The load also fills in a time for the missing one, so the field does not stay at 0.
    EXPECT_NE(player.lastTimeReceivedAd.Ticks(), 0);
}

}  // namespace
}  // namespace ProfileTests
