/*
 * Runs the shared advert control against a backend and checks that the server's counts, not the
 * client's, decide what is granted. Calls made on the control are queued and answered later, so a
 * test makes its call, waits with Settle and then reads lastStatus, the energy, the profile or the
 * event counts in seen. Baselines such as the PvP count are taken from a status answer before
 * anything is spent or bought. Some tests call the cloud function directly instead, where they
 * choose the claimed figures themselves.
 */
#include <httplib.h>

#include "core/base/HexlingConstants.h"
#include "core/text/VuTextTools.h"
#include "persistence/save/VuSaveDatabase.h"
#include "persistence/save/VuSavingContext.h"
#include "shop/ads/AdManager.h"
#include "shop/ads/AdWatchControl.h"
#include "shop/energy/EnergyManager.h"
#include "tests/shop/ShopTestSupport.h"

namespace {

using namespace ShopTests;
using Status = AdWatchControl::AdWatchControlStatus;

class AdWatch : public ShopTest {
protected:
    void SetUp() override {
        ShopTest::SetUp();
        // The control is a shared instance, so it is reset before Shared() hands one out; a test
        // could otherwise start with the counts and the age of an earlier cache.
        AdWatchControl::ResetShared();
        control = AdWatchControl::Shared();
        ads = std::make_shared<AdManager>();
        AdManager::Adopt(ads);
        RunToEnd([&](auto& c) { return ads->LoadModule(c); });
        energy = std::make_shared<EnergyManager>();
        EnergyManager::Adopt(energy);
        // Counts announcements by event name. The name is captured by value because the loop
        // variable is gone when the event arrives.
        for (const char* name : {AdWatchControl::EVENT_AWC_STATUS, AdWatchControl::EVENT_AWC_PVE, AdWatchControl::EVENT_AWC_PVP, AdWatchControl::EVENT_AWC_CLAIM,
                                 AdManager::EVENT_AD_REWARDED_VIDEO_REWARD_GIVEN})
            Hexling::Core::VuEvents::RegisterEventListener(name, m_listener, Hexling::Core::EventWithoutMessage([this, name] { ++seen[name]; }));
    }
    void TearDown() override {
        // The listener goes first, since its callbacks write to seen through this fixture.
        Hexling::Core::VuEvents::RemoveListener(m_listener);
        AdManager::Dump();
        EnergyManager::Dump();
        ads.reset();
        energy.reset();
        control.reset();
        AdWatchControl::ResetShared();
        ShopTest::TearDown();
    }
    // Waits until no call is under way and none is queued. Both are asked because a call may still
    // be waiting behind the one that just ended.
    bool Settle() { return WaitFor([&] { return !control->isBusy() && control->queued() == 0; }); }
    // One refill ticket of two uses put into the player's inventory on the server.
    bool GrantServerTicket() {
        // Touches the server's inventory alone; the client's own ticket count is set separately
        // with AddInventoryItem.
        return ServerCall("GrantItemsToUser", {{"PlayFabId", *client->playFabID()}, {"ItemIds", {"inventory_pvp_energy_refill"}}}).has_value();
    }

    // The profile's wallet and the purchase manager's counts uploaded as the game's cloud save.
    void UploadCloudSave() {
        // Wallet and purchase counts go into one database through the same context, then as zipped
        // JSON under save-data. Set gems and counts before calling. A failed ASSERT leaves just
        // this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop as well.
        auto database = std::make_shared<Hexling::Core::Serialization::VuSaveDatabase>();
        Hexling::Core::Serialization::VuSavingContext context(database);
        context.SaveObject("wallet-v2", *profile->SecureWallet);
        manager->Save(context);
        const auto zipped = Hexling::Core::VuTextTools::Zip(database->Entries().dump());
        ASSERT_EQ(ClientCall("UpdateUserData", {{"Data", {{"save-data", zipped}}}, {"Permission", "Private"}})["code"], 200);
    }
    // The PvP energy as the PvP functions see it (the count a match entry spends).
    int MatchEnergy() {
        // -1 marks a missing answer or field, which could not be told from spent energy if it were
        // 0.
        const auto ladder = Cloud("GetPVPLadder", {{"clientVersion", Hexling::Core::HexlingConstants::gameVersion().ToString("x.y.z")}});
        return ladder ? ladder->value("energy", -1) : -1;
    }
    // Counts the refill bought for gems, as the game does once it took the price.
    void CountRefillBought(int times) {
        auto item = std::make_shared<Hexling::Core::Store::VuPurchaseItem>();
        item->ID = "pvp_energy_refill";
        manager->GetPurchaseItemContext(item.get())->timesPurchased = times;
    }

