// Older saves, one sample per handled group of formats, written here from the format rules:
// each loads, repairs, or is cleared (kept aside) with its compensation granted afterwards.
#include "profile/ProfileSeams.h"
#include "profile/SaveMigrator.h"
#include "profile/SaveResolver.h"
#include "tests/profile/ProfileTestSupport.h"

namespace ProfileTests {
namespace {

using Zeph::PlayerInfo;

// Writes a sample save to disk, starts the profile on it and reads the outcome from the decks, the
// save lock, the folder and the fakes. The fixture installs popups and sequences, and single tests
// add a mailbox, purchases and a verifier. OlderSave varies only the format number, so different
// outcomes come from how a format is handled. Two tests call SaveMigrator and SaveResolver
// directly, without a profile. This fake records each popup's arguments, with its id under
// "prototype", and reports none as open, so the load does not wait for the player.
struct FakePopups : Zeph::IProfilePopups {
    // Mutable because the seam's Spawn is const and the fake still has to record the call.
    mutable std::vector<std::map<std::string, std::string>> spawned;
    bool IsPopupSpawned(const std::string&) const override { return false; }
    void Spawn(const std::string& id, const std::map<std::string, std::string>& arguments) const override {
        auto copy = arguments;
        copy["prototype"] = id;
        spawned.push_back(copy);
    }
};

struct FakeSequences : Zeph::IProfileSequences {
    // Filled by a test before the load; an id that is not in the set counts as unfinished.
    std::set<std::string> completed;
    bool AreSequencesDisabled() const override { return false; }
    bool IsSequenceCompleted(const VuLoadingContext&, const std::string& id) override { return completed.contains(id); }
};

class MigrationTest : public ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        m_tokens.push_back(Zeph::ProfileSeams::popups().Install(popups));
        m_tokens.push_back(Zeph::ProfileSeams::sequences().Install(sequences));
    }

    // A save of the given format holding a named deck "OLD" with one kit01 and some currency.
    static nlohmann::json OlderSave(const std::string& format) {
        // Wallets, inventory and decks are texts that hold JSON. The amounts are the same under
        // both wallet keys, so the expected numbers do not depend on which key a format reads.
        return {{"saveFormatVersion", format},
                {"hasGivenInitialItems", "true"},
                {"wallet-v2", R"({"__currencies":{"Soft":1000,"Upgrade":10}})"},
                {"wallet", R"({"__currencies":{"Soft":1000,"Upgrade":10}})"},
                {"cardInventory", R"([{"simplifiedCard":{"id":"kit01","upgrade":0},"count":1}])"},
                {"decks", R"([{"id":"OLD","paragonID":"par_whiskerton","cards":[{"simplifiedCard":{"id":"kit01","upgrade":0},"count":1}],"deckIndex":0}])"},
                {"currentlyEquippedDeckID", "OLD"},
                {"lastTimeAdsRefilled", "638725392000000000"}};
    }

    // Puts the entries on disk first and then starts the profile, which loads them. After a
    // restart a test uses the reference from its new call, not the earlier one.
    PlayerInfo& StartFrom(const nlohmann::json& entries) {
        auto disk = std::make_shared<Hexling::Unity::Serialization::VuDiskSaveDestination>();
        disk->validateSave = false;
        disk->Save(Hexling::Core::Serialization::VuSaveContainer{std::make_shared<VuSaveDatabase>(entries), nullptr});
        return StartProfile();
    }

    // Finds the copy by a part of its name but cannot tell which run made it, so a test with
    // several runs has to empty the folder in between. The folder must exist, or the directory
    // iterator throws; StartFrom has written to it by then.
    static bool KeptAside() {
        const auto folder = std::filesystem::path(Hexling::Unity::Serialization::VuDiskSaveDestination::GetSavePath()).parent_path();
        for (const auto& file : std::filesystem::directory_iterator(folder)) {
            if (file.path().filename().string().find("load-failed") != std::string::npos) return true;
        }
        return false;
    }

    FakePopups popups;
    FakeSequences sequences;

private:
    // Declared after the fakes and therefore destroyed before them, so the subscriptions end while
    // the objects they refer to are still alive.
    std::vector<Engine::Subscription> m_tokens;
};

