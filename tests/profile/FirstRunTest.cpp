// A new player on a fresh data folder, the next start of the game, and the module's load cycle.
#include <algorithm>

#include "cards/CardInstance.h"
#include "cards/ParagonData.h"
#include "engine/frame/WallClock.h"
#include "persistence/store/VuPurchaseItem.h"
#include "profile/ProfileSeams.h"
#include "tests/profile/ProfileTestSupport.h"

namespace ProfileTests {
namespace {

using Zeph::CardInstance;
using Zeph::PlayerInfo;
using Zeph::SerializedCardsInfo;

// Runs the profile's load cycle against a save folder on disk: a first start and the one after it,
// an unreadable save, a cloud copy that is ahead, and a registered system that fails on each load.
// A restart is played as DropServices, RestartRuntime, PrepareServices and StartProfile, in that
// order. Tests that care about the moment of success run LoadModule as a routine instead of
// calling StartProfile. Fakes enter through ProfileSeams, and the token from Install is held while
// the fake is needed. This helper sums the copies in a tuning list, so expected card counts follow
// the tuning data.
int CountOf(const char* tuningKey) {
    int total = 0;
    const auto stacks = Pemble::Core::VuStaticVariables::instance()->GetList<SerializedCardsInfo>(tuningKey).value_or(std::vector<SerializedCardsInfo>{});
    // One entry stands for several copies: stacks with counts 3 and 2 give 5, not 2.
    for (const auto& stack : stacks) total += stack.count;
    return total;
}

class FirstRunTest : public ProfileTest {};

TEST_F(FirstRunTest, AFreshDataFolderGivesTheStarterKitAndTheNextStartLoadsItBack) {
    auto& player = StartProfile();
    ASSERT_FALSE(player.isLoadingSave);

    const int initialCards = CountOf("initialCards");
    const int deckCards = CountOf("initialDeck");
    // CountOf turns an absent list into 0, so without this guard the size check below could hold
    // as 0 == 0.
    ASSERT_GT(initialCards, 0);
    // The deck's cards are owned on top of the initial ones: 10 initial and 8 deck cards would
    // make an inventory of 18.
    EXPECT_EQ(static_cast<int>(player.cardInventory.size()), initialCards + deckCards);
    ASSERT_EQ(player.decks.size(), 1u);
    const auto& [deckID, deck] = player.decks.front();
    EXPECT_EQ(deckID, "DECK");
    EXPECT_EQ(deck.deckIndex, 0);
    EXPECT_EQ(static_cast<int>(deck.cards.size()), deckCards);
    // The deck holds the owned card objects themselves.
    for (const auto& card : deck.cards) {
        EXPECT_NE(std::find(player.cardInventory.begin(), player.cardInventory.end(), card), player.cardInventory.end());
    }
    EXPECT_EQ(player.currentDeckInUse, std::optional<std::string>("DECK"));
    // Still unset after the first load; the second start below finds it filled in with the same
    // deck.
    EXPECT_FALSE(player.currentDefendDeckInUse.has_value());
    EXPECT_TRUE(player.hasGivenInitialItems);
    EXPECT_EQ(player.SoftCurrency(), 100.0);
    EXPECT_FALSE(player.chosenAvatar.AsString().empty());
    EXPECT_TRUE(player.cardsEverOwned.contains("kit01"));
    const auto paragon = catalogue->GetParagonData(std::string("par_whiskerton"));
    // Stops the test here when the catalogue has no such paragon or no cost steps, because front()
    // on an empty list is undefined.
    ASSERT_TRUE(paragon && !paragon->cost().empty());
    EXPECT_EQ(player.paragonShards["par_whiskerton"], paragon->cost().front());
    EXPECT_EQ(CountEvents("playerReceivedInitialItems"), 1);
    EXPECT_TRUE(player.isSoundEffectsEnabled());
    EXPECT_TRUE(PlayerInfo::GetPlayerPrefNotificationSetting("mailboxNotificationEnabled"));

    VuSaveSystem::instance()->Save();
    // These copies are what the second start is held against. They are taken before the services
    // are dropped, and nothing after that point reads the first run's player.
    const auto decksBefore = nlohmann::json(SaveOf(player)).at("decks");
    const auto cardsBefore = SaveOf(player).at("cardInventory");
    const auto avatarBefore = player.chosenAvatar.AsString();
    const auto shardsBefore = player.paragonShards;

    DropServices();
    RestartRuntime();
    PrepareServices();

    auto& again = StartProfile();
    ASSERT_FALSE(again.isLoadingSave);
    // The count runs on across the restart, so 1 is the event of the first start and a second
    // starter kit would make it 2.
    EXPECT_EQ(CountEvents("playerReceivedInitialItems"), 1) << "the first run happened again";
    // The next load gives the starter deck the start paragon; its cards stay as they were.
    auto decksAfter = nlohmann::json::parse(SaveOf(again).at("decks").get<std::string>());
    EXPECT_EQ(decksAfter[0].at("paragonID"), "par_whiskerton");
    // Blanks the one expected change, so the comparison below covers every other field. It relies
    // on the first run having saved an empty paragonID.
    decksAfter[0]["paragonID"] = "";
    EXPECT_EQ(decksAfter, nlohmann::json::parse(decksBefore.get<std::string>()));
    EXPECT_EQ(SaveOf(again).at("cardInventory"), cardsBefore);
    EXPECT_EQ(again.chosenAvatar.AsString(), avatarBefore);
    EXPECT_EQ(again.SoftCurrency(), 100.0);
    EXPECT_EQ(again.paragonShards, shardsBefore);
    EXPECT_EQ(again.currentDeckInUse, std::optional<std::string>("DECK"));
    EXPECT_EQ(again.currentDefendDeckInUse, std::optional<std::string>("DECK"));
    // Reloaded cards are new objects, and the deck again holds the owned ones.
    for (const auto& card : again.decks.front().second.cards) {
        EXPECT_NE(std::find(again.cardInventory.begin(), again.cardInventory.end(), card), again.cardInventory.end());
    }
}

TEST_F(FirstRunTest, AFailedPassLeavesNothingBehindAndTheUnreadableSaveIsKeptAside) {
    // A save whose decks all lack an id: the pass fails, the save is kept aside and the
    // clearing pass starts a new player with exactly one starter kit.
    nlohmann::json entries = {{"saveFormatVersion", "100"}, {"hasGivenInitialItems", "true"},
                              {"decks", R"([{"id":"","paragonID":"","cards":[],"deckIndex":0}])"},
                              {"cardInventory", R"([{"simplifiedCard":{"id":"kit01","upgrade":0},"count":5}])"}};
    auto disk = std::make_shared<Hexling::Unity::Serialization::VuDiskSaveDestination>();
    disk->validateSave = false;
    // Has to be on disk before StartProfile, which is what loads it.
    disk->Save(Hexling::Core::Serialization::VuSaveContainer{std::make_shared<VuSaveDatabase>(entries), nullptr});

    auto& player = StartProfile();
    EXPECT_FALSE(player.isLoadingSave);
    // The broken save also lists five kit01. If the failed pass left its cards behind, the
    // inventory would be larger than one starter kit.
    EXPECT_EQ(static_cast<int>(player.cardInventory.size()), CountOf("initialCards") + CountOf("initialDeck"));
    EXPECT_EQ(player.decks.size(), 1u);
    EXPECT_TRUE(VuSaveSystem::instance()->isOnFallbackSave());
    const auto folder = std::filesystem::path(Hexling::Unity::Serialization::VuDiskSaveDestination::GetSavePath()).parent_path();
    bool keptAside = false;
    // The kept copy lies in the save's own folder and is known by a part of its name. The flag is
    // or-ed, so a later file without that part does not reset it.
    for (const auto& file : std::filesystem::directory_iterator(folder))
        keptAside = keptAside || file.path().filename().string().find("load-failed") != std::string::npos;
    EXPECT_TRUE(keptAside);
}

// Reports only the okay popup's id as open, and only while the test says so. Spawn does nothing,
// so the load itself cannot change that state, and a test can flip the flag while the routine is
// running.
struct FakePopups : Zeph::IProfilePopups {
    bool open = false;
    bool IsPopupSpawned(const std::string& id) const override { return open && id == "ui_simple_okay_popup"; }
    void Spawn(const std::string&, const std::map<std::string, std::string>&) const override {}

};

TEST_F(FirstRunTest, TheModuleWaitsForItsOwnSaveProblemPopupOnly) {
    FakePopups popups;
    popups.open = true;   // an okay popup of some other caller is open throughout
    // The popup is open before the load begins and is not closed at all, so a module that waited
    // on the popup id alone would use up the limit of RunUntilDone.
    auto token = Zeph::ProfileSeams::popups().Install(popups);
    profile = PlayerInfo::Create();
    Hexling::Core::LoadModuleContext context;
    auto routine = runtime().StartRoutine(profile->LoadModule(context), "profile load");
    EXPECT_TRUE(RunUntilDone(routine, 60)) << "another caller's popup must not hold the start-up";
    EXPECT_TRUE(context.isSuccessful);

    // Listeners exist only after the load.
    Hexling::Core::VuEvents::DispatchEventWithNamedParameters("bypassMainMenuWithMission", std::string("missionID"), std::string("m_1_2"));
    EXPECT_EQ(profile->bypassMenuForMission, std::optional<std::string>("m_1_2"));
}

TEST_F(FirstRunTest, TheModuleWaitsWhileItsUnknownFormatPopupIsOpen) {
    FakePopups popups;
    popups.open = true;
    auto token = Zeph::ProfileSeams::popups().Install(popups);
    auto disk = std::make_shared<Hexling::Unity::Serialization::VuDiskSaveDestination>();
    disk->validateSave = false;
    disk->Save(Hexling::Core::Serialization::VuSaveContainer{
        std::make_shared<VuSaveDatabase>(nlohmann::json{{"saveFormatVersion", "33"}}), nullptr});
    profile = PlayerInfo::Create();
    Hexling::Core::LoadModuleContext context;
    auto routine = runtime().StartRoutine(profile->LoadModule(context), "profile load");
    // Far longer than the settle time, which the next test shows to be over by 0.3, so the module
    // is still unfinished because of the popup and not because of that delay.
    RunFor(1.0f);
    // The save pass and the module end separately: the pass is already over here, while the
    // routine is still held by the popup.
    EXPECT_FALSE(profile->isLoadingSave);
    EXPECT_FALSE(context.isSuccessful) << "the player has not dismissed the popup yet";
    popups.open = false;
    EXPECT_TRUE(RunUntilDone(routine, 30));
    EXPECT_TRUE(context.isSuccessful);
}

TEST_F(FirstRunTest, WithoutAPopupTheModuleSucceedsAfterTheSettleTime) {
    profile = PlayerInfo::Create();
    Hexling::Core::LoadModuleContext context;
    auto routine = runtime().StartRoutine(profile->LoadModule(context), "profile load");
    // The two runs bracket the settle time: not finished after 0.1, finished after 0.3 in total.
    RunFor(0.1f);
    EXPECT_FALSE(context.isSuccessful);
    RunFor(0.2f);
    EXPECT_TRUE(context.isSuccessful);
}

}  // namespace
}  // namespace ProfileTests

