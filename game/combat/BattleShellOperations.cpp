// What the battle's own objects ask of the core between steps: the battle cards' and sides'
// operations reach the core's cards through here, the skill instances stand for the core's
// casts, and the battle's modifier group counts its modifiers in the core's strengths.
//
// Sections: the core and its cards; skill instances and their casts; the modifier group.

#include <algorithm>
#include <cstring>

#include "cards/CombatAnimInfo.h"
#include "cards/ParagonInstance.h"
#include "combat/BattleShell.h"
#include "combat/CombatInstance.h"
#include "combat/CombatServices.h"
#include "combat/ModifierKinds.h"
#include "combat/SkillInstance.h"
#include "combat/battlecore/BattleTexts.h"
#include "core/base/HexlingConstants.h"
#include "core/base/VuLogger.h"

namespace Zeph {

using BattleCore::Ref;
using BattleCore::kNoRef;
using BattleCore::kMaxCards;
using Hexling::Core::HashedString;
using Pemble::Core::VuTargetedModifier;

namespace {

// The modifier kinds by the core's Kind, in its order.
const HashedString* const kKindNames[BattleCore::kKinds] = {
    &ModifierKinds::damage,   &ModifierKinds::health,     &ModifierKinds::bulletProof, &ModifierKinds::forceField,
    &ModifierKinds::icebeam,  &ModifierKinds::bewitch,    &ModifierKinds::invisible,   &ModifierKinds::pierce,
    &ModifierKinds::scorch,   &ModifierKinds::poison,     &ModifierKinds::slime,       &ModifierKinds::silence,
    &ModifierKinds::clease,   &ModifierKinds::disenchant, &ModifierKinds::disenchantAll, &ModifierKinds::inspire};

std::optional<BattleCore::Kind> CoreKindOf(const HashedString& kind) {
    for (int k = 0; k < BattleCore::kKinds; ++k)
        if (kKindNames[k]->AsUInt() == kind.AsUInt()) return static_cast<BattleCore::Kind>(k);
    return std::nullopt;
}

// The GUID of a core entry: a mark, the battle's key and the entry's index.
constexpr std::uint8_t kEntryMark[4] = {'c', 'o', 'r', 'e'};

Hexling::Core::Guid EntryGuid(std::uint32_t battleKey, int entry) {
    Hexling::Core::Guid::Bytes bytes{};
    std::memcpy(bytes.data(), kEntryMark, 4);
    std::memcpy(bytes.data() + 4, &battleKey, 4);
    const auto index = static_cast<std::uint32_t>(entry);
    std::memcpy(bytes.data() + 8, &index, 4);
    return Hexling::Core::Guid(bytes);
}

// The entry a core entry's GUID names, for this battle's key; none for any other GUID.
int EntryOfGuid(std::uint32_t battleKey, const Hexling::Core::Guid& guid) {
    const auto& bytes = guid.bytes();
    std::uint32_t key = 0, index = 0;
    std::memcpy(&key, bytes.data() + 4, 4);
    std::memcpy(&index, bytes.data() + 8, 4);
    if (std::memcmp(bytes.data(), kEntryMark, 4) != 0 || key != battleKey) return -1;
    for (std::size_t i = 12; i < 16; ++i)
        if (bytes[i] != 0) return -1;
    return static_cast<int>(index);
}

bool IsFlat(const Pemble::Core::VuModifier& m) {
    return m.percentIncrementing == 0.0 && m.percentCompounding == 1.0 && m.flags == Pemble::Core::VuModifier::BitFlags::None;
}

}  // namespace

// --- the core and its cards --------------------------------------------------------------------------

BattleCore::Battle& BattleShell::HeardCore() {
    m_core.SetSink(this);
    return m_core;
}

Ref BattleShell::RefOf(const CombatCardInstance* card) const {
    if (!card) return kNoRef;
    if (card->m_shell == this) return card->m_ref;
    if (!m_cards) return kNoRef;
    for (int ref = 0; ref < kMaxCards; ++ref)
        if (CardAt(static_cast<Ref>(ref)).get() == card) return static_cast<Ref>(ref);
    return kNoRef;
}

Ref BattleShell::RefOfGuid(const HashedString& guid) const {
    for (int i = 0; i < m_guidRefCount; ++i)
        if (m_guidRefs[static_cast<std::size_t>(i)].hash == guid.AsUInt()) return m_guidRefs[static_cast<std::size_t>(i)].ref;
    return kNoRef;
}

BattleShell* BattleShell::OfParagon(const ParagonInstance& paragon) {
    const PlayerInstance* side = paragon.playerInstance;
    CombatInstance* battle = side ? side->battle() : nullptr;
    return battle ? battle->coreShell() : nullptr;
}

BattleCore::SlotSkill BattleShell::SlotOf(const CardSkill& skill) const { return m_kept->tables().SlotOf(skill); }

Ref BattleShell::CasterOf(const SkillInstance& instance) const {
    if (instance.selfCardInstance()) return RefOf(instance.selfCardInstance());
    if (const ParagonInstance* paragon = instance.selfParagonInstance()) {
        for (const PlayerTeam team : {PlayerTeam::HomeTeam, PlayerTeam::AwayTeam})
            if (Paragon(team) == paragon) return static_cast<Ref>(BattleCore::kParagonRef + SideOf(team));
    }
    return kNoRef;
}

// --- skill instances and their casts ---------------------------------------------------------------

void BattleShell::Bind(SkillInstance& instance) {
    if (instance.m_shell == this && instance.m_cast >= 0) {
        // Initialised again (Leadership's second neighbour): the same cast, its numbers renewed.
        m_core.SetCastIntensity(instance.m_cast, instance.m_intensity);
        return;
    }
    const Ref caster = CasterOf(instance);
    if (caster == kNoRef) return;
    if (instance.m_shell) instance.m_shell->Unbind(instance);
    instance.m_cast = m_core.MakeCast(SlotOf(instance.m_cardSkill), caster, instance.castClass());
    instance.m_shell = this;
    m_bound.push_back(&instance);
    if (auto self = instance.weak_from_this(); !self.expired()) m_instances.emplace_back(instance.m_cast, self);
}

bool BattleShell::Owns(const SkillInstance& instance) const { return instance.m_shell == this && instance.m_cast >= 0; }

void BattleShell::Unbind(SkillInstance& instance) {
    if (instance.m_shell != this) return;
    // Its numbers as the cast left them, for whoever still reads the instance.
    instance.m_intensity = m_core.cast(instance.m_cast).intensity;
    instance.m_coolDown = m_core.cast(instance.m_cast).coolDown;
    instance.m_shell = nullptr;
    instance.m_cast = -1;
    std::erase(m_bound, &instance);
}

// The instance of a core cast: made as its class and numbers say, with its caster (a battle card
// or a paragon), the first time it is asked for.
SkillInstancePtr BattleShell::InstanceOf(int cast) {
    if (cast < 0 || cast >= m_core.castCount()) return nullptr;
    for (const auto& [kept, weak] : m_instances)
        if (kept == cast)
            if (SkillInstancePtr instance = weak.lock()) return instance;
    const BattleCore::Cast& c = m_core.cast(cast);
    SkillInstancePtr instance = MakeSkillInstance(c.cls);
    instance->m_cardSkill = CardSkill{c.id, c.team == CardTeam::None ? std::nullopt : std::optional<CardTeam>(c.team), c.intensity, c.coolDown};
    instance->m_skillData = m_kept->SkillDefinition(c.id);
    instance->m_skillTeam = c.team;
    instance->m_intensity = c.intensity;
    instance->m_coolDown = c.coolDown;
    if (BattleCore::IsParagonRef(c.caster))
        instance->m_paragon = Paragon(c.caster == BattleCore::kParagonRef ? PlayerTeam::HomeTeam : PlayerTeam::AwayTeam);
    else
        instance->m_card = CardOf(c.caster);
    instance->m_shell = this;
    instance->m_cast = cast;
    m_bound.push_back(instance.get());
    m_instances.emplace_back(cast, instance);
    return instance;
}

std::vector<VuTargetedModifier> BattleShell::ModifiersOfCast(int cast) const {
    std::vector<VuTargetedModifier> mods;
    if (cast < 0 || cast >= m_core.castCount()) return mods;
    for (int i = m_core.cast(cast).firstModifier; i >= 0; i = m_core.modifier(i).next) {
        if (std::find(m_removedEntries.begin(), m_removedEntries.end(), i) != m_removedEntries.end()) continue;
        const BattleCore::ModifierEntry& entry = m_core.modifier(i);
        // An entry the shell made for a caller keeps the caller's GUID.
        Hexling::Core::Guid guid = EntryGuid(m_battleKey, i);
        for (const OutsideEntry& outside : m_outsideEntries)
            if (outside.entry == i) guid = outside.guid;
        mods.emplace_back(*kKindNames[static_cast<std::size_t>(entry.kind)], IdOf(entry.card),
                          Pemble::Core::VuModifier::FromFlat(entry.flat), guid, std::nullopt);
    }
    std::reverse(mods.begin(), mods.end());  // the core keeps the newest first
    return mods;
}

bool BattleShell::AdoptModifier(SkillInstance& instance, const VuTargetedModifier& mod) {
    bool adopted = false;
    for (OutsideEntry& outside : m_outsideEntries) {
        if (outside.guid != mod.guid || outside.adoptedBy >= 0) continue;
        m_core.AdoptEntry(instance.m_cast, outside.entry);
        outside.adoptedBy = instance.m_cast;
        adopted = true;
    }
    return adopted;
}

void BattleShell::TakeCastOut(int cast) { HeardCore().TakeCastOut(cast); }

std::vector<CombatCardPtr> BattleShell::TargetsOf(SkillInstance& instance, bool isParagon) {
    const SkillData* def = instance.skillData();
    if (!def || instance.m_cast < 0) return {};
    // The phase guard: a card's cast aims only in its definition's phase (or any, for Setup).
    if (m_core.phase() != def->activationPhase && def->activationPhase != CombatPhase::Setup && !isParagon) {
        Hexling::Core::VuLogger::LogErrorFormat("Combat", "Calling AddSkillToTarget at an unexpected time ({0}=={1} || {1}=={2} || isParagon==true) is false",
                                                CombatServices::PhaseName(m_core.phase()),
                                                CombatServices::PhaseName(def->activationPhase), CombatServices::PhaseName(CombatPhase::Setup));
        return {};
    }
    std::vector<CombatCardPtr> targets;
    const Ref caster = m_core.cast(instance.m_cast).caster;
    if ((def->target == SkillTarget::self || def->target == SkillTarget::passiveSelf) && BattleCore::IsParagonRef(caster)) {
        targets.push_back(nullptr);  // a paragon is no field card
        return targets;
    }
    std::array<Ref, BattleCore::kMaxTargets> refs{};
    const int count = m_core.TargetsOfCast(instance.m_cast, isParagon, refs);
    for (int i = 0; i < count; ++i) targets.push_back(CardAt(refs[static_cast<std::size_t>(i)]));
    // A pick of one card that found none is one absent entry.
    const int own = m_core.turn() == PlayerTeam::AwayTeam ? 1 : 0;
    if (count == 0 && ((def->target == SkillTarget::opponent && !m_core.side(1 - own).field.empty()) ||
                       (def->target == SkillTarget::ally && !m_core.side(own).field.empty())))
        targets.push_back(nullptr);
    Mirror();  // the picks drew from the battle's randomizer; nothing else changed
    return targets;
}

// --- the modifier group ----------------------------------------------------------------------------

double BattleShell::CoreStrength(const HashedString& kind, const HashedString& guid) const {
    const auto coreKind = CoreKindOf(kind);
    const Ref card = RefOfGuid(guid);
    if (!coreKind || card == kNoRef) return 0.0;
    return m_core.Strength(*coreKind, card);
}

// A flat modifier of a kind the rules know, on a card of this battle (or on every card, when it
// names none), is counted in the core's strengths as entries of no cast.
bool BattleShell::AddModifier(const VuTargetedModifier& mod) {
    const auto kind = CoreKindOf(mod.kind);
    if (!kind || !IsFlat(mod.strength)) return false;
    BattleCore::Battle& core = HeardCore();
    const auto add = [&](Ref card) {
        const int entry = core.AddEntry(*kind, card, mod.strength.flat);
        if (entry >= 0) m_outsideEntries.push_back(OutsideEntry{mod.guid, entry, -1});
    };
    if (mod.IsUntargeted()) {
        for (int i = 0; i < m_guidRefCount; ++i) add(m_guidRefs[static_cast<std::size_t>(i)].ref);
    } else {
        const Ref card = RefOfGuid(mod.target);
        if (card == kNoRef) return false;
        add(card);
    }
    Mirror();
    return true;
}

// Whether an entry is still counted: not taken out by itself, and, on a cast's list, its cast's
// entries not taken out together.
bool BattleShell::RemoveModifier(const VuTargetedModifier& mod) {
    BattleCore::Battle& core = HeardCore();
    const auto onList = [&](int cast, int entry) {
        for (int i = core.cast(cast).firstModifier; i >= 0; i = core.modifier(i).next)
            if (i == entry) return true;
        return false;
    };
    const auto takeOut = [&](int entry) {
        if (std::find(m_removedEntries.begin(), m_removedEntries.end(), entry) != m_removedEntries.end()) return;
        core.RemoveEntry(entry);
        m_removedEntries.push_back(entry);
    };
    bool found = false;
    for (auto it = m_outsideEntries.begin(); it != m_outsideEntries.end();) {
        if (it->guid != mod.guid) {
            ++it;
            continue;
        }
        found = true;
        if (it->adoptedBy < 0 || onList(it->adoptedBy, it->entry)) takeOut(it->entry);
        it = m_outsideEntries.erase(it);
    }
    // One of the rules' own entries: taken out while its cast still counts it.
    if (const int entry = EntryOfGuid(m_battleKey, mod.guid); entry >= 0 && entry < core.modifierCount()) {
        found = true;
        for (int cast = 0; cast < core.castCount(); ++cast)
            if (onList(cast, entry)) {
                takeOut(entry);
                break;
            }
    }
    if (found) Mirror();
    return found;
}

void BattleShell::ClearModifiers() {
    BattleCore::Battle& core = HeardCore();
    for (int cast = 0; cast < core.castCount(); ++cast) core.TakeCastOut(cast);  // the adopted entries with them
    for (const OutsideEntry& outside : m_outsideEntries)
        if (outside.adoptedBy < 0 && std::find(m_removedEntries.begin(), m_removedEntries.end(), outside.entry) == m_removedEntries.end())
            core.RemoveEntry(outside.entry);
    m_outsideEntries.clear();
    Mirror();
}

// --- the sides' plays and draws, the phase runner -------------------------------------------------

void BattleShell::SidePlayed(int sideIndex, Ref ref) {
    PlayerInstance* side = sideIndex == 0 ? m_battle.m_homeTeam.get() : m_battle.m_awayTeam.get();
    const CombatCardPtr card = CardAt(ref);
    if (!side || !card) return;
    const BattleCore::SideState& state = m_core.side(sideIndex);
    const CardTeam team = card->data() ? card->data()->team : CardTeam::None;
    if (std::find(side->teamsPlayed.begin(), side->teamsPlayed.end(), team) == side->teamsPlayed.end())
        side->teamsPlayed.push_back(team);
    // Each field card weighs the same in the lane picks.
    side->randomWeights.assign(static_cast<std::size_t>(state.field.count), CombatServices::TuningInt("targetWeight"));
    // The first card of its base the side plays: a unique card of its team.
    if (static_cast<int>(side->m_playedCards.size()) < state.playedBaseCount) {
        side->m_playedCards.push_back(card->data() ? card->data()->id : std::string());
        side->lastPlayedCard = card.get();
        const int* count = state.UniqueCount(team);
        const int unique = count ? *count : 0;
        int& kept = side->CountRef(side->uniqueTeamCards, team);
        kept = unique;
        const auto observers = side->m_playerObservers;
        for (IPlayerObserver* observer : observers) observer->OnUniqueTeamCardsChanged(side->playerTeam(), team, unique);
    }
    side->currentCardPlayed = card;
    side->hasPlayedCard = true;
    side->RecordCardPlayed(*card);
    // The side watches the card; every watcher's team-skill preview on it is cleared.
    card->RegisterCardObserver(side);
    const auto observers = card->cardObservers();
    for (ICardObserver* observer : observers)
        if (observer) observer->SetTeamSkills(*card, {}, true);
}

Ref BattleShell::DrawInstead(int sideIndex, BattleCore::Battle& core) {
    if (Hexling::Core::HexlingConstants::isProductionBuild) return kDrawFromPile;
    PlayerInstance* side = sideIndex == 0 ? m_battle.m_homeTeam.get() : m_battle.m_awayTeam.get();
    if (!side || !side->debugDeck) return kDrawFromPile;
    CombatCardPtr card = side->debugDeck->DrawCard(side->playerTeam());
    if (!card) return kNoRef;
    const Ref ref = core.JoinCard(sideIndex, *card);
    if (ref == kNoRef) return kNoRef;
    (*m_cards)[ref] = card;
    card->m_shell = this;
    card->m_ref = ref;
    if (m_guidRefCount < kMaxCards) m_guidRefs[static_cast<std::size_t>(m_guidRefCount++)] = GuidRef{card->guid().AsUInt(), ref};
    return ref;
}

// As a frame of the battle's step in those phases: shown one event at a time while watched (or
// while a shown event still runs), else the whole phase at once.
void BattleShell::UpdateCombat(float deltaTime) {
    const CombatPhase phase = m_core.phase();
    if (phase != CombatPhase::BeforeCombat && phase != CombatPhase::Combat) return;
    HeardCore();
    if ((m_battle.IsWatched() && !m_unshownRest) || m_shownStep != ShownStep::Next) {
        UpdateShownStream(deltaTime);
    } else {
        RunPhaseAtOnce();
    }
    Mirror();
}

CombatEventPtr BattleShell::LaneAttackEvent(const CombatCardPtr& attacker, const CombatCardPtr& defender, int lane) {
    auto event = std::make_shared<CombatEvent>();
    event->kind = CombatEvent::Kind::Attack;
    event->caster = attacker->guid();
    event->attacker = attacker.get();
    event->lane = lane;
    const bool onCard = defender && defender->health() > 0 && attacker->health() > 0;
    const auto animName = [this](bool onParagon) {
        const int variant = HeardCore().DrawAttackVariant(onParagon);
        return BattleCore::AttackAnimName(m_kept->AnimInfo(onParagon ? CombatAnimID::ATTACK_Paragon : CombatAnimID::ATTACK_CardAhead), variant);
    };
    const PlayerTeam other = attacker->team() == PlayerTeam::AwayTeam ? PlayerTeam::HomeTeam : PlayerTeam::AwayTeam;
    std::weak_ptr<CombatEvent> weak = event;
    // The opposing paragon takes the attack; the event then names it as its target.
    const ActionInfo::ActionFunc hitParagon = [this, weak, lane, other]() -> ActionInfoPtr {
        const CombatEventPtr e = weak.lock();
        ParagonInstance* paragon = Paragon(other);
        if (!e || !e->attacker || !paragon) return nullptr;
        HeardCore().SetLane(lane);
        e->targets.clear();
        e->targets.push_back(paragon->guid());
        e->attacker->AttackParagon(*paragon, m_battle);
        return nullptr;
    };
    if (onCard) {
        event->targets.push_back(defender->guid());
        event->defender = defender.get();
        event->actionInfo = std::make_shared<ActionInfo>(
            animName(false), "Strike", false,
            [this, weak, lane]() -> ActionInfoPtr {
                const CombatEventPtr e = weak.lock();
                if (!e || !e->attacker || !e->defender) return nullptr;
                HeardCore().SetLane(lane);
                return e->attacker->AttackCard(*e->defender, m_battle);
            },
            [this, hitParagon, animName](CombatEvent& e) {
                if (e.attacker->health() < 1) {
                    e.actionInfo.reset();
                    return;
                }
                const CombatCardInstance* target = e.targets.empty() ? nullptr : m_battle.FindCardWithGuid(e.targets.front());
                if (!target || target->health() < 1) {
                    e.actionInfo->actionAnim = animName(true);
                    e.actionInfo->actionFunc = hitParagon;
                }
            },
            "AttackCard");
    } else {
        event->actionInfo = std::make_shared<ActionInfo>(animName(true), "Strike", false, hitParagon,
                                                         [hitParagon](CombatEvent& e) {
                                                             if (e.attacker->health() < 1) {
                                                                 e.actionInfo.reset();
                                                                 return;
                                                             }
                                                             e.actionInfo->actionFunc = hitParagon;
                                                         },
                                                         "AttackParagon");
    }
    return event;
}

}  // namespace Zeph
