// The shop tile outside any screen: its countdown sources and its add-on widgets' loading.
#include <map>
#include <string>

#include "engine/frame/WallClock.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "rules/time/SOTimeRestrictionGroup.h"
#include "rules/time/VuContinuousTimeTracker.h"
#include "shop/catalogue/ShopItemSet.h"
#include "rewards/gachapon/GachaRules.h"
#include "shop/ui/GachaponOddsPopup.h"
#include "shop/ui/ShopEntryWidget.h"
#include "shop/ui/ShopItemEntry.h"
#include "shop/ui/WalletWidget.h"
#include "shop/ui/ShopTiles.h"
#include "core/events/VuEvents.h"
#include "rewards/bonuses/BonusInstance.h"
#include "rewards/bonuses/ModifierManager.h"
#include "tests/shop/ShopTestSupport.h"

namespace {

using namespace ShopTests;
using Hexling::Core::DateTime;

// Fixture for tiles built without a screen. Its items differ in countdown source: "plain" has
// none, "windowed" names a time window, and "a" is the single member of the set "rotation". Set-up
// writes the catalogue, restarts the shop on it and then registers the window.
class ShopTile : public ShopTest {
protected:
    void SetUp() override {
        ShopTest::SetUp();
        WriteResource("StaticData/ShopItems.json", R"([
          {"id":"plain","category":"boxes","purchaseItemID":"free_gift","isVisible":true},
          {"id":"windowed","category":"boxes","purchaseItemID":"free_gift","isVisible":true,"timeWindowID":"sale_week"},
          {"id":"a","category":"hidden","purchaseItemID":"free_gift","isVisible":true},
          {"id":"rotation","category":"boxes","purchaseItemID":"free_gift","isVisible":true}])");
        WriteResource("StaticData/ShopItemSets.json", R"([
          {"id":"rotation","isVisible":true,"flags":0,"rotateItemsPerHours":24,"numberItemsVisibleMax":1,"shopItemIDs":["a"]}])");
        // The base set-up ran before these two files were written, so the shop has to start again
        // to load them.
        StopShop();
        StartShop();
        server = DateTime::Now();
        // The lambda captures nothing and reads the static `server` at each call, so a test that
        // moves `server` moves the set's clock and leaves the wall clock alone.
        Zeph::ShopItemSet::serverTime = [] { return std::optional<DateTime>(server); };
        clock = Engine::SceneObject::Create("Clock")->AddComponent<Pemble::Unity::VuContinuousTimeTracker>();
        clock->shouldLoadTimeGroups = false;
        RunToEnd([&](Hexling::Core::LoadModuleContext& c) { return clock->LoadModule(c); });
        // The window closes three hours from now. Nineteen characters hold a date and time to the
        // whole second, so a fraction of a second may be cut off, which the 2 s tolerances in the
        // tests absorb.
        const std::string ends = DateTime::Now().AddHours(3).ToString();
        clock->RegisterTimeGroups({Pemble::Unity::TimeWrappers::SOTimeRestrictionGroup::FromJson(
            nlohmann::json::parse(R"({"noLaterThan": {"isRelative": false, "time": ")" + ends.substr(0, 19) + R"("}})"), "sale_week")});
    }
    void TearDown() override {
        // The hook is static and would outlive the fixture, so it is cleared before the next test.
        Zeph::ShopItemSet::serverTime = nullptr;
        ShopTest::TearDown();
    }
    Zeph::ShopItemEntry* Tile(const std::string& id) {
        auto* tile = Engine::SceneObject::Create("Tile_" + id)->AddComponent<Zeph::ShopItemEntry>();
        tile->Initialize(manager->GetShopItemData(id), nullptr);
        return tile;
    }

    static inline DateTime server;
    Pemble::Unity::VuContinuousTimeTracker* clock = nullptr;
};

