// Skill casting and targeting: the frame common to every skill (checks, cooldown key, lane,
// closing stealth countdown), building and performing skill events, re-choosing dead
// targets, the random target picks, lookup by guid and the targeting queries. The per-skill
// branches are in SkillTable.cpp.

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "combat/CombatInstance.h"
#include "combat/CombatServices.h"
#include "combat/ModifierKinds.h"
#include "combat/state/BattlePool.h"
#include "core/base/VuLogger.h"

namespace Zeph {

using Hexling::Core::HashedString;
using Hexling::Core::VuLogger;

namespace {
// A cast's cooldown key: the skill's name and the slot index ("Heal1"). Made once per skill
// and slot on this thread: every cast of a battle asks for one.
std::string CooldownKey(Skills skill, int skillIndex) {
    // Slots 0 to 2 are cached. Any other slot, and any skill number below zero or above 4096, gets
    // its key built afresh, so an odd value can neither index outside the table nor make it grow
    // without bound.
    constexpr int kSlots = 3;
    const auto number = static_cast<std::size_t>(skill);
    if (skillIndex < 0 || skillIndex >= kSlots || static_cast<int>(skill) < 0 || number > 4096)
        return std::string(CombatServices::SkillName(skill)) + std::to_string(skillIndex);
    // One table per thread, so no lock is needed. The rows are indexed by skill number: skill 7 in
    // slot 1 grows the table to at least 8 rows and fills keys[7][1].
    thread_local std::vector<std::array<std::string, kSlots>> keys;
    if (number >= keys.size()) keys.resize(number + 1);
    std::string& key = keys[number][static_cast<std::size_t>(skillIndex)];
    // An empty string marks a key not made yet. The caller gets a copy, so a later resize that
    // moves the rows cannot leave it with a dangling reference.
    if (key.empty()) key = std::string(CombatServices::SkillName(skill)) + std::to_string(skillIndex);
    return key;
}

// The targets on the opposing side. CloseCardCast uses this to decide whether a cast counts down
// the opposing row's invisibility.
bool IsOffensive(SkillTarget target) {
    return target == SkillTarget::opponent || target == SkillTarget::directOpponent ||
           target == SkillTarget::closeOpponent || target == SkillTarget::opponentAll;
}
}  // namespace

// A card's cast is one stream: the skill's branch opens and closes with the frame below, so
// its events pass up no extra stream.
Generator<CombatEventPtr> CombatInstance::CardSkillCast(CardSkill skill, CombatCardInstance* caster, int skillIndex) {
    return CardSkillBranch(std::move(skill), caster, skillIndex);
}

// Returns false when the cast may not go on. The refusal comes before any write, so a silenced or
// frozen caster, or the skill none, leaves key, the cooldowns and directCard as they were.
bool CombatInstance::OpenCardCast(const CardSkill& skill, CombatCardInstance& caster, int skillIndex, std::string& key) {
    const double silence = GetModifier(ModifierKinds::silence, caster.guid());
    const double frost = GetModifier(ModifierKinds::icebeam, caster.guid());
    if (silence > 0 || frost > 0 || skill.skillID == Skills::none) return false;
    key = CooldownKey(skill.skillID, skillIndex);
    // The entry is added at 0 only when missing, so a cooldown already running is not reset. A
    // skill with a cooldown below 1 gets no entry here.
    if (skill.coolDown >= 1 && !caster.skillCooldown.Contains(key)) caster.skillCooldown[key] = 0;
    if (PlayerInstance* current = GetCurrentPlayerInstance()) {
        const auto& row = current->fieldCards();
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (row[i].get() == &caster) {  // identities are unique: the same card
                // The caster's position in the current player's row. It is an index, so it holds
                // only while that row keeps its order.
                directCard = static_cast<int>(i);
                break;
            }
        }
    }
    return true;
}

