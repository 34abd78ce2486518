// Granting: every built-in category, the handlers and the custom resolvers, what is refused,
// and the grants that arrive by event (giveReward, offerwall).
#include <cmath>
#include <functional>

#include "cards/CardInstance.h"
#include "core/base/HexlingConstants.h"
#include "core/events/VuEventGate.h"
#include "rewards/RewardSeams.h"
#include "rewards/handlers/GachaponFragmentRewardHandler.h"
#include "rewards/handlers/RotatingCardsInfo.h"
#include "rewards/handlers/RotatingCardsRewardResolver.h"
#include "tests/rewards/RewardsTestSupport.h"

using namespace RewardsTests;
using Zeph::CurrencyType;
using Zeph::RewardManager;

namespace {

// One row of the grant table. The row's name labels a failure, and granted judges the profile
// after the award, so a refused reward states there what must have stayed unchanged.
struct GrantCase {
    const char* name;
    VuReward reward;
    std::function<void(Zeph::PlayerInfo&)> before;           // may be empty
    std::function<bool(Zeph::PlayerInfo&)> granted;          // what must hold afterwards
    const char* logLine;                                      // expected log text, or nullptr
};

// Takes the reward by value and hands it back, so a flagged reward can be built inline in a table
// row or an Award call, and a const reward can serve as its source.
VuReward WithMeta(VuReward reward, const char* key, const char* value) {
    reward.SetMetaData(key, value);
    return reward;
}

}  // namespace