    std::shared_ptr<AdWatchControl> control;
    std::shared_ptr<AdManager> ads;
    std::shared_ptr<EnergyManager> energy;
    // Reading a name that was never raised inserts and returns 0, so tests can compare with 0
    // directly.
    std::map<std::string, int> seen;

private:
    struct Listener : Hexling::Core::IEventListener {} m_listener;
};

TEST_F(AdWatch, TheServerCountsAdvertsAndOnlyCountedAdvertsAreGranted) {
    control->GetStatus(true);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(seen["awc_status"], 1);
    EXPECT_EQ(control->lastStatus.Status, Status::Good);
    EXPECT_EQ(control->lastStatus.PVE.Count, 3);
    EXPECT_EQ(control->lastStatus.PVPEnergy.Count, 5);
    profile->SetEnergy(0);
    struct Step { Status status; int pveLeft; double energyAfter; };
    // Each counted advert takes one from the three and adds 5 energy: 0, 5, 10, 15. The fourth try
    // is refused and leaves the energy at 15.
    const Step steps[] = {{Status::Good, 2, 5}, {Status::Good, 1, 10}, {Status::Good, 0, 15}, {Status::CantWatchAd, 0, 15}};
    for (const auto& step : steps) {
        control->UsePVE();
        ASSERT_TRUE(Settle());
        EXPECT_EQ(control->lastStatus.Status, step.status);
        EXPECT_EQ(control->lastStatus.PVE.Count, step.pveLeft);
        EXPECT_EQ(profile->Energy(), step.energyAfter);
    }
    // The refused try is announced as well, so there are four answers but three rewards.
    EXPECT_EQ(seen["awc_usepve"], 4);
    EXPECT_EQ(seen["adRewardedVideoRewardGiven"], 3);
    EXPECT_EQ(profile->energyAdsWatchedToday, 3);
}

TEST_F(AdWatch, ARefillAnswerIsNoAdvertGrantAndClearsThePendingEnergy) {
    control->GetStatus(true);
    ASSERT_TRUE(Settle());
    energy->AddPendingEnergy(5);
    EXPECT_EQ(energy->currentPVPEnergy(), 10);
    // No ticket was granted on the server, so the refill is refused and the pending 5 has to go,
    // or the player would go on seeing energy that no match can spend.
    control->UsePVPRefill();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(seen["awc_usepvp"], 0);
    EXPECT_EQ(seen["adRewardedVideoRewardGiven"], 0);
    EXPECT_EQ(control->lastStatus.Status, Status::RefillInventoryEmpty) << "the server counts no refill item";
    EXPECT_EQ(energy->pendingEnergy, 0);
    EXPECT_TRUE(profile->inventory().empty()) << "a refill that counted no ticket gives none back";
}

TEST_F(AdWatch, ARefillUsesTheServersRefillItemsFirst) {
    control->GetStatus(true);
    ASSERT_TRUE(Settle());
    const int before = control->lastStatus.PVPEnergy.Count;
    // One grant is worth two refills of 5 each, so the third try finds nothing. The client's
    // inventory is not involved here.
    ASSERT_TRUE(GrantServerTicket());
    struct Step { Status status; int energy; int refillsLeft; };
    const Step steps[] = {{Status::Good, before + 5, 1}, {Status::Good, before + 10, 0}, {Status::RefillInventoryEmpty, before + 10, 0}};
    for (const auto& step : steps) {
        control->UsePVPRefill();
        ASSERT_TRUE(Settle());
        EXPECT_EQ(control->lastStatus.Status, step.status);
        EXPECT_EQ(control->lastStatus.PVPEnergy.Count, step.energy);
        EXPECT_EQ(control->lastStatus.PVPEnergyRefills, step.refillsLeft);
    }
    EXPECT_EQ(seen["adRewardedVideoRewardGiven"], 0) << "a refill is no advert";
}

// The server grants a refill only from the tickets it holds, whatever count the client claims.
TEST_F(AdWatch, TheServerRefillsOnlyFromTheTicketsItHolds) {
    const auto status = Cloud("AdWatchControl", {{"Command", "Status"}});
    ASSERT_TRUE(status);
    const int before = (*status)["PVPEnergy"].value("Count", -1);
    struct Step { bool grantFirst; int claimed; Status status; int energy; int refillsLeft; };
    // The rows build on one another: the grant in the third covers the fourth too, and the fifth
    // is refused again although it claims 7.
    const Step steps[] = {
        {false, 5, Status::RefillInventoryEmpty, before, 0},   // a count of the client's own is refused
        {false, 1000, Status::RefillInventoryEmpty, before, 0},
        {true, 0, Status::Good, before + 5, 1},                 // held tickets refill, even when the client counts none
        {false, 7, Status::Good, before + 10, 0},
        {false, 7, Status::RefillInventoryEmpty, before + 10, 0},
    };
    for (const auto& step : steps) {
        if (step.grantFirst) {
            ASSERT_TRUE(GrantServerTicket());
        }
        const auto answer = Cloud("AdWatchControl", {{"Command", "UsePvpRefill"}, {"PVPEnergyRefills", step.claimed}});
        ASSERT_TRUE(answer);
        EXPECT_EQ(static_cast<Status>(answer->value("Status", 0)), step.status) << "claiming " << step.claimed;
        EXPECT_EQ((*answer)["PVPEnergy"].value("Count", -1), step.energy) << "claiming " << step.claimed;
        EXPECT_EQ(answer->value("ReFills", -1), step.refillsLeft) << "claiming " << step.claimed;
    }
}

// The PvP refill ticket as the shipped data defines it, for the profile's item lookups.
struct RefillTickets : Zeph::IInventoryItemCatalogue {
    std::optional<Zeph::InventoryItemData> FindItem(const std::string& id) const override {
        if (id != kTicket) return std::nullopt;
        return Zeph::InventoryItemData{id, {Hexling::Core::VuReward("PVPEnergyRefill", "", "1")}};
    }
    static constexpr const char* kTicket = "inventory_pvp_energy_refill";
};

// A profile with no entry for the ticket counts as 0, so it does not matter whether a used-up item
// stays in the list.
int Tickets(const Zeph::PlayerInfo& profile) {
    for (const auto& item : profile.inventory())
        if (item.id == RefillTickets::kTicket) return item.amount;
    return 0;
}

TEST_F(AdWatch, UsingTheLastRefillTicketSpendsItOnTheServer) {
    // Declared before the token, so that it outlives the installation that refers to it.
    RefillTickets tickets;
    auto token = Zeph::ProfileSeams::itemCatalogue().Install(tickets);
    control->GetStatus(true);
    ASSERT_TRUE(Settle());
    const int before = control->lastStatus.PVPEnergy.Count;
    ASSERT_TRUE(GrantServerTicket());
    // Both sides now hold two uses, the server by the grant and the client by this line. The loop
    // relies on that when it compares both counts with the same number.
    profile->AddInventoryItem(RefillTickets::kTicket, 2, "test");
    for (int left : {1, 0}) {
        ASSERT_TRUE(profile->UseInventoryItem(RefillTickets::kTicket));
        EXPECT_EQ(Tickets(*profile), left);
        // Using the ticket adds 5 pending at once. When the server's answer arrives, its count has
        // grown by the same 5 and the pending part falls to 0, so the shown total stays level.
        EXPECT_EQ(energy->pendingEnergy, 5) << "shown at once, before the server answers";
        ASSERT_TRUE(Settle());
        EXPECT_EQ(control->lastStatus.Status, Status::Good) << "with " << left << " left";
        EXPECT_EQ(control->lastStatus.PVPEnergyRefills, left);
        EXPECT_EQ(energy->pendingEnergy, 0);
        EXPECT_EQ(Tickets(*profile), left) << "a spent ticket stays spent";
    }
    EXPECT_EQ(control->lastStatus.PVPEnergy.Count, before + 10);
    EXPECT_EQ(energy->currentPVPEnergy(), before + 10);
    EXPECT_EQ(seen["adRewardedVideoRewardGiven"], 0);
}

TEST_F(AdWatch, AnAnswerToACallMadeBeforeATicketWasUsedDoesNotCountItAgain) {
    RefillTickets tickets;
    auto token = Zeph::ProfileSeams::itemCatalogue().Install(tickets);
    ASSERT_TRUE(GrantServerTicket());
    profile->AddInventoryItem(RefillTickets::kTicket, 2, "test");
    std::vector<int> counts;   // the refill count of every announced status
    struct Listener : Hexling::Core::IEventListener {} listener;
    Hexling::Core::VuEvents::RegisterEventListener(AdWatchControl::EVENT_AWC_STATUS, listener,
                                                   Hexling::Core::EventWithoutMessage([&] { counts.push_back(control->lastStatus.PVPEnergyRefills); }));
    control->GetStatus(true);   // goes out with two tickets
    // The status call must already be under way here; otherwise the order under test, a ticket
    // used between call and answer, would not arise.
    ASSERT_TRUE(control->isBusy());
    ASSERT_TRUE(profile->UseInventoryItem(RefillTickets::kTicket));   // waits behind it
    ASSERT_TRUE(Settle());
    Hexling::Core::VuEvents::RemoveListener(listener);
    // The first answer was made with two tickets held, less the one used since: 1. The second
    // comes after the server spent that ticket: also 1. An uncorrected first answer would read 2.
    EXPECT_EQ(counts, (std::vector<int>{1, 1})) << "the status answer already leaves out the ticket used meanwhile";
    EXPECT_EQ(Tickets(*profile), 1);
}

TEST_F(AdWatch, ARefillTheServerNeverSpentGivesTheTicketBack) {
    RefillTickets tickets;
    auto token = Zeph::ProfileSeams::itemCatalogue().Install(tickets);
    control->GetStatus(true);
    ASSERT_TRUE(Settle());
    const int before = control->lastStatus.PVPEnergy.Count;
    energy->AddPendingEnergy(2);   // bought earlier, not on the server yet
    profile->AddInventoryItem(RefillTickets::kTicket, 1, "test");
    // Changed after the first status has settled, so before is a real server count and just the
    // refill fails.
    PlayFab::PlayFabSettings::ServerUrl = "http://127.0.0.1:1";   // the backend can no longer be reached
    ASSERT_TRUE(profile->UseInventoryItem(RefillTickets::kTicket));
    // 2 bought earlier plus 5 from the ticket. When the refill fails, 5 is taken off again and the
    // ticket returns.
    EXPECT_EQ(energy->pendingEnergy, 7);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Tickets(*profile), 1) << "the ticket is back";
    EXPECT_EQ(energy->pendingEnergy, 2) << "only the refill's own energy is dropped";
    EXPECT_EQ(energy->currentPVPEnergy(), before + 2);
}