namespace ProfileTests {
namespace {

// A cloud copy held in memory, as the backend's cloud save would hand it over.
struct MemoryCloud : Hexling::Core::Serialization::ISaveDestination {
    // Empty before the first Save and after ClearSaveData. Load then answers nullopt, which means
    // that there is no cloud copy.
    std::optional<nlohmann::json> stored;
    Hexling::Core::Serialization::SaveContainerType saveContainerType() const override {
        return Hexling::Core::Serialization::SaveContainerType::Raw;
    }
    // Only the entries are kept, as plain JSON, so a test can read and edit them. Each Load wraps
    // them in a new database.
    void Save(const Hexling::Core::Serialization::VuSaveContainer& container) override { stored = container.database->Entries(); }
    std::optional<Hexling::Core::Serialization::VuSaveContainer> Load() override {
        if (!stored) return std::nullopt;
        return Hexling::Core::Serialization::VuSaveContainer{std::make_shared<VuSaveDatabase>(*stored), nullptr};
    }
    void ClearSaveData() override { stored.reset(); }
};

class CloudTest : public ProfileTest {};

// Replies inside the call itself with 1, the answer that SaveResolver takes as the cloud save. The
// counter shows how often the question came up.
struct PickCloud : Zeph::ISaveConflictPrompt {
    int asked = 0;
    void Ask(VuLoadingContext&, VuLoadingContext&, std::function<void(int)> reply) override {
        ++asked;
        reply(1);
    }
};

TEST_F(CloudTest, ANewerCloudSaveIsOfferedAndThePlayersChoiceLoads) {
    auto cloud = std::make_shared<MemoryCloud>();
    // Set before the first start, so the Save below fills the cloud copy as well; the assertion
    // after it checks that.
    VuSaveSystem::instance()->cloudSaveSource = cloud;
    auto& first = StartProfile();
    VuSaveSystem::instance()->Save();
    ASSERT_TRUE(cloud->stored.has_value());

    // Progress made elsewhere reached the cloud copy: a later save number, more currency.
    auto newer = *cloud->stored;
    // Save numbers are kept as text, so the value goes through stoi and back: "1" would become
    // "6". The higher number is what puts the cloud copy ahead of the save on disk.
    newer["saveNumber"] = std::to_string(std::stoi(newer.at("saveNumber").get<std::string>()) + 5);
    // The starter wallet holds 100 Soft, so 777 after the load can only come from the cloud copy.
    newer["wallet-v2"] = R"({"__currencies":{"Soft":777}})";
    cloud->stored = newer;
    (void)first;

    DropServices();
    RestartRuntime();
    PrepareServices();
    VuSaveSystem::instance()->cloudSaveSource = cloud;
    PickCloud prompt;
    // The cloud source and the prompt both have to be in place before StartProfile, because the
    // two saves are compared, and the question asked, during that load.
    auto token = Zeph::ProfileSeams::saveConflictPrompt().Install(prompt);
    auto& again = StartProfile();
    EXPECT_EQ(prompt.asked, 1);
    EXPECT_EQ(again.SoftCurrency(), 777.0);
    // Still the one event of the first start: taking the cloud save must not count as a new
    // player.
    EXPECT_EQ(CountEvents("playerReceivedInitialItems"), 1);
}

}  // namespace
}  // namespace ProfileTests

