/*
 * Decides whether a link applies to a platform and what pressing it does. Perform sends event
 * links to the event gate and checks other links with IsWebAddress before handing them to the
 * opener.
 */
#include "liveops/mail/MailLetterLink.h"

#include <algorithm>
#include <cctype>

#include "core/base/VuLogger.h"
#include "core/events/VuEventGate.h"

namespace Hexling::Unity::LiveOps {

using Hexling::Core::HashedString;

const HashedString& MailLetterLink::WILD_CARD_PLATFORM() {
    // Built on first use, so other static objects can call this during startup whatever the
    // initialisation order.
    static const HashedString wildCard("*");
    return wildCard;
}

bool MailLetterLink::IsPlatformSupported(const HashedString& platform) const {
    if (!supportedPlatforms) return true;
    return std::any_of(supportedPlatforms->begin(), supportedPlatforms->end(),
                       [&](const HashedString& entry) { return entry == platform || entry == WILD_CARD_PLATFORM(); });
}

bool MailLinkActions::IsWebAddress(std::string_view url) {
    std::string lower(url.substr(0, std::min<std::size_t>(url.size(), 8)));
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::size_t hostStart = 0;
    if (lower.rfind("https://", 0) == 0) hostStart = 8;
    else if (lower.rfind("http://", 0) == 0) hostStart = 7;
    else return false;
    if (url.size() <= hostStart) return false;
    const char first = url[hostStart];
    if (first == '/' || first == '?' || first == '#' || first == '@') return false;
    return std::none_of(url.begin(), url.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7F; });
}

MailLinkActions::Outcome MailLinkActions::Perform(const MailLetterLink& link, const std::function<void(const std::string&)>& openUrl) {
    // An event link never falls through to the web check, even if its text is a web address.
    if (link.kind == "Event") {
        if (Hexling::Core::VuEventGate::DispatchFromData(link.url, "MailLetterLink")) return Outcome::DispatchedEvent;
        return Outcome::Refused;
    }
    if (IsWebAddress(link.url)) {
        if (openUrl) openUrl(link.url);
        return Outcome::OpenedWebAddress;
    }
    Hexling::Core::VuLogger::LogWarning("LiveOps", "[MailLetterLink] Refused a link that is neither a web address nor an allowed event");
    return Outcome::Refused;
}

}  // namespace Hexling::Unity::LiveOps
