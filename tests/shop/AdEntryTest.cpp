/*
 * Tests an advert button that is fed from a shared cache, with no backend behind it: SetCount
 * writes the cache, AnswerStatus announces it as an event, and a fake video player calls back at
 * once. A watched advert first lowers the entry's own count, then the button waits until the cache
 * agrees or the checks run out. Frames have to be run between these steps, as the entry does its
 * work over time.
 */
#include "core/events/VuEvents.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/controls/Button.h"
#include "shop/ads/AdEntry.h"
#include "shop/ads/AdWatchControl.h"
#include "shop/ads/IRewardedVideos.h"
#include "tests/support/EngineTest.h"

namespace {

struct Videos : IRewardedVideos {
    bool available = true;
    bool earned = true;
    int shown = 0;
    bool isRewardedVideoAvailable() const override { return available; }
    void ShowRewardedVideo(std::function<void(bool)> callback, const std::string&, const std::string&) override {
        ++shown;
        // The callback runs inside the call, so a test has to set earned before it starts the
        // advert.
        callback(earned);
    }
};

// The advert entry of the campaign energy popup, signed out, with the backend's answers
// played by hand through the advert-watch cache and its events.
class AdEntryTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        AdWatchControl::ResetShared();
        control = AdWatchControl::Shared();
        SetCount(3);
        m_installed = RewardedVideos::seam().Install(videos);
        button = Engine::SceneObject::Create("AdButton")->AddComponent<Engine::UI::Button>();
        entry = Engine::SceneObject::Create("AdEntry")->AddComponent<Zeph::AdEntry>();
        entry->adButton = Engine::Ref<Engine::UI::Button>(button);
        entry->maxCountChecks = 3;
        countdown = Engine::SceneObject::Create("Countdown")->AddComponent<Engine::UI::Text>();
        entry->timeTilRefresh = Engine::Ref<Engine::UI::Text>(countdown);
        RunFrames(1);
    }
    void TearDown() override {
        // The fixture drops its own pointer first; otherwise the old control would live on past
        // the reset.
        control.reset();
        AdWatchControl::ResetShared();
        EngineTest::TearDown();
    }
    // Changes the cache without announcing it. The entry still notices in a later frame, as the
    // unlock from 0 to 1 shows.
    void SetCount(int count) {
        control->lastStatus.First = false;
        control->lastStatus.Status = AdWatchControl::AdWatchControlStatus::Good;
        control->lastStatus.PVE.Count = count;
    }
    void AnswerStatus() { Hexling::Core::VuEvents::DispatchEvent(AdWatchControl::EVENT_AWC_STATUS, control->GetLastStatus()); }

    std::shared_ptr<AdWatchControl> control;
    Videos videos;
    Engine::UI::Button* button = nullptr;
    Engine::UI::Text* countdown = nullptr;
    Zeph::AdEntry* entry = nullptr;

private:
    // Declared after videos and so destroyed before it; the other way round, the handle would
    // outlive the player it was made for.
    Engine::Subscription m_installed;
};

TEST_F(AdEntryTest, AfterAnAdvertTheEntryWaitsForTheBackendsCountButNotForever) {
    struct Case {
        const char* name;
        int backendCount;     // what the backend reports after the advert
        float secondsToEnd;   // until the count check has ended
    };
    // The first case gets the lowered count of 2 and ends its check within 0.1 seconds. The second
    // still finds 3, the count from before the advert, and is given 3 * 2 + 0.5 = 6.5 seconds, the
    // 3 matching maxCountChecks.
    for (const Case c : {Case{"counted", 2, 0.1f}, Case{"never counted", 3, 3 * 2.0f + 0.5f}}) {
        SetCount(3);
        entry->WatchTheAd();
        RunFrames(2);
        // The cache still holds 3 here, so the 2 is the entry's own reckoning.
        EXPECT_EQ(entry->amountOfAdsLeft(), 2) << c.name;
        EXPECT_FALSE(button->interactable()) << c.name;
        SetCount(c.backendCount);
        AnswerStatus();
        RunFor(c.secondsToEnd);
        EXPECT_FALSE(entry->isStatusRefreshing()) << c.name;
        RunFor(2.5f);
        EXPECT_TRUE(button->interactable()) << c.name << ": re-activated with the backend's count";
        EXPECT_FALSE(entry->isLocked()) << c.name;
    }
    EXPECT_EQ(videos.shown, 2);
}

TEST_F(AdEntryTest, NoAdvertLeftLocksAndAFailedAdvertReEnablesWithoutABackendCall) {
    SetCount(0);
    AnswerStatus();
    Hexling::Core::VuEvents::DispatchEvent(AdWatchControl::EVENT_AWC_PVE, false, control->GetLastStatus());
    EXPECT_TRUE(entry->isLocked());
    RunFrames(1);
    EXPECT_FALSE(countdown->text().empty()) << "a locked entry counts down to the next advert";
    SetCount(1);
    RunFrames(1);
    EXPECT_FALSE(entry->isLocked()) << "a count back above zero unlocks within a frame";
    EXPECT_TRUE(button->interactable());
    EXPECT_TRUE(countdown->text().empty());

    // With no reward there is nothing to count, so the button returns and the control neither runs
    // nor queues a call.
    videos.earned = false;
    entry->WatchTheAd();
    RunFrames(2);
    EXPECT_TRUE(button->interactable()) << "an advert without reward gives the button back";
    EXPECT_FALSE(control->isBusy());
    EXPECT_EQ(control->queued(), 0u);
}

} // namespace