// Table test over the built-in categories. A row pairs one reward with the profile state and the
// log text it must lead to, so a new category or refusal needs a row rather than a test of its
// own.
TEST_F(RewardsTest, EachCategoryGrantsOrIsRefusedWithItsMessage) {
    using P = Zeph::PlayerInfo;
    // The quantity means something different per category. A refill adds the maximum on top of
    // what is left: 3 energy with a maximum of 20 becomes 23, and 1 PvP energy with 5 becomes 6.
    // For a card it is the upgrade level, so "0" is valid and "5" is one past the last level of
    // kit01. For a paragon skin it is the skin's index, so "2" on a new paragon leaves {0, 2}.
    // Text such as "lots" parses to no number and is refused.
    const std::vector<GrantCase> cases = {
        {"energy refill over remaining energy", Reward("EnergyRefill", "", "1"),
         [](P& p) { p.SecureWallet->Set(CurrencyType::Energy, 3); p.SecureWallet->Set(CurrencyType::MaxEnergy, 20); },
         [](P& p) { return p.SecureWallet->Get(CurrencyType::Energy) == 23; }, nullptr},
        {"pvp energy refill", Reward("PVPEnergyRefill", "", "1"),
         [](P& p) { p.SecureWallet->Set(CurrencyType::PVPEnergy, 1); p.SecureWallet->Set(CurrencyType::MaxPVPEnergy, 5); },
         [](P& p) { return p.SecureWallet->Get(CurrencyType::PVPEnergy) == 6; }, nullptr},
        {"paragon unlocks and owns skin 0", Reward("Paragon", "par_tempest", "1"), {},
         [](P& p) { return p.GetParagonLevel("par_tempest") >= 1 && p.paragonsOwnedSkins["par_tempest"] == std::vector<int>{0}; }, nullptr},
        {"paragon skin adds skin 0 first", Reward("ParagonSkin", "par_tempest", "2"), {},
         [](P& p) { return p.paragonsOwnedSkins["par_tempest"] == std::vector<int>{0, 2}; }, nullptr},
        {"negative paragon skin refused", Reward("ParagonSkin", "par_tempest", "-2"), {},
         [](P& p) { return !p.paragonsOwnedSkins.contains("par_tempest"); }, "has a negative quantity"},
        {"card at level 0", Reward("Card", "kit01", "0"), {},
         [](P& p) { return p.cardInventory.size() == 1 && p.cardsEverOwned.contains("kit01"); }, nullptr},
        {"card level equal to the level count refused", Reward("Card", "kit01", "5"), {},
         [](P& p) { return p.cardInventory.empty(); }, "does not have the upgrade level 5"},
        {"card negative level refused", Reward("Card", "kit01", "-1"), {},
         [](P& p) { return p.cardInventory.empty(); }, "does not have the upgrade level -1"},
        {"card NaN level refused", Reward("Card", "kit01", "lots"), {},
         [](P& p) { return p.cardInventory.empty(); }, "has no usable quantity"},
        {"unknown card refused", Reward("Card", "nope", "0"), {},
         [](P& p) { return p.cardInventory.empty(); }, "Unknown card ID `nope`"},
        {"currency", Reward("Currency", "Soft", "100"), {},
         [](P& p) { return p.SoftCurrency() == 100; }, nullptr},
        {"named currency", Reward("Currency", "fragment_cards", "4"), {},
         [](P& p) { return p.GetAmountFragmentsForGachapon("cards") == 4; }, nullptr},
        {"negative currency refused", Reward("Currency", "Soft", "-5"), {},
         [](P& p) { return p.SoftCurrency() == 0; }, "was refused"},
        {"NaN currency refused", Reward("Currency", "Hard", "NaN"), {},
         [](P& p) { return p.HardCurrency() == 0; }, "was refused"},
        {"rate-us prompt queues its popup", Reward("RateUsPrompt", "", ""), {},
         [](P& p) { return p.delayedPopupQueue.Count() == 1u; }, "Requesting the player see rate us prompt"},
        {"notification prompt", Reward("NotificationPrompt", "", ""), {},
         [](P& p) { return p.delayedPopupQueue.Count() == 1u; }, nullptr},
        {"notification prompt after the reminder queues nothing", Reward("NotificationPrompt", "", ""),
         [](P& p) { p.hasSeenNotificationReminder = true; }, [](P& p) { return p.delayedPopupQueue.Count() == 0u; }, nullptr},
        {"unknown bonus", Reward("Bonus", "nope", "1"), {},
         [](P&) { return true; }, "Unable to find bonus data with ID \"nope\""},
        {"proficiency without @", Reward("ParagonProficiencyExp", "par_tempest", "5"), {},
         [](P& p) { return p.paragonProficiencyExperience.empty(); }, "Malformed ParagonProficiencyExp item"},
        {"proficiency with two @", Reward("ParagonProficiencyExp", "par_tempest@KIT@KIT", "5"), {},
         [](P& p) { return p.paragonProficiencyExperience.empty(); }, "Malformed ParagonProficiencyExp item"},
        {"proficiency for team None", Reward("ParagonProficiencyExp", "par_tempest@None", "5"), {},
         [](P& p) { return p.paragonProficiencyExperience.empty(); }, "Unknown team for ParagonProficiencyExp item"},
        {"proficiency for an unknown paragon", Reward("ParagonProficiencyExp", "par_nope@KIT", "5"), {},
         [](P& p) { return p.paragonProficiencyExperience.empty(); }, "The paragon \"par_nope\" doesn't exist"},
        {"inventory item", Reward("InventoryItem", "energy_potion", "2"), {},
         [](P&) { return true; }, nullptr},
        {"tutorial content", Reward("TutorialContent", "PVP", "1"), {},
         [](P& p) { return p.IsContentUnlocked("PVP", false); }, nullptr},
        {"offline pvp refill stays pending while offline", Reward("OfflinePVPRefill", "adWatched", "1"), {},
         [](P& p) { return p.pendingListOfReasonsForRewards == std::vector<std::string>{"adWatched"}; }, nullptr},
        {"bought deck slot", Reward("DeckSlot", "", "1"), {},
         [](P& p) { return p.amountOfDeckSlots == 1 && p.purchasedDeckSlots == 1; }, nullptr},
        {"earned deck slot", Reward("DeckSlot", "level3", "2"), {},
         [](P& p) { return p.amountOfDeckSlots == 2 && p.purchasedDeckSlots == 0; }, nullptr},
        {"negative deck slot refused", Reward("DeckSlot", "", "-1"), {},
         [](P& p) { return p.amountOfDeckSlots == 0; }, "has a negative quantity"},
        {"paragon shards", Reward("ParagonShard", "par_tempest", "3"), {},
         [](P& p) { return p.GetParagonShards("par_tempest") == 3; }, nullptr},
        {"half a paragon shard grants nothing", Reward("ParagonShard", "par_tempest", "0.5"), {},
         [](P& p) { return p.GetParagonShards("par_tempest") == 0; }, nullptr},
        {"fragments", Reward("GachaponFragment", "cards", "3"), {},
         [](P& p) { return p.GetAmountFragmentsForGachapon("cards") == 3; }, nullptr},
        {"zero fragments refused without throwing", Reward("GachaponFragment", "cards", "0"), {},
         [](P& p) { return p.GetAmountFragmentsForGachapon("cards") == 0; }, "Cannot give negative/zero fragments"},
        {"negative fragments refused", Reward("GachaponFragment", "cards", "-3"), {},
         [](P& p) { return p.GetAmountFragmentsForGachapon("cards") == 0; }, "Cannot give negative/zero fragments"},
        {"unknown category", Reward("Mystery", "x", "1"), {},
         [](P&) { return true; }, "Unknown reward category `Mystery`"},
        {"unknown gachapon pool", Reward("GachaponPull", "nope", "1"), {},
         [](P& p) { return p.cardInventory.empty(); }, "Unable to find gachapon pool `nope`"},
    };
    for (const GrantCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has already called SetUp once and will call TearDown once after the loop.
        // Tearing down first and setting up again keeps those calls paired and gives the row a
        // fresh profile, so the amounts expected in the table do not add up from row to row.
        TearDown();
        SetUp();
        // An empty std::function throws when it is called, so rows written with {} have to be
        // skipped here. The step comes after SetUp because that is the profile the award will see.
        if (c.before) c.before(*profile);
        // A refusal is expected to show in the log and the profile, not as an exception. EXPECT
        // rather than ASSERT lets the remaining rows run after one has failed.
        EXPECT_NO_THROW(manager->Award(c.reward));
        EXPECT_TRUE(c.granted(*profile));
        // A null logLine means the log is not looked at. It does not claim that the grant was
        // silent.
        if (c.logLine) {
            EXPECT_TRUE(Logged(c.logLine)) << c.logLine;
        }
    }
}

// Three refusals for different reasons (zero fragments, a level that is not a number, a negative
// amount) come before one valid grant. A balance of 7 shows both that the last reward was reached
// and that the -1 was not applied, which would have left 6.
TEST_F(RewardsTest, ARefusedRewardDoesNotStopTheRestOfAList) {
    const std::vector<VuReward> rewards = {Reward("GachaponFragment", "cards", "0"), Reward("Card", "kit01", "NaN"),
                                           Reward("Currency", "Soft", "-1"), Reward("Currency", "Soft", "7")};
    for (const auto& reward : rewards) EXPECT_NO_THROW(manager->Award(reward));
    EXPECT_EQ(profile->SoftCurrency(), 7);
}

