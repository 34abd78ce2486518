/*
 * Checks how local notifications are scheduled, shown and reported, using desktop and editor
 * bridges attached to VuNotificationUtility and a clock pinned to noon. NotificationTools works
 * out the due times and hands them to the attached bridge, where the tests look up what was
 * scheduled. Attachment is shared by the whole process and the first bridge wins, so the fixture
 * detaches before and after each test. Taps and push tokens come back as events, with the fixture
 * itself as the listener.
 */
#include <gtest/gtest.h>

#include "core/base/DateTime.h"
#include "core/base/HashedString.h"
#include "core/events/VuEvents.h"
#include "platform/notifications/DesktopNotificationBridge.h"
#include "platform/notifications/NotificationTools.h"
#include "tests/support/EngineTest.h"

namespace {

using Hexling::Core::DateTime;
using Hexling::Core::TimeSpan;
using Hexling::Unity::Notifications::DesktopNotificationBridge;
using Hexling::Unity::Notifications::EditorNotificationBridge;
using Hexling::Unity::Notifications::NotificationFeature;
using Hexling::Unity::Notifications::VuNotificationUtility;
using Zeph::NotificationTools;

class FakeEnergy : public Zeph::INotificationEnergy {
public:
    // Both pools start full, so neither asks for a refill notification until a test lowers one.
    int energy = 20, maxE = 20, pvp = 5, maxPvp = 5;
    // The two refill times differ on purpose: the due time alone then shows which pool was chosen.
    TimeSpan untilFull = TimeSpan::FromMinutes(30), untilPvpFull = TimeSpan::FromMinutes(90);
    int currentEnergy() const override { return energy; }
    int maxEnergy() const override { return maxE; }
    int currentPVPEnergy() const override { return pvp; }
    int maxPVPEnergy() const override { return maxPvp; }
    TimeSpan timeUntilEnergyRefilled() const override { return untilFull; }
    TimeSpan timeUntilPVPEnergyRefilled() const override { return untilPvpFull; }
};

class NotificationTest : public TestSupport::EngineTest, public Hexling::Core::IEventListener {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A bridge left attached by an earlier test would keep its place and the one attached here
        // would be ignored.
        VuNotificationUtility::DetachForTests();
        env().SetUtcNow(DateTime::Parse("2025-01-15T12:00:00Z").Ticks());   // noon, local offset 0
    }
    void TearDown() override {
        // Detached while the desktop member still exists, so the utility is not left pointing at a
        // destroyed bridge.
        VuNotificationUtility::DetachForTests();
        // The fixture is the listener for every handler its tests register, so this one call drops
        // them.
        Hexling::Core::VuEvents::RemoveListener(*this);
        EngineTest::TearDown();
    }
    void Attach(Hexling::Unity::Notifications::AbstractNotificationBridge& bridge) {
        Hexling::Core::LoadModuleContext context;
        // The routine uses the local context, so it has to run to its end before this function
        // returns.
        RunUntilDone(runtime().StartRoutine(bridge.LoadModule(context)));
    }
    DesktopNotificationBridge desktop;
};

// A wanted due time and the time it should move to, both in UTC.
struct QuietCase {
    const char* due;
    const char* expected;
};

