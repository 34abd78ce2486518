#pragma once
// ShopItemData: one entry of the shop catalogue "StaticData/ShopItems": what a tile shows
// and sells (one purchase item, resolved lazily through the purchase manager), when it is
// visible and how often it may be bought. Keyed by `id`, or `id`, ":" and `variantID`.
// A purchase item may carry "custom" rewards (metadata "isCustom") whose content is decided
// only when the item is read: every read of `purchaseItem` then gives a fresh copy with each
// custom reward replaced through the reward manager's custom resolvers, so the catalogue's
// own item is never changed. A master entry lists `variants`; an offer on a variant shows
// that variant instead of the master.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cards/CardEnums.h"
#include "core/collections/VuNullable.h"
#include "core/json/JsonRecord.h"
#include "persistence/store/VuPurchaseItem.h"

class ShopItemData : public Hexling::Core::Store::IShopItem {
public:
    static constexpr const char* PROMOTIONAL_SHOP_ITEM_INTERSTITIAL = "Interstitial";
    static constexpr const char* PROMOTIONAL_SHOP_ITEM_SLIDE = "Shop Slide";

    std::optional<std::string> id_;
    std::optional<std::string> variantID;
    std::optional<std::string> category;
    std::optional<std::string> purchaseItemID;
    std::int32_t sortPriority = 0;
    bool isConsumable = false;
    bool isVisible = false;
    bool useRolodex = false;
    Hexling::Core::VuNullable<std::int32_t> maxPurchaseAmount;
    std::vector<std::string> variants;
    std::optional<std::string> timeWindowID;
    std::vector<std::string> requiredPurchaseItems;
    std::vector<std::string> excludedPurchaseItems;
    std::vector<std::string> requiredTutorialContent;
    std::vector<std::string> excludedTutorialContent;
    std::optional<std::string> prefabPath;
    std::optional<std::string> titleLocalizationKey;
    std::optional<std::string> descriptionLocalizationKey;
    std::optional<std::string> confirmTitleLocalizationKey;
    std::optional<std::string> confirmDescriptionLocalizationKey;
    std::optional<std::string> assetBundleID;
    std::optional<std::string> backgroundSpriteID;
    std::optional<std::string> imageSpriteID;
    std::optional<std::string> secondaryImageSpriteID;
    std::optional<std::string> vanityLocalizationKey;
    std::optional<std::string> flagLocalizationKey;
    std::optional<std::string> flagSpriteID;
    std::optional<std::string> titleIconID;
    std::optional<std::string> saleLocalizationKey;
    std::optional<std::string> featureLocalizationKey;
    Zeph::Rarity rarityBadgeMin = Zeph::Rarity::none;
    Zeph::Rarity rarityBadgeMax = Zeph::Rarity::none;

    std::string id() const override { return id_.value_or(""); }
    std::string key() const;   // id, or id ":" variantID
    std::shared_ptr<Hexling::Core::Store::VuPurchaseItem> purchaseItem() const override;   // resolved copy when custom; null when unresolved
    void setPurchaseItem(std::shared_ptr<Hexling::Core::Store::VuPurchaseItem> item) { m_purchaseItem = std::move(item); }
    std::shared_ptr<Hexling::Core::Store::VuPurchaseItem> rawPurchaseItem() const { return m_purchaseItem; }
    std::shared_ptr<ShopItemData> Clone() const { return std::make_shared<ShopItemData>(*this); }

    static bool IsPurchaseItemCustom(const Hexling::Core::Store::VuPurchaseItem& item);
    static std::shared_ptr<Hexling::Core::Store::VuPurchaseItem> ResolveCustomPurchaseItem(const Hexling::Core::Store::VuPurchaseItem& item);
    static bool IsCustomPurchaseItemSoldOut(const Hexling::Core::Store::VuPurchaseItem& item);

    std::optional<std::string> GetActiveVariant() const;   // the variant of this entry's master an offer promotes
    bool AreAnyExcludedItemsOwned() const;
    bool IsVisibleInShop(bool canUseMasterVariantInstead) const override { return IsVisibleInShop(canUseMasterVariantInstead, true); }
    bool IsVisibleInShop(bool canUseMasterVariantInstead, bool checkOffersForVisibility) const;
    bool IsSoldOut() const;   // bought `maxPurchaseAmount` times, or once when not consumable

    friend bool operator==(const ShopItemData& lhs, const ShopItemData& rhs) { return lhs.id_ == rhs.id_ && lhs.variantID == rhs.variantID; }

private:
    mutable std::shared_ptr<Hexling::Core::Store::VuPurchaseItem> m_purchaseItem;
    mutable bool m_hasCustomRewards = false;
};

inline auto ZephJsonMembers(const ShopItemData*) {
    using Hexling::Core::Json::Field;
    return std::make_tuple(Field("id", &ShopItemData::id_),
                           Field("variantID", &ShopItemData::variantID),
                           Field("category", &ShopItemData::category),
                           Field("purchaseItemID", &ShopItemData::purchaseItemID),
                           Field("sortPriority", &ShopItemData::sortPriority),
                           Field("isConsumable", &ShopItemData::isConsumable),
                           Field("isVisible", &ShopItemData::isVisible),
                           Field("useRolodex", &ShopItemData::useRolodex),
                           Field("maxPurchaseAmount", &ShopItemData::maxPurchaseAmount),
                           Field("variants", &ShopItemData::variants),
                           Field("timeWindowID", &ShopItemData::timeWindowID),
                           Field("requiredPurchaseItems", &ShopItemData::requiredPurchaseItems),
                           Field("excludedPurchaseItems", &ShopItemData::excludedPurchaseItems),
                           Field("requiredTutorialContent", &ShopItemData::requiredTutorialContent),
                           Field("excludedTutorialContent", &ShopItemData::excludedTutorialContent),
                           Field("prefabPath", &ShopItemData::prefabPath),
                           Field("titleLocalizationKey", &ShopItemData::titleLocalizationKey),
                           Field("descriptionLocalizationKey", &ShopItemData::descriptionLocalizationKey),
                           Field("confirmTitleLocalizationKey", &ShopItemData::confirmTitleLocalizationKey),
                           Field("confirmDescriptionLocalizationKey", &ShopItemData::confirmDescriptionLocalizationKey),
                           Field("assetBundleID", &ShopItemData::assetBundleID),
                           Field("backgroundSpriteID", &ShopItemData::backgroundSpriteID),
                           Field("imageSpriteID", &ShopItemData::imageSpriteID),
                           Field("secondaryImageSpriteID", &ShopItemData::secondaryImageSpriteID),
                           Field("vanityLocalizationKey", &ShopItemData::vanityLocalizationKey),
                           Field("flagLocalizationKey", &ShopItemData::flagLocalizationKey),
                           Field("flagSpriteID", &ShopItemData::flagSpriteID),
                           Field("titleIconID", &ShopItemData::titleIconID),
                           Field("saleLocalizationKey", &ShopItemData::saleLocalizationKey),
                           Field("featureLocalizationKey", &ShopItemData::featureLocalizationKey),
                           Field("rarityBadgeMin", &ShopItemData::rarityBadgeMin),
                           Field("rarityBadgeMax", &ShopItemData::rarityBadgeMax));
}
