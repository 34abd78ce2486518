/*
 * Keeps the list of test devices and runs the attribution destination that refuses to start on
 * them. Activate looks the device up and calls Start, which raises the initialized flag, records
 * the launch, registers the instance with the analytics facade and asks for conversion data.
 * Custom events and purchases are reduced to text parameters and go through TrackRichEvent to the
 * collector. The instance and the device list sit in function-local slots, so both are built on
 * first use. Nothing is posted until Start has succeeded, because the service calls return false
 * before that.
 */
#include "analytics/destinations/VuAppsFlyerAPI.h"

#include "engine/platform/Application.h"

#include "core/analytics/VuAnalytics.h"
#include "core/assets/VuAssetLoader.h"
#include "core/base/HexlingConstants.h"
#include "core/base/VuLogger.h"
#include "engine/resources/TextAsset.h"

namespace Hexling::Unity::Analytics {

using Hexling::Core::VuLogger;
using Hexling::Core::Analytics::AnalyticResult;

namespace {
// The slot outlives the object in it: Reset empties it, and the next Get builds a fresh, unstarted
// instance.
std::shared_ptr<VuAppsFlyerAPI>& Slot() {
    static std::shared_ptr<VuAppsFlyerAPI> slot;
    return slot;
}
std::unique_ptr<DevNames>& DevNamesSlot() {
    static std::unique_ptr<DevNames> slot;
    return slot;
}
// Strings come out without quotes and null as empty text; numbers, arrays and objects keep their
// JSON form. So 3 gives "3", true gives "True" and {"a":1} gives {"a":1}.
std::string TextOf(const nlohmann::ordered_json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_boolean()) return value.get<bool>() ? "True" : "False";
    if (value.is_null()) return "";
    return value.dump();
}
} // namespace

DevNames& DevNames::Instance() {
    if (!DevNamesSlot()) DevNamesSlot() = std::make_unique<DevNames>();
    return *DevNamesSlot();
}

// Looks at the slot directly, since going through Instance would create the object being asked
// about.
bool DevNames::exists() { return DevNamesSlot() != nullptr; }

// A missing asset is parsed as an empty array, which still fills the optional, so the load is not
// tried again until Reset.
const std::map<std::string, std::string>& DevNames::GetDevNames() {
    if (!m_devNames) {
        Hexling::Core::AssetLoadOptions options;
        options.push_back(std::make_shared<Hexling::Core::SkipCacheLoadOption>());
        const auto asset = Hexling::Core::VuAssetLoader::LoadAsset<Engine::TextAsset>(DEVNAMES_ASSET_PATH, options);
        LoadFromJson(asset ? asset->text() : "[]");
    }
    return *m_devNames;
}

void DevNames::LoadFromJson(const std::string& json) {
    // Filled before parsing, so that GetDevNames can dereference the optional even when the text
    // turns out to be unusable.
    m_devNames.emplace();
    // The last argument turns parse exceptions off: broken text yields a discarded value, which
    // fails the array check below.
    const auto document = nlohmann::json::parse(json, nullptr, false);
    if (!document.is_array()) {
        VuLogger::LogError("Analytics", "[DevNames] \"StaticData/devNames\" is not a JSON array; no device is a test device");
        return;
    }
    for (const auto& record : document) {
        if (!record.is_object()) continue;
        const auto nice = record.value("niceName", std::string());
        const auto adID = record.value("adID", std::string());
        const auto deviceID = record.value("uniqueDeviceID", std::string());
        // Both identifiers lead to the same display name, so one record can add two entries. On a
        // repeated identifier the later record wins.
        if (!adID.empty()) (*m_devNames)[adID] = nice;
        if (!deviceID.empty()) (*m_devNames)[deviceID] = nice;
    }
}

VuAppsFlyerAPI::VuAppsFlyerAPI() : CollectorDestination("appsflyer") {}

std::shared_ptr<VuAppsFlyerAPI> VuAppsFlyerAPI::Get() {
    if (!Slot()) Slot() = std::make_shared<VuAppsFlyerAPI>();
    return Slot();
}

void VuAppsFlyerAPI::Reset() { Slot().reset(); }

bool VuAppsFlyerAPI::Activate(const std::string& deviceID) {
    if (DevNames::Instance().GetDevNames().contains(deviceID)) {
        VuLogger::Debug(LOG_CATEGORY, "This device is a test device so VuAppsFlyerAPI will be disabled");
        return false;
    }
    Start();
    return true;
}

void VuAppsFlyerAPI::Start() {
    // A second start must not count another launch or register the destination twice.
    if (m_initialized) return;
    if (androidDevKey.empty()) {
        VuLogger::LogError(LOG_CATEGORY, "[VuAppsFlyerAPI] The API Key provided was null. This is not supported and VuAppsFlyerAPI has been disabled");
        // With no key this can still replay conversion data that has already been received; if
        // there is none, it returns without asking.
        RequestConversionData();
        return;
    }
    // Must come before the calls below, which do nothing while the flag is false. The app ID is
    // set before the launch is tracked because the launch post carries it.
    m_initialized = true;
    SetAppID(Engine::Application::identifier());
    TrackAppLaunch();
    // Debug mode reports every call in the service's own log: development builds only.
    SetIsDebug(!Hexling::Core::HexlingConstants::isProductionBuild);
    if (addToAnalyticsManager) Hexling::Core::Analytics::VuAnalytics::RegisterDestination(Get());
    RequestConversionData();
}

