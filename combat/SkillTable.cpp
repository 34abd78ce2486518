// The branch of every skill inside the cast frame: for a card caster and for a paragon
// caster, when it runs, when it announces, which instance class it uses, whom it targets,
// which modifier kind it writes and how it treats the cooldown.

#include <cmath>

#include "combat/CombatInstance.h"
#include "combat/CombatServices.h"
#include "combat/ModifierKinds.h"
#include "combat/state/BattlePool.h"
#include "core/base/VuLogger.h"

namespace Zeph {

using Hexling::Core::HashedString;
using Hexling::Core::VuLogger;
namespace K = ModifierKinds;

namespace {

// A key with no entry counts as ready, and so does a counter of 0 or below; 1 or more blocks the
// cast.
bool Ready(const CombatCardInstance& caster, const std::string& key) {
    const int* entry = caster.skillCooldown.Find(key);
    return !entry || *entry < 1;
}

void Start(CombatCardInstance& caster, const std::string& key, const CardSkill& skill) {
    caster.skillCooldown[key] = skill.coolDown;
}

bool HasTeam(const CombatCardInstance& card, CardTeam team) { return card.data() && card.data()->team == team; }

}  // namespace

// Builds the event for a buff the caster puts on itself, as Challenge and Teamwork do. The effect
// is not applied here: it waits for PerformSelfBuff, which reads the instance, amount and cue from
// the event, so these three fields must be set on both paths.
CombatEventPtr CombatInstance::MakeSelfBuffEvent(const CardSkill& skill, int skillIndex, const SkillInstancePtr& instance,
                                                 CombatCardInstance& caster, int amount, const char* debugName,
                                                 const char* soundCue) {
    auto event = MakeCastSkillEvent(skill, skillIndex, caster.guid(), {caster.guid()});
    const SkillData* def = instance->skillData;
    CombatEvent* raw = event.get();
    // The cast, the amount and the cue ride on the event: the function holds the battle and
    // the event only, which fits inside std::function.
    event->skillInstance = instance;
    event->amount = amount;
    event->soundCue = soundCue;
    // An unwatched battle gets only a marker for the kind of work and skips building presentation
    // texts and a callback.
    if (!IsWatched()) {
        event->perform = CombatEvent::Perform::SelfBuff;
        return event;
    }
    // The callback holds the event by raw pointer because the event owns this action; an owning
    // pointer would make the two keep each other alive. It may therefore run only while the event
    // and the battle exist.
    event->actionInfo = MakePooled<ActionInfo>(
        def ? PresentationText(def->reactFXName) : std::string(), def ? PresentationText(def->combatActionEvent) : std::string(), true,
        [this, raw]() -> ActionInfoPtr {
            PerformSelfBuff(*raw);
            return nullptr;
        },
        nullptr, debugName);
    return event;
}

// The target is looked up by guid when the effect runs, not when the event is built. A guid that
// no longer resolves ends the call with no modifier and no sound.
void CombatInstance::PerformSelfBuff(CombatEvent& event) {
    if (event.targets.empty()) return;
    CombatCardPtr card = FindTargetWithGuid(event.targets.front());
    if (!card) return;
    const SkillInstancePtr instance = event.skillInstance;  // held while it takes effect
    const auto mod = MakeModifier(K::damage, card->guid(), event.amount);
    AddModifierToGroup(mod);
    // Recording the modifier on the instance is what lets SkillInstance::Remove find it later;
    // without this the bonus would stay in the group.
    instance->AddTargetModifier(mod);
    if (instance->selfCardInstance) instance->selfCardInstance->AddSkillsCastedOnMe(instance, *this);
    PlaySound(event.soundCue);
}

// Runs one card cast as a lazy sequence: code after a co_yield waits until the next event is asked
// for. The skill is taken by value so that it outlives the call, while caster is a plain pointer
// and must stay alive until the sequence ends.
Generator<CombatEventPtr> CombatInstance::CardSkillBranch(CardSkill skill, CombatCardInstance* caster, int skillIndex) {
    std::string key;  // the cast's cooldown key
    // A refused cast ends here without CloseCardCast. Casts that get past this point leave the
    // switch by break, so that the closing call is reached.
    if (!caster || !OpenCardCast(skill, *caster, skillIndex, key)) co_return;
    CombatCardInstance& self = *caster;
    const CardTeam team = skill.team.value_or(CardTeam::None);
    const PlayerTeam side = self.team();
    // These helpers capture by reference, which holds across suspensions because the locals live
    // in the coroutine frame. byKind passes no target along, while one names the single card
    // already picked here.
    auto byKind = [&](SkillInstancePtr instance, const HashedString& kind) {
        return CreateSkillInstance(instance, self, skill, skillIndex, kind);
    };
    auto one = [&](const SkillInstancePtr& instance, const CombatCardPtr& target, const HashedString& kind) {
        return MakeSkillEvent(skill, skillIndex, instance, kind, self.guid(), {target->guid()});
    };

    switch (skill.skillID) {
        case Skills::Bulletproof:
            // A caster that already holds this modifier casts nothing, and the test stands before
            // AnnounceCast so that the cast is not announced either. Pierce follows the same
            // order.
            if (GetModifier(K::bulletProof, self.guid()) > 0) break;
            AnnounceCast(skill, side);
            if (auto e = byKind(MakePooled<SpecialSkill>(), K::bulletProof)) co_yield std::move(e);
            break;
        case Skills::Forcefield:
        case Skills::ForcefieldSelf:
        case Skills::ForcefieldAll:
            AnnounceCast(skill, side);
            if (auto e = byKind(MakePooled<SpecialSkill>(), K::forceField)) co_yield std::move(e);
            break;
        case Skills::Scratch:
        case Skills::ScratchAll:
        case Skills::HealAll:
        case Skills::Smash:
            AnnounceCast(skill, side);
            if (auto e = byKind(MakePooled<DefenseSkill>(), K::health)) co_yield std::move(e);
            break;
        case Skills::Boost: {
            AnnounceCast(skill, side);
            auto instance = MakePooled<AttackSkill>();
            instance->Initialize(skill, caster);
            auto pick = RandomPlayerCard(nullptr, nullptr, false, false, 0, team, nullptr);
            // The pick is tested again for health and summoning sickness, so the cast may be
            // announced and still produce no event.
            if (pick && pick->summoningSickness() <= 0 && pick->health() >= 1) co_yield one(instance, pick, K::damage);
            break;
        }
        case Skills::BoostAll:
            AnnounceCast(skill, side);
            if (auto e = byKind(MakePooled<AttackSkill>(), K::damage)) co_yield std::move(e);
            break;
        case Skills::Freeze: {
            if (!Ready(self, key)) break;
            AnnounceCast(skill, side);
            auto instance = MakePooled<SpecialSkill>();
            instance->Initialize(skill, caster);
            auto pick = RandomOpponentCard(OpponentPick{});
            if (pick) {
                // The cooldown starts only when a target was found, so a miss leaves the skill
                // ready for the next try; Cleanse and Disenchant do the same. It is set before the
                // yield and thus holds even while the event is still waiting to run.
                Start(self, key, skill);
                co_yield one(instance, pick, K::icebeam);
            }
            break;
        }
        case Skills::Heal: {
            AnnounceCast(skill, side);
            auto pick = RandomPlayerCard(nullptr, nullptr, true, false, 99, team, nullptr);
            if (pick) {
                auto instance = MakePooled<DefenseSkill>();
                instance->Initialize(skill, caster);
                co_yield one(instance, pick, K::health);
            }
            break;
        }
        case Skills::Weaken:
        case Skills::WeakenAll:
            AnnounceCast(skill, side);
            if (auto e = byKind(MakePooled<SpecialSkill>(), K::bewitch)) co_yield std::move(e);
            break;
        case Skills::Stealth:
            AnnounceCast(skill, side);
            // The announcement comes first, but a caster already in stealth keeps its present
            // counter and gets no second event.
            if (self.HasStealth(*this)) break;
            // The counter is set while the sequence runs, before the event is handed out. Target
            // choice by closeOpponent and opponentAll passes over cards with a value of 1 or more,
            // so an intensity of 2 hides the caster from them at once.
            self.invisibilityCounter = skill.skillIntesity;
            if (auto e = byKind(MakePooled<SpecialSkill>(), K::invisible)) co_yield std::move(e);
            break;
        case Skills::Leadership: {
            AnnounceCast(skill, side);
            auto instance = MakePooled<AttackSkill>();
            PlayerInstance* current = GetCurrentPlayerInstance();
            // A neighbour qualifies if its index lies in the row, it does not already carry
            // Leadership, and it matches the cast's team when one is given. At lane 0 the lower
            // index is -1 and drops out.
            auto neighbourFits = [&](int index) {
                if (!current || index < 0 || index >= static_cast<int>(current->fieldCards().size())) return false;
                const auto& card = current->fieldCards()[static_cast<std::size_t>(index)];
                if (card->HasSkillOnMe(Skills::Leadership)) return false;
                return !skill.team || HasTeam(*card, *skill.team);
            };
            const int lane = directCard;
            if (neighbourFits(lane - 1))
                if (auto e = byKind(instance, K::damage)) co_yield std::move(e);
            // This test runs only after the runner has come back from the first event, so it sees
            // the row as that event left it.
            if (neighbourFits(lane + 1))
                if (auto e = byKind(instance, K::damage)) co_yield std::move(e);
            break;
        }
        case Skills::Challenge: {
            PlayerInstance* opposing = GetOpposingPlayerInstance();
            const int index = self.directCardNumber;
            CombatCardPtr rival;
            if (opposing && index >= 0 && index < static_cast<int>(opposing->fieldCards().size()))
                rival = opposing->fieldCards()[static_cast<std::size_t>(index)];
            bool yielded = false;
            if (rival && rival->health() >= 1 && rival->attack() > self.attack()) {
                AnnounceCast(skill, side);
                auto instance = MakePooled<AttackSkill>();
                instance->Initialize(skill, caster);
                // The raise is measured from base attack, while the comparison above uses current
                // attack. With rival attack 7, base 3 and intensity 5, the difference of 4 is used
                // in full; with intensity 2 it is cut to 2.
                int attackToAdd = rival->attack() - self.baseAttack();
                if (skill.skillIntesity < attackToAdd) attackToAdd = skill.skillIntesity;
                instance->intensity = attackToAdd;
                yielded = true;
                co_yield MakeSelfBuffEvent(skill, skillIndex, instance, self, attackToAdd, "ChallengeTarget", "Challenge");
            }
            // After an event the flag is set in any case. Without one it is set only when
            // summoning sickness is below 1, so a card still at 1 or more keeps the flag as it
            // was.
            if (yielded) self.hasChallenged = true;
            if (self.summoningSickness() < 1) self.hasChallenged = true;
            break;
        }
        case Skills::Pierce:
            if (GetModifier(K::pierce, self.guid()) > 0) break;
            AnnounceCast(skill, side);
            if (auto e = byKind(MakePooled<SpecialSkill>(), K::pierce)) co_yield std::move(e);
            break;
        case Skills::Burn:
            AnnounceCast(skill, side);
            if (auto e = byKind(MakePooled<SpecialSkill>(), K::scorch)) co_yield std::move(e);
            break;
        case Skills::Silence: {
            // Unlike Freeze, Silence also requires the caster's own summoning sickness to be over.
            if (self.summoningSickness() > 0 || !Ready(self, key)) break;
            AnnounceCast(skill, side);
            auto instance = MakePooled<SpecialSkill>();
            instance->Initialize(skill, caster);
            // All matching cards go into one event: those with summoning sickness of 1 or less
            // that have a castable skill. An empty list ends the cast with the announcement made
            // but no cooldown started.
            TargetList targets;
            if (PlayerInstance* opposing = GetOpposingPlayerInstance())
                for (const auto& card : opposing->fieldCards())
                    if (card->summoningSickness() <= 1 && card->HasCastableSkill()) targets.push_back(card->guid());
            if (targets.empty()) break;
            co_yield MakeSkillEvent(skill, skillIndex, instance, K::silence, self.guid(), std::move(targets));
            // Here the cooldown starts after the yield, so it is written only when the runner
            // comes back for the next event.
            Start(self, key, skill);
            break;
        }
        case Skills::Cleanse: {
            if (!Ready(self, key)) break;
            AnnounceCast(skill, side);
            auto instance = MakePooled<SpecialSkill>();
            instance->Initialize(skill, caster);
            auto pick = RandomPlayerCard(nullptr, nullptr, false, true, 99, team, nullptr);
            if (pick) {
                Start(self, key, skill);
                co_yield one(instance, pick, K::clease);
            }
            break;
        }
        case Skills::Disenchant: {
            if (!Ready(self, key)) break;
            AnnounceCast(skill, side);
            auto instance = MakePooled<SpecialSkill>();
            instance->Initialize(skill, caster);
            auto pick = RandomOpponentCard({.requiresBuff = true, .summoningSickness = 1, .team = team});
            if (pick) {
                Start(self, key, skill);
                co_yield one(instance, pick, K::disenchant);
            }
            break;
        }
        case Skills::DisenchantAll: {
            if (!Ready(self, key)) break;
            AnnounceCast(skill, side);
            co_yield byKind(MakePooled<SpecialSkill>(), K::disenchantAll);
            // The cooldown starts whatever became of the event, once the runner asks for more; no
            // target test comes before it.
            Start(self, key, skill);
            break;
        }
        case Skills::Inspire: {
            AnnounceCast(skill, side);
            auto instance = MakePooled<SpecialSkill>();
            instance->Initialize(skill, caster);
            static const std::vector<Skills> cannotStack{Skills::Inspire};
            static const std::vector<Skills> unstackable{Skills::Rage};
            const HashedString selfGuid = self.guid();
            auto pick = RandomPlayerCard(&cannotStack, &unstackable, false, false, 99, team, &selfGuid);
            if (pick) co_yield one(instance, pick, K::inspire);
            break;
        }
        case Skills::Teamwork: {
            AnnounceCast(skill, side);
            auto instance = MakePooled<AttackSkill>();
            instance->Initialize(skill, caster);
            // Counts teammates in the unbroken run around the caster, then multiplies by
            // intensity. With intensity 2, two new bases to the right and one other to the left,
            // the count is 3 and the bonus 6. A caster without data or team keeps a count of 0 and
            // gets no event.
            int count = 0;
            PlayerInstance* current = GetCurrentPlayerInstance();
            const CardTeam own = self.data() ? self.data()->team : CardTeam::None;
            if (current && own != CardTeam::None) {
                const auto& row = current->fieldCards();
                PooledVector<std::string> seen;  // recycled blocks: one short list per cast
                seen.reserve(8);
                // The caster's own base goes in first, so further copies of the caster add
                // nothing.
                seen.push_back(CombatServices::GetCardBaseID(self.data()->id));
                auto isSeen = [&](const std::string& base) {
                    return std::find(seen.begin(), seen.end(), base) != seen.end();
                };
                for (int i = self.directCardNumber + 1; i < static_cast<int>(row.size()); ++i) {
                    const auto& c = row[static_cast<std::size_t>(i)];
                    const CardTeam t = c->data() ? c->data()->team : CardTeam::None;
                    // A card of another team, or of none, ends the run, and teammates beyond it do
                    // not count. A repeated base below is skipped without ending the run.
                    if (t == CardTeam::None || t != own) break;
                    const std::string base = CombatServices::GetCardBaseID(c->data()->id);
                    if (isSeen(base)) continue;
                    seen.push_back(base);
                    ++count;
                }
                // The walk to the left starts again beside the caster, so a run that ended early
                // on the right does not affect it. Bases met on the right are skipped here.
                for (int i = self.directCardNumber - 1; i >= 0 && i < static_cast<int>(row.size()); --i) {
                    const auto& c = row[static_cast<std::size_t>(i)];
                    const CardTeam t = c->data() ? c->data()->team : CardTeam::None;
                    if (t == CardTeam::None || t != own) break;
                    if (isSeen(CombatServices::GetCardBaseID(c->data()->id))) continue;
                    ++count;
                }
            }
            count *= skill.skillIntesity;
            if (count < 1) break;
            co_yield MakeSelfBuffEvent(skill, skillIndex, instance, self, count, "TeamWorkSkill", "Teamwork");
            break;
        }
        case Skills::Declaw: {
            AnnounceCast(skill, side);
            auto instance = MakePooled<AttackSkill>();
            instance->Initialize(skill, caster);
            auto pick = RandomOpponentCard({.canTargetFrozen = true, .summoningSickness = 1, .attackRequired = 1, .team = team});
            if (pick) {
                // The sign is flipped after Initialize, which would otherwise overwrite it, and
                // before the event is built. An intensity of 3 becomes -3, so the cast lowers
                // attack where Boost raises it with the same modifier kind.
                instance->intensity = -instance->intensity;
                co_yield one(instance, pick, K::damage);
            }
            break;
        }
        case Skills::DeclawAll: {
            AnnounceCast(skill, side);
            auto instance = MakePooled<AttackSkill>();
            instance->Initialize(skill, caster);
            TargetList targets;
            // With isParagon false the phase test in AddSkillToTarget applies, so a cast in the
            // wrong phase gets an empty list and makes no event. Absent entries are dropped
            // because a guid is read from each target.
            for (CombatCardInstance* target : instance->AddSkillToTarget(*this, false))
                if (target) targets.push_back(target->guid());
            if (targets.empty()) break;
            instance->intensity = -instance->intensity;
            co_yield MakeSkillEvent(skill, skillIndex, instance, K::damage, self.guid(), std::move(targets));
            break;
        }
        default:
            // Rage, DoubleAttack, Poison, Slime, Leech, Counterattack, FirstStrike, Adapt,
            // RandomPoison and RandomBurn act elsewhere or not at all.
            break;
    }
    // Reached by every case above, including those that produced no event. If the runner drops the
    // sequence midway, this call does not happen.
    CloseCardCast(skill);
}

// The paragon's counterpart of CardSkillBranch, without announcements, cooldowns or opening and
// closing calls. Each named case yields exactly one entry, which is null when no target was found,
// so the consumer must accept null events. The caster is dereferenced at once and must not be
// null.
Generator<CombatEventPtr> CombatInstance::ParagonSkillBranch(CardSkill skill, ParagonInstance* caster, int skillIndex) {
    ParagonInstance& paragon = *caster;
    const CardTeam team = skill.team.value_or(CardTeam::None);
    auto byKind = [&](SkillInstancePtr instance, const HashedString& kind) {
        return CreateSkillInstance(instance, paragon, skill, skillIndex, kind);
    };
    auto one = [&](const SkillInstancePtr& instance, const CombatCardPtr& target, const HashedString& kind) {
        return MakeSkillEvent(skill, skillIndex, instance, kind, paragon.guid, {target->guid()});
    };
    auto many = [&](const SkillInstancePtr& instance, TargetList targets, const HashedString& kind) {
        return MakeSkillEvent(skill, skillIndex, instance, kind, paragon.guid, std::move(targets));
    };
    PlayerInstance* current = GetCurrentPlayerInstance();
    PlayerInstance* opposing = GetOpposingPlayerInstance();
    const std::size_t opposingCount = opposing ? opposing->fieldCards().size() : 0;

    switch (skill.skillID) {
        case Skills::Bulletproof:
            co_yield byKind(MakePooled<SpecialSkill>(), K::bulletProof);
            break;
        case Skills::Forcefield:
            co_yield byKind(MakePooled<SpecialSkill>(), K::forceField);
            break;
        case Skills::Scratch:
        case Skills::ScratchAll:
        case Skills::HealAll:
            if (CombatServices::DebugEnabled()) VuLogger::Debug("Scratch Opposing Cards: " + std::to_string(opposingCount));
            co_yield byKind(MakePooled<DefenseSkill>(), K::health);
            break;
        case Skills::Boost: {
            auto instance = MakePooled<AttackSkill>();
            instance->Initialize(skill, caster);
            auto pick = RandomPlayerCard(nullptr, nullptr, false, false, 0, team, nullptr);
            CombatEventPtr event;
            // A pick that fails these tests leaves the event null, and the null is yielded all the
            // same.
            if ((pick && pick->summoningSickness() < 1 && pick->health() > 0)) event = one(instance, pick, K::damage);
            co_yield std::move(event);
            break;
        }
        case Skills::BoostAll:
        // For a paragon, Leadership takes the same path as BoostAll, with no neighbour test and no
        // test for Leadership already present.
        case Skills::Leadership:
            if (CombatServices::DebugEnabled()) VuLogger::Debug("Boost/Leadership Own Field Cards: " + std::to_string(current ? current->fieldCards().size() : 0));
            co_yield byKind(MakePooled<AttackSkill>(), K::damage);
            break;
        case Skills::Freeze: {
            auto instance = MakePooled<SpecialSkill>();
            instance->Initialize(skill, caster);
            auto pick = RandomOpponentCard(OpponentPick{});
            CombatEventPtr event;
            if (pick) event = one(instance, pick, K::icebeam);
            co_yield std::move(event);
            break;
        }
        case Skills::Heal: {
            auto pick = RandomPlayerCard(nullptr, nullptr, true, false, 99, team, nullptr);
            CombatEventPtr event;
            if (pick) {
                auto instance = MakePooled<DefenseSkill>();
                instance->Initialize(skill, caster);
                event = one(instance, pick, K::health);
            }
            co_yield std::move(event);
            break;
        }
        case Skills::Weaken:
        case Skills::WeakenAll:
            co_yield byKind(MakePooled<SpecialSkill>(), K::bewitch);
            break;
        case Skills::Stealth:
            co_yield byKind(MakePooled<SpecialSkill>(), K::invisible);
            break;
        case Skills::Burn:
        // RandomBurn, like RandomPoison below, is handled for paragons only; CardSkillBranch lets
        // both fall to its default.
        case Skills::RandomBurn:
            co_yield byKind(MakePooled<SpecialSkill>(), K::scorch);
            break;
        case Skills::RandomPoison:
            co_yield byKind(MakePooled<SpecialSkill>(), K::poison);
            break;
        case Skills::DisenchantAll:
            co_yield byKind(MakePooled<SpecialSkill>(), K::disenchantAll);
            break;
        case Skills::Smash: {
            auto instance = MakePooled<DefenseSkill>();
            instance->Initialize(skill, caster);
            // Chooses the middle card of the hit. Rows of 1 or 2 use index 0, a row of 3 uses
            // index 1, and longer rows draw it with RandomRange. Two cards give targets 0 and 1;
            // three give 1, 0 and 2, the centre first.
            const int n = static_cast<int>(opposingCount);
            int centre = 0;
            if (n >= 4)
                centre = RandomRange(1, n - 1);
            else if (n == 3)
                centre = 1;
            CombatEventPtr event;
            // The count must be tested first: it keeps a null opposing side or an empty row from
            // being read. A centre card below 1 health cancels the whole hit, while its neighbours
            // are added without a health test.
            if (n > 0 && opposing->fieldCards()[static_cast<std::size_t>(centre)]->health() >= 1) {
                const auto& row = opposing->fieldCards();
                TargetList targets{row[static_cast<std::size_t>(centre)]->guid()};
                if (centre - 1 >= 0) targets.push_back(row[static_cast<std::size_t>(centre - 1)]->guid());
                if (centre + 1 < n) targets.push_back(row[static_cast<std::size_t>(centre + 1)]->guid());
                event = many(instance, std::move(targets), K::health);
            }
            co_yield std::move(event);
            break;
        }
        case Skills::Silence: {
            auto instance = MakePooled<SpecialSkill>();
            instance->Initialize(skill, caster);
            // Same target filter as a card's Silence, but with no test of the caster's sickness or
            // cooldown.
            TargetList targets;
            if (opposing)
                for (const auto& card : opposing->fieldCards())
                    if (card->summoningSickness() <= 1 && card->HasCastableSkill()) targets.push_back(card->guid());
            CombatEventPtr event;
            if (!(targets.empty())) event = many(instance, std::move(targets), K::silence);
            co_yield std::move(event);
            break;
        }
        case Skills::Cleanse: {
            auto instance = MakePooled<SpecialSkill>();
            instance->Initialize(skill, caster);
            auto pick = RandomPlayerCard(nullptr, nullptr, false, true, 99, team, nullptr);
            CombatEventPtr event;
            if (pick) event = one(instance, pick, K::clease);
            co_yield std::move(event);
            break;
        }
        case Skills::Disenchant: {
            auto instance = MakePooled<SpecialSkill>();
            instance->Initialize(skill, caster);
            auto pick = RandomOpponentCard({.requiresBuff = true, .summoningSickness = 1, .team = team});
            CombatEventPtr event;
            if (pick) event = one(instance, pick, K::disenchant);
            co_yield std::move(event);
            break;
        }
        case Skills::Inspire: {
            auto instance = MakePooled<SpecialSkill>();
            instance->Initialize(skill, caster);
            static const std::vector<Skills> cannotStack{Skills::Inspire};
            static const std::vector<Skills> unstackable{Skills::Rage};
            const HashedString selfGuid = paragon.guid;
            auto pick = RandomPlayerCard(&cannotStack, &unstackable, false, false, 99, team, &selfGuid);
            CombatEventPtr event;
            if (pick) event = one(instance, pick, K::inspire);
            co_yield std::move(event);
            break;
        }
        case Skills::Declaw: {
            auto instance = MakePooled<AttackSkill>();
            instance->Initialize(skill, caster);
            // Asks for more than the card version: the pick is also made with
            // requireCastableSkills set.
            auto pick = RandomOpponentCard(
                {.canTargetFrozen = true, .summoningSickness = 1, .attackRequired = 1, .team = team, .requireCastableSkills = true});
            CombatEventPtr event;
            if (pick) {
                instance->intensity = -instance->intensity;
                event = one(instance, pick, K::damage);
            }
            co_yield std::move(event);
            break;
        }
        case Skills::DeclawAll: {
            auto instance = MakePooled<AttackSkill>();
            instance->Initialize(skill, caster);
            instance->intensity = -instance->intensity;
            // Takes every card of the opposing row directly, with no test of team, health,
            // invisibility or phase, where the card version goes through AddSkillToTarget.
            TargetList targets;
            if (opposing)
                for (const auto& card : opposing->fieldCards()) targets.push_back(card->guid());
            CombatEventPtr event;
            if (!(targets.empty())) event = many(instance, std::move(targets), K::damage);
            co_yield std::move(event);
            break;
        }
        // Challenge, Pierce, Teamwork, ForcefieldSelf and ForcefieldAll have no paragon case, so
        // such a cast yields nothing at all, not even a null event.
        default:
            break;
    }
}

}  // namespace Zeph
