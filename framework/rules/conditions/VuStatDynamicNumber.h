#pragma once

// VuStatDynamicNumber (type 1): the sum of one or more stats in one stat session.
// Targets: "kills" (a private session "action-listener-<guid>" begun now and ended on
// disposal, so it counts only what happens from now on), "kills,wins@lifetime" (the running
// totals of an existing session, kept on disposal), or the event-string form
// "kills?session=s&endSessionOnDispose=true&isSessionPersistent=false&statWhitelist=a,b".
// Main thread. Trap: "STAT_CHANGED_EVENT" names no session, so a change of a tracked stat in
// any session recomputes the sum (subscribers hear only real changes).

#include <string>
#include <vector>

#include "rules/conditions/VuDynamicNumber.h"

namespace Pemble::Core {

class VuStatDynamicNumber : public VuDynamicNumber {
public:
    static constexpr const char* ARG_STAT_SESSION = "session";
    static constexpr const char* ARG_END_SESSION_ON_DISPOSE = "endSessionOnDispose";
    static constexpr const char* ARG_IS_SESSION_PERSISTENT = "isSessionPersistent";
    static constexpr const char* ARG_SESSION_STAT_WHITELIST = "statWhitelist";

    struct ParsedTarget {
        std::string stat;
        std::string session;
        bool endSessionOnDispose = false;
        bool isSessionPersistent = false;
        std::vector<std::string> statWhitelist;
    };

    std::int32_t numberType() const override { return 1; }
    void Initialize(const std::string& target) override;
    void Dispose() override;

    const std::string& statSession() const { return m_statSession; }
    const std::vector<std::string>& trackingStats() const { return m_trackingStats; }

    static ParsedTarget ParseTarget(const std::string& target);              // with a fresh private session name
    static void Parse(const std::string& target, std::string& stat, std::string& session);

private:
    double Sum() const;

    std::vector<std::string> m_trackingStats;
    bool m_endStatSessionOnDispose = false;
    std::string m_statSession;
};

}  // namespace Pemble::Core