void VuAppsFlyerAPI::RequestConversionData() {
    VuLogger::Debug(LOG_CATEGORY, "[VuAppsFlyer] Requesting conversion data");
    if (!rawConversionData) {
        if (!m_initialized || m_requested) return;
        // Set before the answer is delivered, because that answer is handled inside this same call
        // and runs the listeners.
        m_requested = true;
        didReceiveConversionData(organicConversionData);
        return;
    }
    // A replay reaches every registered listener, including those that have had the data before.
    onReceivedConversionData.Dispatch(rawConversionData, formattedConversionData);
}

void VuAppsFlyerAPI::didReceiveConversionData(const std::string& conversionData) {
    rawConversionData = conversionData;
    VuLogger::Debug(LOG_CATEGORY, "[VuAppsFlyer] AppsFlyer Conversion Data:\n" + conversionData);
    // Emptied first so that keys from an earlier answer do not survive into this one.
    formattedConversionData.clear();
    const auto document = nlohmann::ordered_json::parse(conversionData, nullptr, false);
    if (!document.is_object()) {
        VuLogger::LogException(std::runtime_error("[VuAppsFlyerAPI] The conversion data is not a JSON object"));
    } else {
        for (auto it = document.begin(); it != document.end(); ++it) formattedConversionData[it.key()] = TextOf(it.value());
    }
    // Also reached when the data is not a JSON object: listeners then get the raw text with an
    // empty map.
    onReceivedConversionData.Dispatch(rawConversionData, formattedConversionData);
}

void VuAppsFlyerAPI::didReceiveConversionDataWithError(const std::string& error) {
    VuLogger::LogError(LOG_CATEGORY, "Unable to load conversion data. Error:\n" + error);
}

bool VuAppsFlyerAPI::TrackAppLaunch() {
    if (!m_initialized) return false;
    ++m_appLaunches;
    Post("launch", "appLaunch", AnalyticParameters{{"app_id", m_appID}});
    return true;
}

bool VuAppsFlyerAPI::SetIsDebug(bool isDebug) {
    if (!m_initialized) return false;
    m_debug = isDebug;
    return true;
}

bool VuAppsFlyerAPI::SetAppID(const std::string& appID) {
    if (!m_initialized) return false;
    m_appID = appID;
    return true;
}

bool VuAppsFlyerAPI::SetCustomerUserID(const std::string& userID) {
    if (!m_initialized) return false;
    m_customerUserID = userID;
    return true;
}

bool VuAppsFlyerAPI::TrackRichEvent(const std::string& eventName, const std::map<std::string, std::string>& parameters) {
    if (!m_initialized) return false;
    AnalyticParameters body = AnalyticParameters::object();
    for (const auto& [key, value] : parameters) body[key] = value;
    // Written after the parameters, so the stored user ID replaces a parameter of the same name.
    if (m_customerUserID) body["customer_user_id"] = *m_customerUserID;
    Post("event", eventName, std::move(body));
    return true;
}

AnalyticResult VuAppsFlyerAPI::LogCustomEvent(const std::string& eventName, const AnalyticParameters& eventData) {
    std::map<std::string, std::string> texts;
    if (eventData.is_object())
        for (auto it = eventData.begin(); it != eventData.end(); ++it) texts[it.key()] = TextOf(it.value());
    return TrackRichEvent(eventName, texts) ? AnalyticResult::Successful : AnalyticResult::NotSupported;
}

AnalyticResult VuAppsFlyerAPI::SetProfileAttribute(Hexling::Core::Analytics::UserAttributes attribute, const Hexling::Core::JsonValue& value) {
    // The user ID is the one attribute with a counterpart here; the others are declined without
    // being stored.
    if (attribute != Hexling::Core::Analytics::UserAttributes::ID) return AnalyticResult::NotSupported;
    return SetCustomerUserID(TextOf(value)) ? AnalyticResult::Successful : AnalyticResult::NotSupported;
}

AnalyticResult VuAppsFlyerAPI::SetCustomProfileAttribute(const std::string&, const Hexling::Core::JsonValue&) {
    return AnalyticResult::NotSupported;
}

AnalyticResult VuAppsFlyerAPI::LogRevenueTransaction(const Hexling::Core::Store::VuRevenueEvent& purchaseEvent) {
    // Other kinds of revenue event count as dealt with, though nothing is sent for them.
    if (purchaseEvent.kind != Hexling::Core::Store::VuRevenueEvent::Kind::Purchase) return AnalyticResult::Successful;
    // Revenue is the reference price in invariant digits, never the store's formatted price text.
    TrackRichEvent("af_purchase", {{"af_currency", purchaseEvent.metaISOCurrencyCode.value_or("")},
                                   {"af_revenue", purchaseEvent.referencePrice.ToString()},
                                   {"af_quantity", "1"}});
    return AnalyticResult::Successful;
}

} // namespace Hexling::Unity::Analytics
