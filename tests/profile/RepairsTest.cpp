// The profile's repairs of saves from older versions (content locks, deck slots, deck order
// and names, the calendar, finite-pool fragments, real-money paragons and reworked bundles),
// run by the loads of the older formats; and the profile services around the load: the
// high-quality art check, the experience label, the current paragon and the start-up battle.
#include "cards/ParagonData.h"
#include "cards/ParagonInstance.h"
#include "combat/CombatInfo.h"
#include "core/base/HexlingConstants.h"
#include "core/localization/ILocalizer.h"
#include "core/text/VuTextTools.h"
#include "profile/IntroContent.h"
#include "profile/ProfileSeams.h"
#include "rules/gachapon/VuGachaponSystem.h"
#include "tests/profile/ProfileTestSupport.h"

namespace ProfileTests {
namespace {

using Hexling::Core::VuReward;
using Zeph::PlayerInfo;

// Texts are their keys, except that a key with the number "index" reads "Deck {index}".
class KeyLocalizer : public Hexling::Core::Localization::ILocalizer {
public:
    std::string currentLanguage() const override { return "English"; }
    std::string currentLanguageISO639_1() const override { return "en"; }
    std::string FormatInteger(long long value, std::string_view) const override { return std::to_string(value); }
    std::string FormatFloat(float value, std::string_view) const override { return std::to_string(value); }
    std::string FormatDouble(double value, std::string_view) const override { return std::to_string(value); }
    std::string FormatDecimal(double value, std::string_view) const override { return std::to_string(value); }
    std::string Translate(std::string_view key) const override { return std::string(key); }
    std::string Translate(std::string_view key, const Replacements&) const override { return std::string(key); }
    // The cast to int drops any fraction, so an index of 2 reads "Deck 2" and not "Deck 2.000000".
    // A call without that number gets its key back unchanged.
    std::string Translate(std::string_view key, const Replacements&, const Numbers& numbers) const override {
        const auto index = numbers.find("index");
        return index == numbers.end() ? std::string(key) : "Deck " + std::to_string(static_cast<int>(index->second));
    }
    // Forwards to the overload with numbers, so a caller that also passes macros still gets the
    // numbered deck text and not the bare key.
    std::string Translate(std::string_view key, const Replacements& r, const Numbers& n, const Macros&) const override { return Translate(key, r, n); }
    std::string TranslateRaw(std::string_view key) const override { return std::string(key); }
    bool HasKey(std::string_view) const override { return true; }
    std::vector<std::string> GetAllLocalizationKeys() const override { return {}; }
};

// Reports sequences as enabled and each one asked about as completed, whatever its id.
struct Sequences : Zeph::IProfileSequences {
    bool AreSequencesDisabled() const override { return false; }
    bool IsSequenceCompleted(const VuLoadingContext&, const std::string&) override { return true; }
};

// Campaign data answered from the public maps below. The tests fill them after the load, so the
// load itself meets an empty campaign and the repairs called later see the filled one. A level or
// mission without an entry has an empty reward list.
struct Campaign : Zeph::IProfileCampaign {
    bool MissionExists(const std::string& id) const override { return missions.contains(id); }
    void CheckForLevelUp() override {}
    // The need grows by 40 a level: level 2 needs 80, which is the second half of the "30/80"
    // expected by the experience label test.
    double ExperienceNeededForLevel(int level) const override { return 40.0 * level; }
    std::optional<std::vector<std::string>> FindMissionPlace(const std::string&) const override { return std::nullopt; }
    // The ids come in the sorted order of the map, with "gone" after them. MissionExists is false
    // for "gone" and its rewards are empty, so a repair that walks this list has to pass over it.
    std::vector<std::string> MissionIDs() const override {
        std::vector<std::string> ids;
        for (const auto& [id, rewards] : missions) ids.push_back(id);
        ids.push_back("gone");   // listed, but no mission has the id
        return ids;
    }
    std::vector<VuReward> MissionRewards(const std::string& id) const override {
        const auto found = missions.find(id);
        return found == missions.end() ? std::vector<VuReward>{} : found->second;
    }
    std::vector<VuReward> LevelRewards(int level) const override {
        const auto found = levels.find(level);
        return found == levels.end() ? std::vector<VuReward>{} : found->second;
    }
    // Only one story brings its own paragon. With any other story the start-up battle has to fall
    // back to the paragon of the equipped deck, which its test checks with "other_story".
    std::optional<std::string> StoryParagonID(const std::string& story) const override {
        return story == "story_with_paragon" ? std::optional<std::string>("par_seabiscuit") : std::nullopt;
    }
    // The arguments are recorded before the mission is judged, so a refused "unknown" leaves its
    // trace in the list too. The method is const, hence the mutable field.
    std::shared_ptr<Zeph::CombatInfo> FromPVE(const std::string& mission, const std::string& story, const std::string& paragon) const override {
        asked.push_back({mission, story, paragon});
        return mission == "unknown" ? nullptr : std::make_shared<Zeph::CombatInfo>();
    }
    bool AreQuestsLoaded() const override { return questsLoaded; }
    std::vector<Zeph::QuestRewardsProgress> QuestProgress() const override { return quests; }

