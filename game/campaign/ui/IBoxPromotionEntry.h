#pragma once
// The campaign screen's promotion tile for a gachapon box shop item; the shop's tile
// (BoxPromotionEntry) implements it and hides itself without an item.
#include <memory>

class ShopItemData;

namespace Zeph {

class IBoxPromotionEntry {
public:
    virtual ~IBoxPromotionEntry() = default;
    virtual void Initialize(std::shared_ptr<::ShopItemData> shopItem, bool isUnlocked) = 0;
};

}  // namespace Zeph
