#include "platform/device/Haptics.h"

#include <cstdio>

#include "core/base/HashedString.h"
#include "core/base/VuLogger.h"
#include "persistence/tables/VuPlayerPrefsPersistentTable.h"
#include "profile/PlayerInfo.h"

namespace Zeph {

namespace {
constexpr const char* kHapticsEnabled = "hapticsEnabled";
}

std::string VuDevice::EscapeUriString(const std::string& text) {
    static const std::string kKept = "-_.~!*'();:@&=+$,/?#[]";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || kKept.find(static_cast<char>(c)) != std::string::npos) {
            out.push_back(static_cast<char>(c));
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}

std::string VuDevice::BuildMailto(const std::string& recipient, const std::string& subject, const std::string& bodyText) {
    std::string link = "mailto:" + recipient;
    if (!subject.empty()) link += "?subject=" + EscapeUriString(subject);
    if (!bodyText.empty()) link += std::string(subject.empty() ? "?" : "&") + "body=" + EscapeUriString(bodyText);
    return link;
}

void VuDevice::SendEmailAsMailto(const std::string& recipient, const std::string& subject, const std::string& bodyText, const std::string&) {
    const auto link = BuildMailto(recipient, subject, bodyText);
    if (openURL) openURL(link);
}

void VuDevice::NativeSendEmail(const std::string& recipient, const std::string& subject, const std::string& bodyText,
                               const std::string& attachmentPath) {
    // Desktop builds have no mail plug-in: the mail link is the platform's mail hand-over.
    SendEmailAsMailto(recipient, subject, bodyText, attachmentPath);
}

void VuAndroidVibrator::Vibrate(long milliseconds) {
    lastVibrationMilliseconds = milliseconds;
    ++vibrationCount;
}

bool Haptics::isEnabled() {
    auto profile = PlayerInfo::Get();
    if (!profile || !profile->settingsController.localSettings) return true;
    return profile->settingsController.localSettings->GetBool(Hexling::Core::HashedString(kHapticsEnabled), true);
}

void Haptics::setEnabled(bool enabled) {
    auto profile = PlayerInfo::Get();
    if (profile && profile->settingsController.localSettings)
        profile->settingsController.localSettings->SetBool(Hexling::Core::HashedString(kHapticsEnabled), enabled);
}

void Haptics::Tap(int strength) {
    if (!isEnabled()) return;
    VuAndroidVibrator::Vibrate(strength == 0 ? 3 : strength == 1 ? 6 : 10);
}

void Haptics::SelectionChanged() {
    if (!isEnabled()) return;
    VuAndroidVibrator::Vibrate(1);
}

} // namespace Zeph
