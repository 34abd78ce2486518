/*
 * Follows engagement answers from VuDeltaDnaAPI to the place they end up: an image message, a
 * custom action, a mailbox letter or the failure callback. Answers are passed straight to
 * HandleEngagementAnswer, so no request is made. Image messages normally go to a static presenter,
 * which the fixture replaces with one that records them in shown. Pictures are set by hand where a
 * test needs one that has loaded, and frames are run where loading or destruction has to catch up.
 */
#include <gtest/gtest.h>

#include "analytics/destinations/VuDeltaDnaAPI.h"
#include "analytics/destinations/VuDeltaImageMessage.h"
#include "core/analytics/VuAnalytics.h"
#include "core/ids/HexlingID.h"
#include "core/json/VuUnityJsonSerializer.h"
#include "core/text/VuTextTools.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneObject.h"
#include "liveops/mail/VuMailMan.h"
#include "tests/support/LogRecorder.h"
#include "tests/support/EngineTest.h"

namespace {

using Hexling::Unity::LiveOps::VuDeltaDnaAPI;
using Hexling::Unity::LiveOps::VuDeltaImageMessage;

class EngagementsTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Records the message and returns true, as a presenter that did display it would.
        VuDeltaImageMessage::presenter = [this](const std::shared_ptr<VuDeltaImageMessage>& message) {
            shown.push_back(message);
            return true;
        };
    }
    void TearDown() override {
        // The presenter captures the fixture, so it must be cleared before the fixture is
        // destroyed.
        VuDeltaImageMessage::presenter = nullptr;
        Hexling::Core::Analytics::VuAnalytics::Shutdown();
        VuDeltaDnaAPI::Dump();
        EngineTest::TearDown();
    }
    // Leaves addToAnalyticsManager at its default, so the load also registers a destination with
    // VuAnalytics; the session test relies on that.
    VuDeltaDnaAPI* StartedDeltaDna() {
        auto* ddna = Engine::SceneObject::Create("DeltaDNA")->AddComponent<VuDeltaDnaAPI>();
        Hexling::Core::LoadModuleContext context;
        auto routine = runtime().StartRoutine(ddna->LoadModule(context));
        RunUntilDone(routine);
        return ddna;
    }
    static std::shared_ptr<Engine::Texture> Picture() { return std::make_shared<Engine::Texture>(4, 4); }

    TestSupport::LogRecorder logged;
    std::vector<std::shared_ptr<VuDeltaImageMessage>> shown;
};

TEST_F(EngagementsTest, TheServiceSessionFollowsTheGamesSessionIdentifier) {
    // Set before the module loads, so that the first service session already starts under this
    // identifier.
    Hexling::Core::HexlingID::setSessionID("first");
    auto* ddna = StartedDeltaDna();
    EXPECT_EQ(ddna->sessionsStarted(), 1);
    EXPECT_EQ(ddna->sessionID(), "first");
    // The change itself starts the new session; no frame or further call is needed in between.
    Hexling::Core::HexlingID::setSessionID("second");
    EXPECT_EQ(ddna->sessionsStarted(), 2);
    EXPECT_EQ(ddna->sessionID(), "second");

    // Destroy is deferred, so a frame has to run before the component is really gone.
    Engine::Object::Destroy(ddna->sceneObject());
    RunFrames(1);
    Hexling::Core::HexlingID::setSessionID("third");   // a destroyed component no longer listens
    // The manager keeps the destination after its component is gone. The destination must then
    // answer NotInitialized and not reach for the destroyed object.
    EXPECT_EQ(Hexling::Core::Analytics::VuAnalytics::AnalyticDestinations().size(), 1u);
    EXPECT_EQ(Hexling::Core::Analytics::VuAnalytics::AnalyticDestinations()[0]->LogCustomEvent("e", {}),
              Hexling::Core::Analytics::AnalyticResult::NotInitialized);
}

struct ImageCase {
    const char* name;
    std::string image;   // the answer's "image" value as JSON text
    bool made;
    std::size_t buttons;
};

TEST_F(EngagementsTest, AnImageMessageIsReadOnlyFromAPictureAddressWithBoundedButtons) {
    // The long address is one character over kMaxURLLength, the shortest length that is refused.
    // Too many buttons do not spoil a message: of three, two are kept.
    const std::vector<ImageCase> cases = {
        {"picture and buttons", R"({"url":"Art/x","buttons":[{"label":"Go","action":"TriggerDecision?a"}]})", true, 1},
        {"extra buttons are dropped", R"({"url":"Art/x","buttons":[{"label":"1"},{"label":"2"},{"label":"3"}]})", true, 2},
        {"no address", R"({"heading":"Hi"})", false, 0},
        {"address too long", R"({"url":")" + std::string(VuDeltaImageMessage::kMaxURLLength + 1, 'a') + R"("})", false, 0},
        {"not an object", R"("Art/x")", false, 0},
    };
    for (const auto& c : cases) {
        auto message = VuDeltaImageMessage::FromJson(nlohmann::ordered_json::parse(c.image));
        // An assertion and not an expectation, because a wrong null would otherwise skip the
        // button check below unnoticed.
        ASSERT_EQ(message != nullptr, c.made) << c.name;
        if (message) {
            EXPECT_EQ(message->buttons.size(), c.buttons) << c.name;
        }
    }
}

