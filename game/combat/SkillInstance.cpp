/*
 * Ties a skill instance to one cast of the battle core, or lets it stand on its own copied values
 * when its caster has no core battle. InitializeFrom fills the fields and then binds;
 * AddSkillToTarget can bind later. From then on m_shell decides where the numbers are read.
 * Modifiers are split the same way, between the cast's entries in the core and m_recorded, so
 * reading and removing must cover both. Dispose shuts the modifier methods off, and the destructor
 * unbinds.
 */
#include "combat/SkillInstance.h"

#include "cards/ParagonInstance.h"
#include "combat/BattleShell.h"
#include "combat/CombatInstance.h"
#include "combat/CombatServices.h"

namespace Zeph {

// The derived class is already gone here, so Unbind must not reach castClass, and shared_from_this
// would throw.
SkillInstance::~SkillInstance() {
    if (m_shell) m_shell->Unbind(*this);
}

void SkillInstance::InitializeFrom(const CardSkill& cardSkill, CombatCardInstance* card, ParagonInstance* paragon) {
    m_cardSkill = cardSkill;
    m_skillData = CombatServices::GetSkillData(cardSkill.skillID);
    m_skillTeam = cardSkill.team.value_or(CardTeam::None);
    m_coolDown = cardSkill.coolDown;
    m_intensity = cardSkill.skillIntesity;
    // Makes a disposed instance usable again.
    m_disposed = false;
    if (card) m_card = card;
    if (paragon) m_paragon = paragon;
    // A caster of a battle on the core: the instance stands for a cast of the core from now on.
    BattleShell* shell = card ? card->battleShell() : paragon ? BattleShell::OfParagon(*paragon) : nullptr;
    // Comes last, so that Bind gets an instance whose definition, numbers and caster are already
    // set.
    if (shell) shell->Bind(*this);
}

void AttackSkill::Initialize(const CardSkill& cardSkill, CombatCardInstance* cardInstance) { InitializeFrom(cardSkill, cardInstance, nullptr); }
void AttackSkill::Initialize(const CardSkill& cardSkill, ParagonInstance* paragonInstance) { InitializeFrom(cardSkill, nullptr, paragonInstance); }
void DefenseSkill::Initialize(const CardSkill& cardSkill, CombatCardInstance* cardInstance) { InitializeFrom(cardSkill, cardInstance, nullptr); }
void DefenseSkill::Initialize(const CardSkill& cardSkill, ParagonInstance* paragonInstance) { InitializeFrom(cardSkill, nullptr, paragonInstance); }
void SpecialSkill::Initialize(const CardSkill& cardSkill, CombatCardInstance* cardInstance) { InitializeFrom(cardSkill, cardInstance, nullptr); }
void SpecialSkill::Initialize(const CardSkill& cardSkill, ParagonInstance* paragonInstance) { InitializeFrom(cardSkill, nullptr, paragonInstance); }

SkillInstancePtr MakeSkillInstance(BattleCore::CastClass cls) {
    switch (cls) {
        case BattleCore::CastClass::Attack: return std::make_shared<AttackSkill>();
        case BattleCore::CastClass::Defense: return std::make_shared<DefenseSkill>();
        case BattleCore::CastClass::Special: break;
    }
    // Stands outside the switch so that each path returns an instance. The caller still has to
    // call Initialize on it.
    return std::make_shared<SpecialSkill>();
}

// Call Remove first if the modifiers are to leave the battle: once m_disposed is set, Remove
// returns at once and the record is gone. The binding to the core's cast is not touched here.
void SkillInstance::Dispose() {
    m_recorded.clear();
    m_skillData = nullptr;
    m_card = nullptr;
    m_paragon = nullptr;
    m_disposed = true;
}

// Once bound, the core's count is the one that runs; m_coolDown keeps the value copied at
// initialization.
int SkillInstance::coolDown() const { return m_shell ? m_shell->core().cast(m_cast).coolDown : m_coolDown; }

int SkillInstance::intensity() const { return m_shell ? m_shell->core().cast(m_cast).intensity : m_intensity; }

// Writes both places, so the copy agrees with the core's cast at this moment.
void SkillInstance::setIntensity(int value) {
    m_intensity = value;
    if (m_shell) m_shell->core().SetCastIntensity(m_cast, value);
}

void SkillInstance::AddTargetModifier(const Pemble::Core::VuTargetedModifier& mod) {
    if (m_disposed) return;
    // A modifier the core counts joins the cast's own entries (and leaves with them).
    if (m_shell && m_shell->AdoptModifier(*this, mod)) return;
    m_recorded.push_back(mod);
}

// The core's entries come before the recorded ones, whatever order they were added in. A disposed
// instance answers with an empty list.
std::vector<Pemble::Core::VuTargetedModifier> SkillInstance::targettedMods() const {
    if (m_disposed) return {};
    std::vector<Pemble::Core::VuTargetedModifier> mods = m_shell ? m_shell->ModifiersOfCast(m_cast) : std::vector<Pemble::Core::VuTargetedModifier>();
    mods.insert(mods.end(), m_recorded.begin(), m_recorded.end());
    return mods;
}

// Each modifier lies in just one of the two places, so both calls are needed to take out the whole
// cast.
void SkillInstance::Remove(CombatInstance& combat) {
    if (m_disposed) return;
    if (m_shell) m_shell->TakeCastOut(m_cast);
    combat.RemoveModifiersFromGroup(m_recorded);
}

std::vector<CombatCardPtr> SkillInstance::AddSkillToTarget(CombatInstance& combat, bool isParagon) {
    BattleShell* shell = combat.coreShell();
    if (!shell) return {};
    if (!m_shell) shell->Bind(*this);
    // m_cast is a place in its own shell's core, so an instance bound to another battle gets no
    // targets. This also covers a Bind that left the instance unbound.
    if (m_shell != shell) return {};
    return shell->TargetsOf(*this, isParagon);
}

// An index of -1 or one past the end gives false, so a caller can ask about both neighbours of a
// card at the row's edge. Health is not looked at.
bool SkillInstance::IsSuitableForCloseOpponent(int cardIndex, const std::vector<CombatCardPtr>& fieldCards) const {
    if (cardIndex < 0 || cardIndex >= static_cast<int>(fieldCards.size())) return false;
    const CombatCardPtr& card = fieldCards[static_cast<std::size_t>(cardIndex)];
    return card && card->invisibilityCounter() < 1;
}

}  // namespace Zeph
