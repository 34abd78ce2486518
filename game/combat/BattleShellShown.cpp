// A watched battle on the core: the phase's events one at a time, each validated when it
// starts, its animations started in sequence order and its action (then each follow-up, after
// the one before) performed at the moment its animation reaches the action's animation event,
// as the battle's event runner times them. Also what the battle screen reads besides the
// events: the team-skill popup data, the hand cards' team-skill previews and the burn loop.

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include "combat/CombatClock.h"
#include "combat/CombatInstance.h"
#include "combat/CombatServices.h"
#include "combat/BattleShell.h"
#include "combat/ParagonTeamSkills.h"
#include "combat/battlecore/BattleTexts.h"
#include "core/base/VuLogger.h"

namespace Zeph {

using Hexling::Core::VuLogger;
using BattleCore::Action;

namespace {

std::vector<CardSkill> CardSkillsOf(const TeamSkillSet& skills) {
    std::vector<CardSkill> list;
    list.reserve(skills.size());
    for (const auto& skill : skills) list.push_back(skill.ToCardSkill());
    return list;
}

}  // namespace

void BattleShell::DressShownEvent(CombatEvent& event, const BattleCore::EventRecord& record) {
    switch (record.action) {
        case Action::Attack:
        case Action::ParagonAttack: {
            const bool paragon = record.action == Action::ParagonAttack;
            const std::string anim = BattleCore::AttackAnimName(
                m_kept->AnimInfo(paragon ? CombatAnimID::ATTACK_Paragon : CombatAnimID::ATTACK_CardAhead), record.animVariant);
            event.actionInfo = MakePooled<ActionInfo>(
                anim, "Strike", false, [this]() { return PerformShownEvent(); },
                [this](CombatEvent& e) { ValidateShownEvent(e); }, paragon ? "AttackParagon" : "AttackCard");
            return;
        }
        case Action::Skill:
        case Action::SelfBuff: {
            const SkillData* def = m_kept->SkillDefinition(record.skill);
            ActionInfo::ValidateFunc validate;
            if (record.action == Action::Skill) validate = [this](CombatEvent& e) { ValidateShownEvent(e); };
            event.actionInfo = MakePooled<ActionInfo>(def ? def->reactFXName : std::string(), def ? def->combatActionEvent : std::string(),
                                                      true, [this]() { return PerformShownEvent(); }, std::move(validate),
                                                      ActionName(record));
            return;
        }
        case Action::TeamSkill: {
            event.actionInfo = MakePooled<ActionInfo>(std::string(), std::string(), false, [this]() { return PerformShownEvent(); },
                                                      nullptr, ActionName(record));
            if (auto data = PopupOf(record)) event.context = std::move(data);
            return;
        }
        case Action::None: return;
    }
}

// The debug name of a skill's or team skill's action.
std::string_view BattleShell::ActionName(const BattleCore::EventRecord& record) {
    if (record.action == Action::TeamSkill) return record.adaptLevel > 0 ? "TeamSkill B" : "TeamSkill A";
    if (record.action == Action::SelfBuff) return record.skill == Skills::Challenge ? "ChallengeTarget" : "TeamWorkSkill";
    return "PerformSkillAction";
}

// A fired team skill's popup: the team's played cards, its skills at the level the cards reach
// alone and at the level with the paragon's proficiency.
std::shared_ptr<TeamSkillAnimationData> BattleShell::PopupOf(const BattleCore::EventRecord& record) {
    ParagonInstance* paragon = Paragon(TeamOf(record.caster));
    if (!paragon) return nullptr;
    const int cardsLevel = record.teamSkillLevel - record.proficiency;
    const CombatCardInstance* adapter = nullptr;
    if (record.adaptLevel > 0) {
        const PlayerInstance* side = paragon->playerInstance;
        if (side && !side->fieldCards().empty()) adapter = side->fieldCards().back().get();
    }
    return ParagonTeamSkills::CreateTeamSkillAnimationData(
        ParagonTeamSkills::GetCardInstancesPlayedFromList(*paragon, adapter, record.team), record.team, paragon,
        CardSkillsOf(m_kept->TeamSkills(cardsLevel, record.team)),
        record.adaptLevel > 0 && record.proficiency < 1 ? std::vector<CardSkill>()
                                                        : CardSkillsOf(m_kept->TeamSkills(record.teamSkillLevel, record.team)),
        record.proficiency, record.teamSkillLevel);
}

// An event a caller steps from outside the phase walk (a cast, the team skills): the battle's
// event for the record, its validation and its action run on the record on the core, the
// targets the event names at that moment (an observer may have changed them).
CombatEventPtr BattleShell::OutsideEvent(const BattleCore::EventRecord& record) {
    auto held = std::make_shared<BattleCore::EventRecord>(record);
    CombatEventPtr event = EventOf(record);
    std::weak_ptr<CombatEvent> weak = event;
    const auto takeTargets = [this, held](const CombatEvent& e) {
        held->targetCount = 0;
        for (const auto& id : e.targets) {
            BattleCore::Ref ref = RefOfGuid(id);
            for (const PlayerTeam team : {PlayerTeam::HomeTeam, PlayerTeam::AwayTeam})
                if (const ParagonInstance* paragon = Paragon(team); paragon && paragon->guid() == id)
                    ref = static_cast<BattleCore::Ref>(BattleCore::kParagonRef + SideOf(team));
            held->AddTarget(ref);
        }
    };
    const auto perform = [this, held, weak, takeTargets]() -> ActionInfoPtr {
        if (const CombatEventPtr e = weak.lock()) takeTargets(*e);
        HeardCore().PerformRecord(*held);
        EventPerformed(*held);
        Mirror();
        return nullptr;
    };
    switch (record.action) {
        case Action::Skill:
        case Action::SelfBuff: {
            const SkillData* def = m_kept->SkillDefinition(record.skill);
            ActionInfo::ValidateFunc validate;
            if (record.action == Action::Skill)
                validate = [this, held, takeTargets](CombatEvent& e) {
                    takeTargets(e);
                    HeardCore().ValidateRecord(*held);
                    e.targets.clear();
                    for (int i = 0; i < held->targetCount; ++i) e.targets.push_back(IdOf(held->targets[static_cast<std::size_t>(i)]));
                };
            event->actionInfo = MakePooled<ActionInfo>(def ? def->reactFXName : std::string(), def ? def->combatActionEvent : std::string(),
                                                       true, perform, std::move(validate), ActionName(record));
            break;
        }
        case Action::TeamSkill:
            event->actionInfo = MakePooled<ActionInfo>(std::string(), std::string(), false, perform, nullptr, ActionName(record));
            if (auto data = PopupOf(record)) event->context = std::move(data);
            break;
        default: break;
    }
    return event;
}

// A skill's primary sound, once per target on a field, for a caster card without sickness or a
// paragon, unless the battle is being skipped.
void BattleShell::PlaySkillSounds(const BattleCore::EventRecord& record) {
    static const CombatServices::EventName playOneShot("eventPlayOneShot");
    if (m_battle.isBattleSkipped || record.cast < 0 || !playOneShot.Heard()) return;
    const BattleCore::Ref caster = m_core.cast(record.cast).caster;
    if (!BattleCore::IsParagonRef(caster) && (caster >= BattleCore::kMaxCards || m_core.card(caster).sickness >= 1)) return;
    const SkillData* def = m_kept->SkillDefinition(record.skill);
    if (!def) return;
    for (int i = 0; i < record.targetCount; ++i) {
        const BattleCore::Ref target = record.targets[static_cast<std::size_t>(i)];
        if (target < BattleCore::kMaxCards && m_core.card(target).onField) CombatServices::Dispatch(playOneShot, def->sfxPrimary);
    }
}

// Validation happens when the event starts, on the core; the shown event follows it: a
// cancelled attack loses its action, an attack whose defender fell turns on the paragon (with
// the paragon attack's animation), and a skill's fallen targets are replaced or dropped.
void BattleShell::ValidateShownEvent(CombatEvent& event) {
    const Action before = m_core.event().action;
    m_core.ValidateEvent();
    const BattleCore::EventRecord& record = m_core.event();
    switch (before) {
        case Action::Attack:
        case Action::ParagonAttack:
            if (record.action == Action::None) {
                event.actionInfo.reset();
            } else if (before == Action::Attack && record.action == Action::ParagonAttack && event.actionInfo) {
                event.actionInfo->actionAnim = BattleCore::AttackAnimName(m_kept->AnimInfo(CombatAnimID::ATTACK_Paragon), record.animVariant);
            }
            return;
        case Action::Skill:
            event.targets.clear();
            for (int i = 0; i < record.targetCount; ++i) event.targets.push_back(IdOf(record.targets[static_cast<std::size_t>(i)]));
            return;
        default: return;
    }
}

ActionInfoPtr BattleShell::PerformShownEvent() {
    m_core.PerformEvent();
    const BattleCore::EventRecord& record = m_core.event();
    if (m_shown && record.action == Action::ParagonAttack) {
        // The paragon takes the place of the card the attack aimed at.
        m_shown->targets.clear();
        for (int i = 0; i < record.targetCount; ++i) m_shown->targets.push_back(IdOf(record.targets[static_cast<std::size_t>(i)]));
    }
    EventPerformed(record);
    Mirror();
    return NextFollowUpAction();
}

// The attack's next follow-up as an action timed by its own animation: the counter-attack by
// the defender's strike, the leech by its action animation.
ActionInfoPtr BattleShell::NextFollowUpAction() {
    const BattleCore::FollowUp* followUp = m_core.NextFollowUp();
    if (!followUp) return nullptr;
    return FollowUpAction(*followUp, [this]() -> ActionInfoPtr {
        m_core.PerformFollowUp();
        Mirror();
        return NextFollowUpAction();
    });
}

// A follow-up's action, timed by the counter-attack's strike or the leech's action animation.
ActionInfoPtr BattleShell::FollowUpAction(const BattleCore::FollowUp& followUp, ActionInfo::ActionFunc perform) const {
    const bool counter = followUp.kind == BattleCore::FollowUp::Kind::Counterattack;
    const SkillData* def = m_kept->SkillDefinition(counter ? Skills::Counterattack : Skills::Leech);
    const PlayerTeam defender = TeamOf(followUp.defender);
    std::string anim, animEvent = "Strike";
    if (def) {
        anim = CombatCardInstance::FixAnimPrefix(counter ? def->FXName : def->combatActionAnim, defender);
        if (!counter) animEvent = def->combatActionEvent;
    } else if (!counter) {
        animEvent.clear();
    }
    return MakePooled<ActionInfo>(std::move(anim), std::move(animEvent), false, std::move(perform), nullptr,
                                  counter ? "CounterAttackDamage" : "SkillLeech");
}

ActionInfoPtr BattleShell::FollowUpActions(const std::array<BattleCore::FollowUp, 4>& followUps, int count) {
    std::vector<ActionInfoPtr> actions;
    for (int i = 0; i < count; ++i) {
        const BattleCore::FollowUp followUp = followUps[static_cast<std::size_t>(i)];
        actions.push_back(FollowUpAction(followUp, [this, followUp]() -> ActionInfoPtr {
            HeardCore().PerformFollowUpRecord(followUp);
            Mirror();
            return nullptr;
        }));
    }
    CombatCardInstance::ReboxActionInfoFunctions(actions);
    return actions.empty() ? nullptr : actions.front();
}

void BattleShell::AnnouncePerformed(const BattleCore::EventRecord& record) {
    if (record.action == Action::SelfBuff) {
        static const CombatServices::EventName playOneShot("eventPlayOneShot");
        CombatServices::Dispatch(playOneShot, record.skill == Skills::Challenge ? "Challenge" : "Teamwork");
    }
    if (record.action == Action::TeamSkill) AnnounceTeamSkill(record);
}

bool BattleShell::NoteTeamSkillUsed(const BattleCore::EventRecord& record) {
    ParagonInstance* paragon = Paragon(TeamOf(record.caster));
    return !paragon || paragon->teamSkillTeamsUsed.insert(record.team).second;
}

void BattleShell::AnnounceTeamSkill(const BattleCore::EventRecord& record) {
    const PlayerTeam side = TeamOf(record.caster);
    const bool isNewTeam = NoteTeamSkillUsed(record);
    using NV = CombatServices::NamedValue;
    static const CombatServices::EventName teamSkillUsed(ParagonInstance::EVENT_TEAM_SKILL_USED);
    if (!teamSkillUsed.Heard()) return;  // no parameters made for nobody
    CombatServices::DispatchNamed(teamSkillUsed,
                                  {{ParagonInstance::PARAM_CARD_TEAM, NV::Kind::Team, double(int(record.team)), {}},
                                   {ParagonInstance::PARAM_TEAM_SKILL_LEVEL, NV::Kind::Int, double(record.teamSkillLevel), {}},
                                   {ParagonInstance::PARAM_PARAGON_PROFICIENCY, NV::Kind::Int, double(record.proficiency), {}},
                                   {ParagonInstance::PARAM_PLAYER_TEAM, NV::Kind::Side, double(int(side)), {}},
                                   {ParagonInstance::PARAM_TEAM_SIZE, NV::Kind::Int, double(record.teamSize), {}},
                                   {ParagonInstance::PARAM_ADAPT_LEVEL, NV::Kind::Int, double(record.adaptLevel), {}},
                                   {ParagonInstance::PARAM_IS_NEW_TEAM, NV::Kind::Bool, isNewTeam ? 1.0 : 0.0, {}}});
}

// One frame of a watched phase, step for step as the battle's event runner: the next event
// shown to the observers, validated and its animations started; the action waits for its
// moment, the next event for the animations to end; once they have ended with the action run,
// a fallen paragon ends what is shown (the rest of the battle runs unshown).
void BattleShell::UpdateShownStream(float deltaTime) {
    float& secondsUntilAction = m_battle.mSecondsUntilAction;
    if (m_shownStep == ShownStep::PhaseDone && secondsUntilAction < 0) {
        m_shownStep = ShownStep::Next;
        m_streamOpen = false;
        m_core.FinishPhaseStream();
        return;
    }
    if (m_shownStep == ShownStep::Next) {
        if (!m_streamOpen) {
            m_core.BeginPhaseStream();
            m_streamOpen = true;
        }
        if (m_core.NextPhaseEvent()) {
            m_core.CountEvent();  // tells the observers, who attach their animations
            m_shown = std::move(m_pending);
            m_shownStep = ShownStep::Validate;
        } else {
            m_shown.reset();
            m_shownStep = ShownStep::PhaseDone;
        }
    }
    CombatEvent* event = m_shown.get();
    if (m_shownStep == ShownStep::Validate) {
        if (event && event->actionInfo && event->actionInfo->validate) {
            auto validate = event->actionInfo->validate;  // validation may replace the action
            validate(*event);
        } else if (!event) {
            m_core.ValidateEvent();
        }
        secondsUntilAction = -1.0f;
        m_battle.mSecondsSoFar = 0.0f;
        int sequence = -1;
        float sequenceStart = 0.0f;
        float sequenceDuration = 0.0f;
        if (event) {
            for (const auto& animation : event->animationsDuringExecution) {
                if (!animation) continue;
                m_battle.debugBeforeAnimsStarted = m_battle.StaggerAnimations(
                    event->actionInfo.get(), *animation, secondsUntilAction, sequence, sequenceStart, sequenceDuration,
                    event->actionInfo ? event->actionInfo->debugName : std::string_view());
            }
            if (secondsUntilAction < 0) secondsUntilAction = sequenceStart + sequenceDuration;
        } else {
            secondsUntilAction = 0.0f;
        }
        m_shownStep = ShownStep::WaitForAnimations;
    }
    bool animating = false;
    if (m_shownStep == ShownStep::WaitForAnimations) {
        if (event)
            for (const auto& animation : event->animationsDuringExecution)
                if (animation && !animation->hasFinished()) animating = true;
        if (!animating) {
            if (secondsUntilAction < 0) {
                m_shownStep = ShownStep::EventDone;
                const PlayerTeam own = m_core.turn();
                const PlayerTeam other = own == PlayerTeam::HomeTeam ? PlayerTeam::AwayTeam : PlayerTeam::HomeTeam;
                if ((Paragon(own) && m_core.paragonHealth(own) < 1) || (Paragon(other) && m_core.paragonHealth(other) < 1)) {
                    // The strike that fells a paragon is the last one shown. The battle goes on to
                    // its outcome as the computed battle does (the phase's remaining events run
                    // now, shown to nobody), so what it records is the same: every attack,
                    // damage and fallen card counted, whatever the scene showed.
                    m_unshownRest = true;
                    while (m_core.NextPhaseEvent()) {
                        m_core.RunEvent();
                        EventPerformed(m_core.event());
                    }
                    m_streamOpen = false;
                    m_core.FinishPhaseStream();
                }
            } else {
                m_shownStep = ShownStep::WaitForAction;
            }
        }
    }
    if (!animating && m_shownStep == ShownStep::EventDone) {
        m_shownStep = ShownStep::Next;
        return;
    }
    if (secondsUntilAction >= 0) {
        secondsUntilAction -= deltaTime;
        if (secondsUntilAction < 0) RunShownAction();
    }
}

void BattleShell::RunShownAction() {
    const CombatEventPtr running = m_shown;  // the event outlives its own action
    CombatEvent* event = running.get();
    if (!event && m_shownStep != ShownStep::PhaseDone) {
        // An event nobody was shown (the observers left): its action runs now.
        m_core.PerformEvent();
        EventPerformed(m_core.event());
        while (m_core.PerformFollowUp()) {
        }
    }
    if (event && event->actionInfo && event->actionInfo->actionFunc) {
        ActionInfoPtr followUp;
        bool failed = false;
        try {
            const ActionInfoPtr action = event->actionInfo;
            followUp = action->actionFunc();
        } catch (const std::exception& e) {
            failed = true;
            VuLogger::LogErrorFormat("Combat",
                                     "An error occured when running a combat event of type {1} in the {0} phase.\nSee console for details.",
                                     CombatServices::PhaseName(m_core.phase()), ToString(event->kind));
            VuLogger::LogException(e);
        }
        if (!failed && followUp) {
            int activeSequence = 0;
            const auto& animations = event->animationsDuringExecution;
            if (!animations.empty()) {
                activeSequence = animations.back()->AnimSequenceIndex();
                for (const auto& animation : animations)
                    if (!animation->hasStarted()) {
                        activeSequence = animation->AnimSequenceIndex();
                        break;
                    }
            }
            event->actionInfo = followUp;
            float& seconds = m_battle.mSecondsUntilAction;
            seconds = CombatInstance::CalcSecondsUntilAction(animations, *followUp, activeSequence) - m_battle.mSecondsSoFar;
            if (seconds < 0) {
                VuLogger::LogFormat("Combat",
                                    "<b>Negative time!</b> mSecondsUntilAction={0}, time for combat event has already past, likely "
                                    "combat events are in a different order to the reactions, setting to 0.01f on frame {1}",
                                    seconds, CombatClock::FrameCount());
                seconds = 0.01f;
            }
            return;
        }
    }
    if (m_shownStep == ShownStep::WaitForAction) m_shownStep = ShownStep::EventDone;
}

int BattleShell::subState() const {
    using Sub = CombatInstance::SubState;
    Sub sub = Sub::Invalid;
    if (m_core.phase() == CombatPhase::AfterCombat) {
        if (m_turnEnd == TurnEnd::DeathWait) sub = Sub::DOT_WaitForDeathAnim;
        if (m_turnEnd == TurnEnd::HandOver) sub = Sub::DOT_FinishUp;
        return static_cast<int>(sub);
    }
    switch (m_shownStep) {
        case ShownStep::Next: break;
        case ShownStep::Validate: sub = Sub::Combat_ValidateAndTriggerAnims; break;
        case ShownStep::WaitForAnimations: sub = Sub::Combat_WaitForAnimsToFinish; break;
        case ShownStep::WaitForAction: sub = Sub::Combat_WaitForActionToRun; break;
        case ShownStep::EventDone: sub = Sub::Combat_NextEvent; break;
        case ShownStep::PhaseDone: sub = Sub::Combat_GoToNextPhaseAfterAnims; break;
    }
    return static_cast<int>(sub);
}

void BattleShell::PushTeamSkillPreviews(bool isPlayersTurn) {
    const int sideIndex = m_core.turn() == PlayerTeam::AwayTeam ? 1 : 0;
    const BattleCore::RefList& hand = m_core.side(sideIndex).hand;
    for (int i = 0; i < hand.count; ++i) {
        const CombatCardPtr card = CardAt(hand[i]);  // held: an observer may change the hand
        if (!card || card->cardObservers().empty()) continue;  // nobody shows the preview
        const auto preview = m_core.TeamSkillsIfPlayed(sideIndex, hand[i]);
        // Taken out while the observers hear it: one that asks for the previews again gets a list of its own.
        std::vector<CardSkill> skills = std::move(m_previewSkills);
        skills.clear();
        for (int k = 0; k < preview.count; ++k) skills.push_back(preview.skills[static_cast<std::size_t>(k)].first.ToCardSkill());
        card->NotifyObservers([&](ICardObserver& observer) { observer.SetTeamSkills(*card, skills, isPlayersTurn); });
        m_previewSkills = std::move(skills);
    }
}

// The burning sound plays while a card on either field burns.
void BattleShell::CheckForBurnLoop() {
    static const CombatServices::EventName burnLoop("burnSkillLoop");
    static const CombatServices::EventName stopBurnLoop("stopBurnSkillLoop");
    if (m_quiet || (!burnLoop.Heard() && !stopBurnLoop.Heard())) return;
    bool burning = false;
    for (int s = 0; s < 2 && !burning; ++s) {
        const BattleCore::RefList& field = m_core.side(s).field;
        for (int i = 0; i < field.count && !burning; ++i)
            burning = m_core.CardHasEffect(field[i], Skills::Burn) || m_core.CardHasEffect(field[i], Skills::RandomBurn);
    }
    CombatServices::Dispatch(burning ? burnLoop : stopBurnLoop);
}

}  // namespace Zeph
