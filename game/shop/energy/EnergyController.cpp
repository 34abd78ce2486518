/*
 * Computes energy regeneration and countdowns from two time stamps, while the balances themselves
 * live in the profile's wallet. UpdateEnergy turns elapsed time into whole points, writes them to
 * the wallet and moves lastTimeEarnedEnergy forward. The countdown methods change nothing, and
 * those built on that stamp are only as fresh as the last update. While currentTime gives the zero
 * date, updates do nothing and countdowns return a zero span.
 */
#include "shop/energy/EnergyController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/base/VuLogger.h"
#include "profile/PlayerInfo.h"

namespace Zeph {

using Hexling::Core::DateTime;
using Hexling::Core::TimeSpan;

const char* EnergyTypeName(EnergyType type) { return type == EnergyType::PVP ? "PVP" : "PVE"; }

EnergyController::EnergyController(const InitData& data, TimeSource serverTime)
    : lastTimeEarnedEnergy(data.lastTimeEnergyEarned), lastTimePurchasedPvpEnergy(data.lastTimePurchasedPvpEnergy), m_data(data),
      m_serverTime(std::move(serverTime)) {}

namespace {
double Amount(CurrencyType currency) {
    auto profile = PlayerInfo::GetAsIs();
    return profile && profile->SecureWallet ? profile->SecureWallet->Get(currency) : 0.0;
}
void SetAmount(CurrencyType currency, double value) {
    auto profile = PlayerInfo::GetAsIs();
    if (profile && profile->SecureWallet) profile->SecureWallet->Set(currency, value);
}
// Non-finite amounts become 0 and large ones are clamped, because casting a double outside int's
// range is undefined: 3.0e9 gives 2000000000 and 4.9 gives 4.
int Truncated(double value) {
    if (!std::isfinite(value)) return 0;
    return static_cast<int>(std::clamp(value, -2.0e9, 2.0e9));
}
} // namespace

int EnergyController::currentEnergy() const { return Truncated(Amount(m_data.energyCurrency)); }
void EnergyController::setCurrentEnergy(int value) { SetAmount(m_data.energyCurrency, value); }
int EnergyController::maxEnergy() const { return std::min(Truncated(Amount(m_data.energyCapacityCurrency)), m_data.absoluteMaxEnergy); }
void EnergyController::setMaxEnergy(int value) { SetAmount(m_data.energyCapacityCurrency, value); }

DateTime EnergyController::currentTime() const {
    if (m_serverTime)
        if (auto server = m_serverTime()) return *server;
    if (m_data.useManagedTime) return DateTime();
    return DateTime::Now();
}

void EnergyController::UpdateEnergy() {
    const DateTime now = currentTime();
    if (now.Ticks() == 0) return;
    if (lastTimeEarnedEnergy.Ticks() == 0) lastTimeEarnedEnergy = now;
    // At full energy the stamp follows the clock, so the first point spent starts a whole new
    // period instead of cashing in time spent full.
    if (currentEnergy() >= maxEnergy()) {
        lastTimeEarnedEnergy = now;
        return;
    }
    if (!(m_data.energyRechargeMinutes > 0)) return;
    const double elapsed = (now - lastTimeEarnedEnergy).TotalMinutes();
    // Whole periods, bounded before the conversion so a far clock cannot overflow it.
    const double periods = std::clamp(std::trunc(elapsed / m_data.energyRechargeMinutes), -1.0e9, 1.0e9);
    const int count = std::min(static_cast<int>(periods), std::max(maxEnergy() - currentEnergy(), 0));
    if (count < 1) return;
    setCurrentEnergy(currentEnergy() + count);
    // Moving the stamp by the periods paid, not to now, keeps the remainder: with 6-minute periods
    // and 20 minutes elapsed, 3 points are paid, the stamp moves 18 minutes and 2 minutes carry
    // over.
    lastTimeEarnedEnergy = lastTimeEarnedEnergy + TimeSpan::FromMinutes(count * m_data.energyRechargeMinutes);
    Hexling::Core::VuLogger::Log("Earned " + std::to_string(count) + " " + EnergyTypeName(m_data.energyType) + " energy");
}

TimeSpan EnergyController::GetTimeUntilNextEnergy() const {
    const DateTime now = currentTime();
    if (now.Ticks() == 0 || currentEnergy() >= maxEnergy()) return TimeSpan();
    return TimeSpan::FromMinutes(m_data.energyRechargeMinutes - (now - lastTimeEarnedEnergy).TotalMinutes());
}

TimeSpan EnergyController::GetTimeUntilEnergyRefilled() const {
    const DateTime now = currentTime();
    if (now.Ticks() == 0 || currentEnergy() >= maxEnergy()) return TimeSpan();
    // With 3 points missing at 6 minutes each and 2 minutes elapsed, this gives 3 * 6 - 2 = 16
    // minutes.
    return TimeSpan::FromMinutes((maxEnergy() - currentEnergy()) * m_data.energyRechargeMinutes - (now - lastTimeEarnedEnergy).TotalMinutes());
}

TimeSpan EnergyController::GetTimeUntilNextPVPEnergy(const DateTime& nextAdd) const {
    const DateTime now = currentTime();
    if (now.Ticks() == 0 || currentEnergy() >= maxEnergy()) return TimeSpan();
    return TimeSpan(nextAdd.Ticks() - DateTime::UtcNow().Ticks());
}

TimeSpan EnergyController::GetTimeUntilNextAvailablePvpEnergyPurchase() const {
    const DateTime now = currentTime();
    if (now.Ticks() == 0) return TimeSpan();
    // Goes negative once the delay has passed: a 3600-second delay gives 3000 after 600 seconds
    // and -400 after 4000.
    return TimeSpan::FromSeconds(m_data.energyPurchaseDelaySeconds - (now - lastTimePurchasedPvpEnergy).TotalSeconds());
}

} // namespace Zeph
