// The battle's operations between steps, on the battle its core runs: the draws of the side to
// move and of the other side, the burn loop, one frame of the event runner, a lane's events,
// the modifier group, casting (a card's or a paragon's cast, the skill instance and its event,
// the perform step and its retargeting), the random picks and the fields' targeting queries.
//
// Sections: drawing and the running phase; a lane's events; the modifier group; casting;
// picks and queries.

#include <algorithm>
#include <span>

#include "cards/ParagonInstance.h"
#include "combat/BattleShell.h"
#include "combat/CombatInstance.h"
#include "combat/CombatServices.h"
#include "combat/SkillInstance.h"
#include "combat/battlecore/BattleTexts.h"
#include "core/base/VuLogger.h"

namespace Zeph {

using BattleCore::Ref;
using BattleCore::kNoRef;
using Hexling::Core::HashedString;
using Hexling::Core::VuLogger;
using Pemble::Core::VuTargetedModifier;

// --- drawing and the running phase -----------------------------------------------------------------

void CombatInstance::CurrentPlayerDrawCard() {
    // The side pointers are refreshed before they are read, since the turn may have passed to the
    // other side since the last call.
    RefreshPlayers();
    if (!currentPlayer) return;
    if (const CombatCardPtr card = currentPlayer->DrawCardFromDeck()) {
        // The list is copied so that an observer that registers or removes one while being told
        // cannot upset the loop. An observer removed during the loop is still told of this draw,
        // so it must live until the loop ends.
        const auto observers = m_combatObservers;
        for (ICombatObserver* observer : observers) observer->OnPlayerDrewCard(m_turn, *card);
    }
}

void CombatInstance::OpposingPlayerDrawCard() {
    RefreshPlayers();
    if (!opposingPlayer) return;
    if (const CombatCardPtr card = opposingPlayer->DrawCardFromDeck()) {
        const auto observers = m_combatObservers;
        // The team comes from the drawing side itself here, because m_turn names the side to move
        // and not the one that drew.
        for (ICombatObserver* observer : observers) observer->OnPlayerDrewCard(opposingPlayer->playerTeam(), *card);
    }
}

void CombatInstance::CheckForPoisonBurn() {
    // coreShell gives the running shell or, before the first frame, the one holding the deal. With
    // neither, the call does nothing; UpdateCombat follows the same rule.
    if (BattleShell* shell = coreShell()) shell->CheckForBurnLoop();
}

void CombatInstance::UpdateCombat(float deltaTime) {
    if (BattleShell* shell = coreShell()) shell->UpdateCombat(deltaTime);
}

// --- a lane's events --------------------------------------------------------------------------------

Generator<CombatEventPtr> CombatInstance::PerformFieldCardEvents(CombatCardPtr currentPlayerCard, CombatCardPtr opposingPlayerCard,
                                                                 int indexOnField) {
    BattleShell* shell = coreShell();
    // Without a shell or an attacking card the stream is simply empty. The opposing card is not
    // tested, because a lane with nobody opposite still has events.
    if (!shell || !currentPlayerCard) co_return;
    // Both the battle's lane and the core's lane are set before any event is made. As the body is
    // a lazy coroutine, this happens when the first event is asked for, not when the method is
    // called, so starting a second lane's stream before finishing this one would move the lane
    // under it.
    directCard = indexOnField;
    shell->HeardCore().SetLane(indexOnField);
    // The card's own skill events of the phase.
    auto casts = currentPlayerCard->CreateSkillEvents(*this);
    // Each event is handed out before the next is made, so the consumer can run it in between and
    // later casts see its results. The debug line is written only when the consumer comes back for
    // more.
    while (casts.MoveNext()) {
        CombatEventPtr event = casts.Current();
        co_yield event;
        if (CombatServices::DebugEnabled() && std::holds_alternative<Skills>(event->context))
            VuLogger::DebugFormat("Combat", "Card {0} cast skill {1}", currentPlayerCard->data() ? currentPlayerCard->data()->id : std::string(),
                                  CombatServices::SkillName(std::get<Skills>(event->context)));
    }
    // The number of attacks is asked for after the last skill event has been consumed, so what
    // those skills did to the card counts. A result of 2 gives two attack events and 0 gives none;
    // each is built only when asked for, so the second is built after the first was handed out.
    const int attacks = currentPlayerCard->CanCardAttack(*this);
    for (int k = 0; k < attacks; ++k) co_yield shell->LaneAttackEvent(currentPlayerCard, opposingPlayerCard, indexOnField);
}

Generator<CombatEventPtr> CombatInstance::RemoveAnimationsFromCombatEvents(Generator<CombatEventPtr> combatEvents) {
    while (combatEvents.MoveNext()) {
        CombatEventPtr event = combatEvents.Current();
        // The events are shared pointers, so the list is emptied for every holder of the event,
        // not just for this stream's consumer. A null event is passed on as it is.
        if (event) event->animationsDuringExecution.clear();
        co_yield event;
    }
}

// --- the modifier group -------------------------------------------------------------------------------

double CombatInstance::GetModifier(std::string_view modifierType, const HashedString& guid) const {
    const HashedString kind(modifierType);
    const BattleShell* shell = coreShell();
    const double core = shell ? shell->CoreStrength(kind, guid) : 0.0;
    // With no table of this kind among the other modifiers, the core's figure is the whole answer.
    // Otherwise that figure goes in as a flat starting modifier, and the table's modifiers for
    // this target are combined with it, so both stores count once.
    if (!m_otherModifiers.FindTable(kind)) return core;
    const HashedString targets[] = {guid};
    return m_otherModifiers.GetModifierStrength(kind, Pemble::Core::VuModifier::FromFlat(core), targets);
}

// A flat modifier of a kind the rules know, on the battle's cards, counts where the rules read
// it; the rest of a modifier's parts (or the whole of any other) stays in the battle's other table.
void CombatInstance::AddModifierToGroup(const VuTargetedModifier& targetModifier) {
    BattleShell* shell = coreShell();
    // The shell is offered the whole modifier first, and true means it took it all. Only when it
    // refuses is the flat part offered alone, and only for a target that is one of the battle's
    // cards.
    if (shell && shell->AddModifier(targetModifier)) return;
    if (shell && !targetModifier.IsUntargeted() && shell->RefOfGuid(targetModifier.target) != kNoRef &&
        shell->AddModifier(VuTargetedModifier(targetModifier.kind, targetModifier.target,
                                              Pemble::Core::VuModifier::FromFlat(targetModifier.strength.flat), targetModifier.guid,
                                              targetModifier.origin))) {
        // The core now holds the flat part, so it is zeroed in the copy kept here. With a flat
        // strength of 3 plus some other part, the core counts 3 and this table keeps the other
        // part with flat 0; leaving the 3 in would make GetModifier count it twice.
        VuTargetedModifier rest = targetModifier;
        rest.strength.flat = 0;
        m_otherModifiers.AddModifier(rest);
        return;
    }
    m_otherModifiers.AddModifier(targetModifier);
}

void CombatInstance::RemoveModifierFromGroup(const VuTargetedModifier& targetModifer) {
    // Both stores are asked, because a split modifier has its flat part in the core and its rest
    // in the other table under the same GUID. Removing from one alone would leave half of it in
    // force.
    if (BattleShell* shell = coreShell()) shell->RemoveModifier(targetModifer);
    m_otherModifiers.RemoveModifier(targetModifer);
}

void CombatInstance::RemoveModifiersFromGroup(std::vector<VuTargetedModifier>& targetModifer) {
    for (const VuTargetedModifier& modifier : targetModifer) RemoveModifierFromGroup(modifier);
    targetModifer.clear();
}

// --- casting ------------------------------------------------------------------------------------------------

Generator<CombatEventPtr> CombatInstance::CardSkillCast(CardSkill skill, CombatCardInstance& casterCard, int skillIndex) {
    BattleShell* shell = coreShell();
    // The caster is looked up when the first event is asked for, so the card behind the reference
    // must still exist then. A card the shell does not know casts nothing.
    const Ref caster = shell ? shell->RefOf(&casterCard) : kNoRef;
    if (caster == kNoRef) co_return;
    BattleCore::Battle::CardCastSteps steps;
    steps.skill = shell->SlotOf(skill);
    // The card's own slot casts as the card's level holds it (its cast's route chosen there).
    if (skillIndex >= 0 && skillIndex < 3) {
        // The slot's own definition replaces the one built from the argument only if id,
        // intensity, cooldown and team all agree. The hasTeam test is needed because value_or
        // turns a missing team into CardTeam::None, which would otherwise match a slot that names
        // None explicitly. An index outside 0 to 2 skips the comparison, as it would read past the
        // slots.
        const BattleCore::SlotSkill& own = shell->core().card(caster).def->slots[static_cast<std::size_t>(skillIndex)];
        if (own.id == skill.skillID && own.intensity == skill.skillIntesity && own.coolDown == skill.coolDown &&
            own.team == skill.team.value_or(CardTeam::None) && own.hasTeam == skill.team.has_value())
            steps.skill = own;
    }
    steps.caster = caster;
    steps.slot = skillIndex;
    BattleCore::EventRecord record;
    // The steps object carries the cast's progress from call to call, while the record is
    // overwritten each time and so is turned into an event before the next call. Settle follows
    // every core call, including the last one that returns false, so it must also stand after the
    // loop.
    while (shell->HeardCore().NextCardCastEvent(steps, record)) {
        shell->Settle();
        co_yield shell->OutsideEvent(record);
    }
    shell->Settle();
}

Generator<CombatEventPtr> CombatInstance::CardSkillCast(CardSkill skill, ParagonInstance& casterParagon, int skillIndex) {
    BattleShell* shell = coreShell();
    if (!shell) co_return;
    for (const PlayerTeam team : {PlayerTeam::HomeTeam, PlayerTeam::AwayTeam}) {
        // The caster is matched by address against each side's paragon, which also tells the core
        // which side casts. A paragon of neither side yields nothing.
        if (shell->ParagonOf(team) != &casterParagon) continue;
        BattleCore::EventRecord record;
        const bool made = shell->HeardCore().ParagonCastEvent(shell->SlotOf(skill), shell->SideOf(team), skillIndex, record);
        // Settling comes before the test of the result, so it happens whether or not the cast made
        // an event.
        shell->Settle();
        if (made) co_yield shell->OutsideEvent(record);
        co_return;
    }
}

CombatEventPtr CombatInstance::CreateSkillInstance(const SkillInstancePtr& skillInstance, CombatCardInstance& cardInstance,
                                                   const CardSkill& skill, int skillIndex, const HashedString& kind) {
    if (!skillInstance) return nullptr;
    // The instance must know its skill and caster before it is asked for targets. The false passed
    // to AddSkillToTarget marks a card's cast; the paragon overload passes true.
    skillInstance->Initialize(skill, &cardInstance);
    std::vector<HashedString> targets;
    for (const CombatCardPtr& target : skillInstance->AddSkillToTarget(*this, false))
        if (target) targets.push_back(target->guid());
    if (targets.empty()) return nullptr;
    return CreateSkillEvent(skill, skillIndex, skillInstance, kind, cardInstance.guid(), targets);
}

CombatEventPtr CombatInstance::CreateSkillInstance(const SkillInstancePtr& skillInstance, ParagonInstance& paragonInstance,
                                                   const CardSkill& skill, int skillIndex, const HashedString& kind) {
    if (!skillInstance) return nullptr;
    skillInstance->Initialize(skill, &paragonInstance);
    const auto found = skillInstance->AddSkillToTarget(*this, true);
    // This is logged only when the list itself is empty. A list holding nothing but null cards
    // also ends in no event, but without the message.
    if (found.empty()) VuLogger::Debug("No Targets for Team Skill");
    std::vector<HashedString> targets;
    for (const CombatCardPtr& target : found)
        if (target) targets.push_back(target->guid());
    if (targets.empty()) return nullptr;
    return CreateSkillEvent(skill, skillIndex, skillInstance, kind, paragonInstance.guid(), targets);
}

CombatEventPtr CombatInstance::CreateSkillEvent(const CardSkill& skill, int skillIndex, const SkillInstancePtr& skillInstance,
                                                const HashedString& kind, const HashedString& caster,
                                                const std::vector<HashedString>& targets) {
    auto event = std::make_shared<CombatEvent>();
    event->kind = CombatEvent::Kind::Skill;
    event->caster = caster;
    for (const HashedString& target : targets) event->targets.push_back(target);
    event->context = skill.skillID;
    event->context2 = skillIndex;
    event->skillTeam = skill.team.value_or(CardTeam::None);
    const SkillData* def = skillInstance ? skillInstance->skillData() : CombatServices::GetSkillData(skill.skillID);
    // The event owns its action info, which owns the lambda below. A shared pointer captured there
    // would make a cycle and the event would never be freed, hence the weak one.
    std::weak_ptr<CombatEvent> weak = event;
    event->actionInfo = std::make_shared<ActionInfo>(
        def ? def->reactFXName : std::string(), def ? def->combatActionEvent : std::string(), true,
        [this, weak, skillInstance, kind]() -> ActionInfoPtr {
            // The targets are read from the event when the action runs, not captured here, so
            // changes made by the retarget step take effect. The lambda also uses the battle
            // itself, so it must not run after the battle is destroyed.
            if (const CombatEventPtr e = weak.lock()) PerformSkillAction(*e, skillInstance, kind);
            return nullptr;
        },
        [this, skill, caster](CombatEvent& e) {
            // A target that fell is chosen again among the opposing cards, dropped, or kept, by
            // the skill's target kind; a fallen caster's targets all stay.
            if (!isTargetAlive(caster)) return;
            const SkillTarget target = CombatServices::GetSkillTarget(skill.skillID);
            // The index moves on only when an entry is kept or replaced. With targets A, B, C and
            // B fallen, erasing B at index 1 brings C to index 1, where the next pass checks it;
            // advancing after an erase would skip C.
            for (std::size_t i = 0; i < e.targets.size();) {
                if (isTargetAlive(e.targets[i])) {
                    ++i;
                } else if (target == SkillTarget::opponent) {
                    PlayerInstance* other = GetOpposingPlayerInstance();
                    const CombatCardPtr pick = other ? other->GetRandomFieldCard(skill.team.value_or(CardTeam::None), false) : nullptr;
                    if (pick) {
                        // The replacement takes the fallen target's place and is not checked
                        // again. It is not compared with the other entries, so a card may be
                        // listed more than once.
                        e.targets[i++] = pick->guid();
                    } else {
                        e.targets.erase(e.targets.begin() + static_cast<std::ptrdiff_t>(i));
                    }
                } else if (target == SkillTarget::closeOpponent || target == SkillTarget::opponentAll) {
                    e.targets.erase(e.targets.begin() + static_cast<std::ptrdiff_t>(i));
                } else {
                    ++i;
                }
            }
        },
        "PerformSkillAction");
    return event;
}

void CombatInstance::PerformSkillAction(CombatEvent& combatEvent, const SkillInstancePtr& skillInstance, const HashedString& kind) {
    if (!skillInstance) return;
    // The parameter refers to the pointer held by the event's action. This copy keeps the instance
    // alive even if an effect releases that event.
    const SkillInstancePtr instance = skillInstance;  // held while it takes effect
    const Skills skill = instance->skillData() ? instance->skillData()->id : instance->cardSkill().skillID;
    const bool shieldFamily = skill == Skills::Forcefield || skill == Skills::ForcefieldSelf || skill == Skills::ForcefieldAll;
    // The loop runs over a copy, so an effect that changes the event's targets does not disturb
    // it. A GUID listed twice is served twice, and one no longer found is passed over.
    for (const HashedString& guid : std::vector<HashedString>(combatEvent.targets.begin(), combatEvent.targets.end())) {
        const CombatCardPtr card = FindTargetWithGuid(guid);
        if (!card) continue;
        if (!shieldFamily) {
            // The same modifier goes to the group and to the instance, so the instance has a
            // record of what it added. It is in place before the card receives the skill.
            const VuTargetedModifier mod(kind, card->guid(), Pemble::Core::VuModifier::FromFlat(instance->intensity()));
            AddModifierToGroup(mod);
            instance->AddTargetModifier(mod);
        }
        card->AddSkillsCastedOnMe(instance, *this);
        const bool audible = (instance->selfCardInstance() && instance->selfCardInstance()->summoningSickness() < 1) ||
                             instance->selfParagonInstance();
        if (audible && !isBattleSkipped && instance->skillData()) PlaySound(instance->skillData()->sfxPrimary);
    }
}

// --- picks and queries ---------------------------------------------------------------------------------

namespace {
// Skills as bits (the skills' values are below 64).
std::uint64_t SkillBits(const std::vector<Skills>& skills) {
    // Each skill sets the bit of its value, so values 3 and 5 give 8 + 32 = 40 and a repeat
    // changes nothing. Values of 64 or more are left out, because shifting a 64-bit number that
    // far is undefined.
    std::uint64_t bits = 0;
    for (const Skills s : skills)
        if (static_cast<unsigned>(s) < 64) bits |= std::uint64_t{1} << static_cast<unsigned>(s);
    return bits;
}
}  // namespace

CombatCardPtr CombatInstance::RandomOpponentCard(const OpponentPick& pick) {
    BattleShell* shell = coreShell();
    if (!shell) return nullptr;
    // Cards to pass by become bits numbered by their refs, so a card with ref 5 sets the bit worth
    // 32. Null pointers in the core's answer never reach the caller as refs: kNoRef becomes a null
    // card below.
    std::uint64_t unusable = 0;
    if (pick.unuseableCards)
        for (const CombatCardPtr& card : *pick.unuseableCards)
            if (const Ref ref = shell->RefOf(card.get()); ref < BattleCore::kMaxCards) unusable |= std::uint64_t{1} << ref;
    const BattleCore::OpponentPickFilter filter{.requiresBuff = pick.requiresBuff,
                                                .canTargetFrozen = pick.canTargetFrozen,
                                                .requireCastable = pick.requireCastableSkills,
                                                .sickness = pick.summoningSickness,
                                                .attackRequired = pick.attackRequired};
    const Ref card = shell->HeardCore().PickOpponentCard(filter, pick.team, pick.isParagonSkill, unusable);
    return card == kNoRef ? nullptr : shell->CardPtrOf(card);
}

CombatCardPtr CombatInstance::RandomPlayerCard(const PlayerPick& pick) {
    BattleShell* shell = coreShell();
    if (!shell) return nullptr;
    const BattleCore::PlayerPickFilter filter{.requireDamaged = pick.requireDamaged,
                                              .requireDebuff = pick.requireDebuff,
                                              .sickness = pick.summoningSickness};
    // With no GUID given, kNoRef stands for nobody, so no card is left out on that account.
    const Ref self = pick.selfGUID ? shell->RefOfGuid(*pick.selfGUID) : kNoRef;
    const Ref card = shell->HeardCore().PickOwnCard(filter, SkillBits(pick.skillsOnMeCannotStack), SkillBits(pick.unstackablePassiveSkills),
                                                    pick.team, self);
    return card == kNoRef ? nullptr : shell->CardPtrOf(card);
}

std::vector<HashedString> CombatInstance::ListOfStealthedCards(const std::vector<CombatCardPtr>& fieldCard) const {
    std::vector<HashedString> stealthed;
    for (const CombatCardPtr& card : fieldCard)
        if (card && card->HasStealth(const_cast<CombatInstance&>(*this))) stealthed.push_back(card->guid());
    return stealthed;
}

bool CombatInstance::isCurrentPlayerFieldTargettable(CardTeam team, int summoningSickness, bool isFrozen) const {
    const PlayerInstance* side = GetCurrentPlayerInstance();
    if (!side) return false;
    auto& self = const_cast<CombatInstance&>(*this);
    return std::any_of(side->fieldCards().begin(), side->fieldCards().end(), [&](const CombatCardPtr& c) {
        // A summoningSickness of 0 means no limit, while 1 accepts cards at 1 or below. Here
        // isFrozen set to true demands a frozen card, the reverse of
        // isOpposingPlayerFieldFrozenTargettable. The invisibility counter plays no part on the
        // side's own field.
        return c->health() >= 1 && (team == CardTeam::None || (c->data() && c->data()->team == team)) &&
               (summoningSickness == 0 || c->summoningSickness() <= summoningSickness) && (!isFrozen || c->IsFrozen(self));
    });
}

bool CombatInstance::opposingCardsHasBuffs() const {
    const PlayerInstance* side = GetOpposingPlayerInstance();
    if (!side) return false;
    auto& self = const_cast<CombatInstance&>(*this);
    return std::any_of(side->fieldCards().begin(), side->fieldCards().end(),
                       [&](const CombatCardPtr& c) { return c->health() >= 1 && c->HasBuffs(self) && c->invisibilityCounter() < 1; });
}

bool CombatInstance::opposingCardsHasHealth() const {
    const PlayerInstance* side = GetOpposingPlayerInstance();
    if (!side) return false;
    return std::any_of(side->fieldCards().begin(), side->fieldCards().end(),
                       [](const CombatCardPtr& c) { return c->health() >= 1 && c->invisibilityCounter() < 1; });
}

bool CombatInstance::isOpposingPlayerFieldSummoningSicknessTargettable(int summoningSickness) const {
    const PlayerInstance* side = GetOpposingPlayerInstance();
    if (!side) return false;
    return std::any_of(side->fieldCards().begin(), side->fieldCards().end(), [&](const CombatCardPtr& c) {
        return c->health() >= 1 && c->invisibilityCounter() < 1 && (summoningSickness == 0 || c->summoningSickness() <= summoningSickness);
    });
}

bool CombatInstance::isOpposingPlayerFieldFrozenTargettable(bool isFrozen) const {
    const PlayerInstance* side = GetOpposingPlayerInstance();
    if (!side) return false;
    auto& self = const_cast<CombatInstance&>(*this);
    return std::any_of(side->fieldCards().begin(), side->fieldCards().end(), [&](const CombatCardPtr& c) {
        // True for isFrozen means frozen cards do not count; false means frozen or not makes no
        // difference. A card with an invisibility counter of 1 or more never counts, as in the
        // other opposing-field queries.
        return c->health() >= 1 && c->invisibilityCounter() < 1 && (!isFrozen || !c->IsFrozen(self));
    });
}

}  // namespace Zeph