void CombatInstance::CloseCardCast(const CardSkill& skill) {
    // Casts aimed at the caster's own side leave the opposing row's invisibility counters alone.
    if (IsOffensive(CombatServices::GetSkillTarget(skill.skillID))) {
        if (PlayerInstance* opposing = GetOpposingPlayerInstance()) {
            // A copy (in recycled blocks): the walk must not see the row change under it.
            const PooledVector<CombatCardPtr> row(opposing->fieldCards().begin(), opposing->fieldCards().end());
            for (const auto& card : row) card->ReduceInvisibilityCounter(*this);
        }
    }
}

// Passes on at most the first event of the paragon's branch: MoveNext runs once, so whatever the
// branch has after its first yield is not reached. A null caster gives an empty stream. The skill
// is a by-value parameter and so stays alive in this coroutine while the branch runs.
Generator<CombatEventPtr> CombatInstance::CardSkillCast(CardSkill skill, ParagonInstance* caster, int skillIndex) {
    if (!caster) co_return;
    auto branch = ParagonSkillBranch(skill, caster, skillIndex);
    if (branch.MoveNext()) co_yield std::move(branch.Current());
}

void CombatInstance::AnnounceCast(const CardSkill& skill, PlayerTeam team) const {
    static const CombatServices::EventName castSkill(CARD_COMBAT_CAST_SKILL);
    CombatServices::DispatchNamed(
        castSkill,
        {{"skillID", CombatServices::NamedValue::Kind::Skill, double(int(skill.skillID)), {}},
         {"skillIntensity", CombatServices::NamedValue::Kind::Int, double(skill.skillIntesity), {}},
         {"skillCooldown", CombatServices::NamedValue::Kind::Int, double(skill.coolDown), {}},
         {"playerTeam", CombatServices::NamedValue::Kind::Side, double(int(team)), {}}});
}

// Builds a card's skill event in a fixed order: the instance is first bound to skill and caster,
// then asked for its targets. The event carries guids instead of card pointers, so each target is
// looked up again when the event is performed and may have died or left by then.
CombatEventPtr CombatInstance::CreateSkillInstance(const SkillInstancePtr& instance, CombatCardInstance& card,
                                                   const CardSkill& skill, int skillIndex, const HashedString& kind) {
    instance->Initialize(skill, &card);
    const auto targets = instance->AddSkillToTarget(*this, false);
    TargetList guids;
    guids.reserve(targets.size());
    for (CombatCardInstance* target : targets)
        if (target) guids.push_back(target->guid());
    // No usable target means no event. Callers must expect null, which also comes back when the
    // target list held nothing but null entries.
    if (guids.empty()) return nullptr;
    return MakeSkillEvent(skill, skillIndex, instance, kind, card.guid(), std::move(guids));
}

// The paragon form of the method above. It passes true to AddSkillToTarget where the card form
// passes false, and the event's caster is the paragon's guid.
CombatEventPtr CombatInstance::CreateSkillInstance(const SkillInstancePtr& instance, ParagonInstance& paragon,
                                                   const CardSkill& skill, int skillIndex, const HashedString& kind) {
    instance->Initialize(skill, &paragon);
    const auto targets = instance->AddSkillToTarget(*this, true);
    if (targets.empty() && CombatServices::DebugEnabled()) VuLogger::Debug("No Targets for Team Skill");
    TargetList guids;
    guids.reserve(targets.size());
    for (CombatCardInstance* target : targets)
        if (target) guids.push_back(target->guid());
    if (guids.empty()) return nullptr;
    return MakeSkillEvent(skill, skillIndex, instance, kind, paragon.guid, std::move(guids));
}

// The part shared by the watched event and the plain record: kind, caster, targets, and the skill
// and slot in context and context2. Both forms start here, so they agree on these fields.
CombatEventPtr CombatInstance::MakeCastSkillEvent(const CardSkill& skill, int skillIndex, const HashedString& caster,
                                                  TargetList targets) {
    auto event = MakePooled<CombatEvent>();
    event->kind = CombatEvent::Kind::Skill;
    event->caster = caster;
    event->targets = std::move(targets);
    event->context = skill.skillID;
    event->context2 = skillIndex;
    return event;
}

