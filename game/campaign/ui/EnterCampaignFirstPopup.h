#pragma once
// Zeph::EnterCampaignFirstPopup: introduces the card team of a map the first time the player
// reaches it ("ui_enter_new_campaign"): the team's name, icon and story, how many cards of each
// rarity it has, its team skills at full strength, and its cards dealt in one after another.
// Queued by the campaign screen as a delayed popup; the main scene can also open it from a
// navigation event. Opening it marks the map as seen. Without a map (neither "map" nor a known
// "mapID") it logs why and closes. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "cards/CardData.h"
#include "cards/CardEnums.h"
#include "cards/TeamSkillData.h"
#include "engine/object/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/manager/VuUIEntityInstance.h"

namespace Zeph {

struct MapData;
class CardInstance;

class EnterCampaignFirstPopup final : public Pemble::Unity::UI::VuUIEntityInstance {
public:
    static constexpr const char* PROTOTYPE_ID = "ui_enter_new_campaign";
    static constexpr const char* ARG_TEAM = "team";
    static constexpr const char* ARG_MAP = "map";
    static constexpr const char* ARG_MAP_ID = "mapID";
    // Declared by the popup's callers; it reads none of them.
    static constexpr const char* ARG_TEAM_ID = "teamID";
    static constexpr const char* ARG_CARD_INSTANCES = "cardInstances";
    static constexpr const char* ARG_SKILLS_BEFORE_BONUS = "skillsBeforeBonus";
    static constexpr const char* ARG_SKILLS_AFTER_BONUS = "skillsAfterBonus";
    static constexpr const char* ARG_PARAGON_INSTANCE = "paragonInstance";
    static constexpr int FULL_REPRESENTATION = 15;

    // Authored with the template.
    Engine::Ref<Engine::UI::Image> backgroundImage;
    Engine::Ref<Engine::UI::Image> teamIcon;
    Engine::Ref<Engine::UI::Text> teamTitleText;
    Engine::Ref<Engine::UI::Text> teamNameText;
    Engine::Ref<Engine::UI::Text> cardAmountText;
    Engine::Ref<Engine::UI::Text> teamStoryText;
    Engine::Ref<Engine::UI::Text> skillListText;
    std::vector<Engine::Ref<Engine::SceneObject>> skillWidgets;   // each with the card kit's SkillWidget
    std::vector<Engine::Ref<Engine::SceneObject>> cardEntries;    // each with the card kit's TeamSkillCardEntry

    // State.
    CardTeam team = CardTeam::Strays;
    std::shared_ptr<const MapData> mapData;
    int common = 0, rare = 0, epic = 0, legendary = 0;
    std::vector<CardDataPtr> cardDatas;

    void BeginInitialize() override;
    void LateInitialize() override;              // a popup that cannot show what it is for closes here
    void ShowSkillList(const std::vector<TeamSkill>& cardSkills);
    void InitializeWithCards(const std::vector<std::shared_ptr<CardInstance>>& cards);
    Engine::Routine DelayedStart(std::vector<std::shared_ptr<CardInstance>> cards);
    int shownCardEntries() const;
    int dealtCards() const { return m_dealtCards; }   // entries given their card so far

private:
    bool m_closeWhenShown = false;
    int m_dealtCards = 0;
};

}  // namespace Zeph
