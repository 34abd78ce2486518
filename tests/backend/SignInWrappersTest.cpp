/*
 * Drives the Google, Facebook and social-platform sign-in wrappers against simulated providers and
 * a simulated backend, and checks what each attempt leaves behind: who is logged in, how many
 * requests were made, what was stored and what analytics heard. A test sets the outcome a provider
 * will give, starts a sign-in or a module load, and runs the simulated runtime until the answer
 * arrives. Provider settings and part of the wrappers' state are static and carry over between
 * steps, so the order of steps matters. Dump followed by a new wrapper plays the part of
 * restarting the game.
 */
#include "tests/backend/LoginFixture.h"

#include "analytics/destinations/ServiceDestinations.h"
#include "core/analytics/VuAnalytics.h"
#include "engine/frame/WallClock.h"
#include "platform/VuFacebookAPI.h"
#include "platform/VuSocialManager.h"
#include "engine/platform/FileUtil.h"
#include "services/identity/SealedTokenStore.h"

namespace {

using namespace LoginTesting;
using Hexling::Unity::VuGoogleSignInAPI;
using Identity::SimulatedOutcome;

class SignInWrappers : public LoginTest {
protected:
    // True needs both halves: the load ran to its end, and the module reported success in its
    // context. A load can finish and still fail, which the result of Run alone would not show.
    bool LoadGoogle() {
        Hexling::Core::LoadModuleContext context;
        return Run(VuGoogleSignInAPI::Get()->LoadModule(context)) && context.isSuccessful;
    }
};

TEST_F(SignInWrappers, SilentSignInFollowsTheLastInteractiveSignInOrSignOut) {
    auto& google = Google(SimulatedOutcome::SignedIn);
    google.webClientID = "web-client";
    ASSERT_TRUE(LoadGoogle());
    EXPECT_FALSE(google.isLoggedIn()) << "first start: no silent sign-in before an interactive one";
    // Tells a sign-in that was not tried from one that was tried and failed; isLoggedIn is false
    // after both.
    EXPECT_EQ(server().callCount("IdentityIssueToken"), 0);

    ASSERT_TRUE(GoogleSignIn());
    EXPECT_TRUE(google.isLoggedIn());
    EXPECT_TRUE(VuGoogleSignInAPI::hasExplicitlyLoggedIn());
    EXPECT_FALSE(google.serverAuthCode().value_or("").empty());

    // Drops the wrapper but not the record of the interactive sign-in. The load below relies on
    // that record to sign in without any call to GoogleSignIn.
    VuGoogleSignInAPI::Dump();
    auto& restarted = Google(SimulatedOutcome::SignedIn);
    restarted.webClientID = "web-client";
    ASSERT_TRUE(LoadGoogle());
    EXPECT_TRUE(restarted.isLoggedIn()) << "the next start signs in silently";

    // Signing out has to clear the record as well as the user, or the next start would sign the
    // player in again unasked.
    restarted.SignOut();
    EXPECT_FALSE(restarted.isLoggedIn());
    EXPECT_FALSE(VuGoogleSignInAPI::hasExplicitlyLoggedIn());
}

TEST_F(SignInWrappers, TheGoogleLoadFailsWithoutAClientId) {
    auto& google = Google(SimulatedOutcome::SignedIn);
    // Both IDs are emptied so that the load has no client ID of either kind to go on.
    google.webClientID.reset();
    google.androidClientID.reset();
    Hexling::Core::LoadModuleContext context;
    // A missing ID does not break off the load: Run still succeeds, and the failure is read from
    // the context and its message.
    ASSERT_TRUE(Run(google.LoadModule(context)));
    EXPECT_FALSE(context.isSuccessful);
    EXPECT_EQ(context.errorMessage, std::optional<std::string>("The web client ID was null or empty"));
}

TEST_F(SignInWrappers, ASignInOutcomeOtherThanSignedInLeavesNoUser) {
    for (auto outcome : {SimulatedOutcome::Cancelled, SimulatedOutcome::Failed}) {
        // Each outcome gets a fresh wrapper, so that nothing left by the cancelled attempt can
        // influence the failed one.
        VuGoogleSignInAPI::Dump();
        auto& google = Google(outcome);
        // True here although nobody signs in: the helper reports that the attempt was answered,
        // not that it succeeded.
        ASSERT_TRUE(GoogleSignIn());
        EXPECT_FALSE(google.isLoggedIn());
    }
    VuGoogleSignInAPI::Dump();
    auto& slow = Google(SimulatedOutcome::Slow);
    bool answered = false;
    // Started directly instead of through GoogleSignIn, so that the test can look at the attempt
    // halfway: no answer after half a second, then an answer with a user.
    slow.SignIn(VuGoogleSignInAPI::SignInCallback([&](const auto&) { answered = true; }));
    runtime().RunFor(0.5);
    EXPECT_FALSE(answered);
    ASSERT_TRUE(WaitFor([&] { return answered; }));
    EXPECT_TRUE(slow.isLoggedIn());
}

TEST_F(SignInWrappers, TheSocialPlatformAnswersWithinItsTimeOutAndIgnoresThePlaceholderUser) {
    // A silent provider gives no answer, so the callback has to come from the wrapper's own
    // time-out. With a limit of 2 seconds, nothing has arrived after 1 second, and exactly one
    // answer has after 1 + 2 = 3 seconds.
    Identity::IdentitySimulationSettings::current().socialPlatform = {SimulatedOutcome::Silent, "games-player", "Player", 1.0f};
    auto social = Hexling::Unity::VuSocialManager::Create();
    social->authenticateTimeout = 2.0f;
    int answers = 0;
    social->Authenticate([&](bool) { ++answers; });
    runtime().RunFor(1.0);
    EXPECT_EQ(answers, 0);
    runtime().RunFor(2.0);
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(social->isLoggedInAndReady());

    // The same manager is asked again, so an attempt that timed out must not stand in the way of a
    // later one.
    Identity::IdentitySimulationSettings::current().socialPlatform = {SimulatedOutcome::SignedIn, "games-player", "Player", 1.0f};
    bool authenticated = false;
    social->Authenticate([&](bool ok) { authenticated = ok; });
    ASSERT_TRUE(WaitFor([&] { return authenticated; }));
    EXPECT_NE(social->userID(), std::optional<std::string>("games-player")) << "the player id is the one the backend issued";
    Hexling::Unity::VuSocialManager::Dump();
}

TEST_F(SignInWrappers, FacebookKeepsTheTokenOfTheLastLoginAndForgetsItOnLogout) {
    using Hexling::Unity::VuFacebookAPI;
    auto* facebook = Unplaced<VuFacebookAPI>();
    facebook->m_addToAnalyticsManager = false;
    struct Case {
        SimulatedOutcome outcome;
        bool loggedIn;
    };
    // Cancelled comes first, while no login is held. After a successful login, isLoggedIn could be
    // true because of the earlier token, whatever the cancelled attempt did.
    for (const auto& c : {Case{SimulatedOutcome::Cancelled, false}, Case{SimulatedOutcome::SignedIn, true}}) {
        Identity::IdentitySimulationSettings::current().facebook = {c.outcome, "fb-whiskers", "Whiskers", 1.0f};
        recorded->Clear();
        bool answered = false;
        facebook->Login(VuFacebookAPI::LoginCallback([&](const auto&) { answered = true; }));
        ASSERT_TRUE(WaitFor([&] { return answered; }));
        EXPECT_EQ(facebook->isLoggedIn(), c.loggedIn);
    }
    // The settings above give no separate firstName, yet the login saves "Whiskers" as the first
    // name.
    EXPECT_EQ(Engine::PlayerPrefs::GetString(VuFacebookAPI::LAST_LOGGED_IN_FIRSTNAME, ""), "Whiskers");
    facebook->Logout();
    EXPECT_FALSE(facebook->isLoggedIn());
    EXPECT_FALSE(facebook->token().has_value());
    VuFacebookAPI::Dump();
}

TEST_F(SignInWrappers, FacebooksTokenOutlivesTheProcessSealedOnTheDevice) {
    using Hexling::Unity::VuFacebookAPI;
    using Identity::SimulatedIdentityProvider;
    Identity::IdentitySimulationSettings::current().facebook = {SimulatedOutcome::SignedIn, "fb-whiskers", "Whiskers", 1.0f};
    auto* facebook = Unplaced<VuFacebookAPI>();
    facebook->m_addToAnalyticsManager = false;
    bool answered = false;
    facebook->Login(VuFacebookAPI::LoginCallback([&](const auto&) { answered = true; }));
    ASSERT_TRUE(WaitFor([&] { return answered; }));
    // Copied before the wrapper and the provider forget their state, as the reference for what is
    // read back from the device.
    const auto held = SimulatedIdentityProvider::currentAccessToken();
    ASSERT_TRUE(held.has_value());
    VuFacebookAPI::Dump();

    // Dump clears the wrapper, while this clears the token the provider holds in memory. Without
    // it the next read could be answered from memory and would prove nothing about the file.
    SimulatedIdentityProvider::ForgetHeldTokenForTests();   // the next start of the game
    const auto kept = SimulatedIdentityProvider::currentAccessToken();
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->token, held->token);
    EXPECT_EQ(kept->expiresTicks, held->expiresTicks);
    const auto file = Identity::SealedTokenStore("facebook.token").path();
    const auto bytes = Engine::FileUtil::ReadFile(file);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->find(held->token), std::string::npos) << "never written in the clear";

    // The file is damaged first and the held token dropped after that, so the read below has to go
    // to the damaged file.
    Engine::FileUtil::WriteFileAtomically(file, "damaged");
    SimulatedIdentityProvider::ForgetHeldTokenForTests();
    EXPECT_FALSE(SimulatedIdentityProvider::currentAccessToken().has_value()) << "a file that does not open holds no token";

    // Puts the good token back before signing out. The damaged file already reads as no token, so
    // without this step the last check would pass even if SignOut left the file alone.
    SimulatedIdentityProvider::StoreAccessToken(held);
    SimulatedIdentityProvider::SignOut();
    SimulatedIdentityProvider::ForgetHeldTokenForTests();
    EXPECT_FALSE(SimulatedIdentityProvider::currentAccessToken().has_value()) << "signing out forgets it on the device too";
}

