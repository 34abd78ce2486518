/*
 * Shows how many cards a side has played per team as a list of rows inside a panel that opens and
 * closes by animating its width. Start builds hidden rows ahead of time; RefreshTeamSkillLevel
 * then matches row i to list entry i, taking rows from that stock through MakeRow. Both a refresh
 * of the open panel and a press of the toggle end in StartWidthTask, which replaces the running
 * animation with a new ChangeWidth. A row redraws only what changed, and a press on it opens the
 * popup for its team.
 */
#include "battle/hud/TeamSkillLevelContainer.h"

#include <algorithm>

#include "cards/CharacterManager.h"
#include "cards/EnumText.h"
#include "core/reflection/TypeRegistry.h"
#include "core/unity/VuUnityImporter.h"
#include "engine/frame/Time.h"
#include "engine/resources/Prototype.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"
#include "engine/ui/layout/LayoutRebuilder.h"
#include "frontend/FrontendText.h"
#include "profile/PlayerInfo.h"
#include "ui/localization/VuLocalizationManager.h"
#include "ui/manager/VuUIManager.h"


namespace Zeph {

namespace {

// Without a profile everything counts as locked, so the presses that ask here do nothing.
bool Unlocked(const char* key) {
    const auto profile = PlayerInfo::Get();
    return profile && profile->IsContentUnlocked(key, true);
}

// Without a localizer the number falls back to plain digits, with no grouping.
std::string FormatN0(long long value) {
    const auto localizer = Pemble::Unity::VuLocalizationManager::localizer();
    return localizer ? localizer->FormatInteger(value, "N0") : std::to_string(value);
}

}  // namespace

// ---- a row ----

void TeamSkillLevelEntry::Awake() {
    VuBaseMonoBehaviour::Awake();
    if (auto* b = button.Get()) m_press = b->onClick.Connect([this] { SpawnTeamSkillInfo(); });
}

void TeamSkillLevelEntry::Setup(CardTeam cardTeam, int level) {
    // The panel sets every row up at every card play: a row that shows this team and this count
    // already is left as it is.
    const bool sameTeam = cardTeam == team && teamData != nullptr;
    // Missing team data also counts as a change, so a row whose lookup failed tries again at the
    // next refresh even for the same team.
    if (!sameTeam) {
        const auto catalogue = CharacterManager::GetAsIs();
        teamData = catalogue ? catalogue->GetTeamData(EnumName(cardTeam)) : nullptr;
        team = cardTeam;
        if (auto* icon = teamSkillIcon.Get(); icon && teamData) {
            if (auto sprite = Engine::Resources::Load<Engine::Sprite>(teamData->teamIconPathLowQuality)) icon->setSprite(std::move(sprite));
        }
    }
    // The count is compared separately from the team: a row going from 2 to 3 cards of one team
    // rewrites its label but keeps its icon.
    if (auto* label = teamSkillLevelLabel.Get(); label && level != m_shownLevel) {
        label->setText(FormatN0(level));
        m_shownLevel = level;
    }
}

void TeamSkillLevelEntry::SpawnTeamSkillInfo() {
    if (!Unlocked("CardDetails") || team == CardTeam::None || team == CardTeam::Strays) return;
    const auto ui = Pemble::Unity::UI::VuUIManager::Get();
    if (!ui) return;
    Hexling::Core::EventParamsInfo arguments;
    arguments.Set("team", team);
    ui->Spawn("ui_team_skill_info_popup", arguments);
}

// ---- the panel ----

void TeamSkillLevelContainer::Start() {
    VuBaseMonoBehaviour::Start();
    // Read before any animation runs, because ChangeWidth overwrites the preferred width of this
    // same element; a later reading could give an opened width as the closed one.
    if (auto* closed = collapsedLayoutElement.Get()) collapsedWidth = closed->preferredWidth();
    if (auto* title = titleLabel.Get()) title->setText(FrontendText::Localize("combat_team_count_title"));
    if (auto* b = toggleButton.Get()) m_press = b->onClick.Connect([this] { Toggle(); });
    // The rows are built now, while the battle is set up, rather than at the card plays.
    auto* container = teamSkillLevelContainer.Get();
    if (teamSkillLevelPrefab.empty() || container == nullptr) return;
    const auto layout = Engine::Resources::Load<Engine::Prototype>(teamSkillLevelPrefab);
    if (!layout) return;
    // Rows already in the list count towards the maximum: with a maximum of 6 and 2 present, 4 are
    // built. Zero or less builds none.
    const int wanted = maxTeamSkillLevelEntries - static_cast<int>(teamSkillLevelEntries.size());
    for (int i = 0; i < wanted; ++i) {
        auto* object = layout->Instantiate(container->sceneObject());
        auto* row = object ? object->GetComponent<TeamSkillLevelEntry>() : nullptr;
        // A template without the row component would fail the same way on each pass, so the copy
        // is destroyed and the loop ends.
        if (row == nullptr) {
            if (object) Engine::Object::Destroy(object);
            break;
        }
        object->SetActive(false);
        m_spareRows.emplace_back(row);
    }
}

// Hands out prepared rows in the order they were built, passing over destroyed ones, and
// instantiates a new one only when none is left. The result can be null, and a prepared row is
// still inactive, so the caller activates it.
TeamSkillLevelEntry* TeamSkillLevelContainer::MakeRow() {
    while (!m_spareRows.empty()) {
        auto* row = m_spareRows.front().Get();
        m_spareRows.erase(m_spareRows.begin());
        if (row != nullptr) return row;
    }
    auto* container = teamSkillLevelContainer.Get();
    const auto layout = Engine::Resources::Load<Engine::Prototype>(teamSkillLevelPrefab);
    auto* object = layout && container ? layout->Instantiate(container->sceneObject()) : nullptr;
    return object ? object->GetComponent<TeamSkillLevelEntry>() : nullptr;
}

void TeamSkillLevelContainer::RefreshTeamSkillLevel(const std::vector<std::pair<CardTeam, int>>& list) {
    auto* container = teamSkillLevelContainer.Get();
    if (teamSkillLevelPrefab.empty() || container == nullptr) return;
    container->sceneObject()->SetActive(!list.empty());
    if (!list.empty()) {
        const int listed = static_cast<int>(list.size());
        // Runs over the longer of the list and the existing rows, up to the maximum. With 3 rows
        // and a list of 2, rows 0 and 1 are set up and row 2 is hidden but kept for later.
        for (int i = 0; (i < listed || i < static_cast<int>(teamSkillLevelEntries.size())) && i < maxTeamSkillLevelEntries; ++i) {
            const auto index = static_cast<std::size_t>(i);
            if (i >= listed) {
                if (auto* row = teamSkillLevelEntries[index].Get()) row->sceneObject()->SetActive(false);
                continue;
            }
            TeamSkillLevelEntry* row = index < teamSkillLevelEntries.size() ? teamSkillLevelEntries[index].Get() : nullptr;
            if (row == nullptr) {
                row = MakeRow();
                if (row == nullptr) return;
                // A destroyed row is replaced in its own slot, so row i keeps matching list entry
                // i.
                if (index < teamSkillLevelEntries.size()) teamSkillLevelEntries[index] = row;
                else teamSkillLevelEntries.emplace_back(row);
            }
            row->sceneObject()->SetActive(true);
            row->Setup(list[index].first, list[index].second);
        }
    }
    if (isExpanded) {
        // The layout must be rebuilt before StartWidthTask, which reads the opened element's size;
        // otherwise it would aim at the width from before the rows changed.
        Engine::UI::LayoutRebuilder::ForceRebuildLayoutImmediate(*container);
        if (auto* open = expandedLayoutElement.Get())
            if (auto* rect = dynamic_cast<Engine::RectTransform*>(open->sceneObject()->transform())) Engine::UI::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
        StartWidthTask(true, false);
    }
}

void TeamSkillLevelContainer::Toggle() {
    if (!Unlocked("ForfeitButton")) return;
    if (isExpanded) {
        isExpanded = false;
        // An open panel can always close, while opening needs at least one row to have been shown.
        StartWidthTask(false, true);
    } else if (!teamSkillLevelEntries.empty()) {
        isExpanded = true;
        StartWidthTask(true, true);
    }
}

void TeamSkillLevelContainer::StartWidthTask(bool expand, bool fade) {
    // Stops the earlier animation first, so that two never write the width at once.
    StopAllCoroutines();
    auto* closed = collapsedLayoutElement.Get();
    if (closed == nullptr) return;
    float to = collapsedWidth;
    if (expand) {
        auto* open = expandedLayoutElement.Get();
        auto* rect = open ? dynamic_cast<Engine::RectTransform*>(open->sceneObject()->transform()) : nullptr;
        to = rect ? rect->size().x : collapsedWidth;
    }
    // Starts from the present width, not from a fixed end, so a toggle halfway through turns back
    // without a jump.
    StartCoroutine(ChangeWidth(closed->preferredWidth(), to, fade, expand), "TeamSkillLevelContainer.ChangeWidth");
}

Engine::Routine TeamSkillLevelContainer::ChangeWidth(float from, float to, bool fade, bool expand) {
    constexpr float kDuration = 0.5f;
    float elapsed = 0.0f;
    while (elapsed < kDuration) {
        const float t = elapsed / kDuration;
        // References are fetched again each frame, since the elements may be destroyed while the
        // routine is suspended.
        if (auto* closed = collapsedLayoutElement.Get()) closed->SetPreferredWidth(from + (to - from) * t);
        if (fade) {
            auto* appearing = expand ? expandedCanvasGroup.Get() : collapsedCanvasGroup.Get();
            auto* fading = expand ? collapsedCanvasGroup.Get() : expandedCanvasGroup.Get();
            // The two fades overlap only in part: the old content is gone at t = 0.5, while the
            // new starts at 0.25 and is full at 0.75. At t = 0.4 the alphas are 0.3 for the new
            // and 0.2 for the old.
            if (appearing) appearing->alpha = std::clamp(2.0f * t - 0.5f, 0.0f, 1.0f);
            if (fading) fading->alpha = std::clamp(1.0f - 2.0f * t, 0.0f, 1.0f);
        }
        auto frame = Engine::WaitForNextFrame{};
        co_yield frame;
        elapsed += Engine::Time::deltaTime();
    }
    // The loop ends without drawing t = 1, so the exact target width is set here.
    if (auto* closed = collapsedLayoutElement.Get()) closed->SetPreferredWidth(to);
}

}  // namespace Zeph
