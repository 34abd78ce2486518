#pragma once
// GachaponFragmentRewardHandler: grants "GachaponFragment" rewards (fragments of the gachapon
// pool the Item names, held in the wallet as "fragment_{pool}") and builds the purchase item that
// trades a pool's fragments for one box of it. A reward below one fragment is refused with the
// logged error "Cannot give negative/zero fragments" and changes nothing.
#include <memory>
#include <string>

#include "persistence/store/VuPurchaseItem.h"
#include "rewards/handlers/CategoryRewardHandler.h"

namespace Zeph {

class GachaponFragmentRewardHandler : public CategoryRewardHandler {
public:
    static constexpr const char* EVENT_FRAGMENT_ADDED = "fragmentAdded";
    static constexpr const char* PARAM_REWARD = "reward";
    static constexpr const char* POOL_PLACEHOLDER = "{gachaponPoolID}";

    GachaponFragmentRewardHandler() : CategoryRewardHandler("GachaponFragment") {}
    void Award(const Hexling::Core::VuReward& reward) override;
    std::optional<int> GetAmountOwned(const Hexling::Core::VuReward& reward) override;
    std::optional<int> GetAmountNeeded(const Hexling::Core::VuReward& reward) override;   // fragments per box

    // The template "fragmentToBoxPurchaseItem" made for one pool; none without a template.
    static std::shared_ptr<Hexling::Core::Store::VuPurchaseItem> GeneratePurchaseItem(const std::string& gachaponPoolID);
};

}  // namespace Zeph
