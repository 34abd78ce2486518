/*
 * Keeps the one active notification bridge in a shared pointer, gives bridges their common
 * behaviour, and implements the desktop and editor bridges. A bridge comes in through LoadModule,
 * which attaches it if the place is free; callers then reach it through VuNotificationUtility and
 * ask for its features before using it. On desktop a notification is filled in through its handle,
 * copied into the scheduled list, moved by Pump to the shown list once due, and turned into the
 * last event by SimulateTap.
 */
#include <algorithm>
#include <cstdio>

#include "core/base/VuLogger.h"
#include "core/events/VuEvents.h"
#include "core/math/VuRandomizer.h"
#include "core/reflection/TypeRegistry.h"
#include "engine/platform/PlayerPrefs.h"
#include "platform/notifications/DesktopNotificationBridge.h"

ZEPH_REGISTER_TYPE(Hexling::Unity::Notifications::DesktopNotificationBridge, "DesktopNotificationBridge",
                   Hexling::Core::Bases<Hexling::Core::ILoadableModule>{});
ZEPH_REGISTER_TYPE(Hexling::Unity::Notifications::EditorNotificationBridge, "EditorNotificationBridge",
                   Hexling::Core::Bases<Hexling::Core::ILoadableModule>{});

namespace Hexling::Unity::Notifications {

using Hexling::Core::VuLogger;
using F = NotificationFeature;

namespace {
constexpr const char* kCategory = "Notifications";
// Returning a reference to the pointer lets Attach and Detach assign through it. The bridge is not
// owned here, so it has to be detached before it is destroyed.
INotificationBridge*& ActiveBridge() {
    static INotificationBridge* bridge = nullptr;
    return bridge;
}
// Gives null for an empty handle and for one of another bridge's type, which is why the desktop
// and editor setters and the desktop ScheduleFuture quietly do nothing with such a handle.
template <class T> T* As(const INotificationBridge::Handle& handle) { return dynamic_cast<T*>(handle.get()); }
} // namespace

const char* ToString(NotificationFeature feature) {
    switch (feature) {
    case F::createNotification: return "createNotification";
    case F::registerForPushNotifications: return "registerForPushNotifications";
    case F::titleText: return "titleText";
    case F::subTitleText: return "subTitleText";
    case F::smallBodyText: return "smallBodyText";
    case F::largeBodyText: return "largeBodyText";
    case F::iconImage: return "iconImage";
    case F::attachmentImage: return "attachmentImage";
    case F::badgeIndicator: return "badgeIndicator";
    case F::badgeValue: return "badgeValue";
    case F::notifySound: return "notifySound";
    case F::channelGrouping: return "channelGrouping";
    case F::provisioning: return "provisioning";
    case F::alert: return "alert";
    case F::scheduleImmediate: return "scheduleImmediate";
    case F::scheduleTime: return "scheduleTime";
    case F::findLastNotificationEvent: return "findLastNotificationEvent";
    case F::cancelScheduleAll: return "cancelScheduleAll";
    case F::cancelScheduleSpecific: return "cancelScheduleSpecific";
    case F::clearShownAll: return "clearShownAll";
    case F::clearShownSpecific: return "clearShownSpecific";
    case F::countScheduledNotifications: return "countScheduledNotifications";
    case F::countShownNotifications: return "countShownNotifications";
    }
    // Reached by a value outside the cases, such as a number cast to the enum. The switch has no
    // default, so compilers can warn when a new enumerator lacks its case.
    return "unknown";
}

// ---- the holder ----
INotificationBridge* VuNotificationUtility::bridge() { return ActiveBridge(); }
void VuNotificationUtility::Attach(INotificationBridge& bridge) { ActiveBridge() = &bridge; }
// Compares first, because a bridge whose LoadModule found the place taken must not remove the
// holder: with A attached, Detach(B) changes nothing.
void VuNotificationUtility::Detach(const INotificationBridge& bridge) {
    if (ActiveBridge() == &bridge) ActiveBridge() = nullptr;
}
void VuNotificationUtility::DetachForTests() { ActiveBridge() = nullptr; }

// Asks what the bridge itself can do, not what the device allows; doesHavePermissions takes both
// into account.
bool VuNotificationUtility::isPlatformSupported() {
    auto* b = bridge();
    if (!b) return false;
    const auto features = b->bridgeSupportedFeatures();
    return std::find(features.begin(), features.end(), F::createNotification) != features.end();
}

// True also means that a bridge is attached, and RefreshLocalNotifications relies on that when it
// uses the pointer without a check of its own.
bool VuNotificationUtility::doesHavePermissions() {
    auto* b = bridge();
    return b && b->DoesDeviceSupportFeatures({F::createNotification, F::scheduleImmediate});
}

// ---- the base ----
std::optional<std::string> AbstractNotificationBridge::lastKnownPushToken() const {
    // Separates a token that was never stored (none) from one stored as empty text; GetString with
    // its empty default would return the same for both.
    if (!Engine::PlayerPrefs::HasKey(PLAYERPREF_KEY_LAST_KNOWN_PUSH_TOKEN)) return std::nullopt;
    return Engine::PlayerPrefs::GetString(PLAYERPREF_KEY_LAST_KNOWN_PUSH_TOKEN, "");
}

void AbstractNotificationBridge::SetLastKnownPushToken(const std::string& token) {
    Engine::PlayerPrefs::SetString(PLAYERPREF_KEY_LAST_KNOWN_PUSH_TOKEN, token);
    // Writes the preferences out now, so the token does not depend on an orderly shutdown to be
    // kept.
    Engine::PlayerPrefs::Save();
}

// A feature passes when it is in both lists, and the first miss ends the search. With titleText
// and alert in the bridge's list but just titleText in the device's, asking for titleText succeeds
// and asking for the two together fails. An empty request is true.
bool AbstractNotificationBridge::DoesDeviceSupportFeatures(const std::vector<NotificationFeature>& features) const {
    const auto bridgeFeatures = bridgeSupportedFeatures();
    const auto deviceFeatures = deviceSupportedFeatures();
    for (auto feature : features) {
        if (std::find(bridgeFeatures.begin(), bridgeFeatures.end(), feature) == bridgeFeatures.end()) return false;
        if (std::find(deviceFeatures.begin(), deviceFeatures.end(), feature) == deviceFeatures.end()) return false;
    }
    return true;
}

// Refuses at once through the callback, so a caller waiting for the answer is not left hanging on
// a bridge that does not override this.
void AbstractNotificationBridge::RequestDeviceFeature(const std::vector<NotificationFeature>&, NotificationFeatureResponse callback) {
    if (callback) callback(false, std::string("RequestDeviceFeature function not implemented"));
}

Engine::Routine AbstractNotificationBridge::LoadModule(Hexling::Core::LoadModuleContext& context) {
    // The first bridge to load wins. A later one is left unattached rather than replacing it,
    // since callers may already be using the first.
    if (VuNotificationUtility::bridge()) {
        VuLogger::LogWarningFormat(kCategory, "[{0}] Unable to attach to VuNotificationUtilities because there is already a bridge attached", className());
    } else {
        VuNotificationUtility::Attach(*this);
        VuLogger::LogFormat(kCategory, "[{0}] Initializing the notification bridge", className());
    }
    // Set in both branches: finding the place taken is not a load failure, and the warning is the
    // sign that this bridge stays idle.
    context.isSuccessful = true;
    co_return;
}

// These throwing defaults mean that a bridge listing createNotification, scheduleImmediate or
// scheduleTime has to override the matching method. NotificationTools::ScheduleNotification checks
// the lists before it calls them.
INotificationBridge::Handle AbstractNotificationBridge::CreateNotification(std::int32_t, const std::optional<std::string>&) {
    throw FeatureNotSupportedException(F::createNotification);
}
void AbstractNotificationBridge::ScheduleImmediate(const Handle&) { throw FeatureNotSupportedException(F::scheduleImmediate); }
void AbstractNotificationBridge::ScheduleFuture(const Handle&, double) { throw FeatureNotSupportedException(F::scheduleTime); }

// ---- desktop stand-in ----
std::vector<NotificationFeature> DesktopNotificationBridge::bridgeSupportedFeatures() const {
    return {F::createNotification, F::registerForPushNotifications, F::titleText, F::subTitleText, F::smallBodyText, F::largeBodyText,
            F::iconImage, F::scheduleImmediate, F::scheduleTime, F::findLastNotificationEvent, F::cancelScheduleAll,
            F::cancelScheduleSpecific, F::clearShownAll, F::clearShownSpecific, F::alert, F::countScheduledNotifications,
            F::countShownNotifications};
}

void DesktopNotificationBridge::RequestDeviceFeature(const std::vector<NotificationFeature>& features, NotificationFeatureResponse callback) {
    bool push = false;
    for (auto feature : features)
        if (feature == F::registerForPushNotifications) push = true;
    if (push && permissionGranted) {
        if (!lastKnownPushToken()) {
            char token[33];
            // Fills 32 hex digits in four steps, at offsets 0, 8, 16 and 24. The size 9 covers
            // eight digits and a terminator, which the next step overwrites; the last terminator
            // lands at index 32, the end of the 33-byte buffer. Zero padding keeps the width, so
            // 31 gives 0000001f.
            for (int i = 0; i < 32; i += 8) std::snprintf(token + i, 9, "%08x", static_cast<unsigned>(Hexling::Core::Math::VuRandomizer::Next()));
            SetLastKnownPushToken(token);
        }
        VuLogger::Log(kCategory, "[DesktopNotificationBridge] A push notification token was received");
        // The token has a value here because the branch above stores one when none was held.
        // NotificationTools listens for this event and registers the token with the backend
        // client.
        Hexling::Core::VuEvents::DispatchEventWithNamedParameters("notificationTokenChanged", "token", *lastKnownPushToken());
    }
    if (callback) callback(permissionGranted && DoesDeviceSupportFeatures(features), std::nullopt);
}

INotificationBridge::Handle DesktopNotificationBridge::CreateNotification(std::int32_t id, const std::optional<std::string>& smallBodyText) {
    auto notification = std::make_shared<Notification>();
    notification->record.id = id;
    // SetLargeBodyText writes this same field, so a large text set later replaces the small one.
    notification->record.bodyText = smallBodyText;
    return notification;
}

void DesktopNotificationBridge::ScheduleFuture(const Handle& handle, double seconds) {
    auto* n = As<Notification>(handle);
    if (!n) return;
    // A negative time counts as due now, so the next Pump shows it.
    n->record.dueUtc = Hexling::Core::DateTime::UtcNow().AddSeconds(std::max(0.0, seconds));
    // Removing the old entry before the push keeps one scheduled entry per id: scheduling id 5 for
    // 60 s and then for 10 s leaves just the 10 s one. In the reverse order the new entry would be
    // erased too.
    CancelSpecificScheduledNotification(n->record.id);
    // Stores a copy, so changing the handle afterwards has no effect until it is scheduled again.
    scheduled.push_back(n->record);
}

void DesktopNotificationBridge::SetTitleText(const Handle& h, const std::optional<std::string>& t) { if (auto* n = As<Notification>(h)) n->record.title = t; }
void DesktopNotificationBridge::SetSubTitleText(const Handle& h, const std::optional<std::string>& t) { if (auto* n = As<Notification>(h)) n->record.subTitle = t; }
void DesktopNotificationBridge::SetLargeBodyText(const Handle& h, const std::optional<std::string>& t) { if (auto* n = As<Notification>(h)) n->record.bodyText = t; }
void DesktopNotificationBridge::SetIconImage(const Handle& h, const std::optional<std::string>& r) { if (auto* n = As<Notification>(h)) n->record.icon = r; }
void DesktopNotificationBridge::SetGroupingChannel(const Handle& h, const std::optional<std::string>& c) { if (auto* n = As<Notification>(h)) n->record.channel = c; }

void DesktopNotificationBridge::CancelAllScheduledNotifications() {
    scheduled.clear();
    // Counts the calls, including those that find nothing scheduled.
    ++cancelAllCount;
}

void DesktopNotificationBridge::CancelSpecificScheduledNotification(std::int32_t id) {
    std::erase_if(scheduled, [id](const RecordedNotification& n) { return n.id == id; });
}

void DesktopNotificationBridge::ClearSpecificShownNotification(std::int32_t id) {
    std::erase_if(shown, [id](const RecordedNotification& n) { return n.id == id; });
}

// Moves due entries to the shown list in the order they were scheduled, not by due time. An entry
// due exactly now is shown.
void DesktopNotificationBridge::Pump() {
    const auto now = Hexling::Core::DateTime::UtcNow();
    for (auto it = scheduled.begin(); it != scheduled.end();) {
        if (it->dueUtc > now) {
            ++it;
            continue;
        }
        it->shown = true;
        VuLogger::Log(kCategory, "[DesktopNotificationBridge] Notification: " + it->title.value_or("") + " - " + it->bodyText.value_or(""));
        // Copied before the erase, which destroys the entry; erase then returns the next position,
        // so the loop has no increment on this path.
        shown.push_back(*it);
        it = scheduled.erase(it);
    }
}

// Searches the scheduled list alone. The pointer leads into that list, so don't keep it across a
// schedule, cancel or Pump.
const RecordedNotification* DesktopNotificationBridge::Find(std::int32_t id) const {
    for (const auto& n : scheduled)
        if (n.id == id) return &n;
    return nullptr;
}

void DesktopNotificationBridge::SimulateTap(std::int32_t id) {
    const RecordedNotification* found = nullptr;
    // Runs to the end on purpose of order: when an id was shown more than once, the latest entry
    // is taken.
    for (const auto& n : shown)
        if (n.id == id) found = &n;
    // Falls back to a notification still waiting, so a tap can be simulated without pumping first;
    // an unknown id leaves the last event as it was.
    if (!found) found = Find(id);
    if (!found) return;
    m_lastEvent = NotificationEvent{found->id, found->channel, NotificationInteraction::click, NotificationKind::local,
                                    found->title, found->subTitle, found->bodyText, std::nullopt};
}

// ---- editor substitute ----
std::vector<NotificationFeature> EditorNotificationBridge::bridgeSupportedFeatures() const {
    // Without scheduleTime here, NotificationTools::ScheduleNotification refuses a delayed
    // notification in the editor and accepts one due now, provided the device list agrees.
    return {F::createNotification, F::titleText, F::smallBodyText, F::scheduleImmediate, F::findLastNotificationEvent};
}

// The notification is built directly as an event, so its fields already have the form a tap is
// reported in.
INotificationBridge::Handle EditorNotificationBridge::CreateNotification(std::int32_t id, const std::optional<std::string>& smallBodyText) {
    auto notification = std::make_shared<Notification>();
    notification->event.id = id;
    notification->event.bodyText = smallBodyText;
    return notification;
}

void EditorNotificationBridge::SetTitleText(const Handle& h, const std::optional<std::string>& t) { if (auto* n = As<Notification>(h)) n->event.title = t; }
void EditorNotificationBridge::SetGroupingChannel(const Handle& h, const std::optional<std::string>& c) { if (auto* n = As<Notification>(h)) n->event.channel = c; }

} // namespace Hexling::Unity::Notifications
