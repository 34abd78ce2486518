#pragma once
// The records the purchase pipeline passes around: what can be bought
// (VuPurchaseItem), a request to buy it (VuPurchaseInit), the outcome
// (VuPurchaseResult, with a code of PurchaseResultConstants), a shop entry
// that offers an item (IShopItem) and a limited offer's definition (OfferData).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/collections/VuNullable.h"
#include "core/json/JsonRecord.h"
#include "core/base/DateTime.h"
#include "core/base/TimeSpan.h"
#include "persistence/economy/VuReward.h"
#include "persistence/store/Cost.h"

namespace Hexling::Core {

// A record that can absorb a like record.
template <typename T>
class IMergable {
public:
    virtual ~IMergable() = default;
    virtual bool IsMergableWith(const T* rhs) const = 0;
    virtual std::shared_ptr<T> MergeWith(const T* rhs) const = 0;   // none when the two cannot merge
};

} // namespace Hexling::Core

namespace Hexling::Core::Store {

enum class VuPurchaseRewardBehaviour : std::int32_t {
    Invalid = 0,
    Regular = 1,           // every reward given at purchase
    RepeatableByDate = 2,  // part of the rewards once per calendar day for Scope days
    RepeatableByCount = 3, // passes the behaviour check, but no part of the pipeline grants rewards for it
};
ZEPH_JSON_ENUM(VuPurchaseRewardBehaviour, Invalid, Regular, RepeatableByDate, RepeatableByCount)

class VuPurchaseItem : public Hexling::Core::IMergable<VuPurchaseItem> {
public:
    using RewardList = std::vector<Hexling::Core::VuReward>;

    VuPurchaseItem() = default;
    // A copy: tags as a new list, the cost as a new copy, the rewards as clones. Scope is carried too.
    VuPurchaseItem(const VuPurchaseItem& other);
    VuPurchaseItem& operator=(const VuPurchaseItem& other) = delete;
    ~VuPurchaseItem() override = default;

    std::optional<std::string> ID;
    std::vector<std::string> Tags;
    VuPurchaseRewardBehaviour RewardBehaviour = VuPurchaseRewardBehaviour::Regular;
    double Scope = 0;                                       // RepeatableByDate: the days it pays out
    std::optional<std::string> PurchaseType;
    std::optional<std::string> AnalyticsContext;
    std::shared_ptr<RewardList> Rewards = std::make_shared<RewardList>();
    std::shared_ptr<Cost> UnmodifiedCost = std::make_shared<Cost>();

    std::optional<std::string> FirstItem() const;           // the first reward's item
    std::int32_t FirstQuantity() const;                     // the first reward's quantity truncated; 0 when none or NaN

    bool IsMergableWith(const VuPurchaseItem* rhs) const override;          // same ID
    std::shared_ptr<VuPurchaseItem> MergeWith(const VuPurchaseItem* rhs) const override;

    friend auto ZephJsonMembers(const VuPurchaseItem*) {
        using Hexling::Core::Json::Field;
        using Hexling::Core::Json::Property;
        return std::make_tuple(Field("ID", &VuPurchaseItem::ID), Field("Tags", &VuPurchaseItem::Tags),
                               Field("RewardBehaviour", &VuPurchaseItem::RewardBehaviour), Field("Scope", &VuPurchaseItem::Scope),
                               Field("PurchaseType", &VuPurchaseItem::PurchaseType),
                               Field("AnalyticsContext", &VuPurchaseItem::AnalyticsContext),
                               Field("Rewards", &VuPurchaseItem::Rewards), Field("UnmodifiedCost", &VuPurchaseItem::UnmodifiedCost),
                               Property("FirstItem", &VuPurchaseItem::FirstItem),
                               Property("FirstQuantity", &VuPurchaseItem::FirstQuantity));
    }
};

class IShopItem {
public:
    virtual ~IShopItem() = default;
    virtual std::string id() const = 0;
    virtual std::shared_ptr<VuPurchaseItem> purchaseItem() const = 0;
    virtual bool IsVisibleInShop(bool canUseMasterVariantInstead) const = 0;
};

struct VuPurchaseInit {
    VuPurchaseInit() = default;
    VuPurchaseInit(std::shared_ptr<VuPurchaseItem> item, double scalar, std::string origin, std::string reason,
                   std::shared_ptr<IShopItem> shop = nullptr)
        : costScalar(scalar), purchaseItem(std::move(item)), shopItem(std::move(shop)), purchaseOrigin(std::move(origin)),
          purchaseReason(std::move(reason)) {}

