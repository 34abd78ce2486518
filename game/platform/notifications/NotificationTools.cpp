/*
 * Plans the game's local notifications and reports the player's taps on them. A refresh cancels
 * what is scheduled and rebuilds it from the player's settings, energy and season end; each kind
 * gets its translated texts, is moved out of the night hours and goes to the active bridge.
 * Loading checks for a tap that launched the app and starts listening for push tokens; from then
 * on, gaining focus checks for a tap and refreshes. Without a bridge, taps and scheduling are
 * skipped.
 */
#include "platform/notifications/NotificationTools.h"

#include <algorithm>
#include <cmath>

#include "backend/client/VuPlayFabClient.h"
#include "core/base/HashedString.h"
#include "core/base/HexlingConstants.h"
#include "core/base/VuLogger.h"
#include "core/events/VuEvents.h"
#include "core/localization/ILocalizer.h"
#include "core/text/VuTextTools.h"
#include "profile/PlayerInfo.h"
#include "rules/tuning/VuStaticVariables.h"

namespace Zeph {

using Hexling::Core::DateTime;
using Hexling::Core::TimeSpan;
using Hexling::Core::VuLogger;
using Hexling::Unity::Notifications::NotificationFeature;
using Hexling::Unity::Notifications::VuNotificationUtility;

namespace {
constexpr const char* kCategory = "Notifications";
// The id is a hash of the name, so it stays the same as long as the name does, and the cast to a
// signed type can make it negative. Renaming a kind changes its id.
std::int32_t IdOf(const char* name) { return static_cast<std::int32_t>(Hexling::Core::HashedString::StringToUInt(name)); }

// Without a localizer the key itself becomes the text, so a notification is still scheduled, with
// its raw key showing.
std::string Translate(const std::string& key, const Hexling::Core::Localization::ILocalizer::Numbers& numbers = {}) {
    auto localizer = Hexling::Core::VuTextTools::localizer;
    if (!localizer) return key;
    return numbers.empty() ? localizer->Translate(key) : localizer->Translate(key, {}, numbers);
}

// NaN stands for no value, whether the tuning is absent or returns NaN itself. A tuned 0 is kept
// and does not turn into the fallback.
double TuningDouble(const char* key, double fallback) {
    auto tuning = Pemble::Core::VuStaticVariables::instance();
    const double value = tuning ? tuning->GetDouble(key) : std::nan("");
    return std::isnan(value) ? fallback : value;
}
int TuningInt(const char* key, int fallback) {
    auto tuning = Pemble::Core::VuStaticVariables::instance();
    int value = fallback;
    if (tuning) tuning->TryGetInt(key, value, fallback);
    return value;
}
// The kind names the text keys: come_back leads to notification_come_back_title, _subtitle and
// _message. The night-hours shift is applied here, so a direct call to ScheduleNotification goes
// without it.
void ScheduleKind(const char* kind, std::int32_t id, TimeSpan delay, const Hexling::Core::Localization::ILocalizer::Numbers& numbers = {}) {
    const std::string prefix = std::string("notification_") + kind;
    NotificationTools::ScheduleNotification(id, Translate(prefix + "_title", numbers), Translate(prefix + "_subtitle", numbers),
                                            Translate(prefix + "_message", numbers), NotificationTools::DelayMessage(delay));
}
} // namespace

// IntIDToString searches this list to turn an id back into its name. A new kind has to be added
// here too, or its logs and tap events show the bare number.
const std::array<const char*, 4> NotificationTools::NOTIFICATION_IDS = {"energy_refilled", "come_back", "seriously_come_back", "pvp_season_ended"};
const std::int32_t NotificationTools::ENERGY_REFILLED_ID = IdOf("energy_refilled");
const std::int32_t NotificationTools::COME_BACK_ID = IdOf("come_back");
const std::int32_t NotificationTools::SERIOUSLY_COME_BACK_ID = IdOf("seriously_come_back");
const std::int32_t NotificationTools::PVP_SEASON_ENDED = IdOf("pvp_season_ended");

// While nothing is installed, RefreshEnergyNotifications schedules nothing.
Hexling::Core::Seam<const INotificationEnergy>& NotificationTools::energy() {
    static Hexling::Core::Seam<const INotificationEnergy> seam;
    return seam;
}

Engine::Routine NotificationTools::LoadModule(Hexling::Core::LoadModuleContext& context) {
    // The bridge has to be attached by now. Otherwise the check returns early, and a tap the
    // bridge still holds is reported at a later focus as one that did not launch the app.
    CheckForNotificationInteraction(true);
    m_saveSeam = ProfileSeams::saveFollowUps().Install(*this);
    Hexling::Core::VuEvents::RegisterEventListener("notificationTokenChanged", *this, [](Hexling::Core::EventParamsInfo info) {
        const auto token = info.GetParameter("token", "");
        if (!token.empty()) RegisterPushToken(token);
    });
    // Opens OnApplicationFocus; a focus change before this point is ignored, so it cannot claim
    // the launching tap first.
    m_loaded = true;
    context.isSuccessful = true;
    co_return;
}

void NotificationTools::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus || !m_loaded) return;
    CheckForNotificationInteraction(false);
    RefreshLocalNotifications();
}

