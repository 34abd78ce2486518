#pragma once
// Zeph::TeamInfoScreen: the team screen ("ui_team_info_screen"), the collection's encyclopaedia
// of card teams. One button per visible team; for the selected team its name and story, every
// card of the team in the rolodex (owned ones in colour, the others grey), the count of its
// cards per rarity, the team skills the full team earns, and one row per team-skill level.
// Tabs switch between groups of panels. Closing it brings the collection hub back.
//
// Selecting a team loads its cards one per frame; a selection made while they load is refused.
// Closing the screen mid-load ends the loading and gives every widget back to the pool. The
// screen changes nothing in the profile. Main thread only.
#include <map>
#include <string>
#include <vector>

#include "cards/CardEnums.h"
#include "cards/TeamSkillData.h"
#include "cards/ui/RolodexUI.h"
#include "cards/ui/SkillWidget.h"
#include "collection/ParagonPopups.h"
#include "core/loader/VuBaseMonoBehaviour.h"
#include "engine/frame/Routine.h"
#include "engine/object/Ref.h"
#include "engine/object/Signal.h"
#include "engine/resources/Prototype.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Slider.h"
#include "ui/manager/VuUIEntityInstance.h"
#include "ui/widgets/VuTable.h"

namespace Zeph {

class TeamInfoScreen;
class ParagonData;
class CharacterManager;

// The reputation a team's level row stands for: the requirement of the table's step of that
// number, so each row shows its own step even where the requirements skip numbers (1, 2, 3, 4, 6).
int StepReputation(const CharacterManager& catalogue, CardTeam team, int level);

// One team button of the team screen.
class TeamInfoEntry : public Hexling::Unity::VuBaseMonoBehaviour {
public:
    Engine::Ref<Engine::UI::Image> teamIcon;           // optional
    Engine::Ref<Engine::SceneObject> selectedObj;      // shown while the team is selected
    Engine::Ref<Engine::UI::Button> button;            // bound to SelectTeam
    Engine::Ref<Pemble::Unity::UI::VuUIEntityInstance> screen;   // the owning team screen

    CardTeam cardTeam() const { return m_cardTeam; }
    void Initialize(CardTeam team, TeamInfoScreen& owner);   // the team's icon from its record
    void SelectTeam();                                       // the screen's ChangeTeam with this team

private:
    CardTeam m_cardTeam = CardTeam::None;
    Engine::Subscription m_click;
};

// One team-skill level row: the level's skills, its number and a background every other row.
class TeamSkillInfoEntry : public Hexling::Unity::VuBaseMonoBehaviour {
public:
    std::vector<Engine::Ref<SkillWidget>> skills;
    Engine::Ref<Engine::UI::Text> levelText;
    Engine::Ref<Engine::UI::Image> bg;

    void Initialize(const std::vector<TeamSkill>& teamSkills, int level, float alpha, bool showBg);
    void ChangeTextColor();                            // the level number in green
};

// A team's reputation bar of the paragon battle popup; the team screens create none.
class TeamRepEntry : public Hexling::Unity::VuBaseMonoBehaviour {
public:
    Engine::Ref<Engine::UI::Image> teamIcon, barImage;
    Engine::Ref<Engine::UI::Text> teamValue;
    Engine::Ref<Engine::UI::Slider> teamSlider;
    Engine::Ref<Engine::SceneObject> highLight;
    Engine::Color originialColor{1.0f, 1.0f, 1.0f, 1.0f};
    Engine::Color selectedColor{1.0f, 0.85f, 0.35f, 1.0f};
    Engine::Ref<ParagonBattlePopup> popup;

    void SelectReputatableTeam();                      // highlighted, coloured and scaled up
    void SetTeamRep(const ParagonData* paragonData, CardTeam team, ParagonBattlePopup* battlePopup);   // sets nothing up
};

// A team choice of the team screens that only remembers its team.
class TeamSelectEntry : public Hexling::Unity::VuBaseMonoBehaviour {
public:
    Engine::Ref<Engine::UI::Image> teamImage;
    CardTeam myTeam = CardTeam::None;

