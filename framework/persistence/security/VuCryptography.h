#pragma once
// VuCryptography: the process-wide encryptor and decryptor.
//
// Both slots are empty until the project settings install a cipher built from
// their keychain (InstallFromKeychain); while empty, every consumer stores
// plain data. Writing a slot with a different object raises its change list.
// Slots are read and written on the main thread; the change lists may be
// subscribed from any thread.
#include <functional>
#include <memory>

#include "persistence/security/IEncryptor.h"

namespace Hexling::Unity::Security {
class VuUnityKeychain;
}

namespace Hexling::Core::Security {

class VuCryptography {
public:
    using EncryptorChanged = std::function<void(const std::shared_ptr<IEncryptor>&)>;
    using DecryptorChanged = std::function<void(const std::shared_ptr<IDecryptor>&)>;
    using SubscriptionId = std::size_t;

    static std::shared_ptr<IEncryptor> encryptor();                      // the installed encryptor, or empty
    static void SetEncryptor(std::shared_ptr<IEncryptor> value);         // installs; callbacks run when it changed
    static std::shared_ptr<IDecryptor> decryptor();                      // the installed decryptor, or empty
    static void SetDecryptor(std::shared_ptr<IDecryptor> value);

    static SubscriptionId SubscribeEncryptorChanged(EncryptorChanged callback);
    static void UnsubscribeEncryptorChanged(SubscriptionId id);
    static SubscriptionId SubscribeDecryptorChanged(DecryptorChanged callback);
    static void UnsubscribeDecryptorChanged(SubscriptionId id);

    // The cipher set-up the project settings run at boot: with a keychain whose
    // entries "Key" and "IV" are both non-empty, builds a VuRijndael from their
    // Base64 values and installs it in both slots. A failure is logged and
    // installs nothing; missing entries install nothing silently; no keychain
    // logs a warning when `applicationIsPlaying`. Returns whether it installed.
    static bool InstallFromKeychain(const Hexling::Unity::Security::VuUnityKeychain* keychain, bool applicationIsPlaying);
};

} // namespace Hexling::Core::Security
