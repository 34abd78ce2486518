// The paragon widget in menus and in battle: its pictures, badges and health.

#include "campaign/CampaignManager.h"
#include "cards/CardModelSeams.h"
#include "cards/ui/CardKitText.h"
#include "cards/ui/ParagonWidget.h"
#include "core/events/VuEvents.h"
#include "engine/ui/controls/Button.h"
#include "profile/PlayerInfo.h"
#include "tests/cards/CardKitTestSupport.h"
#include "ui/manager/VuUIManager.h"

namespace CardKitTests {
namespace {

using Zeph::ParagonWidget;

// Drives ParagonWidget through menu and battle set-ups and checks what it then shows. Two small
// test doubles say whether a battle is live and who its sides are; each goes in through an install
// call that returns a token, and the fixture holds the tokens and lets go of them before the base
// teardown. A test makes a widget from the template, calls Initialize with catalogue data or with
// a paragon instance, and reads sprites, texts and colours. Values that arrive over time, such as
// portraits and counters, are read only after time has been run on.
class LiveBattle final : public Zeph::ILiveBattleProbe {
public:
    bool IsBattleLive() const override { return live; }
    bool live = false;
};

// Speaks for the two sides of a battle. Only the badge test installs it, and only for its battle
// rows. The avatar ID is fixed so that the opponent's picture can be recognised by its sprite
// name.
class Sides final : public Zeph::IParagonBattleSides {
public:
    bool IsPvpBattle() const override { return pvp; }
    std::string OpponentAvatarID() const override { return "avatar_siamese"; }
    bool pvp = false;
};

class ParagonWidgetTest : public CardKitTest {
protected:
    void SetUp() override {
        CardKitTest::SetUp();
        // The probe goes in with live still false, so a test starts outside battle until it sets
        // battle.live itself.
        battleToken = Zeph::CardModelSeams::liveBattleProbe().Install(battle);
    }
    void TearDown() override {
        // The tokens go first, then the managers, then the base. Both Dump calls run after every
        // test, including those that created neither manager, so no campaign or profile state
        // reaches the next test.
        sidesToken = {};
        battleToken = {};
        Zeph::CampaignManager::Dump();
        Zeph::PlayerInfo::Dump();
        CardKitTest::TearDown();
    }
    std::shared_ptr<Zeph::ParagonInstance> Paragon(const std::string& id, int level = 1) {
        auto data = catalogue->GetParagonData(id);
        // Names the ID in the failure, since the null data alone would not tell which paragon was
        // asked for.
        EXPECT_TRUE(data) << id;
        return std::make_shared<Zeph::ParagonInstance>(Zeph::PlayerTeam::HomeTeam, data, level, 0);
    }
    // Reads the image object's own active flag, not that of its parents; an unset reference counts
    // as not shown.
    static bool Shown(const Engine::Ref<Engine::UI::Image>& image) { return image && image->sceneObject()->activeSelf(); }

