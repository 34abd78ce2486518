#pragma once
// SupportMailComposer: hands a support mail to the device's mail composer.
// Every mail is recorded (the last one and a count, for the developer tools and
// tests), then opened: through the device's native composer when the platform
// installed its link opener, else as a mailto link through the UI's link
// opener. A mail link cannot carry the attachment; the file stays in the
// persistent-data folder for the player to attach. Main thread.
#include <optional>
#include <string>

namespace Zeph {

struct SupportMail {
    std::string recipient;
    std::string subject;
    std::string body;
    std::string attachmentPath;
};

class SupportMailComposer {
public:
    static void Compose(const SupportMail& mail);               // records it, then opens the composer
    static const std::optional<SupportMail>& lastMail();
    static int composedCount();
    static void Reset();                                        // forgets what was recorded
    static long DeviceMemoryMB();                               // the system memory in megabytes; 0 when unknown
};

} // namespace Zeph
