#pragma once
// Zeph::ShopEntryWidget: an add-on a shop tile carries (its `widgets`). The tile initialises
// each one with its entry and counts it as a load in progress until the widget calls back, so
// the tile turns opaque and interactable only once every widget is ready; a widget must call
// back exactly once, also when it has nothing to load. The tile refreshes its widgets at the
// end of its own refresh. Main thread only.
//
// ShopCardImageWidget and ShopParagonImageWidget show the card or paragon art of the entry's
// last "Card" or "Paragon" reward; without one (or without art) the image stays as authored.
#include <functional>
#include <memory>

#include "core/loader/VuBaseMonoBehaviour.h"
#include "engine/object/Ref.h"
#include "engine/ui/Image.h"

class ShopItemData;

namespace Zeph {

class ShopItemEntry;

class ShopEntryWidget : public Hexling::Unity::VuBaseMonoBehaviour {
public:
    using Callback = std::function<void()>;

    std::shared_ptr<ShopItemData> shopItemData;
    ShopItemEntry* shopItemEntry() const;              // the tile that carries the widget, none once gone

    // Keeps the tile and its entry, then `Initialize()` and `InitializeAsync(callback)`.
    virtual void InitializeAsync(std::shared_ptr<ShopItemData> entry, ShopItemEntry& tile, Callback callback);
    virtual void Refresh() {}

protected:
    virtual void Initialize() {}
    virtual void InitializeAsync(Callback callback);   // calls back at once

private:
    Engine::Ref<Hexling::Unity::VuBaseMonoBehaviour> m_tile;
};

class ShopCardImageWidget : public ShopEntryWidget {
public:
    Engine::Ref<Engine::UI::Image> cardImage;

protected:
    void InitializeAsync(Callback callback) override;
};

class ShopParagonImageWidget : public ShopEntryWidget {
public:
    enum class ImageKind : int { regular = 0, offer = 1 };
    Engine::Ref<Engine::UI::Image> cardImage;
    ImageKind kind = ImageKind::regular;

protected:
    void InitializeAsync(Callback callback) override;
};

}  // namespace Zeph
