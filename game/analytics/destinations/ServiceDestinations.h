#pragma once
// The four destinations that only adapt what the facade hands them to their
// service's form: Firebase, App Center, the engine's analytics and Facebook
// app events. Each service is stood in for by a collector of its own name.

#include <string>

#include "analytics/destinations/CollectorDestination.h"
#include "core/base/Seam.h"
#include "core/loader/VuNonBehaviourSingletonModule.h"

namespace Hexling::Unity::Analytics {

// The Firebase dependency check of the platform services, which sit beside
// analytics: installed by them. The answer is the status's name ("Available",
// "UnavailableDisabled", ...).
class IFirebaseDependencyCheck {
public:
    virtual ~IFirebaseDependencyCheck() = default;
    virtual std::string CheckDependency() const = 0;
};

// Firebase: typed parameters; registers only when the dependency check answers
// "Available". Without an installed check the stand-in's dependencies count as met.
class VuFirebaseAnalyticsDestination : public Hexling::Core::VuNonBehaviourSingletonModule<VuFirebaseAnalyticsDestination>,
                                       public CollectorDestination {
public:
    VuFirebaseAnalyticsDestination() : CollectorDestination("firebase") {}
    static inline bool areDependenciesMet = false;
    Engine::Routine LoadModule(Hexling::Core::LoadModuleContext& context) override;
    std::string ProviderID() const override { return "Firebase"; }
    Hexling::Core::Analytics::AnalyticResult LogCustomEvent(const std::string& eventName, const AnalyticParameters& eventData) override;
    Hexling::Core::Analytics::AnalyticResult SetProfileAttribute(Hexling::Core::Analytics::UserAttributes attribute,
                                                                 const Hexling::Core::JsonValue& value) override;
    Hexling::Core::Analytics::AnalyticResult SetCustomProfileAttribute(const std::string& attribute, const Hexling::Core::JsonValue& value) override;
    Hexling::Core::Analytics::AnalyticResult LogRevenueTransaction(const Hexling::Core::Store::VuRevenueEvent& purchaseEvent) override;
    static AnalyticParameters TypedParameters(const AnalyticParameters& eventData);   // numbers kept, the rest as text
    static Hexling::Core::Seam<const IFirebaseDependencyCheck>& dependencyCheck();
};

// App Center analytics: text properties only.
class VuAppCenterAnalyticsDestination : public Hexling::Core::VuNonBehaviourSingletonModule<VuAppCenterAnalyticsDestination>,
                                        public CollectorDestination {
public:
    VuAppCenterAnalyticsDestination() : CollectorDestination("appcenter") {}
    static inline bool isEnabled = true;   // the service's answer to "is analytics enabled"
    Engine::Routine LoadModule(Hexling::Core::LoadModuleContext& context) override;
    std::string ProviderID() const override { return "AppCenter"; }
    Hexling::Core::Analytics::AnalyticResult LogCustomEvent(const std::string& eventName, const AnalyticParameters& eventData) override;
    Hexling::Core::Analytics::AnalyticResult SetProfileAttribute(Hexling::Core::Analytics::UserAttributes, const Hexling::Core::JsonValue&) override;
    Hexling::Core::Analytics::AnalyticResult SetCustomProfileAttribute(const std::string&, const Hexling::Core::JsonValue&) override;
    Hexling::Core::Analytics::AnalyticResult LogRevenueTransaction(const Hexling::Core::Store::VuRevenueEvent& purchaseEvent) override;
};

// The engine's analytics service.
class VuUnityAnalyticsDestination : public Hexling::Core::VuNonBehaviourSingletonModule<VuUnityAnalyticsDestination>,
                                    public CollectorDestination {
public:
    enum class EngineResult { Ok = 0, NotInitialized = 1, AnalyticsDisabled = 2, TooManyItems = 3, SizeLimitReached = 4,
                              TooManyRequests = 5, InvalidData = 6, UnsupportedPlatform = 7 };
    VuUnityAnalyticsDestination() : CollectorDestination("unity") {}
    Engine::Routine LoadModule(Hexling::Core::LoadModuleContext& context) override;
    std::string ProviderID() const override { return "Unity"; }
    Hexling::Core::Analytics::AnalyticResult LogCustomEvent(const std::string& eventName, const AnalyticParameters& eventData) override;
    Hexling::Core::Analytics::AnalyticResult SetProfileAttribute(Hexling::Core::Analytics::UserAttributes attribute,
                                                                 const Hexling::Core::JsonValue& value) override;
    Hexling::Core::Analytics::AnalyticResult SetCustomProfileAttribute(const std::string&, const Hexling::Core::JsonValue&) override;
    Hexling::Core::Analytics::AnalyticResult LogRevenueTransaction(const Hexling::Core::Store::VuRevenueEvent&) override;
    static Hexling::Core::Analytics::AnalyticResult UnityToVulmarResult(EngineResult result);
};

// Facebook app events; created by the Facebook wrapper, not a module.
class VuFacebookAnalyticsDestination : public CollectorDestination {
public:
    VuFacebookAnalyticsDestination() : CollectorDestination("facebook") {}
    static constexpr const char* FACEBOOK_IAP = "iap_id";
    bool isInitialized = true;
    std::string ProviderID() const override { return "Facebook"; }
    Hexling::Core::Analytics::AnalyticResult LogCustomEvent(const std::string& eventName, const AnalyticParameters& eventData) override;
    Hexling::Core::Analytics::AnalyticResult SetProfileAttribute(Hexling::Core::Analytics::UserAttributes, const Hexling::Core::JsonValue&) override;
    Hexling::Core::Analytics::AnalyticResult SetCustomProfileAttribute(const std::string&, const Hexling::Core::JsonValue&) override;
    Hexling::Core::Analytics::AnalyticResult LogRevenueTransaction(const Hexling::Core::Store::VuRevenueEvent& purchaseEvent) override;
};

} // namespace Hexling::Unity::Analytics