    void SetEntry(CardTeam team, TeamInfoScreen* screen);
};

class TeamInfoScreen final : public Pemble::Unity::UI::VuUIEntityInstance {
public:
    static constexpr const char* PROTOTYPE_ID = "ui_team_info_screen";
    static constexpr float SPAWN_DELAY = 0.25f;
    static constexpr float CARD_LOAD_DELAY = 0.3f;
    static constexpr float ROW_ALPHA = 0.3f;

    // One tab: its name, its tab's canvas group (optional) and the objects shown while it is open.
    struct Category {
        std::string name;
        Engine::Ref<Engine::UI::CanvasGroup> tabCanvasGroup;
        std::vector<Engine::Ref<Engine::SceneObject>> objects;
    };

    // Authored with the template.
    std::vector<Engine::Ref<Engine::SceneObject>> rarityItems;        // common, rare, epic, legendary
    std::vector<Engine::Ref<Engine::UI::Text>> rarityAmounts;         // the same order
    std::shared_ptr<Engine::Prototype> teamObj;                       // a team button
    Engine::Ref<Engine::SceneObject> rarityContainer, amountContainer;
    Engine::Ref<Engine::Transform> content;
    Engine::Ref<Engine::UI::Text> teamName;
    // The tabs: each panel is one tab, named after its object; its tab button and canvas group
    // share its index.
    std::vector<Engine::Ref<Engine::SceneObject>> categoryPanels;
    std::vector<Engine::Ref<Engine::UI::CanvasGroup>> categoryTabGroups;
    std::vector<Engine::Ref<Engine::UI::Button>> categoryButtons;
    std::shared_ptr<Engine::Prototype> teamSkillEntry;                // a level row
    Engine::Ref<Engine::Transform> teamSkillContent;
    Engine::Ref<Engine::SceneObject> noTeamSkillRoot;                 // optional
    Engine::Ref<RolodexUI> rolodex;
    Engine::Ref<Pemble::Unity::UI::VuStaticLayoutGroup> container;    // optional
    Engine::Ref<Engine::UI::Text> teamStory;
    std::vector<Engine::Ref<SkillWidget>> skillWidgets;
    Engine::Ref<Engine::UI::Text> teamTeamSkills;
    Engine::Ref<Engine::SceneObject> teamSkillObj;

    // State.
    std::vector<Category> categories;
    std::vector<Engine::Ref<TeamInfoEntry>> teamSelectionEntries;
    std::vector<CardTeam> teams;
    std::vector<Engine::Ref<Engine::SceneObject>> skillObj;
    CardTeam teamSelected = CardTeam::None;
    bool finishLoading = true;
    int totalCards = 0;
    std::map<Rarity, int> rarityDictionary;
    const std::string& currentShopCategory() const { return m_currentShopCategory; }
    bool opened() const { return m_opened; }                         // the buttons are built

    void BeginInitialize() override;
    void Despawn() override;                           // the hub again, then closes
    void BeginTerminate() override;
    void LateTerminate() override;

    void ChangeTeam(CardTeam team);                    // ignored while a team loads or for the selected team
    void OpenCategory(const std::string& category);    // empty: the back action

private:
    Engine::Routine DelaySpawning();
    void RefreshScreen();
    Engine::Routine LoadTeamCardsRolodex();
    Engine::Routine LoadPowerList();
    void SetUpRarityText();
    void LoadTeamInfo();
    void EmptyRolodex();
    void StopLoading();
    std::string m_currentShopCategory;
    bool m_opened = false;
    Engine::RoutineHandle m_cardsTask, m_rowsTask;
    std::vector<Engine::Subscription> m_subscriptions;
};

}  // namespace Zeph