// The form for a watched battle: performing and retargeting are hung on the event as callbacks,
// along with the effect and action names for the presentation.
CombatEventPtr CombatInstance::CreateSkillEvent(const CardSkill& skill, int skillIndex, const SkillInstancePtr& instance,
                                                const HashedString& kind, const HashedString& caster,
                                                TargetList targets) {
    auto event = MakeCastSkillEvent(skill, skillIndex, caster, std::move(targets));
    const SkillData* def = instance->skillData;
    // The callback is stored inside the event's own action info, so it takes a plain pointer and
    // does not own the event. It may run only while someone else keeps the event alive.
    CombatEvent* raw = event.get();
    event->skillInstance = instance;
    event->modifierKind = kind;
    // Copied out because the callbacks run after this call has returned, when the skill reference
    // may no longer be valid. A skill without a team becomes None.
    const Skills skillID = skill.skillID;
    const CardTeam skillTeam = skill.team.value_or(CardTeam::None);
    event->actionInfo = MakePooled<ActionInfo>(
        def ? PresentationText(def->reactFXName) : std::string(), def ? PresentationText(def->combatActionEvent) : std::string(), true,
        [this, raw]() -> ActionInfoPtr {
            const SkillInstancePtr cast = raw->skillInstance;  // held while it takes effect
            PerformSkillAction(*raw, cast, raw->modifierKind);  // the runner holds the event
            return nullptr;
        },
        [this, skillID, skillTeam](CombatEvent& e) { RetargetSkillEvent(e, skillID, skillTeam); },
        "PerformSkillAction");
    return event;
}

// The one place that chooses between the two forms. A new field that performing or retargeting
// needs has to be set on both paths.
CombatEventPtr CombatInstance::MakeSkillEvent(const CardSkill& skill, int skillIndex, const SkillInstancePtr& instance,
                                              const HashedString& kind, const HashedString& caster, TargetList targets) {
    if (IsWatched()) return CreateSkillEvent(skill, skillIndex, instance, kind, caster, std::move(targets));
    return CreateSkillRecord(skill, skillIndex, instance, kind, caster, std::move(targets));
}

// The form for an unwatched battle: it makes no callbacks or action info. What the callbacks would
// capture is kept as plain fields, and perform names the action to run.
CombatEventPtr CombatInstance::CreateSkillRecord(const CardSkill& skill, int skillIndex, const SkillInstancePtr& instance,
                                                 const HashedString& kind, const HashedString& caster, TargetList targets) {
    auto event = MakeCastSkillEvent(skill, skillIndex, caster, std::move(targets));
    event->skillInstance = instance;
    event->modifierKind = kind;
    event->skillTeam = skill.team.value_or(CardTeam::None);
    event->perform = CombatEvent::Perform::SkillAction;
    return event;
}

// Goes over the targets just before they matter and deals with those that have died. A living
// target is kept, and once the caster itself is dead the whole list stays as it is.
void CombatInstance::RetargetSkillEvent(CombatEvent& e, Skills skillID, CardTeam skillTeam) {
    auto& list = e.targets;
    // The index moves on only when an entry stays or is replaced, since erasing shifts the next
    // entry into the same place. With opponentAll and targets A dead, B alive, C dead: A is
    // erased, B now sits at 0 and is kept, C is erased at 1, leaving B.
    for (std::size_t i = 0; i < list.size();) {
        if (isTargetAlive(list[i]) || !isTargetAlive(e.caster)) {
            ++i;
            continue;
        }
        const SkillTarget target = CombatServices::GetSkillTarget(skillID);
        if (target == SkillTarget::opponent) {
            PlayerInstance* opposing = GetOpposingPlayerInstance();
            // A single-target skill looks for another opposing card of the skill's team. With no
            // opposing side or no card to pick, the entry is dropped, which can leave the event
            // without targets.
            CombatCardPtr pick = opposing ? opposing->GetRandomFieldCard(skillTeam, false) : nullptr;
            if (pick) {
                list[i] = pick->guid();
                ++i;
            } else {
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            }
        } else if (target == SkillTarget::closeOpponent || target == SkillTarget::opponentAll) {
            // Skills that hit several cards lose the dead one and get no substitute.
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            // Other targets, directOpponent among them, keep the dead entry. PerformSkillAction
            // skips it if the card has left both rows.
            ++i;
        }
    }
}

