#pragma once
// HexlingID: the registry of named identifiers of the installation and the run, served by
// identifier providers and announced to change listeners.
//
// "DeviceID" (written from the device identifier at every start, kept in the player
// preferences as "id:DeviceID"), "PlayFabID" (written by the backend login, never created
// here) and "Session" (a GUID in memory only, renewed after a long absence). Reading never
// notifies; creating and writing notify the listeners of the name with the new value.
// Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/base/HashedString.h"
#include "core/base/ListenerList.h"
#include "core/ids/IIDProvider.h"

namespace Hexling::Core {

class HexlingID {
public:
    static constexpr const char* COMMON_ID_DEVICE = "DeviceID";
    static constexpr const char* COMMON_ID_PLAYFAB = "PlayFabID";
    static constexpr const char* COMMON_ID_SESSION = "Session";

    using IDChangedCallback = std::function<void(const std::string& name, const std::optional<std::string>& value)>;
    using ListenerId = Hexling::Core::ListenerId;

    // The first non-empty answer of the providers; else a created one when asked; else none.
    static std::optional<std::string> GetID(const HashedString& name, bool createWhenMissing);
    static std::optional<std::string> CreateID(const HashedString& name);       // announced when made
    static bool SetID(const HashedString& name, const std::optional<std::string>& value);  // false when no provider took it

    static std::optional<std::string> deviceID() { return GetID(COMMON_ID_DEVICE, true); }
    static bool setDeviceID(const std::optional<std::string>& value) { return SetID(COMMON_ID_DEVICE, value); }
    static std::optional<std::string> playFabID() { return GetID(COMMON_ID_PLAYFAB, false); }
    static bool setPlayFabID(const std::optional<std::string>& value) { return SetID(COMMON_ID_PLAYFAB, value); }
    static std::optional<std::string> sessionID();                       // creates one in memory when missing
    static void setSessionID(const std::optional<std::string>& value);   // stores (absent too) and announces

    static ListenerId RegisterIDChangedListener(const HashedString& name, IDChangedCallback callback);
    static void RemoveIDChangedListener(const HashedString& name, ListenerId id);
    static void RemoveAllIDChangedListeners();

    // The ordered provider list, built on first use from every provider class that lets
    // HexlingID create it (the player-preferences provider); SetProviderBuilder replaces the
    // builder and forgets the list.
    static const std::vector<std::shared_ptr<IIDProvider>>& idProviders();
    static void SetProviderBuilder(std::function<std::vector<std::shared_ptr<IIDProvider>>()> builder);
    static VuNonPersistentIDProvider& nonPersistentIDProvider();

    static void ResetForTests();  // forgets providers, session identifiers and listeners

private:
    static void Notify(const HashedString& name, const std::optional<std::string>& value);
};

}  // namespace Hexling::Core
