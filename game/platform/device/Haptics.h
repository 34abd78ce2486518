#pragma once

#include <functional>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/base/Seam.h"

namespace Zeph {

// An operation the running platform does not offer.
class NotSupportedException : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// The static calls of the game's Android plug-in class "com.quorvex.hexlingcommon.HexlingBridge",
// as the engine's Java interop reaches them on an Android device.
class IHexlingBridgePlugin {
public:
    virtual ~IHexlingBridgePlugin() = default;
    virtual void setContext() = 0;   // with the engine's current activity
    virtual void CreateMail(const std::string& recipient, const std::string& subject, const std::string& bodyText,
                            const std::string& attachmentPath) = 0;
};

// VuAndroid: the game's Android plug-in. Its class handle is made on first use, only on an
// Android device (never in the editor), and right after that the activity is handed to it;
// elsewhere, or when the device carries no such class, there is nothing to call.
class VuAndroid {
public:
    static constexpr const char* JAVA_CLASS = "com.quorvex.hexlingcommon.HexlingBridge";
    static Hexling::Core::Seam<IHexlingBridgePlugin>& plugin();   // the class as the device's interop provides it
    static IHexlingBridgePlugin* handle();                        // none off an Android device
    // Hands the mail (the four texts in this order) to the plug-in; false when there is none.
    static bool SendEmail(const std::string& recipient, const std::string& subject, const std::string& bodyText,
                          const std::string& attachmentPath);
};

// The iOS native functions as the game's iOS plug-in offers them.
class IiOSDevicePlugin {
public:
    virtual ~IiOSDevicePlugin() = default;
    virtual void CopyToClipboard(const std::string& text) = 0;
    virtual void OpenSafariView(const std::string& url) = 0;
    virtual bool SendEmail(const std::string& recipient, const std::string& subject, const std::string& body,
                           const std::vector<std::uint8_t>& attachmentData) = 0;
    virtual bool SupportsInAppRateUsScreen() = 0;
    virtual void ShowRateUsScreen() = 0;
    virtual void SetScreenBrightness(float brightness) = 0;
    virtual bool DoesDeviceSupportHaptics() = 0;
    virtual void HapticSelection() = 0;
    virtual void HapticTap(int strength) = 0;
    virtual void OpenAppSettings() = 0;
};

// VuiOS: the iOS device functions. On any other platform CopyToClipboard, OpenSafariView,
// ShowRateUsScreen, SetScreenBrightness and OpenAppSettings throw NotSupportedException
// "VuiOS is only usable with iOS", SendEmail, SupportsInAppRateUsScreen and
// DoesDeviceSupportHaptics answer false, and the two haptics do nothing. On iOS without the
// native plug-in the calls answer false and do nothing.
class VuiOS {
public:
    static constexpr const char* NOT_SUPPORTED = "VuiOS is only usable with iOS";
    static Hexling::Core::Seam<IiOSDevicePlugin>& plugin();
    static void CopyToClipboard(const std::string& text);
    static void OpenSafariView(const std::string& url);
    static bool SendEmail(const std::string& recipient, const std::string& subject, const std::string& body,
                          const std::vector<std::uint8_t>& attachmentData);   // whether the mail was handed over
    static bool SupportsInAppRateUsScreen();
    static void ShowRateUsScreen();
    static void SetScreenBrightness(float brightness);
    static bool DoesDeviceSupportHaptics();
    static void HapticSelection();
    static void HapticTap(int strength);
    static void OpenAppSettings();
};

// VuDevice: the few device functions the game needs outside the engine.
class VuDevice {
public:
    // Handed to the platform's mail app: the Android plug-in on Android, the iOS mail sheet on
    // iOS; where neither takes it (desktop builds), the mail link, without the attachment.
    static void NativeSendEmail(const std::string& recipient, const std::string& subject, const std::string& bodyText,
                                const std::string& attachmentPath);
    static bool NativeRateUsPrompt() { return false; }                           // no native prompt: the caller's own flow runs
    static std::string BuildMailto(const std::string& recipient, const std::string& subject, const std::string& bodyText);
    static void SendEmailAsMailto(const std::string& recipient, const std::string& subject, const std::string& bodyText,
                                  const std::string& attachmentPath);              // opens the link; the attachment is not carried
    static std::string EscapeUriString(const std::string& text);                // outside the URI set percent-encoded
    static inline std::function<void(const std::string& url)> openURL;           // the engine's link opener
};

// The device's vibrator. On desktop a stand-in that records the last vibration.
class VuAndroidVibrator {
public:
    static void Vibrate(long milliseconds);
    static void Cancel() { lastVibrationMilliseconds = 0; }
    static bool HasVibrator() { return true; }
    static bool isAndroid() { return true; }
    static inline long lastVibrationMilliseconds = 0;
    static inline int vibrationCount = 0;
};

// Haptics: short vibrations on touches, switched by the local setting "hapticsEnabled".
class Haptics {
public:
    static bool isEnabled();                       // the local setting (true without a profile)
    static void setEnabled(bool enabled);
    static bool doesDeviceSupportHaptics() { return VuAndroidVibrator::HasVibrator(); }
    static void Tap(int strength);                 // 0: 3 ms, 1: 6 ms, anything else 10 ms
    static void SelectionChanged();                // 1 ms
    static bool DefaultForNewProfile(bool isIPhone) { return isIPhone; }
};

} // namespace Zeph
