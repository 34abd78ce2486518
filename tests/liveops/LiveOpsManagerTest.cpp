/*
 * Runs the live-ops manager against the fixture's backend. A test plants letters, news, promotions
 * or commands through server and client calls, adds a manager to a scene object and loads it, then
 * reads the outcome from the mailbox, the awarded rewards and the backend's own data. A second
 * manager in the same test plays the next launch, with the mailbox and rewards carried over from
 * the first. Replies arrive while frames run, so checks on them wait for a condition, and checks
 * that nothing happens run some frames first.
 */
#include "liveops/VuLiveOpsManager.h"
#include "liveops/mail/DerivedMailLetters.h"
#include "persistence/liveops/LiveOpsStatement.h"
#include "tests/liveops/LiveOpsServerFixture.h"

namespace {

using Hexling::Core::LiveOps::LiveOpsStatement;
using namespace Hexling::Unity::LiveOps;
using LiveOpsTesting::EventRecorder;

class LiveOpsManager : public LiveOpsTesting::LiveOpsServerTest {
protected:
    // The last statement is static and would carry one test's commands and promotions into the
    // next, so it is dropped before the fixture is torn down.
    void TearDown() override {
        LiveOpsStatement::last.reset();
        LiveOpsServerTest::TearDown();
    }
    VuLiveOpsManager* MakeManager(VuLiveOpsManager::CompensationHandling handling) {
        auto* manager = Engine::SceneObject::Create("LiveOps")->AddComponent<VuLiveOpsManager>();
        manager->downloadCompensations = true;
        manager->compensationHandling = handling;
        // Tests look for letters straight after Load without running more frames, so loading has
        // to last until the compensations are handled.
        manager->haltLoaderUntilCompensationsHandled = true;
        return manager;
    }
    // Fails in two ways: the routine does not run through, or it does and the module leaves the
    // context marked unsuccessful.
    bool Load(VuLiveOpsManager& manager) {
        Hexling::Core::LoadModuleContext context;
        if (!Run(manager.LoadModule(context))) return false;
        return context.isSuccessful;
    }
    // Returns the first letter with exactly this title, or null. Letters in one test therefore
    // need distinct titles.
    std::shared_ptr<IMailLetter> LetterTitled(const std::string& title) {
        for (const auto& letter : mailbox->allSortedMail())
            if (letter->title() == title) return letter;
        return nullptr;
    }
    // Counts reward entries and doesn't add up their values: one "Hard" reward worth 30 counts as
    // 1.
    int Rewarded(const std::string& item) const {
        int n = 0;
        for (const auto& reward : rewards.awarded) n += reward.Item == item ? 1 : 0;
        return n;
    }
};

TEST_F(LiveOpsManager, OperatorLettersAndCompensationsReachTheGameAndAreClaimedOnce) {
    auto other = Join("cat-2");
    auto cat = Join("cat-1");   // the game's client is the newest one
    auto broadcast = ServerCall("SendLiveOpsLetter", {{"All", true}, {"Compensation", {{"titleID", "Maintenance tonight"}, {"payload", {{"body", "Purr"}}}}}});
    ASSERT_EQ(broadcast["code"], 200) << broadcast.dump();
    // Delivered is the number of players reached: both cats for the broadcast, then 1 for the
    // letter addressed to cat-1.
    EXPECT_EQ(broadcast["data"]["Delivered"], 2);
    auto sample = ServerCall("SendLiveOpsLetter", {{"PlayFabId", cat.id}, {"Template", "SampleCompensation"}});
    ASSERT_EQ(sample["code"], 200) << sample.dump();
    EXPECT_EQ(sample["data"]["Delivered"], 1);
    // The same broadcast with a wrong secret must be turned away.
    EXPECT_EQ(ServerCall("SendLiveOpsLetter", {{"All", true}, {"Template", "SampleCompensation"}}, "wrong secret")["code"], 401);

    auto* manager = MakeManager(VuLiveOpsManager::CompensationHandling::CreateMail);
    ASSERT_TRUE(Load(*manager));
    ASSERT_TRUE(manager->finishedDownloadingCompensations());
    auto letter = LetterTitled("Maintenance tonight");
    auto apology = LetterTitled("Sorry for the downtime");
    // This test never sends the welcome letter; the backend supplies it by itself. The mailbox
    // thus holds three letters from here on.
    auto welcome = LetterTitled("Welcome to Zephyra!");
    ASSERT_TRUE(letter && apology && welcome);
    EXPECT_EQ(letter->body(), "Purr");
    EXPECT_TRUE(letter->isDeletable());
    EXPECT_TRUE(apology->isClaimable());

    std::vector<bool> answers;
    // Both claims are made before any frame runs. The second is refused at once, so its false
    // comes first in answers and the true of the first claim follows when the backend replies.
    apology->ClaimLetter([&](bool ok) { answers.push_back(ok); });
    apology->ClaimLetter([&](bool ok) { answers.push_back(ok); });
    ASSERT_TRUE(WaitFor([&] { return answers.size() == 2; }));
    EXPECT_EQ(answers, (std::vector<bool>{false, true}));   // the second call came while the first was in flight
    EXPECT_EQ(Rewarded("Hard"), 1);
    // The claimed letter has left the mailbox, but the test's pointer keeps the object alive, so
    // it can be claimed a third time below.
    EXPECT_FALSE(mailbox->FindLetterWithGuid(apology->guid()));
    bool again = true;
    apology->ClaimLetter([&](bool ok) { again = ok; });
    // Gives a wrongly started claim time to answer or to pay out before the counts are checked.
    RunFrames(5);
    EXPECT_FALSE(again);
    EXPECT_EQ(Rewarded("Hard"), 1);

    bool deleted = false;
    letter->DeleteLetter([&](bool ok) { deleted = ok; });
    ASSERT_TRUE(WaitFor([&] { return deleted; }));

    // The next launch: the backend forgot both; the welcome letter stays until claimed.
    auto* nextLaunch = MakeManager(VuLiveOpsManager::CompensationHandling::Nothing);
    // With handling set to Nothing, compensations() shows what the backend still lists. Of three
    // letters the apology was claimed and the note deleted, which leaves one.
    ASSERT_TRUE(Load(*nextLaunch));
    ASSERT_EQ(nextLaunch->compensations().size(), 1u);
    EXPECT_EQ(nextLaunch->compensations()[0].titleID, "Welcome to Zephyra!");
}

TEST_F(LiveOpsManager, ClaimHandlingGrantsEachCompensationOnceWithItsReason) {
    auto cat = Join("cat-1");
    ServerCall("SendLiveOpsLetter", {{"PlayFabId", cat.id}, {"Template", "SampleCompensation"}});
    // The recorder has to exist before Load, since claims may already be announced while the
    // manager loads.
    EventRecorder consumed({VuLiveOpsManager::CONSUMED_COMPENSATION});
    auto* manager = MakeManager(VuLiveOpsManager::CompensationHandling::Claim);
    ASSERT_TRUE(Load(*manager));
    // Two are expected: the sample sent above and the backend's own welcome letter, each holding
    // one "Hard" reward.
    ASSERT_TRUE(WaitFor([&] { return manager->claimedCompensationsThisRun().size() == 2; }));
    EXPECT_EQ(consumed.events().size(), 2u);
    // This loop would also pass on an empty list; the count on the following line rules that out.
    for (const auto& reward : rewards.awarded) EXPECT_EQ(reward.GetMetaData("reason"), "LiveOpsCompensation");
    EXPECT_EQ(Rewarded("Hard"), 2);   // welcome and apology
    EXPECT_TRUE(Logged(LogType::Info, "[VuLiveOpsManager] Presenting new compensation")) << AllLines();

    auto* nextLaunch = MakeManager(VuLiveOpsManager::CompensationHandling::Claim);
    // The list is kept per manager, so the new one starts empty. It must still be empty after ten
    // frames, which shows that the backend doesn't offer the claimed compensations again.
    ASSERT_TRUE(Load(*nextLaunch));
    RunFrames(10);
    EXPECT_TRUE(nextLaunch->claimedCompensationsThisRun().empty());
}

TEST_F(LiveOpsManager, LettersTheBackendNoLongerListsAreRemovedOnlyWhenTheyHoldRewards) {
    auto cat = Join("cat-1");
    ServerCall("SendLiveOpsLetter", {{"PlayFabId", cat.id}, {"Template", "SampleCompensation"}});
    // Sent with a title and no rewards, which is what lets this letter outlive the withdrawal
    // below.
    ServerCall("SendLiveOpsLetter", {{"PlayFabId", cat.id}, {"Compensation", {{"titleID", "Just a note"}}}});
    auto* manager = MakeManager(VuLiveOpsManager::CompensationHandling::CreateMail);
    ASSERT_TRUE(Load(*manager));
    // Held from before the withdrawal, so that its guid can still be asked for once the letter has
    // left the mailbox.
    auto apology = LetterTitled("Sorry for the downtime");
    ASSERT_TRUE(apology && LetterTitled("Just a note"));
    // An operator withdraws everything.
    ServerCall("UpdateUserReadOnlyData", {{"PlayFabId", cat.id}, {"Data", {{"DashboardCompensations", "[]"}}}});
    auto* nextLaunch = MakeManager(VuLiveOpsManager::CompensationHandling::CreateMail);
    ASSERT_TRUE(Load(*nextLaunch));
    // The backend's list is now empty. The two letters with rewards disappear, as they could no
    // longer be claimed, while the plain note stays readable.
    EXPECT_FALSE(LetterTitled("Sorry for the downtime"));
    EXPECT_FALSE(LetterTitled("Welcome to Zephyra!"));
    EXPECT_TRUE(LetterTitled("Just a note"));
    // Removal also puts the letter's guid on the mailbox's ignore list.
    EXPECT_TRUE(mailbox->IsIgnored(apology->guid()));
}

TEST_F(LiveOpsManager, ACrossPromotionIsGrantedOnceWithTheBackendsRewards) {
    auto cat = Join("cat-1");
    const auto promotions = R"([{"guid":11,"target":"ZEPH","rewards":[{"Category":"Currency","Item":"Hard","Value":"30"}]},
                                {"guid":12,"target":"zeph","rewards":[{"Category":"Currency","Item":"Hard","Value":"40"}]},
                                {"guid":13,"target":"OtherGame","rewards":[]}])";
    ASSERT_EQ(ClientCall("UpdateUserPublisherData", {{"Data", {{"CrossPromotions", promotions}}}}, cat.ticket)["code"], 200);
    ASSERT_TRUE(Run(cat.client->GetLiveOpsStatementAsync()));
    // Three promotions were written and the statement keeps two of them. The launch below then
    // grants just guid 11, so the player gets 30 and not 30 plus 40.
    ASSERT_EQ(cat.client->liveOpsStatement->crossPromotions.size(), 2u);

    std::vector<std::uint32_t> participated;
    // Builds its own manager instead of using MakeManager, so that compensations stay out of it
    // and the awarded list holds promotion rewards alone.
    auto launch = [&] {
        auto* manager = Engine::SceneObject::Create("LiveOps")->AddComponent<VuLiveOpsManager>();
        manager->autoGiveCrossPromotions = true;
        // Subscribed before Load, because the promotions are granted during loading and the
        // announcement would otherwise be missed.
        manager->AddParticipatedInCrossPromotion([&](const auto& p) { participated.push_back(p.guid); });
        return Load(*manager);
    };
    ASSERT_TRUE(launch());
    EXPECT_EQ(participated, (std::vector<std::uint32_t>{11}));
    ASSERT_EQ(rewards.awarded.size(), 1u);
    EXPECT_EQ(rewards.awarded[0].Value, "30");
    EXPECT_EQ(rewards.awarded[0].GetMetaData("reason"), "CrossPromotion");

    // The client writes the same promotion back with a bigger gift: the backend refuses it.
    const auto tampered = R"([{"guid":11,"target":"ZEPH","rewards":[{"Category":"Currency","Item":"Hard","Value":"9999"}]}])";
    ASSERT_EQ(ClientCall("UpdateUserPublisherData", {{"Data", {{"CrossPromotions", tampered}}}}, cat.ticket)["code"], 200);
    // The statement in the client's memory is changed as well, so the manager really has guid 11
    // with a value of 9999 at hand when it loads. The refusal then has to come from the backend.
    cat.client->liveOpsStatement->crossPromotions = {{11, "ZEPH", {}, {{"Currency", "Hard", "9999"}}}};
    ASSERT_TRUE(launch());
    // Still the single award of 30 from the first launch.
    EXPECT_EQ(rewards.awarded.size(), 1u);
    ASSERT_TRUE(Run(cat.client->GetLiveOpsStatementAsync()));
    // Read afresh from the backend: a promotion that was already granted is no longer listed, even
    // though the client wrote it back.
    EXPECT_TRUE(cat.client->liveOpsStatement->crossPromotions.empty());
}

