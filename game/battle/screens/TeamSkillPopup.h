#pragma once
// TeamSkillPopup ("ui_team_skill_popup"): the presentation of a fired team skill. The team's
// cards fall into a row one every tenth of a second, alternately from above and below, each in
// the slot its art suits; the title names the team with its icon; the skills the cards earn are
// listed, and when the side's paragon strengthens them its portrait slides in and the list is
// redrawn with the stronger skills. It closes itself after "teamSkillCloseTime"; the team-skill
// animation counts as finished once it has gone.
//
// A picture that never arrives holds nothing: the paragon's portrait is waited for at most
// kArtTimeout (scaled) seconds, and the cards' and icons' art lands whenever it comes, or not.
//
// The battle keeps one popup for its whole scene (the UI manager's kept entities): it is built
// with its skill rows while the battle is set up and shown again at every team skill. Each show
// starts from the template's look: the rows, slots, portrait, title and icon the last show
// filled are put back first. Main thread only.
#include <memory>
#include <optional>
#include <vector>

#include "cards/CardEnums.h"
#include "cards/CardInstance.h"
#include "cards/SkillData.h"
#include "cards/ui/PickySorter.h"
#include "cards/ui/SkillWidget.h"
#include "cards/ui/TeamSkillCardEntry.h"
#include "core/loader/VuBaseMonoBehaviour.h"
#include "engine/anim/Animator.h"
#include "engine/frame/Routine.h"
#include "engine/object/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/manager/VuUIEntityInstance.h"

namespace Zeph {

// One row of the skill list.
class TeamSkillListEntry : public Hexling::Unity::VuBaseMonoBehaviour {
public:
    Engine::Ref<Engine::UI::Image> skillIcon, hexBorder, allBorder;
    Engine::Ref<Engine::UI::Text> skillLabel, allLabel;
    std::vector<int> skillIntensityThreshold;        // authored, not read
    std::vector<Engine::Color> intensityColors;      // authored, not read

    const Zeph::CardSkill& CardSkill() const { return m_cardSkill; }
    void SetCardSkill(const Zeph::CardSkill& skill) { m_cardSkill = skill; }
    // The skill's icon, its intensity (when above 0) and the all-targets marks; the cooldown is not shown.
    void Initialize(const SkillData& skillData, int intensity, int cooldown);

    // The row as its template has it (noted when the row is made), for a row used in a later show.
    // The label's text is put back only when the next fill leaves it (an intensity of 0 or less).
    void NoteTemplateLook();
    void RestoreTemplateLook(bool withLabel);

private:
    Zeph::CardSkill m_cardSkill;
    std::shared_ptr<Engine::Sprite> m_templateIcon;
    std::string m_templateLabel;
    bool m_allLabelShown = false, m_hexBorderShown = true, m_allBorderShown = false;
};

class TeamSkillPopup final : public Pemble::Unity::UI::VuUIEntityInstance {
public:
    static constexpr const char* PROTOTYPE_ID = "ui_team_skill_popup";
    static constexpr const char* ARG_CARD_INSTANCES = "cardInstances";
    static constexpr const char* ARG_SKILLS_BEFORE_BONUS = "skillsBeforeBonus";
    static constexpr const char* ARG_SKILLS_AFTER_BONUS = "skillsAfterBonus";
    static constexpr const char* ARG_PARAGON_INSTANCE = "paragonInstance";
    static constexpr float kArtTimeout = 3.0f;   // scaled seconds the paragon's portrait may take

    // Authored with the template.
    std::vector<Engine::Ref<TeamSkillCardEntry>> cardEntries;
    Engine::Ref<Engine::RectTransform> cardContainer;
    std::vector<float> cardContainerHeights;     // element n - 1: the row's height for n cards
    Engine::Ref<Engine::SceneObject> skillListRoot;
    Engine::Ref<Engine::Transform> skillListContainer;
    std::string skillListPrefab;                 // the template of one skill row
    Engine::Ref<Engine::UI::Image> teamIcon;
    Engine::Ref<Engine::UI::Text> teamSkillTitle;
    Engine::Ref<Engine::UI::Image> paragonImage;
    Engine::Ref<Engine::Animator> paragonAnimator, bonusAnimator;
    std::shared_ptr<Engine::Sprite> playerTeamBG, awayTeamBG;
    Engine::Ref<Engine::UI::RawImage> animeLines;
    float currentUVPos = 0.0f;
    float UVSpeed = 0.0f;

    std::vector<Engine::Ref<TeamSkillListEntry>> skillListEntries;   // the rows made so far, in order

    void BeginInitialize() override;
    void Update() override;
    void PrepareToShowAgain() override;   // the template's look back, the rows hidden
    void PrepareAhead() override;         // the skill rows a show can ask for, made now

    // The first min(cards, slots) cards in slot order: slot i takes a card whose art accepts the
    // mask 1 << (i mod 4), through the picky sorter.
    std::vector<std::shared_ptr<CardInstance>> SortCards(const std::vector<std::shared_ptr<CardInstance>>& cards) const;
    void InitializeWithCards(const std::vector<std::shared_ptr<CardInstance>>& cards);
    void ShowSkillList(const std::vector<CardSkill>& skills);

    // Skill rows made ahead: as many as a team-skill step grants.
    static constexpr std::size_t kRowsAhead = 3;

private:
    Engine::Routine Animate();
    Engine::Routine DelayedStart(std::vector<std::shared_ptr<CardInstance>> cards);
    TeamSkillListEntry* MakeRow(std::size_t at);   // a new row in place of row `at`, or appended
    void NoteTemplateLook();
    std::shared_ptr<Engine::Sprite> TeamIcon(const std::string& path);   // loaded once per popup, none when it does not load

    // The sorter's lists, kept between shows (emptied after each sort, so no card is held).
    mutable std::vector<PickyCardInstance> m_sortItems;
    mutable std::vector<PickableCardContainer> m_sortSlots;
    mutable std::vector<Pemble::Unity::Experimental::VuPickyItem*> m_sortItemPointers;
    mutable std::vector<Pemble::Unity::Experimental::VuPickableContainer*> m_sortSlotPointers;
    std::vector<std::pair<std::string, std::shared_ptr<Engine::Sprite>>> m_teamIcons;   // by path

    // The template's look, noted before the first show changes it.
    bool m_noted = false;
    std::vector<bool> m_rowFromEarlierShow;   // per row: still showing an earlier show's skill (or none)
    std::shared_ptr<Engine::Sprite> m_templateIcon, m_templatePortrait;
    std::shared_ptr<Engine::Texture> m_templateLines;
    std::string m_templateTitle;
    bool m_templatePortraitShown = false;
    bool m_paragonAnimatorEnabled = false, m_bonusAnimatorEnabled = false;
    float m_templateRowHeight = 0.0f;
};

}  // namespace Zeph
