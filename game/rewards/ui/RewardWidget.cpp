// The reward widget of lists and rows.
//   Categories    CanDisplayReward, GetPreferredWidgetType, Initialize
//   Kinds         currency, gachapon pull, fragment, inventory item, paragon, paragon shard, deck slot
#include "rewards/ui/RewardWidget.h"

#include <array>
#include <cmath>

#include "cards/CharacterManager.h"
#include "cards/ParagonData.h"
#include "core/base/HashedString.h"
#include "core/base/VuLogger.h"
#include "core/settings/VuProjectSettings.h"
#include "engine/frame/Time.h"
#include "profile/PlayerInfo.h"
#include "rewards/RewardManager.h"
#include "rewards/RewardSeams.h"
#include "rewards/bonuses/ModifierManager.h"
#include "rewards/gachapon/GachaponMetaData.h"
#include "rewards/ui/RewardArt.h"
#include "rewards/ui/RewardBundles.h"
#include "rewards/ui/UiTools.h"
#include "rules/gachapon/VuGachaponSystem.h"
#include "rules/modifiers/VuModifier.h"
#include "rules/tuning/VuStaticVariables.h"

namespace Zeph {

using Hexling::Core::VuLogger;
using Hexling::Core::VuReward;
namespace UT = UiTools;

namespace {

// The bundle of the box pictures is fixed here, whereas the fragment pictures take their bundle's
// name from the tuning table.
constexpr const char* kBoxBundle = "boxes/boxes";

// A missing table and a missing key both give an empty string, so callers need no check of their
// own; Pool and the item lookup then treat it like any id they do not know.
std::string Tuning(const char* key) {
    const auto table = Pemble::Core::VuStaticVariables::instance();
    return table ? table->GetString(key).value_or(std::string()) : std::string();
}

// NaN and the infinities become 0. Initialize needs this before it casts a skin's quantity to int,
// since casting such a value is undefined behaviour.
double Finite(double value) { return std::isfinite(value) ? value : 0.0; }

// May return null, for an empty id or when there is no gachapon system, so each caller tests the
// pool before reading its sprite or name.
std::shared_ptr<const Pemble::Unity::Gachapon::VuGachaponPool> Pool(const std::string& id) {
    auto system = Pemble::Unity::Gachapon::VuGachaponSystem::Get();
    return system && !id.empty() ? system->GetGachaponPool(Hexling::Core::HashedString(id)) : nullptr;
}

// The energy seam has priority; the wallet's stored maximum is the fallback, and 0 is shown when
// neither is there.
double MaxEnergy(bool pvp) {
    if (const auto* energy = RewardSeams::energy().get()) return pvp ? energy->maxPVPEnergy() : energy->maxEnergy();
    auto profile = PlayerInfo::Get();
    return profile && profile->SecureWallet ? profile->SecureWallet->Get(pvp ? CurrencyType::MaxPVPEnergy : CurrencyType::MaxEnergy) : 0.0;
}

}  // namespace

// The match is exact and case-sensitive. The list mirrors the branches of Initialize that show
// something, so a new category has to be added in both places. The array's size is written out:
// removing a name without lowering the 12 would leave a null pointer to compare with.
bool RewardWidget::CanDisplayReward(const VuReward& reward) {
    // "Paragon" and "ParagonSkin" are listed too: Initialize shows them.
    static const std::array<const char*, 12> shown{"EnergyRefill", "Card", "Currency", "GachaponFragment", "PVPEnergyRefill", "InventoryItem",
                                                   "GachaponPull", "ParagonShard", "OfflinePVPRefill", "DeckSlot", "Paragon", "ParagonSkin"};
    for (const char* category : shown)
        if (reward.Category == category) return true;
    return false;
}

// The energy refills count as wide although Initialize draws them through ShowCurrency, because
// the choice looks at the category and not at how the reward is drawn.
RewardWidget::RewardWidgetType RewardWidget::GetPreferredWidgetType(const VuReward& reward) {
    return reward.Category == "Currency" ? RewardWidgetType::Tall : RewardWidgetType::Wide;
}

// Unlike SetQuantity this does not activate the label, so callers that need it visible do that
// themselves.
void RewardWidget::SetItemName(const std::string& text) { UT::SetText(rewardLabel, text); }

// Showing the label is part of writing it because Initialize hides it at the start of each fill.
void RewardWidget::SetQuantity(const std::string& text) {
    UT::SetText(quantityLabel, text);
    UT::SetActive(quantityLabel, true);
}

void RewardWidget::SetIcon(const std::shared_ptr<Engine::Sprite>& sprite) { UT::SetSprite(rewardImage, sprite); }

// Acts on a CanvasGroup on the widget's own object; without one, the fade of the shard pictures
// has no effect.
void RewardWidget::SetGroupAlpha(float alpha) {
    if (auto* group = GetComponent<Engine::UI::CanvasGroup>()) group->alpha = alpha;
}

// A widget can be filled again and again. Each call stores its own copy of the reward, which the
// shard time-out reads later, then picks one Show method by category.
void RewardWidget::Initialize(const VuReward& reward) {
    m_reward = reward;
    // Must come before any Show method runs: those capture the new number, and pictures still
    // loading for an earlier reward carry an older one and are dropped on arrival.
    ++m_request;
    // Kinds that write no quantity, such as paragons and deck slots, would otherwise keep showing
    // the previous reward's number.
    UT::SetActive(quantityLabel, false);
    const std::string& category = reward.Category;
    const double quantity = Finite(reward.Quantity());
    if (category == "Currency") {
        double amount = quantity;
        // The player's aggregated bonus is looked up under "Currency_" plus the item, so an item
        // "Gold" uses "Currency_Gold". It changes the displayed amount only; without a manager the
        // plain quantity shows.
        if (auto bonuses = ModifierManager::Get()) {
            const auto bonus = bonuses->GetAggregatedModifier(Hexling::Core::HashedString("Currency_" + reward.Item));
            amount = (Pemble::Core::VuModifier::FromFlat(quantity) * bonus).result();
        }
        ShowCurrency(reward.Item, amount);
    } else if (category == "EnergyRefill") {
        // A refill shows the player's maximum, not the quantity the reward carries.
        ShowCurrency("Energy", MaxEnergy(false));
    } else if (category == "PVPEnergyRefill") {
        ShowCurrency("PVPEnergy", MaxEnergy(true));
    } else if (category == "Card") {
        // A card is drawn as one pull of a pool named in the tuning table; the reward's own item
        // and quantity are not used.
        ShowGachaponPull(Tuning("questCardInstanceBoxReward"), 1);
    } else if (category == "GachaponPull") {
        ShowGachaponPull(reward.Item, quantity);
    } else if (category == "GachaponFragment") {
        ShowFragment(reward.Item, quantity);
    } else if (category == "InventoryItem") {
        ShowInventoryItem(reward.Item, quantity);
    } else if (category == "OfflinePVPRefill") {
        ShowInventoryItem(Tuning("pvp_inventory_item"), quantity);
    } else if (category == "Paragon" || category == "ParagonSkin") {
        auto catalogue = CharacterManager::Get();
        auto paragon = catalogue ? catalogue->GetParagonData(reward.Item) : nullptr;
        // For a skin the quantity is not a count: it is truncated to an int and passed to the
        // view, so 2.0 selects 2, while a plain paragon passes 0. An unknown paragon leaves the
        // label and picture untouched.
        if (paragon) ShowParagon(ParagonView(paragon, category == "ParagonSkin" ? static_cast<int>(quantity) : 0));
    } else if (category == "ParagonShard") {
        // Hides the widget until its picture is there. This has to precede ShowParagonShard, which
        // may set the alpha back to 1 before it returns.
        SetGroupAlpha(0.0f);
        ShowParagonShard(reward.Item, quantity);
    } else if (category == "DeckSlot") {
        ShowDeckSlot(quantity);
    } else if (category == "RateUsPrompt" || category == "NotificationPrompt" || category == "Bonus" || category == "TutorialContent") {
        // Nothing to show.
    } else {
        // Only the quantity label has changed by now; the name and picture of an earlier reward
        // stay.
        VuLogger::LogErrorFormat("UI", "Unknown reward category \"{0}\"", category);
    }
}

// ---- kinds ----

void RewardWidget::ShowCurrency(const std::string& currencyID, double amount) {
    const auto meta = Hexling::Core::GetCurrencyMetaDataFromSettings(currencyID);
    if (rewardImage.Get()) {
        // The icon for several units is preferred whatever the amount is; the single icon is the
        // fallback.
        auto icon = UT::LoadSprite(!meta.multipleIconSprite.empty() ? meta.multipleIconSprite : meta.singleIconSprite);
        SetIcon(icon);
    }
    // With both labels, 500 goes to the quantity label and the currency's name to the reward
    // label. With the reward label alone, 500 goes there and the name is not shown.
    if (quantityLabel.Get()) {
        SetQuantity(UT::FormatN0(amount));
        if (rewardLabel.Get()) {
            SetItemName(UT::Translate(meta.nameLocalizationKey));
            UT::SetActive(rewardLabel, true);
        }
    } else if (rewardLabel.Get()) {
        SetItemName(UT::FormatN0(amount));
        UT::SetActive(rewardLabel, true);
    }
}

void RewardWidget::ShowGachaponPull(const std::string& poolID, double budget) {
    const auto pool = Pool(poolID);
    if (rewardImage.Get()) {
        // Set before the load starts, so a reused widget does not show the last reward's picture
        // while waiting.
        SetIcon(boxPlaceholder);
        if (pool) {
            const std::string sprite = GachaponExtensions::GetBoxSprite(*pool).value_or(std::string());
            const std::weak_ptr<bool> alive = m_alive;
            const Engine::Ref<RewardWidget> self(this);
            const int request = m_request;
            RewardBundles::LoadSprite(kBoxBundle, sprite, [alive, self, request](std::shared_ptr<Engine::Sprite> loaded) {
                // The alive token is tested first because the load can outlast the widget; the
                // request number then rejects a picture meant for an earlier reward.
                auto* widget = alive.expired() ? nullptr : self.Get();
                if (widget && widget->m_request == request) widget->SetIcon(loaded);
            });
        }
    }
    if (!quantityLabel.Get()) {
        SetItemName(UT::FormatN0(budget));
        return;
    }
    SetQuantity(UT::Translate("reward_amount", {}, {{"quantity", budget}}));
    // A pool that is unknown or has no name key leaves the reward label's text as it was.
    if (pool) {
        if (const auto name = GachaponExtensions::GetNameLocalizationKey(*pool)) SetItemName(UT::Translate(*name));
    }
}

void RewardWidget::ShowFragment(const std::string& poolID, double amount) {
    const UT::Numbers numbers{{"quantity", amount}};
    // With this flag the label holds the bare number, and its active state is left as authored;
    // otherwise the label is activated and gets a translated phrase.
    if (gachaponFragmentNameIsAmount) {
        SetItemName(UT::FormatN0(amount));
    } else {
        UT::SetActive(rewardLabel, true);
        SetItemName(UT::Translate("fragment_reward_label", {}, numbers));
    }
    if (quantityLabel.Get()) SetQuantity(UT::Translate("reward_amount", {}, numbers));
    SetIcon(fragmentPlaceholder);
    const auto pool = Pool(poolID);
    // The texts and the placeholder are already in place, so an unknown pool costs just the
    // specific picture.
    if (!pool || !rewardImage.Get()) return;
    const std::string sprite = GachaponExtensions::GetFragmentSpriteID(*pool).value_or(std::string());
    const std::weak_ptr<bool> alive = m_alive;
    const Engine::Ref<RewardWidget> self(this);
    const int request = m_request;
    RewardBundles::LoadSprite(Tuning("gachaponFragmentsAssetBundle"), sprite, [alive, self, request](std::shared_ptr<Engine::Sprite> loaded) {
        auto* widget = alive.expired() ? nullptr : self.Get();
        if (widget && widget->m_request == request) widget->SetIcon(loaded);
    });
}

void RewardWidget::ShowInventoryItem(const std::string& itemID, double amount) {
    auto manager = RewardManager::instance();
    const InventoryItemDisplay* display = manager ? manager->GetInventoryItemDisplay(itemID) : nullptr;
    // An unknown item ends here with the quantity label still hidden by Initialize.
    if (display == nullptr) return;
    const std::string name = UT::Translate(display->nameOfBundle);
    const UT::Replacements replacements{{"inventoryItemName", name}};
    const UT::Numbers numbers{{"quantity", amount}};
    SetIcon(UT::LoadSprite(display->icon));
    // An amount of 1 or less shows the bare name. For 5, a widget with a quantity label translates
    // the same key again with the name and number supplied; one without it shows the number,
    // floored so that 2.7 reads as 2.
    if (amount <= 1) SetItemName(name);
    else if (quantityLabel.Get()) SetItemName(UT::Translate(display->nameOfBundle, replacements, numbers));
    else SetItemName(UT::FormatN0(std::floor(amount)));
    if (quantityLabel.Get()) SetQuantity(UT::Translate("reward_amount", replacements, numbers));
}

void RewardWidget::ShowParagon(const ParagonView& view) {
    // No placeholder is set for paragons, so the current sprite stays until the icon arrives.
    if (rewardImage.Get()) {
        const std::weak_ptr<bool> alive = m_alive;
        const Engine::Ref<RewardWidget> self(this);
        const int request = m_request;
        RewardArt::LoadParagonIcon(view, [alive, self, request](std::shared_ptr<Engine::Sprite> loaded) {
            auto* widget = alive.expired() ? nullptr : self.Get();
            if (widget && widget->m_request == request) widget->SetIcon(loaded);
        });
    }
    SetItemName(UT::Translate(view.cardData().nameLocalizationKey));
}

void RewardWidget::ShowParagonShard(const std::string& paragonID, double amount) {
    auto catalogue = CharacterManager::Get();
    auto paragon = catalogue ? catalogue->GetParagonData(paragonID) : nullptr;
    const UT::Numbers numbers{{"quantity", amount}};
    if (rewardImage.Get()) {
        SetIcon(shardPlaceholder);
        // Cleared before the load because the callback may run at once and set it; clearing it
        // afterwards would lose that and start a needless time-out.
        m_shardArrived = false;
        if (paragon) {
            const std::weak_ptr<bool> alive = m_alive;
            const Engine::Ref<RewardWidget> self(this);
            const int request = m_request;
            RewardArt::LoadParagonShardImage(paragon->defaultParagonView(), [alive, self, request](std::shared_ptr<Engine::Sprite> loaded) {
                auto* widget = alive.expired() ? nullptr : self.Get();
                if (widget == nullptr || widget->m_request != request) return;
                // Runs for an empty result too: SetIcon then keeps the placeholder, and the widget
                // is revealed without waiting for the time-out.
                widget->SetGroupAlpha(1.0f);
                widget->SetIcon(loaded);
                widget->m_shardArrived = true;   // the time-out has nothing left to do
            });
        }
        // Also covers an unknown paragon, for which no load was started: the time-out is then what
        // makes the widget visible.
        if (!m_shardArrived) StartCoroutine(ShardImageTimeout(m_request), "RewardWidget.ShardImageTimeout");
    } else {
        // With no image there is nothing to wait for, so the alpha Initialize set to 0 is restored
        // at once.
        SetGroupAlpha(1.0f);
    }
    const std::string name = paragon ? UT::Translate(paragon->nameLocalizationKey) : std::string();
    const UT::Replacements replacements{{"paragonName", name}};
    // The shard's name is shown only when both labels exist; a widget with a single label uses it
    // for the amount.
    if (quantityLabel.Get() && rewardLabel.Get()) {
        SetItemName(UT::Translate("paragon_name_shard", replacements, numbers));
        SetQuantity(UT::Translate("reward_amount", replacements, numbers));
        UT::SetActive(rewardLabel, true);
    } else if (rewardLabel.Get()) {
        SetItemName(UT::FormatN0(amount));
    } else if (quantityLabel.Get()) {
        SetQuantity(UT::Translate("reward_amount", {}, numbers));
    }
}

Engine::Routine RewardWidget::ShardImageTimeout(int request) {
    const float started = Engine::Time::realtimeSinceStartup();
    auto waiting = Engine::WaitUntil([this, request, started] {
        // Real time keeps running when game time is paused or slowed. A wait begun at 10.0 ends at
        // the first check at or after 13.0, or sooner if the picture arrives or a new Initialize
        // changes the request.
        return m_shardArrived || m_request != request || Engine::Time::realtimeSinceStartup() - started >= SHARD_IMAGE_TIMEOUT_SECONDS;
    });
    co_yield waiting;
    // Tells the time-out from the other two endings, in which the widget is already revealed or
    // belongs to a newer reward. Past this point m_reward is still the reward this wait was
    // started for.
    if (m_shardArrived || m_request != request) co_return;
    VuLogger::LogWarning("UI", "[RewardWidget] The shard picture of \"" + m_reward.Item + "\" did not arrive; its placeholder shows");
    SetIcon(shardPlaceholder);
    // The request stays current after the time-out, so a picture that comes later still replaces
    // the placeholder.
    SetGroupAlpha(1.0f);
}

// The amount goes in the reward label, and the quantity label stays hidden.
void RewardWidget::ShowDeckSlot(double amount) {
    const auto meta = Hexling::Core::GetCurrencyMetaDataFromSettings("DeckSlot");
    SetIcon(UT::LoadSprite(meta.singleIconSprite));
    SetItemName(UT::FormatN0(amount));
}

}  // namespace Zeph
