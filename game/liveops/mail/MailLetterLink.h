#pragma once
// MailLetterLink: one button of a letter. Its address is a web address (`kind`
// "Web" or "Legacy") or an event text that the inbox dispatches through the event
// gate (`kind` "Event"); the inbox shows it only on the platforms it lists.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/base/HashedString.h"
#include "core/json/JsonRecord.h"

namespace Hexling::Unity::LiveOps {

struct MailLetterLink {
    static const Hexling::Core::HashedString& WILD_CARD_PLATFORM();   // "*"

    std::string url;
    std::string kind;
    std::optional<std::vector<Hexling::Core::HashedString>> supportedPlatforms;   // none: every platform
    std::optional<std::string> titleKey;                                          // localization key of the button

    // True with no list, or when an entry is the platform or "*"; an empty list supports nothing.
    bool IsPlatformSupported(const Hexling::Core::HashedString& platform) const;
};
ZEPH_JSON_RECORD(MailLetterLink, url, kind, supportedPlatforms, titleKey)

// What pressing a link may do: open a web address (http or https only), or dispatch an
// event that the event gate allows. Anything else is refused and logged.
class MailLinkActions {
public:
    enum class Outcome { OpenedWebAddress, DispatchedEvent, Refused };
    // `openUrl` receives only web addresses; the event gate decides on events.
    static Outcome Perform(const MailLetterLink& link, const std::function<void(const std::string&)>& openUrl);
    static bool IsWebAddress(std::string_view url);   // "http://" or "https://" with a host
};

}  // namespace Hexling::Unity::LiveOps
