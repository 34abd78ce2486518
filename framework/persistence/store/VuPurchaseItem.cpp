/*
 * Copies, reads and merges purchase items, and turns result codes into their names. Copying gives
 * the new item its own cost and rewards, while merging builds a new item that shares those objects
 * with whichever input supplied them. In a merge the right-hand item takes precedence, and its
 * unset fields fall back to this one.
 */
#include "persistence/store/VuPurchaseItem.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "core/base/VuLogger.h"

namespace Hexling::Core::Store {

VuPurchaseItem::VuPurchaseItem(const VuPurchaseItem& other)
    : IMergable<VuPurchaseItem>(other),
      ID(other.ID),
      Tags(other.Tags),
      RewardBehaviour(other.RewardBehaviour),
      Scope(other.Scope),
      PurchaseType(other.PurchaseType),
      AnalyticsContext(other.AnalyticsContext) {
    // A null cost or reward list in the source leaves the default empty object from the member
    // initializer, so the copy holds neither pointer as null.
    if (other.UnmodifiedCost) UnmodifiedCost = std::make_shared<Cost>(*other.UnmodifiedCost);
    if (other.Rewards) {
        Rewards = std::make_shared<RewardList>();
        Rewards->reserve(other.Rewards->size());
        for (const auto& reward : *other.Rewards) Rewards->push_back(reward.Clone());
    }
}

std::optional<std::string> VuPurchaseItem::FirstItem() const {
    if (!Rewards || Rewards->empty()) return std::nullopt;
    return Rewards->front().Item;
}

std::int32_t VuPurchaseItem::FirstQuantity() const {
    if (!Rewards || Rewards->empty()) return 0;
    // Truncation goes toward zero: 2.9 gives 2 and -2.9 gives -2.
    const double quantity = std::trunc(Rewards->front().Quantity());
    // Converting a double outside the int32 range is undefined behaviour, so NaN, infinities and
    // values such as 3000000000 return 0 before the cast.
    if (!std::isfinite(quantity) || quantity < std::numeric_limits<std::int32_t>::min() ||
        quantity > std::numeric_limits<std::int32_t>::max()) {
        return 0;
    }
    return static_cast<std::int32_t>(quantity);
}

bool VuPurchaseItem::IsMergableWith(const VuPurchaseItem* rhs) const { return rhs && rhs->ID == ID; }

std::shared_ptr<VuPurchaseItem> VuPurchaseItem::MergeWith(const VuPurchaseItem* rhs) const {
    if (!rhs) return nullptr;
    // Two items that both lack an ID compare equal and do merge.
    if (rhs->ID != ID) {
        VuLogger::LogError("Unable to merge purchase items because the ID \"" + rhs->ID.value_or("") + "\" does not match \"" +
                           ID.value_or("") + "\"");
        return nullptr;
    }
    auto merged = std::make_shared<VuPurchaseItem>();
    auto pick = [](const std::optional<std::string>& preferred, const std::optional<std::string>& fallback) {
        // An empty string counts as unset, so it cannot erase a filled value.
        return preferred && !preferred->empty() ? preferred : fallback;
    };
    merged->ID = pick(rhs->ID, ID);
    merged->PurchaseType = pick(rhs->PurchaseType, PurchaseType);
    merged->AnalyticsContext = pick(rhs->AnalyticsContext, AnalyticsContext);
    merged->RewardBehaviour = rhs->RewardBehaviour != VuPurchaseRewardBehaviour::Invalid ? rhs->RewardBehaviour : RewardBehaviour;
    // Only a positive Scope overrides: 0 merged onto 7 keeps 7, while 3 merged onto 7 gives 3.
    merged->Scope = rhs->Scope > 0 ? rhs->Scope : Scope;
    // A free cost counts as unset, so a merge cannot make a priced item free. The pointer is
    // shared, so a later change to the cost shows in both items.
    merged->UnmodifiedCost = rhs->UnmodifiedCost && !rhs->UnmodifiedCost->IsFree() ? rhs->UnmodifiedCost : UnmodifiedCost;
    // The reward lists are not combined: a non-empty right-hand list replaces this one whole, and
    // is shared like the cost.
    merged->Rewards = rhs->Rewards && !rhs->Rewards->empty() ? rhs->Rewards : Rewards;
    merged->Tags = Tags;
    for (const auto& tag : rhs->Tags) {
        // Tags are the one field that accumulates: [a, b] merged with [b, c] gives [a, b, c].
        if (std::find(merged->Tags.begin(), merged->Tags.end(), tag) == merged->Tags.end()) merged->Tags.push_back(tag);
    }
    return merged;
}

std::string PurchaseResultConstants::GetResultCodeName(std::int32_t code) {
    static const std::pair<std::int32_t, const char*> names[] = {
        {RESULT_SUCCESSFUL, "RESULT_SUCCESSFUL"},
        {RESULT_NOT_ENOUGH_CURRENCY, "RESULT_NOT_ENOUGH_CURRENCY"},
        {RESULT_PURCHASE_IN_PROGRESS, "RESULT_PURCHASE_IN_PROGRESS"},
        {RESULT_UNKNOWN_PURCHASE_ITEM, "RESULT_UNKNOWN_PURCHASE_ITEM"},
        {RESULT_UNKNOWN_REWARD_BEHAVIOUR, "RESULT_UNKNOWN_REWARD_BEHAVIOUR"},
        {RESULT_STORE_NOT_CONNECTED, "RESULT_STORE_NOT_CONNECTED"},
        {RESULT_PLAYFAB_NOT_CONNECTED, "RESULT_PLAYFAB_NOT_CONNECTED"},
        {RESULT_SERVER_DENIED, "RESULT_SERVER_DENIED"},
        {RESULT_AD_NOT_AVAILABLE, "RESULT_AD_NOT_AVAILABLE"},
        {RESULT_IAP_FAILED, "RESULT_IAP_FAILED"},
        {RESULT_IAP_NOT_INITIALIZED, "RESULT_IAP_NOT_INITIALIZED"},
        {RESULT_IAP_TIMEDOUT, "RESULT_IAP_TIMEDOUT"},
        {RESULT_IAP_PURCHASE_PENDING, "RESULT_IAP_PURCHASE_PENDING"},
        {RESULT_IAP_PRODUCT_UNAVAILABLE, "RESULT_IAP_PRODUCT_UNAVAILABLE"},
        {RESULT_USER_CANCELLED_PURCHASE, "RESULT_USER_CANCELLED_PURCHASE"},
        {RESULT_IAP_PAYMENT_DECLINED, "RESULT_IAP_PAYMENT_DECLINED"},
        {RESULT_IAP_DUPLICATE_TRANSACTION, "RESULT_IAP_DUPLICATE_TRANSACTION"},
        {RESULT_AD_FAILED, "RESULT_AD_FAILED"},
    };
    // A new result constant needs its own row in the table, otherwise its code falls through to
    // the unknown name.
    for (const auto& [value, name] : names) {
        if (value == code) return name;
    }
    return "RESULT_UNKNOWN";
}

} // namespace Hexling::Core::Store
