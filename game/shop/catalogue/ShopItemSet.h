#pragma once
// Zeph::ShopItemSet: a rotating page of shop items inside one category. Every
// `rotateItemsPerHours` hours, counted from the first time the player saw the set (kept
// by the profile), the next page of at most `numberItemsVisibleMax` candidates becomes
// visible. The set runs on server time when it is known (so moving the device clock
// forward shows no later page); a set flagged `requireInternetTime` is hidden until then.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/base/DateTime.h"
#include "core/json/JsonRecord.h"
#include "shop/catalogue/ShopItemData.h"

namespace Zeph {

enum class ShopItemSetFlags : std::int32_t {
    none = 0,
    requireInternetTime = 1,
    removeBoughtItems = 2,
    removeSoldOutItems = 4,
    replaceItemsOnceInvalid = 8,
};

class ShopItemSet {
public:
    using TimeSource = std::optional<Hexling::Core::DateTime> (*)();
    static inline TimeSource serverTime = nullptr;   // tests set it; else the engine's time monitor

    std::string id;
    bool isVisible = false;
    std::int32_t flags = 0;
    std::int32_t rotateItemsPerHours = 0;
    std::int32_t numberItemsVisibleMax = 0;
    std::vector<std::string> shopItemIDs;

    std::int32_t lastKnownRotationNumber = 0;
    std::optional<std::vector<std::shared_ptr<ShopItemData>>> visibleShopItems;

    bool Has(ShopItemSetFlags flag) const { return (flags & static_cast<std::int32_t>(flag)) != 0; }
    Hexling::Core::DateTime GetCurrentTime() const;
    bool IsItemSetVisibleInShop() const;
    Hexling::Core::DateTime GetFirstTimeSeen(bool setToNowIfNew) const;
    std::int32_t GetRotationNumber(const Hexling::Core::DateTime& currentTime) const;
    Hexling::Core::DateTime GetNextRotationTime() const;
    bool AdvanceToNextTimeRotation();
    bool IsDirty() const;
    void FindVisibleShopItems();
    void SetDirty() { visibleShopItems.reset(); }
    std::vector<std::shared_ptr<ShopItemData>> GetUsableShopItems() const;
    static bool DoesShopItemSatisfyFlags(const ShopItemData& item, std::int32_t flags);
};
ZEPH_JSON_RECORD(ShopItemSet, id, isVisible, flags, rotateItemsPerHours, numberItemsVisibleMax, shopItemIDs)

} // namespace Zeph
