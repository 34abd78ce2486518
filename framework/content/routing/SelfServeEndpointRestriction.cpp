/*
 * Tests whether an endpoint may be used and turns each condition back into JSON. The developer and
 * illegal kinds answer inside Validate, while the date kind first needs a time from
 * RequestCurrentTime, which takes it from the device clock, from the shared monitor's known time,
 * or from a listener that fires later. Passes then compares that time with the bounds. Date
 * restrictions share one monitor, so a time it already knows serves the later ones without another
 * request.
 */
#include "content/routing/SelfServeEndpointRestriction.h"

#include "core/base/HexlingConstants.h"
#include "core/time/UnityNistTimeSource.h"
#include "core/time/VuTimeMonitor.h"

namespace Pemble::Unity::Sideloading {

using Hexling::Core::DateTime;
using Hexling::Core::Time::VuTimeMonitor;

namespace {
// Returning a reference to the function's static lets the getter and the test setter work on the
// same slot, which is built on first use.
std::shared_ptr<VuTimeMonitor>& monitorSlot() {
    static std::shared_ptr<VuTimeMonitor> monitor;
    return monitor;
}

// A missing or null key means no bound on that side. A value that is not a string throws, and
// FromJson lets the exception through to its caller.
std::optional<DateTime> ReadDate(const nlohmann::json& json, const char* key) {
    auto found = json.find(key);
    if (found == json.end() || found->is_null()) return std::nullopt;
    if (!found->is_string()) throw std::invalid_argument(std::string("The restriction's \"") + key + "\" is not a date");
    return DateTime::Parse(found->get<std::string>());
}
}  // namespace

DateEndpointRestriction::DateEndpointRestriction(std::optional<DateTime> noEarlierThan, std::optional<DateTime> noLaterThan)
    : noEarlierThanDate(noEarlierThan), noLaterThanDate(noLaterThan) {
    kind = std::string(RESTRICTION_KIND);
}

std::unique_ptr<DateEndpointRestriction> DateEndpointRestriction::FromJson(const nlohmann::json& json) {
    auto restriction = std::make_unique<DateEndpointRestriction>(ReadDate(json, "noEarlierThan"), ReadDate(json, "noLaterThan"));
    auto managed = json.find("useManagedTime");
    if (managed != json.end() && managed->is_boolean()) restriction->useManagedTime = managed->get<bool>();
    return restriction;
}

bool DateEndpointRestriction::Passes(const DateTime& now) const {
    // Zero ticks stand for "no time could be obtained", so the check fails even when neither bound
    // is set.
    if (now.Ticks() == 0) return false;
    const std::int64_t ticks = now.ToUniversalTime().Ticks();
    // With bounds at ticks 100 and 200, 100 and 200 pass while 99 and 201 fail.
    if (noEarlierThanDate && ticks < noEarlierThanDate->Ticks()) return false;
    if (noLaterThanDate && ticks > noLaterThanDate->Ticks()) return false;
    return true;
}

void DateEndpointRestriction::Validate(RestrictionCallback callback) {
    // The lambda keeps a plain this, so the restriction must stay alive until the time arrives.
    RequestCurrentTime([this, callback = std::move(callback)](DateTime now) {
        if (callback) callback(Passes(now));
    });
}

std::shared_ptr<VuTimeMonitor> DateEndpointRestriction::managedTimeMonitor() {
    auto& monitor = monitorSlot();
    if (!monitor) monitor = VuTimeMonitor::Create(std::make_shared<Hexling::Unity::UnityNistTimeSource>());
    return monitor;
}

void DateEndpointRestriction::SetManagedTimeMonitorForTests(std::shared_ptr<VuTimeMonitor> monitor) {
    monitorSlot() = std::move(monitor);
}

void DateEndpointRestriction::RequestCurrentTime(std::function<void(DateTime)> answer) {
    if (!useManagedTime) {
        answer(DateTime::UtcNow());
        return;
    }
    auto monitor = managedTimeMonitor();
    if (monitor->isCurrentTimeKnown()) {
        answer(monitor->currentTime().ToUniversalTime());
        return;
    }
    struct Subscription {
        std::optional<VuTimeMonitor::ListenerId> id;
        bool answered = false;
    };
    // The listener needs its own id to unsubscribe, but the id exists only after the add call
    // returns, so both sides share this record.
    auto subscription = std::make_shared<Subscription>();
    // A weak pointer keeps the listener, which the monitor holds, from keeping the monitor alive
    // in turn.
    std::weak_ptr<VuTimeMonitor> weak = monitor;
    subscription->id = monitor->AddReceivedTimeListener([weak, subscription, answer](DateTime received) {
        if (subscription->answered) return;
        subscription->answered = true;
        if (auto live = weak.lock(); live && subscription->id) live->RemoveReceivedTimeListener(*subscription->id);
        // Zero is handed on unconverted so that Passes still recognises it.
        answer(received.Ticks() == 0 ? received : received.ToUniversalTime());
    });
    // Asked for only after the listener is in place, so an immediate answer is not missed.
    monitor->RequestCurrentTime();
}

nlohmann::json DateEndpointRestriction::ToJson() const {
    nlohmann::json json = nlohmann::json::object();
    json["kind"] = kind;
    json["noEarlierThan"] = noEarlierThanDate ? nlohmann::json(noEarlierThanDate->ToString()) : nlohmann::json(nullptr);
    json["noLaterThan"] = noLaterThanDate ? nlohmann::json(noLaterThanDate->ToString()) : nlohmann::json(nullptr);
    json["useManagedTime"] = useManagedTime;
    return json;
}

IsDeveloperEndpointRestriction::IsDeveloperEndpointRestriction(bool desired) : desiredStatus(desired) {
    kind = std::string(RESTRICTION_KIND);
}

void IsDeveloperEndpointRestriction::Validate(RestrictionCallback callback) {
    const bool isDeveloper = !Hexling::Core::HexlingConstants::isProductionBuild.load();
    if (callback) callback(desiredStatus == isDeveloper);
}

nlohmann::json IsDeveloperEndpointRestriction::ToJson() const {
    return nlohmann::json{{"kind", kind}, {"isDeveloper", desiredStatus}};
}

void IllegalEndpointRestriction::Validate(RestrictionCallback callback) {
    if (callback) callback(false);
}

nlohmann::json IllegalEndpointRestriction::ToJson() const { return nlohmann::json{{"kind", kind}}; }

}  // namespace Pemble::Unity::Sideloading
