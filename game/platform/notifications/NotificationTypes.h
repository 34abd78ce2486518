/*
 * Shared vocabulary of the notification bridges: numbered features that a bridge may lack, the
 * event a tap produces, and the base of a notification under construction. A feature can be
 * reported as missing in two ways, through the exception or through a response callback with an
 * error text. The types hold data and do no device work themselves.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Hexling::Unity::Notifications {

// The values are explicit and grouped by range: 1001 to 1009 for content, 2001 to 2012 for
// delivery, 3001 to 3007 for finding, clearing and counting.
enum class NotificationFeature : std::int32_t {
    createNotification = 1, registerForPushNotifications = 2,
    titleText = 1001, subTitleText = 1002, smallBodyText = 1003, largeBodyText = 1004, iconImage = 1005, attachmentImage = 1006,
    badgeIndicator = 1007, badgeValue = 1008, notifySound = 1009,
    channelGrouping = 2001, provisioning = 2002, alert = 2003, scheduleImmediate = 2011, scheduleTime = 2012,
    findLastNotificationEvent = 3001, cancelScheduleAll = 3002, cancelScheduleSpecific = 3003, clearShownAll = 3004,
    clearShownSpecific = 3005, countScheduledNotifications = 3006, countShownNotifications = 3007,
};
const char* ToString(NotificationFeature feature);

enum class NotificationInteraction { invalid = 0, click = 1 };
enum class NotificationKind { local = 0, remote = 1 };

// One notification the player interacted with; the empty event means none.
struct NotificationEvent {
    std::int32_t id = 0;
    std::optional<std::string> channel;
    NotificationInteraction interaction = NotificationInteraction::invalid;
    NotificationKind kind = NotificationKind::local;
    std::optional<std::string> title, subTitle, bodyText;
    // No payload and a payload holding JSON null are different states, so the second makes the
    // event non-empty.
    std::optional<nlohmann::json> payload;
    bool operator==(const NotificationEvent&) const = default;
    // Compares every field with a default-built event, so id 0 alone does not mean empty: id 0
    // with a click is a real event. A changed default or an added field changes this test too.
    bool isEmpty() const { return *this == NotificationEvent{}; }
};

using NotificationFeatureResponse = std::function<void(bool successful, const std::optional<std::string>& error)>;

class FeatureNotSupportedException : public std::runtime_error {
public:
    // The base is built before the member, so the message is made from f and not from feature.
    explicit FeatureNotSupportedException(NotificationFeature f)
        : std::runtime_error(std::string("The notification feature \"") + ToString(f) + "\" isn't supported"), feature(f) {}
    NotificationFeature feature;
};

// A notification being built: each bridge has its own kind.
struct NotificationHandle {
    virtual ~NotificationHandle() = default;
};

} // namespace Hexling::Unity::Notifications
