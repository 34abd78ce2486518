#pragma once

#include <functional>
#include <string>

namespace Zeph {

// VuDevice: the few device functions the game needs outside the engine.
class VuDevice {
public:
    static void NativeSendEmail(const std::string& recipient, const std::string& subject, const std::string& bodyText,
                                const std::string& attachmentPath);                // handed to the platform's mail app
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