    LiveBattle battle;
    Sides sides;
    // Members are destroyed in reverse order, so the tokens, declared last, go before the two
    // doubles they were installed for.
    Engine::Subscription battleToken, sidesToken;
};

// Every row expects exactly one of the two badges. The team icon stands for paragons that are not
// the player's, in menus and campaign battles; the player icon stands for the player's own in
// menus and for both sides in PvP.
TEST_F(ParagonWidgetTest, BadgesFollowTheWidgetsOwnSide) {
    UseBundles();
    // The campaign manager still holds the set-up of a PvP battle fought earlier.
    auto campaign = Zeph::CampaignManager::Create();
    // Stays at PVP for all rows. The first and third rows can therefore show the team badge only
    // if the widget does not take its answer from this manager.
    campaign->combatInfo.combatType = Zeph::CombatType::PVP;
    struct Row {
        const char* name;
        bool inBattle, pvp, isPlayer;
        bool teamBadge, playerBadge;
    } rows[] = {
        {"menu after a PvP battle", false, false, false, true, false},
        {"menu, the player's own", false, false, true, false, true},
        {"campaign battle", true, false, false, true, false},
        {"PvP opponent", true, true, false, false, true},
        {"PvP player", true, true, true, false, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        battle.live = row.inBattle;
        sides.pvp = row.pvp;
        // Assigning replaces the token of the row before. Menu rows assign an empty one, so they
        // run with no battle sides installed.
        sidesToken = row.inBattle ? ParagonWidget::battleSides().Install(sides) : Engine::Subscription{};
        auto* widget = Make<ParagonWidget>(ParagonWidget::TEMPLATE_PATH);
        ASSERT_TRUE(widget);
        // Set before Initialize, so that the badges read afterwards belong to the right side.
        widget->isPlayer = row.isPlayer;
        if (row.inBattle) widget->Initialize(Paragon("par_seabiscuit"));
        else widget->Initialize(catalogue->GetParagonData("par_seabiscuit"));
        EXPECT_EQ(Shown(widget->factionIcon), row.teamBadge);
        EXPECT_EQ(widget->playerIconObj->activeSelf(), row.playerBadge);
        if (row.teamBadge) {
            EXPECT_EQ(SpriteName(widget->factionIcon.Get()), "team_icon_pirates");
        }
        if (row.pvp && !row.isPlayer) {
            EXPECT_EQ(SpriteName(widget->playerIcon.Get()), "avatar_siamese") << "the opponent's avatar";
        }
        EXPECT_EQ(widget->nameLabel->text(), localizer->Translate(catalogue->GetParagonData("par_seabiscuit")->nameLocalizationKey));
        // The portrait arrives later than the call, so it is polled for; icon and background are
        // read once it is there.
        ASSERT_TRUE(RunRealtime([&] { return SpriteName(widget->avatar.Get()) == "par_seabiscuit_full"; }));
        EXPECT_EQ(SpriteName(widget->paragonIcon.Get()), "par_seabiscuit_icon");
        EXPECT_EQ(SpriteName(widget->background.Get()), "par_seabiscuit_bg");
    }
}

TEST_F(ParagonWidgetTest, HealthIsWhiteAtFullRedBelowAndCountsDamage) {
    battle.live = true;
    auto* widget = Make<ParagonWidget>(ParagonWidget::TEMPLATE_PATH);
    auto paragon = Paragon("par_whiskerton", 2);
    // Read before any damage, so it is the full value the later checks subtract from.
    const int full = paragon->health();
    widget->Initialize(paragon);
    EXPECT_EQ(widget->healthReadout->text(), std::to_string(full));
    EXPECT_EQ(widget->healthReadout->color(), Engine::Color::white());
    paragon->DealDamage(3);
    // Read with no frame run in between: the animator's target changes with the damage, while the
    // label needs time to count down to it.
    EXPECT_EQ(widget->healthAnimator->numberValue(), full - 3) << "the counter follows the event";
    RunFor(1.0f);
    EXPECT_EQ(widget->healthReadout->text(), std::to_string(full - 3)) << "the counter has shown the new value";
    EXPECT_EQ(widget->GetHealth(), full - 3);
    widget->Initialize(paragon);   // again: still one listener
    // Counted before the second widget is made, because the count covers all listeners of the
    // event.
    EXPECT_EQ(Hexling::Core::VuEvents::ListenerCount("paragonHealthChanged"), 1);
    // A new widget on an already hurt paragon has to find the red colour from the health itself,
    // as it saw no damage event.
    auto* wounded = Make<ParagonWidget>(ParagonWidget::TEMPLATE_PATH);
    wounded->Initialize(paragon);
    EXPECT_EQ(wounded->healthReadout->color(), Engine::Color::red()) << "below the level's health";
}

TEST_F(ParagonWidgetTest, TappingOpensTheBattlePopupExceptForTheStartParagon) {
    battle.live = true;
    auto manager = Pemble::Unity::UI::VuUIManager::Create();
    Pemble::Unity::UI::VuUIEntityData popup;
    popup.id = ParagonWidget::PARAGON_BATTLE_POPUP;
    popup.prefabPath = "UI/Cards/ui_paragon_widget";
    // The popup ID is registered so that the manager knows it; otherwise finding it not spawned
    // would say little about the widget.
    manager->RegisterEntityData(popup);
    const auto pressable = [](ParagonWidget* widget) { return widget->sceneObject()->GetComponent<Engine::UI::Button>()->interactable(); };
    auto* start = Make<ParagonWidget>(ParagonWidget::TEMPLATE_PATH);
    start->Initialize(Paragon("par_whiskerton"));
    start->SpawnParagonBattlePopup();
    EXPECT_FALSE(manager->IsIDSpawned(ParagonWidget::PARAGON_BATTLE_POPUP)) << "the start paragon opens nothing";
    EXPECT_FALSE(pressable(start)) << "and takes no presses";
    // Behind a closed "CardDetails" lock nothing opens either.
    auto profile = Zeph::PlayerInfo::Create();
    auto* other = Make<ParagonWidget>(ParagonWidget::TEMPLATE_PATH);
    other->Initialize(Paragon("par_bastet"));
    EXPECT_FALSE(profile->IsContentUnlocked("CardDetails", true));
    EXPECT_FALSE(pressable(other));
    other->SpawnParagonBattlePopup();
    EXPECT_FALSE(manager->IsIDSpawned(ParagonWidget::PARAGON_BATTLE_POPUP));
    // The lock opened during the battle: the other paragon takes presses again, the start
    // paragon still none.
    profile->UnlockContent("CardDetails");
    // The widget is not initialized again, so it must have reacted to the unlocking by itself.
    EXPECT_TRUE(pressable(other));
    EXPECT_FALSE(pressable(start));
    // TearDown does not cover this manager, so the test drops it.
    Pemble::Unity::UI::VuUIManager::Dump();
}

TEST_F(ParagonWidgetTest, ThePortraitFadesInOverItsSeconds) {
    UseBundles();
    auto* widget = Make<ParagonWidget>(ParagonWidget::TEMPLATE_PATH);
    widget->Initialize(catalogue->GetParagonData("par_lancelurr"));
    ASSERT_TRUE(RunRealtime([&] { return SpriteName(widget->avatar.Get()) == "par_lancelurr_full"; }));
    // Polling stops soon after the sprite is set, so the fade has barely begun; 0.3 leaves room
    // for a few slow frames.
    EXPECT_LT(widget->avatar->color().a, 0.3f);
    RunFor(0.5f);
    EXPECT_NEAR(widget->avatar->color().a, 0.5f, 0.1f);
    // Together 1.1 seconds have run, just past the end of the fade, and alpha must then be exactly
    // 1.
    RunFor(0.6f);
    EXPECT_EQ(widget->avatar->color().a, 1.0f);
}

// Another paragon's portrait is asked for: the one shown goes out at once, so the widget never
// shows the new name over the earlier paragon's picture while the new one is on its way.
TEST_F(ParagonWidgetTest, AnotherParagonsPortraitReplacesTheEarlierOneWithoutShowingItMeanwhile) {
    UseBundles();
    for (const bool animated : {false, true}) {
        SCOPED_TRACE(animated ? "faded in" : "set at once");
        auto* widget = Make<ParagonWidget>(ParagonWidget::TEMPLATE_PATH);
        widget->animateInParagonImage = animated;
        widget->Initialize(catalogue->GetParagonData("par_lancelurr"));
        ASSERT_TRUE(RunRealtime([&] { return SpriteName(widget->avatar.Get()) == "par_lancelurr_full"; }));
        // Longer than the fade, so the first portrait is fully opaque before the switch in both
        // modes.
        RunFor(1.2f);
        ASSERT_EQ(widget->avatar->color().a, 1.0f);
        widget->Initialize(catalogue->GetParagonData("par_seabiscuit"));
        EXPECT_EQ(widget->nameLabel->text(), Zeph::CardKitText::Translate(catalogue->GetParagonData("par_seabiscuit")->nameLocalizationKey));
        bool earlierShown = false;
        ASSERT_TRUE(RunRealtime([&] {
            // Looked at on every poll. The earlier sprite may stay assigned as long as it is
            // practically transparent.
            if (SpriteName(widget->avatar.Get()) == "par_lancelurr_full" && widget->avatar->color().a > 0.01f) earlierShown = true;
            return SpriteName(widget->avatar.Get()) == "par_seabiscuit_full";
        }));
        EXPECT_FALSE(earlierShown) << "the earlier paragon's portrait under the new name";
        RunFor(1.2f);
        EXPECT_EQ(widget->avatar->color().a, 1.0f) << "the new portrait ends fully shown";
    }
}

TEST_F(ParagonWidgetTest, AMissingPictureKeepsTheCurrentOne) {
    // No bundles at all: the paragon's pictures never arrive; the widget keeps what it shows.
    auto* widget = Make<ParagonWidget>(ParagonWidget::TEMPLATE_PATH);
    const auto portrait = widget->avatar->sprite();
    const auto icon = widget->paragonIcon->sprite();
    // The template must bring pictures of its own, or the comparisons below would only match null
    // with null.
    ASSERT_TRUE(portrait && icon);
    widget->Initialize(catalogue->GetParagonData("par_mystiqat"));
    RunFor(1.0f);
    EXPECT_EQ(widget->avatar->sprite(), portrait);
    EXPECT_EQ(widget->paragonIcon->sprite(), icon);
    EXPECT_EQ(SpriteName(widget->background.Get()), "par_mystiqat_bg") << "the background is a built-in sheet";
}

}  // namespace
}  // namespace CardKitTests