TEST_F(LiveOpsManager, HandledDashboardCommandsAreAcknowledgedAfterASave) {
    auto cat = Join("cat-1");
    ServerCall("UpdateUserReadOnlyData", {{"PlayFabId", cat.id}, {"Data", {{"DashboardCommands", R"(["Command:ClearSave","Command:ForceCloudSave"])"}}}});
    // Fetching the statement is what fills LiveOpsStatement::last, which is read on the next line.
    ASSERT_TRUE(Run(cat.client->GetLiveOpsStatementAsync()));
    auto statement = LiveOpsStatement::last;
    ASSERT_TRUE(statement);
    // This manager is never loaded: being added to a scene object is enough for the save event to
    // be acted on.
    Engine::SceneObject::Create("LiveOps")->AddComponent<VuLiveOpsManager>();
    statement->RequestAcknowledgement(LiveOpsStatement::LIVEOPS_COMMAND_CLEAR_SAVE);
    // A requested acknowledgement stays queued until a save succeeds. This event sends the one for
    // clearing the save.
    Hexling::Core::VuEvents::DispatchEvent("gameSavedSuccessfully");
    statement->RequestAcknowledgement(LiveOpsStatement::LIVEOPS_COMMAND_FORCE_CLOUD_SAVE);   // added while the first is in flight
    // The queue holds two commands at this point. The reply may remove just the one that was sent,
    // so the size must fall to 1; clearing the whole queue would lose the later request.
    ASSERT_TRUE(WaitFor([&] { return statement->commandsToAcknowledge.size() == 1; }));
    EXPECT_EQ(statement->commandsToAcknowledge[0], LiveOpsStatement::LIVEOPS_COMMAND_FORCE_CLOUD_SAVE);
    // The backend's stored list has to match: the acknowledged command is gone and the other is
    // still waiting.
    auto stored = ServerCall("GetUserReadOnlyData", {{"PlayFabId", cat.id}});
    EXPECT_EQ(stored["data"]["Data"]["DashboardCommands"]["Value"], R"(["Command:ForceCloudSave"])");

    // From here the acknowledgement call fails. After the next save the command has to remain
    // queued, so that a later save can try again.
    server().SetFault("ExecuteCloudScript", {.errorCode = 1123});
    Hexling::Core::VuEvents::DispatchEvent("gameSavedSuccessfully");
    RunFrames(30);
    EXPECT_EQ(statement->commandsToAcknowledge.size(), 1u);
}

