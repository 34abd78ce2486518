#pragma once
// BasicShop: the smallest shop context, for a tile that lives outside the shop screen (an
// interstitial offer, a promotion): its purchases run the standard pipeline and report
// `analyticPurchaseContext` as their origin. Main thread only.
#include <memory>
#include <string>

#include "shop/ShopPurchasePipeline.h"
#include "shop/offers/VuOfferManager.h"

namespace Zeph {

class BasicShop : public IShop {
public:
    static constexpr const char* INTERSTITIAL_OFFER = "Interstitial Offer";

    explicit BasicShop(std::string purchaseContext) : m_purchaseContext(std::move(purchaseContext)) {}
    std::string analyticPurchaseContext() const override { return m_purchaseContext; }
    void Purchase(const std::shared_ptr<ShopItemData>& shopItem) override { ShopPurchasePipeline::PerformStandardPurchasePipeline(*this, shopItem); }

private:
    std::string m_purchaseContext;
};

// The screen that shows an interstitial offer popup: it gets the shop to buy through, the
// promoted item and the offer. Without one the popup's prototype is spawned with the same
// three as text arguments ("Shop", "ShopItemData" as the item's key, "offer" as the offer id).
class IInterstitialOfferPresenter {
public:
    virtual ~IInterstitialOfferPresenter() = default;
    virtual void ShowInterstitialOffer(const std::string& prototypeID, std::shared_ptr<BasicShop> shop, std::shared_ptr<ShopItemData> shopItem,
                                       std::shared_ptr<Hexling::Unity::Store::VuOfferManager::PersistentOfferState> offer) = 0;
    static Hexling::Core::Seam<IInterstitialOfferPresenter>& seam() {
        static Hexling::Core::Seam<IInterstitialOfferPresenter> instance;
        return instance;
    }
};

}  // namespace Zeph