TEST_F(EngagementsTest, ImageMessagesAreCountedUntilActedOnOrDismissed) {
    auto* ddna = StartedDeltaDna();
    // Automatic display is off, so the counter changes just through the calls this test makes
    // itself.
    ddna->autoShowImageEngagements = false;
    std::vector<std::shared_ptr<VuDeltaImageMessage>> received;
    std::vector<std::string> actions;
    int failed = 0;
    ddna->onEngagementFailedOrEmpty.Add([&] { ++failed; });
    ddna->HandleEngagementAnswer({{"image", {{"url", "Art/x"}}}}, true);
    EXPECT_EQ(ddna->imageEngagementCounter, 0) << "without an image listener the image is neither shown nor counted";
    // An image that nobody listens for is reported as a failed engagement, so the game still gets
    // an answer.
    EXPECT_EQ(failed, 1);

    ddna->onImageEngagement.Add([&](const auto& message) { received.push_back(message); });
    ddna->onCustomEngagementAction.Add([&](const std::string& action) { actions.push_back(action); });
    const auto image = nlohmann::ordered_json::parse(R"({"url":"Art/x","buttons":[{"label":"Go","action":"TriggerDecision?camp_2"}]})");
    // The same image twice makes two separate messages, and the counter has to cover both.
    ddna->HandleEngagementAnswer({{"image", image}}, true);
    ddna->HandleEngagementAnswer({{"image", image}}, true);
    ASSERT_EQ(received.size(), 2u);
    EXPECT_TRUE(ddna->hasImageEngagements());
    for (auto& message : received) {
        // Gives the message a loaded picture, so that Show() does not depend on the asset.
        message->SetTextureForTesting(Picture());
        message->Show();
    }
    // Passes the button's action on as the whole string, with the part after the question mark
    // left for the listener to split.
    received[0]->TakeAction(0);
    received[1]->Dismiss();
    EXPECT_EQ(actions, std::vector<std::string>{"TriggerDecision?camp_2"});
    // Two received, less one acted on and one dismissed, gives 0.
    EXPECT_EQ(ddna->imageEngagementCounter, 0);
    EXPECT_EQ(failed, 1);
}

TEST_F(EngagementsTest, AnAutomaticImageShowsOnceItsPictureHasLoaded) {
    auto* ddna = StartedDeltaDna();
    std::vector<std::shared_ptr<VuDeltaImageMessage>> received;
    ddna->onImageEngagement.Add([&](const auto& message) { received.push_back(message); });
    // Automatic display is left on here. The listener gets the message even though its picture
    // cannot be loaded.
    ddna->HandleEngagementAnswer({{"image", {{"url", "Missing/picture"}}}}, true);
    RunFrames(3);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_TRUE(received[0]->HasFailed());
    EXPECT_TRUE(shown.empty()) << "a picture that did not load is never shown";

    ddna->HandleEngagementAnswer({{"image", {{"url", "Missing/picture"}}}}, true);
    ASSERT_EQ(received.size(), 2u);
    // No frame has run since the answer, so the picture is in place before the load of the same
    // missing address can fail.
    received[1]->SetTextureForTesting(Picture());
    RunFrames(2);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(received[1]->IsShowing());
}

TEST_F(EngagementsTest, AMessageEngagementBecomesAMailboxLetterWithoutRewards) {
    // The serializer is shared by the whole process and the fixture's teardown does not clear it,
    // hence the reset at the end of the test.
    Hexling::Core::VuTextTools::jsonSerializer = std::make_shared<Hexling::Unity::VuUnityJsonSerializer>();
    // Nothing installs a mailbox here as the recording one is installed in the destination tests;
    // the mail component has to exist before the answer arrives.
    auto* mail = Engine::SceneObject::Create("Mail")->AddComponent<Hexling::Unity::LiveOps::VuMailMan>();
    auto* ddna = StartedDeltaDna();
    ddna->HandleEngagementAnswer(
        {{"heading", "Welcome"},
         {"message", "/* kind=message */{\"body\":\"Hello\",\"rewards\":[{\"Category\":\"Currency\",\"Item\":\"Hard\",\"Value\":\"500\"}]}"}},
        true);
    const auto letters = mail->persistentMail();
    ASSERT_EQ(letters.size(), 1u);
    EXPECT_EQ(letters[0]->title(), "Welcome");
    EXPECT_EQ(letters[0]->body(), "Hello");
    // The message did carry a reward of 500. With it stripped the letter has nothing to claim, so
    // isClaimable() is false too.
    EXPECT_TRUE(letters[0]->rewards().empty());
    EXPECT_FALSE(letters[0]->isClaimable());
    Hexling::Core::VuTextTools::jsonSerializer.reset();
}

} // namespace
