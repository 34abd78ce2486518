// The device-side bridges: the Android notification plug-in's calls, the push token of the
// cloud messaging, the iOS plug-in's records and requests, the notification settings panel,
// and the Android and iOS device functions. The plug-ins are recording stand-ins.
#include <gtest/gtest.h>

#include "core/events/VuEvents.h"
#include "core/json/VuUnityJsonSerializer.h"
#include "core/loader/HexlingLoader.h"
#include "core/text/VuTextTools.h"
#include "engine/platform/PlayerPrefs.h"
#include "persistence/tables/VuPlayerPrefsPersistentTable.h"
#include "core/base/VuLogger.h"
#include "engine/platform/Application.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneObject.h"
#include "platform/device/Haptics.h"
#include "platform/notifications/MobileNotificationBridges.h"
#include "platform/ui/VuNotificationSettingsPanel.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace Hexling::Unity::Notifications;
using F = NotificationFeature;

// Writes each call down as a short line of text, so a test can compare the whole sequence,
// including its order, with one list. Context hand-overs and delays are kept apart in their own
// fields, which leaves the call list readable.
struct RecordingAndroid : IAndroidNotificationPlugin {
    std::vector<std::string> calls;
    int contexts = 0;
    AndroidNotificationInfo last;
    std::vector<std::int64_t> delays;
    void setContext() override { ++contexts; }
    Notification PrepareNotification(std::int32_t id, const std::optional<std::string>& body) override {
        calls.push_back("Prepare " + std::to_string(id) + " " + body.value_or("-"));
        // The returned object has the concrete type that the bridge hands back to the plug-in. A
        // handle of another type is passed on as null.
        return std::make_shared<AndroidJavaNotification>();
    }
    // Records whether a notification object arrived as well as the text: "Title Energy" with an
    // object, "Title none Energy" without one, and "-" in place of a missing text.
    void Note(const char* what, const Notification& n, const std::optional<std::string>& text) {
        calls.push_back(std::string(what) + (n ? " " : " none ") + text.value_or("-"));
    }
    void AddTitleTextToNotification(const Notification& n, const std::optional<std::string>& t) override { Note("Title", n, t); }
    void AddLargeTextToNotification(const Notification& n, const std::optional<std::string>& t) override { Note("LargeText", n, t); }
    void AddSmallIconToNotification(const Notification& n, const std::optional<std::string>& t) override { Note("SmallIcon", n, t); }
    void AddLargeIconToNotification(const Notification& n, const std::optional<std::string>& t) override { Note("LargeIcon", n, t); }
    void SetChannelForNotification(const Notification& n, const std::optional<std::string>& t) override { Note("Channel", n, t); }
    void FinalizeNotification(const Notification& n, std::int64_t delay) override {
        calls.push_back(n ? "Finalize" : "Finalize none");
        delays.push_back(delay);
    }
    AndroidNotificationInfo GetLastInteractedNotification() override { return last; }
    void ClearLastInteractedNotification() override { calls.push_back("ClearLast"); }
    void CancelAllNotifications() override { calls.push_back("CancelAll"); }
    void CancelNotification(std::int32_t id) override { calls.push_back("Cancel " + std::to_string(id)); }
    void ClearAllNotifications() override { calls.push_back("ClearAll"); }
    void ClearNotification(std::int32_t id) override { calls.push_back("Clear " + std::to_string(id)); }
};

// Plays the iOS plug-in with answers the test can change at any moment: rich support, the
// permitted features, the last tapped notification and the device token. Registrations are kept as
// text, while forgetting and clearing are only counted.
struct RecordingIOS : IiOSNotificationPlugin {
    bool rich = true;
    std::vector<std::string> registered;
    iOSNotificationData last;
    std::vector<NotificationFeature> enabled{F::createNotification, F::scheduleImmediate, F::alert};
    std::optional<std::string> token, error;
    int forgotten = 0, cleared = 0;
    bool SupportsRichNotifications() override { return rich; }
    // Keeps just the id, the title and the delay. The unnamed parameters are ignored, so a test
    // using this record says nothing about them.
    void RegisterRichNotification(const std::string& id, const std::optional<std::string>& title, const std::optional<std::string>&,
                                  const std::optional<std::string>&, const std::optional<std::string>&, int seconds,
                                  const std::optional<std::string>&) override {
        registered.push_back("rich " + id + " " + title.value_or("-") + " " + std::to_string(seconds));
    }
    void RegisterSimpleNotification(const std::string& id, const std::optional<std::string>& body, int seconds) override {
        registered.push_back("simple " + id + " " + body.value_or("-") + " " + std::to_string(seconds));
    }
    iOSNotificationData GetLastInteractedNotification() override { return last; }
    void ForgetLastInteractedNotification() override { ++forgotten; }
    void ClearAllNotifications() override { ++cleared; }
    std::vector<NotificationFeature> EnabledNotificationKinds() override { return enabled; }
    // Permission is granted at once, but the device token comes from a separate call. This lets a
    // test hold a push request between the two steps.
    std::string RequestPermission(const std::vector<NotificationFeature>&) override { return "granted"; }
    std::optional<std::string> DeviceToken() override { return token; }
    std::optional<std::string> RemoteRegistrationError() override { return error; }
};