// Without a logged-in client nothing is sent from here and the call just logs. The outcome of the
// registration is ignored.
void NotificationTools::RegisterPushToken(const std::string& token) {
    auto client = Hexling::Unity::VuPlayFabClient::last();
    if (!client || !client->isLoggedIn()) {
        VuLogger::Log(kCategory, "[NotificationTools] A push token is held; it is registered at the next login");
        return;
    }
    Hexling::Core::VuPlainModuleBase::StartCoroutine(client->RegisterForPushNotificationsAsync(token, [](const auto&) {}));
}

void NotificationTools::OnDestroy() {
    // The save hook and the event listener both refer to this object, so they are released before
    // the base class tears it down.
    m_saveSeam = {};
    Hexling::Core::VuEvents::RemoveListener(*this);
    VuBehaviourSingletonModule::OnDestroy();
}

void NotificationTools::RefreshLocalNotifications() {
    if (!VuNotificationUtility::doesHavePermissions()) return;
    // Everything is cancelled before the settings are read, so a kind the player has since
    // switched off disappears and the others are rebuilt with fresh times. The bridge is not null
    // here, as doesHavePermissions is false without one.
    VuNotificationUtility::bridge()->CancelAllScheduledNotifications();
    if (PlayerInfo::GetPlayerPrefNotificationSetting("energyNotificationEnabled")) RefreshEnergyNotifications();
    if (PlayerInfo::GetPlayerPrefNotificationSetting("eventsNotificationEnabled")) RefreshPVPNotifications();
    // Both reminders hang on the mailbox setting. Their countdown restarts at each refresh, so
    // with the defaults they come 3 and 7 days after the latest one, and a player who keeps
    // returning sooner does not see them.
    if (PlayerInfo::GetPlayerPrefNotificationSetting("mailboxNotificationEnabled")) {
        ScheduleKind("come_back", COME_BACK_ID, TimeSpan::FromDays(TuningDouble("comeBackNotificationDays", 3)));
        ScheduleKind("seriously_come_back", SERIOUSLY_COME_BACK_ID, TimeSpan::FromDays(TuningDouble("seriouslyComeBackNotificationDays", 7)));
    }
}

