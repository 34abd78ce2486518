/*
 * Lets authored templates build the shop's screens, tiles and popups, and gives the purchase
 * pipeline its popups. Register binds component types to names and their members to template keys,
 * with shared helpers for types that have fields in common. Records such as wallet currencies and
 * shop pages are read entry by entry, while the objects they point to are filled in later from
 * their paths. Register ends by installing ShopPresenter, through which the pipeline asks, waits,
 * reports and reveals cards. The presenter fetches the UI manager on each call, does nothing
 * without one, and remembers only the wait popup.
 */
#include "shop/ui/ShopUiTemplates.h"

#include "core/events/VuEvents.h"
#include "core/json/JsonCodec.h"
#include "engine/resources/ComponentTypes.h"
#include "rewards/RewardManager.h"
#include "rewards/ui/GachaResultPopup.h"
#include "rewards/ui/UiFields.h"
#include "rewards/ui/UiTools.h"
#include "shop/ui/CardsPreviewPopup.h"
#include "shop/ui/ConfirmPurchasePopup.h"
#include "shop/ui/GachaponOddsPopup.h"
#include "cards/ParagonData.h"
#include "shop/ui/EnergyRefillPopups.h"
#include "shop/ui/ShopEntryWidget.h"
#include "shop/ui/ShopItemEntry.h"
#include "shop/ui/ShopTiles.h"
#include "shop/ui/ShopScreen.h"
#include "shop/ui/VuCostComponent.h"
#include "shop/ui/WalletWidget.h"
#include "ui/manager/VuUIEntityFields.h"
#include "ui/manager/VuUIHandle.h"
#include "ui/manager/VuUISimpleDialogs.h"
#include "ui/manager/VuUIManager.h"