// The instant refill sold for gems: the server checks the gems of the cloud save less what it
// sold since, takes the price and adds the energy to the PvP count the matches spend; a sale it
// refuses takes nothing and adds nothing.
TEST_F(AdWatch, TheServerSellsARefillOnlyForGemsItCanSee) {
    const auto first = Cloud("AdWatchControl", {{"Command", "Status"}});
    ASSERT_TRUE(first);
    const int start = (*first)["PVPEnergy"].value("Count", -1);
    // No value in uploadGems means no upload, so the server goes on with its last save, if there
    // is one. counted is the number of sales that the uploaded save already takes into account.
    struct Step { const char* what; std::optional<double> uploadGems; int counted; Status status; int spent; int energy; };
    // The price is 20. From 50 gems two sales leave 10, too few for a third. A save that counts
    // both sales is taken at face value, so 30 is enough. By the seventh row the server has sold
    // three and the save counts one: 59 - 2 * 20 = 19 is refused, while 60 - 40 = 20 is just
    // enough.
    const Step steps[] = {
        {"no cloud save", std::nullopt, 0, Status::NotEnoughCurrency, 0, start},
        {"50 gems saved", 50.0, 0, Status::Good, 20, start + 5},
        {"30 left unsaved", std::nullopt, 0, Status::Good, 20, start + 10},
        {"10 left unsaved", std::nullopt, 0, Status::NotEnoughCurrency, 0, start + 10},
        {"both sales saved, 10 gems", 10.0, 2, Status::NotEnoughCurrency, 0, start + 10},
        {"both sales saved, 30 gems", 30.0, 2, Status::Good, 20, start + 15},
        {"a stale save counting one sale", 59.0, 1, Status::NotEnoughCurrency, 0, start + 15},   // 59 less the two sales it does not count
        {"a gem more", 60.0, 1, Status::Good, 20, start + 20},
    };
    for (const auto& step : steps) {
        if (step.uploadGems) {
            profile->SetHardCurrency(*step.uploadGems);
            CountRefillBought(step.counted);
            ASSERT_NO_FATAL_FAILURE(UploadCloudSave());
        }
        const auto answer = Cloud("AdWatchControl", {{"Command", "BuyPvpRefill"}, {"PVPEnergyRefills", 0}});
        ASSERT_TRUE(answer) << step.what;
        EXPECT_EQ(static_cast<Status>(answer->value("Status", 0)), step.status) << step.what;
        EXPECT_EQ(answer->value("GemsSpent", -1), step.spent) << step.what;
        EXPECT_EQ((*answer)["PVPEnergy"].value("Count", -1), step.energy) << step.what;
        // The sale's answer, a fresh status and the match functions have to agree, or a player
        // could be shown energy that a match would not accept.
        const auto status = Cloud("AdWatchControl", {{"Command", "Status"}});
        ASSERT_TRUE(status);
        EXPECT_EQ((*status)["PVPEnergy"].value("Count", -1), step.energy) << step.what << ": a fresh status shows the same count";
        EXPECT_EQ(MatchEnergy(), step.energy) << step.what << ": the count a match spends";
    }
}