TEST_F(ShopTile, TheCountdownTakesTheTimeWindowThenTheOfferThenTheSetsNextRotation) {
    const double hour = 3600;
    EXPECT_EQ(Tile("plain")->GetTimeUntilExpired(), 0.0) << "no window, offer or set: no countdown";
    EXPECT_NEAR(Tile("windowed")->GetTimeUntilExpired(), 3 * hour, 2.0) << "the time window's remaining valid time";

    auto* offered = Tile("plain");
    offered->offer = std::make_shared<Hexling::Unity::Store::VuOfferManager::PersistentOfferState>();
    offered->offer->setExpireTime(DateTime::Now().AddHours(2));
    EXPECT_NEAR(offered->GetTimeUntilExpired(), 2 * hour, 2.0) << "the offer's expiry";

    auto* member = Tile("a");
    member->itemSet = manager->GetShopItemSet("rotation");
    ASSERT_NE(member->itemSet, nullptr);
    // The first sight starts the rotation period now, so the next check finds the whole 24 h left.
    member->itemSet->GetFirstTimeSeen(true);
    EXPECT_NEAR(member->GetTimeUntilExpired(), 24 * hour, 2.0) << "the set's next rotation";
    // 30 h after the first sight the set is 6 h into its second period, which leaves 24 - 6 = 18
    // h. Only `server` moves here; a count on the wall clock would still give 24 h.
    server = server.AddHours(30);
    EXPECT_NEAR(member->GetTimeUntilExpired(), 18 * hour, 2.0) << "counted on the set's own clock";

    // The window wins over an offer on the same tile, and a past window counts nothing.
    auto* both = Tile("windowed");
    // This offer ends in 2 h and the window in 3 h, so the expected 3 h shows a fixed precedence,
    // not the sooner of the two.
    both->offer = offered->offer;
    EXPECT_NEAR(both->GetTimeUntilExpired(), 3 * hour, 2.0);
    // Four hours take the clock past the 3 h window. The tile asked next is a new one with no
    // offer, so the zero comes from the closed window alone.
    AdvanceWallClock(4 * hour);
    EXPECT_EQ(Tile("windowed")->GetTimeUntilExpired(), 0.0);
}

TEST_F(ShopTile, TheCountdownLabelFollowsTheClockAndIsWrittenAgainAfterARefresh) {
    auto* tile = Tile("windowed");
    auto* label = Engine::SceneObject::Create("Countdown")->AddComponent<Engine::UI::Text>();
    tile->expirationLabel = label;
    // Worked out anew at each call from the tile's present remaining time, so the comparison
    // follows the clock. The number map is needed for the call only and is thrown away.
    const auto expected = [&] {
        std::map<std::string, double> numbers;
        return Zeph::ShopItemEntry::ExpirationText(tile->GetTimeUntilExpired(), numbers);
    };
    Step();
    EXPECT_EQ(label->text(), expected());
    // A text put over the countdown shows until the countdown's second changes (or a refresh).
    for (double seconds : {1.0, 60.0, 3600.0}) {
        // The foreign text proves that the tile itself wrote the label in this frame. The three
        // advances add up to 3661 s, well inside the 3 h window, so the countdown stays above
        // zero.
        label->setText("written elsewhere");
        AdvanceWallClock(seconds);
        Step();
        EXPECT_EQ(label->text(), expected()) << "after " << seconds << " s more";
    }
    label->setText("written elsewhere");
    // The clock is not advanced between the foreign text and this call, so the rewrite has to come
    // from the refresh and not from a new second.
    tile->Refresh();
    Step();
    EXPECT_EQ(label->text(), expected()) << "a refresh writes the countdown anew";
}

// A widget that calls back only when told to.
class HeldWidget : public Zeph::ShopEntryWidget {
public:
    // Kept instead of called, which leaves the widget loading until the test invokes it.
    Callback held;
    int refreshes = 0;
    void Refresh() override { ++refreshes; }

protected:
    void InitializeAsync(Callback callback) override { held = std::move(callback); }
};

// The tile counts unfinished widget loads and opens its canvas group when none is left. One widget
// holds its callback back and the other calls at once, so the count can be seen standing at one.
TEST_F(ShopTile, ATileTurnsInteractableOnlyOnceEveryAddOnWidgetHasLoaded) {
    auto* object = Engine::SceneObject::Create("Tile");
    auto* group = object->AddComponent<Engine::UI::CanvasGroup>();
    auto* tile = object->AddComponent<Zeph::ShopItemEntry>();
    tile->canvasGroup = group;
    auto* first = Engine::SceneObject::Create("First", object)->AddComponent<HeldWidget>();
    auto* second = Engine::SceneObject::Create("Second", object)->AddComponent<Zeph::ShopCardImageWidget>();
    tile->widgets = {first, second};
    group->alpha = 0;
    group->interactable = false;

    tile->Initialize(manager->GetShopItemData("plain"), nullptr);
    EXPECT_EQ(first->shopItemEntry(), tile);
    EXPECT_EQ(second->shopItemData, tile->shopItemData) << "the card art widget without a card calls back at once";
    EXPECT_FALSE(group->interactable) << "one widget is still loading";
    EXPECT_EQ(tile->loadProcessesRunning, 1);
    ASSERT_TRUE(first->held);
    first->held();
    EXPECT_TRUE(group->interactable);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);

    // Initialising may have refreshed the widget already, so only the difference is checked.
    const int before = first->refreshes;
    tile->Refresh();
    EXPECT_EQ(first->refreshes, before + 1) << "a tile's refresh refreshes its widgets";
}

}  // namespace