    std::map<std::string, std::vector<VuReward>> missions;
    std::map<int, std::vector<VuReward>> levels;
    // Starts false so that a test can see the quest part of a repair wait, and then release it by
    // setting the flag.
    bool questsLoaded = false;
    std::vector<Zeph::QuestRewardsProgress> quests;
    mutable std::vector<std::vector<std::string>> asked;
};

// Only records what is awarded; nothing reaches the profile from here. A test that finds content
// unlocked in the profile therefore knows that it did not come through this seam.
struct Rewards : Zeph::IProfileRewards {
    void Award(const VuReward& reward) override { awarded.push_back(reward); }
    std::vector<VuReward> awarded;
};

// A shop whose loaded flag the test controls. Routines that wait for the shop stay waiting until
// the flag is set, and an id without an entry in shopItems counts as an item that does not exist.
struct Purchases : Zeph::IProfilePurchases {
    bool IsLoaded() const override { return loaded; }
    std::optional<std::vector<std::string>> FindPurchaseItemTags(const std::string&) const override { return std::nullopt; }
    void GiveItem(const std::string&) override {}
    void RecordRestoredReceipt(const Zeph::ItemReceipt&) override {}
    void RestoreStorePurchases() override {}
    std::vector<PurchasedItem> PurchaseItems() override { return items; }
    bool HasShopItems() const override { return true; }
    std::optional<PurchasedItem> FindShopItemPurchase(const std::string& id) override {
        const auto found = shopItems.find(id);
        return found == shopItems.end() ? std::nullopt : std::optional<PurchasedItem>(found->second);
    }
    bool loaded = false;
    std::vector<PurchasedItem> items;
    std::map<std::string, PurchasedItem> shopItems;
};

// Keeps the titles of all letters but the texts of the last one only, because each letter with
// texts replaces the map. Check the number of titles before trusting the texts.
struct Mailbox : Zeph::IProfileMailbox {
    void AddPersistentLetter(const std::string& title, const std::string&, const std::map<std::string, double>&) override { titles.push_back(title); }
    void AddPersistentLetterWithTexts(const std::string& title, const std::string&, const std::map<std::string, std::string>& given) override {
        titles.push_back(title);
        texts = given;
    }
    std::vector<std::string> titles;
    std::map<std::string, std::string> texts;
};

// Starts a whole profile from a hand-written save with the profile's outside services replaced by
// the fakes below. A test calls StartFrom, then changes the fakes and calls the repair it is
// about.
class RepairsTest : public ProfileTest {
protected:
    // The fakes go in before a test can call StartFrom, so the load already talks to them. The
    // previous localizer is kept because the one in VuTextTools is static and would otherwise leak
    // into other tests.
    void SetUp() override {
        ProfileTest::SetUp();
        m_tokens.push_back(Zeph::ProfileSeams::sequences().Install(sequences));
        m_tokens.push_back(Zeph::ProfileSeams::campaign().Install(campaign));
        m_tokens.push_back(Zeph::ProfileSeams::rewards().Install(rewards));
        m_tokens.push_back(Zeph::ProfileSeams::purchases().Install(purchases));
        m_tokens.push_back(Zeph::ProfileSeams::mailbox().Install(mailbox));
        m_previousLocalizer = Hexling::Core::VuTextTools::localizer;
        Hexling::Core::VuTextTools::localizer = std::make_shared<KeyLocalizer>();
    }
    // Undoes SetUp in reverse: localizer, then tokens, then the base class. The fakes are still
    // alive while their tokens are released.
    void TearDown() override {
        Hexling::Core::VuTextTools::localizer = m_previousLocalizer;
        m_tokens.clear();
        ProfileTest::TearDown();
    }

