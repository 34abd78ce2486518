#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace Pemble::Unity {

// VuUniqueID: the one identifier of this device for analytics: the platform's
// advertising identifier where it gives one, otherwise (and when it answers
// an empty one) the engine's unique device identifier. Settled once per run
// by Init(); static, main thread only.
class VuUniqueID {
public:
    // The platform's advertising-identifier request: false when it cannot ask;
    // otherwise it answers later (or at once) through the callback.
    using AdvertisingRequest = std::function<bool(std::function<void(const std::optional<std::string>&, bool, const std::string&)>)>;

    static void Init();                                  // starts the identification, once
    static bool isInitialized() { return s_initialized; }
    static std::string GetID();                          // the identifier; an error text before Init settled
    static std::string CalcID() { return GetID(); }
    static std::int32_t GetIDHash();                     // -1 before Init settled
    static void AdvertisingIdResponse(const std::optional<std::string>& advertisingId, bool trackingEnabled, const std::string& error);

    static inline AdvertisingRequest requestAdvertisingIdentifier;   // none on desktop: the device identifier is used
    static void ResetForTests();

private:
    static void NormalInit();
    static void Settle(const std::string& id);

    static inline std::optional<std::string> s_uniqueID;
    static inline std::int32_t s_uniqueIDHash = 0;
    static inline bool s_initialized = false;
};

} // namespace Pemble::Unity