namespace {

// A stride rule of n counts as n + 2 - 1, a non-consecutive rule as its own stride, and the
// longest of the group wins. Strides 10 and 5 give 11 and 6, so the answer is 11; an empty group
// gives 0.
TEST(GachaponStreak, TheLongestStreakComesFromTheStrideRules) {
    using Pemble::Unity::Gachapon::VuGachaRulePoolVariantForStride;
    using Rules = Zeph::GachaponChanceGroupEntry::Rules;
    auto stride = [](int n) { return std::make_shared<VuGachaRulePoolVariantForStride>(false, 0, n, Hexling::Core::HashedString("v")); };
    // The third argument is fixed at 3 and the fourth varies. The last case expects 2, so the
    // streak has to follow the fourth.
    auto nonConsecutive = [](int s) { return std::make_shared<Zeph::GachaRuleNonConsequetiveVariant>(false, 0, 3, s, 0, Hexling::Core::HashedString("v")); };
    struct Case { const char* what; Rules rules; int streak; };
    const Case cases[] = {
        {"no rules", {}, 0},
        {"two stride rules, 10 and 5", {stride(10), stride(5)}, 10 + 2 - 1},
        {"one non-consecutive rule of stride 7", {nonConsecutive(7)}, 7},
        {"both kinds, the longer wins", {nonConsecutive(4), stride(6)}, 6 + 2 - 1},
        {"a missing rule is skipped", {nullptr, nonConsecutive(2)}, 2},
    };
    for (const auto& c : cases) EXPECT_EQ(Zeph::GachaponChanceGroupEntry::FindLongestStreakForGachaponRules(c.rules), c.streak) << c.what;
}

}  // namespace

