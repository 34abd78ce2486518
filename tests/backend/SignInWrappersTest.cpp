#include "tests/backend/LoginFixture.h"

#include "platform/VuFacebookAPI.h"
#include "platform/VuSocialManager.h"

namespace {

using namespace LoginTesting;
using Hexling::Unity::VuGoogleSignInAPI;
using Identity::SimulatedOutcome;

class SignInWrappers : public LoginTest {
protected:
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
    EXPECT_EQ(server().callCount("IdentityIssueToken"), 0);

    ASSERT_TRUE(GoogleSignIn());
    EXPECT_TRUE(google.isLoggedIn());
    EXPECT_TRUE(VuGoogleSignInAPI::hasExplicitlyLoggedIn());
    EXPECT_FALSE(google.serverAuthCode().value_or("").empty());

    VuGoogleSignInAPI::Dump();
    auto& restarted = Google(SimulatedOutcome::SignedIn);
    restarted.webClientID = "web-client";
    ASSERT_TRUE(LoadGoogle());
    EXPECT_TRUE(restarted.isLoggedIn()) << "the next start signs in silently";

    restarted.SignOut();
    EXPECT_FALSE(restarted.isLoggedIn());
    EXPECT_FALSE(VuGoogleSignInAPI::hasExplicitlyLoggedIn());
}

TEST_F(SignInWrappers, TheGoogleLoadFailsWithoutAClientId) {
    auto& google = Google(SimulatedOutcome::SignedIn);
    google.webClientID.reset();
    google.androidClientID.reset();
    Hexling::Core::LoadModuleContext context;
    ASSERT_TRUE(Run(google.LoadModule(context)));
    EXPECT_FALSE(context.isSuccessful);
    EXPECT_EQ(context.errorMessage, std::optional<std::string>("The web client ID was null or empty"));
}

TEST_F(SignInWrappers, ASignInOutcomeOtherThanSignedInLeavesNoUser) {
    for (auto outcome : {SimulatedOutcome::Cancelled, SimulatedOutcome::Failed}) {
        VuGoogleSignInAPI::Dump();
        auto& google = Google(outcome);
        ASSERT_TRUE(GoogleSignIn());
        EXPECT_FALSE(google.isLoggedIn());
    }
    VuGoogleSignInAPI::Dump();
    auto& slow = Google(SimulatedOutcome::Slow);
    bool answered = false;
    slow.SignIn(VuGoogleSignInAPI::SignInCallback([&](const auto&) { answered = true; }));
    runtime().RunFor(0.5);
    EXPECT_FALSE(answered);
    ASSERT_TRUE(WaitFor([&] { return answered; }));
    EXPECT_TRUE(slow.isLoggedIn());
}

TEST_F(SignInWrappers, TheSocialPlatformAnswersWithinItsTimeOutAndIgnoresThePlaceholderUser) {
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

    Identity::IdentitySimulationSettings::current().socialPlatform = {SimulatedOutcome::SignedIn, "games-player", "Player", 1.0f};
    bool authenticated = false;
    social->Authenticate([&](bool ok) { authenticated = ok; });
    ASSERT_TRUE(WaitFor([&] { return authenticated; }));
    EXPECT_NE(social->userID(), std::optional<std::string>("games-player")) << "the player id is the one the backend issued";
    Hexling::Unity::VuSocialManager::Dump();
}

TEST_F(SignInWrappers, FacebookKeepsTheTokenOfTheLastLoginAndForgetsItOnLogout) {
    using Hexling::Unity::VuFacebookAPI;
    auto facebook = VuFacebookAPI::Create();
    struct Case {
        SimulatedOutcome outcome;
        bool loggedIn;
    };
    for (const auto& c : {Case{SimulatedOutcome::Cancelled, false}, Case{SimulatedOutcome::SignedIn, true}}) {
        Identity::IdentitySimulationSettings::current().facebook = {c.outcome, "fb-whiskers", "Whiskers", 1.0f};
        events.clear();
        bool answered = false;
        facebook->Login(VuFacebookAPI::LoginCallback([&](const auto&) { answered = true; }));
        ASSERT_TRUE(WaitFor([&] { return answered; }));
        EXPECT_EQ(facebook->isLoggedIn(), c.loggedIn);
    }
    EXPECT_EQ(Engine::PlayerPrefs::GetString(VuFacebookAPI::LAST_LOGGED_IN_FIRSTNAME, ""), "Whiskers");
    facebook->Logout();
    EXPECT_FALSE(facebook->isLoggedIn());
    EXPECT_FALSE(facebook->token().has_value());
    VuFacebookAPI::Dump();
}

} // namespace