// Bought through the control: one answer to the buyer with the gems taken, the server's count
// shown at once with nothing pending and still there after a fresh status answer; with five gems
// left on the server's books a refusal changes nothing; without a backend the buyer hears once
// that nothing was answered.
TEST_F(AdWatch, ARefillBoughtForGemsIsTheServersCountAndSurvivesTheNextStatus) {
    control->GetStatus(true);
    ASSERT_TRUE(Settle());
    const int before = energy->currentPVPEnergy();
    // One sale at 20 leaves 5 on the server's books, which makes the second case a refusal without
    // another upload.
    profile->SetHardCurrency(25);
    ASSERT_NO_FATAL_FAILURE(UploadCloudSave());
    // answered tells a refusal by the server from no answer at all; in both, nothing is spent.
    struct Case { const char* what; bool reachable; bool answered; Status status; int spent; int energy; };
    // The unreachable case has to come last, as the loop does not set the address back.
    const Case cases[] = {
        {"25 gems", true, true, Status::Good, 20, before + 5},
        {"5 gems left", true, true, Status::NotEnoughCurrency, 0, before + 5},
        {"no backend", false, false, Status::UnknownError, 0, before + 5},
    };
    for (const auto& c : cases) {
        if (!c.reachable) PlayFab::PlayFabSettings::ServerUrl = "http://127.0.0.1:1";
        std::vector<AdWatchControl::RefillPurchase> answers;
        control->BuyPVPRefill([&](const auto& answer) { answers.push_back(answer); });
        ASSERT_TRUE(Settle()) << c.what;
        // Fatal, because answers[0] is read next and must exist; more than one entry would mean
        // the buyer was told twice.
        ASSERT_EQ(answers.size(), 1u) << c.what;
        EXPECT_EQ(answers[0].answered, c.answered) << c.what;
        EXPECT_EQ(answers[0].status, c.status) << c.what;
        EXPECT_EQ(answers[0].gemsSpent, c.spent) << c.what;
        EXPECT_EQ(energy->pendingEnergy, 0) << c.what;
        EXPECT_EQ(energy->currentPVPEnergy(), c.energy) << c.what;
        if (!c.reachable) continue;
        control->GetStatus(true);
        ASSERT_TRUE(Settle());
        EXPECT_EQ(energy->currentPVPEnergy(), c.energy) << c.what << ": after a fresh status answer";
    }
}

