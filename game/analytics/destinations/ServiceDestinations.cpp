/*
 * Translates analytics calls into collector records for four services, each with its own rules for
 * types, nulls and attributes. The LoadModule routines register their destination with
 * VuAnalytics; the Facebook methods depend on an initialized flag instead. Each call shapes its
 * parameters and hands them to the inherited Post, which strips personal keys and queues the
 * record. Successful therefore means queued or deliberately skipped, not delivered, while
 * NotSupported means nothing was posted.
 */
#include "analytics/destinations/ServiceDestinations.h"

#include "core/analytics/VuAnalytics.h"
#include "core/base/VuLogger.h"
#include "core/reflection/TypeRegistry.h"

// The quoted name is plain text and does not follow a renaming of the class. The bases listed are
// the interfaces recorded for the type.
ZEPH_REGISTER_TYPE(Hexling::Unity::Analytics::VuFirebaseAnalyticsDestination, "Hexling.Unity.Analytics.VuFirebaseAnalyticsDestination",
                   Hexling::Core::Bases<Hexling::Core::ILoadableModule, Hexling::Core::IDisposable>{});
ZEPH_REGISTER_TYPE(Hexling::Unity::Analytics::VuAppCenterAnalyticsDestination, "Hexling.Unity.Analytics.VuAppCenterAnalyticsDestination",
                   Hexling::Core::Bases<Hexling::Core::ILoadableModule, Hexling::Core::IDisposable>{});
ZEPH_REGISTER_TYPE(Hexling::Unity::Analytics::VuUnityAnalyticsDestination, "Hexling.Unity.Analytics.VuUnityAnalyticsDestination",
                   Hexling::Core::Bases<Hexling::Core::ILoadableModule, Hexling::Core::IDisposable>{});

namespace Hexling::Unity::Analytics {

using Hexling::Core::Analytics::AnalyticResult;
using Hexling::Core::Analytics::UserAttributes;
using Hexling::Core::Store::VuRevenueEvent;

namespace {
// Strings are returned bare because dump() would wrap them in quotes. Null becomes an empty text,
// and numbers, arrays and objects become their JSON text, so 3 gives "3".
std::string TextOf(const Hexling::Core::JsonValue& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_boolean()) return value.get<bool>() ? "True" : "False";
    if (value.is_null()) return "";
    return value.dump();
}
bool IsPurchase(const VuRevenueEvent& e) { return e.kind == VuRevenueEvent::Kind::Purchase; }
} // namespace

// ---- Firebase ----
Hexling::Core::Seam<const IFirebaseDependencyCheck>& VuFirebaseAnalyticsDestination::dependencyCheck() {
    // A function-local static is built on first use, so code that installs a check during static
    // initialization finds it ready.
    static Hexling::Core::Seam<const IFirebaseDependencyCheck> seam;
    return seam;
}

Engine::Routine VuFirebaseAnalyticsDestination::LoadModule(Hexling::Core::LoadModuleContext& context) {
    const auto* check = dependencyCheck().get();
    // With no check installed the dependencies count as met. A status other than "Available"
    // doubles as the error message.
    const std::string status = check ? check->CheckDependency() : "Available";
    areDependenciesMet = status == "Available";
    if (!areDependenciesMet) {
        context.errorMessage = status;
        context.isSuccessful = false;
        // Leaves before registration, so a destination with unmet dependencies is not handed to
        // VuAnalytics.
        co_return;
    }
    // The shared pointer is built to share ownership with self while pointing at its
    // IAnalyticDestination part, so whoever holds it keeps the whole module alive. Wrapping the
    // bare pointer instead would create a second owner and delete the module twice.
    if (auto self = GetAsIs()) Hexling::Core::Analytics::VuAnalytics::RegisterDestination(std::shared_ptr<Hexling::Core::Analytics::IAnalyticDestination>(self, static_cast<IAnalyticDestination*>(self.get())));
    // Posted directly instead of through VuAnalytics, so this record goes to this destination's
    // collector alone.
    Post("event", "app_open", AnalyticParameters::object());
    context.isSuccessful = true;
    co_return;
}

// Numbers keep their type, nulls are dropped and other values become text: level 3, pvp true and a
// null note give level 3 and pvp "True".
VuFirebaseAnalyticsDestination::AnalyticParameters VuFirebaseAnalyticsDestination::TypedParameters(const AnalyticParameters& eventData) {
    AnalyticParameters typed = AnalyticParameters::object();
    if (!eventData.is_object()) return typed;
    for (auto it = eventData.begin(); it != eventData.end(); ++it) {
        const auto& value = it.value();
        if (value.is_null()) continue;
        if (value.is_number()) typed[it.key()] = value;
        else typed[it.key()] = TextOf(value);
    }
    return typed;
}

AnalyticResult VuFirebaseAnalyticsDestination::LogCustomEvent(const std::string& eventName, const AnalyticParameters& eventData) {
    Post("event", eventName, TypedParameters(eventData));
    return AnalyticResult::Successful;
}