// Follows the manager's list of recent cards: single card grants add to it, while a pull begins it
// anew.
TEST_F(RewardsTest, CardGrantsCollectCardsUntilAPullStarts) {
    // Starts empty and is filled by Award. The ASSERT below guards the dereference that follows
    // it.
    std::optional<RewardManager::CardList> cards;
    manager->Award(Reward("Card", "kit01", "0"), cards);
    ASSERT_TRUE(cards);
    EXPECT_EQ((*cards)[0]->upgradeLevel, 0);
    manager->Award(Reward("Card", "kit04", "2"));
    // The second grant passed no list of its own, yet the manager's list holds both cards, so
    // collecting does not depend on the caller asking for them.
    EXPECT_EQ(manager->lastGachaponCardInstances->size(), 2u);
    EXPECT_EQ(CountEvents("cardAddedToInventory"), 2);

    std::optional<RewardManager::CardList> pulledCards;
    // The quantity of a pull is the number of cards drawn, unlike a card reward, where it is the
    // upgrade level.
    manager->Award(Reward("GachaponPull", "cards", "3"), pulledCards);
    ASSERT_TRUE(pulledCards);
    EXPECT_EQ(pulledCards->size(), 3u);
    // Three and not five: the two cards granted before the pull have left the list. They stay in
    // the inventory, which is why that one counts 2 + 3 = 5 below.
    ASSERT_EQ(manager->lastGachaponCardInstances->size(), 3u);
    EXPECT_EQ(*manager->lastGachaponCardInstances, *pulledCards);
    EXPECT_EQ(profile->cardInventory.size(), 5u);
}

// Grants the same 100 before and after the bonus starts, so the difference comes from the bonus
// alone.
TEST_F(RewardsTest, CurrencyGrantsTakeTheRunningBonus) {
    Zeph::BonusData bonus;
    bonus.id = "soft_half";
    // The modifier ID joins the category and the item, which ties the bonus to soft currency. The
    // hard currency granted below therefore stays at 100.
    bonus.modifierID = "Currency_Soft";
    bonus.modifier = Pemble::Core::VuModifier::FromPercentIncremental(0.5);
    bonus.battlesToPlay = 2;
    // This only makes the bonus known. It starts running when the Bonus reward is awarded, so the
    // first 100 arrives without an increase.
    bonuses->SetBonusData({bonus});
    manager->Award(Reward("Currency", "Soft", "100"));
    EXPECT_EQ(profile->SoftCurrency(), 100);
    manager->Award(Reward("Bonus", "soft_half", "1"));
    manager->Award(Reward("Currency", "Soft", "100"));
    manager->Award(Reward("Currency", "Hard", "100"));
    // 100 from before the bonus plus 100 * 1.5 = 150 with it gives 250. No battle is played in
    // between, so the bonus is still running at this point.
    EXPECT_EQ(profile->SoftCurrency(), 250);
    EXPECT_EQ(profile->HardCurrency(), 100);
}

// The profile remembers the game version for which the prompt was requested, and a second award
// under the same version must not queue another popup.
TEST_F(RewardsTest, RateUsPromptIsRequestedOncePerGameVersion) {
    manager->Award(Reward("RateUsPrompt", "", ""));
    manager->Award(Reward("RateUsPrompt", "", ""));
    EXPECT_EQ(profile->delayedPopupQueue.Count(), 1u);
    EXPECT_EQ(profile->lastRateUsPromptVersion, Hexling::Core::HexlingConstants::gameVersion().ToString());
}

// Proficiency experience can neither pass what the paragon's level allows nor fall below what the
// player already has.
TEST_F(RewardsTest, ProficiencyIsClampedBetweenCurrentAndTheReachableMaximum) {
    profile->UnlockParagon("par_tempest");
    // The team is written in lower case here and read back as KIT, so its name has to be matched
    // without regard to case. The amount is far beyond the limit in order to reach the upper
    // clamp.
    manager->Award(Reward("ParagonProficiencyExp", "par_tempest@kit", "100000000"));
    const int maximum = profile->GetParagonProficiencyExperience("par_tempest", Zeph::CardTeam::KIT);
    const auto definition = catalogue->GetParagonData(std::string("par_tempest"));
    // The limit depends on the paragon's current level, so it is computed from the profile instead
    // of being written as a number that would break when the level data changes.
    EXPECT_EQ(maximum, profile->GetMaxmimumAccessibleTeamProficiencyExp(*definition, profile->GetParagonLevel("par_tempest"),
                                                                        Zeph::CardTeam::KIT));
    // A negative amount is clamped to the current value: the total stays at the maximum instead of
    // dropping by 10.
    manager->Award(Reward("ParagonProficiencyExp", "par_tempest@KIT", "-10"));
    EXPECT_EQ(profile->GetParagonProficiencyExperience("par_tempest", Zeph::CardTeam::KIT), maximum);
}

// ---- custom resolvers ----

