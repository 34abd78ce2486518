/*
 * Adds amounts to the current profile's delayed currencies and remembers just those the profile
 * accepted, so that the release takes off exactly what was put on. An explicit release and the
 * destructor share one path, and whichever comes first does the work.
 */
#include "rewards/presentation/HeldBackWalletAmounts.h"

#include "profile/PlayerInfo.h"

namespace Zeph {

std::shared_ptr<HeldBackWalletAmounts> HeldBackWalletAmounts::Hold(Amounts amounts) {
    auto profile = PlayerInfo::Get();
    Amounts held;
    if (profile) {
        for (const auto& [currency, amount] : amounts) {
            if (profile->delayedCurrenciesForWalletWidget.ImposeAddPositiveCurrency(currency, amount)) {
                held.emplace_back(currency, amount);
            }
        }
    }
    return std::shared_ptr<HeldBackWalletAmounts>(new HeldBackWalletAmounts(std::move(held), profile));
}

HeldBackWalletAmounts::HeldBackWalletAmounts(Amounts amounts, const std::shared_ptr<PlayerInfo>& profile)
    : m_amounts(std::move(amounts)), m_heldIn(profile.get()), m_owner(profile), m_hadOwner(profile && !m_owner.expired()) {}

HeldBackWalletAmounts::~HeldBackWalletAmounts() { Release(); }

void HeldBackWalletAmounts::Release() {
    if (m_released) return;
    // Set before the profile is checked, so a release that finds no matching profile is final as
    // well and a later call does not try again.
    m_released = true;
    auto profile = PlayerInfo::Get();
    // Another profile (after a restart) never held these amounts: it shows its true balance.
    if (!profile || profile.get() != m_heldIn || (m_hadOwner && m_owner.expired())) return;
    for (const auto& [currency, amount] : m_amounts) {
        profile->delayedCurrenciesForWalletWidget.ImposeAddNegativeCurrency(currency, -amount);
    }
}

}  // namespace Zeph
