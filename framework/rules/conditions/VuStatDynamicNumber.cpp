/*
 * Keeps a number equal to the sum of some stats within one session. ParseTarget turns the target
 * text into stats, session name and options; Initialize opens the session if needed, takes a first
 * sum and then listens for stat changes, recomputing through Sum. Dispose ends the session only
 * when the parsed target asked for it.
 */
#include "rules/conditions/VuStatDynamicNumber.h"

#include <algorithm>

#include "core/events/EventParamsInfo.h"
#include "core/events/VuEvents.h"
#include "core/text/TextSplit.h"
#include "rules/stats/VuStatManager.h"
#include "rules/tuning/VuInvariantNumber.h"

namespace Pemble::Core {

using Hexling::Core::EventParamsInfo;
using Hexling::Core::VuEvents;

namespace {

// Absent, empty or unparsable text gives the fallback, so a misspelt flag behaves like a missing
// one.
bool NamedBool(const EventParamsInfo& info, const char* name, bool fallback) {
    const auto text = info.GetParameter<std::string>(name, std::string());
    if (text.empty()) return fallback;
    return VuInvariantNumber::ParseBool(text).value_or(fallback);
}

}  // namespace

VuStatDynamicNumber::ParsedTarget VuStatDynamicNumber::ParseTarget(const std::string& target) {
    ParsedTarget parsed;
    parsed.stat = target;
    parsed.session = "action-listener-" + Hexling::Core::Guid::NewGuid().ToString();
    // This form is tested before the '@' form, so an '@' in such a target is not treated as a
    // separator. Without a session argument the generated name from above stays in use.
    if (target.find('?') != std::string::npos) {
        const EventParamsInfo info = EventParamsInfo::ParseEventString(target);
        parsed.stat = target.substr(0, target.find('?'));
        parsed.session = info.GetParameter<std::string>(ARG_STAT_SESSION, parsed.session);
        parsed.endSessionOnDispose = NamedBool(info, ARG_END_SESSION_ON_DISPOSE, false);
        parsed.isSessionPersistent = NamedBool(info, ARG_IS_SESSION_PERSISTENT, false);
        if (const auto* whitelist = info.Get(ARG_SESSION_STAT_WHITELIST))
            parsed.statWhitelist = Hexling::Core::SplitText(whitelist->ToString(), ",");
        return parsed;
    }
    const std::size_t at = target.find('@');
    if (at != std::string::npos) {
        parsed.stat = target.substr(0, at);
        parsed.session = target.substr(at + 1);
    } else {
        // Only a bare stat list reaches this branch, where the generated session belongs to this
        // number alone.
        parsed.endSessionOnDispose = true;
    }
    return parsed;
}

// Each call parses afresh, so two calls with the same bare target return different session names.
void VuStatDynamicNumber::Parse(const std::string& target, std::string& stat, std::string& session) {
    const ParsedTarget parsed = ParseTarget(target);
    stat = parsed.stat;
    session = parsed.session;
}

void VuStatDynamicNumber::Initialize(const std::string& target) {
    VuDynamicNumber::Initialize(target);
    const ParsedTarget parsed = ParseTarget(target);
    m_statSession = parsed.session;
    m_endStatSessionOnDispose = parsed.endSessionOnDispose;

    const auto manager = VuStatManager::GetOrConstruct();
    if (!manager->DoesSessionExist(m_statSession)) manager->BeginSession(m_statSession, parsed.isSessionPersistent);
    // A whitelist is applied even to a session that already existed; an empty one leaves the
    // session's whitelist untouched.
    if (!parsed.statWhitelist.empty()) manager->SetSessionStatWhitelist(m_statSession, parsed.statWhitelist);
    m_trackingStats = Hexling::Core::SplitText(parsed.stat, ",");
    // The first sum is the starting point, not a change. With 3 kills and 2 wins in the session,
    // "kills,wins@lifetime" starts at 5.
    SetValueWithoutNotification(Sum());

    VuEvents::RegisterEventListener(VuStatManager::STAT_CHANGED_EVENT, *this,
                                    Hexling::Core::EventWithMessage([this](EventParamsInfo info) {
                                        const std::string stat = info.GetParameter<std::string>(0, std::string());
                                        if (std::find(m_trackingStats.begin(), m_trackingStats.end(), stat) != m_trackingStats.end())
                                            SetValue(Sum());
                                    }));
}

double VuStatDynamicNumber::Sum() const {
    const auto manager = VuStatManager::instance();
    // Without a manager the current value is returned, so a late recompute does not drop the
    // number to 0. A stat listed twice is added twice.
    if (!manager) return value();
    double sum = 0.0;
    for (const std::string& stat : m_trackingStats) sum += manager->GetStat(m_statSession, stat, 0.0);
    return sum;
}

void VuStatDynamicNumber::Dispose() {
    VuDynamicNumber::Dispose();
    if (m_endStatSessionOnDispose)
        if (const auto manager = VuStatManager::instance()) manager->EndSession(m_statSession);
}

}  // namespace Pemble::Core
