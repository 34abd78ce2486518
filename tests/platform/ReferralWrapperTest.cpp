// The referral wrapper and its service client against an in-process backend: an invite made on
// one data folder is accepted on another, the wrapper ties the service to the logged-in player
// with backend-issued tokens, and purchases reach the service.
#include <algorithm>
#include <filesystem>

#include "core/ids/HexlingID.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileUtil.h"
#include "engine/scene/SceneObject.h"
#include "platform/referral/VuGetSocialAPI.h"
#include "platform/ui/ReferralPopup.h"
#include "profile/ReferralService.h"
#include "services/backend/PlayFabSettings.h"
#include "tests/profile/ProfileTestSupport.h"
#include "tests/support/LocalBackend.h"

namespace {

using GetSocial::ReferralServiceClient;
using Hexling::Unity::VuGetSocialAPI;
using Zeph::ReferralService;

// One reward entry, with its amount held as text. The same string serves as tuning value, invite
// parameter and expected request content, so the tests can compare it whole.
constexpr const char* kDefaultRewards = R"([{"Category":"Currency","Item":"Hard","Value":"25","MetaData":null}])";

// Stands in for the game's reward delivery and only records it: letters hold what the invited
// player gets, popups what the inviter gets.
struct RecordedRewards : Zeph::IReferralRewards {
    std::vector<std::vector<Hexling::Core::VuReward>> letters, popups;
    void AddReferralLetter(const std::vector<Hexling::Core::VuReward>& rewards) override { letters.push_back(rewards); }
    std::optional<std::vector<Hexling::Core::VuReward>> PurchaseItemRewards(const std::string&) const override {
        // Gives 10 for any item, unlike the 25 of the default rewards, so the two sources can be
        // told apart.
        return std::vector<Hexling::Core::VuReward>{Hexling::Core::VuReward("Currency", "Hard", "10")};
    }
    void QueueReferralRewardsPopup(const std::vector<Hexling::Core::VuReward>& rewards) override { popups.push_back(rewards); }
};

class ReferralWrapperTest : public ProfileTests::ProfileTest {
protected:
    // The order matters: the tuning overrides are set before the base setup, and the backend runs
    // and the reward recorder is installed before the profile starts.
    void SetUp() override {
        tuningOverrides = {{"referreedDefaultRewards", kDefaultRewards}, {"maxReferralRewards", "3"}, {"referralsMustBeNew", "true"}};
        ProfileTest::SetUp();
        TestSupport::LocalBackendOptions options;
        options.titleSecret = "REFERRALSECRET0123456789REFERRALSECRET0123456789";
        ASSERT_TRUE(backend.Start(env().root(), options));
        // The client is one instance for the whole process, so state from an earlier test is
        // dropped here and again in TearDown.
        ReferralServiceClient::Instance().Reset();
        m_rewardsSeam = ReferralService::rewards().Install(rewards);
        StartProfile();
    }
    void TearDown() override {
        // Not every test has to create a wrapper, hence the null check. The frames that follow let
        // the object finish going away while the client and the backend are still there.
        if (wrapperObject) Engine::Object::Destroy(wrapperObject);
        RunFrames(2);
        // Assigning an empty subscription uninstalls the recorder.
        m_rewardsSeam = {};
        ReferralServiceClient::Instance().Reset();
        backend.Stop();
        // The player id is global as well and would otherwise carry over into the next test.
        Hexling::Core::HexlingID::setPlayFabID(std::nullopt);
        ProfileTest::TearDown();
    }