// One notification covers energy and tickets, timed by the later refill. Say 60 energy is missing
// with a minimum of 30 and 3 h to go, while 3 tickets are missing with a minimum of 4: tickets
// don't count, and the notification is due in 3 h 2 min. If both count, with 3 h and 5 h to go, it
// is due in 5 h 2 min.
void NotificationTools::RefreshEnergyNotifications() {
    const auto* e = energy().get();
    if (!e) return;
    TimeSpan wait;
    if (e->currentEnergy() < e->maxEnergy() && e->maxEnergy() - e->currentEnergy() >= TuningInt("minConsumedEnergyForNotification", 0))
        wait = e->timeUntilEnergyRefilled();
    if (e->currentPVPEnergy() < e->maxPVPEnergy() && e->maxPVPEnergy() - e->currentPVPEnergy() >= TuningInt("minConsumedTicketsForNotification", 0))
        wait = std::max(wait, e->timeUntilPVPEnergyRefilled());
    // Zero means that neither refill counts. The test has to come before the two minutes are
    // added, or a full player would be notified as well.
    if (wait.Ticks() == 0) return;
    ScheduleKind("energy_refilled", ENERGY_REFILLED_ID, wait + TimeSpan::FromMinutes(2),
                 {{"currentEnergy", e->currentEnergy()}, {"maxEnergy", e->maxEnergy()},
                  {"currentTickets", e->currentPVPEnergy()}, {"maxTickets", e->maxPVPEnergy()}});
}

void NotificationTools::RefreshPVPNotifications() {
    const auto end = lastKnownServerEndTime();
    const auto minimum = lastKnownPVPMinimumVersion();
    const auto now = DateTime::Now();
    // A season that has already ended schedules nothing. With no client at hand the ban is unknown
    // and does not block the notification.
    if (end > now) {
        auto client = Hexling::Unity::VuPlayFabClient::last();
        if (client && client->isBanned) {
            VuLogger::LogWarning("Unable to schedule EOS notification because the user is banned from online services");
        } else if (Hexling::Core::HexlingConstants::gameVersion() >= minimum) {
            // The tuned minutes are added to the time left: 5 h to go and a value of 10 give 5 h
            // 10 min, before the night-hours shift.
            ScheduleKind("pvp_season_ended", PVP_SEASON_ENDED, (end - now) + TimeSpan::FromMinutes(TuningDouble("seasonEndNotificationDelayMinutes", 0)));
        } else {
            VuLogger::LogWarning("Unable to schedule EOS notification because the app isn't high enough version to participate in PVP");
        }
    }
    VuLogger::Debug("[RefreshPVPNotifications] The season ends at " + end.ToString() + ", the minimum version is " + minimum.ToString());
}

// True means that the bridge took the calls without throwing, not that the player will see the
// notification. A missing bridge, a missing feature or an exception gives false.
bool NotificationTools::ScheduleNotification(std::int32_t id, const std::string& title, const std::string& subtitle, const std::string& body,
                                             TimeSpan delay) {
    auto* bridge = VuNotificationUtility::bridge();
    if (!bridge) return false;
    // The delay decides which feature is needed: zero or less asks for scheduleImmediate, anything
    // longer for scheduleTime. A bridge may offer one without the other, as the editor's does.
    const bool now = delay.Ticks() <= 0;
    const auto needed = now ? NotificationFeature::scheduleImmediate : NotificationFeature::scheduleTime;
    if (!bridge->DoesDeviceSupportFeatures({NotificationFeature::createNotification, needed})) {
        VuLogger::LogWarning(kCategory, std::string("[NotificationTools] The notification bridge cannot ") +
                                            (now ? "show notifications now" : "schedule notifications for later") + "; notification " +
                                            IntIDToString(id).value_or(std::to_string(id)) + " is not scheduled");
        return false;
    }
    try {
        auto notification = bridge->CreateNotification(id, body);
        bridge->SetIconImage(notification, std::string("notification_icon"));
        // Title and subtitle go together on the titleText feature; a device without it gets the
        // body and the icon.
        if (areRichNotificationsSupported()) {
            bridge->SetTitleText(notification, title);
            bridge->SetSubTitleText(notification, subtitle);
        }
        if (now) bridge->ScheduleImmediate(notification);
        else bridge->ScheduleFuture(notification, delay.TotalSeconds());
        return true;
    } catch (const std::exception& e) {
        VuLogger::LogException(e);
        return false;
    }
}

