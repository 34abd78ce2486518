// The reward card widgets of the rewards that are not cards.
//   Shared        the one-shot ready, themes, currency names
//   Widgets       currency, inventory item, gachapon fragment, paragon shard, paragon, deck slot
#include "rewards/ui/RewardCardWidgets.h"

#include <cmath>

#include "cards/CharacterManager.h"
#include "cards/ParagonData.h"
#include "cards/ui/CardPointerBehaviour.h"
#include "core/base/HashedString.h"
#include "core/settings/VuProjectSettings.h"
#include "rewards/RewardManager.h"
#include "rewards/bonuses/ModifierManager.h"
#include "rewards/gachapon/GachaponMetaData.h"
#include "rewards/ui/RewardBundles.h"
#include "rewards/ui/UiTools.h"
#include "rules/gachapon/VuGachaponSystem.h"
#include "rules/modifiers/VuModifier.h"
#include "rules/tuning/VuStaticVariables.h"

namespace Zeph {

using Hexling::Core::HashedString;
using Hexling::Core::VuReward;
namespace UT = UiTools;

namespace {

// NaN and infinity become 0, which keeps them out of the texts and out of casts to int, where they
// would be undefined behaviour.
double Finite(double value) { return std::isfinite(value) ? value : 0.0; }

// No table or no such key gives an empty string. As the bundle ID of the fragment pictures, that
// makes RewardBundles turn to the built-in sprite.
std::string Tuning(const char* key) {
    const auto table = Pemble::Core::VuStaticVariables::instance();
    return table ? table->GetString(key).value_or(std::string()) : std::string();
}

// The currency type a name gives; a name that is no currency reads as Soft.
CurrencyType CurrencyNamed(const std::string& name) {
    for (const auto& [type, text] : ZephJsonEnumNames(static_cast<const CurrencyType*>(nullptr)))
        if (text == name) return type;
    return CurrencyType::Soft;
}

// The reverse of CurrencyNamed, with the same fallback: a type without a listed name reads as
// "Soft".
std::string NameOf(CurrencyType type) {
    for (const auto& [value, text] : ZephJsonEnumNames(static_cast<const CurrencyType*>(nullptr)))
        if (value == type) return std::string(text);
    return "Soft";
}

// The amount with the player's running bonus of the currency ("Currency_{currencyID}").
double WithBonus(CurrencyType type, double amount) {
    const auto* bonuses = ModifierManager::Get();
    if (bonuses == nullptr) return amount;
    const auto bonus = bonuses->GetAggregatedModifier(HashedString("Currency_" + NameOf(type)));
    // The amount enters as a flat modifier combined with the bonus, and a result that is not
    // finite becomes 0. Without a ModifierManager the amount stays as it came.
    return Finite((bonus * Pemble::Core::VuModifier::FromFlat(amount)).result());
}

// The answer to a widget's picture load: only the latest initialisation's answer counts; the
// picture (none keeps the current one) goes into the image, then the widget is ready.
template <class W>
std::function<void(std::shared_ptr<Engine::Sprite>)> WhenPictureArrives(W& widget, int request, Engine::Ref<Engine::UI::Image> W::*image,
                                                                         RewardCardCallback callback,
                                                                         std::shared_ptr<Engine::Sprite> W::*fallback = nullptr) {
    // The widget may be destroyed while the picture loads, hence a Ref instead of a raw pointer.
    const Engine::Ref<W> self(&widget);
    return [self, request, image, callback, fallback](std::shared_ptr<Engine::Sprite> sprite) {
        auto* target = self.Get();
        // Pooled widgets are reused: if the load of request 1 ends after the widget has moved on
        // to request 2, the answer is dropped, and its callback is not called.
        if (target == nullptr || target->currentRequest() != request) return;
        // The fallback is read from the widget when the answer arrives, not when the load starts.
        if (!sprite && fallback) sprite = target->*fallback;
        UT::SetSprite(target->*image, sprite);
        if (callback) callback(*target);
    };
}

// The paragon a shard or paragon reward names, or none.
ParagonDataPtr ParagonNamed(const std::string& id) {
    auto catalogue = CharacterManager::Get();
    return catalogue ? catalogue->GetParagonData(id) : nullptr;
}

}  // namespace

void RewardCardInitFinished::Run() {
    // The list is emptied before the first handler runs, so each handler fires once, and one added
    // by a handler waits for the next Run instead of changing the vector under the loop. The
    // clear() is there because a moved-from vector has no specified content.
    auto handlers = std::move(m_handlers);
    m_handlers.clear();
    for (auto& handler : handlers)
        if (handler) handler();
}

void ApplyRewardCardTheme(const std::vector<RewardCardTheme>& themes, const std::string& themeID, const Engine::Ref<Engine::UI::Image>& frame,
                          const Engine::Ref<Engine::UI::Image>& background) {
    for (const auto& theme : themes) {
        // The first theme with the ID wins. With no match, frame and background keep what they
        // had.
        if (theme.id != themeID) continue;
        UT::SetSprite(frame, theme.frameSprite);
        if (auto* image = background.Get()) image->setColor(theme.backgroundColor);
        return;
    }
}

// ---- currency ----

void CurrencyCardUI::InitializeWithReward(const VuReward& reward, RewardCardCallback callback) {
    m_rewardInitializedWith = VuReward();   // the reward is recorded once the widget is ready
    SetPointerBehaviour<ClickPointerBehaviour>();
    const Engine::Ref<CurrencyCardUI> self(this);
    // Queued now and run by onInitFinished.Run at the end, so the callback finds texts and icons
    // in place, still before this method returns.
    onInitFinished.Add([self, reward, callback] {
        auto* widget = self.Get();
        if (widget == nullptr) return;
        widget->m_rewardInitializedWith = reward;
        if (callback) callback(*widget);
    });
    CurrencyType type = CurrencyType::Soft;
    double amount = 0.0;
    if (reward.Category == RewardManager::CATEGORY_ENERGY_REFILL) {
        type = CurrencyType::Energy;
        // A refill ignores the reward's quantity and takes its amount from MaxEnergy, whose
        // argument selects the PvP kind.
        amount = UT::MaxEnergy(false);
    } else if (reward.Category == RewardManager::CATEGORY_PVP_ENERGY_REFILL) {
        type = CurrencyType::PVPEnergy;
        amount = UT::MaxEnergy(true);
    } else {
        type = CurrencyNamed(reward.Item);
        amount = Finite(reward.Quantity());
    }
    // The MaxEnergy type takes no bonus and has its own wording; every other type, refills
    // included, goes through WithBonus.
    if (type == CurrencyType::MaxEnergy) {
        UT::SetText(cardTitle, UT::Translate("cardtitle_maxenergy"));
        UT::SetText(cardBody, UT::Translate("card_quantity", {}, {{"quantity", amount}}));
    } else {
        amount = WithBonus(type, amount);
        UT::SetText(cardTitle, UT::Translate(Hexling::Core::GetCurrencyMetaDataFromSettings(NameOf(type)).nameLocalizationKey));
        UT::SetText(cardBody, UT::Translate("generic_amount", {}, {{"quantity", amount}}));
    }
    m_currency = type;
    m_amount = amount;
    // Two passes, because entries may share a root. With Soft and Energy both on root A and the
    // type Soft, a single pass would switch A on for Soft and off again for Energy.
    for (const auto& [entry, root] : currencyEntries) UT::SetActive(root, false);
    for (const auto& [entry, root] : currencyEntries)
        if (entry == type) UT::SetActive(root, true);
    onInitFinished.Run();
}

// ---- inventory item ----

void InventoryCardUI::InitializeWithReward(const VuReward& reward, RewardCardCallback callback) {
    m_rewardInitializedWith = VuReward();
    SetPointerBehaviour<ClickPointerBehaviour>();
    const Engine::Ref<InventoryCardUI> self(this);
    onInitFinished.Add([self, reward, callback] {
        auto* widget = self.Get();
        if (widget == nullptr) return;
        widget->m_rewardInitializedWith = reward;
        if (callback) callback(*widget);
    });
    // For an offline PvP refill the tuning table names the item, and reward.Item is not read.
    const std::string item = reward.Category == RewardManager::CATEGORY_OFFLINE_PVP_REFILL ? Tuning("pvp_inventory_item") : reward.Item;
    auto manager = RewardManager::instance();
    const InventoryItemDisplay* display = manager ? manager->GetInventoryItemDisplay(item) : nullptr;
    // An unknown item leaves texts and picture as they are, yet the widget still reports ready
    // below, so a batch is not left waiting for it.
    if (display != nullptr) {
        // Whole items only: a quantity of 2.9 is shown as 2.
        const UT::Numbers quantity{{"quantity", std::trunc(Finite(reward.Quantity()))}};
        UT::SetText(cardBody, UT::Translate(display->nameOfBundle, {}, quantity));
        UT::SetText(quantityLabel, UT::Translate("inventory_card_quantity", {}, quantity));
        UT::SetSprite(cardImage, UT::LoadSprite(display->icon));
        ApplyRewardCardTheme(themes, display->cardTheme, cardFrameImage, cardBackgroundImage);
    }
    onInitFinished.Run();
}

// ---- gachapon fragment ----

void GachaponFragmentCardUI::InitializeWithReward(const VuReward& reward, RewardCardCallback callback) {
    m_rewardInitializedWith = reward;
    SetPointerBehaviour<ClickPointerBehaviour>();
    // Raised before any early return: a picture still loading for the widget's previous reward
    // then fails the request test in WhenPictureArrives and cannot land on this card.
    const int request = ++m_request;
    auto system = Pemble::Unity::Gachapon::VuGachaponSystem::Get();
    auto pool = system && !reward.Item.empty() ? system->GetGachaponPool(HashedString(reward.Item)) : nullptr;
    if (!pool) {
        if (callback) callback(*this);
        return;
    }
    const UT::Numbers quantity{{"quantity", Finite(reward.Quantity())}};
    if (const auto name = GachaponExtensions::GetNameLocalizationKey(*pool)) UT::SetText(cardBody, UT::Translate(*name, {}, quantity));
    UT::SetText(quantityLabel, UT::Translate("inventory_card_quantity", {}, quantity));
    ApplyRewardCardTheme(themes, GachaponExtensions::GetFragmentThemeID(*pool).value_or(std::string()), cardFrameImage, cardBackgroundImage);
    // Both values may be empty. Without a bundle ID the built-in sprite is delivered during this
    // call; without a sprite ID the answer is none, which still makes the widget ready with the
    // picture it has.
    RewardBundles::LoadSprite(Tuning("gachaponFragmentsAssetBundle"), GachaponExtensions::GetFragmentSpriteID(*pool).value_or(std::string()),
                              WhenPictureArrives(*this, request, &GachaponFragmentCardUI::cardImage, callback));
}

// ---- paragon shard ----

void ParagonShardCardUI::InitializeWithReward(const VuReward& reward, RewardCardCallback callback) {
    m_rewardInitializedWith = reward;
    SetPointerBehaviour<ClickPointerBehaviour>();
    const int request = ++m_request;
    auto paragon = ParagonNamed(reward.Item);
    if (!paragon) {
        if (callback) callback(*this);
        return;
    }
    const UT::Replacements name{{"paragonName", UT::Translate(paragon->nameLocalizationKey)}};
    const UT::Numbers quantity{{"quantity", Finite(reward.Quantity())}};
    UT::SetText(descriptionLabel, UT::Translate("shard_card_description", name, quantity));
    UT::SetText(amountLabel, UT::Translate("shard_card_amount", name, quantity));
    // Without an image to fill, no load is started and the widget is ready with its texts.
    if (!shardImage.Get()) {
        if (callback) callback(*this);
        return;
    }
    // A paragon was found, so CharacterManager::Get() has just given a catalogue; that is why it
    // is not tested again here.
    CharacterManager::Get()->LoadParagonShardImage(paragon->defaultParagonView(),
                                                   WhenPictureArrives(*this, request, &ParagonShardCardUI::shardImage, callback));
}

// ---- paragon ----

void ParagonCardUI::InitializeWithReward(const VuReward& reward, RewardCardCallback callback) {
    m_rewardInitializedWith = reward;
    SetPointerBehaviour<ClickPointerBehaviour>();
    const int request = ++m_request;
    auto paragon = ParagonNamed(reward.Item);
    if (!paragon) {
        if (callback) callback(*this);
        return;
    }
    // For a skin reward the quantity is the skin's number, not an amount: 2.0 selects skin 2. A
    // plain paragon takes skin 0 whatever its quantity, and skin 0 also selects the title
    // "common_paragon".
    const int skin = reward.Category == RewardManager::CATEGORY_PARAGON_SKIN ? static_cast<int>(Finite(reward.Quantity())) : 0;
    UT::SetText(descriptionLabel, UT::Translate(paragon->nameLocalizationKey));
    UT::SetText(titleLabel, UT::Translate(skin != 0 ? "common_paragon_skin" : "common_paragon"));
    if (!fullParagonImage.Get()) {
        if (callback) callback(*this);
        return;
    }
    // The image is switched on once its picture is there.
    const Engine::Ref<ParagonCardUI> self(this);
    // WhenPictureArrives sets the sprite, then calls this, which enables the image and only then
    // tells the caller. Enabling it earlier would show whatever picture the image held before.
    auto shown = [self, callback](IRewardCardUI& ready) {
        if (auto* widget = self.Get(); widget && widget->fullParagonImage.Get()) widget->fullParagonImage.Get()->SetEnabled(true);
        if (callback) callback(ready);
    };
    // If the load brings no picture, the widget's placeholder sprite takes its place.
    CharacterManager::Get()->LoadParagonImage(
        ParagonView(paragon, skin), WhenPictureArrives(*this, request, &ParagonCardUI::fullParagonImage, shown, &ParagonCardUI::paragonPlaceholderSprite));
}

// ---- deck slot ----

void DeckSlotCardUI::InitializeWithReward(const VuReward& reward, RewardCardCallback callback) {
    m_rewardInitializedWith = reward;
    SetPointerBehaviour<ClickPointerBehaviour>();
    UT::SetText(amountLabel, UT::Translate("reward_amount", {}, {{"quantity", Finite(reward.Quantity())}}));
    // There is no picture to load, so no request number is needed and the callback runs before the
    // method returns.
    if (callback) callback(*this);
}

}  // namespace Zeph
