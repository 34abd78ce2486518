/*
 * Adds reward amounts to the profile's delayed currencies and takes the same amounts off again
 * once.
 */
#include "rewards/presentation/HeldBackWalletAmounts.h"

#include "profile/PlayerInfo.h"

namespace Zeph {

std::shared_ptr<HeldBackWalletAmounts> HeldBackWalletAmounts::Hold(Amounts amounts) {
    auto profile = PlayerInfo::Get();
    Amounts held;
    if (profile) {
        for (const auto& [currency, amount] : amounts) {
            // An amount the profile refuses stays out of held, so Release takes off just what was
            // put on.
            if (profile->delayedCurrenciesForWalletWidget.ImposeAddPositiveCurrency(currency, amount)) {
                held.emplace_back(currency, amount);
            }
        }
    }
    return std::shared_ptr<HeldBackWalletAmounts>(new HeldBackWalletAmounts(std::move(held)));
}

HeldBackWalletAmounts::~HeldBackWalletAmounts() { Release(); }

void HeldBackWalletAmounts::Release() {
    if (m_released) return;
    // Set before the profile lookup, so a release without a profile also counts and later calls do
    // nothing.
    m_released = true;
    auto profile = PlayerInfo::Get();
    if (!profile) return;
    for (const auto& [currency, amount] : m_amounts) {
        profile->delayedCurrenciesForWalletWidget.ImposeAddNegativeCurrency(currency, -amount);
    }
}

}  // namespace Zeph
