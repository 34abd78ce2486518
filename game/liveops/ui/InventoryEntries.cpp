// The inventory's entries and its popup.
//   Base        press handlers, highlight
//   Item        Initialize, Refresh, usability, use, the particles after a use
//   Fragments   Initialize, the fragment picture, Refresh, the exchange offer
//   Popup       set-up, selection, use, removal
#include "liveops/ui/InventoryEntries.h"

#include <algorithm>
#include <cmath>

#include "content/bundles/VuAssetBundleManager.h"
#include "core/base/VuLogger.h"
#include "core/events/VuEvents.h"
#include "engine/render/Sprite.h"
#include "liveops/inventory/GameInventoryItemUseServices.h"
#include "liveops/ui/InboxTools.h"
#include "profile/PlayerInfo.h"
#include "rewards/RewardManager.h"
#include "rewards/gachapon/GachaponMetaData.h"
#include "rewards/handlers/GachaponFragmentRewardHandler.h"
#include "rewards/ui/UiTools.h"
#include "rules/tuning/VuStaticVariables.h"
#include "shop/BasicShop.h"
#include "shop/PurchaseManager.h"
#include "shop/energy/EnergyManager.h"
#include "ui/animation/UIParticleSystem.h"
#include "ui/manager/VuUIManager.h"
#include "ui/widgets/VuRenderTools.h"

