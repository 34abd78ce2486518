// The team-skill popup: the cards take the slots their art suits, fall in one every tenth of a
// second, the title names the team, the skills are listed (the all-targets ones marked), the
// paragon's stronger list replaces them, the sound matches, and the popup closes itself.
#include <algorithm>

#include "battle/screens/TeamSkillPopup.h"
#include "cards/CardInstance.h"
#include "cards/CharacterManager.h"
#include "cards/ParagonInstance.h"
#include "core/events/VuEvents.h"
#include "engine/ui/Image.h"
#include "tests/battle/BattleStage.h"
#include "ui/debug/VuDebugger.h"
#include "ui/localization/VuLocalizationManager.h"

namespace BattleTests {
namespace {

using Zeph::CardInstance;
using Zeph::CardMaskPreference;
using Zeph::CardSkill;
using Zeph::TeamSkillPopup;

constexpr const char* kPopup = "UIRoot/Fullscreen/Popups/ui_team_skill_popup";

class TeamSkillPopupTest : public BattleStage {
protected:
    void SetUp() override {
        BattleStage::SetUp();
        // A short, known close time lets the tests calculate when the popup has to go. It is set
        // before a popup is spawned.
        Retune({{"teamSkillCloseTime", "0.5"}});
        // Watching starts before the first spawn, so the sound a popup plays as it opens is
        // recorded too.
        recorder.Watch({"eventPlayOneShot"});
    }
    // A catalogue card whose art prefers the given slot masks.
    std::shared_ptr<CardInstance> Card(int mask, std::size_t which = 0) {
        // The definition is copied before its mask is changed, because the catalogue's own data is
        // shared and would carry the change into other cards. `which` wraps around the catalogue's
        // size, so a large index still gives a card.
        const auto all = Zeph::CharacterManager::Get()->DebugGetAllCardData();
        auto definition = std::make_shared<Zeph::CardData>(*all.at(which % all.size()));
        definition->maskPreference = static_cast<CardMaskPreference>(mask);
        return std::make_shared<CardInstance>(definition, Zeph::PlayerTeam::HomeTeam, 0);
    }
    TeamSkillPopup* Spawn(const Hexling::Core::EventParamsInfo& arguments) {
        // The handle is kept in the fixture so that tests can ask whether the popup is still alive
        // after its object has gone. A second Spawn overwrites it, so a test that needs the
        // earlier one has to copy it first.
        handle = Pemble::Unity::UI::VuUIManager::Get()->Spawn(TeamSkillPopup::PROTOTYPE_ID, arguments);
        Step();
        auto* object = ui().Find(kPopup);
        return object ? object->GetComponent<TeamSkillPopup>() : nullptr;
    }
    std::vector<std::string> Sounds() const {
        std::vector<std::string> sounds;
        // The sound's name is the event's first parameter; an event without one would add an empty
        // string and so break the comparison with the expected list.
        for (const auto& [name, params] : recorder.events()) sounds.push_back(params.GetParameter<std::string>(0, ""));
        return sounds;
    }
    // Reads the object's own active flag, not its parents'. A missing component counts as not
    // shown.
    static bool Shown(const Engine::Component* c) { return c && c->sceneObject()->activeSelf(); }
    static int ShownSlots(const TeamSkillPopup& popup) {
        return static_cast<int>(std::count_if(popup.cardEntries.begin(), popup.cardEntries.end(), [](const auto& e) { return Shown(e.Get()); }));
    }
    TestSupport::EventRecorder recorder;
    Pemble::Unity::UI::VuUIHandlePtr handle;
};

TEST_F(TeamSkillPopupTest, CardsTakeTheSlotsTheirArtSuits) {
    // Spawned without arguments, as only SortCards and the popup's own slots are needed here.
    auto* popup = Spawn({});
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->cardEntries.size(), 6u);
    struct Case {
        const char* name;
        std::vector<int> masks;        // each card's preferred slot masks, in the order given
        std::vector<std::size_t> order;  // the given cards' indices in slot order
    };
    // The masks are bits, and slots 0 to 3 ask for 1, 2, 4 and 8. With masks 4, 1, 2, slot 0 takes
    // card 1, slot 1 card 2 and slot 2 card 0. With 15 and 1, slot 1 has only card 0 to choose
    // from while slot 0 could use both; slot 1 goes first, which leaves card 1 for slot 0. In the
    // fourth case slot 4 asks for 1 again and gets card 4, as card 3 is already in slot 0. Seven
    // cards for six slots leave the last one out.
    const Case cases[] = {
        {"each card its own slot", {4, 1, 2}, {1, 2, 0}},
        {"the pickier slot chooses first", {1 | 2 | 4 | 8, 1}, {1, 0}},
        {"a card that prefers no slot fills what is left in order", {0, 0, 0}, {0, 1, 2}},
        {"the fifth slot asks the first slot's mask again", {2, 4, 8, 1, 1}, {3, 0, 1, 2, 4}},
        {"only as many cards as slots", {15, 15, 15, 15, 15, 15, 15}, {0, 1, 2, 3, 4, 5}},
    };
    for (const auto& c : cases) {
        std::vector<std::shared_ptr<CardInstance>> cards;
        // The index also selects the catalogue entry, so the cards differ in more than their
        // masks. The results are compared by pointer, which tells which of the given cards came
        // back.
        for (std::size_t i = 0; i < c.masks.size(); ++i) cards.push_back(Card(c.masks[i], i));
        const auto sorted = popup->SortCards(cards);
        ASSERT_EQ(sorted.size(), c.order.size()) << c.name;
        for (std::size_t i = 0; i < c.order.size(); ++i) EXPECT_EQ(sorted[i], cards[c.order[i]]) << c.name << ", slot " << i;
    }
}

TEST_F(TeamSkillPopupTest, TheTeamsCardsFallInItsSkillsAreListedAndThePopupClosesItself) {
    const std::vector<std::shared_ptr<CardInstance>> cards{Card(0, 0), Card(0, 1), Card(0, 2)};
    int warm = 0;   // the art is in memory, so each card shows the moment its slot asks
    // The callback writes to `warm` on this stack, so the wait below has to see all three before
    // the test goes on. An image that fails to load adds nothing, and the wait then fails.
    for (const auto& card : cards) Zeph::CharacterManager::Get()->LoadCardImage(*card->data(), [&](std::shared_ptr<Engine::Sprite> s) { warm += s ? 1 : 0; });
    ASSERT_TRUE(RunUntil([&] { return warm == 3; }, 600));
    Hexling::Core::EventParamsInfo arguments;
    arguments.Set("cardInstances", cards);
    // One skill that hits all targets and one that does not, with values 3 and 12 that return as
    // the labels of their rows.
    arguments.Set("skillsBeforeBonus", std::vector<CardSkill>{{Zeph::Skills::ScratchAll, std::nullopt, 3, 0}, {Zeph::Skills::Heal, std::nullopt, 12, 0}});
    arguments.Set("cardTeam", Zeph::CardTeam::KIT);
    // The away side is chosen here, and the home side in the paragon test, so that both
    // backgrounds are covered.
    arguments.Set("playerTeam", Zeph::PlayerTeam::AwayTeam);
    auto* popup = Spawn(arguments);
    ASSERT_NE(popup, nullptr);

    EXPECT_EQ(ShownSlots(*popup), 3) << "a slot per card";
    const auto localizer = Pemble::Unity::VuLocalizationManager::localizer();
    const auto* team = Zeph::CharacterManager::Get()->GetTeamData(Zeph::CardTeam::KIT);
    ASSERT_TRUE(localizer && team);
    EXPECT_EQ(popup->teamSkillTitle->text(), localizer->Translate("team_skill_popup_label", {{"cardTeam", localizer->Translate(team->team_loc)}}));
    // The check above builds its text the same way as the popup, so it would also pass if the
    // label had no place for the team. This one makes sure the team's name is really in the title.
    EXPECT_NE(popup->teamSkillTitle->text().find(localizer->Translate(team->team_loc)), std::string::npos);
    // Asserted first because two missing textures would compare equal below.
    ASSERT_NE(popup->animeLines->texture(), nullptr);
    EXPECT_EQ(popup->animeLines->texture(), popup->awayTeamBG->texture()) << "an away side's team skill";
    EXPECT_EQ(Sounds(), std::vector<std::string>{"ATTACK_Team"});

    ASSERT_EQ(popup->skillListEntries.size(), 2u);
    // Rows keep the order of the given skills: entry 0 is ScratchAll, with the border and label
    // for all targets, and entry 1 is Heal, with the plain hexagonal border and no such label.
    const auto& all = *popup->skillListEntries[0].Get();
    const auto& one = *popup->skillListEntries[1].Get();
    EXPECT_TRUE(Shown(all.allBorder.Get()));
    EXPECT_FALSE(Shown(all.hexBorder.Get()));
    EXPECT_TRUE(Shown(all.allLabel.Get()));
    EXPECT_EQ(all.skillLabel->text(), "3");
    EXPECT_FALSE(Shown(one.allBorder.Get()));
    EXPECT_TRUE(Shown(one.hexBorder.Get()));
    EXPECT_FALSE(Shown(one.allLabel.Get()));
    EXPECT_EQ(one.skillLabel->text(), "12");

    // The cards land one every 0.1 s.
    const auto landed = [&] {
        // All three slots are active from the start, so being active says nothing about landing. A
        // card has landed when its image has a texture.
        return static_cast<int>(std::count_if(popup->cardEntries.begin(), popup->cardEntries.end(),
                                              [](const auto& e) { return e.Get() && e->cardImage->texture() != nullptr; }));
    };
    // The checks fall at about 0.12, 0.22 and 0.32 s, each just after a card is due at 0.1, 0.2
    // and 0.3 s, so one more card is expected every time.
    RunFor(0.12f);
    EXPECT_EQ(landed(), 1);
    RunFor(0.1f);
    EXPECT_EQ(landed(), 2);
    RunFor(0.1f);
    EXPECT_EQ(landed(), 3);

    // 0.6 s, then "teamSkillCloseTime" (0.5 s).
    RunFor(0.7f);
    // About 1.02 s have passed since the spawn (0.12 + 0.1 + 0.1 + 0.7), and the popup is due to
    // close at 1.1 s (0.6 + 0.5). The wait below then leaves it only a short while to do so.
    EXPECT_TRUE(handle->isAlive()) << "not before the close time";
    ASSERT_TRUE(RunUntil([&] { return !handle->isAlive(); }, 30));
    EXPECT_EQ(ui().Find(kPopup), nullptr);
}

TEST_F(TeamSkillPopupTest, AParagonThatStrengthensTheSkillsRedrawsTheListWithTheStrongerOnes) {
    // The loop has no break, so the last paragon with a skin is used. Any of them would do, but
    // one without skins is passed over, as the test expects a portrait.
    std::shared_ptr<const Zeph::ParagonData> data;
    for (const auto& paragon : Zeph::CharacterManager::Get()->GetAllPlayerParagonData())
        if (paragon && !paragon->skins().empty()) data = paragon;
    ASSERT_TRUE(data);
    // The popup is given the address of this local object. It has to live until the popup has
    // closed, which the last wait of the test ensures.
    Zeph::ParagonInstance paragon(Zeph::PlayerTeam::HomeTeam, data, 1, 0);
    Hexling::Core::EventParamsInfo arguments;
    arguments.Set("cardInstances", std::vector<std::shared_ptr<CardInstance>>{Card(0, 0), Card(0, 1)});
    arguments.Set("skillsBeforeBonus", std::vector<CardSkill>{{Zeph::Skills::Heal, std::nullopt, 2, 0}});
    // Longer than the list before the bonus on purpose: the step from one row to two tells the
    // test when the list was redrawn. Heal's rise from 2 to 5 shows that the old row was replaced
    // too.
    arguments.Set("skillsAfterBonus", std::vector<CardSkill>{{Zeph::Skills::Heal, std::nullopt, 5, 0}, {Zeph::Skills::ScratchAll, std::nullopt, 1, 0}});
    arguments.Set("paragonInstance", &paragon);
    arguments.Set("cardTeam", Zeph::CardTeam::KIT);
    arguments.Set("playerTeam", Zeph::PlayerTeam::HomeTeam);
    auto* popup = Spawn(arguments);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->animeLines->texture(), popup->playerTeamBG->texture());
    EXPECT_EQ(Sounds(), std::vector<std::string>{"ATTACK_Team_Leader"}) << "the leader's sound alone";
    // Checked right after the spawn, while the portrait is still awaited and the weaker list
    // stands.
    ASSERT_EQ(popup->skillListEntries.size(), 1u);
    EXPECT_EQ(popup->skillListEntries[0]->skillLabel->text(), "2") << "first the skills without the paragon";

