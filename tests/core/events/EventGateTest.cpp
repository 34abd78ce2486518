/*
 * Checks which event texts taken from data may be dispatched, and that a refused one stops before
 * any listener. VuEventGate judges the event's name by its list and the build kind, then passes
 * allowed events to VuEvents, which hands their parameters to the listener. The list, the build
 * flag and the registered listeners are static state shared by the tests, so the fixture puts them
 * back after each one.
 */
#include <gtest/gtest.h>

#include "core/base/HexlingConstants.h"
#include "core/base/VuLogger.h"
#include "core/events/VuEventGate.h"
#include "core/events/VuEvents.h"
#include "tests/support/EngineTest.h"
#include "tests/support/LogRecorder.h"

namespace {

using Hexling::Core::HexlingConstants;
using Hexling::Core::VuEventGate;
using Hexling::Core::VuEvents;

class EventGateTest : public TestSupport::EngineTest {
protected:
    void TearDown() override {
        // Static state is cleared before the engine goes down, so the base teardown comes last.
        // The flag returns to true because tests set it either way.
        VuEventGate::Reset();
        HexlingConstants::isProductionBuild = true;
        VuEvents::Shutdown();
        EngineTest::TearDown();
    }
};

TEST_F(EventGateTest, ShippedListDecidesByBuildKind) {
    struct Case { const char* event; bool production; bool allowed; };
    // Text after "?" plays no part in the decision: "giveReward?id=gems&amount=9999" is refused
    // like "giveReward". Names must match whole, so "navigate" fails although "navigateOpenShop"
    // passes.
    const Case cases[] = {
        {"navigateOpenShop", true, true},
        {"navigateOpenShop?tab=offers", true, true},
        {"artificatiallyClickBackAction", true, true},
        {"giveReward", true, false},
        {"giveReward?id=gems&amount=9999", true, false},
        {"bootstrapToMission", true, false},
        {"bootstrapToMission", false, true},
        {"debugUnlockAll", true, false},
        {"debugUnlockAll", false, true},
        {"criticalErrorOccured", true, false},
        {"", true, false},
        {"navigate", true, false},
    };
    for (const auto& c : cases) {
        HexlingConstants::isProductionBuild = c.production;
        EXPECT_EQ(VuEventGate::IsAllowed(c.event), c.allowed) << c.event << (c.production ? " (production)" : " (development)");
    }
}

TEST_F(EventGateTest, GiveRewardNeverPassesInProductionEvenWhenListed) {
    VuEventGate::Configure({{"giveReward"}, {}});
    HexlingConstants::isProductionBuild = true;
    EXPECT_FALSE(VuEventGate::IsAllowed("giveReward"));
    // The same list admits the event in development, so the refusal above comes from the build
    // kind.
    HexlingConstants::isProductionBuild = false;
    EXPECT_TRUE(VuEventGate::IsAllowed("giveReward"));
}

struct Listener : Hexling::Core::IEventListener {};

TEST_F(EventGateTest, RefusedEventsAreLoggedAndNeverReachListeners) {
    TestSupport::LogRecorder log;
    Listener listener;
    int rewards = 0;
    int opens = 0;
    std::string tab;
    VuEvents::RegisterEventListener("giveReward", listener, [&] { ++rewards; });
    VuEvents::RegisterEventListener("navigateOpenShop", listener,
                                    [&](Hexling::Core::EventParamsInfo info) { ++opens; tab = info.GetParameter("tab", ""); });
    const std::vector<std::string> texts = {"giveReward?amount=5", "navigateOpenShop?tab=offers"};
    VuEventGate::DispatchEventsFromData(&texts, "a test button");
    VuEventGate::DispatchEventsFromData(nullptr, "nothing");
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(opens, 1);
    EXPECT_EQ(tab, "offers");
    const auto warnings = log.warnings();
    // One warning for three calls' worth of input: the allowed event and the null list log
    // nothing.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], "[VuEventGate] Refused the event `giveReward?amount=5` from a test button: it is not on the allow-list");
}

} // namespace
