#pragma once
// Zeph::ShopScreen: the shop ("ui_shop_screen"). It shows one category page of the catalogue at
// a time as a strip of shop tiles, is the shop context of its tiles (every purchase runs the
// standard purchase pipeline) and keeps its page current when purchases complete and offers
// come and go. The rest of the game opens it through `OpenShopAtCategory`. A page switch slides
// the new page in; a tile whose template cannot be made is counted as done, so the page refresh
// and "subShopOpened" always finish, and overlapping refreshes never make a tile twice.
// Main thread only.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/base/Seam.h"
#include "core/events/IEventListener.h"
#include "engine/object/Ref.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/layout/LayoutElement.h"
#include "profile/CurrencyType.h"
#include "shop/ShopPurchasePipeline.h"
#include "shop/ui/ShopItemEntry.h"
#include "ui/manager/VuUIEntityInstance.h"

namespace Zeph {

class ShopItemSet;

// What the shop asks of the scene around it: the main menu again once the shop has closed
// (unless another screen of the menu's kind is open). Without one nothing comes back.
class IShopScreenHost {
public:
    virtual ~IShopScreenHost() = default;
    virtual void ShowMainMenu() = 0;
};

class ShopScreen final : public Pemble::Unity::UI::VuUIEntityInstance, public IShop, public Hexling::Core::IEventListener {
public:
    static constexpr const char* PROTOTYPE_ID = "ui_shop_screen";
    static constexpr const char* EVENT_SHOP_SCREEN_OPENED = "shopScreenOpened";
    static constexpr const char* EVENT_SUB_SHOP_OPENED = "subShopOpened";
    static constexpr const char* EVENT_REFRESH_SHOP_ENTRIES = "refreshShopEntries";
    static constexpr const char* EVENT_ADJUSTED_ITEM_BOUGHT = "adjusted_item_bought:{item}:x{scale}";
    static constexpr const char* EVENT_SHOP_ANIMATED_IN = "shopAnimatedIn";
    static constexpr const char* ARG_OPEN_IN_CATEGORY = "openInCategory";

    // One page: its catalogue category, the wallet currency it prefers, its tab and the objects
    // shown only while it is open; `button` is the tab a player presses.
    struct Category {
        std::string name;
        CurrencyType preferredCurrency = CurrencyType::Soft;
        Engine::Ref<Engine::UI::CanvasGroup> tabCanvasGroup;
        std::vector<Engine::Ref<Engine::SceneObject>> activeGameObjects;
        Engine::Ref<Engine::UI::Button> button;
    };

    // Authored with the template.
    std::vector<Category> categories;
    Engine::Ref<Engine::Transform> subLevelContainer;
    Engine::Ref<Engine::UI::ScrollRect> subLevelScrollRect;
    Engine::Ref<Engine::UI::LayoutElement> subLevelSpacer;
    Engine::Ref<ShopItemEntry> refreshShopItemEntry;
    Engine::Ref<Engine::SceneObject> refreshTimerObj;
    Engine::Ref<Engine::UI::Text> refreshTimerText;
    std::string defaultTilePrefab;                    // the tile of an entry that names none

    // State.
    std::optional<std::string> currentShopCategory;
    std::vector<Engine::Ref<ShopItemEntry>> shopEntries;
    std::map<std::string, double> expirationNumbers;

    static Hexling::Core::Seam<IShopScreenHost>& host();
    static void OpenShopAtCategory(const std::optional<std::string>& category);
    void OpenCategory(const std::optional<std::string>& category);

    // IShop.
    std::string analyticPurchaseContext() const override;
    void Purchase(const std::shared_ptr<ShopItemData>& shopItem) override;

    void RemoveShopEntry(ShopItemEntry* tile);
    void ClearSubShop();
    ShopItemEntry* SetupShopItemEntry(const std::shared_ptr<ShopItemData>& entry, const std::shared_ptr<ShopItemSet>& itemSet);
    void SetupShopRefreshItem();
    void RefreshEntries();
    Engine::Routine AnimateSubLevelSwitch(bool animateOut);
    Engine::Routine PVPRefreshTimer();

    void BeginInitialize() override;
    void LateTerminate() override;

    int refreshesRun() const { return m_refreshesRun; }

private:
    std::vector<Engine::Subscription> m_subscriptions;
    Engine::RoutineHandle m_pageSwitch;
    Engine::RoutineHandle m_refreshTimer;
    int m_refreshesRun = 0;
};

}  // namespace Zeph