namespace ProfileTests {
namespace {

// Load throws whatever the save holds, so clearing the save does not help and the clearing pass
// fails like the first one.
struct AlwaysFails : Hexling::Core::Serialization::ISavableSystem {
    void Save(VuSavingContext&) override {}
    void Load(VuLoadingContext&) override { throw std::runtime_error("broken system"); }
};

class IrrecoverableTest : public ProfileTest {};

TEST_F(IrrecoverableTest, WhenEvenTheClearingPassFailsTheModuleGoesOnWithSavingLocked) {
    auto broken = std::make_shared<AlwaysFails>();
    // Registered before the load starts, so that both the normal and the clearing pass run into
    // it.
    VuSaveSystem::instance()->RegisterSystem(broken);
    profile = Zeph::PlayerInfo::Create();
    Hexling::Core::LoadModuleContext context;
    auto routine = runtime().StartRoutine(profile->LoadModule(context), "profile load");
    EXPECT_TRUE(RunUntilDone(routine, 120)) << "the load cycle must not hang";
    // The module reports success although no pass did, so the start-up can go on. The price is the
    // lock checked below: with saving off, the state of a profile that did not load is not written
    // out.
    EXPECT_TRUE(context.isSuccessful);
    EXPECT_TRUE(profile->isSavingLocked);
    EXPECT_TRUE(VuSaveSystem::instance()->saveLock().IsLocked());
    EXPECT_TRUE(Logged("saving is disabled for this run"));
}

// After the load the profile follows the ranking's season end, kept as a local time that the
// device clock cannot move, and records paragons bought with real money only.
TEST_F(FirstRunTest, TheLoadedProfileKeepsTheSeasonEndAndTheParagonsBoughtWithRealMoney) {
    using Hexling::Core::DateTime;
    using Hexling::Core::TimeSpan;
    using Hexling::Core::Store::Cost;
    using Hexling::Core::Store::VuPurchaseItem;
    using Hexling::Core::Store::VuPurchaseResult;
    profile = PlayerInfo::Create();
    Hexling::Core::LoadModuleContext context;
    auto routine = runtime().StartRoutine(profile->LoadModule(context), "profile load");
    ASSERT_TRUE(RunUntilDone(routine, 60));

    // With a fixed clock no time passes between the event and the check, so the tick counts can be
    // compared exactly.
    Engine::WallClock::SetUtcNow(DateTime(2026, 3, 1, 12, 0, 0).Ticks());
    const DateTime serverNow(2025, 1, 1);   // the device and the server disagree by a year
    // The event carries the season's end and the server's own time, and only the distance between
    // them counts. The end is 4 January 2025 for the server, but the profile must keep a date
    // three days after the device's now, in March 2026.
    Hexling::Core::VuEvents::DispatchEvent("rankingSeasonEnds", serverNow + TimeSpan::FromDays(3), serverNow);
    EXPECT_EQ((profile->lastKnownPVPSeasonEndDate - DateTime::Now()).Ticks(), TimeSpan::FromDays(3).Ticks());

    struct Case {
        const char* name;
        Cost::Kind kind;
        std::int32_t resultCode;
        bool recorded;
    } cases[] = {
        {"real money, successful", Cost::Kind::IAP, 0, true},
        {"real money, failed", Cost::Kind::IAP, 2006, false},
        {"virtual currency", Cost::Kind::VirtualCurrency, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The first row records the paragon; left in the list, it would make the next two rows
        // look recorded as well.
        profile->paragonsObtainedFromIAP.clear();
        auto item = std::make_shared<VuPurchaseItem>();
        item->ID = "bundle";
        // Two rewards, of which only the paragon counts: a recorded purchase adds one entry, not
        // two.
        item->Rewards->push_back(Hexling::Core::VuReward("Paragon", "par_lancelurr", "1"));
        item->Rewards->push_back(Hexling::Core::VuReward("Currency", "Hard", "100"));
        item->UnmodifiedCost = std::make_shared<Cost>();
        // What makes the cost real money is the iapID, while a currency amount makes it virtual.
        // The purchased item is otherwise the same in all rows.
        if (c.kind == Cost::Kind::IAP) item->UnmodifiedCost->iapID = "bundle_iap";
        else item->UnmodifiedCost->Set("Hard", 100);
        VuPurchaseResult result;
        result.resultCode = c.resultCode;
        Hexling::Core::VuEvents::DispatchEvent("COMPLETEDPURCHASE", item, result, 1.0);
        EXPECT_EQ(profile->WasParagonObtainedFromIAP("par_lancelurr"), c.recorded);
        EXPECT_EQ(profile->paragonsObtainedFromIAP.size(), c.recorded ? 1u : 0u) << "only paragon rewards are recorded";
    }
    // The clock is static and would stay fixed for later tests. The assertion that can leave this
    // test early stands before the clock is set.
    Engine::WallClock::UseRealClock();
}

TEST_F(FirstRunTest, ATutorialThatCompletesReleasesWhatItLockedForAWhile) {
    profile = PlayerInfo::Create();
    Hexling::Core::LoadModuleContext context;
    auto routine = runtime().StartRoutine(profile->LoadModule(context), "profile load");
    ASSERT_TRUE(RunUntilDone(routine, 60));
    using Hexling::Core::VuEvents;
    // Unlocked first, so the false that follows comes from the temporary lock and not from content
    // that was locked anyway.
    profile->UnlockContent("shop");
    VuEvents::DispatchEventWithNamedParameters("temporarilyLockContent", std::string("content"), std::string("shop"));
    EXPECT_FALSE(profile->IsContentUnlocked("shop", true));
    VuEvents::DispatchEventWithNamedParameters("sequencePersistentFlagChanged", std::string("controllerID"), std::string("seq_shop"),
                                               std::string("flag"), std::string("hasStarted"));
    EXPECT_FALSE(profile->IsContentUnlocked("shop", true)) << "only a completion releases it";
    // The event names the sequence, seq_shop, and not the content. Its completion still has to
    // release the lock on "shop", and the earlier unlock shows again.
    VuEvents::DispatchEventWithNamedParameters("sequencePersistentFlagChanged", std::string("controllerID"), std::string("seq_shop"),
                                               std::string("flag"), std::string("isCompleted"));
    EXPECT_TRUE(profile->IsContentUnlocked("shop", true));
}

}  // namespace
}  // namespace ProfileTests
