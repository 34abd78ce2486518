#pragma once
// Currency amounts held back from the wallet display while a reward reveal runs: holding adds
// them to the profile's `delayedCurrenciesForWalletWidget`, which the wallet widget subtracts
// from the balances it shows, and releasing takes them off again. The release happens exactly
// once: when the reveal's popup despawns, or when the last owner of the hold lets go of it (a
// request dropped, replaced or never spawned), so the display never stays below the true
// balance. The amounts go back only into the profile they were held in: after a restart the new
// profile starts with nothing held and shows the true balance. Main thread only.
#include <memory>
#include <utility>
#include <vector>

#include "profile/CurrencyType.h"

namespace Zeph {
class PlayerInfo;
}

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
    HeldBackWalletAmounts(Amounts amounts, const std::shared_ptr<PlayerInfo>& profile);
    Amounts m_amounts;
    const PlayerInfo* m_heldIn = nullptr;    // the profile the amounts were held in
    std::weak_ptr<PlayerInfo> m_owner;       // tells a later profile at the same address apart
    bool m_hadOwner = false;
    bool m_released = false;
};

}  // namespace Zeph