    // A save of the format with three named decks (the second equipped and defending), the
    // mailbox content open and fragments of an infinite pool.
    static nlohmann::json Save(const std::string& format) {
        // The same single kit01 is both the whole inventory and the only card in "Cats". The other
        // two decks are empty, so after a rename the card count tells which deck was "Cats".
        const std::string card = R"({"simplifiedCard":{"id":"kit01","upgrade":0},"count":1})";
        // Booleans and lists are stored as text, which is why the decks are JSON inside a string.
        // The deck indexes 7, 3 and 5 are neither sorted nor counted from zero, so the 0, 1, 2 of
        // a repaired save cannot be confused with what was loaded.
        return {{"saveFormatVersion", format},
                {"hasGivenInitialItems", "true"},
                {"cardInventory", "[" + card + "]"},
                {"decks", R"([{"id":"Cats","paragonID":"par_whiskerton","cards":[)" + card + R"(],"deckIndex":7},
                              {"id":"DECK 1","paragonID":"par_whiskerton","cards":[],"deckIndex":3},
                              {"id":"Dogs","paragonID":"par_whiskerton","cards":[],"deckIndex":5}])"},
                {"currentlyEquippedDeckID", "DECK 1"},
                {"currentlyDefendingDeckID", "DECK 1"},
                {"unlockedTutorialContent", R"(["MailAndInventoryScreen"])"}};
    }
    // The save has to be on disk before StartProfile, which takes no entries of its own. To start
    // a second time in one test, call DropServices, RestartRuntime and PrepareServices first, and
    // use the newly returned reference from then on.
    PlayerInfo& StartFrom(const nlohmann::json& entries) {
        auto disk = std::make_shared<Hexling::Unity::Serialization::VuDiskSaveDestination>();
        disk->validateSave = false;
        disk->Save(Hexling::Core::Serialization::VuSaveContainer{std::make_shared<VuSaveDatabase>(entries), nullptr});
        return StartProfile();
    }
    // Joins the key of each list entry with the id inside the deck, as in "Cats/Cats", so a rename
    // that changed only one of the two would show. The order is that of the profile's list.
    static std::vector<std::pair<std::string, int>> Decks(const PlayerInfo& player) {
        std::vector<std::pair<std::string, int>> decks;
        for (const auto& [id, deck] : player.decks) decks.emplace_back(id + "/" + deck.id, deck.deckIndex);
        return decks;
    }