// Starts each test on Android with detached bridges and collects each token announced through the
// notificationTokenChanged event. Tests for other platforms switch the static platform themselves.
class MobileBridgesTest : public TestSupport::EngineTest, public Hexling::Core::IEventListener {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        VuNotificationUtility::DetachForTests();
        Engine::Application::SetPlatform(Engine::RuntimePlatform::Android);
        Hexling::Core::VuEvents::RegisterEventListener("notificationTokenChanged", *this, [this](const Hexling::Core::EventParamsInfo& p) {
            tokens.push_back(p.GetParameter<std::string>("token", ""));
        });
    }
    // The listener captures this fixture, so it has to be removed before the fixture is destroyed.
    // The platform is put back because several tests leave it on iOS or Linux.
    void TearDown() override {
        VuNotificationUtility::DetachForTests();
        Hexling::Core::VuEvents::RemoveListener(*this);
        Engine::Application::SetPlatform(Engine::RuntimePlatform::Android);
        EngineTest::TearDown();
    }
    std::vector<std::string> tokens;
};

TEST_F(MobileBridgesTest, TheAndroidBridgeTranslatesEachOperationIntoThePluginsCall) {
    AndroidNotificationBridge bridge;
    // Without an installed plug-in, creating a notification returns null rather than failing, so
    // callers have to expect a null handle.
    EXPECT_EQ(bridge.CreateNotification(1, "nobody listens"), nullptr) << "no plug-in on this device";
    RecordingAndroid java;
    auto installed = AndroidNotificationBridge::plugin().Install(java);
    auto notification = bridge.CreateNotification(7, "Energy is full");
    ASSERT_NE(notification, nullptr);
    bridge.SetTitleText(notification, "Title");
    bridge.SetLargeBodyText(notification, "Long text");
    bridge.SetIconImage(notification, "notification_icon");
    bridge.SetAttachmentImage(notification, "/pictures/cat.png");
    bridge.SetGroupingChannel(notification, "energy");
    // Android has no subtitle call: the expected list goes from the channel straight to the first
    // Finalize, which shows the bridge dropped this silently.
    bridge.SetSubTitleText(notification, "not on Android");
    // Delays are given in seconds and reach the plug-in in whole milliseconds, so 0.25 becomes 250
    // and the 2.0 below becomes 2000. The immediate form uses 1 rather than 0.
    bridge.ScheduleFuture(notification, 0.25);
    bridge.ScheduleImmediate(notification);
    bridge.ScheduleFuture(std::make_shared<NotificationHandle>(), 2.0);   // not a plug-in object: passed on as none
    bridge.CancelSpecificScheduledNotification(7);
    bridge.CancelAllScheduledNotifications();
    bridge.ClearSpecificShownNotification(7);
    bridge.ClearAllShownNotifications();
    bridge.ClearNotificationEvents();
    // One hand-over serves the whole series of calls, so the bridge does not repeat it for each
    // operation.
    EXPECT_EQ(java.contexts, 1) << "the activity is handed over once";
    EXPECT_EQ(java.calls, (std::vector<std::string>{"Prepare 7 Energy is full", "Title Title", "LargeText Long text", "SmallIcon notification_icon",
                                                   "LargeIcon /pictures/cat.png", "Channel energy", "Finalize", "Finalize", "Finalize none",
                                                   "Cancel 7", "CancelAll", "Clear 7", "ClearAll", "ClearLast"}));
    EXPECT_EQ(java.delays, (std::vector<std::int64_t>{250, 1, 2000}));
    EXPECT_TRUE(bridge.DoesDeviceSupportFeatures({F::createNotification, F::scheduleImmediate})) << "the device is not asked";

    struct Case { AndroidNotificationInfo info; NotificationInteraction interaction; };
    // An event counts as a click if it has a nonzero id or at least one text that is not empty. Id
    // 0 with three empty strings is therefore invalid, the same as no data at all, while id 5
    // without any text is a click, and so is id 0 with "Come back".
    const Case cases[] = {
        {{}, NotificationInteraction::invalid},
        {{0, std::string(), std::string(), std::string()}, NotificationInteraction::invalid},   // the plug-in's empty texts
        {{0, std::nullopt, std::string("Come back"), std::nullopt}, NotificationInteraction::click},
        {{5, std::nullopt, std::nullopt, std::nullopt}, NotificationInteraction::click},
    };
    for (const auto& c : cases) {
        java.last = c.info;
        const auto event = bridge.FindLastNotificationEvent();
        EXPECT_EQ(event.interaction, c.interaction) << c.info.id;
        EXPECT_EQ(event.isEmpty(), c.interaction == NotificationInteraction::invalid);
    }

    // The plug-in stays installed here, so it is the platform alone that stops the calls. Clearing
    // the list first makes an unexpected call show up as a nonempty list.
    Engine::Application::SetPlatform(Engine::RuntimePlatform::LinuxPlayer);
    java.calls.clear();
    EXPECT_EQ(bridge.CreateNotification(8, "elsewhere"), nullptr);
    bridge.CancelAllScheduledNotifications();
    EXPECT_TRUE(java.calls.empty()) << "only on an Android device";
}