TEST_F(RewardsTest, CustomRewardsResolveBeforeTheyAreGranted) {
    // Same shape as the row type of the built-in categories, but the rewards here pass through a
    // resolver that replaces placeholders before anything is granted.
    struct Case {
        const char* name;
        VuReward reward;
        std::function<void(Zeph::PlayerInfo&)> before;
        std::function<bool(Zeph::PlayerInfo&)> granted;
        const char* logLine;
    };
    // The isCustom flag is what sends a reward through a resolver inside Award.
    auto custom = [](VuReward reward) { return WithMeta(std::move(reward), "isCustom", "true"); };
    // The first row stores "kit08-2" at level 4 and asks for level 20: the suffix is dropped from
    // the ID and the level is held at 4. A placeholder that cannot be resolved grants nothing. In
    // the row with two placeholders common is taken, and it fails like the common row above it. A
    // custom reward for which no resolver exists is still granted as its plain category, with a
    // log line, so 10 hard currency arrives. With no shop to count purchases, the indexed list
    // gives its last value, 500.
    const std::vector<Case> cases = {
        {"last maxed epic card at its top level", custom(Reward("Card", "{epicLastMaxedCardID}", "20")),
         [](Zeph::PlayerInfo& p) { p.lastMaxedOutCardsByRarity[Zeph::Rarity::epic] = {"kit08-2", 4}; },
         [](Zeph::PlayerInfo& p) {
             return p.cardInventory.size() == 1 && p.cardInventory[0]->data()->id == "kit08" && p.cardInventory[0]->upgradeLevel == 4;
         },
         nullptr},
        {"no maxed epic card", custom(Reward("Card", "{epicLastMaxedCardID}", "2")), {},
         [](Zeph::PlayerInfo& p) { return p.cardInventory.empty(); }, "failed to resolve"},
        {"maxed card without the offer flag", custom(Reward("Card", "{commonLastMaxedCardID}", "2")),
         [](Zeph::PlayerInfo& p) { p.lastMaxedOutCardsByRarity[Zeph::Rarity::common] = {"kit01", 4}; },
         [](Zeph::PlayerInfo& p) { return p.cardInventory.empty(); }, "failed to resolve"},
        {"common placeholder wins over rare", custom(Reward("Card", "{rareLastMaxedCardID}{commonLastMaxedCardID}", "0")),
         [](Zeph::PlayerInfo& p) {
             p.lastMaxedOutCardsByRarity[Zeph::Rarity::common] = {"kit01", 4};
             p.lastMaxedOutCardsByRarity[Zeph::Rarity::rare] = {"kit06", 4};
         },
         [](Zeph::PlayerInfo& p) { return p.cardInventory.empty(); }, "failed to resolve"},
        {"indexed by tag before any purchase takes the last value without a shop",
         custom(Reward("Currency", "Soft", "{indexedByTag;starter;100,250,500}")), {},
         [](Zeph::PlayerInfo& p) { return p.SoftCurrency() == 500; }, nullptr},
        {"custom currency without a resolver is granted as currency", custom(Reward("Currency", "Hard", "10")), {},
         [](Zeph::PlayerInfo& p) { return p.HardCurrency() == 10; }, "is marked as custom, but no resolver could be found"},
        {"unreadable custom flag counts as not custom", WithMeta(Reward("Currency", "Hard", "3"), "isCustom", "maybe"), {},
         [](Zeph::PlayerInfo& p) { return p.HardCurrency() == 3; }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh fixture per row, as in the table of built-in categories. The maxed-card records
        // and currency of one row would otherwise decide the result of the next.
        TearDown();
        SetUp();
        if (c.before) c.before(*profile);
        // A placeholder that fails to resolve must end in a log line and an unchanged profile, not
        // in an exception.
        EXPECT_NO_THROW(manager->Award(c.reward));
        EXPECT_TRUE(c.granted(*profile));
        if (c.logLine) {
            EXPECT_TRUE(Logged(c.logLine)) << c.logLine;
        }
    }
}

namespace {

struct FakeShop : Zeph::IRewardShop {
    struct Set : Zeph::IRewardShopItemSet {
        std::string setID = "weekly";
        int rotation = 1;
        bool dirty = false;
        // Counts the calls to AdvanceToNextTimeRotation, so a test can tell one advance from
        // several.
        int advanced = 0;
        std::string id() const override { return setID; }
        int lastKnownRotationNumber() const override { return rotation; }
        bool IsDirty() const override { return dirty; }
        // Clears the dirty flag, as a refreshed set would, so code that refreshes a dirty set
        // finds it up to date afterwards.
        void FindVisibleShopItems() override { dirty = false; }
        // Counts the call and reports success in one expression: after the increment the counter
        // is at least 1, so the result is true.
        bool AdvanceToNextTimeRotation() override { return ++advanced > 0; }
    };
    Set set;
    std::map<std::string, int> tags;
    // Hands out a pointer to the member itself, so the result is valid only while this shop lives.
    // A category other than "cards" gives an empty list, not null entries.
    std::vector<Zeph::IRewardShopItemSet*> GetShopItemSetsWithCategory(const std::string& category) override {
        return category == "cards" ? std::vector<Zeph::IRewardShopItemSet*>{&set} : std::vector<Zeph::IRewardShopItemSet*>{};
    }
    Zeph::IRewardShopItemSet* GetShopItemSet(const std::string& id) override { return id == set.setID ? &set : nullptr; }
    // A tag that was not set counts as bought 0 times. Using find keeps the method const, where
    // operator[] would insert an entry.
    int GetTimesTagHasBeenPurchased(const std::string& tag) const override {
        const auto found = tags.find(tag);
        return found == tags.end() ? 0 : found->second;
    }
    // This shop has no purchase items. A test that needs a template derives from it and overrides
    // this method.
    std::shared_ptr<const Hexling::Core::Store::VuPurchaseItem> GetPurchaseItem(const std::string&) const override { return nullptr; }
};

}  // namespace

// The number of purchases of the tag is the index into the list of values, held at the last entry
// once the list runs out.
TEST_F(RewardsTest, IndexedByTagPicksByPurchaseCount) {
    FakeShop shop;
    // The token is kept in a local for the whole test. Being declared after the shop, it is
    // destroyed before it.
    const auto token = Zeph::RewardSeams::shop().Install(shop);
    struct Case {
        const char* values;
        int bought;
        double granted;
    };
    // After 7 purchases a list of three still gives its last value, 500. An empty entry keeps its
    // place: "100,,500" grants nothing after one purchase and 500 after two, so the values do not
    // move up.
    const Case cases[] = {{"100,250,500", 0, 100}, {"100,250,500", 1, 250}, {"100,250,500", 2, 500}, {"100,250,500", 7, 500},
                          {"100,,500", 1, 0},      {"100,,500", 2, 500}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.values) + " after " + std::to_string(c.bought));
        shop.tags["starter"] = c.bought;
        // The rows share one profile and one installed shop, so the balance is cleared by hand.
        // Otherwise the second row would see 100 + 250 = 350.
        profile->SetSoftCurrency(0);
        // The expression is written without braces here, while the table above uses them. Both
        // forms have to resolve.
        manager->Award(WithMeta(Reward("Currency", "Soft", std::string("indexedByTag;starter;") + c.values), "isCustom", "true"));
        EXPECT_EQ(profile->SoftCurrency(), c.granted);
    }
}

