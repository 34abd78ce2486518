/*
 * Puts the picture of the card or paragon that a shop item grants into a widget of its tile. The
 * first InitializeAsync stores the item and the tile, then runs the overload that takes just a
 * callback, where the card and paragon widgets find their reward and ask the character catalogue
 * for its sprite. The stored item must therefore be set before that overload runs. The callback
 * tells the caller that the widget is done, with or without a picture.
 */
#include "shop/ui/ShopEntryWidget.h"

#include "cards/CharacterManager.h"
#include "cards/ParagonData.h"
#include "persistence/store/VuPurchaseItem.h"
#include "shop/catalogue/ShopItemData.h"
#include "shop/ui/ShopItemEntry.h"

namespace Zeph {

namespace {

// The item of the entry's last "Card" or "Paragon" reward that `accept` takes, or empty.
template <class Accept>
std::string LastCardOrParagonReward(const ShopItemData* entry, Accept accept) {
    std::string found;
    const auto item = entry ? entry->purchaseItem() : nullptr;
    if (!item || !item->Rewards) return found;
    // No early exit, so a later match replaces an earlier one: with two accepted cards the second
    // is shown.
    for (const auto& reward : *item->Rewards)
        if ((reward.Category == "Card" || reward.Category == "Paragon") && accept(reward.Item)) found = reward.Item;
    return found;
}

// Shows a delivered sprite in the widget's image (when both are still there), then calls back.
CharacterManager::SpriteCallback ShowThenCall(Engine::Ref<Engine::UI::Image> image, ShopEntryWidget::Callback callback) {
    return [image, callback = std::move(callback)](std::shared_ptr<Engine::Sprite> sprite) {
        if (auto* target = image.Get(); target && sprite) {
            if (auto* object = target->sceneObject()) object->SetActive(true);
            target->setSprite(sprite);
        }
        // Runs even when no sprite came or the image is gone, so a caller waiting for the widget
        // is not held up.
        if (callback) callback();
    };
}

}  // namespace

void ShopEntryWidget::InitializeAsync(std::shared_ptr<ShopItemData> entry, ShopItemEntry& tile, Callback callback) {
    shopItemData = std::move(entry);
    // Held as a Ref to the base class, so shopItemEntry has to cast it back and gives null once
    // the tile is gone.
    m_tile = Engine::Ref<Hexling::Unity::VuBaseMonoBehaviour>(&tile);
    Initialize();
    InitializeAsync(std::move(callback));
}

ShopItemEntry* ShopEntryWidget::shopItemEntry() const { return dynamic_cast<ShopItemEntry*>(m_tile.Get()); }

void ShopEntryWidget::InitializeAsync(Callback callback) {
    // The plain widget has nothing to load and reports done at once.
    if (callback) callback();
}

void ShopCardImageWidget::InitializeAsync(Callback callback) {
    auto catalogue = CharacterManager::Get();
    // The test accepts just ids with card data, so a paragon id without any is passed over and
    // cannot hide an earlier card.
    const std::string id = catalogue ? LastCardOrParagonReward(shopItemData.get(), [&](const std::string& item) { return catalogue->GetCardData(item) != nullptr; })
                                     : std::string();
    const auto card = id.empty() ? nullptr : catalogue->GetCardData(id);
    if (!card) {
        if (callback) callback();
        return;
    }
    catalogue->LoadCardImage(*card, ShowThenCall(cardImage, std::move(callback)));
}

void ShopParagonImageWidget::InitializeAsync(Callback callback) {
    auto catalogue = CharacterManager::Get();
    const std::string id = catalogue ? LastCardOrParagonReward(shopItemData.get(), [&](const std::string& item) { return catalogue->GetParagonData(item) != nullptr; })
                                     : std::string();
    const auto paragon = id.empty() ? nullptr : catalogue->GetParagonData(id);
    if (!paragon) {
        if (callback) callback();
        return;
    }
    const auto view = paragon->defaultParagonView();
    // Both branches differ only in which picture of the default view is loaded.
    if (kind == ImageKind::offer)
        catalogue->LoadParagonOfferImage(view, ShowThenCall(cardImage, std::move(callback)));
    else
        catalogue->LoadParagonImage(view, ShowThenCall(cardImage, std::move(callback)));
}

}  // namespace Zeph
