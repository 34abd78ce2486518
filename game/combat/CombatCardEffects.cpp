// The status effects on a battle card: the effects lying on it as skill instances, a cast
// taking effect on it, instant skills resolved on it, effects taken off with their cues, the
// status icons, expiry at the owner's turn's start and end, the re-application marks, damage
// over time, the stealth countdown, and the card's own skill events for a phase. Each acts on
// the battle core's card (a card outside a battle carries no effects).

#include <array>
#include <string>

#include "combat/BattleShell.h"
#include "combat/CombatInstance.h"
#include "combat/CombatServices.h"
#include "combat/SkillInstance.h"
#include "combat/battlecore/BattleTexts.h"
#include "core/base/VuLogger.h"

namespace Zeph {

namespace {
// The re-application marks the core keeps, by its order.
constexpr std::array<Skills, 3> kMarkedSkills = {Skills::Burn, Skills::RandomBurn, Skills::Slime};
}  // namespace

std::vector<SkillInstancePtr> CombatCardInstance::skillsOnMe() const {
    std::vector<SkillInstancePtr> effects;
    if (!m_shell) return effects;
    for (const int cast : m_shell->core().card(m_ref).effects) effects.push_back(m_shell->InstanceOf(cast));
    return effects;
}

std::vector<std::pair<std::string, bool>> CombatCardInstance::skillsToBeReapplied() const {
    std::vector<std::pair<std::string, bool>> marks;
    if (!m_shell) return marks;
    const auto& reapply = m_shell->core().card(m_ref).reapply;
    for (std::size_t i = 0; i < kMarkedSkills.size(); ++i)
        if (reapply[i] >= 0) marks.emplace_back(CombatServices::SkillName(kMarkedSkills[i]), reapply[i] == 1);
    return marks;
}

// The instance's cast in this card's battle (made when the instance stands for none yet); -1
// when the card belongs to no battle on the core, or the instance cannot stand for a cast of
// the card's battle (another battle's, or one its caster cannot cast in): that refusal is logged
// and the instance goes no further.
static int CastIn(BattleShell* shell, SkillInstance& instance) {
    if (!shell) return -1;
    if (instance.coreCast() < 0) shell->Bind(instance);
    if (shell->Owns(instance)) return instance.coreCast();
    Hexling::Core::VuLogger::LogWarningFormat("Combat", "[CombatCardInstance] The skill instance of {0} is not a cast of this card's battle; it is dropped",
                                              std::string(CombatServices::SkillName(instance.cardSkill().skillID)));
    return -1;
}

void CombatCardInstance::AddSkillsCastedOnMe(const SkillInstancePtr& instance, CombatInstance&) {
    if (!instance) return;
    const int cast = CastIn(m_shell, *instance);
    if (cast < 0) return;
    Core()->CastArrivesOn(m_ref, cast);
    Settle();
}

void CombatCardInstance::ActivateInstantSkills(const SkillInstancePtr& instance, CombatInstance&) {
    if (!instance) return;
    const int cast = CastIn(m_shell, *instance);
    if (cast < 0) return;
    Core()->ActivateInstantOn(m_ref, cast);
    Settle();
}

void CombatCardInstance::RemoveSkillsAndFX(const std::vector<SkillInstancePtr>& skillsToRemove, AnimHint hint) {
    if (!m_shell) return;
    std::vector<int> casts;
    for (const SkillInstancePtr& instance : skillsToRemove)
        if (instance && m_shell->Owns(*instance)) casts.push_back(instance->coreCast());
    Core()->TakeEffectsOff(m_ref, casts.data(), static_cast<int>(casts.size()), hint);
    Settle();
}

void CombatCardInstance::AddStatusIcon(const SkillInstance& instance) {
    const auto icon = BattleCore::StatusIconName(instance.skillData());
    if (!icon) return;
    const int amount = instance.intensity();
    NotifyObservers([&](ICardObserver& o) { o.StatusIcon(*icon, amount, true); });
}

void CombatCardInstance::RemoveStatusIcon(const SkillInstance& instance) {
    const auto icon = BattleCore::StatusIconName(instance.skillData());
    if (!icon) return;
    NotifyObservers([&](ICardObserver& o) { o.StatusIcon(*icon, -1, false); });
}

template <typename Step>
void CombatCardInstance::StepInCore(Step&& step) {
    if (BattleCore::Battle* core = Core()) {
        step(*core);
        Settle();
    }
}

void CombatCardInstance::RemoveStartOfTurnSkills(CombatInstance&) {
    StepInCore([this](BattleCore::Battle& core) { core.RemoveStartOfTurnEffectsOf(m_ref); });
}

void CombatCardInstance::RemoveEndOfTurnSkills(CombatInstance&) {
    StepInCore([this](BattleCore::Battle& core) { core.RemoveEndOfTurnEffectsOf(m_ref); });
}

// The battle keeps the marks of the three skills that are renewed ("Burn", "RandomBurn",
// "Slime"); no other name has a mark.
void CombatCardInstance::ReapplySkill(const std::string& skill) {
    BattleCore::Battle* core = Core();
    if (!core) return;
    for (const Skills marked : kMarkedSkills)
        if (skill == CombatServices::SkillName(marked)) core->RenewMark(m_ref, marked);
}

void CombatCardInstance::ReapplyNeedsApplication() {
    if (BattleCore::Battle* core = Core()) core->MarksDue(m_ref);
}

bool CombatCardInstance::TakeDamageOverTime() {
    BattleCore::Battle* core = Core();
    if (!core) return false;
    const bool died = core->DamageOverTimeOf(m_ref);
    Settle();
    return died;
}

void CombatCardInstance::ReduceInvisibilityCounter(CombatInstance&) {
    StepInCore([this](BattleCore::Battle& core) { core.ReduceStealthOf(m_ref); });
}

void CombatCardInstance::ApplyDisenchant(CombatInstance&) {
    StepInCore([this](BattleCore::Battle& core) { core.TakeEffectEntriesOut(m_ref, /*buffsOnly=*/true); });
}

void CombatCardInstance::AddMySkillsCasted(const SkillInstancePtr& instance) {
    if (instance) m_mySkills.push_back(instance);
}

// A skill is cast in its definition's activation phase by a card without sickness, and in every
// phase when that is Setup (a skill without definition: never, its id being none, or Setup).
Generator<CombatEventPtr> CombatCardInstance::CreateSkillEvents(CombatInstance& combat) {
    for (int i = 0; i < 3; ++i) {
        const CardSkill skill = GetCardSkill(i);
        const CombatPhase activation = CombatServices::GetSkillActivation(skill.skillID);
        const bool cast = (skill.skillID != Skills::none && combat.phase() == activation && summoningSickness() < 1) ||
                          activation == CombatPhase::Setup;
        if (!cast) continue;
        auto events = combat.CardSkillCast(skill, *this, i);
        while (events.MoveNext())
            if (CombatEventPtr event = events.Current()) co_yield event;
    }
}

}  // namespace Zeph
