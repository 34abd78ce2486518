/*
 * The first phase change of the battle hooks this object up to the card-landed event; from then on
 * each event passes through OnCardPlayedToField. Conditions that hold for the whole battle are
 * tested first, in TipsAllowed, and then each skill is tested in slot order. ShowTipForSkill
 * updates the two records those tests read, the profile's seen set and the battle's tip count, and
 * spawns the popup.
 */
#include "battle/screens/SkillTipSpawner.h"

#include <cmath>

#include "battle/screens/SkillTipPopup.h"
#include "campaign/CampaignManager.h"
#include "cards/CardInstance.h"
#include "cards/CharacterManager.h"
#include "cards/ui/CardUI.h"
#include "core/events/VuEvents.h"
#include "core/reflection/TypeRegistry.h"
#include "profile/PlayerInfo.h"
#include "rules/tuning/VuStaticVariables.h"
#include "ui/manager/VuUIManager.h"

namespace Zeph {

void SkillTipSpawner::RegisterType() {
    Hexling::Core::RegisterType<SkillTipSpawner>("Zeph.SkillTipSpawner", Hexling::Core::Bases<ICombatObserver>{},
        Hexling::Core::ImportPermissionsAttribute(Hexling::Core::ImportFlags::CreateInstances, {"Zeph.MainCombatBehaviour"}));
}

// The event handler captures this object, so it must be unregistered before the object goes.
SkillTipSpawner::~SkillTipSpawner() { Hexling::Core::VuEvents::RemoveListener(*this); }

// Zero means no tips, and is the answer for a missing campaign, another combat type or a missing
// table. NaN stands for the missing table, so one finite check covers it and a bad value, neither
// of which may be cast to int. A fraction is cut off: 2.9 allows 2 tips.
int SkillTipSpawner::GetMaximumSpawnsForCombat() {
    const auto manager = CampaignManager::Get();
    if (!manager) return 0;
    const char* key = nullptr;
    switch (manager->combatInfo.combatType) {
        case CombatType::PVP: key = "maxSkillTipsPerPVP"; break;
        case CombatType::PVE: key = "maxSkillTipsPerPVE"; break;
        default: return 0;
    }
    const auto table = Pemble::Core::VuStaticVariables::instance();
    const float value = table ? table->GetFloat(key) : std::nanf("");
    return std::isfinite(value) ? static_cast<int>(value) : 0;
}

// Seen tips are stored by base skill, so learning one variant of a skill silences the others.
bool SkillTipSpawner::ShouldShowTipForSkill(const SkillData* skill) {
    if (skill == nullptr || skill->id == Skills::none) return false;
    const Skills base = CharacterManager::GetBaseSkill(skill->id);
    const auto profile = PlayerInfo::Get();
    if (profile && profile->skillTipsSeen.contains(base)) return false;
    return SkillTipPopup::GetSkillTipTranslated(0, base).has_value();
}

void SkillTipSpawner::ShowTipForSkill(Skills skill, Engine::SceneObject* widgetRoot) {
    if (const auto profile = PlayerInfo::Get()) profile->skillTipsSeen.insert(CharacterManager::GetBaseSkill(skill));
    ++tipsSpawnedThisCombat;
    if (const auto ui = Pemble::Unity::UI::VuUIManager::Get()) {
        Hexling::Core::EventParamsInfo arguments;
        // The popup reads these arguments back by the same names and types, so both sides must
        // change together.
        arguments.Set(SkillTipPopup::ARG_SKILL_ID, skill);
        arguments.Set(SkillTipPopup::ARG_SKILL_WIDGET_ROOT, widgetRoot);
        ui->Spawn("ui_skill_tip_popup", arguments);
    }
}

bool SkillTipSpawner::TipsAllowed() const {
    const auto profile = PlayerInfo::Get();
    if (!profile || !profile->IsContentUnlocked(SKILL_TIPS_CONTENT_LOCK, true) || !profile->isSkillTipsEnabled()) return false;
    if (m_controller == nullptr || m_controller->isAutoCompleting()) return false;
    // With a cap of 3, tips are allowed at counts 0, 1 and 2 and refused at 3.
    return tipsSpawnedThisCombat < GetMaximumSpawnsForCombat();
}

void SkillTipSpawner::OnCardPlayedToField(const CardInstance& card, const std::vector<Engine::SceneObject*>& skillWidgetRoots) {
    if (!TipsAllowed()) return;
    for (int slot = 0; slot < card.skillCount(); ++slot) {
        const auto skill = card.GetSkillData(slot);
        if (!ShouldShowTipForSkill(skill.get())) continue;
        const auto index = static_cast<std::size_t>(slot);
        ShowTipForSkill(skill->id, index < skillWidgetRoots.size() ? skillWidgetRoots[index] : nullptr);
        // One tip per card: a second untaught skill on it has to wait for a later card.
        return;
    }
}

Engine::SceneObject* SkillTipSpawner::GetSkillWidgetRoot(const CardUI* cardWidget, int skillIndex) {
    if (cardWidget == nullptr || skillIndex < 0) return nullptr;
    auto* widget = cardWidget->skillWidgetAt(skillIndex);
    return widget ? widget->sceneObject() : nullptr;
}

// Phases change many times in a battle, but the flag lets only the first change register; a second
// listener would handle each landed card twice.
void SkillTipSpawner::OnPhaseChanged(CombatPhase, CombatInstance&) {
    if (hasRegisteredEvents) return;
    hasRegisteredEvents = true;
    Hexling::Core::VuEvents::RegisterEventListener(EVENT_CARD_UI_PLAYED_TO_FIELD, *this, [this](const Hexling::Core::EventParamsInfo& parameters) {
        const CardUI* widget = parameters.GetParameter<CardUI*>("cardUI", nullptr);
        if (widget == nullptr || !widget->instance()) return;
        std::vector<Engine::SceneObject*> roots;
        // Slots without an icon add a null entry, which keeps the position in the list equal to
        // the skill slot.
        for (int slot = 0; slot < widget->instance()->skillCount(); ++slot) roots.push_back(GetSkillWidgetRoot(widget, slot));
        OnCardPlayedToField(*widget->instance(), roots);
    });
}

void SkillTipSpawner::OnCombatDisposed() {
    Hexling::Core::VuEvents::RemoveListener(*this);
    // Cleared together with the listener, so that a later phase change would register again.
    hasRegisteredEvents = false;
}

}  // namespace Zeph