TEST_F(AdWatch, PendingEnergyStaysUntilTheServerShowsIt) {
    control->GetStatus(true);
    ASSERT_TRUE(Settle());
    energy->AddPendingEnergy(3);
    control->GetStatus(true);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(energy->pendingEnergy, 3) << "the server's count does not hold it yet";
    // 8 is the server's 5 plus the 3 pending, so the count now holds them. Keeping the 3 would
    // show 11.
    control->UpdateStatus(8, 0);
    EXPECT_EQ(energy->pendingEnergy, 0);
    EXPECT_EQ(energy->currentPVPEnergy(), 8);
}

// The cache is fresh for less than 60 seconds: at 59 it answers, at 60 it is stale. An answer from
// the cache does not renew its age, or the call one second later would be fresh too.
TEST_F(AdWatch, AFreshCacheAnswersAtOnceAndAStaleOneAsksTheServer) {
    control->GetStatus(false);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(seen["awc_status"], 1);
    AdvanceWallClock(59);
    control->GetStatus(false);
    EXPECT_EQ(seen["awc_status"], 2) << "answered from the cache inside the call";
    EXPECT_FALSE(control->isBusy());
    AdvanceWallClock(1);
    control->GetStatus(false);
    EXPECT_TRUE(control->isBusy());
    ASSERT_TRUE(Settle());
    EXPECT_EQ(seen["awc_status"], 3);
}