TEST_F(MobileBridgesTest, ThePushBridgeAnswersFromTheTokenItHoldsAndTellsOfEachNewOne) {
    // The last token is kept in the player preferences. One left from an earlier run would let the
    // first request below succeed, where the test expects a refusal.
    Engine::PlayerPrefs::DeleteKey(AbstractNotificationBridge::PLAYERPREF_KEY_LAST_KNOWN_PUSH_TOKEN);
    AndroidFirebaseNotificationBridge bridge;
    std::vector<std::pair<bool, std::optional<std::string>>> answers;
    const auto answer = [&](bool ok, const std::optional<std::string>& error) { answers.emplace_back(ok, error); };
    // With no token held yet, the answer comes at once as false with no error text. The request is
    // not kept open: the token that arrives later adds no second answer.
    bridge.RequestDeviceFeature({F::registerForPushNotifications}, answer);
    EXPECT_TRUE(tokens.empty());
    AndroidFirebaseNotificationBridge::tokenReceived().Dispatch(std::string("push-1"));
    EXPECT_EQ(tokens, std::vector<std::string>{"push-1"});
    EXPECT_EQ(bridge.lastKnownPushToken(), "push-1");
    // Two push entries announce the held token twice, which brings the total from 1 to 3, yet the
    // request as a whole gets a single answer. The alert entry between them has no effect on the
    // result.
    bridge.RequestDeviceFeature({F::registerForPushNotifications, F::alert, F::registerForPushNotifications}, answer);
    EXPECT_EQ(tokens.size(), 3u) << "once per push entry";
    bridge.RequestDeviceFeature({F::alert}, answer);
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(answers[0], std::make_pair(false, std::optional<std::string>()));
    EXPECT_EQ(answers[1], std::make_pair(true, std::optional<std::string>()));
    // A request without any push entry also fails, but with a message, which sets it apart from
    // the request that merely had no token yet.
    EXPECT_EQ(answers[2], std::make_pair(false, std::optional<std::string>("No supported features were requested")));

    std::vector<std::string> errors;
    const auto sink = Hexling::Core::VuLogger::onLogError().Add([&](const Hexling::Core::LogEntry& e) { errors.push_back(e.message.value_or("")); });
    // An empty token means that retrieval failed. It is logged as an error and must not overwrite
    // the good token held from before.
    AndroidFirebaseNotificationBridge::tokenReceived().Dispatch(std::string());
    // The sink captures the local error list by reference, so it is removed before that list goes
    // out of scope.
    Hexling::Core::VuLogger::onLogError().Remove(sink);
    EXPECT_EQ(errors, std::vector<std::string>{"[AndroidNotificationBridge] Failed to retrieve push notification token"});
    EXPECT_EQ(bridge.lastKnownPushToken(), "push-1");
}

