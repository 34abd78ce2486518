/*
 * Keeps one record for the whole process, which Compose fills before it opens a mail composer and
 * the accessors read back.
 */
#include "backend/ui/SupportMailComposer.h"

#include <unistd.h>

#include "core/base/VuLogger.h"
#include "platform/device/Haptics.h"
#include "ui/manager/VuUIActions.h"

namespace Zeph {

namespace {
struct Record {
    std::optional<SupportMail> last;
    int count = 0;
};
Record& Recorded() {
    static Record record;
    return record;
}
} // namespace

void SupportMailComposer::Compose(const SupportMail& mail) {
    auto& record = Recorded();
    record.last = mail;
    ++record.count;
    if (VuDevice::openURL) {
        VuDevice::NativeSendEmail(mail.recipient, mail.subject, mail.body, mail.attachmentPath);
    } else {
        Pemble::Unity::UI::VuDeviceLinks::OpenURL(VuDevice::BuildMailto(mail.recipient, mail.subject, mail.body));
    }
    Hexling::Core::VuLogger::Log("PlayFab", "[SupportMailComposer] Handed the support mail to the mail composer");
}

// Refers to the shared record itself, so the next Compose or Reset changes what the caller sees;
// copy it to keep it.
const std::optional<SupportMail>& SupportMailComposer::lastMail() { return Recorded().last; }
int SupportMailComposer::composedCount() { return Recorded().count; }
void SupportMailComposer::Reset() { Recorded() = {}; }

long SupportMailComposer::DeviceMemoryMB() {
#if defined(_SC_PHYS_PAGES) && defined(_SC_PAGE_SIZE)
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGE_SIZE);
    // Widened before multiplying because long can be 32 bits: 2,000,000 pages of 4096 bytes are
    // 8,192,000,000 bytes, which gives 7812 MB after rounding down.
    if (pages > 0 && pageSize > 0) return static_cast<long>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
#endif
    return 0;
}

} // namespace Zeph
