#pragma once
// Currency amounts held back from the wallet display while a reward reveal runs: holding adds
// them to the profile's `delayedCurrenciesForWalletWidget`, which the wallet widget subtracts
// from the balances it shows, and releasing takes them off again. The release happens exactly
// once: when the reveal's popup despawns, or when the last owner of the hold lets go of it (a
// request dropped, replaced or never spawned), so the display never stays below the true
// balance. Main thread only.
#include <memory>
#include <utility>
#include <vector>

#include "profile/CurrencyType.h"

namespace Zeph {

class HeldBackWalletAmounts {
public:
    using Amounts = std::vector<std::pair<CurrencyType, double>>;

    // Holds the amounts back now (in the current profile); nothing is held without a profile.
    static std::shared_ptr<HeldBackWalletAmounts> Hold(Amounts amounts);
    ~HeldBackWalletAmounts();
    HeldBackWalletAmounts(const HeldBackWalletAmounts&) = delete;
    HeldBackWalletAmounts& operator=(const HeldBackWalletAmounts&) = delete;

    void Release();                                   // idempotent
    bool isReleased() const { return m_released; }
    const Amounts& amounts() const { return m_amounts; }

private:
    explicit HeldBackWalletAmounts(Amounts amounts) : m_amounts(std::move(amounts)) {}
    Amounts m_amounts;
    bool m_released = false;
};

}  // namespace Zeph