// The chosen cards are kept with the profile for the shop set's current rotation, and a new
// rotation number starts a new cycle. The resolver is called directly, so nothing is granted until
// the last step.
TEST_F(RewardsTest, RotatingCardsStayTheSameForOneRotation) {
    FakeShop shop;
    const auto token = Zeph::RewardSeams::shop().Install(shop);
    // The item names the pool, "cards", and the shop set whose rotation decides, "weekly". The
    // quantity is the number of rewards in the resolved list.
    const VuReward reward = Reward("RotatingCards", "{cards:weekly}", "3");
    auto* resolver = manager->GetCustomRewardResolver(reward);
    ASSERT_NE(resolver, nullptr);
    const auto first = resolver->ResolveReward(reward);
    ASSERT_TRUE(first);
    ASSERT_EQ(first->size(), 3u);
    // Resolving again within the same rotation must give an equal list. A fresh draw on each call
    // would let the offer change between being shown and being granted.
    EXPECT_EQ(*resolver->ResolveReward(reward), *first);
    for (std::size_t i = 1; i < first->size(); ++i) {
        // The list is sorted by rising rarity, with equal rarities allowed next to each other,
        // hence LE and not LT.
        EXPECT_LE(catalogue->GetCardData((*first)[i - 1].Item)->rarity, catalogue->GetCardData((*first)[i].Item)->rarity);
    }
    // The resolved rewards carry the ID of the shop set they came from. The mark belongs on the
    // resolved copies, since the pool's entries are used for later draws too.
    EXPECT_EQ((*first)[0].GetMetaData("rewardFromShopSet"), std::optional<std::string>("weekly"));
    // The pool's own entries keep their metadata untouched.
    for (const auto& entry : gachapon->GetGachaponCollection(HashedString("cardsC"))[0]) {
        EXPECT_FALSE(entry.GetRewards().front().GetMetaData("rewardFromShopSet").has_value());
    }
    auto stored = Zeph::RotatingCardsInfo::LoadFromProfile("cards");
    // A value other than 0 is stored on purpose, so that the reset checked after the change of
    // rotation cannot pass by accident.
    stored->timesRefreshed = 2;
    Zeph::RotatingCardsInfo::StoreInProfile("cards", *stored);
    // Moving the shop set from rotation 1 to 2 is what ends the stored cycle. The next resolve has
    // to record 2 as the last cycle and put the refresh count back to 0.
    shop.set.rotation = 2;
    ASSERT_TRUE(resolver->ResolveReward(reward));
    EXPECT_EQ(Zeph::RotatingCardsInfo::LoadFromProfile("cards")->timesRefreshed, 0);
    EXPECT_EQ(Zeph::RotatingCardsInfo::LoadFromProfile("cards")->lastCycleNumber, 2);

    // Only now does the reward go through Award, with the custom flag set. The inventory holds
    // exactly the three cards of this grant, so the resolves above added none.
    manager->Award(WithMeta(reward, "isCustom", "true"));
    EXPECT_EQ(profile->cardInventory.size(), 3u);
}

// Sorting with the standard algorithms needs a strict weak ordering, and breaking it is undefined
// behaviour. The test checks the rules on every pair and triple of the samples, 5 * 5 * 5 = 125
// triples.
TEST_F(RewardsTest, RotatingCardsOrderIsAStrictWeakOrdering) {
    // Mixes known cards, a card the catalogue does not know and rewards that are not cards.
    // Comparing rewards of different kinds is where an ordering most easily contradicts itself.
    const std::vector<VuReward> rewards = {Reward("Card", "kit09", "0"), Reward("Currency", "Soft", "1"), Reward("Card", "nope", "0"),
                                           Reward("Card", "kit01", "0"), Reward("ParagonShard", "par_tempest", "1")};
    auto before = &Zeph::RotatingCardsRewardResolver::ComesBefore;
    for (const auto& a : rewards) {
        EXPECT_FALSE(before(a, a)) << a.Item;   // irreflexive
        for (const auto& b : rewards) {
            if (before(a, b)) {
                EXPECT_FALSE(before(b, a)) << a.Item << " " << b.Item;   // asymmetric
            }
            for (const auto& c : rewards) {
                if (before(a, b) && before(b, c)) {
                    EXPECT_TRUE(before(a, c));   // transitive
                }
                // Two rewards are equivalent when neither comes before the other. That need not
                // mean they are equal: it also covers different rewards of the same rank.
                const bool abEquivalent = !before(a, b) && !before(b, a);
                const bool bcEquivalent = !before(b, c) && !before(c, b);
                if (abEquivalent && bcEquivalent) {
                    EXPECT_TRUE(!before(a, c) && !before(c, a));   // equivalence is transitive
                }
            }
        }
    }
    // A reward that is not a card sorts ahead of a known card.
    EXPECT_TRUE(before(Reward("Currency", "Soft", "1"), Reward("Card", "kit01", "0")));
    EXPECT_TRUE(before(Reward("Card", "nope", "0"), Reward("Card", "kit01", "0")));   // unknown counts as rarity none
}

