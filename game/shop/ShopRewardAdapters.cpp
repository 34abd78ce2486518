/*
 * Forwards seam calls to whichever object holds the real state: the energy manager, the purchase
 * manager, the advert-watch control or the PlayFab client. Energy reads fall back to the player's
 * wallet while no energy manager exists. No balance is stored here; the adapter keeps just its
 * seam tokens and a cache of set wrappers, which callers receive as raw pointers. Install has to
 * run before the seams can reach this object.
 */
#include "shop/ShopRewardAdapters.h"

#include "backend/client/VuPlayFabClient.h"
#include "profile/PlayerInfo.h"
#include "shop/PurchaseManager.h"
#include "shop/ads/AdWatchControl.h"
#include "shop/energy/EnergyManager.h"

namespace {
// Gives 0.0 when there is no profile or no secure wallet, so a caller cannot tell that from an
// empty balance.
double Wallet(Zeph::CurrencyType currency) {
    auto profile = Zeph::PlayerInfo::GetAsIs();
    return profile && profile->SecureWallet ? profile->SecureWallet->Get(currency) : 0.0;
}
} // namespace

ShopRewardAdapters::ShopRewardAdapters(PurchaseManager& owner) : m_owner(owner) {}

// Old tokens are dropped before new ones are taken, so a second call leaves five tokens rather
// than ten.
void ShopRewardAdapters::Install() {
    m_tokens.clear();
    m_tokens.push_back(Zeph::RewardSeams::energy().Install(*this));
    m_tokens.push_back(Zeph::RewardSeams::shop().Install(*this));
    m_tokens.push_back(Zeph::RewardSeams::adWatchClaims().Install(*this));
    m_tokens.push_back(Zeph::ProfileSeams::pvpEnergy().Install(*this));
    m_tokens.push_back(Zeph::PvpSeams::adWatch().Install(*this));
}

double ShopRewardAdapters::maxEnergy() const {
    auto energy = EnergyManager::GetAsIs();
    return energy ? energy->maxEnergy() : Wallet(Zeph::CurrencyType::MaxEnergy);
}
double ShopRewardAdapters::maxPVPEnergy() const {
    auto energy = EnergyManager::GetAsIs();
    return energy ? energy->maxPVPEnergy() : Wallet(Zeph::CurrencyType::MaxPVPEnergy);
}
double ShopRewardAdapters::currentEnergy() const {
    auto energy = EnergyManager::GetAsIs();
    return energy ? energy->currentEnergy() : Wallet(Zeph::CurrencyType::Energy);
}
double ShopRewardAdapters::currentPVPEnergy() const {
    auto energy = EnergyManager::GetAsIs();
    return energy ? energy->currentPVPEnergy() : Wallet(Zeph::CurrencyType::PVPEnergy);
}

// Unlike the four reads above, this has no wallet fallback: without an energy manager the amount
// is dropped.
void ShopRewardAdapters::AddPendingPVPEnergy(int amount) {
    if (auto energy = EnergyManager::GetAsIs()) energy->AddPendingEnergy(amount);
}
void ShopRewardAdapters::UsePVPRefill() { AdWatchControl::Shared()->UsePVPRefill(); }

// One wrapper per set, created on first request and keyed by the set's address. The wrapper shares
// ownership of the set, so that address cannot be reused by another set while the entry exists.
// Entries are never erased, so a returned pointer stays valid as long as this adapter; a null set
// gives null.
ShopRewardAdapters::SetView* ShopRewardAdapters::ViewOf(const std::shared_ptr<Zeph::ShopItemSet>& set) {
    if (!set) return nullptr;
    auto& view = m_views[set.get()];
    if (!view) view = std::make_unique<SetView>(set);
    return view.get();
}

std::vector<Zeph::IRewardShopItemSet*> ShopRewardAdapters::GetShopItemSetsWithCategory(const std::string& category) {
    std::vector<Zeph::IRewardShopItemSet*> out;
    for (const auto& set : m_owner.GetShopItemSetsWithCategory(category)) out.push_back(ViewOf(set));
    return out;
}

Zeph::IRewardShopItemSet* ShopRewardAdapters::GetShopItemSet(const std::string& id) { return ViewOf(m_owner.GetShopItemSet(id)); }

int ShopRewardAdapters::GetTimesTagHasBeenPurchased(const std::string& tag) const { return m_owner.GetTimesTagHasBeenPurchased(tag); }

std::shared_ptr<const Hexling::Core::Store::VuPurchaseItem> ShopRewardAdapters::GetPurchaseItem(const std::string& id) const {
    return m_owner.GetPurchaseItem(id);
}

bool ShopRewardAdapters::IsLoggedIn() const {
    auto client = Hexling::Unity::VuPlayFabClient::last();
    return client && client->isLoggedIn();
}

void ShopRewardAdapters::Claim(const std::vector<std::string>& reasons) { AdWatchControl::Shared()->Claim(reasons); }

void ShopRewardAdapters::UpdateStatus(int energy, std::int64_t nextAdd) { AdWatchControl::Shared()->UpdateStatus(energy, nextAdd); }
void ShopRewardAdapters::GetStatus(bool force) { AdWatchControl::Shared()->GetStatus(force); }
// The control's status is the backend's and is asked for again in every session: nothing of it
// is kept in the save.
nlohmann::json ShopRewardAdapters::State() const { return nlohmann::json::object(); }
void ShopRewardAdapters::Restore(const nlohmann::json&) {}