    ASSERT_TRUE(RunUntil([&] { return popup->skillListEntries.size() == 2u; }, 240)) << "the portrait came, or its wait ran out";
    EXPECT_EQ(popup->skillListEntries[0]->skillLabel->text(), "5");
    EXPECT_EQ(popup->skillListEntries[1]->skillLabel->text(), "1");
    EXPECT_TRUE(Shown(popup->skillListEntries[1]->allBorder.Get()));
    EXPECT_NE(popup->paragonImage->sprite(), nullptr) << "the paragon's portrait";
    ASSERT_TRUE(RunUntil([&] { return !handle->isAlive(); }, 60)) << "then it closes after the close time";
}

// The battle keeps one popup for its scene: every show after the first starts from the template's
// look, with this show's cards, title and skills only, and closes itself as the first did.
TEST_F(TeamSkillPopupTest, AKeptPopupShowsOnlyTheSecondShowsCardsAndSkills) {
    // The holder takes the part of the battle's scene. The kept popup lives as long as this
    // object, as its destruction at the end of the test shows.
    auto* holder = Engine::SceneObject::Create("BattleScene");
    ASSERT_TRUE(Pemble::Unity::UI::VuUIManager::Get()->KeepEntity(TeamSkillPopup::PROTOTYPE_ID, *holder));
    std::shared_ptr<const Zeph::ParagonData> data;
    for (const auto& paragon : Zeph::CharacterManager::Get()->GetAllPlayerParagonData())
        if (paragon && !paragon->skins().empty()) data = paragon;
    ASSERT_TRUE(data);
    Zeph::ParagonInstance paragon(Zeph::PlayerTeam::HomeTeam, data, 1, 0);

    Hexling::Core::EventParamsInfo first;
    // Four cards, three stronger skills, a paragon and the away side: more of everything than the
    // second show has, so that anything left over would be seen.
    first.Set("cardInstances", std::vector<std::shared_ptr<CardInstance>>{Card(0, 0), Card(0, 1), Card(0, 2), Card(0, 3)});
    first.Set("skillsBeforeBonus", std::vector<CardSkill>{{Zeph::Skills::ScratchAll, std::nullopt, 3, 0}, {Zeph::Skills::HealAll, std::nullopt, 4, 0}});
    first.Set("skillsAfterBonus", std::vector<CardSkill>{{Zeph::Skills::ScratchAll, std::nullopt, 5, 0}, {Zeph::Skills::HealAll, std::nullopt, 6, 0},
                                                         {Zeph::Skills::BoostAll, std::nullopt, 7, 0}});
    first.Set("paragonInstance", &paragon);
    first.Set("cardTeam", Zeph::CardTeam::KIT);
    first.Set("playerTeam", Zeph::PlayerTeam::AwayTeam);
    auto* popup = Spawn(first);
    ASSERT_NE(popup, nullptr);
    // Copied because the second Spawn replaces the fixture's handle, and the first one has to be
    // examined after that.
    const auto firstHandle = handle;
    // The third row exists only in the list after the bonus, so seeing it means that the redraw is
    // done. The size is tested first, which keeps the index valid.
    ASSERT_TRUE(RunUntil([&] { return popup->skillListEntries.size() == 3u && Shown(popup->skillListEntries[2].Get()); }, 300))
        << "the stronger list";
    EXPECT_TRUE(popup->paragonImage->sceneObject()->activeSelf()) << "the paragon's portrait";
    ASSERT_TRUE(RunUntil([&] { return !firstHandle->isAlive(); }, 120)) << "it closes itself";
    EXPECT_EQ(ui().Find(kPopup), nullptr) << "out of the popup layer";

    // The second show: another team, two cards, one plain skill, no paragon.
    recorder.Clear();
    Hexling::Core::EventParamsInfo second;
    second.Set("cardInstances", std::vector<std::shared_ptr<CardInstance>>{Card(0, 4), Card(0, 5)});
    second.Set("skillsBeforeBonus", std::vector<CardSkill>{{Zeph::Skills::Heal, std::nullopt, 9, 0}});
    second.Set("cardTeam", Zeph::CardTeam::Pirates);
    second.Set("playerTeam", Zeph::PlayerTeam::HomeTeam);
    auto* again = Spawn(second);
    ASSERT_EQ(again, popup) << "the kept instance";
    // The popup object is the same, but each show has its own handle. Showing it again must not
    // bring the closed handle back to life, or whoever still holds it would take the second show
    // for the first.
    EXPECT_EQ(firstHandle->state(), Pemble::Unity::UI::UIResourceState::Terminated) << "the first show's handle stays closed";
    EXPECT_TRUE(handle->isAlive());
    // The first show used four slots, so two of them have to be hidden again.
    EXPECT_EQ(ShownSlots(*popup), 2);
    EXPECT_FALSE(popup->paragonImage->sceneObject()->activeSelf()) << "no portrait without a paragon";
    EXPECT_EQ(popup->animeLines->texture(), popup->playerTeamBG->texture());
    EXPECT_EQ(Sounds(), std::vector<std::string>{"ATTACK_Team"});
    const auto localizer = Pemble::Unity::VuLocalizationManager::localizer();
    const auto* team = Zeph::CharacterManager::Get()->GetTeamData(Zeph::CardTeam::Pirates);
    ASSERT_TRUE(localizer && team);
    EXPECT_EQ(popup->teamSkillTitle->text(), localizer->Translate("team_skill_popup_label", {{"cardTeam", localizer->Translate(team->team_loc)}}));
    // Counts the rows that are shown, not the length of the list, because a kept popup may hold
    // rows from the first show in a hidden state.
    const auto shownRows = std::count_if(popup->skillListEntries.begin(), popup->skillListEntries.end(), [](const auto& row) { return Shown(row.Get()); });
    EXPECT_EQ(shownRows, 1) << "no row of the first show's lists";
    // In the first show this row stood for ScratchAll with the border and label for all targets.
    // Reused for Heal, it has to give both up and show the plain border.
    const auto& row = *popup->skillListEntries[0].Get();
    EXPECT_EQ(row.skillLabel->text(), "9");
    EXPECT_TRUE(Shown(row.hexBorder.Get())) << "a plain skill's border, as on a new row";
    EXPECT_FALSE(Shown(row.allBorder.Get()));
    EXPECT_FALSE(Shown(row.allLabel.Get()));
    // The slots show no card of the first show before this show's cards land.
    for (std::size_t i = 0; i < 2; ++i) EXPECT_EQ(popup->cardEntries[i]->cardImage->texture(), nullptr) << "slot " << i;
    ASSERT_TRUE(RunUntil([&] { return !handle->isAlive(); }, 120)) << "it closes itself again";
    EXPECT_EQ(ui().Find(kPopup), nullptr);

    // It goes with the scene that holds it.
    Engine::Ref<TeamSkillPopup> kept(popup);
    // Destroying the holder has to take the popup with it. After one step the Ref reads null,
    // whereas the raw `popup` pointer must not be used any more.
    Engine::Object::Destroy(holder);
    Step();
    EXPECT_EQ(kept.Get(), nullptr);
}