// The category selects the sets to advance. "other" matches none in this shop, so the second award
// must pass without effect and the counter stays at 1.
TEST_F(RewardsTest, AdvanceShopItemSetsAsksEverySetOfTheCategory) {
    FakeShop shop;
    const auto token = Zeph::RewardSeams::shop().Install(shop);
    manager->Award(Reward("AdvanceShopItemSets", "cards", "1"));
    manager->Award(Reward("AdvanceShopItemSets", "other", "1"));
    EXPECT_EQ(shop.set.advanced, 1);
    EXPECT_TRUE(Logged("Advancing item set \"weekly\""));
}

// ---- grants by event ----

TEST_F(RewardsTest, GiveRewardEventGrantsFromCodeButNotFromDataInProduction) {
    // Sent from code, the event's named parameters become the category, item and quantity of a
    // reward, which is granted during the dispatch.
    Hexling::Core::VuEvents::DispatchEventWithNamedParameters("giveReward", "Category", "Currency", "Item", "Hard", "Value", "10");
    EXPECT_EQ(profile->HardCurrency(), 10);

    Hexling::Core::VuEventGate::Configure({{"giveReward", "navigateOpen*"}, {}});
    // The production flag is a global that outlives this test, so its value is saved here and put
    // back below. The check in between is an EXPECT, which does not leave the test, so the
    // restoring lines run even when it fails.
    const bool wasProduction = Hexling::Core::HexlingConstants::isProductionBuild;
    Hexling::Core::HexlingConstants::isProductionBuild = true;
    // The text form carries the same reward as a query string. In a production build the gate has
    // to turn it down and return false.
    EXPECT_FALSE(Hexling::Core::VuEventGate::DispatchFromData("giveReward?Category=Currency&Item=Hard&Value=500", "test"));
    Hexling::Core::HexlingConstants::isProductionBuild = wasProduction;
    Hexling::Core::VuEventGate::Reset();
    // Still the 10 granted from code. Had the data event passed, the balance would be 510.
    EXPECT_EQ(profile->HardCurrency(), 10);
}

namespace {

// Keeps the callbacks instead of answering at once, so a test decides when the backend answers,
// with what amount and how often.
struct FakeLedger : Zeph::IRewardOfferwallLedger {
    std::vector<std::function<void(int)>> answers;
    void ConfirmSpend(const std::string&, int, std::function<void(int)> answer) override { answers.push_back(std::move(answer)); }
};

}  // namespace

// The reported spend is only a claim: currency is granted when the ledger answers, and at most the
// amount that was reported.
TEST_F(RewardsTest, OfferwallCurrencyIsGrantedOnlyAsTheBackendConfirms) {
    Hexling::Core::LoadModuleContext context;
    // The manager's load routine runs to its end before the first offerwall event is sent, and the
    // test stops here if it fails.
    const auto load = runtime().StartRoutine(manager->LoadModule(context), "reward manager load");
    ASSERT_TRUE(RunUntilDone(load));
    ASSERT_TRUE(context.isSuccessful);

    // Without the backend's record nothing is granted.
    Hexling::Core::VuEvents::DispatchEventWithNamedParameters("tapjoyCurrencyConsumed", "currencyName", "Gems", "amount", 50);
    EXPECT_EQ(profile->HardCurrency(), 0);

    FakeLedger ledger;
    const auto token = Zeph::RewardSeams::offerwallLedger().Install(ledger);
    Hexling::Core::VuEvents::DispatchEventWithNamedParameters("tapjoyCurrencyConsumed", "currencyName", "Gems", "amount", 50);
    Hexling::Core::VuEvents::DispatchEventWithNamedParameters("tapjoyCurrencyConsumed", "currencyName", "Gems", "amount", 0);
    // Two events were sent but one confirmation was asked for: a spend of 0 does not reach the
    // ledger.
    ASSERT_EQ(ledger.answers.size(), 1u);
    // The request is still open, so the balance has not moved yet.
    EXPECT_EQ(profile->HardCurrency(), 0);
    // The backend answers 500 for a spend of 50, so the grant is the smaller of the two, 50.
    ledger.answers[0](500);   // never more than the spend reported
    ledger.answers[0](500);   // a second answer is ignored
    EXPECT_EQ(profile->HardCurrency(), 50);
    EXPECT_TRUE(Logged("Successfully spent 50 of the currency \"Gems\""));

    // A new spend gets a callback of its own at index 1, independent of the one already answered.
    // An answer of 0 grants nothing, so the balance stays at 50 instead of rising to 80.
    Hexling::Core::VuEvents::DispatchEventWithNamedParameters("tapjoyCurrencyConsumed", "currencyName", "Gems", "amount", 30);
    ASSERT_EQ(ledger.answers.size(), 2u);
    ledger.answers[1](0);   // refused
    EXPECT_EQ(profile->HardCurrency(), 50);
}

