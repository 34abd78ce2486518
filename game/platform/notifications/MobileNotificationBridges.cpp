// The device notification bridges
//   Android        the plug-in class's static calls; the last tapped notification
//   Android push   the push token of the device's cloud messaging
//   iOS            notification records for the native plug-in; permission and token requests

#include "platform/notifications/MobileNotificationBridges.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/base/VuLogger.h"
#include "core/events/VuEvents.h"
#include "core/loader/HexlingLoader.h"
#include "core/reflection/TypeRegistry.h"
#include "engine/frame/Time.h"
#include "engine/platform/Application.h"
#include "engine/resources/Json.h"

ZEPH_REGISTER_TYPE(Hexling::Unity::Notifications::AndroidNotificationBridge, "Hexling.Unity.Notifications.AndroidNotificationBridge",
                   Hexling::Core::Bases<Hexling::Core::ILoadableModule>{});
ZEPH_REGISTER_TYPE(Hexling::Unity::Notifications::AndroidFirebaseNotificationBridge,
                   "Hexling.Unity.Notifications.AndroidFirebaseNotificationBridge", Hexling::Core::Bases<Hexling::Core::ILoadableModule>{});
ZEPH_REGISTER_TYPE(Hexling::Unity::Notifications::iOSNotificationBridge, "Hexling.Unity.Notifications.iOSNotificationBridge",
                   Hexling::Core::Bases<Hexling::Core::ILoadableModule>{});

