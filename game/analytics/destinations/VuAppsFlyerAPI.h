#pragma once

#include <map>
#include <optional>
#include <string>

#include "analytics/destinations/CollectorDestination.h"
#include "core/base/ListenerList.h"
#include "core/loader/VuSingletonBase.h"

namespace Hexling::Unity::Analytics {

// The developer-device list "StaticData/devNames": device and advertising
// identifiers of test devices, mapped to display names. Loaded on first use;
// a missing or unreadable file lists nothing.
class DevNames {
public:
    static constexpr const char* DEVNAMES_ASSET_PATH = "StaticData/devNames";
    static DevNames& Instance();
    static bool exists();
    const std::map<std::string, std::string>& GetDevNames();     // loads on the first call
    void LoadFromJson(const std::string& json);                  // the array of {niceName, adID, uniqueDeviceID}
    void Reset() { m_devNames.reset(); }

private:
    std::optional<std::map<std::string, std::string>> m_devNames;
};

// VuAppsFlyerAPI: the attribution service's destination ("AppsFlyer"). Events
// become rich events and purchases "af_purchase", both sent to the
// "appsflyer" collector; it also holds the install's conversion data for the
// listeners. Started by Start() unless the device is a listed test device (the
// activator's rule); a stopped destination answers NotSupported for events.
// Debug mode only in development builds. Main thread only.
class VuAppsFlyerAPI : public CollectorDestination {
public:
    static constexpr const char* LOG_CATEGORY = "Analytics";
    static constexpr const char* PROVIDER_ID = "AppsFlyer";

    VuAppsFlyerAPI();
    static std::shared_ptr<VuAppsFlyerAPI> Get();                 // the one instance, made on first use
    static void Reset();                                          // for the soft reset and tests

    std::string androidDevKey = "zephyra-local";
    bool addToAnalyticsManager = true;

    void Start();                                                 // the service's start (a non-test device)
    bool Activate(const std::string& deviceID);                   // the activator: starts unless listed; true when started
    bool IsInitialized() const { return m_initialized; }
    bool isDebug() const { return m_debug; }
    std::string APIKey() const { return androidDevKey; }
    std::string ProviderID() const override { return PROVIDER_ID; }

    void RequestConversionData();                                 // asks once, replays afterwards
    void didReceiveConversionData(const std::string& conversionData);
    void didReceiveConversionDataWithError(const std::string& error);
    // The service's calls, each true when made (the destination has started), false otherwise.
    bool TrackAppLaunch();                                        // a launch of the app, as the service counts sessions
    bool SetIsDebug(bool isDebug);                                // the service reports every call in its own log
    bool SetAppID(const std::string& appID);                      // the application's bundle identifier
    const std::string& appID() const { return m_appID; }
    int appLaunches() const { return m_appLaunches; }
    bool SetCustomerUserID(const std::string& userID);
    bool TrackRichEvent(const std::string& eventName, const std::map<std::string, std::string>& parameters);
    const std::optional<std::string>& customerUserID() const { return m_customerUserID; }

    Hexling::Core::Analytics::AnalyticResult LogCustomEvent(const std::string& eventName, const AnalyticParameters& eventData) override;
    Hexling::Core::Analytics::AnalyticResult SetProfileAttribute(Hexling::Core::Analytics::UserAttributes attribute,
                                                                 const Hexling::Core::JsonValue& value) override;
    Hexling::Core::Analytics::AnalyticResult SetCustomProfileAttribute(const std::string&, const Hexling::Core::JsonValue&) override;
    Hexling::Core::Analytics::AnalyticResult LogRevenueTransaction(const Hexling::Core::Store::VuRevenueEvent& purchaseEvent) override;

    std::optional<std::string> rawConversionData;
    std::map<std::string, std::string> formattedConversionData;
    Hexling::Core::ListenerList<const std::optional<std::string>&, const std::map<std::string, std::string>&> onReceivedConversionData;
    std::string organicConversionData = R"({"af_status":"Organic","is_first_launch":"true"})";   // the stand-in's answer

private:
    bool m_initialized = false;
    bool m_debug = false;
    bool m_requested = false;
    std::string m_appID;
    int m_appLaunches = 0;
    std::optional<std::string> m_customerUserID;
};

} // namespace Hexling::Unity::Analytics
