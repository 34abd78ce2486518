#pragma once
// One kind of energy (campaign or PvP): its balance and capacity in the wallet, its
// regeneration by whole recharge periods while below the maximum, and the countdowns.
// "Now" is the server's time when it is known; the campaign kind falls back to the device
// clock, the PvP kind waits for server time. A clock that goes back earns nothing until it
// passes the period start again. Main thread only.
#include <cstdint>
#include <functional>
#include <optional>

#include "core/base/DateTime.h"
#include "core/base/TimeSpan.h"
#include "profile/CurrencyType.h"

namespace Zeph {

enum class EnergyType : std::int32_t { PVE = 3, PVP = 8 };
const char* EnergyTypeName(EnergyType type);

class EnergyController {
public:
    using TimeSource = std::function<std::optional<Hexling::Core::DateTime>()>;

    struct InitData {
        bool useManagedTime = false;
        std::int32_t absoluteMaxEnergy = 0;
        double energyRechargeMinutes = 0;
        double energyPurchaseDelaySeconds = 0;
        EnergyType energyType = EnergyType::PVE;
        CurrencyType energyCurrency = CurrencyType::Energy;
        CurrencyType energyCapacityCurrency = CurrencyType::MaxEnergy;
        Hexling::Core::DateTime lastTimeEnergyEarned;
        Hexling::Core::DateTime lastTimePurchasedPvpEnergy;
    };

    EnergyController(const InitData& data, TimeSource serverTime);

    int currentEnergy() const;
    void setCurrentEnergy(int value);
    int maxEnergy() const;
    void setMaxEnergy(int value);
    Hexling::Core::DateTime currentTime() const;   // the zero date-time while unknown

    Hexling::Core::DateTime lastTimeEarnedEnergy;
    Hexling::Core::DateTime lastTimePurchasedPvpEnergy;
    const InitData& settings() const { return m_data; }

    void UpdateEnergy();
    Hexling::Core::TimeSpan GetTimeUntilEnergyRefilled() const;
    Hexling::Core::TimeSpan GetTimeUntilNextEnergy() const;
    Hexling::Core::TimeSpan GetTimeUntilNextPVPEnergy(const Hexling::Core::DateTime& nextAdd) const;
    Hexling::Core::TimeSpan GetTimeUntilNextAvailablePvpEnergyPurchase() const;

private:
    InitData m_data;
    TimeSource m_serverTime;
};

} // namespace Zeph