// Applies the skill to each target: a modifier of its own per card, a note on the card that the
// skill was cast on it, and the sound.
void CombatInstance::PerformSkillAction(CombatEvent& combatEvent, const SkillInstancePtr& instance,
                                        const HashedString& kind) {
    const Skills skill = instance->skillId();
    // The forcefield skills add no modifier here, but their targets still get the
    // AddSkillsCastedOnMe call below.
    const bool forcefield = skill == Skills::Forcefield || skill == Skills::ForcefieldSelf || skill == Skills::ForcefieldAll;
    // Indexed walk: the targets do not change while the event is performed.
    for (std::size_t i = 0; i < combatEvent.targets.size(); ++i) {
        CombatCardPtr card = FindTargetWithGuid(combatEvent.targets[i]);
        if (!card) continue;
        if (!forcefield) {
            auto mod = MakeModifier(kind, card->guid(), instance->intensity);
            // The group must get the modifier before the next line moves the pointer away. The
            // instance keeps it too, so the modifiers it made can be reached from it later.
            AddModifierToGroup(mod);
            instance->targettedMods.push_back(std::move(mod));
        }
        card->AddSkillsCastedOnMe(instance, *this);
        // A casting card is heard only when its summoning sickness is below 1, while a paragon
        // always qualifies. The sound plays once per target found, and not at all in a skipped
        // battle.
        const bool audible = (instance->selfCardInstance && instance->selfCardInstance->summoningSickness() < 1) ||
                             instance->selfParagonInstance;
        if (audible && !isBattleSkipped && instance->skillData) PlaySound(instance->skillData->sfxPrimary);
    }
}

// --- random picks and lookups ------------------------------------------------------------------

template <typename Eligible>
CombatCardPtr CombatInstance::CircularPick(const std::vector<CombatCardPtr>& row, const Eligible& eligible) {
    // Draws one random start and walks the row as a ring, taking the first eligible card. With 4
    // cards and start 3 the order is 3, 0, 1, 2, so every card is tried once before null is
    // returned. Cards after ineligible ones come up more often: if only 0 and 1 are eligible,
    // starts 2, 3 and 0 all give card 0. An empty row draws no random number.
    const int n = static_cast<int>(row.size());
    if (n == 0) return nullptr;
    const int start = RandomRange(0, n);
    for (int step = 0; step < n; ++step) {
        const auto& card = row[static_cast<std::size_t>((start + step) % n)];
        if (card && eligible(*card)) return card;
    }
    return nullptr;
}

CombatCardPtr CombatInstance::RandomOpponentCard(const OpponentPick& pick) {
    return RandomOpponentCard(pick.requiresBuff, pick.canTargetFrozen, pick.summoningSickness, pick.attackRequired, pick.team,
                              pick.requireCastableSkills, pick.isParagonSkill, pick.unuseableCards);
}

