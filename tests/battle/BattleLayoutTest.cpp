// Where the battle's parts are drawn: no control of the HUD (the battle buttons, the sound toggle,
// the team-count panel, the paragons' portraits) covers a lane slot, a field card or a hand card,
// and each keeps inside the screen's safe area, at each safe area the game is run with; a row of
// more than four cards is drawn smaller so that every card stays on the screen in its lane slot.
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "battle/field/CardFieldUI.h"
#include "battle/field/FieldCards.h"
#include "battle/hud/CombatUI.h"
#include "cards/ui/CardUI.h"
#include "combat/CombatInstance.h"
#include "engine/platform/Screen.h"
#include "engine/scene/RectTransform.h"
#include "tests/battle/BattleStage.h"

namespace BattleTests {
namespace {

using Zeph::CardFieldUI;
using Zeph::PlayerTeam;

struct Named {
    std::string name;
    Engine::Rect rect;
};

std::string Describe(const Engine::Rect& r) {
    std::ostringstream out;
    out << "(" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ")";
    return out.str();
}

bool Overlap(const Engine::Rect& a, const Engine::Rect& b) {
    constexpr float kTouching = 0.5f;   // edges that meet do not overlap
    return a.x + kTouching < b.x + b.width && b.x + kTouching < a.x + a.width && a.y + kTouching < b.y + b.height && b.y + kTouching < a.y + a.height;
}

class BattleLayoutTest : public BattleStage {
protected:
    Zeph::CombatUI* Hud() {
        auto* object = ui().Find(kHud);
        return object ? object->GetComponent<Zeph::CombatUI>() : nullptr;
    }
    Engine::Rect Drawn(Engine::SceneObject* object) {
        auto* rect = object ? dynamic_cast<Engine::RectTransform*>(object->transform()) : nullptr;
        return rect ? rect->worldRect() : Engine::Rect{};
    }
    Engine::Rect Drawn(const std::string& path) { return Drawn(ui().Find(path)); }

