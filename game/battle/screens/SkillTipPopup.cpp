/*
 * The pages of a tip are not counted anywhere: page number and skill form a localization key, and
 * the first key that does not exist marks the end. BeginInitialize pauses the battle, fills the
 * first page and starts Showcase, which reveals the popup and then unlocks page turning.
 * LateTerminate sends the matching resume event and puts a lifted icon back.
 */
#include "battle/screens/SkillTipPopup.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "cards/CharacterManager.h"
#include "cards/EnumText.h"
#include "core/events/VuEvents.h"
#include "core/localization/ILocalizer.h"
#include "core/text/VuTextTools.h"
#include "engine/frame/Time.h"
#include "engine/scene/RectTransform.h"

namespace Zeph {

// Pages count from 0 in code and from 1 in the key: page 0 of a base skill named "Leap" gives
// "tut_skill_leap_001". The unsigned char parameter matters because std::tolower is undefined for
// negative values.
std::string SkillTipPopup::TipKey(int tipNumber, Skills skill) {
    std::string base = EnumName(CharacterManager::GetBaseSkill(skill));
    std::transform(base.begin(), base.end(), base.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    char page[16];
    std::snprintf(page, sizeof page, "%03d", tipNumber + 1);
    return "tut_skill_" + base + "_" + page;
}

std::optional<std::string> SkillTipPopup::GetSkillTipTranslated(int tipNumber, Skills skill) {
    const auto localizer = Hexling::Core::VuTextTools::localizer;
    const std::string key = TipKey(tipNumber, skill);
    if (!localizer || !localizer->HasKey(key)) return std::nullopt;
    return localizer->Translate(key);
}

// When there is no such page the label is left alone, so the last text stays visible until the
// popup has gone.
bool SkillTipPopup::InitializeSkillTip() {
    const auto text = GetSkillTipTranslated(tipNumber, skill);
    if (!text) return false;
    if (auto* label = skillDescriptionLabel.Get()) label->setText(*text);
    return true;
}

void SkillTipPopup::BeginInitialize() {
    VuUIEntityInstance::BeginInitialize();
    Hexling::Core::VuEvents::DispatchEvent("pauseCombat");
    skill = arguments.GetParameter<Skills>(ARG_SKILL_ID, Skills::none);
    skillWidgetRoot = arguments.GetParameter<Engine::SceneObject*>(ARG_SKILL_WIDGET_ROOT, nullptr);
    InitializeSkillTip();
    m_showcase = StartCoroutine(Showcase(), "SkillTipPopup.Showcase");
}

Engine::Routine SkillTipPopup::Showcase() {
    if (skillWidgetRoot.Get() != nullptr) {
        auto settle = Engine::WaitForSeconds(0.75f);
        co_yield settle;
        // The icon's layout may still be pending; it gets a bounded time to take a size.
        const Engine::Ref<Engine::SceneObject> root = skillWidgetRoot;
        const float deadline = Engine::Time::time() + kLayoutTimeout;
        // The wait ends when both sides exceed 4, when the icon or its rectangle is gone, or at
        // the deadline. It does not tell which happened, so the size is checked again below.
        auto laidOut = Engine::WaitWhile([root, deadline] {
            auto* object = root.Get();
            auto* rect = object ? dynamic_cast<Engine::RectTransform*>(object->transform()) : nullptr;
            if (rect == nullptr || Engine::Time::time() > deadline) return false;
            const auto size = rect->size();
            return std::fabs(size.x) <= 4.0f || std::fabs(size.y) <= 4.0f;
        });
        co_yield laidOut;
        auto* container = Pemble::Unity::UI::VuGhostContainer::FindInScene();
        // Looked up afresh, since the icon may have been destroyed during the waits.
        auto* object = skillWidgetRoot.Get();
        auto* rect = object ? dynamic_cast<Engine::RectTransform*>(object->transform()) : nullptr;
        if (container && rect && std::fabs(rect->size().x) > 4.0f && std::fabs(rect->size().y) > 4.0f) {
            ghostContainer = container;
            container->CreateShowcaseGameObject(object, false);
        }
    }
    // Reached with or without a lifted icon. Until then the back key is swallowed, so no page
    // turns while the popup is still being prepared.
    isInitializing = false;
    if (auto* group = canvasGroup()) group->alpha = 1.0f;
}

bool SkillTipPopup::OnBackButtonPressed() {
    if (isInitializing) return true;
    ++tipNumber;
    if (!InitializeSkillTip()) Despawn();
    return true;
}

void SkillTipPopup::LateTerminate() {
    VuUIEntityInstance::LateTerminate();
    Hexling::Core::VuEvents::DispatchEvent("resumeCombat");
    // ghostContainer is set only when an icon was lifted, so otherwise nothing is restored. Both
    // references are needed here and may be cleared only afterwards.
    if (auto* container = ghostContainer.Get(); container && skillWidgetRoot.Get()) container->RestoreShowcaseGameObject(skillWidgetRoot.Get(), true, {});
    skillWidgetRoot = nullptr;
    ghostContainer = nullptr;
    if (m_showcase.isRunning()) StopCoroutine(m_showcase);
}

}  // namespace Zeph
