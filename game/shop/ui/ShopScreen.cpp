// The shop screen.
//   OpenShopAtCategory   from anywhere: switches the open shop's page, or opens the shop at it
//   OpenCategory         the page switch: tabs, page objects, wallet currency, slide-in
//   RefreshEntries       prunes, refreshes and completes the page's tiles, sorted by priority
//   AnimateSubLevelSwitch the slide of the strip: pushed out, refilled, slid back in
#include "shop/ui/ShopScreen.h"

#include <algorithm>
#include <set>

#include "core/base/HashedString.h"
#include "core/base/VuLogger.h"
#include "core/events/VuEvents.h"
#include "engine/frame/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"
#include "rewards/ui/UiTools.h"
#include "rules/tuning/VuStaticVariables.h"
#include "shop/PurchaseManager.h"
#include "shop/catalogue/ShopItemData.h"
#include "shop/catalogue/ShopItemSet.h"
#include "shop/ui/ShopItemEntry.h"
#include "ui/manager/VuUIHandle.h"
#include "ui/manager/VuUIManager.h"

namespace Zeph {

namespace UT = UiTools;
using Hexling::Core::VuEvents;
using Hexling::Core::VuLogger;
using Pemble::Unity::UI::VuUIManager;

namespace {

constexpr const char* kLog = "Shop";

// The value is stored as text and parsed here. A missing table, a missing key, text that does not
// start with a number or a number out of range all give the fallback.
float Tuning(const char* key, float fallback) {
    auto table = Pemble::Core::VuStaticVariables::instance();
    if (!table) return fallback;
    const auto text = table->GetString(key);
    if (!text) return fallback;
    try {
        return std::stof(*text);
    } catch (...) {
        return fallback;
    }
}

}  // namespace

// One seam exists for the whole program, created on the first call. It may be empty, so users have
// to check `get()` before using the host.
Hexling::Core::Seam<IShopScreenHost>& ShopScreen::host() {
    static Hexling::Core::Seam<IShopScreenHost> seam;
    return seam;
}

// Popups are dismissed in both cases. An open shop stays on its page when no category is given,
// while a closed one is spawned with an empty argument, which makes `BeginInitialize()` choose the
// page.
void ShopScreen::OpenShopAtCategory(const std::optional<std::string>& category) {
    auto manager = VuUIManager::Get();
    if (!manager) return;
    auto handle = manager->GetHandleForID(PROTOTYPE_ID);
    manager->DespawnCategory("DismissablePopup");
    // The handle can outlive its screen, so it must be alive and hold a `ShopScreen`. Anything
    // else counts as a closed shop.
    if (auto* screen = handle && handle->isAlive() ? dynamic_cast<ShopScreen*>(handle->entity()) : nullptr) {
        if (!category || category->empty()) return;
        screen->OpenCategory(category);
        return;
    }
    // The main menu gives way to the shop here, and `LateTerminate()` has the host show it again.
    manager->DespawnCategory("MainMenuScreen");
    Hexling::Core::EventParamsInfo arguments;
    arguments.Set(ARG_OPEN_IN_CATEGORY, category.value_or(""));
    manager->Spawn(PROTOTYPE_ID, arguments);
}

void ShopScreen::BeginInitialize() {
    VuUIEntityInstance::BeginInitialize();
    const Engine::Ref<ShopScreen> self(this);
    for (const auto& page : categories) {
        if (auto* button = page.button.Get()) {
            // The handler gets its own copy of the name, so it does not depend on the page list
            // staying in place.
            const std::string name = page.name;
            m_subscriptions.push_back(button->onClick.Connect([self, name] {
                if (auto* screen = self.Get()) screen->OpenCategory(name);
            }));
        }
    }
    // The page is chosen in three steps: the argument, then the tuned default, then the first
    // page. A name that matches no page also ends at the first one, and a screen without pages
    // opens none.
    std::string category = arguments.GetParameter(ARG_OPEN_IN_CATEGORY, "");
    if (category.empty()) {
        auto table = Pemble::Core::VuStaticVariables::instance();
        category = table ? table->GetString("defaultShopCategory").value_or("") : "";
    }
    const bool known = std::any_of(categories.begin(), categories.end(), [&](const Category& c) { return c.name == category; });
    if (known) OpenCategory(category);
    else if (!categories.empty()) OpenCategory(categories.front().name);
    for (const char* event : {EVENT_REFRESH_SHOP_ENTRIES, "offerRemoved", "offerAdded", "COMPLETEDPURCHASE"})
        VuEvents::RegisterEventListener(event, *this, [this] { RefreshEntries(); });
    // The tiles are not there yet when this is sent, as the page switch makes them only after a
    // fixed update.
    VuEvents::DispatchEvent(EVENT_SHOP_SCREEN_OPENED);
}

// Listeners go first, since their handlers capture `this` and would refresh a screen that is being
// torn down. Clearing the list drops the references without destroying the tiles.
void ShopScreen::LateTerminate() {
    VuEvents::RemoveListener(*this);
    m_subscriptions.clear();
    shopEntries.clear();
    VuUIEntityInstance::LateTerminate();
    if (auto* scene = host().get()) scene->ShowMainMenu();
}

// An empty category means leaving the shop. Opening the current page again does not rebuild its
// tiles, but tabs, page objects and wallet currency are applied once more.
void ShopScreen::OpenCategory(const std::optional<std::string>& category) {
    if (!category || category->empty()) {
        InvokeBackAction();
        return;
    }
    if (category != currentShopCategory) {
        currentShopCategory = category;
        // A switch still running would otherwise clear and fill the same strip alongside the new
        // one. The new one starts by clearing, so it does not matter where the old one stopped.
        if (m_pageSwitch) StopCoroutine(m_pageSwitch);
        m_pageSwitch = StartCoroutine(AnimateSubLevelSwitch(false));
    }
    if (*category == "PVP Screen") {
        SetupShopRefreshItem();
    } else {
        UT::SetActive(refreshShopItemEntry, false);
        UT::SetActive(refreshTimerObj, false);
    }
    for (const auto& page : categories) {
        const bool open = page.name == *category;
        // Sent for the open page alone, so the wallet does not end up with the currency of another
        // page.
        if (open) VuEvents::DispatchEventWithNamedParameters("showPreferredWalletCurrency", "currency", page.preferredCurrency);
        if (auto* tab = page.tabCanvasGroup.Get()) tab->alpha = open ? 1.0f : 0.0f;
        for (const auto& object : page.activeGameObjects) UT::SetActive(object, open);
    }
}

// Before the first page is opened there is no category, and purchases are then reported under the
// fixed name.
std::string ShopScreen::analyticPurchaseContext() const { return currentShopCategory.value_or("TopLevelShop"); }

// The tile is found by the identity of its entry, so a different object with the same id does not
// match. Should several tiles match, the last one's quantity is used. The refresh tile is not in
// the list, so a tap on it normally buys a single unit.
void ShopScreen::Purchase(const std::shared_ptr<ShopItemData>& shopItem) {
    double scaler = 1.0;
    for (const auto& tile : shopEntries)
        if (auto* t = tile.Get(); t && t->shopItemData == shopItem) scaler = t->scaler;
    ShopPurchasePipeline::PerformStandardPurchasePipeline(*this, shopItem, {}, false, scaler);
}

// The list is updated before the object is destroyed. Passing null removes the references whose
// tiles are already gone.
void ShopScreen::RemoveShopEntry(ShopItemEntry* tile) {
    shopEntries.erase(std::remove_if(shopEntries.begin(), shopEntries.end(), [tile](const auto& t) { return t.Get() == tile; }), shopEntries.end());
    if (tile && tile->gameObject()) Engine::Object::Destroy(tile->gameObject());
}

// The refresh tile is not in the list and survives. Stopping the movement keeps a flick made on
// the old page from scrolling the new one.
void ShopScreen::ClearSubShop() {
    for (const auto& tile : shopEntries)
        if (auto* t = tile.Get(); t && t->gameObject()) Engine::Object::Destroy(t->gameObject());
    shopEntries.clear();
    if (auto* scroll = subLevelScrollRect.Get()) {
        scroll->SetNormalizedPosition({0, 0});
        scroll->StopMovement();
    }
}

// Adds the tile at the end of the list. Its place on the page comes from the sort in
// `RefreshEntries()`, so a caller outside that method has to sort as well. Returns null when no
// tile could be made.
ShopItemEntry* ShopScreen::SetupShopItemEntry(const std::shared_ptr<ShopItemData>& entry, const std::shared_ptr<ShopItemSet>& itemSet) {
    auto* container = subLevelContainer.Get();
    if (!entry || container == nullptr) return nullptr;
    const std::string path = entry->prefabPath && !entry->prefabPath->empty() ? *entry->prefabPath : defaultTilePrefab;
    auto* made = UT::Instantiate(path, container->sceneObject(), "ShopScreen");
    auto* tile = made ? made->GetComponent<ShopItemEntry>() : nullptr;
    // A template can load and still lack the tile component, in which case its object is removed
    // again so that no stray one stays in the strip.
    if (tile == nullptr) {
        if (made) Engine::Object::Destroy(made);
        VuLogger::LogWarning(kLog, "[ShopScreen] The tile template \"" + path + "\" of \"" + entry->key() + "\" made no tile; the page goes on without it");
        return nullptr;
    }
    made->SetName("ShopItem" + entry->id());
    shopEntries.emplace_back(tile);
    // Set before initialising, so that widgets started by `Initialize()` can already read the
    // set's countdown from the tile.
    tile->itemSet = itemSet;
    tile->Initialize(entry, this);
    return tile;
}

// Needs a tuned id, a known entry and one that is visible in the shop. If any of these is missing,
// the tile is hidden and its timer stopped.
void ShopScreen::SetupShopRefreshItem() {
    auto* tile = refreshShopItemEntry.Get();
    if (tile == nullptr) return;
    auto table = Pemble::Core::VuStaticVariables::instance();
    auto manager = PurchaseManager::Get();
    const std::string id = table ? table->GetString("pvpShopRefreshItem").value_or("") : "";
    auto entry = manager && !id.empty() ? manager->GetShopItemData(id) : nullptr;
    if (entry && entry->IsVisibleInShop(false, true)) {
        // Activated before initialising, because `Initialize()` may hide a tile of which too few
        // units are affordable, and activating it afterwards would undo that.
        UT::SetActive(refreshShopItemEntry, true);
        tile->Initialize(entry, this);
        UT::SetActive(refreshTimerObj, true);
        // The page can be opened repeatedly, and without this each time would leave one more timer
        // writing the same text.
        if (m_refreshTimer) StopCoroutine(m_refreshTimer);
        m_refreshTimer = StartCoroutine(PVPRefreshTimer());
    } else {
        UT::SetActive(refreshShopItemEntry, false);
        if (m_refreshTimer) StopCoroutine(m_refreshTimer);
        m_refreshTimer = {};
    }
}

// Tiles are made at once from the built-in templates, so the refresh has nothing to wait for: a
// template that makes no tile is done the moment it fails.
void ShopScreen::RefreshEntries() {
    ++m_refreshesRun;
    // Two passes share this set of ids. The first keeps or destroys the existing tiles and notes
    // the ids of those kept, and the second makes tiles only for ids not noted yet. An entry
    // listed twice, or both alone and in a set, therefore gets one tile.
    std::set<Hexling::Core::HashedString> seen;
    std::vector<Engine::Ref<ShopItemEntry>> kept;
    for (const auto& ref : shopEntries) {
        auto* tile = ref.Get();
        if (tile == nullptr) continue;
        if (auto set = tile->itemSet) {
            // A dirty set works out its visible members anew before they are read, so the check
            // below sees the current rotation.
            if (set->IsDirty()) set->FindVisibleShopItems();
            const auto visible = set->visibleShopItems.value_or(std::vector<std::shared_ptr<ShopItemData>>{});
            const bool holds = std::any_of(visible.begin(), visible.end(), [&](const auto& item) { return item && tile->shopItemData && item->id() == tile->shopItemData->id(); });
            // A set's tile goes when the whole set is hidden or when its own entry has rotated
            // out.
            if (!set->IsItemSetVisibleInShop() || visible.empty() || !holds) {
                Engine::Object::Destroy(tile->gameObject());
                continue;
            }
        }
        if (tile->shopItemData && tile->shopItemData->IsVisibleInShop(false, true)) {
            seen.insert(Hexling::Core::HashedString(tile->shopItemData->id()));
            tile->Refresh();
            kept.push_back(ref);
        } else {
            Engine::Object::Destroy(tile->gameObject());
        }
    }
    // Has to happen before the second pass, as `SetupShopItemEntry()` appends to this list and a
    // later assignment would lose the new tiles.
    shopEntries = std::move(kept);
    auto manager = PurchaseManager::Get();
    if (manager && currentShopCategory) {
        for (const auto& entry : manager->GetShopItemsWithCategory(*currentShopCategory, false)) {
            if (!entry) continue;
            // An entry whose id names a set stands for the set's members and gets no tile itself.
            if (auto set = manager->GetShopItemSet(entry->id())) {
                if (set->IsDirty()) set->FindVisibleShopItems();
                if (!set->IsItemSetVisibleInShop() || !set->visibleShopItems || set->visibleShopItems->empty()) continue;
                int n = 0;
                for (const auto& item : *set->visibleShopItems) {
                    if (!item) continue;
                    // Members line up behind their set's priority: with a set at 100, three
                    // members get 100, 101 and 102. Members that already have a tile are
                    // renumbered too, so the sort below moves them along.
                    item->sortPriority = entry->sortPriority + n++;
                    if (seen.insert(Hexling::Core::HashedString(item->id())).second) SetupShopItemEntry(item, set);
                }
                continue;
            }
            // The visibility check comes first, so a hidden entry does not claim its id.
            if (entry->IsVisibleInShop(false, true) && seen.insert(Hexling::Core::HashedString(entry->id())).second) SetupShopItemEntry(entry, nullptr);
        }
    }
    // The sort is stable, so tiles of equal priority keep their order, with existing ones before
    // new ones. A tile without an entry sorts as priority 0.
    std::stable_sort(shopEntries.begin(), shopEntries.end(), [](const auto& a, const auto& b) {
        const int pa = a.Get() && a.Get()->shopItemData ? a.Get()->shopItemData->sortPriority : 0;
        const int pb = b.Get() && b.Get()->shopItemData ? b.Get()->shopItemData->sortPriority : 0;
        return pa < pb;
    });
    // The first tile gets index 1, which leaves index 0 to the container's first child.
    for (std::size_t i = 0; i < shopEntries.size(); ++i)
        if (auto* tile = shopEntries[i].Get(); tile && tile->gameObject()) tile->gameObject()->SetSiblingIndex(static_cast<int>(i) + 1);
    VuEvents::DispatchEvent(EVENT_SUB_SHOP_OPENED);
}

Engine::Routine ShopScreen::AnimateSubLevelSwitch(bool animateOut) {
    auto* own = dynamic_cast<Engine::RectTransform*>(transform());
    const float spacerMax = own ? own->rect().width : 1080.0f;
    float elapsed = 0;
    float duration = Tuning("shopAnimateOutTime", 0.2f);
    // `OpenCategory()` starts this coroutine before it activates the page's objects, so the
    // container may still be inactive. The loop also ends when the container is gone.
    while (subLevelContainer.Get() && !subLevelContainer.Get()->sceneObject()->activeInHierarchy()) {
        auto frame = Engine::WaitForNextFrame{};
        co_yield frame;
    }
    auto setWidth = [this](float w) {
        // The spacer is looked up on each call, because it may disappear while the coroutine is
        // waiting.
        if (auto* spacer = subLevelSpacer.Get()) spacer->SetPreferredWidth(w);
    };
    if (animateOut) {
        while (elapsed < duration) {
            elapsed += Engine::Time::deltaTime();
            setWidth(spacerMax * std::min(1.0f, elapsed / duration));
            auto frame = Engine::WaitForNextFrame{};
            co_yield frame;
        }
    }
    // The spacer takes the full width first, so the old tiles are removed while the strip is
    // pushed out. The new ones follow after a fixed update, not in the same step.
    setWidth(spacerMax);
    ClearSubShop();
    auto fixed = Engine::WaitForFixedUpdate{};
    co_yield fixed;
    RefreshEntries();
    elapsed = 0;
    duration = Tuning("shopAnimateInTime", 0.3f);
    while (elapsed < duration) {
        elapsed += Engine::Time::deltaTime();
        const float t = duration > 0 ? std::clamp(elapsed / duration, 0.0f, 1.0f) : 1.0f;
        // The width shrinks evenly. With 1080 units and 0.3 seconds, 540 are left after 0.15
        // seconds.
        setWidth(spacerMax * (1.0f - t));
        auto frame = Engine::WaitForNextFrame{};
        co_yield frame;
    }
    // With a tuned duration of 0 the loop does not run at all, and this line alone brings the
    // strip in.
    setWidth(0);
    if (!animateOut) VuEvents::DispatchEvent(EVENT_SHOP_ANIMATED_IN);
}

// Runs until it is stopped. It shows the countdown of the first tile in the sorted list, not that
// of the refresh tile. While the list is empty during a page switch, or when no time is left, the
// last text stays.
Engine::Routine ShopScreen::PVPRefreshTimer() {
    while (true) {
        double remaining = 0;
        if (!shopEntries.empty()) {
            if (auto* tile = shopEntries.front().Get()) remaining = tile->GetTimeUntilExpired();
        }
        if (remaining > 0) UT::SetText(refreshTimerText, ShopItemEntry::ExpirationText(remaining, expirationNumbers));
        auto frame = Engine::WaitForNextFrame{};
        co_yield frame;
    }
}

}  // namespace Zeph