TEST_F(MobileBridgesTest, TheIOSBridgeBuildsRecordsAndReadsTheTappedNotificationsPayload) {
    Engine::SceneObject::Create("HexlingLoader")->AddComponent<Hexling::Unity::HexlingLoader>();   // requests wait on its object
    Engine::Application::SetPlatform(Engine::RuntimePlatform::IPhonePlayer);
    iOSNotificationBridge bridge;
    RecordingIOS ios;
    auto installed = iOSNotificationBridge::plugin().Install(ios);
    auto notification = bridge.CreateNotification(42, "small");
    bridge.SetTitleText(notification, "Season ended");
    // Fractions of a second are cut off, not rounded: 90.9 is registered as 90.
    bridge.ScheduleFuture(notification, 90.9);
    // Support for rich notifications is looked at when scheduling, not when creating. The same
    // notification is therefore registered a second time in the simple form, with its body "small"
    // instead of its title, and with 1 second as the immediate delay.
    ios.rich = false;
    bridge.ScheduleImmediate(notification);
    EXPECT_EQ(ios.registered, (std::vector<std::string>{"rich 42 Season ended 90", "simple 42 small 1"}));
    EXPECT_TRUE(bridge.DoesDeviceSupportFeatures({F::createNotification, F::scheduleImmediate}));
    // Unlike the Android bridge, this one asks the plug-in which features are permitted, so the
    // answer follows the enabled list.
    EXPECT_FALSE(bridge.DoesDeviceSupportFeatures({F::badgeValue})) << "the player did not allow badges";

    EXPECT_TRUE(bridge.FindLastNotificationEvent().isEmpty());
    // The plug-in's own id is 1, but the event must report 17. The id is read from the payload,
    // where it is a string that has to be converted to a number.
    ios.last = {1, std::nullopt, std::string("Come back"), std::nullopt, std::string("Body"), std::string(R"({"id":"17","campaign":"x"})")};
    const auto event = bridge.FindLastNotificationEvent();
    EXPECT_EQ(event.id, 17);
    EXPECT_EQ(event.kind, NotificationKind::remote);
    EXPECT_EQ(event.interaction, NotificationInteraction::click);
    ASSERT_TRUE(event.payload);
    EXPECT_EQ((*event.payload)["campaign"], "x");
    ios.last.payload = "not json";
    // The id falls back to 0 and not to the plug-in's 1, so code that reads it must treat 0 as no
    // known id.
    EXPECT_EQ(bridge.FindLastNotificationEvent().id, 0) << "an unreadable payload carries no id";
    bridge.ClearNotificationEvents();
    bridge.CancelAllScheduledNotifications();
    // Forgetting the tapped notification and clearing the notifications are separate plug-in
    // calls, and the two bridge calls above lead to one of each.
    EXPECT_EQ(ios.forgotten, 1);
    EXPECT_EQ(ios.cleared, 1);

    std::optional<bool> answered;
    ios.enabled.push_back(F::registerForPushNotifications);
    bridge.RequestDeviceFeature({F::registerForPushNotifications}, [&](bool ok, const std::optional<std::string>& message) {
        answered = ok;
        EXPECT_EQ(message, "granted");
    });
    // Permission has already been granted by now. A few frames pass to show that the bridge still
    // holds the answer back until a token or an error is there.
    RunFrames(3);
    EXPECT_FALSE(answered) << "waiting for the device token";
    ios.token = "apns-token";
    // The callback writes to a local variable, so the test stops here if no answer comes, instead
    // of reading an empty optional below.
    ASSERT_TRUE(RunUntil([&] { return answered.has_value(); }, 30));
    EXPECT_TRUE(*answered);
    EXPECT_EQ(tokens, std::vector<std::string>{"apns-token"});
    // The token is both announced as an event and kept by the bridge, as on Android.
    EXPECT_EQ(bridge.lastKnownPushToken(), "apns-token");
}

