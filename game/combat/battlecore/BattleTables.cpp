/*
 * Turns the catalogue's skill, card, team-skill and paragon definitions into small flat records
 * that a battle can read without going back to the catalogue. The constructor resolves the whole
 * skill table first, because card slots and team-skill slots keep pointers into it; it must not
 * grow afterwards. Card levels, team-skill sets and paragon levels are made when first asked for,
 * kept in maps, and reached through faster memos or a flat table in front of those maps. Card and
 * paragon keys come from a definition's address, so the definition is held before its entry is
 * made.
 */
#include "combat/battlecore/BattleTables.h"

#include "cards/CardModelSeams.h"
#include "cards/CharacterManager.h"
#include "cards/CombatAnimInfo.h"
#include "rules/tuning/VuStaticVariables.h"

namespace Zeph::BattleCore {

namespace {
// --- phase walks and the team-skill stream ---
// A slot whose visit by the phase walk changes nothing: a skill the card cast branch makes
// nothing of (it acts on attacks or not at all), with no cooldown for the slot's entry to start
// and not aimed at the opposing side (whose stealth would count down after the cast).
bool SlotCastsNothing(const SlotSkill& slot) {
    // All three tests must pass. A Rage slot without cooldown and not offensive gets no phase bit,
    // while the same slot with a cooldown of 2 keeps its bit, since visiting it still starts the
    // cooldown.
    return CastRouteOf(slot.id) == CastRoute::NoCast && slot.coolDown < 1 && !slot.offensive;
}

// Id, base, type and duration each add bits independently, so those fields must be filled before
// the call. Poison with an EndOfTurn duration, for example, gets OverTime, PoisonKind, Debuff and
// EndOfTurn.
std::uint32_t EffectFlagsOf(const SkillEntry& c) {
    std::uint32_t f = 0;
    switch (c.id) {
        case Skills::Freeze: f |= EffectFlag::Freeze; break;
        case Skills::Leadership: f |= EffectFlag::Leadership; break;
        case Skills::Inspire: f |= EffectFlag::Inspire; break;
        case Skills::Stealth: f |= EffectFlag::Stealth; break;
        case Skills::Weaken:
        case Skills::WeakenAll: f |= EffectFlag::Weaken; break;
        case Skills::Poison:
        case Skills::RandomPoison: f |= EffectFlag::OverTime | EffectFlag::PoisonKind; break;
        case Skills::Burn:
        case Skills::RandomBurn: f |= EffectFlag::OverTime; break;
        case Skills::Rage: f |= EffectFlag::Rage; break;
        case Skills::Challenge: f |= EffectFlag::Challenge; break;
        default: break;
    }
    if (c.base == Skills::Forcefield) f |= EffectFlag::Shield;
    // Poison counts as a debuff whatever type its definition has; RandomPoison does so only when
    // its type is Debuff.
    if (c.type == SkillType::Debuff || c.id == Skills::Poison) f |= EffectFlag::Debuff;
    if (c.type == SkillType::Buff) f |= EffectFlag::Buff;
    switch (c.duration) {
        case SkillDuration::StartOfTurn: f |= EffectFlag::StartOfTurn; break;
        case SkillDuration::EndOfTurn: f |= EffectFlag::EndOfTurn; break;
        case SkillDuration::RequireReapply: f |= EffectFlag::RequireReapply; break;
        default: break;
    }
    return f;
}

// How a cast of the skill lands, by cast class (Attack, Defense, Special).
std::array<Landing, 3> LandingsOf(const SkillEntry& c) {
    // A lasting cast lands the same way in all three classes. The Rule bit is tested before
    // Shield, and a skill with neither, such as Boost, becomes LastingPlain.
    if (!c.defined || c.duration != SkillDuration::Instant) {
        const Landing lasting = c.lasting & LastingBit::Rule     ? Landing::Lasting
                                : c.lasting & LastingBit::Shield ? Landing::LastingShield
                                                                 : Landing::LastingPlain;
        return {lasting, lasting, lasting};
    }
    const bool heal = c.id == Skills::Heal || c.id == Skills::HealAll;
    const bool strip = c.id == Skills::DisenchantAll || c.id == Skills::Disenchant || c.id == Skills::Cleanse;
    // Only the Defense class changes health and only the Special class strips. An instant Smash
    // gives Recount, Damage, Recount; an instant Cleanse gives Recount, Damage, Strip.
    return {Landing::Recount, heal ? Landing::Heal : Landing::Damage, strip ? Landing::Strip : Landing::Recount};
}

// What a lasting cast of the skill does besides joining the card's list (LastingBit bits).
std::uint8_t LastingOf(Skills id) {
    // LandingsOf reads the Rule and Shield bits to choose the landing. The Boost bit does not
    // affect that choice; it reaches the cast through CastDefinition::lasting.
    switch (id) {
        case Skills::Burn:
        case Skills::RandomBurn:
        case Skills::Slime:
        case Skills::Poison:
        case Skills::RandomPoison:
        case Skills::Stealth: return LastingBit::Rule;
        case Skills::Forcefield:
        case Skills::ForcefieldAll:
        case Skills::ForcefieldSelf: return LastingBit::Shield;
        case Skills::Boost:
        case Skills::BoostAll: return LastingBit::Boost;
        default: return 0;
    }
}

// The effects a card must carry for the skill's lasting rule to act (a sink hearing the card aside).
std::uint32_t RuleCarriedOf(Skills id) {
    // Zero means that no carried effect is asked for. Any bit returned here must fit in 16 bits,
    // because the cast's copy is narrowed to that width.
    switch (id) {
        case Skills::Leadership: return EffectFlag::Leadership;
        case Skills::Inspire: return EffectFlag::Inspire;
        case Skills::Challenge: return EffectFlag::Challenge;
        default: return 0;
    }
}

}  // namespace

BattleTables::BattleTables(const CharacterManager& catalogue) : m_catalogue(catalogue) {
    for (const auto& definition : catalogue.GetSkillDatas()) {
        // The id becomes a vector index, so negative ids are refused and the table can hold at
        // most 4,097 entries. Null definitions are skipped.
        if (!definition || static_cast<int>(definition->id) < 0 || static_cast<int>(definition->id) > 4096) continue;
        const auto index = static_cast<std::size_t>(definition->id);
        // Gaps between ids become default entries with `defined` false: ids 3 and 7 alone give
        // eight entries, six of them undefined. Growing may move the entries, so no address of one
        // may be kept during this loop.
        if (index >= m_skills.size()) m_skills.resize(index + 1);
        SkillEntry& entry = m_skills[index];
        entry.defined = true;
        entry.id = definition->id;
        entry.type = definition->type;
        entry.target = definition->target;
        entry.duration = definition->duration;
        entry.damageType = definition->damageType;
        entry.activation = definition->activationPhase;
        entry.base = CharacterManager::GetBaseSkill(definition->id);
        // The order matters from here: the flags read type, duration and base, and the landings
        // read the lasting bits set just below.
        entry.effectFlags = EffectFlagsOf(entry);
        entry.lasting = LastingOf(entry.id);
        entry.landing = LandingsOf(entry);  // by the lasting bits
        entry.ruleCarried = RuleCarriedOf(entry.id);
        entry.retargets = entry.target == SkillTarget::opponent || entry.target == SkillTarget::closeOpponent ||
                          entry.target == SkillTarget::opponentAll;
    }
    // A second pass, because each cast definition stores its entry's address, which is final only
    // once the vector has stopped growing.
    for (SkillEntry& entry : m_skills)
        if (entry.defined)
            entry.cast = CastDefinition{&entry,     entry.id,          entry.type,
                                        entry.duration, entry.base,    entry.effectFlags,
                                        static_cast<std::uint16_t>(entry.ruleCarried), entry.lasting};
    // Skill() reads through this pointer and count, so adding to m_skills after this point could
    // leave it, and each stored entry pointer, dangling.
    m_skillData = m_skills.data();
    m_skillCount = m_skills.size();
    teamCardsRequired = Pemble::Core::VuStaticVariables::InstalledInt("teamCardsRequired");
    maxTimesNoChange = Pemble::Core::VuStaticVariables::InstalledInt("maxTimesCombatHasNoChange");
    startingHandSize = Pemble::Core::VuStaticVariables::InstalledInt("startingHandSize");
    // Without the animation's info the known flag stays false and the variant count stays 0.
    if (const CombatAnimInfo* info = catalogue.GetAnimInfo(CombatAnimID::ATTACK_CardAhead)) {
        attackAnimKnown = true;
        attackVariants = info->randomVariantCount;
    }
    if (const CombatAnimInfo* info = catalogue.GetAnimInfo(CombatAnimID::ATTACK_Paragon)) {
        paragonAttackAnimKnown = true;
        paragonAttackVariants = info->randomVariantCount;
    }
    // Kept so that Paragon() can lend the same curve to each reading of team levels.
    m_experienceCurve = CardModelSeams::ReadProficiencyExperienceCurve();
    m_emptyCard.baseKey = BaseKey(std::string());
}

BattleTables::~BattleTables() = default;

// Keys are handed out from 1 in the order bases are first seen, so only their equality means
// anything. The next new base after three known ones gets 4.
std::uint32_t BattleTables::BaseKey(const std::string& id) {
    const std::string base = CharacterManager::GetCardBaseID(id);
    auto found = m_baseKeys.find(base);
    if (found != m_baseKeys.end()) return found->second;
    const auto key = static_cast<std::uint32_t>(m_baseKeys.size() + 1);
    m_baseKeys.emplace(base, key);
    return key;
}

// The set's insert reports whether the address is new, so a definition asked for at several levels
// is held once.
void BattleTables::Hold(const std::shared_ptr<const void>& definition) {
    if (definition && m_heldAddresses.insert(definition.get()).second) m_held.push_back(definition);
}

// Holding comes first, since both the map key and the memo rely on the address staying taken.
const CardLevel& BattleTables::HeldCard(const CardDataPtr& definition, int level, Memo& memo) {
    Hold(definition);
    const CardLevel& entry = MakeCard(*definition, level);
    // Overwrites whatever shared this memo slot. The displaced card's entry remains in m_cards and
    // is found there on its next miss.
    memo = Memo{definition.get(), level, &entry};
    return entry;
}

SlotSkill BattleTables::SlotOf(const CardSkill& skill) const {
    const SkillEntry& definition = Skill(skill.skillID);
    // `hasTeam` keeps a skill that names team None apart from one that names no team; both have
    // `team` None.
    SlotSkill slot{.id = skill.skillID, .team = skill.team.value_or(CardTeam::None), .hasTeam = skill.team.has_value(),
                   .route = CastRouteOf(skill.skillID), .intensity = skill.skillIntesity, .coolDown = skill.coolDown};
    slot.definition = &definition;
    slot.retargets = definition.retargets;
    const SkillTarget target = definition.defined ? definition.target : SkillTarget::None;
    // Wider than `retargets`: directOpponent counts as offensive, but a dead target of such a
    // skill is not chosen again.
    slot.offensive = target == SkillTarget::opponent || target == SkillTarget::directOpponent ||
                     target == SkillTarget::closeOpponent || target == SkillTarget::opponentAll;
    slot.afterEvent = skill.skillID == Skills::Silence || skill.skillID == Skills::DisenchantAll ? SlotSkill::kStartsCooldown
                      : skill.skillID == Skills::Challenge                                       ? SlotSkill::kChallenged
                                                                                                 : std::uint8_t{0};
    return slot;
}

const CardLevel& BattleTables::MakeCard(const CardData& data, int level) {
    // The level fills the low byte below the shifted address: address 0x1000 at level 3 gives
    // 0x100003.
    const std::uint64_t key = (reinterpret_cast<std::uintptr_t>(&data) << 8) ^ static_cast<std::uint64_t>(level & 0xFF);
    auto found = m_cards.find(key);
    // The address is compared as well, because the shift drops its top bits and equal keys alone
    // do not prove the same definition.
    if (found != m_cards.end() && found->second->data == &data) return *found->second;
    auto entry = std::make_unique<CardLevel>();
    entry->data = &data;
    entry->attack = NullableAt(data.attack, level).Value();
    entry->health = NullableAt(data.health, level).Value();
    entry->sickness = NullableAt(data.duration, level).Value();
    entry->team = data.team;
    entry->baseKey = BaseKey(data.id);
    const std::vector<CardSkill>* lists[3] = {&data.skills1, &data.skills2, &data.skills3};
    bool adaptSeen = false;
    for (int slot = 0; slot < 3; ++slot) {
        const auto& list = *lists[slot];
        // A slot whose list does not reach this level keeps its default: no skill, no phase bit,
        // not counted.
        if (level < 0 || level >= static_cast<int>(list.size())) continue;
        const CardSkill& skill = list[static_cast<std::size_t>(level)];
        const SkillEntry& definition = Skill(skill.skillID);
        entry->slots[static_cast<std::size_t>(slot)] = SlotOf(skill);
        if (skill.skillID != Skills::none) ++entry->skillCount;
        if (skill.skillID != Skills::none && !SlotCastsNothing(entry->slots[static_cast<std::size_t>(slot)])) {
            // A skill without a definition is taken as Setup, so its slot is visited in every
            // phase.
            const CombatPhase activation = definition.defined ? definition.activation : CombatPhase::Setup;
            const auto bit = static_cast<std::uint8_t>(1u << slot);
            if (activation == CombatPhase::Setup) entry->everyPhaseSlots |= bit;
            if (activation == CombatPhase::BeforeCombat) entry->beforeCombatSlots |= bit;
            if (activation == CombatPhase::Combat) entry->combatSlots |= bit;
        }
        const SkillEntry& known = Skill(skill.skillID);
        // Independent of the phase bits: a slot that casts nothing can still make the card
        // castable if its type is neither Passive nor Reaction.
        if (skill.skillID != Skills::none && known.defined && known.type != SkillType::Passive &&
            known.type != SkillType::Reaction)
            entry->castable = true;
        switch (skill.skillID) {
            case Skills::Rage: entry->hasRage = entry->hitsWithSkills = true; break;
            case Skills::Poison:
            case Skills::Leech: entry->hitsWithSkills = true; break;
            case Skills::Slime:
                entry->hitsWithSkills = true;
                // The first Slime slot wins, as with Counterattack below, whereas a later Pierce
                // slot replaces an earlier one's intensity.
                if (entry->slimeSlot < 0) entry->slimeSlot = slot;
                break;
            case Skills::DoubleAttack: entry->hasDoubleAttack = true; break;
            case Skills::Pierce:
                entry->hasPierce = true;
                entry->pierce = skill.skillIntesity;
                break;
            case Skills::Counterattack:
                if (entry->counterSlot < 0) entry->counterSlot = slot;
                break;
            case Skills::Adapt:
                // A flag is needed because a first Adapt of intensity 0 would look like none.
                // Adapt slots of 2 and then 5 give `adapt` 2 and `lastAdapt` 5.
                if (!adaptSeen) entry->adapt = skill.skillIntesity;
                adaptSeen = true;
                entry->lastAdapt = skill.skillIntesity;
                break;
            default: break;
        }
    }
    // With slot 0 in Setup (bit 1) and slot 2 in Combat (bit 4), the combat mask becomes 5 and the
    // before-combat mask 1.
    entry->beforeCombatSlots |= entry->everyPhaseSlots;
    entry->combatSlots |= entry->everyPhaseSlots;
    // Tested after the merge, so that a card with only Setup slots sets it too.
    if (entry->combatSlots != 0) combatCasts = true;
    // The level lives on the heap, so this reference outlasts both the move of its pointer and any
    // later rehash of the map.
    const CardLevel& kept = *entry;
    m_cards[key] = std::move(entry);
    return kept;
}

const ParagonLevel& BattleTables::Paragon(const ParagonInstance& paragon) {
    // Skin and upgrade level fill the two low bytes: skin 2 at level 5 ends the key in 0x0205.
    const std::uint64_t key = (reinterpret_cast<std::uintptr_t>(paragon.paragonData.get()) << 16) ^
                              (static_cast<std::uint64_t>(paragon.skinID & 0xFF) << 8) ^
                              static_cast<std::uint64_t>(paragon.upgradeLevel & 0xFF);
    // The shift binds before the xor and brings address bits down into the index, so different
    // paragons at one level tend to spread. The mask needs the memo's size to be a power of two.
    ParagonMemo& memo = m_paragonMemo[(key ^ key >> 20) & (m_paragonMemo.size() - 1)];
    // ForgetParagons only raises the epoch; older memos then fail this test without being cleared.
    if (memo.entry && memo.key == key && memo.epoch == m_paragonEpoch) return *memo.entry;
    KeptParagon& kept = m_paragons[key];
    if (kept.level && kept.epoch == m_paragonEpoch) {
        memo = ParagonMemo{key, kept.level.get(), m_paragonEpoch};
        return *kept.level;
    }
    // Made and held only the first time. A later epoch refills the same object, so references
    // handed out earlier show the new numbers.
    if (!kept.level) {
        Hold(paragon.paragonData);
        kept.level = std::make_unique<ParagonLevel>();
    }
    kept.epoch = m_paragonEpoch;
    ParagonLevel* entry = kept.level.get();
    entry->health = paragon.maxHealth();
    {
        // The team levels as a battle reads them: with the curve read once.
        Engine::Subscription curve;
        // Installed only when no curve is in place already; the subscription goes out of scope
        // with this block, right after the levels are read.
        if (!CardModelSeams::battleExperienceCurve().get())
            curve = CardModelSeams::battleExperienceCurve().Install(m_experienceCurve);
        for (int team = 0; team < kTeams; ++team)
            entry->teamLevel[static_cast<std::size_t>(team)] = paragon.GetTeamLevel(static_cast<CardTeam>(team));
    }
    memo = ParagonMemo{key, entry, m_paragonEpoch};
    return *entry;
}

const BattleTables::KeptTeamSkills& BattleTables::LookUpTeamSkills(int reputation, CardTeam team) {
    if (team == CardTeam::None) return m_none;
    // Going through 32 unsigned bits keeps a negative reputation from spreading its sign over the
    // key. Reputation 10 with team 3 gives 2,563.
    const std::uint64_t key = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(reputation)) << 8) |
                              static_cast<std::uint64_t>(static_cast<int>(team) & 0xFF);
    auto found = m_teamSkills.find(key);
    if (found == m_teamSkills.end()) {
        KeptTeamSkills kept{m_catalogue.GetTeamSkillSet(reputation, team)};
        kept.count = static_cast<int>(kept.set.size());
        for (std::size_t i = 0; i < kept.set.size() && i < kept.slots.size(); ++i) {
            const TeamSkill& s = kept.set[i];
            // The route stays ById and the cooldown 0, unlike a card level's slots from SlotOf.
            kept.slots[i] = SlotSkill{.id = s.skillID, .team = s.myTeam.value_or(CardTeam::None), .hasTeam = s.myTeam.has_value(),
                                      .intensity = s.intensity};
            kept.slots[i].definition = &Skill(s.skillID);
        }
        // The map's elements do not move when it grows, so the flat table may keep a pointer to
        // this one.
        found = m_teamSkills.emplace(key, kept).first;
    }
    const auto t = static_cast<std::size_t>(static_cast<int>(team));
    // A negative reputation turns into a huge index, fails the bound below and is answered from
    // the map each time.
    const auto r = static_cast<std::size_t>(static_cast<unsigned>(reputation));
    if (t < static_cast<std::size_t>(kTeams) && r < kFlatReputations) m_teamSkillsFlat[t][r] = &found->second;
    return found->second;
}

}  // namespace Zeph::BattleCore