AnalyticResult VuFirebaseAnalyticsDestination::SetProfileAttribute(UserAttributes attribute, const Hexling::Core::JsonValue& value) {
    // Personal attributes (names, gender) are not forwarded.
    if (attribute == UserAttributes::FirstName || attribute == UserAttributes::LastName || attribute == UserAttributes::Gender)
        return AnalyticResult::Successful;
    AnalyticParameters body = AnalyticParameters::object();
    // The identifier is sent under the key user_id, other attributes under their own names. The
    // record's name below does not make this exception.
    body[attribute == UserAttributes::ID ? "user_id" : Hexling::Core::Analytics::ToString(attribute)] = TextOf(value);
    Post("attribute", Hexling::Core::Analytics::ToString(attribute), std::move(body));
    return AnalyticResult::Successful;
}

AnalyticResult VuFirebaseAnalyticsDestination::SetCustomProfileAttribute(const std::string& attribute, const Hexling::Core::JsonValue& value) {
    AnalyticParameters body = AnalyticParameters::object();
    // The attribute name becomes a parameter key and so passes the filter in Post: for "email" the
    // record is queued with empty parameters.
    body[attribute] = TextOf(value);
    Post("attribute", attribute, std::move(body));
    return AnalyticResult::Successful;
}

AnalyticResult VuFirebaseAnalyticsDestination::LogRevenueTransaction(const VuRevenueEvent& e) {
    // Other kinds of revenue events are skipped but answered as successful, so the caller does not
    // see a failure.
    if (!IsPurchase(e)) return AnalyticResult::Successful;
    AnalyticParameters body = AnalyticParameters::object();
    body["currency"] = e.metaISOCurrencyCode.value_or("");
    body["item_id"] = e.productMasterID.value_or("");
    // The localized price is an amount in the currency named above, so the two belong together.
    // Missing texts are sent empty, which keeps the set of keys constant.
    body["price"] = e.metaLocalizedPrice.ToDouble();
    body["transaction_id"] = e.transactionID.value_or("");
    Post("revenue", "ecommerce_purchase", std::move(body));
    return AnalyticResult::Successful;
}

// ---- App Center ----
Engine::Routine VuAppCenterAnalyticsDestination::LoadModule(Hexling::Core::LoadModuleContext& context) {
    // When disabled, nothing is registered and the context stays as the caller passed it.
    if (isEnabled) {
        if (auto self = GetAsIs()) Hexling::Core::Analytics::VuAnalytics::RegisterDestination(std::shared_ptr<Hexling::Core::Analytics::IAnalyticDestination>(self, static_cast<IAnalyticDestination*>(self.get())));
        context.isSuccessful = true;
    }
    // Nothing is awaited here, so this statement is what makes the function a coroutine and lets
    // it return a Routine.
    co_return;
}

AnalyticResult VuAppCenterAnalyticsDestination::LogCustomEvent(const std::string& eventName, const AnalyticParameters& eventData) {
    // Values are sent as text, numbers included, so 3 becomes "3" where Firebase keeps the number.
    // Empty keys and nulls are left out.
    AnalyticParameters properties = AnalyticParameters::object();
    if (eventData.is_object())
        for (auto it = eventData.begin(); it != eventData.end(); ++it)
            if (!it.key().empty() && !it.value().is_null()) properties[it.key()] = TextOf(it.value());
    Post("event", eventName, std::move(properties));
    return AnalyticResult::Successful;
}

AnalyticResult VuAppCenterAnalyticsDestination::SetProfileAttribute(UserAttributes, const Hexling::Core::JsonValue&) { return AnalyticResult::NotSupported; }
AnalyticResult VuAppCenterAnalyticsDestination::SetCustomProfileAttribute(const std::string&, const Hexling::Core::JsonValue&) {
    return AnalyticResult::NotSupported;
}

AnalyticResult VuAppCenterAnalyticsDestination::LogRevenueTransaction(const VuRevenueEvent& e) {
    if (!IsPurchase(e)) return AnalyticResult::Successful;
    AnalyticParameters properties = AnalyticParameters::object();
    // Uses the reference price as text and the unmodified master identifier, where Firebase sends
    // the localized price as a number and productMasterID. Figures from the two services need not
    // agree.
    properties["RealMoneyValue"] = e.referencePrice.ToString();
    properties["CurrencyCode"] = e.metaISOCurrencyCode.value_or("");
    properties["MasterItemID"] = e.unmodifiedProductMasterID.value_or("");
    properties["StoreItemID"] = e.productStoreID.value_or("");
    properties["Kind"] = "Purchase";
    Post("revenue", "player_real_money_transaction", std::move(properties));
    return AnalyticResult::Successful;
}

