/*
 * Routes mail, device calls and vibrations to whichever platform plug-in is present. Mail tries
 * the Android bridge, then iOS, and at last a mailto link given to the openURL hook. The iOS calls
 * share two lookups, one that throws on other platforms and one that quietly gives nothing.
 * Haptics checks the player's local setting before each vibration and then passes a duration to
 * the vibrator class, which records it.
 */
#include "platform/device/Haptics.h"

#include <cstdio>

#include "core/base/HashedString.h"
#include "core/base/VuLogger.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileUtil.h"
#include "persistence/tables/VuPlayerPrefsPersistentTable.h"
#include "profile/PlayerInfo.h"

namespace Zeph {

namespace {
// The reader and the writer of the setting share this key; with another text, stored choices would
// no longer be found and the default of true would apply.
constexpr const char* kHapticsEnabled = "hapticsEnabled";
constexpr std::size_t kMaxAttachmentBytes = 8u * 1024u * 1024u;   // the log and save files a support mail carries
}

std::string VuDevice::EscapeUriString(const std::string& text) {
    static const std::string kKept = "-_.~!*'();:@&=+$,/?#[]";
    std::string out;
    // The unsigned type matters: std::isalnum is undefined for negative values, which bytes above
    // 127 could give as plain char.
    for (unsigned char c : text) {
        if (std::isalnum(c) || kKept.find(static_cast<char>(c)) != std::string::npos) {
            out.push_back(static_cast<char>(c));
        } else {
            // Room for the percent sign, two digits and the terminator. A space becomes %20; a
            // percent sign is not in the kept set, so text that already holds %20 comes out as
            // %2520.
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
    // The first field present takes the question mark: both give ?subject=Help&body=Two%20words, a
    // body alone gives ?body=Two%20words.
    if (!bodyText.empty()) link += std::string(subject.empty() ? "?" : "&") + "body=" + EscapeUriString(bodyText);
    return link;
}

void VuDevice::SendEmailAsMailto(const std::string& recipient, const std::string& subject, const std::string& bodyText, const std::string&) {
    const auto link = BuildMailto(recipient, subject, bodyText);
    // With no opener set, the link is dropped without an error.
    if (openURL) openURL(link);
}

void VuDevice::NativeSendEmail(const std::string& recipient, const std::string& subject, const std::string& bodyText,
                               const std::string& attachmentPath) {
    // False here means that there is no bridge to call, which is the case on every platform but
    // Android, so the later routes get their turn.
    if (VuAndroid::SendEmail(recipient, subject, bodyText, attachmentPath)) return;
    if (Engine::Application::platform() == Engine::RuntimePlatform::IPhonePlayer) {
        std::vector<std::uint8_t> attachment;
        // The iOS plug-in takes the file's bytes where the Android one takes its path. If the file
        // cannot be read, the mail is still offered with an empty attachment.
        if (!attachmentPath.empty())
            if (auto bytes = Engine::FileUtil::ReadFile(attachmentPath, kMaxAttachmentBytes)) attachment.assign(bytes->begin(), bytes->end());
        if (VuiOS::SendEmail(recipient, subject, bodyText, attachment)) return;
    }
    // No plug-in takes the mail (desktop builds): the mail link is the platform's mail hand-over.
    SendEmailAsMailto(recipient, subject, bodyText, attachmentPath);
}

// ---- Android ----

namespace {
bool OnAndroidDevice() { return Engine::Application::platform() == Engine::RuntimePlatform::Android && !Engine::Application::isEditor(); }
}  // namespace

Hexling::Core::Seam<IHexlingBridgePlugin>& VuAndroid::plugin() {
    static Hexling::Core::Seam<IHexlingBridgePlugin> seam;
    return seam;
}

// Remembers which plug-in last received the context, so setContext runs once per change and not on
// every call. Lookups that find A, A, B call it for the first A and for B.
IHexlingBridgePlugin* VuAndroid::handle() {
    static IHexlingBridgePlugin* contextGiven = nullptr;
    if (!OnAndroidDevice()) return nullptr;
    auto* found = plugin().get();
    if (found && found != contextGiven) {
        found->setContext();
        contextGiven = found;
    }
    return found;
}

bool VuAndroid::SendEmail(const std::string& recipient, const std::string& subject, const std::string& bodyText,
                          const std::string& attachmentPath) {
    auto* bridge = handle();
    if (!bridge) return false;
    bridge->CreateMail(recipient, subject, bodyText, attachmentPath);
    return true;
}

// ---- iOS ----

namespace {
bool OnIOS() { return Engine::Application::platform() == Engine::RuntimePlatform::IPhonePlayer; }
// Throws only for the wrong platform. On iOS the result can still be null when no plug-in is
// installed, so callers test the pointer.
IiOSDevicePlugin* IOSOrThrow() {
    if (!OnIOS()) throw NotSupportedException(VuiOS::NOT_SUPPORTED);
    return VuiOS::plugin().get();
}
// For questions and haptics, which callers may use on any platform without checking first: a null
// result turns into false or no action.
IiOSDevicePlugin* IOSOrNone() { return OnIOS() ? VuiOS::plugin().get() : nullptr; }
}  // namespace

Hexling::Core::Seam<IiOSDevicePlugin>& VuiOS::plugin() {
    static Hexling::Core::Seam<IiOSDevicePlugin> seam;
    return seam;
}

void VuiOS::CopyToClipboard(const std::string& text) {
    if (auto* ios = IOSOrThrow()) ios->CopyToClipboard(text);
}
void VuiOS::OpenSafariView(const std::string& url) {
    if (auto* ios = IOSOrThrow()) ios->OpenSafariView(url);
}
bool VuiOS::SendEmail(const std::string& recipient, const std::string& subject, const std::string& body,
                      const std::vector<std::uint8_t>& attachmentData) {
    auto* ios = IOSOrNone();
    // The null test comes first, so a missing plug-in gives false and the mail falls through to
    // the link.
    return ios && ios->SendEmail(recipient, subject, body, attachmentData);
}
bool VuiOS::SupportsInAppRateUsScreen() {
    auto* ios = IOSOrNone();
    return ios && ios->SupportsInAppRateUsScreen();
}
void VuiOS::ShowRateUsScreen() {
    if (auto* ios = IOSOrThrow()) ios->ShowRateUsScreen();
}
void VuiOS::SetScreenBrightness(float brightness) {
    if (auto* ios = IOSOrThrow()) ios->SetScreenBrightness(brightness);
}
bool VuiOS::DoesDeviceSupportHaptics() {
    auto* ios = IOSOrNone();
    return ios && ios->DoesDeviceSupportHaptics();
}
void VuiOS::HapticSelection() {
    if (auto* ios = IOSOrNone()) ios->HapticSelection();
}
void VuiOS::HapticTap(int strength) {
    if (auto* ios = IOSOrNone()) ios->HapticTap(strength);
}
void VuiOS::OpenAppSettings() {
    if (auto* ios = IOSOrThrow()) ios->OpenAppSettings();
}

// The count rises on every call, so two vibrations of equal length can still be told apart.
void VuAndroidVibrator::Vibrate(long milliseconds) {
    lastVibrationMilliseconds = milliseconds;
    ++vibrationCount;
}

bool Haptics::isEnabled() {
    auto profile = PlayerInfo::Get();
    // On is the default at each level: no profile, no local settings, or a key that was never
    // stored.
    if (!profile || !profile->settingsController.localSettings) return true;
    return profile->settingsController.localSettings->GetBool(Hexling::Core::HashedString(kHapticsEnabled), true);
}

void Haptics::setEnabled(bool enabled) {
    auto profile = PlayerInfo::Get();
    // Without a profile or its local settings the choice is not kept, and isEnabled goes on
    // answering true.
    if (profile && profile->settingsController.localSettings)
        profile->settingsController.localSettings->SetBool(Hexling::Core::HashedString(kHapticsEnabled), enabled);
}

void Haptics::Tap(int strength) {
    // The setting is read on each call, so a change takes effect with the next touch.
    if (!isEnabled()) return;
    VuAndroidVibrator::Vibrate(strength == 0 ? 3 : strength == 1 ? 6 : 10);
}

void Haptics::SelectionChanged() {
    if (!isEnabled()) return;
    VuAndroidVibrator::Vibrate(1);
}

} // namespace Zeph