namespace Hexling::Unity::Notifications {

using Hexling::Core::VuLogger;
using F = NotificationFeature;

namespace {
constexpr const char* kCategory = "Notifications";
// Both push paths dispatch this event with a parameter named "token"; listeners depend on the two
// names staying the same.
constexpr const char* kTokenChanged = "notificationTokenChanged";
constexpr std::size_t kMaxPayloadBytes = 64u * 1024u;

// Turns an empty plug-in text into none, so an event does not carry "" as if it were a real title
// or channel.
std::optional<std::string> NonEmpty(const std::optional<std::string>& text) {
    if (!text || text->empty()) return std::nullopt;
    return text;
}
// Gives null for a null handle or one that another bridge made, and callers pass that null on to
// the plug-in. Otherwise the result shares ownership with the handle.
IAndroidNotificationPlugin::Notification JavaObject(const INotificationBridge::Handle& handle) {
    return std::dynamic_pointer_cast<AndroidJavaNotification>(handle);
}
// The pointer is borrowed from the handle and valid only while the handle lives. It is null for a
// null handle or another bridge's type, and callers then do nothing.
NotificationInit* Init(const INotificationBridge::Handle& handle) { return dynamic_cast<NotificationInit*>(handle.get()); }
}  // namespace

// ---- Android ----

Hexling::Core::Seam<IAndroidNotificationPlugin>& AndroidNotificationBridge::plugin() {
    // A function-local static is built on first use, so the seam can be filled from other start-up
    // code whatever the initialisation order. All instances share it.
    static Hexling::Core::Seam<IAndroidNotificationPlugin> seam;
    return seam;
}

// Every plug-in operation of this class starts here. Null, which is the result in the editor and
// on other platforms, turns the operation into a no-op or an empty result.
IAndroidNotificationPlugin* AndroidNotificationBridge::javaClass() {
    if (Engine::Application::platform() != Engine::RuntimePlatform::Android || Engine::Application::isEditor()) return nullptr;
    auto* found = plugin().get();
    // The context is given once per plug-in object, before its first use. Comparing pointers
    // rather than keeping a flag means that a different plug-in put into the seam later gets its
    // context too.
    if (found && found != m_contextGiven) {
        found->setContext();
        m_contextGiven = found;
    }
    return found;
}

std::vector<NotificationFeature> AndroidNotificationBridge::bridgeSupportedFeatures() const {
    return {F::createNotification, F::registerForPushNotifications, F::titleText, F::smallBodyText, F::largeBodyText,
            F::iconImage, F::attachmentImage, F::scheduleImmediate, F::scheduleTime, F::findLastNotificationEvent,
            F::cancelScheduleAll, F::cancelScheduleSpecific, F::clearShownAll, F::clearShownSpecific, F::alert};
}

// Returns a null handle without a plug-in. The setters and schedule calls check for the plug-in
// themselves, so a caller can carry on with that handle.
INotificationBridge::Handle AndroidNotificationBridge::CreateNotification(std::int32_t id, const std::optional<std::string>& smallBodyText) {
    auto* java = javaClass();
    return java ? java->PrepareNotification(id, smallBodyText) : nullptr;
}

void AndroidNotificationBridge::ScheduleImmediate(const Handle& notification) {
    // The delay is in milliseconds, as in ScheduleFuture, so immediate means 1 ms from now.
    if (auto* java = javaClass()) java->FinalizeNotification(JavaObject(notification), 1);
}

void AndroidNotificationBridge::ScheduleFuture(const Handle& notification, double timeUntilNotificationSeconds) {
    auto* java = javaClass();
    if (!java) return;
    // Fractions of a millisecond are cut off: 2.5 s gives 2500, and 0.0019 s gives 1. Negative
    // delays are passed on as they are, so -3 s gives -3000.
    double milliseconds = std::trunc(timeUntilNotificationSeconds * 1000.0);
    // This has to come before the clamp, which lets NaN through, and converting NaN to an integer
    // is undefined. Infinity also becomes 0 here rather than the upper limit.
    if (!std::isfinite(milliseconds)) milliseconds = 0.0;
    // The largest int64 rounds up to 2^63 as a double, which no longer fits the cast below. Half
    // of it rounds to 2^62, which does. The lower limit, -2^63, is exact.
    milliseconds = std::clamp(milliseconds, static_cast<double>(std::numeric_limits<std::int64_t>::min()),
                              static_cast<double>(std::numeric_limits<std::int64_t>::max() / 2));
    java->FinalizeNotification(JavaObject(notification), static_cast<std::int64_t>(milliseconds));
}

void AndroidNotificationBridge::SetTitleText(const Handle& n, const std::optional<std::string>& text) {
    if (auto* java = javaClass()) java->AddTitleTextToNotification(JavaObject(n), text);
}
void AndroidNotificationBridge::SetLargeBodyText(const Handle& n, const std::optional<std::string>& text) {
    if (auto* java = javaClass()) java->AddLargeTextToNotification(JavaObject(n), text);
}
void AndroidNotificationBridge::SetIconImage(const Handle& n, const std::optional<std::string>& resourceID) {
    if (auto* java = javaClass()) java->AddSmallIconToNotification(JavaObject(n), resourceID);
}
void AndroidNotificationBridge::SetAttachmentImage(const Handle& n, const std::optional<std::string>& pathToAttachment) {
    // On Android the attachment is shown as the large icon, while SetIconImage sets the small one.
    if (auto* java = javaClass()) java->AddLargeIconToNotification(JavaObject(n), pathToAttachment);
}
void AndroidNotificationBridge::SetGroupingChannel(const Handle& n, const std::optional<std::string>& channel) {
    if (auto* java = javaClass()) java->SetChannelForNotification(JavaObject(n), channel);
}

NotificationEvent AndroidNotificationBridge::FindLastNotificationEvent() {
    auto* java = javaClass();
    if (!java) return {};
    const AndroidNotificationInfo info = java->GetLastInteractedNotification();
    NotificationEvent event;
    event.id = info.id;
    event.channel = NonEmpty(info.channel);
    event.title = NonEmpty(info.title);
    event.bodyText = NonEmpty(info.bodyText);
    event.kind = NotificationKind::local;
    // Set after the other fields, because isEmpty() judges what has been filled in so far. Without
    // a tapped notification the interaction keeps its default, so callers do not see a click that
    // never happened.
    if (!event.isEmpty()) event.interaction = NotificationInteraction::click;
    return event;
}

void AndroidNotificationBridge::ClearNotificationEvents() {
    if (auto* java = javaClass()) java->ClearLastInteractedNotification();
}
void AndroidNotificationBridge::CancelAllScheduledNotifications() {
    if (auto* java = javaClass()) java->CancelAllNotifications();
}
void AndroidNotificationBridge::CancelSpecificScheduledNotification(std::int32_t id) {
    if (auto* java = javaClass()) java->CancelNotification(id);
}
void AndroidNotificationBridge::ClearAllShownNotifications() {
    if (auto* java = javaClass()) java->ClearAllNotifications();
}
void AndroidNotificationBridge::ClearSpecificShownNotification(std::int32_t id) {
    if (auto* java = javaClass()) java->ClearNotification(id);
}

// ---- Android push ----

Hexling::Core::ListenerList<const std::optional<std::string>&>& AndroidFirebaseNotificationBridge::tokenReceived() {
    // The list belongs to the class, not to an instance, so whoever delivers tokens needs no
    // pointer to the bridge.
    static Hexling::Core::ListenerList<const std::optional<std::string>&> event;
    return event;
}

AndroidFirebaseNotificationBridge::AndroidFirebaseNotificationBridge() {
    // Connecting here rather than in LoadModule means that a token arriving between construction
    // and loading is handled. The callback captures this, so the connection held in
    // m_tokenListener must not outlive the bridge.
    m_tokenListener = tokenReceived().Connect([this](const std::optional<std::string>& token) { OnTokenReceived(token); });
    VuLogger::Log(kCategory, std::string("[AndroidFirebaseNotificationBridge] Started; a push notification token is stored: ") +
                                 (lastKnownPushToken() ? "True" : "False"));
}

// Does not ask for a token: it announces the stored one again, and new ones come in through
// OnTokenReceived. The callback runs before this returns. A push request with no stored token
// answers false with no message; a list without the push feature, or an empty one, answers false
// with a message.
void AndroidFirebaseNotificationBridge::RequestDeviceFeature(const std::vector<NotificationFeature>& features, NotificationFeatureResponse callback) {
    bool supportedRequested = false;
    for (const auto feature : features) {
        if (feature != F::registerForPushNotifications) continue;
        if (const auto token = lastKnownPushToken())
            Hexling::Core::VuEvents::DispatchEventWithNamedParameters(kTokenChanged, "token", *token);
        supportedRequested = true;
    }
    if (!callback) return;
    if (supportedRequested) callback(lastKnownPushToken().has_value(), std::nullopt);
    else callback(false, std::string("No supported features were requested"));
}

void AndroidFirebaseNotificationBridge::OnTokenReceived(const std::optional<std::string>& token) {
    // A failed delivery leaves the token stored earlier in place, and no event is sent.
    if (!token || token->empty()) {
        VuLogger::LogError(kCategory, "[AndroidNotificationBridge] Failed to retrieve push notification token");
        return;
    }
    // Stored before the event goes out, so listeners see the same token in lastKnownPushToken().
    // The dispatch below dereferences that value without a test and relies on this call having set
    // it.
    SetLastKnownPushToken(*token);
    VuLogger::Log(kCategory, "[AndroidNotificationBridge] Received a push notification token");
    Hexling::Core::VuEvents::DispatchEventWithNamedParameters(kTokenChanged, "token", *lastKnownPushToken());
}

// ---- iOS ----

Hexling::Core::Seam<IiOSNotificationPlugin>& iOSNotificationBridge::plugin() {
    static Hexling::Core::Seam<IiOSNotificationPlugin> seam;
    return seam;
}

IiOSNotificationPlugin* iOSNotificationBridge::native() {
    // As on Android, the editor and other platforms get null here, but there is no context to hand
    // over.
    if (Engine::Application::platform() != Engine::RuntimePlatform::IPhonePlayer || Engine::Application::isEditor()) return nullptr;
    return plugin().get();
}

std::vector<NotificationFeature> iOSNotificationBridge::bridgeSupportedFeatures() const {
    // The cancelScheduleSpecific and clearShownSpecific features in Android's list are absent
    // here; this bridge clears through the plug-in as a whole.
    return {F::createNotification, F::registerForPushNotifications, F::titleText, F::subTitleText, F::smallBodyText, F::largeBodyText,
            F::attachmentImage, F::scheduleImmediate, F::scheduleTime, F::findLastNotificationEvent, F::cancelScheduleAll,
            F::clearShownAll, F::alert, F::notifySound, F::badgeValue, F::badgeIndicator};
}

std::vector<NotificationFeature> iOSNotificationBridge::deviceSupportedFeatures() const {
    // What the player has allowed is read from the plug-in at each call, so the result can differ
    // before and after a permission request. Without a plug-in the list is empty.
    auto* ios = native();
    return ios ? ios->EnabledNotificationKinds() : std::vector<NotificationFeature>{};
}

// Only fills a record in memory, so it works without a plug-in. The setters change that record
// too, and nothing reaches the device until ScheduleFuture. A setter called after that does not
// alter what was registered. The id is kept as text: -7 becomes "-7".
INotificationBridge::Handle iOSNotificationBridge::CreateNotification(std::int32_t id, const std::optional<std::string>& smallBodyText) {
    auto notification = std::make_shared<NotificationInit>();
    notification->id = std::to_string(id);
    notification->smallText = smallBodyText;
    return notification;
}

void iOSNotificationBridge::ScheduleFuture(const Handle& notification, double timeUntilNotificationSeconds) {
    auto* init = Init(notification);
    auto* ios = native();
    if (!init || !ios) return;
    // Whole seconds only, and never negative: 90.9 gives 90, 0.8 and -5 give 0, and NaN or
    // infinity gives 0. The largest int is exact as a double, so the clamped value fits the cast.
    const double whole = std::isfinite(timeUntilNotificationSeconds) ? std::trunc(timeUntilNotificationSeconds) : 0.0;
    const int seconds = static_cast<int>(std::clamp(whole, 0.0, static_cast<double>(std::numeric_limits<int>::max())));
    // The rich form sends the large text and not the small one. The simple form sends only the
    // small text, so title, subtitle, channel and attachment are lost. A caller that wants text in
    // both cases has to set both.
    if (ios->SupportsRichNotifications())
        ios->RegisterRichNotification(init->id, init->title, init->subtitle, init->channel, init->largeText, seconds, init->attachmentPath);
    else
        ios->RegisterSimpleNotification(init->id, init->smallText, seconds);
}

void iOSNotificationBridge::SetTitleText(const Handle& n, const std::optional<std::string>& text) {
    if (auto* init = Init(n)) init->title = text;
}
void iOSNotificationBridge::SetSubTitleText(const Handle& n, const std::optional<std::string>& text) {
    if (auto* init = Init(n)) init->subtitle = text;
}
void iOSNotificationBridge::SetLargeBodyText(const Handle& n, const std::optional<std::string>& text) {
    if (auto* init = Init(n)) init->largeText = text;
}
void iOSNotificationBridge::SetAttachmentImage(const Handle& n, const std::optional<std::string>& pathToAttachment) {
    if (auto* init = Init(n)) init->attachmentPath = pathToAttachment;
}
void iOSNotificationBridge::SetGroupingChannel(const Handle& n, const std::optional<std::string>& channel) {
    if (auto* init = Init(n)) init->channel = channel;
}

NotificationEvent iOSNotificationBridge::FindLastNotificationEvent() {
    auto* ios = native();
    if (!ios) return {};
    const iOSNotificationData data = ios->GetLastInteractedNotification();
    NotificationEvent event;
    event.channel = data.channel;
    event.title = data.title;
    event.subTitle = data.subtitle;
    event.bodyText = data.body;
    // Only 1 is taken over as it is; any other number, 7 for example, becomes 0, so the enum never
    // holds a value from outside.
    event.kind = static_cast<NotificationKind>(data.kind == 1 ? 1 : 0);
    if (data.payload && !data.payload->empty()) {
        std::string error;
        auto parsed = Engine::ParseJson(*data.payload, Engine::JsonLimits{kMaxPayloadBytes, 32}, &error);
        // Valid JSON is not enough: "[1]" parses but is no object, so it takes the warning branch.
        // The event then keeps its texts and kind but has no payload and no id from it.
        if (parsed && parsed->is_object()) {
            event.payload = *parsed;
            const auto id = parsed->find(PAYLOAD_KEY_ID);
            if (id != parsed->end()) {
                // The id may be written as 42 or as "42", and both give 42. If the key is missing
                // or holds another type, such as true or null, the id keeps its default without a
                // warning.
                if (id->is_number_integer()) event.id = static_cast<std::int32_t>(id->get<std::int64_t>());
                else if (id->is_string()) {
                    try {
                        event.id = static_cast<std::int32_t>(std::stol(id->get<std::string>()));
                    } catch (const std::exception&) {
                        // std::stol throws both for text like "abc" and for a number too large for
                        // long. Either way the id keeps its default and the rest of the event is
                        // still returned.
                        VuLogger::LogWarning(kCategory, "[iOSNotificationBridge] The notification's payload id is not a number");
                    }
                }
            }
        } else {
            VuLogger::LogWarning(kCategory, "[iOSNotificationBridge] The notification's payload is not a JSON object: " + error);
        }
    }
    // Checked last, once the payload has had its chance to supply the id.
    if (!event.isEmpty()) event.interaction = NotificationInteraction::click;
    return event;
}

void iOSNotificationBridge::ClearNotificationEvents() {
    if (auto* ios = native()) ios->ForgetLastInteractedNotification();
}
void iOSNotificationBridge::CancelAllScheduledNotifications() {
    if (auto* ios = native()) ios->ClearAllNotifications();
}
void iOSNotificationBridge::ClearAllShownNotifications() {
    // The same plug-in call as in CancelAllScheduledNotifications; this bridge makes no
    // distinction between scheduled and shown notifications when clearing.
    if (auto* ios = native()) ios->ClearAllNotifications();
}

void iOSNotificationBridge::RequestDeviceFeature(const std::vector<NotificationFeature>& features, NotificationFeatureResponse callback) {
    auto* loader = Hexling::Unity::HexlingLoader::Get();
    // The task gets copies of features and callback, because both are needed again below if the
    // loader does not take it. Moving them into the task would leave the fallback without them.
    if (!loader || !loader->StartCoroutine(RequestTask(features, callback, m_alive, this))) {
        // Nowhere to wait for a token: the permission alone is asked.
        auto* ios = native();
        const std::string message = ios ? ios->RequestPermission(features) : std::string();
        if (callback) callback(DoesDeviceSupportFeatures(features), message);
    }
}

// The loader runs this task, which can outlast both the call and the bridge. So the parameters are
// taken by value, and self may be used only after alive has been checked, again after each wait.
Engine::Routine iOSNotificationBridge::RequestTask(std::vector<NotificationFeature> features, NotificationFeatureResponse callback,
                                                   std::weak_ptr<bool> alive, iOSNotificationBridge* self) {
    auto* ios = native();
    // This text is the message the callback gets at the end. It comes from the permission request
    // alone; the outcome of the token request shows only in the log and in the token event.
    // Without a plug-in it is an empty string, not none.
    const std::string message = ios ? ios->RequestPermission(features) : std::string();
    const bool push = std::find(features.begin(), features.end(), F::registerForPushNotifications) != features.end();
    if (push && ios) {
        VuLogger::Log(kCategory, "[iOSNotificationBridge] Requesting remote notifications token");
        const float started = Engine::Time::realtimeSinceStartup();
        // The wait ends when the plug-in is gone, a token or an error has come, or the time limit
        // has passed. The plug-in is fetched anew at each check because it may be replaced
        // meanwhile. The captured locals stay valid while the coroutine is suspended.
        auto answered = Engine::WaitUntil([&] {
            auto* current = native();
            return !current || current->DeviceToken() || current->RemoteRegistrationError() ||
                   Engine::Time::realtimeSinceStartup() - started > REMOTE_REGISTRATION_TIMEOUT_SECONDS;
        });
        co_yield answered;
        auto* current = native();
        // Ends the request without calling the callback, so a caller must not count on an answer
        // once the bridge or the plug-in is gone.
        if (alive.expired() || !current) co_return;
        // An error wins over a token if the plug-in reports both. No branch here leaves the task,
        // so the callback still runs after a failed registration.
        if (auto error = current->RemoteRegistrationError()) {
            VuLogger::LogError(kCategory, "[iOSNotificationBridge] Remote registration error: " + *error);
        } else if (auto token = current->DeviceToken(); token && !token->empty()) {
            // Stored first, so that listeners of the event below already find it in
            // lastKnownPushToken().
            self->SetLastKnownPushToken(*token);
            VuLogger::Log(kCategory, "[iOSNotificationBridge] Received a notification token");
            Hexling::Core::VuEvents::DispatchEventWithNamedParameters(kTokenChanged, "token", *token);
        } else {
            VuLogger::LogError(kCategory, "[iOSNotificationBridge] Remote registration gave no answer in time");
        }
    }
    // Checked again because listeners of the token event have run since the last check and could
    // have disposed the bridge. There is no wait between here and the use of self; one added later
    // would need its own check.
    if (alive.expired()) co_return;
    VuLogger::Debug(kCategory, "[iOSNotificationBridge] Completed requesting device features");
    // Support is read now, after the permission request and any wait, so the answer reflects the
    // device's current state and not the one at the time of the call.
    if (callback) callback(self->DoesDeviceSupportFeatures(features), message);
}

} // namespace Hexling::Unity::Notifications
