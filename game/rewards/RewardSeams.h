#pragma once
// Seams through which the reward manager reaches services that sit beside or above it in the
// build: the energy manager and the purchase manager of the shop, the offerwall and the rate-us
// prompt of the platform services, the PvP advert-watch claims and the main scene's delayed-popup
// queue. Each owner installs its adapter (`RewardSeams::energy().Install(adapter)`) and keeps
// the token while the adapter lives.
//
// Fallbacks while nothing is installed: energy maxima and balances are read from the profile's
// wallet; no shop exists (no item set advances, no tag was ever bought, no purchase item exists);
// no offerwall exists and offerwall currency is never granted; the rate-us prompt records the
// version and queues its popup on the profile's queue; advert-watch claims stay pending; reward
// popups are dropped (their held-back wallet amounts are released at once). Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/base/Seam.h"
#include "persistence/store/VuPurchaseItem.h"

namespace Zeph {

struct RewardPresentationRequest;

// The shop's energy manager: the energy maxima and the current balances.
class IRewardEnergy {
public:
    virtual ~IRewardEnergy() = default;
    virtual double maxEnergy() const = 0;
    virtual double maxPVPEnergy() const = 0;
    virtual double currentEnergy() const = 0;
    virtual double currentPVPEnergy() const = 0;   // includes pending energy
};

// One rotating set of shop items, as the reward manager and the rotating-cards resolver see it.
class IRewardShopItemSet {
public:
    virtual ~IRewardShopItemSet() = default;
    virtual std::string id() const = 0;
    virtual int lastKnownRotationNumber() const = 0;
    virtual bool IsDirty() const = 0;                    // visible items missing or the rotation changed
    virtual void FindVisibleShopItems() = 0;             // recomputes visible items and the rotation number
    virtual bool AdvanceToNextTimeRotation() = 0;        // true when the set moved one rotation on
};

// The shop's purchase manager.
class IRewardShop {
public:
    virtual ~IRewardShop() = default;
    virtual std::vector<IRewardShopItemSet*> GetShopItemSetsWithCategory(const std::string& category) = 0;
    virtual IRewardShopItemSet* GetShopItemSet(const std::string& id) = 0;            // none for unknown ids
    virtual int GetTimesTagHasBeenPurchased(const std::string& tag) const = 0;       // 0 when never
    virtual std::shared_ptr<const Hexling::Core::Store::VuPurchaseItem> GetPurchaseItem(const std::string& id) const = 0;   // none for unknown ids
};

// The offerwall wrapper. Balances and spends are reported later by the events
// "tapjoyCurrencyUpdated" and "tapjoyCurrencyConsumed".
class IRewardOfferwall {
public:
    virtual ~IRewardOfferwall() = default;
    virtual void RequestCurrencyBalance() = 0;
    virtual void ConsumeCurrency(int amount) = 0;
};

// The backend's record of offerwall spends. A spend reported by the offerwall is granted only
// for the amount the backend confirms; the answer comes once, on the main thread (0 when the
// backend refused or could not be reached).
class IRewardOfferwallLedger {
public:
    virtual ~IRewardOfferwallLedger() = default;
    virtual void ConfirmSpend(const std::string& currencyName, int amount, std::function<void(int confirmedAmount)> answer) = 0;
};

// The rate-us prompt of the platform services: marks the prompt pending, records the game
// version and queues "ui_rate_us_popup".
class IRewardRateUs {
public:
    virtual ~IRewardRateUs() = default;
    virtual bool shouldPromptRateUs() const = 0;   // a prompt is already pending
    virtual void PromptRateUs() = 0;
};

// The PvP ranking's advert-watch control: sends the pending claim reasons when logged in.
class IRewardAdWatchClaims {
public:
    virtual ~IRewardAdWatchClaims() = default;
    virtual bool IsLoggedIn() const = 0;
    virtual void Claim(const std::vector<std::string>& reasons) = 0;
};

// The main scene's delayed-popup queue: it opens queued reward reveals one at a time, smallest
// priority first, and tells the request when its popup is spawned.
class IRewardPopupQueue {
public:
    virtual ~IRewardPopupQueue() = default;
    virtual void Enqueue(RewardPresentationRequest request) = 0;
};

class RewardSeams {
public:
    static Hexling::Core::Seam<const IRewardEnergy>& energy();
    static Hexling::Core::Seam<IRewardShop>& shop();
    static Hexling::Core::Seam<IRewardOfferwall>& offerwall();
    static Hexling::Core::Seam<IRewardOfferwallLedger>& offerwallLedger();
    static Hexling::Core::Seam<IRewardRateUs>& rateUs();
    static Hexling::Core::Seam<IRewardAdWatchClaims>& adWatchClaims();
    static Hexling::Core::Seam<IRewardPopupQueue>& popupQueue();
};

}  // namespace Zeph