namespace Zeph {

namespace UT = UiTools;
using Hexling::Core::VuLogger;

namespace {
constexpr const char* kLog = "LiveOps";

// Sets whether the button can be pressed and greys its graphic to match, so the two cannot drift
// apart. An unassigned button is ignored, which lets callers pass optional ones.
void SetButtonState(const Engine::Ref<Engine::UI::Button>& button, bool enabled) {
    auto* b = button.Get();
    if (b == nullptr) return;
    b->SetInteractable(enabled);
    if (auto* graphic = b->targetGraphic.Get()) Pemble::Unity::UI::VuImageTools::SetGraphicSaturation(graphic, enabled, false);
}

const InventoryItemDisplay* DisplayOf(const std::string& itemID) {
    auto manager = RewardManager::instance();
    return manager ? manager->GetInventoryItemDisplay(itemID) : nullptr;
}

// Hands out a copy, so what the caller holds does not depend on the manager's own record. No
// manager and an unknown id both give an empty result.
std::optional<InventoryItemData> DataOf(const std::string& itemID) {
    auto manager = RewardManager::instance();
    const auto* data = manager ? manager->GetInventoryItemData(itemID) : nullptr;
    return data ? std::optional<InventoryItemData>(*data) : std::nullopt;
}

// Zero stands in for a missing manager. UseItem reads this before a use and AfterUse reads it
// again, so without a manager the gain is 0 - 0 and no particles fly.
int EnergyNow() {
    auto energy = EnergyManager::Get();
    return energy ? energy->currentEnergy() : 0;
}

int PvpEnergyNow() {
    auto energy = EnergyManager::Get();
    return energy ? energy->currentPVPEnergy() : 0;
}

// The single slot that SetServices writes and services() reads. As a static inside a function it
// is set to null on first use, whatever order the program's other statics are built in.
IInventoryItemUseServices*& installedServices() {
    static IInventoryItemUseServices* services = nullptr;
    return services;
}
}  // namespace

// ---- base ----

void AbstractInventoryEntry::Awake() {
    // The press handlers of this class and of the derived entries go into m_buttons, so the one
    // clear in OnDestroy disconnects them together. Each handler holds a Ref instead of the raw
    // pointer and does nothing once the entry is gone.
    VuBaseMonoBehaviour::Awake();
    if (auto* b = entryButton.Get()) {
        const Engine::Ref<Engine::Component> self(this);
        m_buttons.push_back(b->onClick.Connect([self] {
            if (auto* entry = static_cast<AbstractInventoryEntry*>(self.Get())) entry->OnClick();
        }));
    }
}

void AbstractInventoryEntry::OnDestroy() {
    m_buttons.clear();
    m_onClick.clear();
    VuBaseMonoBehaviour::OnDestroy();
}

// Returns the id that RemoveOnClick needs. The counter only moves forward, so removing a handler
// never frees its id for a later one, and removing an id twice has no effect.
std::size_t AbstractInventoryEntry::AddOnClick(std::function<void()> handler) {
    m_onClick.emplace_back(m_nextClick, std::move(handler));
    return m_nextClick++;
}

void AbstractInventoryEntry::RemoveOnClick(std::size_t id) {
    std::erase_if(m_onClick, [id](const auto& entry) { return entry.first == id; });
}

void AbstractInventoryEntry::OnClick() {
    // Runs over a copy because a handler may add or remove handlers during the press, which would
    // invalidate the iteration. A handler removed that way still runs for the current press, and
    // one added waits for the next.
    const auto handlers = m_onClick;
    for (const auto& [id, handler] : handlers)
        if (handler) handler();
}

void AbstractInventoryEntry::setIsSelected(bool selected) {
    m_selected = selected;
    UT::SetActive(highlight, selected);
}

// ---- item ----

IInventoryItemUseServices& InventoryEntry::services() {
    // The game's own services are built on first use and serve whenever no replacement is
    // installed.
    static GameInventoryItemUseServices game;
    auto* installed = installedServices();
    return installed ? *installed : game;
}

// The pointer is stored, not owned: the replacement must stay alive for as long as it is
// installed. Passing null brings the default services back.
void InventoryEntry::SetServices(IInventoryItemUseServices* replacement) { installedServices() = replacement; }

void InventoryEntry::Awake() {
    AbstractInventoryEntry::Awake();
    if (auto* b = claimButton.Get()) {
        const Engine::Ref<Engine::Component> self(this);
        m_buttons.push_back(b->onClick.Connect([self] {
            if (auto* entry = static_cast<InventoryEntry*>(self.Get())) entry->UseItem();
        }));
    }
}

InventoryInitializer InventoryEntry::initializerObject() const {
    return itemInstance ? InventoryInitializer{InventoryInitializer::Kind::Item, itemInstance->id} : InventoryInitializer{};
}

// Binds the entry to an item and can be called again for another one. Without an instance the
// entry is left unbound, and Refresh, UseItem and CheckIfItemUsable then return early. An item
// with no display record still gets its amount and button state from Refresh.
void InventoryEntry::Initialize(std::optional<InventoryItemInstance> instance) {
    setIsSelected(false);
    itemInstance = std::move(instance);
    if (!itemInstance) return;
    if (const auto* display = DisplayOf(itemInstance->id)) {
        if (auto sprite = UT::LoadSprite(display->icon)) {
            UT::SetSprite(itemIcon, sprite);
            UT::SetActive(itemIcon, true);
        }
        UT::SetText(itemName, UT::Translate(display->nameOfBundle));
        UT::SetText(itemDescription, UT::Translate(display->description));
        UT::SetActive(itemDescription, true);
    }
    Refresh();
}

void InventoryEntry::Refresh() {
    if (!itemInstance) return;
    UT::SetText(itemAmount, UT::Translate("inventory_amount", {}, {{"quantity", itemInstance->amount}}));
    // Both markers go back to their normal state first, so an entry that was offline at the last
    // refresh recovers once the item is usable again.
    UT::SetActive(buttonText, true);
    UT::SetActive(offlineIcon, false);
    if (!claimButton.Get()) return;
    const auto usability = CheckIfItemUsable();
    if (usability.offline && offlineIcon.Get()) {
        UT::SetActive(offlineIcon, true);
        UT::SetActive(buttonText, false);
    }
    // An item that cannot be used but comes with a reason keeps its button pressable; only one
    // with neither is disabled. For example, usable false with a reason set gives an enabled
    // button, and usable false without one a grey button.
    SetButtonState(claimButton, usability.usable || usability.reason.has_value());
}

InventoryItemUse::Usability InventoryEntry::CheckIfItemUsable() const {
    if (!itemInstance) return {};
    // The check and the use in UseItem go through the same services(), so an installed replacement
    // governs both.
    return InventoryItemUse::CheckIfItemUsable(services(), itemInstance->id);
}

bool InventoryEntry::IsBonusUsable(const Hexling::Core::VuReward& reward) { return services().IsBonusUsable(reward); }

void InventoryEntry::UseItem() {
    if (!itemInstance) return;
    // The id and both energy amounts are taken before the use, since the callback may come later,
    // when the entry could show another item or be destroyed. The amounts are the baseline from
    // which AfterUse works out the gain.
    const std::string itemID = itemInstance->id;
    const int energy = EnergyNow();
    const int pvpEnergy = PvpEnergyNow();
    const Engine::Ref<Engine::Component> self(this);
    InventoryItemUse::UseItem(services(), itemID, [self, itemID, energy, pvpEnergy](bool used) {
        if (!used) return;
        const auto data = DataOf(itemID);
        // The rewards are presented before the entry is looked up, so the player sees them even if
        // the entry has been destroyed in the meantime.
        if (data && RewardManager::ContainsImportantRewards(data->rewards)) RewardManager::PresentRewards(&data->rewards, false, true);
        if (auto* entry = static_cast<InventoryEntry*>(self.Get())) entry->AfterUse(itemID, energy, pvpEnergy);
    });
}

void InventoryEntry::AfterUse(const std::string& itemID, int energyBefore, int pvpEnergyBefore) {
    // The amount is written back only if the entry still shows the item that was used. The refresh
    // comes before the particle checks, so an entry without a particle source still updates its
    // labels.
    if (itemInstance && itemInstance->id == itemID) itemInstance->amount = services().AmountHeld(itemID);
    Refresh();
    auto* source = particleSource.Get();
    auto* particles = UIParticleSystem::instance();
    if (source == nullptr || particles == nullptr) return;
    const auto fly = [&](int gained, const char* icon, const char* walletPath) {
        // Only a rise sends particles. With 40 energy before and 60 after, gained is 20; an item
        // that leaves the energy unchanged gives 0 and stops here. If the wallet is not in the
        // scene, the particles fly to height 0 at the source's own x.
        if (gained <= 0) return;
        auto* wallet = Engine::SceneObject::Find(walletPath);
        const Engine::Vector3 target = wallet ? wallet->transform()->position() : Engine::Vector3{source->position().x, 0.0f, 0.0f};
        particles->StartCoroutine(particles->SpawnParticlesCoroutine(UT::LoadSprite(icon), gained, 0.5f, source->position(), target),
                                  "UIParticleSystem.Spawn");
    };
    fly(EnergyNow() - energyBefore, "energy@Art/Icons/Currencies", InboxTools::ENERGY_WALLET_PATH);
    fly(PvpEnergyNow() - pvpEnergyBefore, "ticket@Art/Icons/Currencies", InboxTools::PVP_ENERGY_WALLET_PATH);
}

// ---- fragments ----

void InventoryGachaponFragmentEntry::Awake() {
    AbstractInventoryEntry::Awake();
    if (auto* b = claimButton.Get()) {
        const Engine::Ref<Engine::Component> self(this);
        m_buttons.push_back(b->onClick.Connect([self] {
            if (auto* entry = static_cast<InventoryGachaponFragmentEntry*>(self.Get())) entry->UseItem();
        }));
    }
}

InventoryInitializer InventoryGachaponFragmentEntry::initializerObject() const {
    return gachaponPool ? InventoryInitializer{InventoryInitializer::Kind::Pool, gachaponPool->id} : InventoryInitializer{};
}

int InventoryGachaponFragmentEntry::amountInInventory() const {
    auto profile = PlayerInfo::Get();
    if (!profile || !gachaponPool) return 0;
    // Fragments are held as a fractional number and shown as whole ones, rounded down: 2.7 held
    // counts as 2.
    return static_cast<int>(std::floor(profile->GetAmountFragmentsForGachapon(gachaponPool->id)));
}

void InventoryGachaponFragmentEntry::Initialize(std::shared_ptr<const Pemble::Unity::Gachapon::VuGachaponPool> pool) {
    setIsSelected(false);
    gachaponPool = std::move(pool);
    if (!gachaponPool) return;
    auto table = Pemble::Core::VuStaticVariables::instance();
    // The bundle's name comes from the tuning table. A missing table or key gives an empty name,
    // which makes the loader skip the bundle and go to the built-in resources.
    const std::string bundle = table ? table->GetString("gachaponFragmentsAssetBundle").value_or("") : std::string();
    if (const auto sprite = GachaponExtensions::GetFragmentSpriteID(*gachaponPool)) StartCoroutine(LoadFragmentSprite(bundle, *sprite), "Fragment.Sprite");
    UT::SetText(itemName, InboxTools::PoolName(*gachaponPool));
    UT::SetText(itemDescription, UT::Translate("fragment_inventory_description"));
    UT::SetActive(itemDescription, true);
    Refresh();
}

Engine::Routine InventoryGachaponFragmentEntry::LoadFragmentSprite(std::string bundleID, std::string spriteID) {
    std::shared_ptr<Engine::Sprite> sprite;
    // The callback writes into this routine's own local by reference. That holds because the
    // routine stays suspended on the load until it has finished, so its frame outlives the
    // callback.
    auto load = InboxTools::LoadSpriteFromBundleOrResources(spriteID, bundleID, [&sprite](std::shared_ptr<Engine::Sprite> s) { sprite = std::move(s); });
    Engine::YieldInstruction loading(std::move(load));
    co_yield loading;
    UT::SetSprite(itemIcon, sprite);   // none keeps the placeholder
    UT::SetActive(itemIcon, true);
}

void InventoryGachaponFragmentEntry::Refresh() {
    if (!gachaponPool) return;
    UT::SetText(itemAmount, UT::Translate("inventory_amount", {}, {{"quantity", amountInInventory()}}));
    SetButtonState(claimButton, true);
    // The exchange button stays enabled whatever the player holds; this marker alone shows whether
    // the exchange can be bought now. The offer is built only when the marker exists, since each
    // build clones a shop item.
    if (canUsObj.Get()) {
        auto purchases = Hexling::Unity::Store::VuPurchaseManager::Get();
        const auto shopItem = GenerateShopItem();
        const auto item = shopItem ? shopItem->purchaseItem() : nullptr;
        UT::SetActive(canUsObj, purchases && item && purchases->CanPurchase(item.get()));
    }
}

std::shared_ptr<Hexling::Core::Store::VuPurchaseItem> InventoryGachaponFragmentEntry::GeneratePurchaseItem() const {
    return gachaponPool ? GachaponFragmentRewardHandler::GeneratePurchaseItem(gachaponPool->id) : nullptr;
}

// Builds this pool's exchange offer from a template in the shop data, which the tuning table names
// separately for finite and infinite pools. Returns null when the table, the purchase manager or
// the template is missing, so callers must check.
std::shared_ptr<ShopItemData> InventoryGachaponFragmentEntry::GenerateShopItem() const {
    if (!gachaponPool) return nullptr;
    auto table = Pemble::Core::VuStaticVariables::instance();
    auto purchases = PurchaseManager::Get();
    if (!table || !purchases) return nullptr;
    const char* key = GachaponExtensions::IsFinite(*gachaponPool) ? "fragmentToBoxShopItem" : "fragmentToInfiniteBoxShopItem";
    auto master = purchases->GetShopItemData(table->GetString(key).value_or(""));
    if (!master) return nullptr;
    // The template serves many pools, so the id and the price are changed on a clone and the
    // shop's own item stays as it is.
    auto copy = master->Clone();
    std::string id = copy->id();
    // Fills in each placeholder and resumes the search behind the inserted id, so a pool id
    // containing the placeholder text cannot loop forever. For the pool "dragon",
    // "box_{gachaponPoolID}" matches at 4, becomes "box_dragon", and the search goes on from 10.
    for (auto at = id.find("{gachaponPoolID}"); at != std::string::npos; at = id.find("{gachaponPoolID}", at + gachaponPool->id.size()))
        id.replace(at, std::string("{gachaponPoolID}").size(), gachaponPool->id);
    copy->id_ = id;
    copy->setPurchaseItem(GeneratePurchaseItem());
    return copy;
}

void InventoryGachaponFragmentEntry::UseItem() {
    if (!gachaponPool) return;
    auto shopItem = GenerateShopItem();
    if (!shopItem) {
        VuLogger::LogWarning(kLog, "[InventoryGachaponFragmentEntry] No exchange offer for the pool \"" + gachaponPool->id + "\"");
        return;
    }
    auto shop = std::make_shared<BasicShop>(SHOP_CONTEXT);
    auto manager = Pemble::Unity::UI::VuUIManager::Get();
    if (manager && InboxTools::IsRegistered(PREVIEW_POPUP)) {
        Hexling::Core::EventParamsInfo arguments;
        arguments.Set("Shop", std::static_pointer_cast<IShop>(shop));
        arguments.Set("ShopItemData", shopItem);
        arguments.Set("disableIfCantAfford", true);
        manager->Spawn(PREVIEW_POPUP, arguments);
        return;
    }
    // Without the preview screen the exchange is bought through the standard purchase.
    shop->Purchase(shopItem);
}

// ---- the stand-alone popup ----

void InventoryPopup::BeginInitialize() {
    VuUIEntityInstance::BeginInitialize();
    auto profile = PlayerInfo::Get();
    playerItems = profile ? profile->inventory() : std::vector<InventoryItemInstance>{};
    // The listener and the button handler capture the popup itself, so LateTerminate must remove
    // both before the popup goes away.
    Hexling::Core::VuEvents::RegisterEventListener(PlayerInfo::EVENT_INVENTORY_ITEM_CONSUMED, m_listener, [this] { OnItemConsumed(); });
    if (auto* b = useButton.Get()) m_subscriptions.push_back(b->onClick.Connect([this] { UseItem(); }));
    StartCoroutine(SetUp(), "InventoryPopup.SetUp");
}

void InventoryPopup::LateTerminate() {
    Hexling::Core::VuEvents::RemoveListener(m_listener);
    m_subscriptions.clear();
    VuUIEntityInstance::LateTerminate();
}

// Builds one entry per frame to spread the cost of a long inventory, so five items take five
// frames. The first entry is selected after the last one has been made.
Engine::Routine InventoryPopup::SetUp() {
    for (const auto& item : playerItems) {
        auto* made = UT::Instantiate(inventoryEntry, itemContent.Get() ? itemContent->sceneObject() : nullptr, "InventoryPopup");
        auto* entry = made ? made->GetComponent<InventoryEntry>() : nullptr;
        if (entry != nullptr) {
            entry->Initialize(item);
            inventoryEntries.emplace_back(entry);
            // A press on an entry selects it (the popup's own use button uses the selection).
            const Engine::Ref<InventoryEntry> pressed(entry);
            entry->AddOnClick([this, pressed] { EntrySelected(pressed.Get()); });
        } else if (made) {
            // An instance without the entry component is of no use here and is destroyed so that
            // it does not stay in the list as an empty row.
            Engine::Object::Destroy(made);
        }
        auto frame = Engine::WaitForNextFrame();
        co_yield frame;
    }
    if (inventoryEntries.empty()) ShowEmptyState();
    else EntrySelected(inventoryEntries.front().Get());
    m_setUp = true;
}

void InventoryPopup::EntrySelected(InventoryEntry* entry) {
    // The old highlight goes off before the new one comes on; in the other order, selecting the
    // same entry twice would leave it without a highlight. A null entry clears the selection and
    // stops.
    if (auto* previous = itemSelected.Get()) previous->setIsSelected(false);
    itemSelected = entry;
    if (entry == nullptr || !entry->itemInstance) return;
    entry->setIsSelected(true);
    SetButtonState(useButton, true);
    if (const auto* display = DisplayOf(entry->itemInstance->id)) {
        UT::SetText(inventoryDescription, UT::Translate(display->description));
        UT::SetText(itemText, UT::Translate(display->nameOfBundle));
        if (auto sprite = UT::LoadSprite(display->icon)) UT::SetSprite(itemIcon, sprite);
        UT::SetActive(itemIcon, true);
    }
}

void InventoryPopup::UseItem() {
    if (auto* entry = itemSelected.Get()) entry->UseItem();
}

void InventoryPopup::RemoveEntry(InventoryEntry* entry) {
    // Drops entries that have already been destroyed along with the given one, so the empty test
    // below counts live entries only. The list is updated before the object is destroyed.
    std::erase_if(inventoryEntries, [entry](const Engine::Ref<InventoryEntry>& e) { return !e.Get() || e.Get() == entry; });
    if (entry != nullptr) Engine::Object::Destroy(entry->sceneObject());
    if (inventoryEntries.empty()) {
        ShowEmptyState();
        return;
    }
    // Moves the reference only. The highlight, texts and icon come from EntrySelected, which
    // OnItemConsumed calls when the removed entry was the selected one.
    itemSelected = inventoryEntries.front();
}

void InventoryPopup::ShowEmptyState() {
    itemSelected = nullptr;
    UT::SetText(inventoryDescription, "");
    UT::SetText(itemText, "");
    UT::SetActive(itemIcon, false);
    SetButtonState(useButton, false);
}

void InventoryPopup::OnItemConsumed() {
    auto profile = PlayerInfo::Get();
    // Loops over a copy because RemoveEntry erases from inventoryEntries, which would invalidate
    // the iteration.
    const auto entries = inventoryEntries;
    for (const auto& e : entries) {
        auto* entry = e.Get();
        if (entry == nullptr || !entry->itemInstance) continue;
        const auto& items = profile ? profile->inventory() : std::vector<InventoryItemInstance>{};
        const auto held = std::find_if(items.begin(), items.end(), [entry](const auto& item) { return item.id == entry->itemInstance->id; });
        // An item that is used up may be absent from the inventory or still listed with amount 0,
        // and both remove the entry. Going from 3 to 2 only updates the amount and refreshes.
        if (held == items.end() || held->amount < 1) {
            // Read before RemoveEntry, which changes itemSelected. If that was the last entry,
            // itemSelected is null afterwards and the empty state is already showing, so nothing
            // is selected again.
            const bool wasSelected = itemSelected.Get() == entry;
            RemoveEntry(entry);
            if (wasSelected && itemSelected.Get()) EntrySelected(itemSelected.Get());
        } else {
            entry->itemInstance->amount = held->amount;
            entry->Refresh();
        }
    }
}

}  // namespace Zeph