// Keeps notifications out of the hours from 22:00 up to 08:00. At 21:30 a delay of 1 h asks for
// 22:30, which moves to 08:00 the next day, so 10 h 30 min is returned; a request for 02:15 moves
// to 08:00 the same day. 21:59 and 08:00 stay as they are.
TimeSpan NotificationTools::DelayMessage(TimeSpan delay) {
    if (delay.Ticks() < 0) delay = TimeSpan();   // a due time in the past is due now
    const auto requested = DateTime::Now() + delay;
    auto target = requested;
    if (target.Hour() >= 22) target = target.Date().AddDays(1).AddHours(8);
    else if (target.Hour() < 8) target = target.Date().AddHours(8);
    if (target != requested)
        VuLogger::Log("Notification was scheduled for " + requested.ToString() + " but has been delayed to " + target.ToString());
    else
        VuLogger::Log("Notification scheduled for " + requested.ToString());
    // The clock is read again, so the result can be slightly shorter than asked. For a delay of
    // zero by day it is zero or just below, which ScheduleNotification treats as due now; by night
    // it becomes a real wait.
    return target - DateTime::Now();
}

// A hash cannot be reversed, so the known names are hashed again and compared. An id from
// elsewhere gives none.
std::optional<std::string> NotificationTools::IntIDToString(std::int32_t id) {
    for (const char* name : NOTIFICATION_IDS)
        if (IdOf(name) == id) return std::string(name);
    return std::nullopt;
}

void NotificationTools::CheckForNotificationInteraction(bool didLaunchApp) {
    auto* bridge = VuNotificationUtility::bridge();
    if (!bridge || !bridge->DoesDeviceSupportFeatures({NotificationFeature::findLastNotificationEvent})) return;
    const auto event = bridge->FindLastNotificationEvent();
    if (event.isEmpty()) return;
    std::optional<std::string> idText = IntIDToString(event.id);
    if (event.payload && event.payload->is_object() && event.payload->contains("id")) {
        const auto& id = (*event.payload)["id"];
        // An id in the payload takes precedence over the name found from the number. One that is
        // not text is written as JSON, so the number 7 becomes "7".
        idText = id.is_string() ? id.get<std::string>() : id.dump();
    }
    VuLogger::Log(kCategory, "User interacted with notification: " + std::to_string(static_cast<int>(event.kind)) + ", " + event.title.value_or("") +
                                 ", " + event.subTitle.value_or("") + ", " + event.bodyText.value_or("") + "\nPayload: ");
    // The id sent is the payload's, else the known name, else the number in decimal, so listeners
    // always get some text.
    Hexling::Core::VuEvents::DispatchEventWithNamedParameters(EVENT_USER_CLICKED_NOTIFICATION, PARAM_NOTIFICATION_DATA, event,
                                                              PARAM_NOTIFICATION_ID, idText.value_or(std::to_string(event.id)),
                                                              PARAM_LAUNCHED_APP, didLaunchApp, PARAM_NOTIFICATION_KIND,
                                                              static_cast<int>(event.kind));
    // Forgets the tap once it is reported; otherwise the next focus would find it again and send
    // the event a second time.
    bridge->ClearNotificationEvents();
}

// Without a profile this is a default DateTime, and RefreshPVPNotifications schedules nothing
// unless the date lies after now.
DateTime NotificationTools::lastKnownServerEndTime() {
    auto profile = PlayerInfo::Get();
    return profile ? profile->lastKnownPVPSeasonEndDate : DateTime();
}

Hexling::Core::Version NotificationTools::lastKnownPVPMinimumVersion() {
    auto profile = PlayerInfo::Get();
    return profile ? profile->lastKnownPVPMinimumVersion : Hexling::Core::Version(0u);
}

bool NotificationTools::areRichNotificationsSupported() {
    auto* bridge = VuNotificationUtility::bridge();
    return bridge && bridge->DoesDeviceSupportFeatures({NotificationFeature::titleText});
}

} // namespace Zeph