TEST_F(LiveOpsManager, TitleNewsBecomesLettersOnceAndHandlingNothingKeepsThem) {
    auto cat = Join("cat-1");
    auto added = ServerCall("AddTitleNews", {{"Title", "Festival"}, {"Body", {{"title", "Cat festival"}, {"body", "Saturday"}}}});
    ASSERT_EQ(added["code"], 200) << added.dump();
    // News may not carry rewards: even an empty rewards list is rejected with 400.
    EXPECT_EQ(ServerCall("AddTitleNews", {{"Title", "Gift"}, {"Body", {{"rewards", nlohmann::json::array()}}}})["code"], 400);
    // Loads a manager that handles news alone and, as with compensations, lasts until the news is
    // handled, so the mailbox can be read right after it returns.
    auto launch = [&](VuLiveOpsManager::NewsHandling handling) {
        auto* manager = Engine::SceneObject::Create("LiveOps")->AddComponent<VuLiveOpsManager>();
        manager->downloadNews = true;
        manager->newsHandling = handling;
        manager->haltLoaderUntilNewsHandled = true;
        return Load(*manager);
    };
    ASSERT_TRUE(launch(VuLiveOpsManager::NewsHandling::CreateMail));
    // The letter takes its title from the body's "title" field, not from the news item's own title
    // "Festival".
    auto festival = LetterTitled("Cat festival");
    ASSERT_TRUE(festival);
    EXPECT_EQ(festival->letterSource().ToString(), "PlayFabNews");
    EXPECT_FALSE(festival->isClaimable());
    const auto seeded = mailbox->allSortedMail().size();   // the seed's own news item too
    ASSERT_TRUE(launch(VuLiveOpsManager::NewsHandling::CreateMail));
    // The same news is downloaded a second time, and the unchanged count shows that no duplicates
    // were made.
    EXPECT_EQ(mailbox->allSortedMail().size(), seeded);

    // Tries to overwrite the existing item with a body that is not JSON. The backend refuses, so
    // the stored news stays as it was.
    auto removed = ServerCall("AddTitleNews", {{"NewsId", festival->guid().ToString()}, {"Title", "x"}, {"Body", "not json"}});
    EXPECT_EQ(removed["code"], 400);
    ASSERT_TRUE(launch(VuLiveOpsManager::NewsHandling::Nothing));
    // Handling nothing means leaving the mailbox alone; it doesn't clear letters made by earlier
    // launches.
    EXPECT_TRUE(LetterTitled("Cat festival"));
}

