// The shop screens on the composed game from a fresh start (offline, shipped data), pressed the
// way a player does: the shop from the main menu's Shop button, its page tabs and tiles, a
// confirmed soft-currency pull with its reveal, the odds disclosure from the confirmation, and
// the odds figures against the gachapon engine's own pulls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "backend/client/VuPlayFabClient.h"
#include "campaign/CampaignManager.h"
#include "cards/CharacterManager.h"
#include "core/events/VuEvents.h"
#include "core/math/Randomizers.h"
#include "engine/platform/Screen.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Scene.h"
#include "fixtures/ShippedData.h"
#include "frontend/mainscene/MainScene.h"
#include "persistence/store/Cost.h"
#include "profile/PlayerInfo.h"
#include "rewards/RewardManager.h"
#include "rewards/ui/UiTools.h"
#include "rules/gachapon/VuGachaponSystem.h"
#include "persistence/store/VuPurchaseItem.h"
#include "shop/store/VuPurchaseManager.h"
#include "shop/BasicShop.h"
#include "shop/PurchaseManager.h"
#include "shop/ads/AdWatchControl.h"
#include "shop/energy/EnergyManager.h"
#include "shop/ui/CardsPreviewPopup.h"
#include "shop/ui/GachaponOddsPopup.h"
#include "shop/ui/ShopItemEntry.h"
#include "shop/ui/ShopScreen.h"
#include "shop/ui/VuCostComponent.h"
#include "tests/support/ComposedGame.h"
#include "tests/support/OnlineComposedGame.h"
#include "ui/manager/VuUIManager.h"

namespace ShopTests {
namespace {

using Engine::UI::TapResult;
using Pemble::Unity::UI::UIResourceState;
using Pemble::Unity::UI::VuUIManager;

constexpr const char* kBase = "UIRoot/Fullscreen/Screens/ui_main_base_screen";
constexpr const char* kShop = "UIRoot/Fullscreen/Screens/ui_shop_screen";
constexpr const char* kConfirm = "UIRoot/Fullscreen/Popups/ui_confirm_purchase_popup";
constexpr const char* kOdds = "UIRoot/Fullscreen/Popups/ui_gachapon_odds_popup";

class ShopScreens : public TestSupport::ComposedGameTest {
protected:
    ShopScreens() : ComposedGameTest({Zeph::ShopScreen::EVENT_SUB_SHOP_OPENED, Zeph::ShopScreen::EVENT_SHOP_SCREEN_OPENED}) {}