namespace Zeph {

namespace {

using Engine::ComponentType;
using Engine::ComponentTypes;
using Engine::Member;
using Engine::Reference;
using Pemble::Unity::UI::VuUIManager;
namespace UT = UiTools;

using Pemble::Unity::UI::EntityFields;

// The fields common to the tile types. `T` is the registered type itself, so its inherited members
// are bound through that type. The result is the same `type`, so a caller can chain its own extra
// fields. The quoted names are the keys used in templates; changing one cuts off the templates
// that use it.
template <class T>
ComponentType& TileFields(ComponentType& type) {
    return type.With(Reference("canvasGroup", &T::canvasGroup))
        .With(Reference("backgroundImage", &T::backgroundImage))
        .With(Reference("mainImage", &T::mainImage))
        .With(Reference("titleLabel", &T::titleLabel))
        .With(Reference("descriptionLabel", &T::descriptionLabel))
        .With(Reference("quantityLabel", &T::quantityLabel))
        .With(Reference("costComponent", &T::costComponent))
        .With(Reference("flagRoot", &T::flagRoot))
        .With(Reference("flagText", &T::flagText))
        .With(Reference("saleBubbleRoot", &T::saleBubbleRoot))
        .With(Reference("saleBubbleLabel", &T::saleBubbleLabel))
        .With(Reference("soldOutRoot", &T::soldOutRoot))
        .With(Reference("expirationLabel", &T::expirationLabel))
        .With(Reference("purchaseButton", &T::purchaseButton))
        .With(Member("considerGachaInReplacements", &T::considerGachaInReplacements))
        .With(UiFields::ReferenceList("widgets", &T::widgets));
}

// Adds the confirmation fields on top of those every UI entity has. Three popups use it: the plain
// confirmation, the one with a quantity and the cards preview. A field added here must exist in
// all three classes, or this won't compile.
template <class T>
ComponentType& ConfirmFields(ComponentType& type) {
    return EntityFields<T>(type)
        .With(Reference("shopItemEntry", &T::shopItemEntry))
        .With(Reference("buyButton", &T::buyButton))
        .With(Reference("oddsButton", &T::oddsButton))
        .With(Reference("paragonButton", &T::paragonButton))
        .With(Reference("confirmTitleLabel", &T::confirmTitleLabel))
        .With(Reference("confirmDescriptionLabel", &T::confirmDescriptionLabel))
        .With(Reference("quantityDescription", &T::quantityDescription))
        .With(Reference("scalerAmount", &T::scalerAmount));
}

// The wallet's currencies: [{"currency": "Soft", "label": path, "currencyIcon": path,
// "boostCountdownLabel": path, "bonus": [{"multiplier": 2, "iconOverride": "sprite@atlas"}]}].
Engine::FieldDescriptor WalletEntriesField() {
    return UiFields::RecordList<WalletWidget, WalletWidget::WalletEntry>(
        "walletEntries", &WalletWidget::walletEntries,
        [](const Engine::Ref<Engine::Component>& self, std::size_t i, const nlohmann::json& entry, Engine::TemplateContext& ctx, std::string& error) {
            // The entry is found by list and index instead of being kept as a pointer. The
            // deferred assignments below do the same, since a pointer into the vector would dangle
            // if it grew before they ran.
            auto* wallet = UiFields::EntryOf(self, &WalletWidget::walletEntries, i);
            const auto currency = entry.value("currency", nlohmann::json());
            const auto parsed = currency.is_string() ? Hexling::Core::Json::EnumFromName<CurrencyType>(currency.get<std::string>()) : std::nullopt;
            // A missing currency, one that isn't text and one with an unknown name all end here
            // and reject the entry. The index in the message counts from 0, so the second currency
            // is "wallet entry 1".
            if (wallet == nullptr || !parsed) {
                error = "wallet entry " + std::to_string(i) + " needs a known \"currency\"";
                return false;
            }
            wallet->currency = *parsed;
            for (const auto& boost : entry.value("bonus", nlohmann::json::array())) {
                // Boosts are lenient where the currency is strict: one that isn't an object is
                // skipped, and those past the limit are dropped, both without an error.
                if (!boost.is_object() || wallet->bonus.size() >= UiFields::kMaxListEntries) continue;
                WalletWidget::WalletBoostUI ui;
                // A boost that names no multiplier gets 1. One without an icon, or with an empty
                // one, leaves `iconOverride` unset.
                ui.multiplier = boost.value("multiplier", 1.0);
                if (const auto icon = boost.value("iconOverride", std::string()); !icon.empty()) ui.iconOverride = UT::LoadSprite(icon);
                wallet->bonus.push_back(std::move(ui));
            }
            // The path is only noted here and looked up later, as the object it names may not have
            // been built yet. `self` and `i` are copied for that reason; `ctx` is a reference
            // because this lambda is used only during the present call. A key that is absent or
            // not text is skipped, so each of the three parts is optional.
            auto defer = [&ctx, self, i](const char* key, const nlohmann::json& value, auto assign) {
                if (!value.is_string()) return;
                UiFields::DeferEntryPath(ctx, self, &WalletWidget::walletEntries, i, value.get<std::string>(), "wallet entry " + std::to_string(i),
                                         std::string(" as its ") + key, assign);
            };
            // Returning false says that the object was found but lacks the needed component. For
            // the first entry the message parts are "wallet entry 0" and " as its label", so the
            // author can see which path is wrong.
            defer("label", entry.value("label", nlohmann::json()), [](WalletWidget::WalletEntry& e, Engine::SceneObject& o) {
                e.label = o.GetComponent<Engine::UI::Text>();
                return e.label.Get() != nullptr;
            });
            defer("currencyIcon", entry.value("currencyIcon", nlohmann::json()), [](WalletWidget::WalletEntry& e, Engine::SceneObject& o) {
                e.currencyIcon = o.GetComponent<Engine::UI::Image>();
                return e.currencyIcon.Get() != nullptr;
            });
            defer("boostCountdownLabel", entry.value("boostCountdownLabel", nlohmann::json()), [](WalletWidget::WalletEntry& e, Engine::SceneObject& o) {
                e.boostCountdownLabel = o.GetComponent<Engine::UI::Text>();
                return e.boostCountdownLabel.Get() != nullptr;
            });
            return true;
        });
}

// The parts both energy popups share; each popup's buttons are wired by the popup itself.
template <class T>
ComponentType& EnergyPopupFields(ComponentType& type) {
    // The popups need no common base for these members: `T` only has to have members of these
    // names, which AdPopup and PVPAdPopup both do.
    return EntityFields<T>(type)
        .With(Reference("entry", &T::entry))
        .With(Reference("refillEntry", &T::refillEntry))
        .With(Reference("timer", &T::timer))
        .With(Reference("currentEnergy", &T::currentEnergy))
        .With(Reference("fill", &T::fill))
        .With(Reference("inventoryButton", &T::inventoryButton))
        .With(Reference("howlerText", &T::howlerText))
        .With(Reference("adEntryCanvasGroup", &T::adEntryCanvasGroup));
}

// The shop's pages: [{"name": "boxes", "preferredCurrency": "Soft", "tabCanvasGroup": path, "button": path, "activeGameObjects": [paths]}].
Engine::FieldDescriptor CategoriesField() {
    return UiFields::RecordList<ShopScreen, ShopScreen::Category>(
        "categories", &ShopScreen::categories,
        [](const Engine::Ref<Engine::Component>& self, std::size_t i, const nlohmann::json& entry, Engine::TemplateContext& ctx, std::string& error) {
            auto* category = UiFields::EntryOf(self, &ShopScreen::categories, i);
            // The name is the one part a page can't do without. A missing name and one that isn't
            // text are refused alike, with the index counted from 0.
            if (category == nullptr || !entry.value("name", nlohmann::json()).is_string()) {
                error = "page " + std::to_string(i) + " needs the text \"name\"";
                return false;
            }
            category->name = entry["name"].get<std::string>();
            // A page without a currency, or with a value that isn't text, keeps the Soft that
            // Category starts with. Text, on the other hand, must match a name in the table.
            if (auto currency = entry.value("preferredCurrency", nlohmann::json()); currency.is_string()) {
                // The match is exact, so "PVPEnergy" is found while "pvpenergy" is refused as
                // unknown. A new currency needs a line here before a page can prefer it.
                static const std::pair<const char*, CurrencyType> known[] = {
                    {"Soft", CurrencyType::Soft}, {"Hard", CurrencyType::Hard}, {"Upgrade", CurrencyType::Upgrade},
                    {"PVP", CurrencyType::PVP}, {"PVPEnergy", CurrencyType::PVPEnergy}, {"Energy", CurrencyType::Energy}};
                bool found = false;
                for (const auto& [name, value] : known)
                    if (currency.get<std::string>() == name) {
                        category->preferredCurrency = value;
                        found = true;
                    }
                if (!found) {
                    error = "page " + std::to_string(i) + " names an unknown currency";
                    return false;
                }
            }
            // As with the wallet, the path is looked up later by list and index. A value that
            // isn't text is passed over, so a page may lack a tab group or a button.
            auto defer = [&ctx, self, i](const nlohmann::json& value, auto assign) {
                if (value.is_string())
                    UiFields::DeferEntryPath(ctx, self, &ShopScreen::categories, i, value.get<std::string>(), "page " + std::to_string(i), "", assign);
                return true;
            };
            defer(entry.value("tabCanvasGroup", nlohmann::json()), [](ShopScreen::Category& c, Engine::SceneObject& o) {
                c.tabCanvasGroup = o.GetComponent<Engine::UI::CanvasGroup>();
                // False when the object has no CanvasGroup, so a path to the wrong kind of object
                // isn't taken as a success. The button below follows the same rule.
                return c.tabCanvasGroup.Get() != nullptr;
            });
            defer(entry.value("button", nlohmann::json()), [](ShopScreen::Category& c, Engine::SceneObject& o) {
                c.button = o.GetComponent<Engine::UI::Button>();
                return c.button.Get() != nullptr;
            });
            const auto objects = entry.value("activeGameObjects", nlohmann::json::array());
            // An absent list counts as an empty one. A value that isn't a list, or a list over the
            // limit, rejects the page; it isn't cut short as wallet boosts are.
            if (!objects.is_array() || objects.size() > UiFields::kMaxListEntries) {
                error = "the objects of page " + std::to_string(i) + " are not a list of paths";
                return false;
            }
            // The list gets its full size before any path is deferred, because each assignment
            // later writes straight into its own slot. The order in which paths are resolved then
            // doesn't matter.
            category->activeGameObjects.assign(objects.size(), {});
            // Slots keep the positions of the template. From ["a", 5, "b"] slots 0 and 2 are
            // filled, while slot 1 stays an empty Ref because 5 isn't text; code that walks the
            // list must allow for empty Refs.
            for (std::size_t k = 0; k < objects.size(); ++k)
                defer(objects[k], [k](ShopScreen::Category& c, Engine::SceneObject& o) {
                    // The object itself is wanted here, not one of its components, so finding it
                    // is enough.
                    c.activeGameObjects[k] = &o;
                    return true;
                });
            return true;
        });
}

// The pipeline's side of the screens: confirmations, waits, failures and reveals as popups.
class ShopPresenter final : public IShopPresenter {
public:
    void ShowConfirmation(const std::string& prototypeID, IShop& shop, const std::shared_ptr<ShopItemData>& entry,
                          const ShopConfirmationArguments& arguments) override {
        auto manager = VuUIManager::Get();
        if (!manager) return;
        Hexling::Core::EventParamsInfo args;
        // The popup gets the shop as a raw `IShop*` and doesn't own it, so the shop has to outlive
        // the popup's use of it.
        args.Set(ConfirmPurchasePopup::ARG_SHOP, &shop);
        args.Set(ConfirmPurchasePopup::ARG_SHOP_ITEM_DATA, entry);
        // Passed only when set, so a popup can tell an ordinary confirmation from a paragon one by
        // whether the argument is there.
        if (arguments.paragonView) args.Set(ConfirmPurchasePopup::ARG_PARAGON_VIEW, arguments.paragonView);
        // A confirmation this build has no popup for asks with the plain one.
        manager->Spawn(Registered(prototypeID) ? prototypeID : std::string(ConfirmPurchasePopup::PROTOTYPE_ID), args);
    }
    void ShowWait(bool shown) override {
        auto manager = VuUIManager::Get();
        if (!manager) return;
        if (shown) {
            Hexling::Core::EventParamsInfo args;
            args.Set("title", UT::Translate("shop_popup_title"));
            // The handle is kept so that the later call with false can close exactly this popup.
            // If the spawn fails it is null, and that later call does nothing.
            m_wait = manager->Spawn("ui_simple_wait_popup", args);
        } else if (m_wait) {
            // The popup may have gone by another way, so it is despawned only while alive. The
            // handle is dropped in both cases, which makes a second call with false do nothing.
            if (m_wait->isAlive()) manager->DespawnHandle(m_wait);
            m_wait.reset();
        }
    }
    void ShowFailure(const std::string& localizationKey) override { Okay("shop_popup_title", localizationKey); }
    void ShowMessage(const std::string& titleKey, const std::string& descriptionKey) override { Okay(titleKey, descriptionKey); }
    void OfferUserToBuyMoreCurrency(const std::string& currency) override {
        auto manager = VuUIManager::Get();
        if (!manager) return;
        // The texts get the currency's display name, while the handler below keeps the raw name,
        // because the choice of page depends on that one.
        UT::Replacements replacements{{"currency", VuCostComponentName(currency)}};
        Hexling::Core::EventParamsInfo args;
        args.Set("title", UT::Translate("buy_more_currency_title", replacements));
        args.Set("description", UT::Translate("buy_more_currency_description", replacements));
        auto handle = manager->Spawn("ui_simple_yesno_popup", args);
        if (!handle) return;
        // The shop opens when the dialog has been despawned, and only after a yes. `currency` is
        // captured by value, since the reference passed in may be gone by then.
        handle->AddOnDespawned([currency](Pemble::Unity::UI::VuUIHandleBase& h) {
            auto* dialog = dynamic_cast<Pemble::Unity::UI::VuUISimpleYesNo*>(h.entity());
            if (!dialog || !dialog->result) return;
            // "Soft" leads to the "Treasure" page and every other currency, for example "Hard" or
            // "PVP", to "Diamonds". A currency sold on another page needs its own case here.
            ShopScreen::OpenShopAtCategory(currency == "Soft" ? "Treasure" : "Diamonds");
        });
    }
    void RevealCards(ShopCardReveal reveal) override {
        auto manager = VuUIManager::Get();
        if (!manager) return;
        GachaResultPopup* popup = nullptr;
        // A reveal popup that is already open is reused, so a second set of cards queues behind
        // the first instead of opening another popup over it. A dead handle counts as no popup.
        if (auto handle = manager->GetHandleForID(GachaResultPopup::PROTOTYPE_ID); handle && handle->isAlive())
            popup = dynamic_cast<GachaResultPopup*>(handle->entity());
        auto rewards = std::make_shared<RewardManager::Rewards>(reveal.rewards);
        if (popup) {
            popup->EnqueueAnimation(RewardManager::ConstructGachaponRewardAnimation(rewards.get(), false, true, std::nullopt, {}, reveal.delayedHeader));
        } else {
            // No reveal is open, so presenting the rewards opens one. Its entity is fetched from
            // the handle so that the callback below can be attached to it just as to a reused
            // popup.
            auto handle = RewardManager::PresentRewards(rewards.get(), false, true, std::nullopt, {}, reveal.delayedHeader, false);
            popup = handle ? dynamic_cast<GachaResultPopup*>(handle->entity()) : nullptr;
        }
        // Both branches end up here, so the callback is attached in one place. It is optional and
        // skipped when empty.
        if (popup && reveal.onRewardDropAnimationFinished) popup->onRewardDropAnimationFinished.Add(reveal.onRewardDropAnimationFinished);
    }
    void SetupRebuyButton(const std::shared_ptr<Hexling::Core::Store::VuPurchaseItem>& item, int quantity, std::function<void()> onClicked) override {
        // The button belongs to an open reveal, so this has to come after RevealCards. With no
        // reveal open, the item and the callback are dropped without a message.
        if (auto* popup = OpenReveal()) {
            popup->SetupRebuyButton(item, quantity);
            popup->onRebuyButtonClicked.Add(std::move(onClicked));
        }
    }
    void SetupRerollButton(const std::string& placement, std::function<void()> onAdWatched) override {
        // Needs an open reveal just as the rebuy button does. The placement goes to the button,
        // while the callback is kept by the popup until the advert has been watched.
        if (auto* popup = OpenReveal()) {
            popup->SetupRerollButton(placement);
            popup->onRerollAdWatched.Add(std::move(onAdWatched));
        }
    }

private:
    static std::string VuCostComponentName(const std::string& currency) { return Pemble::Unity::UI::VuCostComponent::CurrencyName(currency); }
    // Looks through the manager's registered entities by ID. ShowConfirmation uses it to decide on
    // the fallback before spawning, rather than spawning and seeing it fail.
    static bool Registered(const std::string& id) {
        auto manager = VuUIManager::Get();
        if (!manager) return false;
        for (const auto& data : manager->registeredEntities())
            if (data.id == id) return true;
        return false;
    }
    // Null without a manager, without a handle for the reveal, when the popup is no longer alive,
    // or when its entity is of another type. The popup may close at any time, so callers use the
    // pointer at once and don't keep it.
    static GachaResultPopup* OpenReveal() {
        auto manager = VuUIManager::Get();
        auto handle = manager ? manager->GetHandleForID(GachaResultPopup::PROTOTYPE_ID) : nullptr;
        return handle && handle->isAlive() ? dynamic_cast<GachaResultPopup*>(handle->entity()) : nullptr;
    }
    // Takes localisation keys, not finished text, and translates them here. The handle isn't kept,
    // as nothing depends on when the player closes the message.
    static void Okay(const std::string& titleKey, const std::string& descriptionKey) {
        auto manager = VuUIManager::Get();
        if (!manager) return;
        Hexling::Core::EventParamsInfo args;
        args.Set("title", UT::Translate(titleKey));
        args.Set("description", UT::Translate(descriptionKey));
        manager->Spawn("ui_simple_okay_popup", args);
    }
    // Holds a handle from a ShowWait(true) to the next ShowWait(false), and is null otherwise.
    // There is one presenter, so the purchases share this one wait popup.
    Pemble::Unity::UI::VuUIHandlePtr m_wait;
};

// Built on first use and kept until the program ends, so what Install is given stays valid long
// after Register has returned.
ShopPresenter& Presenter() {
    static ShopPresenter presenter;
    return presenter;
}

// Keeps the subscription from Install alive. Held in a local variable of Register, it would be
// destroyed as soon as that function returned.
Engine::Subscription& PresenterToken() {
    static Engine::Subscription token;
    return token;
}

}  // namespace

void ShopUiTemplates::Register() {
    using Pemble::Unity::UI::VuCostComponent;
    // Only what is authored is listed for the screen. Its running state, such as
    // `currentShopCategory` and `shopEntries`, has no template key and is left to the screen's own
    // code.
    EntityFields<ShopScreen>(ComponentTypes::Register<ShopScreen>("Zeph.ShopScreen"))
        .With(CategoriesField())
        .With(Reference("subLevelContainer", &ShopScreen::subLevelContainer))
        .With(Reference("subLevelScrollRect", &ShopScreen::subLevelScrollRect))
        .With(Reference("subLevelSpacer", &ShopScreen::subLevelSpacer))
        .With(Reference("refreshShopItemEntry", &ShopScreen::refreshShopItemEntry))
        .With(Reference("refreshTimerObj", &ShopScreen::refreshTimerObj))
        .With(Reference("refreshTimerText", &ShopScreen::refreshTimerText))
        .With(Member("defaultTilePrefab", &ShopScreen::defaultTilePrefab));
    // The registered names are what templates use to ask for a type, so each must stay exactly as
    // written, including the few without a "Zeph." prefix.
    TileFields<ShopItemEntry>(ComponentTypes::Register<ShopItemEntry>("Zeph.ShopItemEntry"));
    // A tile inside a confirmation: the usual tile fields plus its wallet and the root of its odds
    // button.
    TileFields<ConfirmShopItemEntry>(ComponentTypes::Register<ConfirmShopItemEntry>("Zeph.ConfirmShopItemEntry"))
        .With(Reference("wallet", &ConfirmShopItemEntry::wallet))
        .With(Reference("showOddsButtonRoot", &ConfirmShopItemEntry::showOddsButtonRoot));
    ComponentTypes::Register<ShopCardImageWidget>("Zeph.ShopCardImageWidget").With(Reference("cardImage", &ShopCardImageWidget::cardImage));
    ComponentTypes::Register<ShopParagonImageWidget>("Zeph.ShopParagonImageWidget")
        .With(Reference("cardImage", &ShopParagonImageWidget::cardImage))
        .With(Member("kind", &ShopParagonImageWidget::kind));
    ComponentTypes::Register<VuCostComponent>("Pemble.Unity.UI.VuCostComponent")
        .With(Reference("costLabel", &VuCostComponent::costLabel))
        .With(Reference("currencyIcon", &VuCostComponent::currencyIcon))
        .With(Member("iconSheet", &VuCostComponent::iconSheet));
    ConfirmFields<ConfirmPurchasePopup>(ComponentTypes::Register<ConfirmPurchasePopup>("Zeph.ConfirmPurchasePopup"));
    // The plain confirmation's fields plus those for choosing a quantity: two buttons to step it,
    // its text and the purchase label.
    ConfirmFields<ConfirmMultiPurchasePopup>(ComponentTypes::Register<ConfirmMultiPurchasePopup>("Zeph.ConfirmMultiPurchasePopup"))
        .With(Reference("scalerText", &ConfirmMultiPurchasePopup::scalerText))
        .With(Reference("incrementButton", &ConfirmMultiPurchasePopup::incrementButton))
        .With(Reference("decrementButton", &ConfirmMultiPurchasePopup::decrementButton))
        .With(Reference("purchaseLabel", &ConfirmMultiPurchasePopup::purchaseLabel));
    // Here and in the two entry types below, Member holds the prefab from which rows are made and
    // Reference the container they go into. A prefab is therefore given as a plain value and a
    // container as an object of the scene.
    EntityFields<GachaponOddsPopup>(ComponentTypes::Register<GachaponOddsPopup>("Zeph.GachaponOddsPopup"))
        .With(Member("groupEntryPrefab", &GachaponOddsPopup::groupEntryPrefab))
        .With(Reference("groupEntryContainer", &GachaponOddsPopup::groupEntryContainer));
    ComponentTypes::Register<GachaponChanceGroupEntry>("Zeph.GachaponChanceGroupEntry")
        .With(Reference("groupNameLabel", &GachaponChanceGroupEntry::groupNameLabel))
        .With(Reference("groupImage", &GachaponChanceGroupEntry::groupImage))
        .With(Member("chanceItemPrefab", &GachaponChanceGroupEntry::chanceItemPrefab))
        .With(Reference("chanceItemContainer", &GachaponChanceGroupEntry::chanceItemContainer))
        .With(Member("nthPullHeaderPrefab", &GachaponChanceGroupEntry::nthPullHeaderPrefab));
    // The spelling in the name is part of the key. Correcting it here alone would leave templates
    // asking for a type that isn't registered.
    ComponentTypes::Register<GachaponConsequetivePullHeader>("Zeph.GachaponConsequetivePullHeader")
        .With(Reference("headerLabel", &GachaponConsequetivePullHeader::headerLabel))
        .With(Member("emblemPrefab", &GachaponConsequetivePullHeader::emblemPrefab))
        .With(Reference("emblemContainer", &GachaponConsequetivePullHeader::emblemContainer));
    ComponentTypes::Register<GachaponChanceItemEntry>("Zeph.GachaponChanceItemEntry")
        .With(Reference("itemNameLabel", &GachaponChanceItemEntry::itemNameLabel))
        .With(Reference("itemChanceLabel", &GachaponChanceItemEntry::itemChanceLabel))
        .With(Reference("oddRowImage", &GachaponChanceItemEntry::oddRowImage));
    // The template adds just the not-ready marker. The placement isn't authored here; it comes
    // from the cost of the item the tile is given.
    TileFields<ShopOfferwallItemEntry>(ComponentTypes::Register<ShopOfferwallItemEntry>("Zeph.ShopOfferwallItemEntry"))
        .With(Reference("offerwallNotReadyRoot", &ShopOfferwallItemEntry::offerwallNotReadyRoot));
    TileFields<SimpleYesNoShopItemEntry>(ComponentTypes::Register<SimpleYesNoShopItemEntry>("SimpleYesNoShopItemEntry"));
    // The pool, the item set and the card cycle aren't template fields, since the widget's
    // Initialize derives them from the item's rewards.
    ComponentTypes::Register<RefreshingShopEntryWidget>("Zeph.RefreshingShopEntryWidget")
        .With(Reference("refreshButtonRoot", &RefreshingShopEntryWidget::refreshButtonRoot))
        .With(Reference("refreshButtonLabel", &RefreshingShopEntryWidget::refreshButtonLabel))
        .With(Reference("refreshButton", &RefreshingShopEntryWidget::refreshButton));
    // `shopName` is read once, when Start makes the shop context, so a template value has to be in
    // place before Start runs.
    ComponentTypes::Register<ShopShowcaseController>("Zeph.ShopShowcaseController")
        .With(Member("shopName", &ShopShowcaseController::shopName))
        .With(Reference("showcaseContainer", &ShopShowcaseController::showcaseContainer));
    // The label's fallback key can be authored, but `flagFallback` isn't among the fields. While
    // that is null, a flag whose sprite is missing keeps the image the template gave it.
    ComponentTypes::Register<BoxPromotionEntry>("BoxPromotionEntry")
        .With(Reference("boxImage", &BoxPromotionEntry::boxImage))
        .With(Reference("lockImage", &BoxPromotionEntry::lockImage))
        .With(Reference("canvasGroup", &BoxPromotionEntry::canvasGroup))
        .With(Reference("dealTitleLabel", &BoxPromotionEntry::dealTitleLabel))
        .With(Reference("flagImage", &BoxPromotionEntry::flagImage))
        .With(Reference("flagLabel", &BoxPromotionEntry::flagLabel))
        .With(Reference("button", &BoxPromotionEntry::button))
        .With(Member("flagLabelFallbackKey", &BoxPromotionEntry::flagLabelFallbackKey));
    // Shares the confirmation fields, so its item entry, buy button and odds button are authored
    // under the same keys as in the plain confirmation.
    ConfirmFields<CardsPreviewPopup>(ComponentTypes::Register<CardsPreviewPopup>("CardsPreviewPopup"))
        .With(Reference("timeLeftLabel", &CardsPreviewPopup::timeLeftLabel))
        .With(Reference("rolodex", &CardsPreviewPopup::rolodex))
        .With(Reference("streakRoot", &CardsPreviewPopup::streakRoot))
        .With(Reference("streakEmblemWidget", &CardsPreviewPopup::streakEmblemWidget))
        .With(Reference("streakLabel", &CardsPreviewPopup::streakLabel))
        .With(Reference("playerWalletLabel", &CardsPreviewPopup::playerWalletLabel))
        .With(Reference("playerWalletIcon", &CardsPreviewPopup::playerWalletIcon))
        .With(Reference("walletObj", &CardsPreviewPopup::walletObj))
        .With(Reference("ribbonObj", &CardsPreviewPopup::ribbonObj))
        .With(Reference("descriptionContainer", &CardsPreviewPopup::descriptionContainer));
    // The whole wallet is one field, the list of records, so an error in an entry is reported with
    // that entry's index.
    ComponentTypes::Register<WalletWidget>("WalletWidget").With(WalletEntriesField());
    ComponentTypes::Register<CurrencyParticleListener>("Zeph.CurrencyParticleListener").With(Reference("startPosition", &CurrencyParticleListener::startPosition));
    ComponentTypes::Register<AdEntry>("Zeph.AdEntry")
        .With(Reference("adButton", &AdEntry::adButton))
        .With(Reference("adsRemaining", &AdEntry::adsRemaining))
        .With(Reference("timeTilRefresh", &AdEntry::timeTilRefresh))
        .With(Reference("pleaseWaitLabel", &AdEntry::pleaseWaitLabel))
        .With(Reference("watchObj", &AdEntry::watchObj))
        .With(Reference("canWatchRoot", &AdEntry::canWatchRoot))
        .With(Reference("cantWatchRoot", &AdEntry::cantWatchRoot))
        .With(Member("isPvpAdEntry", &AdEntry::isPvpAdEntry));
    // The two energy popups take the shared parts and add their own amount label; the PVP one also
    // has its offline, delay and purchase parts.
    EnergyPopupFields<AdPopup>(ComponentTypes::Register<AdPopup>("Zeph.AdPopup")).With(Reference("amountOfBattery", &AdPopup::amountOfBattery));
    EnergyPopupFields<PVPAdPopup>(ComponentTypes::Register<PVPAdPopup>("Zeph.PVPAdPopup"))
        .With(Reference("amountOfTicket", &PVPAdPopup::amountOfTicket))
        .With(Reference("offlineObj", &PVPAdPopup::offlineObj))
        .With(Reference("delayTimer", &PVPAdPopup::delayTimer))
        .With(Reference("normalPurchaseObj", &PVPAdPopup::normalPurchaseObj))
        .With(Reference("purchaseButton", &PVPAdPopup::purchaseButton))
        .With(Reference("useInventoryItemButton", &PVPAdPopup::useInventoryItemButton))
        .With(Reference("cantUseInventoryItemButton", &PVPAdPopup::cantUseInventoryItemButton))
        .With(Reference("cantPurchaseButton", &PVPAdPopup::cantPurchaseButton));
    // The right side of an assignment is evaluated first, so the presenter is built before the
    // token that holds its installation. Function statics are destroyed in reverse order, so at
    // exit the token goes while the presenter still exists.
    PresenterToken() = ShopPurchasePipeline::presenter().Install(Presenter());
}

}  // namespace Zeph
