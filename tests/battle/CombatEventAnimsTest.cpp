// A watched battle looks like one: attacks make the attacking card lunge and the hit card react
// on the field, the card comes back to its place afterwards; the reaction-list diagnostics; and
// the battle answers the paragon widgets' questions about its sides while it runs.
#include <algorithm>
#include <cmath>
#include <map>

#include "battle/field/CardFieldUI.h"
#include "cards/ui/CardUI.h"
#include "cards/ui/ParagonWidget.h"
#include "engine/scene/RectTransform.h"
#include "tests/battle/BattleStage.h"

namespace BattleTests {
namespace {

using Zeph::CardFieldUI;
using Zeph::CombatAnimID;
using Pair = Zeph::CombatReactionPair;

// Battles run here through the BattleStage helpers while the tests read the live CardFieldUI on
// each poll; other checks hand small hand-built lists and events straight to its static functions.
// The fixture adds no state of its own, so what a test measures lives in its locals. A test that
// needs a field or the battle's sides has to enter a mission first, since both are read from the
// running battle.
class CombatEventAnimsTest : public BattleStage {};

TEST_F(CombatEventAnimsTest, AttacksMoveTheCardsOnTheFieldAndPutThemBack) {
    profile->combatTimeScaleIndex = 2;
    ASSERT_TRUE(EnterMission("story_alley_b_m1"));
    Controller()->ToggleAutoPlay();
    float furthest = 0.0f;
    int lunging = 0;
    bool outOfPlaceAtRest = false;
    // Holds the first offset seen for each card widget outside an attack. Offsets are relative to
    // the widget's own place, so an entry stays comparable when the card moves to another lane.
    // The pointer serves only as a key and is not followed through the map.
    std::map<const Zeph::CardUI*, Engine::Vector3> rest;
    // The predicate does the measuring as a side effect and answers true only when the controller
    // is gone or the battle has ended. The assertion therefore also demands that the battle
    // finishes within the limit.
    ASSERT_TRUE(RunUntil([&] {
        auto* c = Controller();
        if (c == nullptr || !c->isGameRunning) return true;
        auto* field = CardFieldUI::instance();
        if (!field) return false;
        for (const auto side : {Zeph::PlayerTeam::HomeTeam, Zeph::PlayerTeam::AwayTeam})
            for (const auto& ref : field->cards(side)) {
                auto* card = ref.Get();
                auto* content = card ? card->draggableContent() : nullptr;
                if (!content) continue;
                // Where the card is drawn: its content's place on the screen, from the widget's
                // own place (which slides when the lanes close up), as drawn at four lanes (a
                // row of more than four cards is drawn smaller).
                auto* container = field->fieldCardContainer.Get();
                // Without a container, or with a scale of zero, the factor falls back to 1 so that
                // the division below stays defined. At a scale of 0.8 an offset of 48 becomes 48 /
                // 0.8 = 60, which keeps the distance limits the same for a crowded row.
                const float scale = container && container->localScale.x > 0.0f ? container->localScale.x : 1.0f;
                const auto drawn = (content->position() - card->transform()->position()) * (1.0f / scale);
                if (std::abs(drawn.x) > 10000.0f) continue;   // hidden off the screen for a frame, or gone to the pool
                // A card still gliding from the hand into its lane has not reached its place yet.
                const bool landed = std::hypot(content->anchoredPosition.x, content->anchoredPosition.y) < 0.5f;
                // An attacking card is measured wherever it is; other cards count only within half
                // a unit of their anchor. Without this skip a card in mid-glide could be stored as
                // the resting place that later frames are compared with.
                if (!card->AttackAnimationRunning && !landed) continue;
                // emplace leaves an existing entry alone, so the first offset stays the reference
                // for the whole battle.
                const auto [at, fresh] = rest.emplace(card, drawn);
                // A card first met in the middle of an attack gives no usable reference. If it is
                // first seen 80 units out, the entry is dropped again and the card is passed over
                // until a poll finds it landed.
                if (fresh && card->AttackAnimationRunning) rest.erase(at);
                if (!rest.count(card)) continue;
                const auto p = drawn, r = rest[card];
                const float d = std::hypot(p.x - r.x, p.y - r.y);
                if (card->AttackAnimationRunning) {
                    furthest = std::max(furthest, d);
                    // Counts cards per poll, not strikes: one card beyond 30 units for four polls
                    // adds four, and two such cards in the same poll add two.
                    if (d > 30.0f) ++lunging;
                } else if (d > 0.5f) {
                    outOfPlaceAtRest = true;
                }
            }
        return false;
    }, 60000));
    EXPECT_GT(furthest, 60.0f) << "a strike carries the card towards its foe";
    EXPECT_GT(lunging, 10) << "over several frames, many times in a battle";
    EXPECT_FALSE(outOfPlaceAtRest) << "a card stands in its place between its animations";
}

TEST_F(CombatEventAnimsTest, ReactionListsAreCheckedAndWritten) {
    const std::vector<Pair> good = {{CombatAnimID::ATTACK_CardAhead, CombatAnimID::REACT_Hit, false},
                                    {CombatAnimID::None, CombatAnimID::REACT_Death, false}};
    EXPECT_FALSE(CardFieldUI::ValidateReactPairList(good).has_value());
    // The text is compared exactly: one line per pair in list order, each closed by a newline, the
    // hit marked as damage, and None followed by four blanks before its arrow.
    EXPECT_EQ(CardFieldUI::CreateReactPairListStr(good), "ATTACK_CardAhead -> REACT_Hit(damage)\nNone    -> REACT_Death\n");

    const std::vector<Pair> twoHits = {{CombatAnimID::ATTACK_CardAhead, CombatAnimID::REACT_Hit, false},
                                       {CombatAnimID::REACT_CounterAttackWithDMG, CombatAnimID::REACT_Hit, true}};
    // An empty optional means the list is valid; otherwise it carries the message. Here two
    // REACT_Hit entries make two damage reactions where at most one is allowed, although their
    // triggers differ.
    const auto problem = CardFieldUI::ValidateReactPairList(twoHits);
    ASSERT_TRUE(problem.has_value());
    EXPECT_NE(problem->find("should have 0 or 1 damage reactions"), std::string::npos);
    EXPECT_NE(problem->find(" <- REACT_Hit(damage)\n"), std::string::npos);

    const auto bothNone = CardFieldUI::ValidateReactPairList({{CombatAnimID::None, CombatAnimID::None, false}});
    ASSERT_TRUE(bothNone.has_value());
    EXPECT_NE(bothNone->find("both None"), std::string::npos);

    EXPECT_FALSE(CardFieldUI::ValidateReactList({CombatAnimID::REACT_Hit, CombatAnimID::REACT_Death}).has_value());
    // The same two reactions passed one line earlier in the opposite order, so it is the order
    // alone that is refused: nothing may follow the death. The message lists the reactions as
    // given, with a comma and a blank after each one.
    const auto late = CardFieldUI::ValidateReactList({CombatAnimID::REACT_Death, CombatAnimID::REACT_Hit});
    ASSERT_TRUE(late.has_value());
    EXPECT_NE(late->find("REACT_Death, REACT_Hit(damage), "), std::string::npos);
}

TEST_F(CombatEventAnimsTest, EventsWithoutAnActorOrTargetsShowNothing) {
    ASSERT_TRUE(EnterMission("story_alley_b_m1"));
    auto* field = CardFieldUI::instance();
    ASSERT_NE(field, nullptr);
    Zeph::CombatEvent attack;
    attack.kind = Zeph::CombatEvent::Kind::Attack;
    Zeph::CombatEvent skill;
    skill.kind = Zeph::CombatEvent::Kind::Skill;
    skill.context = Zeph::Skills::Heal;
    Zeph::CombatEvent teamSkill;
    teamSkill.kind = Zeph::CombatEvent::Kind::TeamSkill;
    for (auto* event : {&attack, &skill, &teamSkill}) {
        // The events carry a kind but neither actor nor targets, and the lookup passed last
        // answers null for every name. The call has to cope with both and leave the event's
        // animation list empty.
        CardFieldUI::GenerateAnimsForCombatEvent(event, Zeph::PlayerTeam::HomeTeam, *Controller()->combatInstance(), field->homeTeamCards,
                                                 field->awayTeamCards, [](const std::string&) { return nullptr; });
        EXPECT_TRUE(event->animationsDuringExecution.empty()) << Zeph::ToString(event->kind);
    }
    // A null event has no list to inspect, so the check is simply that the call returns.
    CardFieldUI::GenerateAnimsForCombatEvent(nullptr, Zeph::PlayerTeam::HomeTeam, *Controller()->combatInstance(), field->homeTeamCards,
                                             field->awayTeamCards, [](const std::string&) { return nullptr; });
}

TEST_F(CombatEventAnimsTest, TheBattleTellsTheParagonWidgetsItsSidesWhileItRuns) {
    EXPECT_EQ(Zeph::ParagonWidget::battleSides().get(), nullptr);
    ASSERT_TRUE(EnterMission("story_alley_b_m1"));
    const auto* sides = Zeph::ParagonWidget::battleSides().get();
    ASSERT_NE(sides, nullptr);
    EXPECT_FALSE(sides->IsPvpBattle()) << "a campaign battle";
    EXPECT_EQ(sides->OpponentAvatarID(), "");
    Controller()->ToggleAutoPlay();
    ASSERT_TRUE(RunToOutcome());
    ASSERT_TRUE(RunUntil([&] { return ui().Find(kWinLose) != nullptr; }, 600));
    // The event log keeps counting across scene loads, so the number is taken before leaving and
    // the wait asks for exactly one more.
    const int loads = events.Count("mainSceneLoaded");
    ASSERT_TRUE(LeaveTheBattle([&] { return events.Count("mainSceneLoaded") == loads + 1; }));
    EXPECT_EQ(Zeph::ParagonWidget::battleSides().get(), nullptr) << "gone with the battle";
}

}  // namespace
}  // namespace BattleTests