TEST_F(MobileBridgesTest, TheSettingsPanelRequestsOnceAndShowsWhatTheDeviceAllows) {
    Engine::Application::SetPlatform(Engine::RuntimePlatform::LinuxPlayer);
    auto* object = Engine::SceneObject::Create("Notifications");
    auto* panel = object->AddComponent<VuNotificationSettingsPanel>();
    // This first call works without a controller and before any widget is assigned, so the panel
    // must decide to hide itself without touching either.
    panel->Initialize(nullptr);
    EXPECT_FALSE(object->activeSelf()) << "no bridge that creates notifications: the row hides";

    // The panel deactivated its own object, so it has to be switched on again before the second
    // half.
    object->SetActive(true);
    Engine::Application::SetPlatform(Engine::RuntimePlatform::IPhonePlayer);
    iOSNotificationBridge bridge;
    RecordingIOS ios;
    // Starts with nothing permitted, so the row first shows its disabled state and the request
    // button.
    ios.enabled = {};
    auto installed = iOSNotificationBridge::plugin().Install(ios);
    Hexling::Core::LoadModuleContext context;
    ASSERT_TRUE(RunUntilDone(runtime().StartRoutine(bridge.LoadModule(context))));
    // The serializer is a static setting and is put in place before the table that stores the
    // panel's settings is created. It is reset on the last line so that it does not leak into
    // other tests.
    Hexling::Core::VuTextTools::jsonSerializer = std::make_shared<Hexling::Unity::VuUnityJsonSerializer>();   // the table's text form
    auto controller = std::make_shared<Hexling::Unity::Settings::VuSettingsController>(
        std::make_shared<Hexling::Unity::Serialization::VuPlayerPrefsPersistentTable>("localSettingsTest"), nullptr);
    auto* disabled = Engine::SceneObject::Create("Disabled", object);
    auto* buttonObject = Engine::SceneObject::Create("Request", object);
    buttonObject->AddComponent<Engine::RectTransform>();
    auto* button = buttonObject->AddComponent<Engine::UI::Button>();
    // The widgets are assigned before the second Initialize and Refresh, which work with them.
    panel->disabledObject = disabled;
    panel->requestButton = button;
    panel->Initialize(controller);
    panel->Refresh();
    EXPECT_TRUE(disabled->activeSelf()) << "no permission yet";
    EXPECT_TRUE(buttonObject->activeSelf());

    // Changes what the device permits before the request is made, as if the player had agreed in
    // the system dialog.
    ios.enabled = {F::createNotification, F::scheduleImmediate};
    panel->RequestPermissions();
    EXPECT_TRUE(panel->hasRequestedNotificationPermissions());
    // The button disappears as soon as the request is made, without waiting for the answer,
    // because it depends on the stored fact that a request was made and not on its result.
    EXPECT_FALSE(buttonObject->activeSelf()) << "the button shows until the first request";
    // No Refresh is called here. The disabled marker can go away only because the answer updates
    // the row, and that takes some frames.
    ASSERT_TRUE(RunUntil([&] { return !disabled->activeSelf(); }, 30)) << "the answer refreshes the row";
    Hexling::Core::VuTextTools::jsonSerializer.reset();
}

// Joins the four mail fields with bars, so an empty attachment path stays visible as a trailing
// bar.
struct RecordingHexlingBridge : Zeph::IHexlingBridgePlugin {
    int contexts = 0;
    std::vector<std::string> mails;
    void setContext() override { ++contexts; }
    void CreateMail(const std::string& r, const std::string& s, const std::string& b, const std::string& a) override {
        mails.push_back(r + "|" + s + "|" + b + "|" + a);
    }
};

// Lists the actions by name. The two support questions just answer yes and are not recorded, so
// they do not appear in the expected lists.
struct RecordingIOSDevice : Zeph::IiOSDevicePlugin {
    std::vector<std::string> calls;
    void CopyToClipboard(const std::string& t) override { calls.push_back("copy " + t); }
    void OpenSafariView(const std::string& u) override { calls.push_back("safari " + u); }
    bool SendEmail(const std::string& r, const std::string&, const std::string&, const std::vector<std::uint8_t>& a) override {
        // Records the size of the attachment instead of its bytes, which is enough to tell whether
        // one was sent.
        calls.push_back("mail " + r + " " + std::to_string(a.size()));
        return true;
    }
    bool SupportsInAppRateUsScreen() override { return true; }
    void ShowRateUsScreen() override { calls.push_back("rate"); }
    void SetScreenBrightness(float) override { calls.push_back("brightness"); }
    bool DoesDeviceSupportHaptics() override { return true; }
    void HapticSelection() override { calls.push_back("selection"); }
    void HapticTap(int s) override { calls.push_back("tap " + std::to_string(s)); }
    void OpenAppSettings() override { calls.push_back("settings"); }
};

