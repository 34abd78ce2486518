// The cards preview.
//   BeginInitialize    the paying currency's balance, the time left, then the cards
//   ConstructCards     one card per reward the pack can give, counted copies, art once in place
//   PrepareGachapon    a pull's finite flag and streak bonus
#include "shop/ui/CardsPreviewPopup.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include "cards/ui/CardUI.h"
#include "engine/frame/Time.h"
#include "engine/scene/RectTransform.h"
#include "cards/ui/AbstractRewardCardUI.h"
#include "core/json/JsonCodec.h"
#include "core/settings/VuProjectSettings.h"
#include "persistence/economy/VuRewardManager.h"
#include "persistence/store/VuPurchaseItem.h"
#include "profile/PlayerInfo.h"
#include "rewards/RewardManager.h"
#include "rewards/gachapon/GachaponMetaData.h"
#include "rules/gachapon/VuGachaponSystem.h"
#include "shop/catalogue/ShopItemData.h"
#include "shop/catalogue/ShopItemSet.h"
#include "shop/ui/GachaponOddsPopup.h"
#include "shop/ui/ShopItemEntry.h"

namespace Zeph {

namespace UT = UiTools;
using Hexling::Core::VuReward;

// The base class sets up first, since this code relies on its results: a popup already marked to
// close, or one without a purchase item, stops early and builds no cards.
void CardsPreviewPopup::BeginInitialize() {
    ConfirmPurchasePopup::BeginInitialize();
    if (m_closeWhenShown) return;
    itemSet = arguments.GetParameter<std::shared_ptr<ShopItemSet>>(ARG_SET_ITEM_DATA, nullptr);
    if (auto* tile = GetShopItemEntry(); tile && itemSet) tile->itemSet = itemSet;   // the tile counts down to its rotation
    const auto item = shopItemData ? shopItemData->purchaseItem() : nullptr;
    if (!item) return;
    // The balance of the paying currency (the last of its price), with that currency's icon.
    const auto currencies = item->UnmodifiedCost ? item->UnmodifiedCost->currencies() : Hexling::Core::Store::Cost::Currencies{};
    if (!currencies.empty() && Hexling::Core::VuRewardManager::exists()) {
        const std::string currency = currencies.rbegin()->first;
        const auto meta = Hexling::Core::GetCurrencyMetaDataFromSettings(currency);
        // The single-unit icon is preferred and the multiple-unit one is the fallback. With
        // neither, the wallet row is not switched on at all.
        const std::string icon = !meta.singleIconSprite.empty() ? meta.singleIconSprite : meta.multipleIconSprite;
        if (!icon.empty()) {
            UT::SetActive(walletObj, true);
            auto profile = PlayerInfo::GetAsIs();
            // A missing profile or wallet shows as a balance of 0 and does not hide the row.
            const double balance = profile && profile->SecureWallet ? profile->SecureWallet->Get(Hexling::Core::HashedString(currency)) : 0.0;
            UT::SetText(playerWalletLabel, UT::FormatN0(balance));
            UT::SetSprite(playerWalletIcon, UT::LoadSprite(icon));
        }
    }
    // Hidden first because UpdateTimeLeft returns without touching the label when there is no tile
    // or item to count down.
    UT::SetActive(timeLeftLabel, false);
    UpdateTimeLeft();
    StartCoroutine(ConstructCards(), "CardsPreviewPopup.ConstructCards");
}

// The time left comes from the embedded tile's countdown: its time window, else its offer's
// expiry, else its set's next rotation.
void CardsPreviewPopup::UpdateTimeLeft() {
    auto* tile = GetShopItemEntry();
    if (!timeLeftLabel.Get() || tile == nullptr || !tile->shopItemData || !tile->shopItemData->purchaseItem()) return;
    // Runs again on each Update, so the label disappears once the countdown reaches 0. The negated
    // test below also stops on NaN, which a plain "<= 0" would let through to the text.
    const double remaining = tile->GetTimeUntilExpired();
    UT::SetActive(timeLeftLabel, remaining > 0);
    if (!(remaining > 0)) return;
    std::map<std::string, double> numbers;
    UT::SetText(timeLeftLabel, ShopItemEntry::ExpirationText(remaining, numbers));
}

void CardsPreviewPopup::PrepareGachapon(const std::shared_ptr<const Pemble::Unity::Gachapon::VuGachaponPool>& pool, double budget) {
    // The flag only ever turns on: one finite pool among several pulls marks the whole popup
    // finite, and PlaceCard then puts the remaining count on its cards.
    m_finite = m_finite || GachaponExtensions::IsFinite(*pool);
    if (streakRoot.Get()) {
        const auto streakRules = RewardManager::ConstructGachaponRulesForConsequetivePulls(pool, false);
        auto system = Pemble::Unity::Gachapon::VuGachaponSystem::GetAsIs();
        if (!streakRules.empty() && system) {
            UT::SetActive(streakRoot, true);
            // The guaranteed rarity is not stored anywhere. It is derived by predicting the pool's
            // options with the streak rules passed in and taking the most common rarity among
            // them.
            const auto options = system->PredictGachaponOptions(pool, budget, RewardManager::ConstructGachaponRules(pool, false, &streakRules));
            const Rarity guaranteed = GachaponChanceGroupEntry::FindMostCommonRarityInGachaponOdds(options);
            if (auto* emblem = streakEmblemWidget.Get())
                emblem->Initialize(guaranteed, std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::max());
            std::string rarity(Hexling::Core::Json::EnumName(guaranteed).value_or("none"));
            // The lower-cased name forms the translation key, so a rarity without an enum name
            // looks up "none_rarity". Taking unsigned char matters because std::tolower is
            // undefined for negative values.
            std::transform(rarity.begin(), rarity.end(), rarity.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            UT::SetText(streakLabel, UT::Translate("confirmation_popup_streak_bonus_desc", {{"guaranteedRarity", UT::Translate(rarity + "_rarity")}},
                                                   {{"ruleCount", static_cast<double>(streakRules.size())},
                                                    {"streakLength", static_cast<double>(GachaponChanceGroupEntry::FindLongestStreakForGachaponRules(streakRules))}}));
        }
    }
    UT::SetActive(ribbonObj, true);
    if (!m_finite) UT::SetActive(descriptionContainer, false);
}

// Runs in three stages: prepare the pools, build and place the cards, then allow their art. The
// pools must come first, because PlaceCard reads the finite flag they set.
Engine::Routine CardsPreviewPopup::ConstructCards() {
    const auto item = shopItemData ? shopItemData->purchaseItem() : nullptr;
    if (!item || !item->Rewards) co_return;
    auto system = Pemble::Unity::Gachapon::VuGachaponSystem::GetAsIs();
    for (const auto& reward : *item->Rewards)
        if (reward.Category == "GachaponPull" && system)
            if (auto pool = system->GetGachaponPool(Hexling::Core::HashedString(reward.Item)))
                PrepareGachapon(pool, std::isfinite(reward.Quantity()) ? reward.Quantity() : 1.0);
    // The counts are cleared before the factory starts merging, so copies from an earlier build
    // are not added again.
    m_timesCardInRewards.clear();
    m_factory = std::make_unique<RewardCardFactory>();
    // Cards are built without images here; the end of this routine lets the holders load them.
    m_factory->canCardsInitImage = false;
    // Alike cards (same card, same level) are shown once and counted; the same card at another
    // level is a card of its own.
    m_factory->customCanMergeFunctor = [this](const VuReward& a, const VuReward& b) {
        if (a.Category == "Card" && b.Category == "Card") return a.Item == b.Item && a.Value == b.Value;
        return m_factory->defaultCanMergeFunctor(a, b);
    };
    m_factory->customMergeFunctor = [this](const VuReward& a, const VuReward& b) {
        if (a.Category == "Card" && b.Category == "Card" && a.Item == b.Item && a.Value == b.Value) {
            // Counts merges, not copies: three alike cards merge twice and leave 2 here, and
            // PlaceCard adds the first card back to show 3.
            m_timesCardInRewards[b.Item] += 1;
            return b;
        }
        return m_factory->defaultMergeFunctor(a, b);
    };
    // Widgets can arrive over several frames, so the callback goes through a Ref instead of a raw
    // this. If the popup or its rolodex is gone by then, the widget goes back to the pool instead
    // of being left without an owner.
    const Engine::Ref<CardsPreviewPopup> self(this);
    m_factory->ConstructMultipleRewardCards(*item->Rewards, [self](AbstractRewardCardUI& widget) {
        auto* popup = self.Get();
        if (popup == nullptr || !popup->rolodex.Get()) {
            RewardCardFactory::ReturnRewardCardToPool(&widget);
            return;
        }
        popup->PlaceCard(widget);
    });
    float waited = 0;
    // The factory is tested first because LateTerminate resets it, possibly while this routine is
    // suspended. The time limit keeps one card that never finishes from holding back the art of
    // the others.
    while (m_factory && m_factory->rewardsInitializing > 0 && waited < CARD_WAIT_SECONDS) {
        auto frame = Engine::WaitForNextFrame{};
        co_yield frame;
        waited += Engine::Time::unscaledDeltaTime();
    }
    // Reached after a timeout too, so the cards already placed still get their images. The rolodex
    // is fetched again because it may have gone during the wait.
    if (auto* list = rolodex.Get())
        for (auto* holder : list->entangledObjects())
            if (holder) holder->canLoadCardImage = true;
}

void CardsPreviewPopup::PlaceCard(AbstractRewardCardUI& widget) {
    auto* object = widget.sceneObject();
    auto* list = rolodex.Get();
    if (object == nullptr || list == nullptr) return;
    // Recorded so that LateTerminate can hand the widget back to the pool; cardsShown() also reads
    // its number from this list.
    m_rewardCardUIs.emplace_back(&widget);
    const bool finite = m_finite;
    // Indexing adds a missing entry as 0, so a card that was never merged counts as one copy.
    const int copies = m_timesCardInRewards[widget.rewardInitializedWith().Item] + 1;
    // Null for rewards that are not cards. The callback below then leaves the holder without a
    // card and without a ribbon.
    auto* card = dynamic_cast<CardUI*>(&widget);
    // The flag and the count are captured by value, so the ribbon shows what held when the card
    // was placed, whenever the rolodex runs the callback.
    list->AddObjectToRolodex(*object, [card, finite, copies](Engine::SceneObject&, EntangledObject* holder) {
        if (card == nullptr || holder == nullptr) return;
        holder->cardUI = Engine::Ref<CardUI>(card);
        if (!finite) return;
        UT::SetActive(holder->ribbonRoot, true);
        UT::SetText(holder->ribbonLabel, UT::Translate("rolodex_items_remaining", {}, {{"amountRemaining", static_cast<double>(copies)}}));
    });
    // Zero anchors, pivot and position put the widget's lower-left corner on its parent's. This
    // follows the hand-over to the rolodex, so a position set there is overwritten.
    if (auto* rect = dynamic_cast<Engine::RectTransform*>(object->transform())) {
        rect->anchorMin = {0, 0};
        rect->anchorMax = {0, 0};
        rect->pivot = {0, 0};
        rect->anchoredPosition = {0, 0};
    }
}

// Resetting the factory ends the wait in ConstructCards. Widgets already destroyed are skipped,
// since only live ones may return to the pool, and clearing the list keeps a repeated call from
// returning a widget twice.
void CardsPreviewPopup::LateTerminate() {
    ConfirmPurchasePopup::LateTerminate();
    m_factory.reset();
    for (const auto& ref : m_rewardCardUIs)
        if (auto* widget = ref.Get(); widget && !widget->destroyed()) RewardCardFactory::ReturnRewardCardToPool(widget);
    m_rewardCardUIs.clear();
}

}  // namespace Zeph