    // Logs this device in as the player: the session the backend library uses and the player id.
    std::string SignInAs(const std::string& customId) {
        // The login is asynchronous, so the backend is given a way to wait for it. A failed login
        // returns an empty string and leaves the current session as it was.
        const auto login = backend.LogIn(customId, [this](const auto& done) { return WaitFor(done); });
        if (!login) return {};
        // Only the session ticket and the player id change here. The referral service learns of
        // the new player later, when an identity check or a referral question runs.
        PlayFab::PlayFabSettings::ClientSessionTicket = login->SessionTicket;
        Hexling::Core::HexlingID::setPlayFabID(login->PlayFabId);
        return login->PlayFabId;
    }
    // Starts the game's referral client on a data folder, as a start of the game on it would.
    void StartServiceOn(const std::filesystem::path& folder) {
        std::filesystem::create_directories(folder);
        // The reset forgets the user held in memory, so Init has to go by the user file in the
        // given folder. A different folder therefore acts as a different device.
        ReferralServiceClient::Instance().Reset();
        auto& service = VuGetSocialAPI::service();
        bool ready = false;
        service.Init(folder / VuGetSocialAPI::USER_FILE, [&] { ready = true; }, [](const GetSocial::GetSocialError& e) { ADD_FAILURE() << e.message; });
        // Waiting here also keeps the local flag alive until the callback has set it. A failed
        // assertion leaves only this helper, not the test that called it.
        ASSERT_TRUE(WaitFor([&] { return ready; }));
    }
    // Creates the wrapper but does not load it, so a test can use it before the service is started
    // or start the service itself.
    VuGetSocialAPI& AddWrapper(bool sendPropertyToo = false) {
        wrapperObject = Engine::SceneObject::Create("GetSocial");
        auto* api = wrapperObject->AddComponent<VuGetSocialAPI>();
        api->sendPlayFabIDAsUserProperty = sendPropertyToo;
        api->addToAnalyticsManager = false;
        m_rewardsSeam = ReferralService::rewards().Install(rewards);   // over the wrapper's own, which needs the whole game
        return *api;
    }
    // Runs the wrapper's load routine to its end. The service may become ready later than that, so
    // the tests wait separately for what they need.
    void LoadWrapper(VuGetSocialAPI& api) {
        Hexling::Core::LoadModuleContext context;
        RunUntilDone(runtime().StartRoutine(api.LoadModule(context)));
        EXPECT_TRUE(context.isSuccessful);
    }
    int CountLogged(const std::string& text) const { return logged->Count(text); }