    static bool Spawned(const char* id) { return VuUIManager::Get() && VuUIManager::Get()->IsIDSpawned(id); }
    bool WaitForStep(const std::string& title) {
        return RunUntil([&] {
            auto handle = VuUIManager::Get() ? VuUIManager::Get()->GetHandleForID("ui_tutorial_dialogue_popup") : nullptr;
            return handle && handle->state() == UIResourceState::Visible && ReadText(std::string(kTutorialStep) + "/Window/Title") == title;
        }, 300);
    }
    void FinishIntro() {
        ASSERT_TRUE(WaitForStep("Meow there!"));
        ASSERT_EQ(Tap(std::string(kTutorialStep) + "/TouchTarget"), TapResult::Tapped);
        ASSERT_TRUE(WaitForStep("Ready?"));
        ASSERT_EQ(Tap(std::string(kTutorialStep) + "/TouchTarget"), TapResult::Tapped);
        ASSERT_TRUE(RunUntil([&] { return events.Count("simpleSequenceClipCompleted") == 2; }, 60));
        RunFrames(10);
    }
    // Opens the shop with the Shop button and waits for its first page.
    void OpenShop() {
        FinishIntro();
        ASSERT_EQ(Tap(std::string(kBase) + "/BottomBar/Shop"), TapResult::Tapped);
        ASSERT_TRUE(RunUntil([&] { return events.Count(Zeph::ShopScreen::EVENT_SUB_SHOP_OPENED) >= 1; }, 120));
        RunFrames(30);
    }
    Zeph::ShopScreen* Screen() {
        auto handle = VuUIManager::Get()->GetHandleForID(Zeph::ShopScreen::PROTOTYPE_ID);
        return handle ? dynamic_cast<Zeph::ShopScreen*>(handle->entity()) : nullptr;
    }
    std::vector<std::string> TileTitles() {
        std::vector<std::string> titles;
        for (const auto& tile : Screen()->shopEntries)
            if (auto* t = tile.Get()) titles.push_back(t->titleLabel.Get() ? t->titleLabel.Get()->text() : "");
        return titles;
    }
};

TEST_F(ShopScreens, TheShopButtonOpensTheDefaultPageAndTheTabsSwitchPagesInPlace) {
    OpenShop();
    ASSERT_TRUE(Spawned(Zeph::ShopScreen::PROTOTYPE_ID));
    ASSERT_NE(Screen(), nullptr);
    EXPECT_EQ(Screen()->currentShopCategory.value_or(""), "featured");   // the tuning's default page
    EXPECT_EQ(events.Count(Zeph::ShopScreen::EVENT_SHOP_SCREEN_OPENED), 1);

    ASSERT_EQ(Tap(std::string(kShop) + "/Tabs/boxes"), TapResult::Tapped);
    ASSERT_TRUE(RunUntil([&] { return events.Count(Zeph::ShopScreen::EVENT_SUB_SHOP_OPENED) >= 2; }, 120));
    RunFrames(30);
    EXPECT_EQ(Screen()->currentShopCategory.value_or(""), "boxes");
    const auto titles = TileTitles();
    ASSERT_EQ(titles.size(), 3u);   // the three box entries of the catalogue, by priority
    EXPECT_EQ(titles[0], "Basic box");
    EXPECT_EQ(titles[2], "Premium box");
    // The open page's tab is lit, the others are not.
    EXPECT_FLOAT_EQ(Screen()->categories[1].tabCanvasGroup.Get()->alpha, 1.0f);
    EXPECT_FLOAT_EQ(Screen()->categories[0].tabCanvasGroup.Get()->alpha, 0.0f);
    // Every tile's buy button shows the price in words and coins.
    EXPECT_NE(ReadText(std::string(kShop) + "/Strip/Viewport/Content/ShopItemgacha_basic_1/Buy/Amount").find("250"), std::string::npos);

    // The same page again starts no refresh; a refresh event refreshes without doubling tiles.
    const int before = Screen()->refreshesRun();
    Zeph::ShopScreen::OpenShopAtCategory("boxes");
    EXPECT_EQ(Screen()->refreshesRun(), before);
    Hexling::Core::VuEvents::DispatchEvent(Zeph::ShopScreen::EVENT_REFRESH_SHOP_ENTRIES);
    Hexling::Core::VuEvents::DispatchEvent(Zeph::ShopScreen::EVENT_REFRESH_SHOP_ENTRIES);
    RunFrames(2);
    EXPECT_EQ(TileTitles().size(), 3u);

    ui().PressKey(Engine::KeyCode::Escape);
    ASSERT_TRUE(RunUntil([&] { return !Spawned(Zeph::ShopScreen::PROTOTYPE_ID); }, 60));
}

TEST_F(ShopScreens, AConfirmedSoftCurrencyPullPaysAndRevealsAndTheConfirmationShowsTheOdds) {
    OpenShop();
    Zeph::PlayerInfo::Get()->SetSoftCurrency(1000);
    ASSERT_EQ(Tap(std::string(kShop) + "/Tabs/boxes"), TapResult::Tapped);
    ASSERT_TRUE(RunUntil([&] { return events.Count(Zeph::ShopScreen::EVENT_SUB_SHOP_OPENED) >= 2; }, 120));
    RunFrames(30);
    ASSERT_EQ(Tap(std::string(kShop) + "/Strip/Viewport/Content/ShopItemgacha_basic_1/Buy"), TapResult::Tapped);
    ASSERT_TRUE(RunUntil([&] { return Spawned("ui_confirm_purchase_popup"); }, 60));
    RunFrames(20);
    EXPECT_EQ(ReadText(std::string(kConfirm) + "/Description"), "Open a basic box?");
    EXPECT_DOUBLE_EQ(Zeph::PlayerInfo::Get()->SoftCurrency(), 1000);   // nothing is paid before the confirmation
    EXPECT_EQ(ReadText(std::string(kConfirm) + "/Wallet/Soft/Amount"), "1,000") << "the confirmation's wallet, for a price in coins";

    // The odds of this one pack, one row per rarity the pool can give.
    ASSERT_EQ(Tap(std::string(kConfirm) + "/Odds"), TapResult::Tapped);
    ASSERT_TRUE(RunUntil([&] { return Spawned(Zeph::GachaponOddsPopup::PROTOTYPE_ID); }, 60));
    RunFrames(20);
    auto handle = VuUIManager::Get()->GetHandleForID(Zeph::GachaponOddsPopup::PROTOTYPE_ID);
    auto* odds = handle ? dynamic_cast<Zeph::GachaponOddsPopup*>(handle->entity()) : nullptr;
    ASSERT_NE(odds, nullptr);
    EXPECT_EQ(odds->groups(), 1);
    EXPECT_NE(ReadText(std::string(kOdds) + "/List/Viewport/Content/GachaponChanceGroupEntry/Name"), "");
    ASSERT_EQ(Tap(std::string(kOdds) + "/Close"), TapResult::Tapped);
    ASSERT_TRUE(RunUntil([&] { return !Spawned(Zeph::GachaponOddsPopup::PROTOTYPE_ID); }, 60));

    const auto cardsBefore = Zeph::PlayerInfo::Get()->cardInventory.size();
    ASSERT_EQ(Tap(std::string(kConfirm) + "/Tile/Buy"), TapResult::Tapped);
    ASSERT_TRUE(RunUntil([&] { return !Spawned("ui_confirm_purchase_popup"); }, 120));
    EXPECT_DOUBLE_EQ(Zeph::PlayerInfo::Get()->SoftCurrency(), 750);
    EXPECT_GT(Zeph::PlayerInfo::Get()->cardInventory.size(), cardsBefore);
    EXPECT_TRUE(RunUntil([&] { return Spawned("ui_gacha_result_popup"); }, 120)) << "the pull was not revealed";
}

TEST_F(ShopScreens, ThePriceShowsEveryCurrencyOfACost) {
    Hexling::Core::Store::Cost cost;
    cost.Set("Soft", 120);
    cost.Set("Hard", 5);
    const auto text = Pemble::Unity::UI::VuCostComponent::CostText(cost);
    EXPECT_NE(text.find("120"), std::string::npos);
    EXPECT_NE(text.find("5"), std::string::npos);
    EXPECT_NE(text.find(Pemble::Unity::UI::VuCostComponent::CurrencyName("Hard")), std::string::npos);
    EXPECT_NE(text.find(Pemble::Unity::UI::VuCostComponent::CurrencyName("Soft")), std::string::npos);
}

// The Gems page's real-money packs show the store's localized price on their buy buttons, never
// "Free": the price is the store stand-in's product data, and the pack can be bought.
TEST_F(ShopScreens, TheRealMoneyPacksShowTheStoresLocalizedPrice) {
    OpenShop();
    ASSERT_EQ(Tap(std::string(kShop) + "/Tabs/currency"), TapResult::Tapped);
    ASSERT_TRUE(RunUntil([&] { return events.Count(Zeph::ShopScreen::EVENT_SUB_SHOP_OPENED) >= 2; }, 120));
    RunFrames(30);
    ASSERT_EQ(Screen()->currentShopCategory.value_or(""), "currency");
    const struct { const char* tile; const char* iap; const char* price; } cases[] = {
        {"ShopItemgems_small", "gems_small", "4.99"},
        {"ShopItemgems_large", "gems_large", nullptr},
    };
    for (const auto& c : cases) {
        const auto price = Pemble::Unity::UI::VuCostComponent::StorePrice(c.iap);
        ASSERT_FALSE(price.empty()) << c.iap << ": the store stand-in has no price";
        if (c.price) {
            EXPECT_NE(price.find(c.price), std::string::npos) << price;
        }
        const auto shown = ReadText(std::string(kShop) + "/Strip/Viewport/Content/" + c.tile + "/Buy/Amount");
        EXPECT_EQ(shown, price) << c.tile;
        EXPECT_NE(shown, Zeph::UiTools::Translate("shop_price_free")) << c.tile;
        // A store price carries no currency icon: it sits in the middle of its button.
        const std::string buy = std::string(kShop) + "/Strip/Viewport/Content/" + c.tile + "/Buy";
        EXPECT_EQ(ui().Find(buy + "/Icon"), nullptr) << c.tile;
        ASSERT_TRUE(ui().Find(buy) && ui().Find(buy + "/Amount")) << c.tile;
        const auto button = ui().Find(buy)->GetComponent<Engine::RectTransform>()->worldRect();
        const auto label = ui().Find(buy + "/Amount")->GetComponent<Engine::RectTransform>()->worldRect();
        EXPECT_NEAR(label.x + label.width / 2, button.x + button.width / 2, 1.0f) << c.tile << ": the price is off-centre";
    }
    // A coin price keeps its place beside its icon.
    ASSERT_EQ(Tap(std::string(kShop) + "/Tabs/boxes"), TapResult::Tapped);
    ASSERT_TRUE(RunUntil([&] { return events.Count(Zeph::ShopScreen::EVENT_SUB_SHOP_OPENED) >= 3; }, 120));
    RunFrames(30);
    const std::string coins = std::string(kShop) + "/Strip/Viewport/Content/ShopItemgacha_basic_1/Buy";
    ASSERT_TRUE(ui().Find(coins + "/Icon") && ui().Find(coins + "/Amount")) << "the coin price shows its icon";
    const auto icon = ui().Find(coins + "/Icon")->GetComponent<Engine::RectTransform>()->worldRect();
    const auto amount = ui().Find(coins + "/Amount")->GetComponent<Engine::RectTransform>()->worldRect();
    EXPECT_GE(amount.x, icon.x + icon.width - 1.0f) << "the coin price starts right of its icon";
    for (const auto& tile : Screen()->shopEntries) {
        auto* t = tile.Get();
        if (!t || !t->costComponent.Get()) continue;
        const auto item = t->shopItemData ? t->shopItemData->purchaseItem() : nullptr;
        if (!item || !item->UnmodifiedCost || !item->UnmodifiedCost->iapID) continue;
        EXPECT_TRUE(t->costComponent.Get()->isPurchasable) << item->ID.value_or("");
        EXPECT_EQ(t->costComponent.Get()->shownText, Pemble::Unity::UI::VuCostComponent::StorePrice(*item->UnmodifiedCost->iapID)) << item->ID.value_or("");
    }
}

// Scaling a price scales its amounts and keeps what kind of price it is: a real-money or an
// advert price stays one, so a scaled real-money item is never taken for a free one.
TEST(CostScaling, ScalingKeepsTheKindOfPrice) {
    using Hexling::Core::Store::Cost;
    Cost iap("gems_small");
    Cost ad;
    ad.adCampaign = "offerwall";
    Cost coins;
    coins.Set("Soft", 120);
    const struct { const char* name; Cost cost; Cost::Kind kind; double soft; } cases[] = {
        {"real money", iap, Cost::Kind::IAP, 0},
        {"advert", ad, Cost::Kind::Ad, 0},
        {"coins", coins, Cost::Kind::VirtualCurrency, 360},
    };
    for (const auto& c : cases) {
        const Cost scaled = c.cost * 3.0;
        EXPECT_EQ(scaled.kind(), c.kind) << c.name;
        EXPECT_EQ(scaled.iapID, c.cost.iapID) << c.name;
        EXPECT_EQ(scaled.adCampaign, c.cost.adCampaign) << c.name;
        EXPECT_DOUBLE_EQ(scaled.Get("Soft"), c.soft) << c.name;
        EXPECT_EQ((scaled / 3.0).kind(), c.kind) << c.name;
    }
}

// The odds shown are those of the player's next pull: after real pulls have left a history,
// the popup's options (the pull's own rules: recent pulls made rarer, the last one out) are
// checked against 100,000 seeded pulls drawn under the same rules without recording anything.
// Each share lies within 4.5 standard deviations of the shown chance; the newest pull's card,
// which the base weights would show, is shown (and drawn) at 0.
TEST_F(ShopScreens, TheDisclosedOddsAreTheNextPullsAndMatchTheEnginesOwnPulls) {
    FinishIntro();
    auto system = Pemble::Unity::Gachapon::VuGachaponSystem::GetAsIs();
    auto granting = Zeph::RewardManager::instance();
    ASSERT_TRUE(system && granting);
    auto pool = system->GetGachaponPool(Hexling::Core::HashedString("box_basic"));
    ASSERT_TRUE(pool);
    granting->Award(Hexling::Core::VuReward("GachaponPull", "box_basic", "10"));   // the pulled history
    ASSERT_TRUE(granting->lastGachaponPull);
    ASSERT_EQ(granting->lastGachaponPull->size(), 10u);
    const std::string newest = granting->lastGachaponPull->back().Item;

    const auto options = Zeph::GachaponChanceGroupEntry::NextPullOptions(pool);
    const auto chances = Zeph::GachaponChanceGroupEntry::RarityChances(options);
    const auto cardChances = Zeph::GachaponChanceGroupEntry::CardChances(options);
    const auto baseChances = Zeph::GachaponChanceGroupEntry::CardChances(
        system->PredictGachaponOptions(pool, std::numeric_limits<double>::max(), Zeph::RewardManager::ConstructGachaponRules(pool, false)));
    ASSERT_GE(chances.size(), 4u);
    EXPECT_GT(baseChances.at(newest), 0.0);
    EXPECT_EQ(cardChances.count(newest) ? cardChances.at(newest) : 0.0, 0.0) << "the newest pull's card is not drawn next";
    double sum = 0;
    for (const auto& [rarity, chance] : chances) sum += chance;
    EXPECT_NEAR(sum, 1.0, 1e-9);   // a pack of cards only

    const auto history = *system->persistentEntryHistory();
    system->randomizer = std::make_shared<Hexling::Core::Math::VuSystemRandomizer>(4242u);
    const auto rules = Zeph::RewardManager::ConstructNextPullRules(pool);
    std::map<Zeph::Rarity, int> counts;
    std::map<std::string, int> cardCounts;
    int cards = 0;
    auto catalogue = Zeph::CharacterManager::Get();
    constexpr int kPulls = 100000;
    for (int i = 0; i < kPulls; ++i) {
        auto pulled = system->PullGachapon(pool, 1, rules);
        if (!pulled) continue;
        for (const auto& reward : *pulled) {
            auto card = reward.Category == "Card" ? catalogue->GetCardData(reward.Item) : nullptr;
            if (!card || card->isHidden) continue;
            ++counts[card->rarity];
            ++cardCounts[Zeph::CharacterManager::GetCardBaseID(card->id)];
            ++cards;
        }
    }
    ASSERT_EQ(cards, kPulls);
    EXPECT_EQ(*system->persistentEntryHistory(), history) << "the simulation recorded nothing";
    const auto within = [&](double chance) { return 4.5 * std::sqrt(chance * (1 - chance) / kPulls) + 1e-4; };
    for (const auto& [rarity, chance] : chances)
        EXPECT_NEAR(static_cast<double>(counts[rarity]) / cards, chance, within(chance)) << "rarity " << static_cast<int>(rarity);
    for (const auto& [id, chance] : cardChances) EXPECT_NEAR(static_cast<double>(cardCounts[id]) / cards, chance, within(chance)) << id;
    EXPECT_EQ(cardCounts[newest], 0);
}

// Several boxes at once: the quantity goes no higher than the balance pays for, and the boxes
// bought are the unit's times the quantity (two of ten boxes open twenty), at twice the price.
TEST_F(ShopScreens, AMultiPurchaseBuysTheChosenQuantityOfUnitsWithinTheBalance) {
    constexpr const char* kMulti = "UIRoot/Fullscreen/Popups/ui_multi_confirm_purchase_popup";
    OpenShop();
    auto profile = Zeph::PlayerInfo::Get();
    profile->SetSoftCurrency(5000);
    ASSERT_EQ(Tap(std::string(kShop) + "/Tabs/boxes"), TapResult::Tapped);
    ASSERT_TRUE(RunUntil([&] { return events.Count(Zeph::ShopScreen::EVENT_SUB_SHOP_OPENED) >= 2; }, 120));
    RunFrames(30);
    ASSERT_EQ(Tap(std::string(kShop) + "/Strip/Viewport/Content/ShopItemgacha_basic_10/Buy"), TapResult::Tapped);
    ASSERT_TRUE(RunUntil([&] { return Spawned("ui_multi_confirm_purchase_popup"); }, 60));
    RunFrames(20);
    EXPECT_EQ(ReadText(std::string(kMulti) + "/Quantity/Value"), "1");
    EXPECT_FALSE(Shown(std::string(kMulti) + "/Quantity/Minus")) << "no fewer than one";
    ASSERT_EQ(Tap(std::string(kMulti) + "/Quantity/Plus"), TapResult::Tapped);
    RunFrames(2);
    EXPECT_EQ(ReadText(std::string(kMulti) + "/Quantity/Value"), "2");
    EXPECT_FALSE(Shown(std::string(kMulti) + "/Quantity/Plus")) << "three would cost 6,750 of 5,000";
    EXPECT_TRUE(Shown(std::string(kMulti) + "/Quantity/Minus"));
    EXPECT_NE(ReadText(std::string(kMulti) + "/Tile/Buy/Amount").find("4,500"), std::string::npos) << "the tile shows the scaled price";
    auto catalogue = Hexling::Unity::Store::VuPurchaseManager::GetAsIs()->GetPurchaseItem("gacha_basic_10");
    ASSERT_TRUE(catalogue);
    EXPECT_EQ(catalogue->Rewards->front().Quantity(), 10) << "the catalogue's item is never changed";

    std::vector<double> bought;
    Hexling::Core::VuEvents::RegisterEventListener("COMPLETEDPURCHASE", events, [&](const Hexling::Core::EventParamsInfo& info) {
        auto item = info.GetParameter<std::shared_ptr<Hexling::Core::Store::VuPurchaseItem>>(0, nullptr);
        if (item && item->Rewards && !item->Rewards->empty()) bought.push_back(item->Rewards->front().Quantity());
    });
    ASSERT_EQ(Tap(std::string(kMulti) + "/Tile/Buy"), TapResult::Tapped);
    ASSERT_TRUE(RunUntil([&] { return !Spawned("ui_multi_confirm_purchase_popup"); }, 120));
    EXPECT_DOUBLE_EQ(profile->SoftCurrency(), 500);
    ASSERT_EQ(bought.size(), 1u);
    EXPECT_EQ(bought.front(), 20) << "two units of ten boxes";
}

// A pack shown as its cards: one card per card its pool can give, alike cards once, each holder
// allowed its art once all are in place; the balance of the paying currency; no time left to
// show for a pack without a window, offer or set.
TEST_F(ShopScreens, TheCardsPreviewLaysOutEveryCardThePackCanGive) {
    FinishIntro();
    Zeph::PlayerInfo::Get()->SetSoftCurrency(1000);
    auto entry = std::dynamic_pointer_cast<ShopItemData>(PurchaseManager::Get()->GetShopItemData("gacha_basic_1"));
    ASSERT_TRUE(entry);
    Zeph::BasicShop shop("Test");
    Hexling::Core::EventParamsInfo args;
    args.Set("Shop", static_cast<IShop*>(&shop));
    args.Set("ShopItemData", entry);
    auto handle = VuUIManager::Get()->Spawn("ui_cards_preview_popup", args);
    ASSERT_TRUE(handle);
    ASSERT_TRUE(RunUntil([&] { return handle->state() == UIResourceState::Visible; }, 60));
    RunFrames(60);
    auto* popup = dynamic_cast<Zeph::CardsPreviewPopup*>(handle->entity());
    ASSERT_NE(popup, nullptr);
    auto system = Pemble::Unity::Gachapon::VuGachaponSystem::GetAsIs();
    auto pool = system->GetGachaponPool(Hexling::Core::HashedString("box_basic"));
    Zeph::RewardCardFactory expansion;
    std::set<std::string> cards;   // what the pack can give, alike rewards once
    for (const auto& reward : expansion.ExpandGachaponIntoRewards(pool, 1)) cards.insert(reward.Category + ":" + reward.Item + ":" + reward.Value);
    ASSERT_FALSE(cards.empty());
    // One widget is built a frame: a pack of many cards is laid out over as many frames.
    EXPECT_TRUE(RunUntil([&] { return popup->cardsShown() >= static_cast<int>(cards.size()); }, 600));
    EXPECT_EQ(popup->cardsShown(), static_cast<int>(cards.size())) << "one card per distinct card and level";
    ASSERT_TRUE(popup->rolodex.Get());
    EXPECT_EQ(popup->rolodex.Get()->objectsInRolodex().size(), cards.size());
    for (auto* holder : popup->rolodex.Get()->entangledObjects()) EXPECT_TRUE(holder->canLoadCardImage);
    EXPECT_EQ(ReadText("UIRoot/Fullscreen/Popups/ui_cards_preview_popup/Balance/Amount"), "1,000");
    EXPECT_FALSE(popup->timeLeftLabel.Get()->sceneObject()->activeSelf());
    ui().PressKey(Engine::KeyCode::Escape);
    ASSERT_TRUE(RunUntil([&] { return !Spawned("ui_cards_preview_popup"); }, 60));
    RunFrames(5);
}

// Play with no energy left offers the refill popup: its energy texts, the instant refill bought
// for gems (the popup closes once the energy is back) and a refill item used after its question.
TEST_F(ShopScreens, PlayWithoutEnergyOffersTheRefillPopupWhoseRefillsWork) {
    constexpr const char* kMedia = "UIRoot/Fullscreen/Popups/ui_media_popup";
    FinishIntro();
    auto profile = Zeph::PlayerInfo::Get();
    auto campaign = Zeph::CampaignManager::Get();
    ASSERT_TRUE(campaign);
    campaign->combatInfo.mission = campaign->GetMissionData("story_alley_b_m1");   // past the free tutorial battles: one energy
    ASSERT_NE(campaign->combatInfo.mission, nullptr);
    profile->SetEnergy(0);
    profile->SetHardCurrency(100);
    ASSERT_EQ(Tap("UIRoot/Fullscreen/Screens/ui_main_menu_screen/PlayButton"), TapResult::Tapped);
    ASSERT_TRUE(RunUntil([&] { return Spawned("ui_media_popup"); }, 120)) << "no energy: the refill popup is offered";
    RunFrames(20);
    EXPECT_EQ(ReadText(std::string(kMedia) + "/Bar/Amount"), "0/30");
    EXPECT_NE(ReadText(std::string(kMedia) + "/Howler"), "");
    EXPECT_EQ(ReadText(std::string(kMedia) + "/Refill/Title"), "Energy refill");
    EXPECT_NE(ReadText(std::string(kMedia) + "/Refill/Buy/Amount").find("30"), std::string::npos) << "the refill's price in gems";
    EXPECT_NE(ReadText(std::string(kMedia) + "/Item/Amount").find("0"), std::string::npos);
    // The countdown to the next energy point runs every frame, as minutes and seconds.
    const std::string countdown = ReadText(std::string(kMedia) + "/Bar/Timer");
    ASSERT_EQ(countdown.size(), 5u) << countdown;
    EXPECT_EQ(countdown[2], ':');
    AdvanceWallClock(61);
    RunFrames(2);
    EXPECT_NE(ReadText(std::string(kMedia) + "/Bar/Timer"), countdown) << "a minute later";

    // The instant refill: paid in gems, energy back, the popup closes.
    ASSERT_EQ(Tap(std::string(kMedia) + "/Refill/Buy"), TapResult::Tapped);
    ASSERT_TRUE(RunUntil([&] { return !Spawned("ui_media_popup"); }, 120));
    EXPECT_DOUBLE_EQ(profile->HardCurrency(), 70);
    EXPECT_DOUBLE_EQ(profile->Energy(), 30);

    // A refill item: asked first, then used, and the popup closes.
    profile->SetEnergy(0);
    profile->AddInventoryItem("inventory_energy_refill", 1, "test");
    Zeph::MainScene::ViewMediaScreen();
    ASSERT_TRUE(RunUntil([&] { return Spawned("ui_media_popup"); }, 120));
    RunFrames(20);
    ASSERT_EQ(Tap(std::string(kMedia) + "/Item/Use"), TapResult::Tapped);
    ASSERT_TRUE(RunUntil([&] { return Spawned("ui_simple_yesno_popup"); }, 60));
    RunFrames(20);
    ASSERT_EQ(Tap("UIRoot/Fullscreen/Popups/ui_simple_yesno_popup/Yes"), TapResult::Tapped);
    ASSERT_TRUE(RunUntil([&] { return !Spawned("ui_media_popup"); }, 120));
    EXPECT_GT(profile->Energy(), 0);
    EXPECT_EQ(profile->GetQuantityOfInventoryItem("EnergyRefill"), 0);
}

// The PvP refill popup offline: its offline note shows and the refill controls give way to
// their offline stand-ins; Escape closes it.
TEST_F(ShopScreens, ThePvpRefillPopupOfflineShowsWhyItsRefillsAreUnavailable) {
    constexpr const char* kPvp = "UIRoot/Fullscreen/Popups/ui_pvp_ad_popup";
    FinishIntro();
    Zeph::MainScene::ViewPvpAdScreen();
    ASSERT_TRUE(RunUntil([&] { return Spawned("ui_pvp_ad_popup"); }, 120));
    RunFrames(20);
    EXPECT_TRUE(Shown(std::string(kPvp) + "/Offline"));
    EXPECT_FALSE(Shown(std::string(kPvp) + "/Item/Use"));
    EXPECT_TRUE(Shown(std::string(kPvp) + "/Item/CantUse"));
    EXPECT_FALSE(Shown(std::string(kPvp) + "/Refill/Buy"));
    EXPECT_TRUE(Shown(std::string(kPvp) + "/Refill/CantBuy"));
    EXPECT_EQ(ReadText(std::string(kPvp) + "/Refill/Title"), "Ticket refill");
    ui().PressKey(Engine::KeyCode::Escape);
    ASSERT_TRUE(RunUntil([&] { return !Spawned("ui_pvp_ad_popup"); }, 60));
}

// The same screens against the local backend (its shipped seed), signed in as a fresh player.
class OnlineShopScreens : public TestSupport::OnlineGameTest<ShopScreens> {
protected:
    bool SignedIn() {
        auto client = Hexling::Unity::VuPlayFabClient::last();
        return client && client->isLoggedIn();
    }
    bool StatusSettled() {
        auto control = AdWatchControl::Shared();
        return !control->isBusy() && control->queued() == 0;
    }
};

// The instant PvP refill bought for gems from the PvP refill popup: too few gems refuses it with
// the offer to buy more and changes nothing; enough pays what the server took and shows the
// server's energy, which a fresh status answer keeps; the popup stays open.
TEST_F(OnlineShopScreens, ThePvpRefillBoughtForGemsIsTheServersAndARefusalChangesNothing) {
    constexpr const char* kPvp = "UIRoot/Fullscreen/Popups/ui_pvp_ad_popup";
    FinishIntro();
    ASSERT_TRUE(WaitFor([&] { return SignedIn(); }));
    auto control = AdWatchControl::Shared();
    control->GetStatus(true);
    ASSERT_TRUE(WaitFor([&] { return StatusSettled(); }));
    auto energy = EnergyManager::GetAsIs();
    ASSERT_TRUE(energy);
    const int before = energy->currentPVPEnergy();
    auto profile = Zeph::PlayerInfo::Get();
    profile->SetHardCurrency(10);
    Zeph::MainScene::ViewPvpAdScreen();
    ASSERT_TRUE(RunUntil([&] { return Spawned("ui_pvp_ad_popup"); }, 120));
    RunFrames(20);
    ASSERT_TRUE(Shown(std::string(kPvp) + "/Refill/Buy")) << "signed in: the refill can be bought";

    ASSERT_EQ(Tap(std::string(kPvp) + "/Refill/Buy"), TapResult::Tapped);
    ASSERT_TRUE(RunUntil([&] { return Spawned("ui_simple_yesno_popup"); }, 120)) << "too few gems: the offer to buy more";
    ASSERT_TRUE(WaitFor([&] { return StatusSettled(); }));
    EXPECT_DOUBLE_EQ(profile->HardCurrency(), 10);
    EXPECT_EQ(energy->currentPVPEnergy(), before);
    ASSERT_EQ(Tap("UIRoot/Fullscreen/Popups/ui_simple_yesno_popup/No"), TapResult::Tapped);
    ASSERT_TRUE(RunUntil([&] { return !Spawned("ui_simple_yesno_popup"); }, 120));

    profile->SetHardCurrency(100);
    ASSERT_EQ(Tap(std::string(kPvp) + "/Refill/Buy"), TapResult::Tapped);
    ASSERT_TRUE(WaitFor([&] { return profile->HardCurrency() < 100 && StatusSettled(); })) << "the server's answer";
    EXPECT_DOUBLE_EQ(profile->HardCurrency(), 80);
    EXPECT_EQ(energy->currentPVPEnergy(), before + 5);
    EXPECT_EQ(energy->pendingEnergy, 0) << "nothing waits on this device: the server holds it";
    EXPECT_TRUE(Spawned("ui_pvp_ad_popup")) << "the PvP popup stays open";
    RunFrames(2);
    EXPECT_NE(ReadText(std::string(kPvp) + "/Bar/Amount").find(std::to_string(before + 5)), std::string::npos);
    control->GetStatus(true);
    ASSERT_TRUE(WaitFor([&] { return StatusSettled(); }));
    EXPECT_EQ(energy->currentPVPEnergy(), before + 5) << "after a fresh status answer";
}

// Pictures of the shop, the odds disclosure and the energy refill popup, drawn off-screen the
// way the game draws them and probed at a few places; with ZEPH_SHOP_PICTURES set they are also
// written there as PNG files named by prototype id.
TEST_F(ShopScreens, TheShopTheOddsAndTheRefillPopupAreDrawnWhereTheyBelong) {
    Engine::Screen::SetResolution(1080, 1920);
    std::string error;
    auto renderer = Engine::SceneRenderer::CreateOffscreen(1080, 1920, &error);
    ASSERT_TRUE(renderer) << error;
    const auto drawing = renderer->Install();
    const char* folder = std::getenv("ZEPH_SHOP_PICTURES");
    auto picture = [&](const char* id) {
        RunFrames(40);
        auto shot = renderer->ReadPixels();
        if (shot && folder && *folder) {
            EXPECT_TRUE(shot->SavePng(std::filesystem::path(folder) / (std::string(id) + ".png")));
        }
        return shot;
    };
    // The share of a rectangle (from the top left) whose pixels pass `test`.
    auto share = [](const Engine::Texture& shot, int x, int top, int width, int height, auto test) {
        int inside = 0, matching = 0;
        for (int y = top; y < top + height; y += 4)
            for (int px = x; px < x + width; px += 4) {
                ++inside;
                matching += test(shot.GetPixel(px, y)) ? 1 : 0;
            }
        return static_cast<float>(matching) / static_cast<float>(std::max(inside, 1));
    };
    auto yellowish = [](const Engine::Color& c) { return c.r > 0.8f && c.g > 0.7f && c.b < 0.5f; };
    auto light = [](const Engine::Color& c) { return c.r > 0.85f && c.g > 0.8f && c.b > 0.65f; };

    OpenShop();
    ASSERT_EQ(Tap(std::string(kShop) + "/Tabs/boxes"), TapResult::Tapped);
    ASSERT_TRUE(RunUntil([&] { return events.Count(Zeph::ShopScreen::EVENT_SUB_SHOP_OPENED) >= 2; }, 120));
    auto shop = picture(Zeph::ShopScreen::PROTOTYPE_ID);
    ASSERT_TRUE(shop);
    EXPECT_GT(share(*shop, 400, 380, 280, 90, yellowish), 0.05f) << "the shop's title in its band, no dialogue over it";
    EXPECT_GT(share(*shop, 0, 900, 1080, 600, [](const Engine::Color& c) { return c.r < 0.35f && c.g < 0.35f; }), 0.3f) << "the tiles' dark panels";

    Zeph::PlayerInfo::Get()->SetSoftCurrency(1000);
    ASSERT_EQ(Tap(std::string(kShop) + "/Strip/Viewport/Content/ShopItemgacha_basic_1/Buy"), TapResult::Tapped);
    ASSERT_TRUE(RunUntil([&] { return Spawned("ui_confirm_purchase_popup"); }, 60));
    RunFrames(20);
    ASSERT_EQ(Tap(std::string(kConfirm) + "/Odds"), TapResult::Tapped);
    ASSERT_TRUE(RunUntil([&] { return Spawned(Zeph::GachaponOddsPopup::PROTOTYPE_ID); }, 60));
    auto odds = picture(Zeph::GachaponOddsPopup::PROTOTYPE_ID);
    ASSERT_TRUE(odds);
    EXPECT_GT(share(*odds, 140, 500, 800, 500, light), 0.5f) << "the disclosure's light panel in the middle";
    ui().PressKey(Engine::KeyCode::Escape);
    ASSERT_TRUE(RunUntil([&] { return !Spawned(Zeph::GachaponOddsPopup::PROTOTYPE_ID); }, 60));
    RunFrames(20);
    ASSERT_EQ(Tap(std::string(kConfirm) + "/Close"), TapResult::Tapped);
    ASSERT_TRUE(RunUntil([&] { return !Spawned("ui_confirm_purchase_popup"); }, 60));

    Zeph::MainScene::ViewMediaScreen();
    ASSERT_TRUE(RunUntil([&] { return Spawned("ui_media_popup"); }, 120));
    auto media = picture("ui_media_popup");
    ASSERT_TRUE(media);
    EXPECT_GT(share(*media, 140, 1336, 800, 28, light), 0.8f) << "the refill popup's panel below its three rows";
    EXPECT_GT(share(*media, 680, 1205, 200, 60, [](const Engine::Color& c) { return c.r > 0.8f && c.g > 0.4f && c.g < 0.75f && c.b < 0.4f; }), 0.3f)
        << "the instant refill's orange buy button";
}

}  // namespace
}  // namespace ShopTests
