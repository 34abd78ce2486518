/*
 * Holds the process's current encryptor and decryptor and tells subscribers when either is
 * replaced. The state sits in one Slots object behind State(), with a change list for each slot. A
 * setter stores the new object first and then calls a copy of the subscriber list, so a callback
 * that reads the slot sees the new value. InstallFromKeychain builds one cipher and sends it
 * through both setters.
 */
#include "persistence/security/VuCryptography.h"

#include <mutex>
#include <utility>
#include <vector>

#include "persistence/PersistenceLog.h"
#include "persistence/security/VuBase64.h"
#include "persistence/security/VuRijndael.h"
#include "persistence/security/VuUnityKeychain.h"

namespace Hexling::Core::Security {
namespace Log = Hexling::Core::Serialization::Log;
namespace {

template <typename Callback>
struct ChangeList {
    std::mutex mutex;
    std::vector<std::pair<VuCryptography::SubscriptionId, Callback>> callbacks;
    VuCryptography::SubscriptionId next = 1;

    VuCryptography::SubscriptionId Add(Callback callback) {
        std::lock_guard lock(mutex);
        callbacks.emplace_back(next, std::move(callback));
        return next++;
    }
    void Remove(VuCryptography::SubscriptionId id) {
        std::lock_guard lock(mutex);
        std::erase_if(callbacks, [id](const auto& entry) { return entry.first == id; });
    }
    // Callbacks are copied under the lock and called after it is released, so one may subscribe or
    // unsubscribe without deadlocking on the non-recursive mutex. One removed while a round is
    // running can still be called in that round.
    std::vector<Callback> Snapshot() {
        std::lock_guard lock(mutex);
        std::vector<Callback> copy;
        copy.reserve(callbacks.size());
        for (const auto& entry : callbacks) copy.push_back(entry.second);
        return copy;
    }
};

struct Slots {
    std::shared_ptr<IEncryptor> encryptor;
    std::shared_ptr<IDecryptor> decryptor;
    ChangeList<VuCryptography::EncryptorChanged> encryptorChanged;
    ChangeList<VuCryptography::DecryptorChanged> decryptorChanged;
};

Slots& State() {
    // Created on first use, so a call during static initialisation finds it ready.
    static Slots slots;
    return slots;
}

} // namespace

std::shared_ptr<IEncryptor> VuCryptography::encryptor() { return State().encryptor; }
std::shared_ptr<IDecryptor> VuCryptography::decryptor() { return State().decryptor; }

void VuCryptography::SetEncryptor(std::shared_ptr<IEncryptor> value) {
    // Compares object identity: setting the same object again, even with a new key, notifies no
    // one.
    if (value == State().encryptor) return;
    State().encryptor = value;
    for (const auto& callback : State().encryptorChanged.Snapshot()) callback(value);
}

void VuCryptography::SetDecryptor(std::shared_ptr<IDecryptor> value) {
    if (value == State().decryptor) return;
    State().decryptor = value;
    for (const auto& callback : State().decryptorChanged.Snapshot()) callback(value);
}

VuCryptography::SubscriptionId VuCryptography::SubscribeEncryptorChanged(EncryptorChanged callback) {
    return State().encryptorChanged.Add(std::move(callback));
}
void VuCryptography::UnsubscribeEncryptorChanged(SubscriptionId id) { State().encryptorChanged.Remove(id); }
VuCryptography::SubscriptionId VuCryptography::SubscribeDecryptorChanged(DecryptorChanged callback) {
    return State().decryptorChanged.Add(std::move(callback));
}
void VuCryptography::UnsubscribeDecryptorChanged(SubscriptionId id) { State().decryptorChanged.Remove(id); }

bool VuCryptography::InstallFromKeychain(const Hexling::Unity::Security::VuUnityKeychain* keychain, bool applicationIsPlaying) {
    if (keychain == nullptr) {
        if (applicationIsPlaying) Log::Warning("Unable to setup Rijndael as no keychain was provided");
        return false;
    }
    const auto key = keychain->GetKey("Key");
    const auto iv = keychain->GetKey("IV");
    if (!key || key->empty() || !iv || iv->empty()) return false;
    try {
        auto cipher = std::make_shared<VuRijndael>();
        cipher->SetKey(VuBase64::Decode(*key));
        cipher->SetIV(VuBase64::Decode(*iv));
        // SetKey and SetIV only log a wrong length, which leaves this new cipher's field empty;
        // the test turns that into the failure path below before a slot is touched.
        if (!cipher->Key() || !cipher->IV()) throw VuCryptographicException("The key material has the wrong length");
        // One object fills both slots, so a later SetKey on it affects both directions. Encryptor
        // callbacks run while the decryptor slot still holds its previous object.
        SetEncryptor(cipher);
        SetDecryptor(cipher);
        return true;
    } catch (const std::exception& failure) {
        Log::Exception(failure);
        Log::Error("Could not initialize VuRijndael with provided Key/IV");
        return false;
    }
}

} // namespace Hexling::Core::Security