    // Every control the HUD can show, whether or not this battle's locks show it.
    std::vector<Named> Controls() {
        std::vector<Named> controls;
        auto* buttons = ui().Find(std::string(kHud) + "/Buttons");
        for (const char* button : {"PauseButton", "SpeedButton", "AutoPlayButton", "SkipButton", "ForfeitButton", "MuteObject"})
            controls.push_back({button, Drawn(buttons ? buttons->FindChild(button) : nullptr)});
        controls.push_back({"TeamCount", Drawn(std::string(kHud) + "/TeamCount")});
        for (const char* profile : {"EnemyProfile", "PlayerProfile"}) controls.push_back({profile, Drawn(std::string("Duel/Profiles/") + profile)});
        return controls;
    }
    // The lane slots shown, the cards on the field and the cards in the hand.
    std::vector<Named> Covered() {
        std::vector<Named> covered;
        auto* lanes = ui().Find("Duel/Field/Lanes");
        for (int i = 0; lanes && i < lanes->childCount(); ++i)
            if (auto* slot = lanes->GetChild(i); slot && slot->activeInHierarchy()) covered.push_back({slot->name(), Drawn(slot)});
        if (auto* field = CardFieldUI::instance())
            for (const auto side : {PlayerTeam::HomeTeam, PlayerTeam::AwayTeam})
                for (std::size_t lane = 0; lane < field->cards(side).size(); ++lane)
                    if (auto* card = field->cards(side)[lane].Get())
                        covered.push_back({Zeph::SideName(side) + " field card " + std::to_string(lane), Drawn(card->sceneObject())});
        if (auto* hud = Hud())
            for (std::size_t i = 0; i < hud->handCards().size(); ++i)
                if (auto* card = hud->handCards()[i].Get()) covered.push_back({"hand card " + std::to_string(i), Drawn(card->sceneObject())});
        return covered;
    }
    // Runs until the player is asked for a card with the hand up and no card moving.
    bool RunToPlayersTurn(int maxFrames = 3000) {
        return RunUntil([&] {
            auto* c = Controller();
            auto* battle = c ? c->combatInstance() : nullptr;
            auto* field = CardFieldUI::instance();
            return battle && field && battle->phase() == Zeph::CombatPhase::WaitingForCard && battle->turn() == PlayerTeam::HomeTeam &&
                   !field->isClearingDeadCards() && Hud() && Hud()->isHandRaised && !Hud()->isHandAnimating;
        }, maxFrames);
    }
};

TEST_F(BattleLayoutTest, NoControlCoversALaneOrACardAndEachKeepsInsideTheSafeArea) {
    ASSERT_TRUE(EnterMission("story_alley_b_m2"));
    ASSERT_TRUE(RunToPlayersTurn());
    RunFor(1.0f);   // the paragons' portraits have slid in
    const float width = static_cast<float>(Engine::Screen::width()), height = static_cast<float>(Engine::Screen::height());
    struct Insets { float top, bottom; };
    // The default phone, a taller notch and home indicator, and none at all.
    for (const Insets insets : {Insets{Engine::Screen::kDefaultInsetTop, Engine::Screen::kDefaultInsetBottom}, Insets{240, 110}, Insets{0, 0}}) {
        Engine::Screen::SetSafeAreaInsets(insets.top, insets.bottom);
        RunFrames(3);
        const auto controls = Controls();
        const auto covered = Covered();
        ASSERT_GE(covered.size(), 8u + 4u) << "eight lane slots and the hand";
        for (const auto& control : controls) {
            ASSERT_GT(control.rect.width, 0.0f) << control.name;
            EXPECT_GE(control.rect.x, 0.0f) << control.name;
            EXPECT_LE(control.rect.x + control.rect.width, width) << control.name;
            EXPECT_GE(control.rect.y, insets.bottom - 0.5f) << control.name << " stays above the home indicator, inset " << insets.bottom;
            EXPECT_LE(control.rect.y + control.rect.height, height - insets.top + 0.5f) << control.name << " stays below the notch, inset " << insets.top;
            for (const auto& part : covered)
                EXPECT_FALSE(Overlap(control.rect, part.rect))
                    << control.name << " " << Describe(control.rect) << " covers " << part.name << " " << Describe(part.rect) << " at insets " << insets.top
                    << ", " << insets.bottom;
        }
        for (const auto& part : covered) {
            EXPECT_GE(part.rect.x, 0.0f) << part.name << " is on the screen";
            EXPECT_LE(part.rect.x + part.rect.width, width) << part.name << " is on the screen";
        }
    }
}

// A battle watched until one side has more than four cards: every card stays inside the screen
// and inside its own lane's slot, the slots one per lane.
TEST_F(BattleLayoutTest, ARowOfMoreThanFourCardsFitsTheScreenWithEachCardInItsSlot) {
    ASSERT_TRUE(EnterMission("story_alley_b_m2"));
    Controller()->ToggleAutoPlay();
    const float width = static_cast<float>(Engine::Screen::width());
    int wideRowsChecked = 0;
    ASSERT_TRUE(RunUntil([&] {
        auto* c = Controller();
        auto* field = CardFieldUI::instance();
        auto* battle = c ? c->combatInstance() : nullptr;
        if (field == nullptr || battle == nullptr || !c->isGameRunning) return true;
        // Between a card's landing and the attacks, and between the round's cleanup and the next card.
        const auto phase = battle->phase();
        if (phase == Zeph::CombatPhase::Combat || phase == Zeph::CombatPhase::RoundCleanup || field->isClearingDeadCards() || !field->deadCards.empty())
            return false;
        const int lanes = field->laneCount();
        if (lanes <= 4) return false;
        for (const auto side : {PlayerTeam::HomeTeam, PlayerTeam::AwayTeam}) {
            const std::string prefix = std::string("Duel/Field/Lanes/") + (side == PlayerTeam::HomeTeam ? "Home" : "Away") + "Lane";
            for (std::size_t lane = 0; lane < field->cards(side).size(); ++lane) {
                auto* card = field->cards(side)[lane].Get();
                if (card == nullptr) continue;
                const auto drawn = Drawn(card->sceneObject());
                EXPECT_GE(drawn.x, 0.0f) << Zeph::SideName(side) << " lane " << lane << " of " << lanes;
                EXPECT_LE(drawn.x + drawn.width, width) << Zeph::SideName(side) << " lane " << lane << " of " << lanes;
                auto* slotObject = ui().Find(prefix + std::to_string(lane));
                if (slotObject == nullptr) continue;   // past the template's slots
                const auto slot = Drawn(slotObject);
                EXPECT_TRUE(slotObject->activeInHierarchy()) << prefix << lane;
                const float cx = drawn.x + drawn.width / 2, cy = drawn.y + drawn.height / 2;
                EXPECT_NEAR(cx, slot.x + slot.width / 2, 2.0f) << Zeph::SideName(side) << " lane " << lane << " of " << lanes << ": centred on its slot";
                EXPECT_NEAR(cy, slot.y + slot.height / 2, 2.0f) << Zeph::SideName(side) << " lane " << lane << " of " << lanes;
                EXPECT_NEAR(drawn.height, slot.height, 2.0f) << "the slot is drawn at the card's scale";
            }
            if (auto* past = ui().Find(prefix + std::to_string(lanes))) {
                EXPECT_FALSE(past->activeInHierarchy()) << "no slot past the widest row";
            }
        }
        ++wideRowsChecked;
        return HasFailure() || wideRowsChecked >= 20;
    }, 60000));
    EXPECT_GE(wideRowsChecked, 1) << "the battle put more than four cards on one side";
}

}  // namespace
}  // namespace BattleTests