TEST_F(MigrationTest, EachFormatGroupLoadsOrIsClearedAndKeptAside) {
    // The limits between groups matter: 17 and 18 are both cleared but with different titles, 44
    // is a known format while 45 is not, and 101, one above the 100 that loads, is too new instead
    // of unknown.
    struct Case {
        const char* format;
        bool keepsDeck;
        const char* popupTitle;   // none when no popup
    } cases[] = {
        {"100", true, nullptr}, {"70", true, nullptr}, {"60", false, "save_cleared_title"},
        {"50", true, nullptr},  {"44", false, "050_save_cleared_title"}, {"18", false, "050_save_cleared_title"},
        {"17", false, "save_cleared_title"}, {"2", false, "save_cleared_title"},
        {"33", false, "save_unknown_version_title"}, {"45", false, "save_unknown_version_title"},
        {"101", false, "save_too_new_title"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        // The fake belongs to the fixture and outlives the restart, so its record has to be
        // emptied by hand.
        popups.spawned.clear();
        DropServices();
        RestartRuntime();
        // Done between dropping the old services and preparing new ones. A copy kept aside by an
        // earlier row would otherwise make KeptAside true for a row that loads.
        std::filesystem::remove_all(std::filesystem::path(Hexling::Unity::Serialization::VuDiskSaveDestination::GetSavePath()).parent_path());
        PrepareServices();
        auto& player = StartFrom(OlderSave(c.format));
        EXPECT_FALSE(player.isLoadingSave);
        EXPECT_EQ(player.GetDeck("OLD") != nullptr, c.keepsDeck);
        EXPECT_EQ(player.GetDeck("DECK") != nullptr, !c.keepsDeck) << "a cleared save starts a new player";
        EXPECT_EQ(KeptAside(), !c.keepsDeck) << "a save the profile clears is kept aside first";
        // Must stop the test on a wrong count, because the next check reads the first element.
        ASSERT_EQ(popups.spawned.size(), c.popupTitle ? 1u : 0u);
        if (c.popupTitle) {
            EXPECT_EQ(popups.spawned[0].at("title"), c.popupTitle);
        }
        // A newer save must survive this run untouched: nothing is saved over it.
        EXPECT_EQ(VuSaveSystem::instance()->saveLock().IsLocked(), std::string(c.format) == "101");
    }
}

TEST_F(MigrationTest, FinishedTutorialsUnlockTheirContentOnOlderFormats) {
    // These decide the fate of format 60: with no sequence completed, the table above has the same
    // save cleared; with these two, it keeps the deck "OLD".
    sequences.completed = {"seq_paragon", "seq_card_upgrading"};
    auto& fifty = StartFrom(OlderSave("50"));
    EXPECT_TRUE(fifty.IsContentUnlocked("eventQuests", false));
    DropServices();
    RestartRuntime();
    PrepareServices();
    auto& sixty = StartFrom(OlderSave("60"));
    EXPECT_NE(sixty.GetDeck("OLD"), nullptr);
    EXPECT_TRUE(sixty.IsContentUnlocked("tut_challenge_lock", false));
}

TEST_F(MigrationTest, ABetaSaveIsCompensatedOnceAfterTheClearingPass) {
    auto& player = StartFrom(OlderSave("44"));
    // Soft 1000 -> 5, Upgrade 10 -> 15, kit01 retire value x 1.5 (at least 5), the rest 5 each.
    ASSERT_EQ(popups.spawned.size(), 1u);
    const double comped = std::stod(popups.spawned[0].at("diamondsComped"));
    // The floor is 5 for Soft, 15 for Upgrade, at least 5 for the card and 5 for each of the five
    // other sources, 50 in all. It is a lower bound because the card's retire value can raise its
    // share.
    EXPECT_GE(comped, 50.0);
    EXPECT_EQ(player.HardCurrency(), comped) << "granted into the new player's wallet";
    // The amount is worked out in one pass and granted after the next. Once granted, it must not
    // stay pending, or it would be there to grant again.
    EXPECT_FALSE(player.pendingMigration.has_value());
}

struct FakeMailbox : Zeph::IProfileMailbox {
    struct Letter {
        std::string title, body;
        std::map<std::string, double> numbers;
    };
    void AddPersistentLetter(const std::string& title, const std::string& body, const std::map<std::string, double>& numbers) override {
        letters.push_back({title, body, numbers});
    }
    std::vector<Letter> letters;
};

struct ListedPurchases : Zeph::IProfilePurchases {
    bool IsLoaded() const override { return true; }
    std::optional<std::vector<std::string>> FindPurchaseItemTags(const std::string& itemID) const override {
        // An empty tag list and nullopt mean different things: the first is a listed item without
        // tags, the second an item that is not listed.
        return itemID == "gems_big" ? std::optional<std::vector<std::string>>(std::vector<std::string>{}) : std::nullopt;
    }
    void GiveItem(const std::string& itemID) override { given.push_back(itemID); }
    void RecordRestoredReceipt(const Zeph::ItemReceipt& receipt) override { recorded.push_back(receipt.itemInstanceID); }
    void RestoreStorePurchases() override {}
    std::vector<std::string> given, recorded;
};

// Answers inside the call, so each receipt is settled before Verify returns.
struct AcceptingVerifier : Zeph::IProfileReceiptVerifier {
    void Verify(const std::string&, const std::string&, std::function<void(bool)> answer) override { answer(true); }
};

// The save's purchase inventory as the store writes it: one entry per receipt, plus an item of
// another type that is not a receipt.
nlohmann::json WithReceipts(nlohmann::json save) {
    const std::string receiptType = "Hexling.Unity.Store.VuPlayFabInventory+PlayFabItemReceipt";
    // Four entries for four paths: a receipt for a listed item, another type that reuses the same
    // item id, a receipt without an item id, and a receipt whose item is no longer listed.
    const nlohmann::json entries = nlohmann::json::array({
        {{"Key", receiptType}, {"Value", R"({"itemID":"gems_big","itemInstanceID":"inst-1","consumable":true})"}},
        {{"Key", "Some.Other.Item"}, {"Value", R"({"itemID":"gems_big","itemInstanceID":"other"})"}},
        {{"Key", receiptType}, {"Value", R"({"itemInstanceID":"no-item-id"})"}},
        {{"Key", receiptType}, {"Value", R"({"itemID":"retired_pack","itemInstanceID":"inst-2"})"}},
    });
    // The list is stored as a text, and each Value in it is a text again, so a reader has to parse
    // twice.
    save["VuPlayFabInventory_items"] = entries.dump();
    return save;
}

TEST_F(MigrationTest, AClearedEarlyBetaSaveRestoresItsPurchasesAndThenSendsTheClearedLetter) {
    FakeMailbox mailbox;
    ListedPurchases purchases;
    AcceptingVerifier verifier;
    auto mailboxToken = Zeph::ProfileSeams::mailbox().Install(mailbox);
    auto purchasesToken = Zeph::ProfileSeams::purchases().Install(purchases);
    auto verifierToken = Zeph::ProfileSeams::receiptVerifier().Install(verifier);
    StartFrom(WithReceipts(OlderSave("17")));
    // With receipts to restore, the letter may come some steps after the load. The loop ends when
    // it arrives and gives up after ten steps, so an absent letter fails the assertion below
    // instead of hanging the test.
    for (int i = 0; i < 10 && mailbox.letters.empty(); ++i) Step();
    // Given once: had the entry of the other type been taken for a receipt, gems_big would be here
    // twice.
    EXPECT_EQ(purchases.given, std::vector<std::string>{"gems_big"});
    EXPECT_EQ(purchases.recorded, (std::vector<std::string>{"inst-1", "inst-2"})) << "a receipt without a purchase item is still recorded";
    EXPECT_TRUE(Logged("Trying to restore player's purchased item retired_pack but could not find a purchase item"));
    EXPECT_TRUE(Logged("Skipped a saved purchase receipt without an item id"));
    ASSERT_EQ(mailbox.letters.size(), 1u);
    EXPECT_EQ(mailbox.letters[0].title, "save_cleared_title");
    EXPECT_EQ(mailbox.letters[0].body, "save_cleared_description");
    EXPECT_FALSE(VuSaveSystem::instance()->saveLock().IsLocked()) << "the restore let go of saving";

    // Without receipts nothing waits: the letter follows the clearing pass at once.
    mailbox.letters.clear();
    DropServices();
    RestartRuntime();
    std::filesystem::remove_all(std::filesystem::path(Hexling::Unity::Serialization::VuDiskSaveDestination::GetSavePath()).parent_path());
    PrepareServices();
    StartFrom(OlderSave("2"));
    // No Step comes before this check, so the letter has to be there when StartFrom returns.
    ASSERT_EQ(mailbox.letters.size(), 1u);
    EXPECT_EQ(mailbox.letters[0].title, "save_cleared_title");
}

TEST_F(MigrationTest, TheBetaCompensationLetterCountsEverySourceAndTheWipeIsAnnounced) {
    FakeMailbox mailbox;
    auto token = Zeph::ProfileSeams::mailbox().Install(mailbox);
    int wipes = 0;
    struct Listener : Hexling::Core::IEventListener {} listener;
    Hexling::Core::VuEvents::RegisterEventListener("migratedUser_0.5.0_wipe", listener, [&wipes] { ++wipes; });
    auto save = OlderSave("44");
    save["paragonOwnedSkins"] = R"({"par_lancelurr":[0,2]})";
    auto& player = StartFrom(save);
    // The listener and the counter are locals of this test, so the registration is removed once
    // the load is over and does not outlive them.
    Hexling::Core::VuEvents::RemoveListener(listener);

    EXPECT_EQ(wipes, 1);
    ASSERT_EQ(mailbox.letters.size(), 1u);
    const auto& letter = mailbox.letters[0];
    EXPECT_EQ(letter.title, "050_reset_message_title");
    EXPECT_EQ(letter.body, "050_reset_message_body");
    double sources = 0;
    for (const char* source : {"carryOver", "cards", "upgrade", "soft", "pvpMedals", "mediaTokens", "boxFragments", "paragonShards"}) {
        ASSERT_TRUE(letter.numbers.contains(source)) << source;
        sources += letter.numbers.at(source);
    }
    // Eight sources are added up. The letter's parts, and not just its total, must match the
    // wallet, so a source that was granted but not listed would show here.
    EXPECT_EQ(sources, player.HardCurrency()) << "the sources add up to what was granted";
    EXPECT_EQ(letter.numbers.at("paragonsOwned"), 2.0) << "two preserved skins of one paragon count twice";
    // The preserved skins bring their paragon over to the new player: owned at level 1, with both
    // skins and the first one equipped.
    EXPECT_EQ(player.GetParagonLevel("par_lancelurr"), 1);
    EXPECT_EQ(player.GetOwnedParagonSkins("par_lancelurr"), (std::vector<int>{0, 2}));
    EXPECT_EQ(player.GetParagonEquippedSkinID("par_lancelurr"), 0);
    EXPECT_EQ(letter.numbers.at("inventoryItems"), 0.0);
}

TEST_F(MigrationTest, TheMigratorFollowsTheConversionTableAndCapsTheTotal) {
    // An empty wallet still gives 40, eight sources at 5 each. With 1000 Soft that source stays at
    // 5 while 10 Upgrade raises its own to 15, so the total is 50. A million Hard runs into the
    // cap.
    struct Case {
        const char* wallet;
        double total;
    } cases[] = {
        {R"({"__currencies":{}})", 40},
        {R"({"__currencies":{"Soft":1000,"Upgrade":10}})", 50},
        {R"({"__currencies":{"Hard":1000000}})", Zeph::SaveMigrator::DEFAULT_MAXIMUM_COMPENSATION},
    };
    for (const auto& c : cases) {
        VuLoadingContext context(std::make_shared<VuSaveDatabase>(nlohmann::json{{"saveFormatVersion", "44"}, {"wallet-v2", c.wallet}}));
        Zeph::SaveMigrator migrator(context);
        EXPECT_EQ(migrator.ConstructMigrationData_050().TotalHardCurrency(), c.total) << c.wallet;
    }
}

}  // namespace
}  // namespace ProfileTests

