// The HUD's team-count panel: one row per team in the order the HUD gives, each with its team's
// icon and count, rows past the list hidden, an empty list hiding the rows; a tap on the closed
// strip opens it only once a row was listed; a tap on a row opens its team's skills.
#include "battle/hud/TeamSkillLevelContainer.h"
#include "cards/CharacterManager.h"
#include "cards/EnumText.h"
#include "collection/TeamSkillInfoPopup.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"
#include "tests/battle/BattleStage.h"
#include "ui/manager/VuUIManager.h"

namespace BattleTests {
namespace {

using Zeph::CardTeam;
using Counts = std::vector<std::pair<CardTeam, int>>;

class TeamCountPanelTest : public BattleStage {
protected:
    Zeph::TeamSkillLevelContainer* TeamCount() {
        // Looked up on each call, with null when the HUD has no such object, so a test asserts the
        // result before using it.
        auto* object = ui().Find(std::string(kHud) + "/TeamCount");
        return object ? object->GetComponent<Zeph::TeamSkillLevelContainer>() : nullptr;
    }
    // The shown rows, in order, as (team, label text).
    static std::vector<std::pair<CardTeam, std::string>> Shown(const Zeph::TeamSkillLevelContainer& panel) {
        // Rows are kept in the panel when they are not needed, so the entries list alone does not
        // tell what the player sees. Only rows active in the hierarchy count, which also leaves
        // out rows under a hidden container.
        std::vector<std::pair<CardTeam, std::string>> rows;
        for (const auto& ref : panel.teamSkillLevelEntries)
            if (auto* row = ref.Get(); row && row->sceneObject()->activeInHierarchy()) rows.emplace_back(row->team, row->teamSkillLevelLabel->text());
        return rows;
    }
};

TEST_F(TeamCountPanelTest, RowsFollowTheCountsOfEveryPlayWithTheirTeamsIcons) {
    ASSERT_TRUE(EnterMission("story_alley_b_m2"));
    auto* panel = TeamCount();
    ASSERT_NE(panel, nullptr);
    // The cases below are built on this limit: six teams are given where only five can be shown.
    ASSERT_EQ(panel->maxTeamSkillLevelEntries, 5);
    // Two states are fine here: no row has been made yet, or rows exist but are all hidden.
    EXPECT_TRUE(panel->teamSkillLevelEntries.empty() || Shown(*panel).empty()) << "nothing listed before a play";
    if (panel->teamSkillLevelEntries.empty()) {
        panel->Toggle();
        EXPECT_FALSE(panel->isExpanded) << "no row listed: the strip stays closed";
    }

    using Rows = std::vector<std::pair<CardTeam, std::string>>;
    struct Case {
        const char* what;
        Counts list;
        Rows shown;
    };
    // The cases run in this order on one panel, and each starts from the rows the last one left:
    // one row, then two, the two swapped, the same again, five, and back to one. Reordering them
    // would lose what the last case checks, that rows in use before are hidden again.
    const Case cases[] = {
        {"a first team", {{CardTeam::KIT, 1}}, {{CardTeam::KIT, "1"}}},
        {"a second team goes first with more cards", {{CardTeam::Pirates, 2}, {CardTeam::KIT, 1}}, {{CardTeam::Pirates, "2"}, {CardTeam::KIT, "1"}}},
        {"the rows swap their teams", {{CardTeam::KIT, 3}, {CardTeam::Pirates, 2}}, {{CardTeam::KIT, "3"}, {CardTeam::Pirates, "2"}}},
        {"the same teams again", {{CardTeam::KIT, 3}, {CardTeam::Pirates, 2}}, {{CardTeam::KIT, "3"}, {CardTeam::Pirates, "2"}}},
        {"more teams than rows", {{CardTeam::KIT, 6}, {CardTeam::Pirates, 5}, {CardTeam::Medieval, 4}, {CardTeam::ChronoCats, 3}, {CardTeam::Dragon, 2}, {CardTeam::FantasyFelines, 1}},
         {{CardTeam::KIT, "6"}, {CardTeam::Pirates, "5"}, {CardTeam::Medieval, "4"}, {CardTeam::ChronoCats, "3"}, {CardTeam::Dragon, "2"}}},
        {"fewer teams: the rest hidden", {{CardTeam::Pirates, 7}}, {{CardTeam::Pirates, "7"}}},
    };
    const auto catalogue = Zeph::CharacterManager::Get();
    for (const auto& c : cases) {
        panel->RefreshTeamSkillLevel(c.list);
        EXPECT_TRUE(panel->teamSkillLevelContainer->sceneObject()->activeSelf()) << c.what;
        EXPECT_EQ(Shown(*panel), c.shown) << c.what;
        for (std::size_t i = 0; i < c.shown.size(); ++i) {
            // Shown rows are the first ones in the entries list, so index i of the expected rows
            // is also index i of the panel's. After the list with Pirates alone that is entry 0,
            // while the other four stay hidden behind it.
            auto* row = panel->teamSkillLevelEntries[i].Get();
            const auto* team = catalogue->GetTeamData(Zeph::EnumName(c.shown[i].first));
            ASSERT_TRUE(row && team) << c.what;
            EXPECT_EQ(row->teamData, team) << c.what << ", row " << i;
            const auto icon = Engine::Resources::Load<Engine::Sprite>(team->teamIconPathLowQuality);
            // The icon is compared only if its sprite could be loaded; the team data above is
            // checked either way.
            if (icon) {
                EXPECT_EQ(row->teamSkillIcon->sprite(), icon) << c.what << ", row " << i << "'s icon";
            }
        }
    }
    // The last case showed one row, yet five remain: rows are hidden for reuse, not destroyed, and
    // the sixth team never got one.
    EXPECT_EQ(panel->teamSkillLevelEntries.size(), 5u) << "rows made as teams appeared, up to the most shown";
    panel->RefreshTeamSkillLevel({});
    EXPECT_FALSE(panel->teamSkillLevelContainer->sceneObject()->activeSelf()) << "an empty list hides the rows";
}

TEST_F(TeamCountPanelTest, ATapOnARowOpensThatTeamsSkills) {
    ASSERT_TRUE(EnterMission("story_alley_b_m2"));
    auto* panel = TeamCount();
    ASSERT_NE(panel, nullptr);
    // Pirates is listed first, so the front row tapped below is theirs. The list has to come
    // before Toggle, since the strip does not open without a row.
    panel->RefreshTeamSkillLevel({{CardTeam::Pirates, 2}, {CardTeam::KIT, 1}});
    // Toggle switches both ways, so calling it on an open strip would close it.
    if (!panel->isExpanded) panel->Toggle();
    RunFor(1.0f);
    ASSERT_TRUE(panel->isExpanded);
    auto* row = panel->teamSkillLevelEntries.front().Get();
    ASSERT_NE(row, nullptr);
    auto* rect = dynamic_cast<Engine::RectTransform*>(row->sceneObject()->transform());
    ASSERT_NE(rect, nullptr);
    // Measured only after the second of waiting above, so the tap goes to where the row is once
    // the strip has opened.
    const auto r = rect->worldRect();
    // The middle of the row: a rect at x 100 with width 60 is tapped at x 130. The tap goes to a
    // point on the screen, not to a named object, so the row itself has to receive it.
    ui().TapPoint({r.x + r.width / 2, r.y + r.height / 2});
    RunFor(0.3f);
    auto manager = Pemble::Unity::UI::VuUIManager::Get();
    ASSERT_TRUE(manager);
    auto handle = manager->GetHandleForID(Zeph::TeamSkillInfoPopup::PROTOTYPE_ID);
    ASSERT_TRUE(handle) << "the row's tap opened the team's skills";
    auto* popup = dynamic_cast<Zeph::TeamSkillInfoPopup*>(handle->entity());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->team(), CardTeam::Pirates);
    EXPECT_EQ(popup->rowCount(), Zeph::CharacterManager::Get()->AmountOfTeamSkill(CardTeam::Pirates));
    // Without this the comparison above would also pass with 0 rows on both sides.
    EXPECT_GT(popup->rowCount(), 0);
    EXPECT_FALSE(popup->noSkillsRoot->activeSelf());
    EXPECT_FALSE(popup->teamName->text().empty());
}

}  // namespace
}  // namespace BattleTests
