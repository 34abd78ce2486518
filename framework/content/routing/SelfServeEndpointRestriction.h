#pragma once
// The conditions an endpoint of the routing file must pass before it is used: a date
// range, a developer-build status, and the illegal kind that never passes. Each answers
// through a callback, exactly once, possibly later (the date range may wait for network
// time).
//
//   auto restriction = SelfServeEndpoint::DeserializeIntoRestriction(json);
//   restriction->Validate([](bool passes) { ... });
//
// Dates compare in universal time: bounds written with a local or unspecified marker are
// taken as universal ticks, and both the device clock and network time are converted to
// universal time before comparing.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/base/DateTime.h"

namespace Hexling::Core::Time {
class VuTimeMonitor;
}

namespace Pemble::Unity::Sideloading {

using RestrictionCallback = std::function<void(bool)>;

class SelfServeEndpointRestriction {
public:
    virtual ~SelfServeEndpointRestriction() = default;
    virtual void Validate(RestrictionCallback callback) = 0;
    virtual nlohmann::json ToJson() const = 0;
    std::string kind;
};

class DateEndpointRestriction final : public SelfServeEndpointRestriction {
public:
    static constexpr std::string_view RESTRICTION_KIND = "Date";
    DateEndpointRestriction(std::optional<Hexling::Core::DateTime> noEarlierThan = std::nullopt,
                            std::optional<Hexling::Core::DateTime> noLaterThan = std::nullopt);
    static std::unique_ptr<DateEndpointRestriction> FromJson(const nlohmann::json& json);   // throws on bad dates

    std::optional<Hexling::Core::DateTime> noEarlierThanDate;
    std::optional<Hexling::Core::DateTime> noLaterThanDate;
    bool useManagedTime = true;

    void Validate(RestrictionCallback callback) override;
    nlohmann::json ToJson() const override;
    bool Passes(const Hexling::Core::DateTime& now) const;                    // the bounds test, both inclusive
    // The network-time monitor shared by every date restriction (made on first use).
    static std::shared_ptr<Hexling::Core::Time::VuTimeMonitor> managedTimeMonitor();
    static void SetManagedTimeMonitorForTests(std::shared_ptr<Hexling::Core::Time::VuTimeMonitor> monitor);

private:
    void RequestCurrentTime(std::function<void(Hexling::Core::DateTime)> answer);
};

class IsDeveloperEndpointRestriction final : public SelfServeEndpointRestriction {
public:
    static constexpr std::string_view RESTRICTION_KIND = "DeveloperStatus";
    explicit IsDeveloperEndpointRestriction(bool desiredStatus = false);
    bool desiredStatus = false;
    void Validate(RestrictionCallback callback) override;
    nlohmann::json ToJson() const override;
};

class IllegalEndpointRestriction final : public SelfServeEndpointRestriction {
public:
    void Validate(RestrictionCallback callback) override;
    nlohmann::json ToJson() const override;
};

}  // namespace Pemble::Unity::Sideloading