    // The fakes are declared before the tokens, so C++ destroys the tokens first and no seam is
    // left pointing at a dead fake.
    Sequences sequences;
    Campaign campaign;
    Rewards rewards;
    Purchases purchases;
    Mailbox mailbox;

private:
    std::vector<Engine::Subscription> m_tokens;
    std::shared_ptr<Hexling::Core::Localization::ILocalizer> m_previousLocalizer;
};

// No load runs the repairs: a save of format 60 or 50 loads with the player's own deck names,
// order and equipped decks. Run after the load (as the debug option does), the repairs rename
// the decks in order without losing the deck whose old name is a new name.
TEST_F(RepairsTest, TheLoadsOfOlderFormatsKeepTheDecksAndTheRepairsRunOnlyWhenAskedFor) {
    using Listed = std::vector<std::pair<std::string, int>>;
    // Each round is a start of its own, and the calls at its end leave a fresh runtime for the
    // next format and for the format 100 load after the loop.
    for (const char* format : {"60", "50"}) {
        SCOPED_TRACE(format);
        auto& player = StartFrom(Save(format));
        ASSERT_FALSE(player.isLoadingSave);
        EXPECT_EQ(Decks(player), (Listed{{"Cats/Cats", 7}, {"DECK 1/DECK 1", 3}, {"Dogs/Dogs", 5}}));
        EXPECT_EQ(player.currentDeckInUse, std::optional<std::string>("DECK 1"));
        EXPECT_EQ(player.currentDefendDeckInUse, std::optional<std::string>("DECK 1"));
        EXPECT_FALSE(player.hasSeenCalendar);

        // Names follow the list position: "Cats" becomes "DECK 1", the old "DECK 1" becomes "DECK
        // 2" and "Dogs" becomes "DECK 3". The old indexes 7, 3 and 5 play no part in the
        // numbering.
        player.RepairOlderSave();
        EXPECT_EQ(Decks(player), (Listed{{"DECK 1/DECK 1", 0}, {"DECK 2/DECK 2", 1}, {"DECK 3/DECK 3", 2}}));
        EXPECT_EQ(player.GetDeck("DECK 1")->cards.size(), 1u) << "the first deck keeps its cards under its new name";
        // The text "DECK 1" is still a valid id after the repair but now means the former "Cats".
        // Leaving the equipped id alone would switch the player's deck without any error, so both
        // ids have to move along to "DECK 2".
        EXPECT_EQ(player.currentDeckInUse, std::optional<std::string>("DECK 2")) << "the equipped deck is the copy of the old one";
        EXPECT_EQ(player.currentDefendDeckInUse, std::optional<std::string>("DECK 2"));
        EXPECT_TRUE(player.hasSeenCalendar);
        DropServices();
        RestartRuntime();
        PrepareServices();
    }
    // The current format is the contrast case: the same save, no repair called, and the decks and
    // the calendar flag stay as saved.
    auto& current = StartFrom(Save("100"));
    EXPECT_EQ(Decks(current), (Listed{{"Cats/Cats", 7}, {"DECK 1/DECK 1", 3}, {"Dogs/Dogs", 5}}));
    EXPECT_FALSE(current.hasSeenCalendar);
}

// Content locks are put straight into the profile, while deck slots and quest rewards go through
// the rewards seam. The list of awards is not cleared before the deck slots are checked, so it
// also proves that the content repair awarded nothing there.
TEST_F(RepairsTest, ContentLocksAndDeckSlotsOfWhatWasEarnedAreGivenAgain) {
    auto& player = StartFrom(Save("100"));
    // The completed mission also pays currency. The content repair must leave that out, or
    // "Currency" would turn up in the exact list of awards compared further down.
    campaign.missions = {{"done", {VuReward("TutorialContent", "lock_from_mission", "1"), VuReward("Currency", "Soft", "5")}},
                         {"open", {VuReward("TutorialContent", "lock_not_earned", "1")}}};
    // "gone" is completed but no longer exists, as can happen in an old profile; the repair has to
    // get past it and still handle "done".
    player.missionsCompleted = {"done", "gone"};
    // Level 2 has no rewards, and level 4 lies above the player's level 3. The expected slots are
    // therefore 1 from level 1 and 2 from level 3, without the 4 of level 4 or the currency of
    // level 3.
    campaign.levels = {{1, {VuReward("DeckSlot", "", "1")}}, {3, {VuReward("DeckSlot", "", "2"), VuReward("Currency", "Soft", "9")}},
                       {4, {VuReward("DeckSlot", "", "4")}}};
    player.SetPlayerLevel(3);
    // The claimed quest holds one finished and one open step, so a step must be judged by its own
    // flag and not by that of its quest.
    Zeph::QuestRewardsProgress claimed{true, true, {VuReward("TutorialContent", "lock_from_quest", "1")},
                                       {{true, {VuReward("TutorialContent", "lock_from_step", "1")}}, {false, {VuReward("TutorialContent", "lock_open_step", "1")}}}};
    Zeph::QuestRewardsProgress unclaimed{false, false, {VuReward("TutorialContent", "lock_open_quest", "1")}, {}};
    campaign.quests = {claimed, unclaimed};

    // Called while the quests are not loaded yet: the mission locks are there when the call
    // returns, and the quest locks follow in a later frame.
    player.GiveMissingContentLocks();
    EXPECT_TRUE(player.IsContentUnlocked("lock_from_mission", false));
    EXPECT_FALSE(player.IsContentUnlocked("lock_not_earned", false));
    RunFrames(5);
    EXPECT_FALSE(player.IsContentUnlocked("lock_from_quest", false)) << "the quests are read once they are loaded";
    // After five frames of waiting the repair must still be alive and react to the flag; two
    // frames are enough for it to finish.
    campaign.questsLoaded = true;
    RunFrames(2);
    EXPECT_TRUE(player.IsContentUnlocked("lock_from_quest", false));
    EXPECT_TRUE(player.IsContentUnlocked("lock_from_step", false));
    EXPECT_FALSE(player.IsContentUnlocked("lock_open_step", false));
    EXPECT_FALSE(player.IsContentUnlocked("lock_open_quest", false));

    player.GiveMissingDeckSlots();
    std::vector<std::string> slots;
    for (const auto& reward : rewards.awarded) slots.push_back(reward.Category + ":" + reward.Value);
    EXPECT_EQ(slots, (std::vector<std::string>{"DeckSlot:1", "DeckSlot:2"})) << "the deck slots of levels 1 to 3, nothing else";

    // The fake gathers awards across calls, so it is emptied to leave only those of the next
    // routine.
    rewards.awarded.clear();
    // This routine grants the claimed quest's own reward again although the lock is already open.
    // The reward of its finished step is not among the awards, hence exactly one entry.
    const auto task = runtime().StartRoutine(player.GiveMissingQuestRewardsWhenReady());
    // The limit of 10 makes a routine that never ends fail the test instead of hanging it.
    ASSERT_TRUE(RunUntilDone(task, 10));
    ASSERT_EQ(rewards.awarded.size(), 1u) << "the content of the completed quest, granted again";
    EXPECT_EQ(rewards.awarded[0].Item, "lock_from_quest");
}

// Pools are paired by id: "cats_finite" takes over what "cats" holds, 2 + 7 = 9, and "cats" is
// left with 0. "dogs_finite" has no older pool and stays at 0.
TEST_F(RepairsTest, FragmentsMoveToTheFinitePoolsAndAFinitePoolWithoutAnOlderOneKeepsThem) {
    auto& player = StartFrom(Save("100"));
    // The conversion is given no pools, so it depends on the gachapon system created here. The
    // pools must be set before it runs.
    auto gachapon = Pemble::Unity::Gachapon::VuGachaponSystem::Create();
    std::vector<Pemble::Unity::Gachapon::VuGachaponPool> pools;
    for (const auto& [id, finite] : std::vector<std::pair<std::string, bool>>{{"cats_finite", true}, {"cats", false}, {"plain", true}, {"dogs_finite", true}}) {
        Pemble::Unity::Gachapon::VuGachaponPool pool;
        pool.id = id;
        // The infinite pool gets no metadata at all, so a missing "IsFinite" entry has to be read
        // as not finite.
        if (finite) pool.metadata = {{"IsFinite", true}};
        pools.push_back(pool);
    }
    gachapon->SetData(pools, {});
    player.SetAmountFragmentsForGachapon("cats", 7);
    player.SetAmountFragmentsForGachapon("cats_finite", 2);
    // "plain" is finite but has no suffix to strip, so its older id would be its own id. Moving
    // the 4 fragments onto itself and then emptying the source would wipe them out.
    player.SetAmountFragmentsForGachapon("plain", 4);
    player.ConvertInfiniteToFiniteFragments();
    EXPECT_EQ(player.GetAmountFragmentsForGachapon("cats_finite"), 9);
    EXPECT_EQ(player.GetAmountFragmentsForGachapon("cats"), 0);
    EXPECT_EQ(player.GetAmountFragmentsForGachapon("plain"), 4) << "a pool that never had an infinite twin loses nothing";
    EXPECT_EQ(player.GetAmountFragmentsForGachapon("dogs_finite"), 0);
    EXPECT_TRUE(Logged("[PlayerInfo] Migration: Player has 9 \"cats_finite\" fragments now"));
    // The local handle is let go before Dump, so this test no longer holds the system when it is
    // taken down.
    gachapon.reset();
    Pemble::Unity::Gachapon::VuGachaponSystem::Dump();
}

// Two routines share one wait for the shop. One lists the paragons bought with real money; the
// other grants the shards and proficiency of a reworked bundle and sends a letter about it.
TEST_F(RepairsTest, RealMoneyParagonsAreListedAndAReworkedBundleGrantsItsShardsWithALetter) {
    auto& player = StartFrom(Save("100"));
    using Item = Zeph::IProfilePurchases::PurchasedItem;
    // In each item the flag says real money and the number says how often it was bought. Only the
    // first meets both conditions; the second was never bought and the third did not cost real
    // money. The currency next to the first paragon must not enter the list.
    purchases.items = {Item{true, 1, {VuReward("Paragon", "par_lancelurr", "1"), VuReward("Currency", "Hard", "5")}, ""},
                       Item{true, 0, {VuReward("Paragon", "par_seabiscuit", "1")}, ""},
                       Item{false, 3, {VuReward("Paragon", "par_marmalade", "1")}, ""}};
    // The bought bundle holds three rewards, of which the paragon itself is not granted again.
    // "par_whiskerton@Pirates" names paragon and team in one text, and the letter's team name has
    // to come from the part after the "@". The second bundle was never bought and yields neither
    // reward nor letter.
    purchases.shopItems = {{"shop_highlight_odin_bundle",
                            Item{true, 1,
                                 {VuReward("ParagonProficiencyExp", "par_whiskerton@Pirates", "50"), VuReward("ParagonShard", "par_whiskerton", "10"),
                                  VuReward("Paragon", "par_whiskerton", "1")},
                                 "shop_odin_title"}},
                           {"shop_highlight_felidae_bundle", Item{true, 0, {VuReward("ParagonShard", "par_lancelurr", "10")}, "shop_felidae_title"}}};
    // Both are started while the shop is still closed, so the checks after three frames show that
    // they wait and do not give up or act on an empty shop.
    const auto listing = runtime().StartRoutine(player.BuildParagonsObtainedFromIAPListWhenReady());
    const auto bundles = runtime().StartRoutine(player.GiveMissingParagonShardsAndProfFromIAPs());
    RunFrames(3);
    EXPECT_TRUE(player.paragonsObtainedFromIAP.empty()) << "nothing before the purchase manager has loaded";
    // This differs from the restore of purchases, which holds the save lock during its wait.
    EXPECT_TRUE(VuSaveSystem::instance()->saveLock().GetLockNames().empty()) << "saving goes on while the shop loads";
    purchases.loaded = true;
    ASSERT_TRUE(RunUntilDone(listing, 10));
    ASSERT_TRUE(RunUntilDone(bundles, 10));
    EXPECT_EQ(player.paragonsObtainedFromIAP, std::set<std::string>{"par_lancelurr"}) << "bought with real money at least once";
    std::vector<std::string> granted;
    for (const auto& reward : rewards.awarded) granted.push_back(reward.Category + ":" + reward.Item);
    EXPECT_EQ(granted, (std::vector<std::string>{"ParagonProficiencyExp:par_whiskerton@Pirates", "ParagonShard:par_whiskerton"}));
    ASSERT_EQ(mailbox.titles, std::vector<std::string>{"paragon_iap_change_title"}) << "one letter, for the bundle that was bought";
    // The expected texts are taken from the catalogue, so a changed localization key does not
    // break the test. The paragon is asserted first because it is dereferenced right after.
    const auto paragon = catalogue->GetParagonData(std::string("par_whiskerton"));
    ASSERT_TRUE(paragon);
    EXPECT_EQ(mailbox.texts, (std::map<std::string, std::string>{{"shopItemTitle", "shop_odin_title"},
                                                                 {"paragonName", paragon->nameLocalizationKey},
                                                                 {"teamProfChanged", catalogue->GetTeamData(Zeph::CardTeam::Pirates)->team_loc}}));
    EXPECT_FALSE(VuSaveSystem::instance()->saveLock().IsLocked());
}

// ---- services around the load ----

struct CardArt : Zeph::IProfileCardArt {
    void CheckForBundles() override { ++checks; }
    int checks = 0;
};

TEST_F(RepairsTest, TheHighQualityArtIsOfferedAfterTheLoadOnceItsContentIsOpenWithoutAMainScene) {
    CardArt art;
    // The token is declared after the fake and so is released before it. It also stays installed
    // across the restart below, which lets the one counter cover both loads.
    auto token = Zeph::ProfileSeams::cardArt().Install(art);
    auto save = Save("100");
    StartFrom(save);
    EXPECT_EQ(art.checks, 0) << "the dialog's content is still closed";
    DropServices();
    RestartRuntime();
    PrepareServices();
    // Replaces the whole list of unlocked content. The rest of the save is the same as in the
    // first load, so the open dialog content alone makes the difference between 0 and 1 checks.
    save["unlockedTutorialContent"] = R"(["HQCardsDialogue"])";
    auto& player = StartFrom(save);
    EXPECT_EQ(art.checks, 1);
    player.hasSeenHQDialog = true;
}

struct Labels : Zeph::IProfileDebugLabels {
    void SetLabel(const std::string& title, const std::string& value) override { shown[title] = value; }
    std::map<std::string, std::string> shown;
};

// The level is 2 and the experience 30, below the need of 2 * 40 = 80, so the label is expected to
// read "30/80".
TEST_F(RepairsTest, TheExperienceLabelShowsTheExperienceAgainstTheLevelsNeedOutsideProductionBuilds) {
    Labels labels;
    auto token = Zeph::ProfileSeams::debugLabels().Install(labels);
    auto& player = StartFrom(Save("100"));
    player.SetPlayerLevel(2);
    player.SecureWallet->Set(Zeph::CurrencyType::Experience, 30);
    // The production case runs first, while no label has been shown yet; an empty map then proves
    // that nothing was written.
    Hexling::Core::HexlingConstants::isProductionBuild = true;
    player.AwardExperience();
    EXPECT_TRUE(labels.shown.empty());
    Hexling::Core::HexlingConstants::isProductionBuild = false;
    player.AwardExperience();
    // The flag is static and outlives the test, so it is set to true again here and later tests do
    // not run with false.
    Hexling::Core::HexlingConstants::isProductionBuild = true;
    // Indexing creates an empty entry when the label is missing, so that case fails as a plain
    // text mismatch.
    EXPECT_EQ(labels.shown["Experience"], "30/80");
}

TEST_F(RepairsTest, TheCurrentParagonAndTheStartUpBattleComeFromTheEquippedDeck) {
    auto& player = StartFrom(Save("100"));
    player.decks = {{"Equipped", {}}};
    // The id is held twice, as the key of the list entry and inside the deck, and both have to
    // agree.
    player.decks[0].second.id = "Equipped";
    player.decks[0].second.paragonID = "par_emberly";
    player.currentDeckInUse = "Equipped";
    player.SetParagonLevel("par_emberly", 3);
    player.SetParagonEquippedSkinID("par_emberly", 1);
    const auto paragon = player.CreateParagonInstanceForCurrentParagon();
    ASSERT_TRUE(paragon && paragon->paragonData);
    EXPECT_EQ(paragon->paragonData->id, "par_emberly");
    EXPECT_EQ(paragon->playerTeam, Zeph::PlayerTeam::HomeTeam);
    // Levels count from 1 and upgrade levels from 0, so level 3 is upgrade 2.
    EXPECT_EQ(paragon->upgradeLevel, 2) << "level 3";
    EXPECT_EQ(paragon->skinID, 1);
    const auto view = player.CreateParagonViewForCurrentParagon();
    ASSERT_TRUE(view);
    // The view id is the paragon id, an underscore and the equipped skin: skin 1 gives
    // "par_emberly_1".
    EXPECT_EQ(view->viewID().AsString(), "par_emberly_1");

    // Mission and story may be parted by a comma or a semicolon. A value without a story is
    // dropped before the campaign is asked, so its list stays empty, while "unknown" is asked for
    // and answered with null.
    struct Case {
        std::optional<std::string> bypass;
        bool battle;
        std::vector<std::string> asked;   // mission, story, opponent paragon
    } cases[] = {{"m1,story_with_paragon", true, {"m1", "story_with_paragon", "par_seabiscuit"}},
                 {"m1;other_story", true, {"m1", "other_story", "par_emberly"}},
                 {"unknown,other_story", false, {"unknown", "other_story", "par_emberly"}},
                 {"m1", false, {}},
                 {std::nullopt, false, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bypass.value_or("none"));
        // Only the first recorded call is compared below, so calls of the previous case have to be
        // removed.
        campaign.asked.clear();
        player.bypassMenuForMission = c.bypass;
        EXPECT_EQ(player.GetMainMenuBypassCombatInfo() != nullptr, c.battle);
        EXPECT_EQ(campaign.asked.empty() ? std::vector<std::string>{} : campaign.asked[0], c.asked);
    }
}

TEST_F(RepairsTest, AProfileThatFinishedTheIntroGetsTheContentItsEndNowOpensWhenItLoads) {
    auto save = Save("100");
    // Replaces the default content of the save with three keys. This profile counts as past the
    // intro, whereas the second one, with "Frontend" alone, does not.
    save["unlockedTutorialContent"] = R"(["Frontend","ReferralButton","DeckOptionsEdit"])";
    auto& finished = StartFrom(save);
    for (const char* content : Zeph::INTRO_END_CONTENT) EXPECT_TRUE(finished.IsContentUnlocked(content, false)) << content;
    EXPECT_TRUE(Logged("of its content locks were added to it"));
    const auto count = finished.unlockedTutorialContent.size();
    // Three keys were saved and the total is the intro list plus one. So exactly one saved key
    // lies outside that list, and the two inside it must not be added a second time.
    EXPECT_EQ(count, Zeph::INTRO_END_CONTENT.size() + 1) << "each key once, the older ones kept";

    DropServices();
    RestartRuntime();
    PrepareServices();
    save["unlockedTutorialContent"] = R"(["Frontend"])";
    auto& fresh = StartFrom(save);
    EXPECT_FALSE(fresh.IsContentUnlocked("CardDetails", false)) << "the intro is still ahead of this player";
    EXPECT_FALSE(fresh.IsContentUnlocked("DeckOptionsEdit", false));
}

}  // namespace
}  // namespace ProfileTests