TEST_F(LiveOpsManager, LoggedOutLaunchesHandNothingOut) {
    auto* manager = MakeManager(VuLiveOpsManager::CompensationHandling::CreateMail);
    // A client without a session. Loading must still succeed although it is told to halt for
    // compensations, or a logged-out player would never get past it.
    Hexling::Unity::VuPlayFabClient::Create("ZEPH");
    ASSERT_TRUE(Load(*manager));
    // Skipping the download must not be reported as having finished it.
    EXPECT_FALSE(manager->finishedDownloadingCompensations());
    EXPECT_TRUE(mailbox->allSortedMail().empty());
}

// The login module loads after the live-ops one: letters the backend holds still reach the
// mailbox once the player has logged in, and a reconnect fetches the ones sent meanwhile.
TEST_F(LiveOpsManager, LettersArriveWhenTheLoginComesAfterTheLoadAndAgainOnReconnect) {
    auto client = Hexling::Unity::VuPlayFabClient::Create("ZEPH");
    auto* manager = MakeManager(VuLiveOpsManager::CompensationHandling::CreateMail);
    ASSERT_TRUE(Load(*manager));
    EXPECT_TRUE(mailbox->allSortedMail().empty());

    // Signing in here yields an id and a ticket but doesn't yet give the client its session, so
    // the gift is already waiting on the backend when the session starts.
    auto [id, ticket] = SignIn("cat-late");
    ServerCall("SendLiveOpsLetter", {{"PlayFabId", id}, {"Compensation", {{"titleID", "Operator gift"}, {"rewards", {{{"Category", "Currency"}, {"Item", "Hard"}, {"Value", "7"}}}}}}});
    client->StartSession(ticket, id, Hexling::Unity::VuPlayFabClient::LoginMethod::Custom);
    // Load is not called again: starting the session must make the manager fetch by itself.
    ASSERT_TRUE(WaitFor([&] { return LetterTitled("Welcome to Zephyra!") && LetterTitled("Operator gift"); })) << AllLines();
    EXPECT_TRUE(Logged(LogType::Info, "[VuLiveOpsManager] Logged in after loading")) << AllLines();

    auto gift = LetterTitled("Operator gift");
    ASSERT_TRUE(gift->isClaimable());
    std::optional<bool> claimed;
    gift->ClaimLetter([&](bool ok) { claimed = ok; });
    ASSERT_TRUE(WaitFor([&] { return claimed.has_value(); }));
    EXPECT_TRUE(*claimed);
    // The welcome letter is still unclaimed in the mailbox, so the one "Hard" reward can only be
    // the gift's.
    EXPECT_EQ(Rewarded("Hard"), 1);

    ServerCall("SendLiveOpsLetter", {{"PlayFabId", id}, {"Compensation", {{"titleID", "After the storm"}}}});
    // The session has been running since before this letter was sent, so the reconnect event is
    // what prompts the new fetch.
    Hexling::Core::VuEvents::DispatchEvent("PlayFabReconnectedAccount", false);
    EXPECT_TRUE(WaitFor([&] { return LetterTitled("After the storm") != nullptr; })) << AllLines();
    // Fetching the list again must not pay out the claimed gift a second time.
    EXPECT_EQ(Rewarded("Hard"), 1);
}

}  // namespace