    double costScalar = 1;                       // factor applied to the item's cost for this purchase
    std::shared_ptr<VuPurchaseItem> purchaseItem;
    std::shared_ptr<IShopItem> shopItem;         // the shop entry the purchase started from, when any
    std::string purchaseOrigin;
    std::string purchaseReason;
};

struct VuPurchaseResult {
    std::int32_t resultCode = 0;                 // 0 is success
    Cost currencySpent;
    std::optional<std::string> transactionID;
    std::optional<std::string> receipt;
    bool isSuccessful() const { return resultCode == 0; }
};
ZEPH_JSON_RECORD(VuPurchaseResult, resultCode, currencySpent, transactionID, receipt)

struct PurchaseResultConstants {
    static constexpr std::int32_t RESULT_SUCCESSFUL = 0;
    static constexpr std::int32_t RESULT_NOT_ENOUGH_CURRENCY = 1001;
    static constexpr std::int32_t RESULT_PURCHASE_IN_PROGRESS = 1002;
    static constexpr std::int32_t RESULT_UNKNOWN_PURCHASE_ITEM = 1003;
    static constexpr std::int32_t RESULT_UNKNOWN_REWARD_BEHAVIOUR = 1004;
    static constexpr std::int32_t RESULT_STORE_NOT_CONNECTED = 1101;
    static constexpr std::int32_t RESULT_PLAYFAB_NOT_CONNECTED = 1102;
    static constexpr std::int32_t RESULT_SERVER_DENIED = 1103;
    static constexpr std::int32_t RESULT_AD_NOT_AVAILABLE = 1104;
    static constexpr std::int32_t RESULT_IAP_FAILED = 2000;
    static constexpr std::int32_t RESULT_IAP_NOT_INITIALIZED = 2001;
    static constexpr std::int32_t RESULT_IAP_TIMEDOUT = 2002;
    static constexpr std::int32_t RESULT_IAP_PURCHASE_PENDING = 2003;
    static constexpr std::int32_t RESULT_IAP_PRODUCT_UNAVAILABLE = 2004;
    static constexpr std::int32_t RESULT_USER_CANCELLED_PURCHASE = 2005;
    static constexpr std::int32_t RESULT_IAP_PAYMENT_DECLINED = 2006;
    static constexpr std::int32_t RESULT_IAP_DUPLICATE_TRANSACTION = 2007;
    static constexpr std::int32_t RESULT_AD_FAILED = 3003;

    static std::string GetResultCodeName(std::int32_t resultCode);   // "RESULT_UNKNOWN" for no constant
    static bool AreSameResultFamily(std::int32_t lhs, std::int32_t rhs) { return lhs / 1000 == rhs / 1000; }
};

// A limited offer's definition; the shop's offer variants derive from it.
class OfferData {
public:
    virtual ~OfferData() = default;
    std::optional<std::string> id;
    bool isRefreshable = false;
    bool canOnlyBeUsedOnce = false;
    std::int32_t totalUsesPerOffer = 0;
    std::int32_t totalUsesOverLifeTime = 0;
    Hexling::Core::VuNullable<Hexling::Core::DateTime> expirationExact;
    Hexling::Core::VuNullable<Hexling::Core::TimeSpan> expirationRelative;
    Hexling::Core::VuNullable<Hexling::Core::TimeSpan> cooldown;
    Hexling::Core::VuNullable<Hexling::Core::TimeSpan> blockAdditionalOffersForTime;

protected:
    OfferData() = default;
};
ZEPH_JSON_RECORD(OfferData, id, isRefreshable, canOnlyBeUsedOnce, totalUsesPerOffer, totalUsesOverLifeTime, expirationExact,
                 expirationRelative, cooldown, blockAdditionalOffersForTime)

} // namespace Hexling::Core::Store