namespace ProfileTests {
namespace {

struct FakeConflictPrompt : Zeph::ISaveConflictPrompt {
    int answer = 0;
    int asked = 0;
    void Ask(VuLoadingContext&, VuLoadingContext&, std::function<void(int)> reply) override {
        ++asked;
        reply(answer);
    }
};

TEST(SaveResolverTest, ThePromptResultPicksTheSaveAndWithoutAPromptTheLocalSaveStays) {
    using Hexling::Core::Serialization::SaveResolution;
    Zeph::SaveResolver resolver;
    VuLoadingContext local, cloud;
    std::optional<SaveResolution> picked;
    // No prompt is installed yet, so the resolver has to answer by itself. The optional would stay
    // empty if the callback were not called at all.
    resolver.AskUserToPickSave(local, cloud, [&picked](SaveResolution r) { picked = r; });
    EXPECT_EQ(picked, SaveResolution::useLocal);

    FakeConflictPrompt prompt;
    auto token = Zeph::ProfileSeams::saveConflictPrompt().Install(prompt);
    // Only 1 picks the cloud save; 0 and an answer outside the known ones, here 7, both keep the
    // local one.
    const std::pair<int, SaveResolution> cases[] = {{1, SaveResolution::useCloud}, {0, SaveResolution::useLocal}, {7, SaveResolution::useLocal}};
    for (const auto& [answer, expected] : cases) {
        prompt.answer = answer;
        // Without the reset, the answer of the row before could hide a callback that did not come.
        picked.reset();
        resolver.AskUserToPickSave(local, cloud, [&picked](SaveResolution r) { picked = r; });
        EXPECT_EQ(picked, expected) << answer;
    }
    // Three rows, three questions: the first call above was made before the prompt was installed.
    EXPECT_EQ(prompt.asked, 3);
}

}  // namespace
}  // namespace ProfileTests