namespace {

// A switch to another account ("PlayFabIDChanged", as the migrator announces it) fetches that
// account's letters at once, not at the next launch.
TEST_F(LiveOpsManager, ASwitchedAccountsLettersArriveAtTheSwitch) {
    auto client = Hexling::Unity::VuPlayFabClient::Create("ZEPH");
    auto [first, firstTicket] = SignIn("cat-first");
    client->StartSession(firstTicket, first, Hexling::Unity::VuPlayFabClient::LoginMethod::Custom);
    auto* manager = MakeManager(VuLiveOpsManager::CompensationHandling::CreateMail);
    ASSERT_TRUE(Load(*manager));
    // Waiting for the first account's letter makes sure its download is over before the switch, so
    // it can't be mistaken for the one the switch causes.
    ASSERT_TRUE(WaitFor([&] { return LetterTitled("Welcome to Zephyra!") != nullptr; })) << AllLines();

    auto [second, secondTicket] = SignIn("cat-second");
    ServerCall("SendLiveOpsLetter", {{"PlayFabId", second}, {"Compensation", {{"titleID", "For the second cat"}}}});
    client->StartSession(secondTicket, second, Hexling::Unity::VuPlayFabClient::LoginMethod::Custom);
    // No frame has run since the session changed, so the second account's letter can't be here
    // yet. Its later arrival then belongs to what follows.
    EXPECT_FALSE(LetterTitled("For the second cat"));
    // The ids travel as name and value pairs, wrapped in std::optional, with the old account
    // before the new one.
    Hexling::Core::VuEvents::DispatchEventWithNamedParameters("PlayFabIDChanged", std::string("oldPlayFabID"), std::optional<std::string>(first),
                                                              std::string("newPlayFabID"), std::optional<std::string>(second));
    EXPECT_TRUE(WaitFor([&] { return LetterTitled("For the second cat") != nullptr; })) << AllLines();
    EXPECT_TRUE(Logged(LogType::Info, "[VuLiveOpsManager] The account changed")) << AllLines();
}

}  // namespace