TEST_F(NotificationTest, DueTimesMoveOutOfTheQuietHours) {
    // The quiet hours start at 22:00 inclusive and end at 08:00 exclusive. An evening time moves
    // to the next morning, while 03:00 moves to 08:00 of the same day.
    const std::vector<QuietCase> cases = {
        {"2025-01-15T21:59:00Z", "2025-01-15T21:59:00Z"}, {"2025-01-15T22:00:00Z", "2025-01-16T08:00:00Z"},
        {"2025-01-15T23:30:00Z", "2025-01-16T08:00:00Z"}, {"2025-01-16T03:00:00Z", "2025-01-16T08:00:00Z"},
        {"2025-01-16T08:00:00Z", "2025-01-16T08:00:00Z"},
    };
    // Must equal the time pinned in SetUp, because DelayMessage takes a delay rather than a date.
    // For 23:30 the delay is 11.5 hours and comes back as 20 hours, which is 08:00 the next day.
    const auto now = DateTime::Parse("2025-01-15T12:00:00Z");
    for (const auto& c : cases) {
        const auto delay = NotificationTools::DelayMessage(DateTime::Parse(c.due) - now);
        EXPECT_EQ((now + delay).Ticks(), DateTime::Parse(c.expected).Ticks()) << c.due;
    }
    EXPECT_EQ(NotificationTools::DelayMessage(TimeSpan::FromMinutes(-5)).Ticks(), 0) << "a past due time is clamped to now";
}

TEST_F(NotificationTest, NamesAndIdsMatchByHash) {
    // The id is the name's unsigned 32-bit hash stored as a signed number, so it can be negative.
    EXPECT_EQ(NotificationTools::COME_BACK_ID, static_cast<std::int32_t>(Hexling::Core::HashedString::StringToUInt("come_back")));
    EXPECT_EQ(NotificationTools::IntIDToString(NotificationTools::COME_BACK_ID), "come_back");
    // An id that belongs to no known name gives an empty result rather than a made-up string.
    EXPECT_EQ(NotificationTools::IntIDToString(12345), std::nullopt);
}

TEST_F(NotificationTest, ARefreshCancelsEverythingAndSchedulesWhatTheSettingsAllow) {
    Attach(desktop);
    FakeEnergy energy;
    energy.energy = 5;   // 15 used, above the threshold
    // The token keeps the fake installed for the length of the test. Declared after the fake, it
    // is destroyed first, so the seam never outlives the object it refers to.
    auto token = NotificationTools::energy().Install(energy);
    NotificationTools::RefreshLocalNotifications();
    EXPECT_EQ(desktop.cancelAllCount, 1);
    ASSERT_NE(desktop.Find(NotificationTools::ENERGY_REFILLED_ID), nullptr);
    EXPECT_NE(desktop.Find(NotificationTools::COME_BACK_ID), nullptr);
    EXPECT_NE(desktop.Find(NotificationTools::SERIOUSLY_COME_BACK_ID), nullptr);
    EXPECT_EQ(desktop.Find(NotificationTools::PVP_SEASON_ENDED), nullptr) << "no known season end";
    const auto* refill = desktop.Find(NotificationTools::ENERGY_REFILLED_ID);
    // Noon plus the 30 minutes until full plus 2 gives 12:32, which lies outside the quiet hours
    // and is not moved.
    EXPECT_EQ(refill->dueUtc.Ticks(), DateTime::Parse("2025-01-15T12:32:00Z").Ticks());   // refill time plus 2 minutes
    EXPECT_EQ(refill->icon, "notification_icon");

    // Energy is still at 5 of 20 and PVP is now at 0 of 5. The PVP refill takes 90 minutes, so the
    // shared notification moves to 13:32.
    energy.pvp = 0;   // both qualify: the later refill wins
    NotificationTools::RefreshLocalNotifications();
    EXPECT_EQ(desktop.cancelAllCount, 2);
    EXPECT_EQ(desktop.Find(NotificationTools::ENERGY_REFILLED_ID)->dueUtc.Ticks(), DateTime::Parse("2025-01-15T13:32:00Z").Ticks());
    // Still three after the second refresh, since the first set was cancelled before the new one
    // was scheduled.
    EXPECT_EQ(desktop.CountScheduledNotifications(), 3);
}