TEST_F(SignInWrappers, TheSdkIsSetUpOncePerProcessAndSkippedOnTheNextLoad) {
    auto& google = Google(SimulatedOutcome::Cancelled);
    google.webClientID = "web-client-once";
    // With silent sign-in off, the two loads exercise the SDK setup without a sign-in attempt on
    // top.
    google.performSilentSignInOnLoad = false;
    std::vector<std::string> lines;
    // The sink writes into a local vector by reference, so it has to be removed before the test
    // ends; a later log line would otherwise write to a vector that is gone.
    const auto sink = Hexling::Core::VuLogger::onLog().Add([&](const Hexling::Core::LogEntry& e) { lines.push_back(e.message.value_or("")); });
    ASSERT_TRUE(LoadGoogle());
    ASSERT_TRUE(LoadGoogle());   // the soft reset loads the module again in the same process
    Hexling::Core::VuLogger::onLog().Remove(sink);
    // Exactly 1 covers both loads: 0 would mean the second set the SDK up again, 2 that the first
    // had skipped it too.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "[VuGoogleSignInAPI] Skipping initializing because SDK is already initialized"), 1);
}

TEST_F(SignInWrappers, AnInternalErrorIsRetriedSilentlyThenInteractivelyAtMostTwiceARun) {
    struct Case {
        const char* what;
        SimulatedOutcome outcome;
        const char* errorCode;
        // How many requests fail before the outcome applies. With SignedIn, 1 means one fault and
        // then a user; with 0 the outcome applies from the first request.
        int failuresFirst;
        // Provider requests made for a single SignIn call: the first try plus its retries.
        int requests;
        bool signedIn;
    };
    // An internal error, or a fault without a code, uses the first try, a silent retry and an
    // interactive retry: 1 + 2 = 3 requests. Another code or a cancellation stops after 1. In the
    // last case the first request fails and the silent retry succeeds, which makes 2.
    const Case cases[] = {
        {"an internal error every time", SimulatedOutcome::Failed, "InternalError", 0, 3, false},
        {"a fault without a code", SimulatedOutcome::Failed, "", 0, 3, false},
        {"another code", SimulatedOutcome::Failed, "NetworkError", 0, 1, false},
        {"cancelled", SimulatedOutcome::Cancelled, "", 0, 1, false},
        {"one internal error, then signed in", SimulatedOutcome::SignedIn, "InternalError", 1, 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts a new run for each case, since the retries used up by one case would otherwise be
        // missing in the next.
        VuGoogleSignInAPI::Dump();
        auto& google = Google(c.outcome);
        Identity::IdentitySimulationSettings::current().google.errorCode = c.errorCode;
        Identity::IdentitySimulationSettings::current().google.failuresFirst = c.failuresFirst;
        int answers = 0;
        google.SignIn(VuGoogleSignInAPI::SignInCallback([&](const auto&) { ++answers; }));
        ASSERT_TRUE(WaitFor([&] { return answers > 0; }));
        // Runs on a little after the first answer, so that a second, late callback would be
        // counted.
        runtime().RunFor(0.3);
        EXPECT_EQ(answers, 1) << "the caller hears once, after the last try";
        EXPECT_EQ(google.providerRequestCount(), c.requests);
        EXPECT_EQ(google.isLoggedIn(), c.signedIn);
        // Not a count of requests: it stands at 2 after a failure that took just one request.
        // Ending in failure therefore leaves no retries, which the second SignIn below confirms by
        // adding a single request.
        EXPECT_EQ(google.loginCount(), c.signedIn ? 1 : 2);
        if (c.signedIn) continue;
        google.SignIn(VuGoogleSignInAPI::SignInCallback([&](const auto&) { ++answers; }));
        ASSERT_TRUE(WaitFor([&] { return answers == 2; }));
        EXPECT_EQ(google.providerRequestCount(), c.requests + 1) << "no retries are left for later faults of the run";
    }
}

TEST_F(SignInWrappers, FacebookRenewsATokenThatHasExpiredWhenItStarts) {
    using Hexling::Unity::VuFacebookAPI;
    Identity::IdentitySimulationSettings::current().facebook = {SimulatedOutcome::SignedIn, "fb-whiskers", "Whiskers", 1.0f};
    struct Case {
        const char* what;
        // Added to the token's expiry to set the clock, so a negative value means the token is
        // still valid.
        std::int64_t clockPastExpiry;   // ticks
        bool renewed;
    };
    const Case cases[] = {
        {"expiring exactly now", 0, true},
        {"expired a day ago", Engine::WallClock::TicksPerDay, true},
        {"still valid for a minute", -Engine::WallClock::TicksPerMinute, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The pass before left the clock set by hand. The new login should get its expiry from the
        // real time, not from that leftover one.
        Engine::WallClock::UseRealClock();
        VuFacebookAPI::Dump();
        auto* first = Unplaced<VuFacebookAPI>();
        first->m_addToAnalyticsManager = false;
        bool answered = false;
        first->Login(VuFacebookAPI::LoginCallback([&](const auto&) { answered = true; }));
        ASSERT_TRUE(WaitFor([&] { return answered; }));
        const auto old = first->token();
        ASSERT_TRUE(old.has_value());
        const auto held = Identity::SimulatedIdentityProvider::currentAccessToken();
        ASSERT_TRUE(held.has_value());
        // Set from the token's own expiry, so the case hits the boundary whatever the token's
        // lifetime is. An offset of 0 puts the clock on the very tick of expiry, which already
        // counts as expired; one minute earlier does not.
        Engine::WallClock::SetUtcNow(held->expiresTicks + c.clockPastExpiry);

        VuFacebookAPI::Dump();
        auto* restarted = Unplaced<VuFacebookAPI>();
        restarted->m_addToAnalyticsManager = false;
        // The server's count runs on over all the cases, so the test compares the difference made
        // by this load.
        const int refreshesBefore = server().callCount("IdentityRefreshToken");
        Hexling::Core::LoadModuleContext context;
        ASSERT_TRUE(Run(restarted->LoadModule(context)));
        EXPECT_TRUE(context.isSuccessful);
        EXPECT_TRUE(restarted->isInitialized());
        EXPECT_EQ(server().callCount("IdentityRefreshToken") - refreshesBefore, c.renewed ? 1 : 0);
        ASSERT_TRUE(restarted->isLoggedIn());
        EXPECT_EQ(restarted->token() != old, c.renewed);
        // Asks the server directly, past the wrapper: a token that merely differs from the old one
        // need not be one the server accepts.
        const nlohmann::json login{{"TitleId", "ZEPH"}, {"CreateAccount", true}, {"AccessToken", *restarted->token()}};
        EXPECT_EQ(ClientCall("LoginWithFacebook", login, "")["code"], 200) << "the token held after the start is live";
        if (c.renewed) {
            const nlohmann::json stale{{"TitleId", "ZEPH"}, {"CreateAccount", true}, {"AccessToken", *old}};
            EXPECT_NE(ClientCall("LoginWithFacebook", stale, "")["code"], 200) << "the renewed token is spent";
        }
    }
    // The last case leaves the clock a minute before a token's expiry; tests that run later must
    // not inherit that.
    Engine::WallClock::UseRealClock();
    VuFacebookAPI::Dump();
}

// Remembers the profile attributes analytics was handed.
class AttributeRecorder : public Hexling::Core::Analytics::IAnalyticDestination {
public:
    using Result = Hexling::Core::Analytics::AnalyticResult;
    // Kept in order of arrival and compared whole with the expected list, so an extra, missing or
    // reordered attribute fails the test.
    std::vector<std::pair<Hexling::Core::Analytics::UserAttributes, std::string>> attributes;
    std::string ProviderID() const override { return "Recorder"; }
    Result LogCustomEvent(const std::string&, const Hexling::Core::Analytics::AnalyticParameters&) override { return Result::Successful; }
    Result SetProfileAttribute(Hexling::Core::Analytics::UserAttributes attribute, const Hexling::Core::JsonValue& value) override {
        // Strings are kept bare, because dump() would wrap them in quotes and Whiskers would no
        // longer equal the expected text. Other values are kept as their JSON text.
        attributes.emplace_back(attribute, value.is_string() ? value.get<std::string>() : value.dump());
        return Result::Successful;
    }
    Result SetCustomProfileAttribute(const std::string&, const Hexling::Core::JsonValue&) override { return Result::Successful; }
    Result LogRevenueTransaction(const Hexling::Core::Store::VuRevenueEvent&) override { return Result::Successful; }
};

TEST_F(SignInWrappers, FacebookProfileFieldsReachAnalyticsOncePerValueAndDevice) {
    using Hexling::Unity::VuFacebookAPI;
    using Attribute = Hexling::Core::Analytics::UserAttributes;
    auto recorder = std::make_shared<AttributeRecorder>();
    Hexling::Core::Analytics::VuAnalytics::RegisterDestination(recorder);
    VuFacebookAPI::Dump();
    auto* facebook = Unplaced<VuFacebookAPI>();
    facebook->m_addToAnalyticsManager = false;
    struct Case {
        const char* what;
        const char* lastName;
        const char* gender;
        // What this login must send, given the logins of the cases before it.
        std::vector<std::pair<Attribute, std::string>> sent;
        std::optional<std::string> genderAfter;
    };
    // The cases run in order on one wrapper and build on each other. The second repeats known
    // values and sends nothing. The third lacks a gender, which empties the field but sends
    // nothing. The fourth changes the last name, so that goes out alone, without the unchanged
    // first name.
    const Case cases[] = {
        {"the first login", "Tabby", "female", {{Attribute::FirstName, "Whiskers"}, {Attribute::LastName, "Tabby"}, {Attribute::Gender, "female"}}, "female"},
        {"the same answer again", "Tabby", "female", {}, "female"},
        {"an answer without gender", "Tabby", "", {}, std::nullopt},
        {"a new last name", "Calico", "", {{Attribute::LastName, "Calico"}}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto settings = Identity::SimulatedProviderSettings{SimulatedOutcome::SignedIn, "fb-whiskers", "Whiskers", 1.0f};
        settings.firstName = "Whiskers";
        settings.lastName = c.lastName;
        settings.gender = c.gender;
        // The locale reaches the wrapper's static field, but no case expects it among the recorded
        // profile attributes.
        settings.locale = "en_GB";
        Identity::IdentitySimulationSettings::current().facebook = settings;
        recorder->attributes.clear();
        bool answered = false;
        facebook->Login(VuFacebookAPI::LoginCallback([&](const auto&) { answered = true; }));
        ASSERT_TRUE(WaitFor([&] { return answered; }));
        EXPECT_EQ(recorder->attributes, c.sent);
        EXPECT_EQ(VuFacebookAPI::gender, c.genderAfter);
        EXPECT_EQ(VuFacebookAPI::locale, std::optional<std::string>("en_GB"));
    }
    EXPECT_EQ(Engine::PlayerPrefs::GetString(VuFacebookAPI::LAST_LOGGED_IN_LASTNAME, ""), "Calico");
    // No answer at all differs from an answer with a field missing: here an error is logged and
    // the last profile stays, while an answer without gender empties that field.
    VuFacebookAPI::OnProfileAnswer(std::nullopt);
    EXPECT_EQ(VuFacebookAPI::lastName, std::optional<std::string>("Calico")) << "no answer keeps the last profile";
    EXPECT_TRUE(Logged(LogType::Error, "[VuFacebookAPI] Unable to load graph data"));
    Hexling::Core::Analytics::VuAnalytics::Shutdown();
    VuFacebookAPI::Dump();
}

TEST_F(SignInWrappers, ThePlacedFacebookWrapperRegistersItsAnalyticsDestinationOnce) {
    using Hexling::Unity::VuFacebookAPI;
    // Picks the destinations by type, so any others that are registered do not disturb the count.
    auto count = [] {
        int n = 0;
        for (const auto& destination : Hexling::Core::Analytics::VuAnalytics::AnalyticDestinations())
            n += dynamic_cast<const Hexling::Unity::Analytics::VuFacebookAnalyticsDestination*>(destination.get()) ? 1 : 0;
        return n;
    };
    // Analytics is not shut down between the two starts, so a second registration on top of the
    // first would show as 2.
    for (int start = 0; start < 2; ++start) {
        VuFacebookAPI::Dump();
        // Here the wrapper sits on a scene object and gets a few frames to start by itself, where
        // the other tests use Unplaced and call it by hand.
        Engine::SceneObject::Create("IdentityServices")->AddComponent<VuFacebookAPI>();
        runtime().RunFrames(3);
        EXPECT_EQ(count(), 1) << "start " << start;
    }
    Hexling::Core::Analytics::VuAnalytics::Shutdown();
    VuFacebookAPI::Dump();
}

} // namespace