// A currency named after a pool with the fragment prefix borrows its name and icon from that pool.
TEST_F(RewardsTest, FragmentCurrencyDisplayComesFromThePool) {
    // The prefix is matched without regard to case.
    const auto fragment = RewardManager::InterceptCurrencyMetaData("FRAGMENT_cards");
    EXPECT_EQ(fragment.nameLocalizationKey, "pool_cards_name");
    EXPECT_EQ(fragment.amountLocalizationKey, "pool_cards_name");
    EXPECT_EQ(fragment.singleIconSprite, "cards_fragment");
    // An ordinary currency and a fragment of an unknown pool both come back with empty keys, so a
    // caller has to be ready for metadata without a name.
    EXPECT_TRUE(RewardManager::InterceptCurrencyMetaData("Soft").nameLocalizationKey.empty());
    EXPECT_TRUE(RewardManager::InterceptCurrencyMetaData("fragment_nope").nameLocalizationKey.empty());
}

TEST_F(RewardsTest, TheProfileGrantsThroughTheRewardManager) {
    // The quantity is the upgrade level, so this adds one card at level 1.
    profile->AwardReward(Reward("Card", "kit01", "1"));
    EXPECT_EQ(profile->cardInventory.size(), 1u);
}

// Checks the owned and needed amounts behind a progress display, then the purchase item that is
// built from the shop's fragment template.
TEST_F(RewardsTest, HandlersTellOwnedAndNeededAmounts) {
    // Adds one purchase template whose ID, cost and reward all contain the pool placeholder, so a
    // replacement that misses one of the three places shows up.
    struct TemplateShop : FakeShop {
        std::shared_ptr<Hexling::Core::Store::VuPurchaseItem> fragmentBox = [] {
            auto item = std::make_shared<Hexling::Core::Store::VuPurchaseItem>();
            item->ID = "fragment_box_{gachaponPoolID}";
            item->UnmodifiedCost->SetCurrencies({{"fragment_{gachaponPoolID}", 12}});
            item->Rewards->push_back(Reward("GachaponPull", "{gachaponPoolID}", "1"));
            return item;
        }();
        std::shared_ptr<const Hexling::Core::Store::VuPurchaseItem> GetPurchaseItem(const std::string& id) const override {
            // The lookup uses the plain ID "fragment_box", while the item's own ID carries the
            // placeholder.
            return id == "fragment_box" ? fragmentBox : nullptr;
        }
    };
    TemplateShop shop;
    const auto token = Zeph::RewardSeams::shop().Install(shop);
    const VuReward fragments = Reward("GachaponFragment", "cards", "5");
    const VuReward shards = Reward("ParagonShard", "par_tempest", "5");
    manager->Award(fragments);
    manager->Award(shards);
    auto* fragmentHandler = manager->GetRewardHandler(fragments);
    auto* shardHandler = manager->GetRewardHandler(shards);
    ASSERT_TRUE(fragmentHandler && shardHandler);
    EXPECT_EQ(fragmentHandler->GetAmountOwned(fragments), 5);
    // The needed amount is the template's cost, 12, read under the currency name after the
    // placeholder has been filled in with "cards".
    EXPECT_EQ(fragmentHandler->GetAmountNeeded(fragments), 12);
    EXPECT_EQ(shardHandler->GetAmountOwned(shards), 5);
    EXPECT_EQ(shardHandler->GetAmountNeeded(shards), 10);   // the first level's cumulative cost
    // Moves the paragon to its top level, where no further level exists to save shards for. The
    // handler then gives a result that tests as false, and it does the same for an unknown
    // paragon.
    profile->SetParagonLevel("par_tempest", 5);
    EXPECT_FALSE(shardHandler->GetAmountNeeded(shards));     // already at the top level
    EXPECT_FALSE(shardHandler->GetAmountNeeded(Reward("ParagonShard", "par_nope", "1")));

    const auto made = Zeph::GachaponFragmentRewardHandler::GeneratePurchaseItem("cards");
    ASSERT_TRUE(made);
    EXPECT_EQ(made->ID, std::optional<std::string>("fragment_box_cards"));
    // The extra parentheses are needed: the commas inside the braces would otherwise be read as
    // separators between macro arguments.
    EXPECT_EQ(made->UnmodifiedCost->currencies(), (Hexling::Core::Store::Cost::Currencies{{"fragment_cards", 12}}));
    EXPECT_EQ((*made->Rewards)[0].Item, "cards");
    // The template serves every pool, so filling it in must work on a separate reward list. If the
    // generated item shared the list, this entry would now read "cards" and the next pool would
    // get the wrong reward.
    EXPECT_EQ((*shop.fragmentBox->Rewards)[0].Item, "{gachaponPoolID}");   // the template stays as it was
    // One event for the single fragment grant, although it gave 5 fragments. The shard grant and
    // the generated item add none.
    EXPECT_EQ(CountEvents("fragmentAdded"), 1);
}

// Guards against endless recursion: resolving a custom reward gives rewards that are awarded in
// turn, and one of those may be the same custom reward.
TEST_F(RewardsTest, ACustomRewardThatResolvesIntoItselfStops) {
    // A rotating list whose pool hands out the same custom reward again.
    FakeShop shop;
    const auto token = Zeph::RewardSeams::shop().Install(shop);
    VuReward loop = WithMeta(Reward("RotatingCards", "loop:weekly", "1"), "isCustom", "true");
    // Replaces the gachapon data with one pool whose only entry is the flagged reward itself, so
    // any draw leads straight back to the start.
    gachapon->SetData({Pool("loop", {"loopC"})}, {Collection("loopC", {loop})});
    // Award has to notice the loop and return. Unbounded recursion would exhaust the stack, which
    // no exception check could catch.
    EXPECT_NO_THROW(manager->Award(loop));
    EXPECT_TRUE(Logged("resolves into itself"));
}