TEST_F(MobileBridgesTest, SupportMailGoesToThePlatformsMailAppOrElseToAMailLink) {
    std::vector<std::string> opened;
    // The replacement opener captures a local list and is stored in a static, so it must be
    // cleared before the test ends. Otherwise a later mail link would write to a list that is
    // gone.
    Zeph::VuDevice::openURL = [&](const std::string& url) { opened.push_back(url); };
    Zeph::VuDevice::NativeSendEmail("help@zephyra.test", "Hi", "", "");
    // The empty body is left out of the link entirely, so only the subject follows the question
    // mark.
    EXPECT_EQ(opened, std::vector<std::string>{"mailto:help@zephyra.test?subject=Hi"}) << "no plug-in: the mail link";

    RecordingHexlingBridge android;
    auto installed = Zeph::VuAndroid::plugin().Install(android);
    Zeph::VuDevice::NativeSendEmail("help@zephyra.test", "Hi", "Body", "/logs/log.txt");
    Zeph::VuDevice::NativeSendEmail("help@zephyra.test", "Again", "Body", "");
    // Two mails share one context hand-over, the same rule as in the notification bridge.
    EXPECT_EQ(android.contexts, 1);
    EXPECT_EQ(android.mails, (std::vector<std::string>{"help@zephyra.test|Hi|Body|/logs/log.txt", "help@zephyra.test|Again|Body|"}));

    Engine::Application::SetPlatform(Engine::RuntimePlatform::IPhonePlayer);
    RecordingIOSDevice ios;
    auto iosInstalled = Zeph::VuiOS::plugin().Install(ios);
    Zeph::VuDevice::NativeSendEmail("help@zephyra.test", "Hi", "Body", "");
    // The empty attachment path arrives as an attachment of 0 bytes, and the mail is still sent
    // through the plug-in.
    EXPECT_EQ(ios.calls, std::vector<std::string>{"mail help@zephyra.test 0"});
    // Still the single link from the first call: once a platform's plug-in has taken the mail, no
    // link is opened as well.
    EXPECT_EQ(opened.size(), 1u);
    Zeph::VuDevice::openURL = nullptr;
}

// Off iOS the functions fall into three groups. Commands throw, SendEmail and the support
// questions return false, and the haptic calls do nothing, so shared code can call them without
// checking the platform.
TEST_F(MobileBridgesTest, TheIOSFunctionsRefuseOrAnswerNoOnEveryOtherPlatform) {
    RecordingIOSDevice ios;
    auto installed = Zeph::VuiOS::plugin().Install(ios);
    Engine::Application::SetPlatform(Engine::RuntimePlatform::Android);
    EXPECT_THROW(Zeph::VuiOS::CopyToClipboard("x"), Zeph::NotSupportedException);
    EXPECT_THROW(Zeph::VuiOS::OpenSafariView("https://x.test"), Zeph::NotSupportedException);
    EXPECT_THROW(Zeph::VuiOS::ShowRateUsScreen(), Zeph::NotSupportedException);
    EXPECT_THROW(Zeph::VuiOS::SetScreenBrightness(0.5f), Zeph::NotSupportedException);
    EXPECT_THROW(Zeph::VuiOS::OpenAppSettings(), Zeph::NotSupportedException);
    EXPECT_FALSE(Zeph::VuiOS::SendEmail("a", "b", "c", {}));
    EXPECT_FALSE(Zeph::VuiOS::SupportsInAppRateUsScreen());
    EXPECT_FALSE(Zeph::VuiOS::DoesDeviceSupportHaptics());
    Zeph::VuiOS::HapticSelection();
    Zeph::VuiOS::HapticTap(2);
    // The plug-in is installed throughout, so an empty list shows that the platform check comes
    // before the plug-in is reached.
    EXPECT_TRUE(ios.calls.empty());
    // EXPECT_THROW checks only the type of the exception, so the call is repeated here to read its
    // message.
    try {
        Zeph::VuiOS::CopyToClipboard("x");
    } catch (const Zeph::NotSupportedException& e) {
        EXPECT_STREQ(e.what(), "VuiOS is only usable with iOS");
    }

    // The same plug-in now receives the calls, since nothing but the platform has changed. The tap
    // strength is passed through as it is, and the earlier HapticTap(2) must not turn up late in
    // the list.
    Engine::Application::SetPlatform(Engine::RuntimePlatform::IPhonePlayer);
    Zeph::VuiOS::CopyToClipboard("code");
    Zeph::VuiOS::HapticTap(1);
    Zeph::VuiOS::HapticSelection();
    Zeph::VuiOS::OpenAppSettings();
    EXPECT_TRUE(Zeph::VuiOS::SupportsInAppRateUsScreen());
    EXPECT_TRUE(Zeph::VuiOS::DoesDeviceSupportHaptics());
    EXPECT_EQ(ios.calls, (std::vector<std::string>{"copy code", "tap 1", "selection", "settings"}));
}

}  // namespace