// A card must pass every test below. Invisible cards are passed over unless a paragon is casting.
CombatCardPtr CombatInstance::RandomOpponentCard(bool requiresBuff, bool canTargetFrozen, int summoningSickness,
                                                 int attackRequired, CardTeam team, bool requireCastableSkills,
                                                 bool isParagonSkill, const std::vector<CombatCardPtr>* unuseableCards) {
    PlayerInstance* opposing = GetOpposingPlayerInstance();
    if (!opposing) return nullptr;
    return CircularPick(opposing->fieldCards(), [&](const CombatCardInstance& c) {
        if (!(c.invisibilityCounter < 1 || isParagonSkill)) return false;
        // The sickness argument is an upper limit, and 0 is a real limit here: a card with
        // sickness 1 is refused. The field query further down reads 0 as no limit.
        if (c.health() < 1 || c.summoningSickness() > summoningSickness) return false;
        if (!canTargetFrozen && c.IsFrozen(*this)) return false;
        // None accepts any team. Once a team is asked for, a card without data is refused.
        if (team != CardTeam::None && !(c.data() && c.data()->team == team)) return false;
        if (requiresBuff && !c.HasBuffs(*this)) return false;
        if (c.attack() < attackRequired) return false;
        if (requireCastableSkills && (!c.HasSkill() || GetModifier(ModifierKinds::silence, c.guid()) > 0)) return false;
        // Excluded cards are matched by object, not by guid or card id. A null list excludes
        // nothing.
        if (unuseableCards)
            for (const auto& u : *unuseableCards)
                if (u.get() == &c) return false;
        return true;
    });
}

// The pick from the current player's own row. Null pointers and false flags switch their tests
// off. Unlike the opponent pick it does not look at invisibility or frost.
CombatCardPtr CombatInstance::RandomPlayerCard(const std::vector<Skills>* skillsOnMeCannotStack,
                                               const std::vector<Skills>* unstackablePassiveSkills, bool requireDamaged,
                                               bool requireDebuff, int summoningSickness, CardTeam team,
                                               const HashedString* selfGUID) {
    PlayerInstance* current = GetCurrentPlayerInstance();
    if (!current) return nullptr;
    return CircularPick(current->fieldCards(), [&](const CombatCardInstance& c) {
        if (c.health() < 1) return false;
        if (team != CardTeam::None && !(c.data() && c.data()->team == team)) return false;
        if (c.summoningSickness() > summoningSickness) return false;
        if (requireDebuff && !c.hasDebuff()) return false;
        if (skillsOnMeCannotStack && c.HasSkillOnMe(*skillsOnMeCannotStack)) return false;
        if (unstackablePassiveSkills && c.HasAnyOfTheseSkills(*unstackablePassiveSkills)) return false;
        if (requireDamaged && !(c.health() < c.maxHealth())) return false;
        // Lets a caster leave itself out of the pick.
        if (selfGUID && *selfGUID == c.guid()) return false;
        return true;
    });
}

namespace {
// The last card of the row with the identity, or none.
const CombatCardPtr* LastWithGuid(const PlayerInstance* side, const HashedString& cardGuid) {
    // The result points at the row's own element, so it is good only until the row changes. The
    // callers below turn it into a card pointer at once.
    if (!side) return nullptr;
    const auto& row = side->fieldCards();
    for (auto it = row.rbegin(); it != row.rend(); ++it)
        if ((*it)->guid() == cardGuid) return &*it;
    return nullptr;
}
}  // namespace

// The opposing row is searched first and the current player's row only if that finds nothing. A
// card with no health left is still found while it stands in a row.
CombatCardPtr CombatInstance::FindTargetWithGuid(const HashedString& cardGuid) const {
    const CombatCardPtr* found = LastWithGuid(GetOpposingPlayerInstance(), cardGuid);
    if (!found) found = LastWithGuid(GetCurrentPlayerInstance(), cardGuid);
    return found ? *found : nullptr;
}

// The same search, but the plain pointer it returns does not keep the card alive. Use it for a
// short look, as isTargetAlive does.
CombatCardInstance* CombatInstance::FindCardWithGuid(const HashedString& cardGuid) const {
    const CombatCardPtr* found = LastWithGuid(GetOpposingPlayerInstance(), cardGuid);
    if (!found) found = LastWithGuid(GetCurrentPlayerInstance(), cardGuid);
    return found ? found->get() : nullptr;
}

// A guid found in neither row counts as not alive, just like a card with health below 1.
bool CombatInstance::isTargetAlive(const HashedString& target) const {
    const CombatCardInstance* card = FindCardWithGuid(target);
    return card && card->health() >= 1;
}