namespace {

// Records what is asked of the offerwall and sends nothing back. The balance events are dispatched
// by the test itself.
struct FakeOfferwall : Zeph::IRewardOfferwall {
    int balanceRequests = 0;
    std::vector<int> consumed;
    void RequestCurrencyBalance() override { ++balanceRequests; }
    void ConsumeCurrency(int amount) override { consumed.push_back(amount); }
};

// Stores one list per Claim call, so a test can tell one call with two reasons from two calls with
// one reason.
struct FakeClaims : Zeph::IRewardAdWatchClaims {
    bool loggedIn = true;
    std::vector<std::vector<std::string>> claims;
    bool IsLoggedIn() const override { return loggedIn; }
    void Claim(const std::vector<std::string>& reasons) override { claims.push_back(reasons); }
};

}  // namespace

// A balance is asked for on load, and the update that arrives later decides whether there is
// anything to consume.
TEST_F(RewardsTest, OfferwallBalanceIsConsumedWhenItHoldsCurrency) {
    FakeOfferwall offerwall;
    // Installed before the load, because loading is what makes the balance request counted below.
    const auto token = Zeph::RewardSeams::offerwall().Install(offerwall);
    Hexling::Core::LoadModuleContext context;
    ASSERT_TRUE(RunUntilDone(runtime().StartRoutine(manager->LoadModule(context), "reward manager load")));
    EXPECT_EQ(offerwall.balanceRequests, 1);
    // An empty or negative balance must not lead to a consume call. Only the 12 does, and it is
    // consumed whole in one call.
    for (int amount : {0, -3, 12}) {
        Hexling::Core::VuEvents::DispatchEventWithNamedParameters("tapjoyCurrencyUpdated", "amount", amount);
    }
    EXPECT_EQ(offerwall.consumed, std::vector<int>{12});
}

// While the player is logged out a reason is kept in the profile. The next refill granted after
// login sends the waiting reasons along with its own.
TEST_F(RewardsTest, OfflinePvpRefillsAreClaimedTogetherWhenLoggedIn) {
    FakeClaims claims;
    claims.loggedIn = false;
    const auto token = Zeph::RewardSeams::adWatchClaims().Install(claims);
    manager->Award(Reward("OfflinePVPRefill", "ad1", "1"));
    EXPECT_TRUE(claims.claims.empty());
    // Changing the flag alone sends nothing. The grant that follows triggers the claim, which
    // lists the reasons in the order they were granted.
    claims.loggedIn = true;
    manager->Award(Reward("OfflinePVPRefill", "ad2", "1"));
    ASSERT_EQ(claims.claims.size(), 1u);
    EXPECT_EQ(claims.claims[0], (std::vector<std::string>{"ad1", "ad2"}));
}

// A queued popup that offers energy for an advert is pointless once the player has that energy, so
// a grant removes it while popups of other kinds stay.
TEST_F(RewardsTest, EnergyGrantsDropQueuedEnergyAdvertPopups) {
    for (const char* prototype : {"ui_media_popup", "ui_pvp_ad_popup", "ui_other_popup"}) {
        Zeph::DelayedMainMenuPopupInfo popup;
        popup.prototypeID = prototype;
        profile->delayedPopupQueue.Enqueue(popup);
    }
    profile->SecureWallet->Set(CurrencyType::Energy, 0);
    profile->SecureWallet->Set(CurrencyType::PVPEnergy, 0);
    // The refill adds the maximum, so it has to be above 0 for the player to end up with any
    // energy.
    profile->SecureWallet->Set(CurrencyType::MaxEnergy, 10);
    manager->Award(Reward("EnergyRefill", "", "1"));
    EXPECT_EQ(profile->delayedPopupQueue.Count(), 2u);   // PvP energy is still empty
    EXPECT_EQ(CountEvents("energyRefilled"), 1);
    // Energy given as plain currency has to drop its popup just as a refill does. The queue goes
    // from 3 to 2 with the first grant and to 1 with this one.
    manager->Award(Reward("Currency", "PVPEnergy", "1"));
    EXPECT_EQ(profile->delayedPopupQueue.Count(), 1u);
}

// The list of givable bonuses and the console command must both respect the production flag, so
// each is checked with the flag on and off.
TEST_F(RewardsTest, TheDeveloperConsoleGivesBonusesOnlyOutsideProduction) {
    Zeph::BonusData bonus;
    bonus.id = "dev_bonus";
    bonus.modifierID = "Currency_Soft";
    bonus.battlesToPlay = 1;
    // Has neither a modifier nor a number of battles, so it must not be offered in the list
    // although it is part of the bonus data.
    Zeph::BonusData never;
    never.id = "never";
    bonuses->SetBonusData({bonus, never});
    const bool wasProduction = Hexling::Core::HexlingConstants::isProductionBuild;
    // Both values of the flag are set explicitly, so the result does not depend on the kind of
    // build the tests run in. The saved value is put back at the end because the flag is global.
    Hexling::Core::HexlingConstants::isProductionBuild = true;
    EXPECT_TRUE(bonuses->GetGivableBonusIDs().empty());
    // The call is static, and its effect is looked for in the fixture's bonus manager. In
    // production it must leave no running bonus behind, even for an ID that exists.
    Zeph::ModifierManager::GiveBonusFromDeveloperConsole("dev_bonus");
    EXPECT_TRUE(bonuses->bonusInstances().empty());
    Hexling::Core::HexlingConstants::isProductionBuild = false;
    EXPECT_EQ(bonuses->GetGivableBonusIDs(), std::vector<std::string>{"dev_bonus"});
    Zeph::ModifierManager::GiveBonusFromDeveloperConsole("dev_bonus");
    EXPECT_EQ(bonuses->bonusInstances().size(), 1u);
    Hexling::Core::HexlingConstants::isProductionBuild = wasProduction;
}
