#pragma once
// Pemble::Unity::UI::VuCostComponent: the price of a shop tile, a re-buy or a refill. Every
// currency of a price is shown, in the cost's order ("120 Coins  5 Gems"); an in-app product
// shows the store's localized price ("Price unavailable" and not purchasable while the store
// has none), a free price "Free", an advert price "Watch an advert". Sold-out and owned tiles
// show their state instead. `isPurchasable` says whether the price can be paid
// now; the tile's buy button follows it. Main thread only.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/object/Ref.h"
#include "engine/object/Behaviour.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Hexling::Core::Store {
class VuPurchaseItem;
class Cost;
}

namespace Pemble::Unity::UI {

class VuCostComponent final : public Engine::Behaviour {
public:
    // Authored with the template.
    Engine::Ref<Engine::UI::Text> costLabel;
    Engine::Ref<Engine::UI::Image> currencyIcon;     // the first currency's icon
    std::string iconSheet = "Art/Icons/Currencies";

    // A currency's own icon and amount text, where the template gives one.
    struct CurrencyEntry {
        std::string currencyType;
        std::string currencyLocalization;
        std::shared_ptr<Engine::Sprite> sprite;
    };
    std::vector<CurrencyEntry> currencyEntries;

    bool isPurchasable = true;
    std::string shownText;

    void SetCost(const Hexling::Core::Store::VuPurchaseItem* item, double scaler);
    void SetCost(const Hexling::Core::Store::Cost& cost);
    void SetAsFree();
    void SetAsOwned();
    void SetAsSoldOut(const Hexling::Core::Store::VuPurchaseItem* item);
    void SetCostForLiveAd();
    void SetCost(const std::string& text, const std::string& currencyType, bool isIAP);   // a text with the currency's icon
    void SetCurrencyIcon(const std::string& currency);
    CurrencyEntry GetCurrencyEntry(const std::string& currencyType) const;   // the first of that type, else a bare one

    // "120 Coins  5 Gems": every currency of the cost with a positive amount, in its order.
    static std::string CostText(const Hexling::Core::Store::Cost& cost);
    static std::string CurrencyName(const std::string& currency);
    // The in-app store's localized price of a product, empty when the store is missing or lacks it.
    static std::string StorePrice(const std::string& iapID);

private:
    void Show(const std::string& text);
    void ShowIcon(bool shown);                       // the icon, and the price beside it or centred

    std::optional<float> m_labelBesideIcon;          // the price's authored place beside the icon
};

}  // namespace Pemble::Unity::UI