TEST_F(NotificationTest, ABridgeThatCannotScheduleLaterRefusesWithALogLine) {
    EditorNotificationBridge editor;
    Attach(editor);
    // NotificationTools turns the bridge's refusal into a false result. The next line calls the
    // bridge directly and gets the exception.
    EXPECT_NO_THROW(EXPECT_FALSE(NotificationTools::ScheduleNotification(NotificationTools::COME_BACK_ID, "t", "s", "b", TimeSpan::FromDays(3))));
    EXPECT_THROW(editor.ScheduleFuture(editor.CreateNotification(1, "b"), 10.0), Hexling::Unity::Notifications::FeatureNotSupportedException);
    // A zero delay needs no future scheduling, so the same bridge accepts it.
    EXPECT_TRUE(NotificationTools::ScheduleNotification(NotificationTools::COME_BACK_ID, "t", "s", "b", TimeSpan()));
}

TEST_F(NotificationTest, TheFirstBridgeStaysAttached) {
    EditorNotificationBridge editor;
    Attach(desktop);
    Attach(editor);
    EXPECT_EQ(VuNotificationUtility::bridge(), &desktop);
    EXPECT_TRUE(VuNotificationUtility::doesHavePermissions());
    desktop.permissionGranted = false;
    // The permission is read from the bridge at each call, so a change on the bridge shows at
    // once.
    EXPECT_FALSE(VuNotificationUtility::doesHavePermissions());
    EXPECT_TRUE(VuNotificationUtility::isPlatformSupported());
    // An empty feature list asks for nothing, so it counts as supported.
    EXPECT_TRUE(desktop.DoesDeviceSupportFeatures({}));
}

TEST_F(NotificationTest, ATapIsReportedOnceWithItsName) {
    Attach(desktop);
    std::vector<Hexling::Core::EventParamsInfo> clicks;
    Hexling::Core::VuEvents::RegisterEventListener(NotificationTools::EVENT_USER_CLICKED_NOTIFICATION, *this,
                                                   [&](Hexling::Core::EventParamsInfo info) { clicks.push_back(info); });
    NotificationTools::ScheduleNotification(NotificationTools::COME_BACK_ID, "Come back", "", "We miss you", TimeSpan::FromMinutes(1));
    // One second past the one-minute delay, so the notification is due when the bridge is pumped.
    env().AdvanceWallClock(61);
    desktop.Pump();
    ASSERT_EQ(desktop.CountShownNotifications(), 1);
    desktop.SimulateTap(NotificationTools::COME_BACK_ID);
    // The first check takes the tap and passes on its launched-the-app flag. The second finds
    // nothing left, so its false never reaches the listener.
    NotificationTools::CheckForNotificationInteraction(true);
    NotificationTools::CheckForNotificationInteraction(false);
    ASSERT_EQ(clicks.size(), 1u);
    // The event carries the readable name, translated back from the numeric id the bridge holds.
    EXPECT_EQ(clicks[0].GetParameter(NotificationTools::PARAM_NOTIFICATION_ID, ""), "come_back");
    EXPECT_TRUE(clicks[0].GetParameter<bool>(NotificationTools::PARAM_LAUNCHED_APP, false));
}

TEST_F(NotificationTest, APushRequestGivesATokenThatOutlivesTheBridge) {
    Attach(desktop);
    std::vector<std::string> tokens;
    Hexling::Core::VuEvents::RegisterEventListener("notificationTokenChanged", *this,
                                                   [&](Hexling::Core::EventParamsInfo info) { tokens.push_back(info.GetParameter("token", "")); });
    bool answered = false;
    desktop.RequestDeviceFeature({NotificationFeature::registerForPushNotifications}, [&](bool ok, const auto&) { answered = ok; });
    // No frames run between the request and this check, so the desktop bridge has to answer before
    // the call returns.
    EXPECT_TRUE(answered);
    ASSERT_EQ(tokens.size(), 1u);
    EXPECT_EQ(tokens[0].size(), 32u);
    // A new bridge that has requested nothing knows the token, so it is kept outside the bridge
    // object that obtained it.
    DesktopNotificationBridge later;
    EXPECT_EQ(later.lastKnownPushToken(), tokens[0]);
}

} // namespace