namespace {

using namespace ShopTests;

// Despite the name, the currency comes from `modifierID`: "gems" below is a bonus on another
// currency.
Zeph::BonusData SoftBonus(const char* id, const char* modifierID, double strength, int battles, double hours) {
    Zeph::BonusData data;
    data.id = id;
    data.modifierID = modifierID;
    data.modifier = Pemble::Core::VuModifier::FromPercentCompounding(strength);
    data.battlesToPlay = battles;
    data.bonusDuration = Hexling::Core::TimeSpan::FromHours(hours);
    return data;
}

TEST_F(ShopTile, TheWalletShowsTheBalanceLessWhatIsHeldBackAndTheStrongestBonusCountsDown) {
    auto* object = Engine::SceneObject::Create("Wallet");
    auto* label = Engine::SceneObject::Create("Amount", object)->AddComponent<Engine::UI::Text>();
    auto* countdown = Engine::SceneObject::Create("Countdown", object)->AddComponent<Engine::UI::Text>();
    auto* wallet = object->AddComponent<WalletWidget>();
    WalletWidget::WalletEntry soft;
    soft.currency = Zeph::CurrencyType::Soft;
    soft.label = label;
    soft.boostCountdownLabel = countdown;
    soft.bonus = {{3.0, nullptr}, {2.0, nullptr}, {1.5, nullptr}};
    wallet->walletEntries = {soft};
    RunFrames(1);   // started: it listens

    // 1250 less the 250 held back gives 1,000. With 2000 held back the difference is -750, which
    // is shown as 0.
    profile->SetSoftCurrency(1250);
    profile->delayedCurrenciesForWalletWidget.Set(Zeph::CurrencyType::Soft, 250);
    wallet->Refresh();
    EXPECT_EQ(label->text(), "1,000");
    profile->delayedCurrenciesForWalletWidget.Set(Zeph::CurrencyType::Soft, 2000);
    wallet->Refresh();
    EXPECT_EQ(label->text(), "0") << "held back more than the balance";

    auto* bonuses = Engine::SceneObject::Create("Bonuses")->AddComponent<Zeph::ModifierManager>();
    RunToEnd([&](Hexling::Core::LoadModuleContext& c) { return bonuses->LoadModule(c); });
    bonuses->SetBonusData({SoftBonus("weak", "Currency_Soft", 1.5, 0, 5), SoftBonus("strong", "Currency_Soft", 2, 0, 26),
                           SoftBonus("tied", "Currency_Soft", 2, 0, 1), SoftBonus("gems", "Currency_Hard", 4, 0, 5)});
    // Asked on purpose before a bonus is given: this stores an empty answer, and the next query
    // succeeds only if giving a bonus clears it.
    EXPECT_EQ(wallet->GetBestBonus(Zeph::CurrencyType::Soft), nullptr) << "no bonus yet (and that answer is cached)";
    for (const char* id : {"weak", "strong", "tied", "gems"})
        bonuses->GiveBonus(std::make_shared<Zeph::BonusInstance>(bonuses->GetBonusData(Hexling::Core::HashedString(id))));
    auto best = wallet->GetBestBonus(Zeph::CurrencyType::Soft);
    ASSERT_TRUE(best) << "an added bonus empties the cache";
    EXPECT_EQ(best->bonusID, "strong") << "the strongest; a tie keeps the earlier; another currency's does not count";
    EXPECT_TRUE(best->IsActive());
    // The tie joined the strongest (26 h + 1 h). Half an hour of play goes by, so the countdown stands
    // mid-hour: whether the frame below also runs a fixed step of the play-time clock cannot move it.
    clock->AddTimeSpan(Hexling::Core::TimeSpan::FromMinutes(30));
    RunFrames(1);
    // 27 h less 30 min is 26.5 h, which is one day and 2.5 h, with the half hour dropped from
    // "hours". The label shows just the text key, so the values are checked through numbers().
    EXPECT_EQ(countdown->text(), "countdown_days") << "26 h 30 min left";
    EXPECT_DOUBLE_EQ(wallet->numbers().at("days"), 1);
    EXPECT_DOUBLE_EQ(wallet->numbers().at("hours"), 2);
}

}  // namespace

namespace {

using namespace ShopTests;

class DailyPack : public ShopTile {
protected:
    void SetUp() override {
        // Set ahead of the base set-up, which starts the shop, so that the override is in place by
        // then.
        ProfileTest::tuningOverrides = {{"baseDailyRefreshCost", "counted_pass"}};
        ShopTile::SetUp();
    }
};

// The price is 10 times 2 to the power of the redraws so far: 10, 20, 40, 80. The purchase item's
// second value is that price over ten: 1, 2, 4, 8.
TEST_F(DailyPack, TheRedrawPriceDoublesWithEachRedrawOfARotation) {
    auto* widget = Engine::SceneObject::Create("Redraw")->AddComponent<Zeph::RefreshingShopEntryWidget>();
    for (const auto& [times, price] : std::vector<std::pair<int, double>>{{0, 10}, {1, 20}, {2, 40}, {3, 80}}) {
        Zeph::RotatingCardsInfo info;
        info.timesRefreshed = times;
        widget->rotatingCardsInfo = info;
        const auto numbers = widget->GetNumberReplacements();
        ASSERT_EQ(numbers.count("costSoft"), 1u) << times;
        EXPECT_DOUBLE_EQ(numbers.at("costSoft"), price) << times << " redraws so far";
        EXPECT_DOUBLE_EQ(widget->GetRefreshPurchaseItem().second, price / 10) << times;
    }
    // A sold-out pack hides its redraw button.
    auto* root = Engine::SceneObject::Create("RedrawButton");
    widget->refreshButtonRoot = root;
    // The info is still that of the last pass, with three redraws, and only this flag changes.
    // Both directions are checked, since Refresh must also bring a hidden button back.
    widget->rotatingCardsInfo->isSoldOut = true;
    widget->Refresh();
    EXPECT_FALSE(root->activeSelf());
    widget->rotatingCardsInfo->isSoldOut = false;
    widget->Refresh();
    EXPECT_TRUE(root->activeSelf());
}

}  // namespace
