#pragma once
// The shop's side of the reward manager's seams: the energy balances and maxima (the energy
// manager's, with the pending PvP energy), the purchase manager's item sets, tag counts and
// purchase items, and the advert-watch claims; and the profile's PvP energy seam (the pending
// energy of a used refill item and the server's spend of the refill); and the PvP ranking's
// advert-watch seam, through which the ranking's match answers pass the backend's PvP energy
// count to the advert-watch control the energy manager reads. Installed by the game's purchase
// manager for as long as it lives. Main thread only.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/object/Signal.h"
#include "profile/ProfileSeams.h"
#include "pvp/ranking/PvpSeams.h"
#include "rewards/RewardSeams.h"
#include "shop/catalogue/ShopItemSet.h"

class PurchaseManager;

class ShopRewardAdapters : public Zeph::IRewardEnergy,
                           public Zeph::IRewardShop,
                           public Zeph::IRewardAdWatchClaims,
                           public Zeph::IProfilePvpEnergy,
                           public Zeph::IPvpAdWatch {
public:
    explicit ShopRewardAdapters(PurchaseManager& owner);
    void Install();

    double maxEnergy() const override;
    double maxPVPEnergy() const override;
    double currentEnergy() const override;
    double currentPVPEnergy() const override;
    void AddPendingPVPEnergy(int amount) override;
    void UsePVPRefill() override;

    std::vector<Zeph::IRewardShopItemSet*> GetShopItemSetsWithCategory(const std::string& category) override;
    Zeph::IRewardShopItemSet* GetShopItemSet(const std::string& id) override;
    int GetTimesTagHasBeenPurchased(const std::string& tag) const override;
    std::shared_ptr<const Hexling::Core::Store::VuPurchaseItem> GetPurchaseItem(const std::string& id) const override;

    bool IsLoggedIn() const override;
    void Claim(const std::vector<std::string>& reasons) override;

    void UpdateStatus(int energy, std::int64_t nextAdd) override;
    void GetStatus(bool force) override;
    nlohmann::json State() const override;
    void Restore(const nlohmann::json& state) override;

private:
    class SetView : public Zeph::IRewardShopItemSet {
    public:
        explicit SetView(std::shared_ptr<Zeph::ShopItemSet> set) : m_set(std::move(set)) {}
        std::string id() const override { return m_set->id; }
        int lastKnownRotationNumber() const override { return m_set->lastKnownRotationNumber; }
        bool IsDirty() const override { return m_set->IsDirty(); }
        void FindVisibleShopItems() override { m_set->FindVisibleShopItems(); }
        bool AdvanceToNextTimeRotation() override { return m_set->AdvanceToNextTimeRotation(); }
        const std::shared_ptr<Zeph::ShopItemSet>& set() const { return m_set; }

    private:
        std::shared_ptr<Zeph::ShopItemSet> m_set;
    };
    SetView* ViewOf(const std::shared_ptr<Zeph::ShopItemSet>& set);

    PurchaseManager& m_owner;
    std::map<const Zeph::ShopItemSet*, std::unique_ptr<SetView>> m_views;
    std::vector<Engine::Subscription> m_tokens;
};
