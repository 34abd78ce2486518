/*
 * Checks two advert wrappers against a simulated service whose fill and outcome can be set
 * beforehand. Showing a video takes a callback that must be answered once, with whether the reward
 * was earned; offerwall placements report through events instead. The service is one shared
 * instance, so it is reset before and after use. A wrapper is adopted, loaded to the end and
 * dumped again around each test.
 */
#include "platform/VuIronSourceAPI.h"
#include "platform/VuTapjoyAPI.h"
#include "services/ads/SimulatedAdService.h"
#include "core/events/VuEvents.h"
#include "tests/support/EngineTest.h"

namespace {

struct VideoCase {
    const char* name;
    bool fill;
    Ads::VideoOutcome outcome;
    // True when the callback comes inside the call itself, as it does when there is no video to
    // show.
    bool answeredAtOnce;
    bool successful;
};

class RewardedVideo : public TestSupport::EngineTest, public ::testing::WithParamInterface<VideoCase> {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Ads::SimulatedAdService::Instance().Reset();
        api = std::make_shared<VuIronSourceAPI>();
        VuIronSourceAPI::Adopt(api);
        Hexling::Core::LoadModuleContext context;
        auto routine = api->LoadModule(context);
        // LoadModule works in steps; running it to the end here means the tests start with a
        // loaded wrapper.
        while (routine.MoveNext()) {}
    }
    void TearDown() override {
        VuIronSourceAPI::Dump();
        api.reset();
        Ads::SimulatedAdService::Instance().Reset();
        EngineTest::TearDown();
    }
    std::shared_ptr<VuIronSourceAPI> api;
};

TEST_P(RewardedVideo, EveryShowAnswersOnceWithWhetherTheRewardWasEarned) {
    const auto& c = GetParam();
    auto& service = Ads::SimulatedAdService::Instance();
    service.settings.fill = c.fill;
    service.settings.outcome = c.outcome;
    int answers = 0;
    bool earned = false;
    api->ShowRewardedVideo([&](bool successful) { ++answers; earned = successful; }, "DefaultRewardedVideo", "AdEntry_PVEenergy");
    EXPECT_EQ(answers, c.answeredAtOnce ? 1 : 0);
    // Time for the video to end; for a call answered at once it shows that no second answer
    // follows.
    RunFor(4.0f);
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(earned, c.successful);
}

// Gives the test without a parameter a suite of its own. It must not call GetParam, which has no
// value there.
class RewardedVideoPause : public RewardedVideo {};

// noFill is set to Completed and still earns nothing, since with no video the outcome is not
// reached. The names become part of the test names, so they have to be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Shop, RewardedVideo,
                         ::testing::Values(VideoCase{"completed", true, Ads::VideoOutcome::Completed, false, true},
                                           VideoCase{"skipped", true, Ads::VideoOutcome::Skipped, false, false},
                                           VideoCase{"failed", true, Ads::VideoOutcome::Failed, false, false},
                                           VideoCase{"noFill", false, Ads::VideoOutcome::Completed, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The wrapper passes the application's pause to the advert service: a video that ends while
// the game is in the background answers once the game is back, and only once.
TEST_F(RewardedVideoPause, AVideoEndingWhilePausedAnswersOnResume) {
    auto& service = Ads::SimulatedAdService::Instance();
    int answers = 0;
    bool earned = false;
    api->ShowRewardedVideo([&](bool successful) { ++answers; earned = successful; }, "DefaultRewardedVideo", "AdEntry_PVEenergy");
    // Paused before the video can end, so that its end falls into the pause.
    runtime().SetApplicationPause(true);
    EXPECT_TRUE(service.paused());
    RunFor(4.0f);
    EXPECT_EQ(answers, 0) << "no answer while the game is paused";
    runtime().SetApplicationPause(false);
    EXPECT_FALSE(service.paused());
    RunFor(4.0f);
    EXPECT_EQ(answers, 1);
    EXPECT_TRUE(earned);
}

class Offerwall : public TestSupport::EngineTest {};

TEST_F(Offerwall, APlacementIsShownOnlyWhenItsContentIsReady) {
    auto& service = Ads::SimulatedAdService::Instance();
    service.Reset();
    auto tapjoy = std::make_shared<VuTapjoyAPI>();
    VuTapjoyAPI::Adopt(tapjoy);
    Hexling::Core::LoadModuleContext context;
    auto routine = tapjoy->LoadModule(context);
    while (routine.MoveNext()) {}
    std::vector<std::string> seen;
    struct Listener : Hexling::Core::IEventListener {} listener;
    for (const char* name : {VuTapjoyAPI::EVENT_TAPJOY_PLACEMENT_READY, VuTapjoyAPI::EVENT_TAPJOY_PLACEMENT_FAILED, VuTapjoyAPI::EVENT_TAPJOY_PLACEMENT_SHOWN})
        Hexling::Core::VuEvents::RegisterEventListener(name, listener, Hexling::Core::EventWithoutMessage([&seen, name] { seen.push_back(name); }));
    // With no fill the request fails and the show after it raises nothing, which is why seen holds
    // one failure, then ready and shown.
    service.settings.offerwallFill = false;
    tapjoy->RequestPlacement("offerwall");
    RunFrames(2);
    tapjoy->ShowPlacement("offerwall");
    RunFrames(2);
    service.settings.offerwallFill = true;
    tapjoy->RequestPlacement("offerwall");
    RunFrames(2);
    EXPECT_TRUE(tapjoy->IsPlacementReady("offerwall"));
    tapjoy->ShowPlacement("offerwall");
    RunFrames(2);
    EXPECT_EQ(seen, (std::vector<std::string>{"tapjoyPlacementFailed", "tapjoyPlacementReady", "tapjoyPlacementShown"}));
    EXPECT_FALSE(tapjoy->IsPlacementReady("offerwall")) << "shown content is used up";
    // The callback writes to the local seen, so the listener is removed before that is gone.
    Hexling::Core::VuEvents::RemoveListener(listener);
    VuTapjoyAPI::Dump();
    service.Reset();
}

} // namespace