// In a battle the popup is built with the scene and goes when the player leaves it.
TEST_F(TeamSkillPopupTest, ABattleKeepsThePopupForItsSceneOnly) {
    auto manager = Pemble::Unity::UI::VuUIManager::Get();
    // Checked before the battle so that the same question afterwards proves that entering the
    // mission is what built the popup.
    EXPECT_FALSE(manager->IsEntityKept(TeamSkillPopup::PROTOTYPE_ID));
    ASSERT_TRUE(EnterMission("story_alley_b_m2"));
    // Kept and spawned are separate states: the popup has been built and is held for the scene,
    // but its ID does not count as spawned until it is shown.
    EXPECT_TRUE(manager->IsEntityKept(TeamSkillPopup::PROTOTYPE_ID));
    EXPECT_FALSE(manager->IsIDSpawned(TeamSkillPopup::PROTOTYPE_ID)) << "built, not shown";
    Pemble::Unity::VuDebugger::Press("Force Win");
    ASSERT_TRUE(RunUntil([&] { return ui().Find(kWinLose) != nullptr; }, 1200));
    // Counted before leaving, so that the wait below recognises the return by one further load
    // together with the missing controller.
    const int loads = events.Count("mainSceneLoaded");
    ASSERT_TRUE(LeaveTheBattle([&] { return events.Count("mainSceneLoaded") == loads + 1 && Controller() == nullptr; }));
    // Asked only after the battle's scene is gone, since the popup is held exactly as long as that
    // scene.
    EXPECT_FALSE(manager->IsEntityKept(TeamSkillPopup::PROTOTYPE_ID));
}

}  // namespace
}  // namespace BattleTests