// ---- engine analytics ----
Engine::Routine VuUnityAnalyticsDestination::LoadModule(Hexling::Core::LoadModuleContext& context) {
    // Registers without a condition, sharing ownership with the module as in the Firebase routine.
    if (auto self = GetAsIs()) Hexling::Core::Analytics::VuAnalytics::RegisterDestination(std::shared_ptr<Hexling::Core::Analytics::IAnalyticDestination>(self, static_cast<IAnalyticDestination*>(self.get())));
    context.isSuccessful = true;
    co_return;
}

// Folds the engine's codes into the coarser shared ones: three different limits all become
// RequestOverflow, and a disabled service looks like one not yet initialized. Codes not listed
// give Unknown.
AnalyticResult VuUnityAnalyticsDestination::UnityToVulmarResult(EngineResult result) {
    switch (result) {
    case EngineResult::Ok: return AnalyticResult::Successful;
    case EngineResult::NotInitialized:
    case EngineResult::AnalyticsDisabled: return AnalyticResult::NotInitialized;
    case EngineResult::TooManyItems:
    case EngineResult::SizeLimitReached:
    case EngineResult::TooManyRequests: return AnalyticResult::RequestOverflow;
    case EngineResult::InvalidData: return AnalyticResult::BadRequest;
    default: return AnalyticResult::Unknown;
    }
}

AnalyticResult VuUnityAnalyticsDestination::LogCustomEvent(const std::string& eventName, const AnalyticParameters& eventData) {
    // Values pass unconverted, nulls included. Data that is not an object is replaced by an empty
    // one, so the event is still recorded by name.
    Post("event", eventName, eventData.is_object() ? eventData : AnalyticParameters::object());
    // Post returns nothing, so the code is fixed to Ok and this answer is always Successful.
    return UnityToVulmarResult(EngineResult::Ok);
}

AnalyticResult VuUnityAnalyticsDestination::SetProfileAttribute(UserAttributes attribute, const Hexling::Core::JsonValue& value) {
    // Only the identifier and the birth year reach the service; gender is personal data and is not forwarded.
    if (attribute != UserAttributes::ID && attribute != UserAttributes::BirthYear) return AnalyticResult::NotSupported;
    AnalyticParameters body = AnalyticParameters::object();
    // The identifier keeps its attribute name as key here, unlike Firebase's user_id.
    body[Hexling::Core::Analytics::ToString(attribute)] = TextOf(value);
    Post("attribute", Hexling::Core::Analytics::ToString(attribute), std::move(body));
    return AnalyticResult::Successful;
}

AnalyticResult VuUnityAnalyticsDestination::SetCustomProfileAttribute(const std::string&, const Hexling::Core::JsonValue&) {
    return AnalyticResult::NotSupported;
}
AnalyticResult VuUnityAnalyticsDestination::LogRevenueTransaction(const VuRevenueEvent&) { return AnalyticResult::NotSupported; }

// ---- Facebook ----
AnalyticResult VuFacebookAnalyticsDestination::LogCustomEvent(const std::string& eventName, const AnalyticParameters& eventData) {
    // Events that come before initialization are refused, not held back for later; the caller
    // learns this from the result.
    if (!isInitialized) {
        Hexling::Core::VuLogger::Log("Analytics", "[VuFacebookAnalyticsDestination] Facebook SDK is not initialized");
        return AnalyticResult::NotInitialized;
    }
    // Drops nulls and keeps the types of other values, without the conversion to text used for App
    // Center.
    AnalyticParameters kept = AnalyticParameters::object();
    if (eventData.is_object())
        for (auto it = eventData.begin(); it != eventData.end(); ++it)
            if (!it.value().is_null()) kept[it.key()] = it.value();
    Post("event", eventName, std::move(kept));
    return AnalyticResult::Successful;
}

AnalyticResult VuFacebookAnalyticsDestination::SetProfileAttribute(UserAttributes, const Hexling::Core::JsonValue&) { return AnalyticResult::NotSupported; }
AnalyticResult VuFacebookAnalyticsDestination::SetCustomProfileAttribute(const std::string&, const Hexling::Core::JsonValue&) {
    return AnalyticResult::NotSupported;
}

AnalyticResult VuFacebookAnalyticsDestination::LogRevenueTransaction(const VuRevenueEvent& e) {
    // Tested before the kind of event, so before initialization even a revenue event that is no
    // purchase answers NotInitialized.
    if (!isInitialized) {
        Hexling::Core::VuLogger::Log("Analytics", "[VuFacebookAnalyticsDestination] Facebook SDK is not initialized");
        return AnalyticResult::NotInitialized;
    }
    if (!IsPurchase(e)) return AnalyticResult::Successful;
    AnalyticParameters body = AnalyticParameters::object();
    // Narrowed to float, which keeps about seven significant digits.
    body["amount"] = static_cast<float>(e.metaLocalizedPrice.ToDouble());
    body["currency"] = e.metaISOCurrencyCode.value_or("");
    body[FACEBOOK_IAP] = e.productStoreID.value_or("");
    Post("revenue", "purchase", std::move(body));
    return AnalyticResult::Successful;
}

} // namespace Hexling::Unity::Analytics