void CombatInstance::ForceCardToTopDeck(const Hexling::Core::EventParamsInfo& epi) {
    const std::string id = epi.GetParameter<std::string>(PARAM_CARD_ID, std::string());
    // Must come before EnsureSides, so that a lean battle without a home team returns without
    // asking for the sides.
    if (m_lean && !m_homeTeam) return;  // the core keeps its own draw pile
    EnsureSides();
    if (!m_homeTeam) {
        VuLogger::Log("Null reference top deck");
        return;
    }
    auto& deck = m_homeTeam->deckCards();
    const std::string base = CombatServices::GetCardBaseID(id);
    for (std::size_t i = 0; i < deck.size(); ++i) {
        if (deck[i]->data() && CombatServices::GetCardBaseID(deck[i]->data()->id) == base) {
            // The end of the deck is its top. The first match from the front trades places with
            // the last card and the rest keep their order: A, B, C, D with B wanted becomes A, D,
            // C, B. With no match the deck is unchanged.
            std::swap(deck[i], deck.back());
            return;
        }
    }
}

// --- targeting queries ----------------------------------------------------------------------------

bool CombatInstance::isCurrentPlayerFieldTargettable(CardTeam team, int summoningSickness, bool isFrozen) {
    PlayerInstance* current = GetCurrentPlayerInstance();
    if (!current) return false;
    for (const auto& c : current->fieldCards()) {
        if (c->health() < 1) continue;
        if (team != CardTeam::None && !(c->data() && c->data()->team == team)) continue;
        // Here 0 means no sickness limit. Any other value is the highest sickness allowed.
        if (summoningSickness != 0 && c->summoningSickness() > summoningSickness) continue;
        // True asks for a card that is frozen, the reverse of the flag in
        // isOpposingPlayerFieldFrozenTargettable.
        if (isFrozen && !c->IsFrozen(*this)) continue;
        return true;
    }
    return false;
}

// Health is not checked, so a card with none left is listed too if it still has stealth.
std::vector<HashedString> CombatInstance::ListOfStealthedCards(const std::vector<CombatCardPtr>& fieldCard) {
    std::vector<HashedString> guids;
    for (const auto& c : fieldCard)
        if (c->HasStealth(*this)) guids.push_back(c->guid());
    return guids;
}

// One living, visible card with a buff is enough. No opposing side gives false, as in the queries
// below.
bool CombatInstance::opposingCardsHasBuffs() {
    PlayerInstance* opposing = GetOpposingPlayerInstance();
    if (!opposing) return false;
    for (const auto& c : opposing->fieldCards())
        if (c->health() >= 1 && c->HasBuffs(*this) && c->invisibilityCounter < 1) return true;
    return false;
}

bool CombatInstance::opposingCardsHasHealth() {
    PlayerInstance* opposing = GetOpposingPlayerInstance();
    if (!opposing) return false;
    for (const auto& c : opposing->fieldCards())
        if (c->health() >= 1 && c->invisibilityCounter < 1) return true;
    return false;
}

// Sickness is read as in the query on the current player's field: 0 accepts any, while 2 accepts
// cards with sickness up to 2.
bool CombatInstance::isOpposingPlayerFieldSummoningSicknessTargettable(int summoningSickness) {
    PlayerInstance* opposing = GetOpposingPlayerInstance();
    if (!opposing) return false;
    for (const auto& c : opposing->fieldCards())
        if (c->health() >= 1 && c->invisibilityCounter < 1 &&
            (summoningSickness == 0 || c->summoningSickness() <= summoningSickness))
            return true;
    return false;
}

// True asks for a living, visible card that is not frozen. False ignores frost, which makes the
// answer the same as opposingCardsHasHealth.
bool CombatInstance::isOpposingPlayerFieldFrozenTargettable(bool isFrozen) {
    PlayerInstance* opposing = GetOpposingPlayerInstance();
    if (!opposing) return false;
    for (const auto& c : opposing->fieldCards())
        if (c->health() >= 1 && c->invisibilityCounter < 1 && (!isFrozen || !c->IsFrozen(*this))) return true;
    return false;
}

}  // namespace Zeph