TEST_F(AdWatch, AClaimRemovesOnlyTheReasonsItCarried) {
    httplib::Client http(PlayFab::PlayFabSettings::ServerUrl);
    auto res = http.Post("/Server/GrantAdWatchClaim", httplib::Headers{{"X-SecretKey", "TESTSECRET0123456789TESTSECRET0123456789TESTSECRET"}},
                         nlohmann::json{{"PlayFabId", *client->playFabID()}, {"Reason", "refill-1"}, {"Energy", 4}}.dump(), "application/json");
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 200) << res->body;
    profile->pendingListOfReasonsForRewards = {"refill-1"};
    // The claim takes the reasons as they are at this moment. When the answer comes, just those
    // leave the list, so one added meanwhile is not lost.
    control->Claim(profile->pendingListOfReasonsForRewards);
    profile->pendingListOfReasonsForRewards.push_back("refill-2");   // added while the claim is in flight
    ASSERT_TRUE(Settle());
    EXPECT_EQ(seen["awc_claim"], 1);
    // The 5 the player starts with plus the 4 granted.
    EXPECT_EQ(control->lastStatus.PVPEnergy.Count, 9);
    EXPECT_EQ(profile->pendingListOfReasonsForRewards, std::vector<std::string>{"refill-2"});
}

TEST_F(AdWatch, LoggedOutCallsEndWithoutAnswerAndFreeTheQueue) {
    PlayFab::PlayFabSettings::ResetSession();
    client = Hexling::Unity::VuPlayFabClient::Create("ZEPH");
    control->GetStatus(true);
    EXPECT_FALSE(control->isBusy()) << "nothing is queued while logged out";
    // A call that ends without an answer still has to free the queue, or later calls would wait
    // behind it. No awc_usepve is raised, so listeners cannot take it for a counted advert.
    control->UsePVE();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(seen["awc_usepve"], 0);
}

} // namespace