    TestSupport::LocalBackend backend;
    RecordedRewards rewards;
    // Points at the latest wrapper and does not own it. A test that adds a second one destroys the
    // first itself, because TearDown only knows this one.
    Engine::SceneObject* wrapperObject = nullptr;

private:
    Engine::Subscription m_rewardsSeam;
};

TEST_F(ReferralWrapperTest, AnInviteMadeOnOneDataFolderIsAcceptedOnAnother) {
    // The wrapper is present but never loaded: the test starts the service itself, to choose the
    // folder.
    auto& api = AddWrapper();
    (void)api;
    const auto folderA = env().root() / "device-a", folderB = env().root() / "device-b";

    // Device A: alice sends an invite through the invite view.
    const auto alice = SignInAs("alice");
    StartServiceOn(folderA);
    std::optional<std::string> channel;
    // The invite is sent from the success callback, so alice's identity is tied to the service
    // user before the invite names her as referrer.
    api.EnsurePlayFabIdentity(
        [&] {
            ReferralServiceClient::Instance().ShowInviteView(
                {{"referrer_playfab_id", alice}, {"referrer_game_version", "1.0.0"}, {"rewards", kDefaultRewards}}, "Play with me",
                [&](const std::string& sentThrough) { channel = sentThrough; });
        },
        [](const GetSocial::GetSocialError& e) { ADD_FAILURE() << e.message; });
    // The callbacks refer to local variables, so the test must not move on until the last of them
    // has run.
    ASSERT_TRUE(WaitFor([&] { return channel.has_value(); }));
    EXPECT_EQ(*channel, "copy");
    const auto link = ReferralServiceClient::Instance().lastInviteLink();
    ASSERT_TRUE(link.has_value());
    // Kept for two later checks: bob's device must get a different user, and alice's restart must
    // get this one back.
    const auto aliceUser = ReferralServiceClient::Instance().userId();

    // Device B: bob installs from the link; the profile's check receives the invite's rewards.
    SignInAs("bob");
    StartServiceOn(folderB);
    // Set after the client has started and before the attribution check, which needs the link to
    // find the referrer.
    ReferralServiceClient::Instance().settings.openedWithLink = *link;
    EXPECT_NE(ReferralServiceClient::Instance().userId(), aliceUser);
    ReferralService::CheckForReferralAttribution();
    // The flag on the profile shows that the invite has been used, and it is also what the test
    // waits on before looking at the letters.
    ASSERT_TRUE(WaitFor([&] { return profile->hasReceivedInstallIncentive; })) << logged->Dump();
    ASSERT_EQ(rewards.letters.size(), 1u);
    EXPECT_EQ(rewards.letters[0][0].Value, "25");
    EXPECT_TRUE(Logged(" - Referrer: " + aliceUser));

    // Device A again, after a restart: alice's user is resumed from its folder and rewarded once.
    SignInAs("alice");
    // The folder still holds the user file from the first start, so the same user is resumed
    // instead of a new one being created.
    StartServiceOn(folderA);
    EXPECT_EQ(ReferralServiceClient::Instance().userId(), aliceUser);
    // Loads an empty profile in place of the one bob used, so alice starts with no consumed
    // referrals.
    LoadFrom(nlohmann::json::object());
    ReferralService::CheckForNewReferrals();
    ASSERT_TRUE(WaitFor([&] { return !rewards.popups.empty(); }));
    // The invitee's id is stored in the profile. That record is what tells a rewarded invitee from
    // a new one.
    EXPECT_EQ(profile->getSocialReferralIDsConsumed.size(), 1u);
    ReferralService::CheckForNewReferrals();
    RunFor(0.5f);
    // The service reports the same invitee in both checks, so the line is logged twice. Waiting
    // for the second one proves that the repeat check really finished before the popups are
    // counted.
    ASSERT_TRUE(WaitFor([&] { return CountLogged("[ReferralService] Found 1 referred users") == 2; }));
    EXPECT_EQ(rewards.popups.size(), 1u) << "an invitee is rewarded once";
}

TEST_F(ReferralWrapperTest, TheWrapperAnnouncesTheServiceAndTiesItToTheLoggedInPlayerOnce) {
    const auto alice = SignInAs("alice");
    struct Listener : Hexling::Core::IEventListener {
    } listener;
    int announced = 0;
    Hexling::Core::VuEvents::RegisterEventListener(VuGetSocialAPI::EVENT_GETSOCIAL_SDK_INITIALIZED, listener, [&] { ++announced; });
    auto& api = AddWrapper(true);
    LoadWrapper(api);
    ASSERT_TRUE(WaitFor([&] { return VuGetSocialAPI::currentPlayFabIdentity() == alice; }));
    // This property is sent because the wrapper was added with its user property option on.
    ASSERT_TRUE(WaitFor([&] { return ReferralServiceClient::Instance().privateProperty("playfab_id") == alice; }));
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(CountLogged("Identity assigned successfully"), 1);
    // The token is taken from the request the server received, so the log can be searched for the
    // exact value that was used.
    const auto token = nlohmann::json::parse(backend.server().LastRequest("ReferralAddIdentity"))["Identity"]["AccessToken"].get<std::string>();
    ASSERT_FALSE(token.empty());
    for (const auto& line : logged->texts()) EXPECT_EQ(line.find(token), std::string::npos) << "the access token is never logged";

    // The next start on the same folder finds the identity in place and asks nothing of the service.
    Engine::Object::Destroy(wrapperObject);
    RunFrames(2);
    // Clears only what is in memory. The user file stays, which makes this a restart on the same
    // folder.
    ReferralServiceClient::Instance().Reset();
    auto& again = AddWrapper(true);
    LoadWrapper(again);
    ASSERT_TRUE(WaitFor([&] { return announced == 2; }));
    // Nothing is expected to happen, so there is nothing to wait for. The half second gives an
    // unwanted request time to show up in the log.
    RunFor(0.5f);
    // The log covers both starts, so a count of 1 means the second start added nothing.
    EXPECT_EQ(CountLogged("hasn't associated a PlayFab ID yet"), 1);
    EXPECT_EQ(CountLogged("Sending PlayFab ID to GetSocial"), 1);
    // The listener and the counter are locals of this test, so the handler is removed before they
    // go.
    Hexling::Core::VuEvents::RemoveListener(listener);
}

TEST_F(ReferralWrapperTest, APlayerKnownOnlyAfterTheServiceIsReadyIsTiedAtTheFirstReferralQuestion) {
    auto& api = AddWrapper(true);
    LoadWrapper(api);
    ASSERT_TRUE(WaitFor([] { return VuGetSocialAPI::isInitialized(); }));
    // Nobody is signed in yet: the service starts anyway and the missing player id is only logged.
    EXPECT_TRUE(Logged("sendPlayFabIDAsUserProperty is set to true, but the user's PlayFab ID is not known"));
    EXPECT_FALSE(VuGetSocialAPI::currentPlayFabIdentity());

    const auto bob = SignInAs("bob");
    // The question ties the player first and asks for the referral second, so once the empty
    // answer is logged the identity is already in place.
    ReferralService::CheckForReferralAttribution();
    ASSERT_TRUE(WaitFor([&] { return Logged("GetSocial referral data is null"); }));
    EXPECT_EQ(VuGetSocialAPI::currentPlayFabIdentity(), bob);
    EXPECT_FALSE(profile->hasReceivedInstallIncentive) << "no referral yet: the next start asks again";

    // Only the ticket is cleared. The player id stays set, so the check still goes ahead and fails
    // along the way.
    PlayFab::PlayFabSettings::ClientSessionTicket.clear();   // logged out: the check fails and is only logged
    ReferralService::CheckForNewReferrals();
    EXPECT_TRUE(WaitFor([&] { return Logged("GetSocial Error: ("); }));
}

TEST_F(ReferralWrapperTest, TheServiceUserFollowsThePlayerAcrossAccountChangesAndAStaleFile) {
    SignInAs("alice");
    auto& api = AddWrapper();
    LoadWrapper(api);
    const auto alice = Hexling::Core::HexlingID::playFabID();
    ASSERT_TRUE(WaitFor([&] { return VuGetSocialAPI::currentPlayFabIdentity() == alice; }));

    // Another account on this device: the old identity is removed and the new one assigned.
    const auto bob = SignInAs("bob");
    ReferralService::CheckForReferralAttribution();
    ASSERT_TRUE(WaitFor([&] { return Logged("GetSocial referral data is null"); }));
    // Unlike a first sign-in, this path has to release alice's identity before bob's can take its
    // place.
    EXPECT_TRUE(Logged("The user has associated a different PlayFab ID. Attempting to change it"));
    EXPECT_EQ(VuGetSocialAPI::currentPlayFabIdentity(), bob);

    // A user file that lost its identities: the service refuses a second identity and the
    // wrapper switches to the signed-in player's own user.
    const auto file = Engine::Application::persistentDataPath() / VuGetSocialAPI::USER_FILE;
    const auto userId = ReferralServiceClient::Instance().userId();
    // The file keeps the user id but no identities, so the client resumes bob's user without
    // knowing that it is tied to him.
    ASSERT_TRUE(Engine::FileUtil::WriteFileAtomically(file, nlohmann::json{{"UserId", userId}}.dump()));
    ReferralServiceClient::Instance().Reset();
    StartServiceOn(Engine::Application::persistentDataPath());
    // Nothing is known locally, although the service still holds bob's identity for this user.
    EXPECT_FALSE(VuGetSocialAPI::currentPlayFabIdentity());
    SignInAs("alice");
    // Cleared so that the lines looked for below can only come from the check that follows.
    logged->Clear();
    ReferralService::CheckForNewReferrals();
    ASSERT_TRUE(WaitFor([&] { return Logged("[ReferralService] Found 0 referred users"); })) << logged->Dump();
    // The user is already bound to bob on the service, so adding alice is refused. The wrapper
    // takes the refusal as a cue to switch users, and the referral check then completes under her
    // own.
    EXPECT_TRUE(Logged("Identity failed to associate with error: (1452)"));
    EXPECT_EQ(VuGetSocialAPI::currentPlayFabIdentity(), alice);
    EXPECT_NE(ReferralServiceClient::Instance().userId(), userId) << "bob keeps his user";
}

TEST_F(ReferralWrapperTest, ThePopupReportsItsFirstOpeningShowsBothRewardsAndSendsTheInvite) {
    struct Listener : Hexling::Core::IEventListener {
    } listener;
    std::vector<std::pair<std::string, ProfileTests::EventParamsInfo>> heard;
    // Both events go into one list in the order they arrive, each stored with its name, so the
    // test can check order and content together.
    for (const char* name : {Zeph::ReferralPopup::EVENT_REFERRAL_POPUP_OPENED, Zeph::ReferralPopup::EVENT_REFERRAL_INVITE_SENT})
        Hexling::Core::VuEvents::RegisterEventListener(
            name, listener, Hexling::Core::EventWithMessage([&heard, name](ProfileTests::EventParamsInfo info) { heard.emplace_back(name, info); }));
    const auto alice = SignInAs("alice");
    auto& api = AddWrapper();
    LoadWrapper(api);
    ASSERT_TRUE(WaitFor([&] { return VuGetSocialAPI::currentPlayFabIdentity() == alice; }));

    auto* object = Engine::SceneObject::Create("ReferralPopup");
    auto label = [&](const char* name) {
        auto* text = Engine::SceneObject::Create(name, object)->AddComponent<Engine::UI::Text>();
        // Gives each label a starting text that matches no expected value, so a label the popup
        // failed to fill would show.
        text->setText("authored");
        return Engine::Ref<Engine::UI::Text>(text);
    };
    auto* popup = object->AddComponent<Zeph::ReferralPopup>();
    popup->yourAmountLabel = label("yourAmount");
    popup->yourRewardLabel = label("yourReward");
    popup->theirAmountLabel = label("theirAmount");
    popup->theirRewardLabel = label("theirReward");
    // Two calls stand for two openings: the first reports itself as the first time, the second
    // does not.
    popup->BeginInitialize();
    popup->BeginInitialize();
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_TRUE(heard[0].second.Get(Zeph::ReferralPopup::PARAM_IS_FIRST_TIME_SEEING)->As<bool>() &&
                *heard[0].second.Get(Zeph::ReferralPopup::PARAM_IS_FIRST_TIME_SEEING)->As<bool>());
    EXPECT_FALSE(*heard[1].second.Get(Zeph::ReferralPopup::PARAM_IS_FIRST_TIME_SEEING)->As<bool>());
    // Both amounts pass through the same map entry, yours and then the friend's, so the 25 of the
    // default rewards is what remains.
    EXPECT_DOUBLE_EQ(popup->numbers["amount"], 25.0) << "the friend's amount is shown last";
    EXPECT_EQ(popup->replacement["reward"], "ui_Hard") << "no language loaded: the keys show";
    EXPECT_EQ(popup->theirRewardLabel.Get()->text(), "ui_Hard");
    // The label shows the text key itself, as no language is loaded to turn it into a sentence
    // with the amount.
    EXPECT_EQ(popup->yourAmountLabel.Get()->text(), "referral_amount");

    popup->ReferFriend();
    // Two openings were recorded before, so the third entry is the sent invite.
    ASSERT_TRUE(WaitFor([&] { return heard.size() == 3; }));
    EXPECT_EQ(heard[2].first, Zeph::ReferralPopup::EVENT_REFERRAL_INVITE_SENT);
    EXPECT_EQ(*heard[2].second.Get(Zeph::ReferralPopup::PARAM_INVITE_CHANNEL)->As<std::string>(), "copy");
    const auto sent = nlohmann::json::parse(backend.server().LastRequest("ReferralCreateInvite"));
    EXPECT_EQ(sent["LinkParams"]["referrer_playfab_id"], alice);
    // The rewards travel as the unparsed tuning string, so the invited device reads exactly what
    // was configured here.
    EXPECT_EQ(sent["LinkParams"]["rewards"], kDefaultRewards);
    const auto version = sent["LinkParams"]["referrer_game_version"].get<std::string>();
    // Two dots mean a version of three parts, such as 1.0.0. The check does not depend on the
    // actual numbers.
    EXPECT_EQ(std::count(version.begin(), version.end(), '.'), 2) << version;
    Engine::Object::Destroy(object);
    Hexling::Core::VuEvents::RemoveListener(listener);
}

TEST_F(ReferralWrapperTest, OnlyRealMoneyPurchasesAreSentToTheService) {
    using Hexling::Core::Analytics::AnalyticResult;
    using Hexling::Core::Store::VuRevenueEvent;
    auto& api = AddWrapper();
    // The purchase date is left unset on purpose; the last check looks at what is sent in its
    // place.
    VuRevenueEvent purchase;
    purchase.kind = VuRevenueEvent::Kind::Purchase;
    purchase.productStoreID = "com.zephyra.gems";
    purchase.metaISOCurrencyCode = "EUR";
    purchase.metaLocalizedTitle = "Gems";
    // The wrapper exists but has not been loaded, so the purchase is turned down with a result
    // code instead of being kept for later.
    EXPECT_EQ(api.LogRevenueTransaction(purchase), AnalyticResult::NotInitialized);

    SignInAs("alice");
    LoadWrapper(api);
    ASSERT_TRUE(WaitFor([] { return VuGetSocialAPI::isInitialized(); }));
    // A copy that differs only in its kind, so the kind alone decides whether anything is sent.
    VuRevenueEvent restore = purchase;
    restore.kind = VuRevenueEvent::Kind::Restore;
    // A restore is reported as successful although no request is made, so callers cannot tell from
    // the result that it was skipped.
    EXPECT_EQ(api.LogRevenueTransaction(restore), AnalyticResult::Successful);
    EXPECT_EQ(api.LogRevenueTransaction(purchase), AnalyticResult::Successful);
    ASSERT_TRUE(WaitFor([&] { return Logged("Successfully sent purchase event to GetSocial"); }));
    EXPECT_EQ(CountLogged("Successfully sent purchase event to GetSocial"), 1) << "the restore sent nothing";
    // With a single purchase sent, the last request of this type must be the one from above.
    const auto sent = nlohmann::json::parse(backend.server().LastRequest("ReferralTrackPurchase"))["Purchase"];
    EXPECT_EQ(sent["ProductId"], "com.zephyra.gems");
    EXPECT_EQ(sent["PriceCurrency"], "EUR");
    // Searching backwards from position 0 can only match at the start, so this tests for a prefix
    // and ignores the time part.
    EXPECT_EQ(sent["PurchaseDate"].get<std::string>().rfind("0001-01-01", 0), 0u) << "no date: the earliest one";
}

} // namespace
