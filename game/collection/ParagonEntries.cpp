// The skin tabs and team proficiency entries of the paragon screens.
//   Fades             FadeImageTo, ParagonFadeInTime
//   Skin tab          Initialize, Click, SetState, FadeInParagonTab
//   Proficiency       Initialize, the refreshes, ExpandEntry, CollapseEntry, LerpHeight, NewRepSegments
#include "collection/ParagonEntries.h"

#include <algorithm>
#include <cmath>

#include "cards/CharacterManager.h"
#include "cards/EnumText.h"
#include "collection/CollectionTools.h"
#include "engine/frame/Time.h"
#include "engine/ui/layout/LayoutRebuilder.h"
#include "rewards/ui/UiTools.h"
#include "rules/tuning/VuStaticVariables.h"
#include "ui/widgets/VuRenderTools.h"

namespace Zeph {

namespace UT = UiTools;
using Pemble::Unity::UI::VuImageTools;

// ---- fades ----

float ParagonFadeInTime() {
    // Without the tuning object, or with a value that is not a number, the time is 0, which
    // FadeImageTo takes as no fade at all.
    auto tuning = Pemble::Core::VuStaticVariables::instance();
    const float seconds = tuning ? tuning->GetFloat("paragonFadeInTime") : 0.0f;
    return std::isnan(seconds) ? 0.0f : seconds;
}

// Fades from the alpha the image has now, not from 0. From 0.2 to 1 over 0.5 seconds, a first
// frame of 0.1 seconds gives t = 0.2 and alpha 0.36. Each write also sets the colour to white, so
// a tint on the image is lost.
Engine::Routine FadeImageTo(Engine::Ref<Engine::UI::Image> image, float alpha, float seconds) {
    auto* start = image.Get();
    if (start == nullptr) co_return;
    const float a0 = start->color().a;
    float t = 0.0f;
    while (seconds > 0.0f && t < 1.0f) {
        auto frame = Engine::WaitForNextFrame{};
        co_yield frame;
        // The image can be destroyed while the routine waits, so the pointer is fetched again
        // after each yield and never carried across one.
        auto* now = image.Get();
        if (now == nullptr) co_return;
        t = std::min(1.0f, t + Engine::Time::deltaTime() / seconds);
        now->setColor(Engine::Color{1.0f, 1.0f, 1.0f, a0 + (alpha - a0) * t});
    }
    // Writes the exact end value; when seconds is 0 or less this is the only write.
    if (auto* end = image.Get()) end->setColor(Engine::Color{1.0f, 1.0f, 1.0f, alpha});
}

// Share of the way from one level's experience to the next: 150 between 100 and 200 gives 0.5. An
// empty or negative span counts as full, which also avoids dividing by zero, and experience
// outside the span is held to 0 or 1.
float ProficiencyBarFill(int experience, int levelFloor, int levelRequired) {
    const int span = levelRequired - levelFloor;
    if (span <= 0) return 1.0f;
    return std::clamp(static_cast<float>(experience - levelFloor) / static_cast<float>(span), 0.0f, 1.0f);
}

// ---- the skin tab ----

void ParagonSkinSelectEntry::Awake() {
    VuBaseMonoBehaviour::Awake();
    if (auto* b = button.Get()) {
        // The handler holds a Ref instead of a bare this, so a press that arrives after the tab is
        // gone finds null and does nothing.
        const Engine::Ref<ParagonSkinSelectEntry> self(this);
        m_click = b->onClick.Connect([self] {
            if (auto* tab = self.Get()) tab->Click();
        });
    }
}

void ParagonSkinSelectEntry::Initialize(const ParagonView& paragonView) {
    // Handlers from an earlier use are dropped, so AddOnClicked must be called after Initialize,
    // not before.
    m_onClicked.clear();
    // Marks this request as the newest. If the tab is set up twice before the first icon arrives,
    // stamps 1 and 2 are given out; the callback with 1 no longer matches and is ignored, so a
    // late icon cannot replace the current one. The stamp rises even when the method returns
    // early, which cancels an older load too.
    const unsigned stamp = ++lastCallbackGUID;
    auto catalogue = CharacterManager::Get();
    if (!skinIconImage.Get() || !catalogue) return;
    const Engine::Ref<ParagonSkinSelectEntry> self(this);
    catalogue->LoadParagonIcon(paragonView, [self, stamp](std::shared_ptr<Engine::Sprite> sprite) {
        if (auto* tab = self.Get(); tab && tab->lastCallbackGUID == stamp) tab->FadeInParagonTab(std::move(sprite));
    });
}

void ParagonSkinSelectEntry::AddOnClicked(std::function<void()> handler) {
    // Empty handlers are refused here because calling an empty std::function in Click would throw.
    if (handler) m_onClicked.push_back(std::move(handler));
}

void ParagonSkinSelectEntry::Click() {
    // Loops over a copy, since a handler may call Initialize or AddOnClicked and change
    // m_onClicked during the loop.
    const auto handlers = m_onClicked;
    for (const auto& handler : handlers) handler();
}

void ParagonSkinSelectEntry::SetState(int value) {
    m_state = value;
    // The two bits are independent. Owned alone gives full colour, no lock, the normal frame and a
    // hidden canvas group; Selected without Owned shows the lock together with the selected frame.
    // A tab that is not owned can still be pressed as long as it is not selected.
    const bool owned = (value & Owned) != 0, selected = (value & Selected) != 0;
    if (auto* icon = skinIconImage.Get()) VuImageTools::SetGraphicSaturation(icon, owned, true);
    UT::SetActive(lockObject, !owned);
    if (frameImage.Get()) UT::SetSprite(frameImage, selected ? selectedFrameSprite : normalFrameSprite);
    if (auto* group = canvasGroup.Get()) group->alpha = selected ? 1.0f : 0.0f;
    // Choosing the skin already chosen would change nothing: its tab takes no press.
    if (auto* b = button.Get()) b->SetInteractable(!selected);
}

void ParagonSkinSelectEntry::FadeInParagonTab(std::shared_ptr<Engine::Sprite> sprite) {
    // A failed load keeps the picture already there, but the fade still runs so the icon does
    // become visible.
    if (sprite) UT::SetSprite(skinIconImage, sprite);
    StartCoroutine(FadeTo(skinIconImage, 1.0f, ParagonFadeInTime()));
}

// ---- the team proficiency entry ----

void ParagonTeamProficiencyEntry::Awake() {
    VuBaseMonoBehaviour::Awake();
    // This height is what CollapseEntry returns to, so it has to be read before any expansion
    // changes it.
    if (auto* root = rootLayoutElement.Get()) initialLayoutHeight = root->preferredHeight();
    if (auto* b = expandButton.Get()) {
        const Engine::Ref<ParagonTeamProficiencyEntry> self(this);
        m_click = b->onClick.Connect([self] {
            auto* entry = self.Get();
            if (entry == nullptr) return;
            if (entry->isExpanded()) entry->CollapseEntry();
            else entry->ExpandEntry();
        });
    }
}

void ParagonTeamProficiencyEntry::Start() {
    VuBaseMonoBehaviour::Start();
    // The first Start reads the collapsed height again, unless the entry was expanded in between,
    // when the expanded height would be stored as the collapsed one.
    if (!m_started)
        if (auto* root = rootLayoutElement.Get(); root && !m_expanded) initialLayoutHeight = root->preferredHeight();
    m_started = true;
}

void ParagonTeamProficiencyEntry::Initialize(std::shared_ptr<ParagonView> view, int level, CardTeam cardTeam, bool popup) {
    auto catalogue = CharacterManager::Get();
    teamData = catalogue ? catalogue->GetTeamData(cardTeam) : nullptr;
    paragonView = std::move(view);
    paragonLevel = level;
    team = cardTeam;
    isPopup = popup;
    UT::SetActive(gradient, false);
    if (!paragonView) return;
    proficiencyLevel = paragonView->GetTeamProficiencyLevel(team, paragonLevel);
    proficiencyExp = paragonView->GetTeamProficiencyExperience(team);
    // The threshold of the next level, used as the upper end of the bar in progress and in the
    // progress text.
    proficiencyRequiredExp = paragonView->GetTeamProficiencyExperienceAtLevel(team, proficiencyLevel + 1, paragonLevel);
    proficiencyMaxLevel = paragonView->GetTeamProficiencyMaxLevel(team, paragonLevel);
    // At level 0 there is no level below to compare with, so proficiencyPrevLevel keeps the value
    // it had.
    if (paragonLevel > 0) proficiencyPrevLevel = paragonView->GetTeamProficiencyMaxLevel(team, paragonLevel - 1);
    // Collapsing comes before the check on teamData, so an entry without team data is still
    // closed; it also reports false to onExpansionChanged if a listener is set. The refreshes come
    // after the check because RefreshIcons reads teamData without testing it.
    CollapseEntry();
    if (teamData == nullptr) return;
    RefreshIcons();
    RefreshText();
    RefreshExperienceBars();
    RefreshTeamSkillEntries();
}

void ParagonTeamProficiencyEntry::RefreshIcons() {
    if (auto sprite = UT::LoadSprite(teamData->teamIconPathLowQuality)) UT::SetSprite(teamIconImage, sprite);
}

void ParagonTeamProficiencyEntry::RefreshText() {
    const UT::Numbers numbers{{"teamLevelBonus", static_cast<double>(proficiencyLevel)},
                              {"teamProficiencyExp", static_cast<double>(proficiencyExp)},
                              {"teamProficiencyRequiredExp", static_cast<double>(proficiencyRequiredExp)}};
    // Below level 1 the bonus text is blanked rather than showing a bonus of 0.
    UT::SetText(teamProficiencyBonusLabel, proficiencyLevel < 1 ? std::string() : UT::Translate("team_proficiency_bonus_level", {}, numbers));
    UT::SetText(teamProficiencyProgressLabel,
                UT::Translate(proficiencyLevel < proficiencyMaxLevel ? "team_proficiency_progress" : "reputation_max", {}, numbers));
}

void ParagonTeamProficiencyEntry::HideAllBarEntries() {
    for (const auto& bar : proficiencyLevelBarEntries) UT::SetActive(bar, false);
}

void ParagonTeamProficiencyEntry::RefreshExperienceBars() {
    // Bars are pooled: all are hidden, then the first proficiencyMaxLevel are shown again and
    // missing ones created. At level 2 of 4, bars 0 and 1 are full, bar 2 shows the progress and
    // bar 3 is empty; at the top level no bar is in progress.
    HideAllBarEntries();
    auto* container = proficiencyBarContainer.Get();
    for (int i = 0; i < proficiencyMaxLevel; ++i) {
        FillableImageWidget* bar = nullptr;
        if (i < static_cast<int>(proficiencyLevelBarEntries.size())) {
            bar = proficiencyLevelBarEntries[static_cast<std::size_t>(i)].Get();
        } else {
            bar = CollectionTools::Instantiate<FillableImageWidget>(proficiencyBarPrefab, container);
            if (bar == nullptr) return;
            // Each new bar goes in front of its siblings, so a higher index in the list sits
            // earlier in the container.
            bar->sceneObject()->SetSiblingIndex(0);
            proficiencyLevelBarEntries.emplace_back(bar);
        }
        if (bar == nullptr) continue;
        bar->sceneObject()->SetActive(true);
        if (i < proficiencyLevel) {
            bar->SetFillColor(barFillCompleteColor);
            bar->SetFillAmount(1.0f);
        } else if (i == proficiencyLevel) {
            bar->SetFillColor(barFillInProgressColor);
            bar->SetFillAmount(ProficiencyBarFill(proficiencyExp, paragonView->GetTeamProficiencyExperienceAtLevel(team, i, paragonLevel), proficiencyRequiredExp));
        } else {
            bar->SetFillColor(barFillInProgressColor);
            bar->SetFillAmount(0.0f);
        }
    }
}

void ParagonTeamProficiencyEntry::HideAllTeamSkillEntries() {
    for (const auto& widget : teamSkillWidgets) UT::SetActive(widget, false);
}

void ParagonTeamProficiencyEntry::RefreshTeamSkillEntries() {
    auto catalogue = CharacterManager::Get();
    // Asks for one level above the one reached: at proficiency level 2 the request is for 3.
    // Without a catalogue the list is empty and the widgets stay hidden.
    const auto skills = catalogue ? catalogue->GetTeamSkill(proficiencyLevel + 1, team) : std::vector<TeamSkill>{};
    HideAllTeamSkillEntries();
    auto* container = teamSkillsContainer.Get();
    for (std::size_t i = 0; i < skills.size(); ++i) {
        TeamSkillWidget* widget = nullptr;
        if (i < teamSkillWidgets.size()) {
            widget = teamSkillWidgets[i].Get();
        } else {
            widget = CollectionTools::Instantiate<TeamSkillWidget>(teamSkillPrefab, container);
            if (widget == nullptr) return;
            teamSkillWidgets.emplace_back(widget);
        }
        if (widget == nullptr) continue;
        widget->sceneObject()->SetActive(true);
        widget->sceneObject()->SetName(EnumName(skills[i].skillID));
        widget->Initialize(CardSkill{skills[i].skillID, skills[i].myTeam, skills[i].intensity, 0}, Rarity::common);
    }
}

void ParagonTeamProficiencyEntry::ExpandEntry() {
    // Shown at once, before LerpHeight reads its starting alpha, so while expanding only the
    // height moves; collapsing fades the alpha as well.
    if (auto* group = teamSkillsCanvasGroup.Get()) group->alpha = 1.0f;
    const auto* target = fullyExpandedTransform.Get();
    m_expanded = true;
    // Two running lerps would both write the height and alpha each frame, so the old one is
    // stopped first.
    if (m_lerp) StopCoroutine(m_lerp);
    // Without fullyExpandedTransform the target is the collapsed height, and the entry does not
    // grow.
    m_lerp = StartCoroutine(LerpHeight(target ? target->rect().height : initialLayoutHeight, expandLerpDuration, 1.0f));
    if (onExpansionChanged) {
        onExpansionChanged(true, *this);
        // The gradient follows the expansion only in a popup that also has a listener, and only
        // after the listener has run.
        if (isPopup) UT::SetActive(gradient, true);
    }
}

void ParagonTeamProficiencyEntry::CollapseEntry() {
    m_expanded = false;
    if (m_lerp) StopCoroutine(m_lerp);
    m_lerp = StartCoroutine(LerpHeight(initialLayoutHeight, expandLerpDuration, 0.0f));
    if (onExpansionChanged) {
        onExpansionChanged(false, *this);
        if (isPopup) UT::SetActive(gradient, false);
    }
}

Engine::Routine ParagonTeamProficiencyEntry::LerpHeight(float height, float seconds, float alpha) {
    auto* root = rootLayoutElement.Get();
    auto* group = teamSkillsCanvasGroup.Get();
    // Starts from the height at this moment, so a reversed move does not jump: halfway from 100 to
    // 300 the height is 200, and a collapse begun then goes from 200 to 100. A missing element
    // starts at its target.
    const float h0 = root ? root->preferredHeight() : height;
    const float a0 = group ? group->alpha : alpha;
    const Engine::Ref<ParagonTeamProficiencyEntry> self(this);
    for (float elapsed = 0.0f; seconds > 0.0f && elapsed < seconds;) {
        auto frame = Engine::WaitForNextFrame{};
        co_yield frame;
        auto* entry = self.Get();
        if (entry == nullptr) co_return;
        elapsed += Engine::Time::deltaTime();
        const float t = std::min(1.0f, elapsed / seconds);
        if (auto* r = entry->rootLayoutElement.Get()) r->SetPreferredHeight(h0 + (height - h0) * t);
        if (auto* g = entry->teamSkillsCanvasGroup.Get()) g->alpha = a0 + (alpha - a0) * t;
    }
    if (auto* entry = self.Get()) {
        if (auto* r = entry->rootLayoutElement.Get()) r->SetPreferredHeight(height);
        if (auto* g = entry->teamSkillsCanvasGroup.Get()) g->alpha = alpha;
        // Clears the handle so the next expand or collapse does not try to stop a routine that has
        // ended.
        entry->m_lerp = {};
    }
}

void ParagonTeamProficiencyEntry::NewRepSegments() {
    // Marks the segments gained by the last paragon level. With a maximum of 5, formerly 3, and
    // five bars, indices 4 and 3 get the complete colour on their border. The bars must exist
    // already, so this belongs after Initialize.
    if (proficiencyMaxLevel - proficiencyPrevLevel < 1) return;
    for (int i = static_cast<int>(proficiencyLevelBarEntries.size()) - 1; i >= proficiencyPrevLevel && i >= 0; --i)
        if (auto* bar = proficiencyLevelBarEntries[static_cast<std::size_t>(i)].Get()) bar->SetBorderColor(barFillCompleteColor);
}

// ---- expanding in a list ----

void CollapseOtherEntries(const ProficiencyEntries& entries, const ParagonTeamProficiencyEntry& expanded) {
    // Each collapse reports false to that entry's own listener, so a listener that calls this
    // function should do so only when told true, or the calls would nest without end.
    for (const auto& ref : entries)
        if (auto* other = ref.Get(); other && other != &expanded && other->sceneObject()->activeInHierarchy()) other->CollapseEntry();
}

Engine::Routine MoveEntryToTop(Engine::Ref<Engine::UI::ScrollRect> scroll, ProficiencyEntries entries, Engine::Ref<ParagonTeamProficiencyEntry> entry,
                               float duration) {
    // Positions are measured after this wait, so the heights changed by expanding and collapsing
    // need to have settled by then.
    auto settle = Engine::WaitForSeconds(0.25f);
    co_yield settle;
    auto* expanded = entry.Get();
    auto* first = entries.empty() ? nullptr : entries.front().Get();
    if (expanded == nullptr || first == nullptr) co_return;
    for (auto* object : {expanded, first})
        if (auto* rect = dynamic_cast<Engine::RectTransform*>(object->transform())) Engine::UI::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
    auto frame = Engine::WaitForNextFrame{};
    co_yield frame;
    auto* view = scroll.Get();
    // Everything is looked up again after the yield. The list is the routine's own copy, already
    // found not empty, so front stays valid.
    expanded = entry.Get();
    first = entries.front().Get();
    auto* content = view ? view->content.Get() : nullptr;
    if (content == nullptr || expanded == nullptr || first == nullptr) co_return;
    const Engine::Vector3 start = content->localPosition;
    Engine::Vector3 target = start;
    // Moves the content by the distance between the two entries. With the first at -50, the
    // expanded one at -350 and the content at 0, the target is 300, which puts the expanded entry
    // where the first one was. For the first entry itself the target equals the start.
    target.y = first->transform()->localPosition.y + (start.y - expanded->transform()->localPosition.y);
    for (float elapsed = 0.0f; duration > 0.0f && elapsed < duration;) {
        auto step = Engine::WaitForNextFrame{};
        co_yield step;
        view = scroll.Get();
        content = view ? view->content.Get() : nullptr;
        if (content == nullptr) co_return;
        elapsed += Engine::Time::deltaTime();
        const float t = std::min(1.0f, elapsed / duration);
        content->localPosition.y = start.y + (target.y - start.y) * t;
        // Below 0 the view has gone past the bottom of the content. It is pinned to the bottom and
        // the routine ends here, since the final write would push it past again.
        if (view->verticalNormalizedPosition() < 0.0f) {
            view->SetNormalizedPosition(Engine::Vector2{view->horizontalNormalizedPosition(), 0.0f});
            co_return;
        }
    }
    // Lands exactly on the target; with a duration of 0 or less this is a direct jump.
    if (auto* end = scroll.Get(); end && end->content.Get()) end->content.Get()->localPosition = target;
}

}  // namespace Zeph
