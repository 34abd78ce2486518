// The animations a combat event shows on the field: the strike and the hit card's reactions of
// an attack, a skill's cast and reactions, the team-skill popup, and the quiet after each.

#include <sstream>

#include "battle/anim/CardAnimation.h"
#include "battle/anim/TeamSkillAnimation.h"
#include "battle/field/CardFieldUI.h"
#include "cards/CharacterManager.h"
#include "cards/TeamSkillData.h"
#include "cards/ui/CardUI.h"
#include "combat/CombatCardInstance.h"
#include "combat/CombatInstance.h"
#include "combat/CombatServices.h"
#include "core/base/VuLogger.h"
#include "core/json/JsonRecord.h"
#include "engine/frame/Time.h"
#include "rules/tuning/VuStaticVariables.h"

namespace Zeph {

using Hexling::Core::VuLogger;
using CombatServices::GetAnimInfo;
using CombatServices::GetSkillData;

namespace {

// Looks the table up at the moment of use, so nothing is cached between events. Without a table
// the result is 0, which AddPause takes as no pause, so the animations still get built.
float Tuning(const char* key) {
    const auto table = Pemble::Core::VuStaticVariables::instance();
    float value = 0.0f;
    if (table) table->TryGetFloat(key, value, 0.0f);
    return value;
}

std::string Frame() { return std::to_string(Engine::Time::frameCount()); }

// An enum value that has no registered name gives an empty string, so callers can join the result
// into text without a check.
template <class E> std::string NameOf(E value) {
    const auto name = Hexling::Core::Json::EnumName(value);
    return name ? std::string(*name) : std::string();
}

// Turns a ME animation name into its THEM twin. The rfind with position 0 is a starts-with test,
// and names without the prefix come back as they were. substr(3) cuts exactly three characters, so
// the ME prefix has to stay three characters long.
std::string Swap(const std::string& name, bool toThem) {
    if (toThem && name.rfind(CardAnimation::ANIM_PREFIX_ME, 0) == 0) return CardAnimation::ANIM_PREFIX_THEM + name.substr(3);
    return name;
}

// Zero or negative seconds add nothing, so setting a tuning value to 0 removes its pause. The
// index is the place in the event's numbering that the pause shares with the animations.
void AddPause(CombatEvent& event, float seconds, int index) {
    if (seconds > 0.0f) event.animationsDuringExecution.push_back(std::make_shared<NullAnimation>(seconds, index));
}

// Returns a function rather than a name, so the random pick is made when the animation asks for
// it. The info is looked up again at that time, and if there is none the name is empty.
CardAnimation::NameFunc ParagonStrikeName() {
    return [] {
        const auto* info = GetAnimInfo(CombatAnimID::ATTACK_Paragon);
        return info ? info->GetRandomAnimName() : std::string();
    };
}

// One strike with its reactions on the hit card.
void AddPairedAnimToExecution(CombatEvent& event, CombatAnimID actingId, int index, CardUI* acting, CardUI* reacting,
                              AnimActionID myAction, AnimActionID theirAction, PlayerTeam side, std::vector<std::string> reactingGUIDs,
                              std::vector<std::string> reactionNames, std::vector<int> reactionPriorities,
                              const CardFieldUI::GetCardUIFromGUID& getCard) {
    const auto* paragon = GetAnimInfo(CombatAnimID::ATTACK_Paragon);
    const auto* info = GetAnimInfo(actingId);
    // An event whose action names the paragon strike takes its name, priority and action text from
    // that entry, whatever actingId says. The comparison needs the non-random name, since a random
    // one could differ from call to call.
    if (paragon && event.actionInfo && !event.actionInfo->actionAnim.empty() && event.actionInfo->actionAnim == paragon->GetNonRandomAnimName())
        info = paragon;
    // Drawn once, here. The name function below can then be asked repeatedly and still give the
    // same strike while the hit card lives.
    const std::string drawn = info ? info->GetRandomAnimName() : std::string();
    const std::string action = info && info->animActionID != AnimActionID::None ? NameOf(info->animActionID) : std::string();
    // The name function runs later, when the hit card may be gone, so it keeps a Ref and tests it
    // for null instead of holding the raw pointer.
    const Engine::Ref<CardUI> target(reacting);
    // Chooses the strike by the hit card's health at the time of asking: with 3 health left it is
    // the name drawn above, with 0, or with the card gone, a random paragon strike. If the paragon
    // entry is missing, the drawn name is used after all.
    auto name = [drawn, target] {
        auto* card = target.Get();
        if (card && card->instance() && card->instance()->health() > 0) return drawn;
        const auto* strike = GetAnimInfo(CombatAnimID::ATTACK_Paragon);
        return strike ? strike->GetRandomAnimName() : drawn;
    };
    // The reaction names and priorities are each wrapped in an outer list with one entry, which
    // matches the single GUID both callers pass in reactingGUIDs.
    event.animationsDuringExecution.push_back(MakeCardAnimation<CardAttackAnimation>(
        side, acting, std::move(name), info ? info->Priority() : 0, action, myAction, theirAction, std::move(reactingGUIDs), getCard,
        std::vector<std::vector<std::string>>{std::move(reactionNames)}, std::vector<std::vector<int>>{std::move(reactionPriorities)},
        std::map<std::string, std::string>(), index, "ME_Attack on frame " + Frame()));
}

// Has the target card simulate the exchange, then turns each reaction pair into animations
// numbered 1, 2, 3 and so on through n, and ends with a pause under the next number.
void GenerateAttack(CombatEvent& event, PlayerTeam turn, CombatInstance& battle, const CardFieldUI::GetCardUIFromGUID& getCard) {
    CardUI* attacker = event.caster.AsString().empty() ? nullptr : getCard(event.caster.AsString());
    int n = 0;
    CardUI* target = nullptr;
    std::vector<std::string> targets;
    for (const auto& guid : event.targets) targets.push_back(guid.AsString());
    if (!targets.empty()) {
        if (targets.size() > 1) VuLogger::LogError("Can not attack more than one target");
        // An attack shows one target: extra ones are logged and dropped here, so that the GUID
        // list given to the strike agrees with the one widget looked up.
        targets.resize(1);
        target = getCard(targets.front());
        if (!target) VuLogger::LogError("Unable to find CardUI for GUID \"" + targets.front() + "\"");
    }
    std::vector<CombatReactionPair> pairs;
    auto* attackerCard = attacker ? battle.FindCardWithGuid(event.caster) : nullptr;
    auto* targetCard = target ? battle.FindCardWithGuid(Hexling::Core::HashedString(targets.front())) : nullptr;
    // The simulation needs both widgets and both battle cards. If one is missing, pairs stays
    // empty and the loop below does nothing.
    if (attackerCard && targetCard) pairs = targetCard->CombatSimulation(*attackerCard, battle);
    if (target) {
        const PlayerTeam targetSide = target->team();
        for (const auto& pair : pairs) {
            const auto* aInfo = pair.attacker == CombatAnimID::None ? nullptr : GetAnimInfo(pair.attacker);
            const auto* tInfo = pair.target == CombatAnimID::None ? nullptr : GetAnimInfo(pair.target);
            std::vector<std::string> aNames, tNames;
            std::vector<int> aPriorities, tPriorities;
            if (aInfo) {
                // With the target on the away side its own names are swapped to THEM, otherwise
                // the attacker's are. One side of a pair is swapped, never both: when home strikes
                // away, the attacker keeps its ME name and the target gets the THEM one.
                aNames.push_back(Swap(aInfo->GetRandomAnimName(), targetSide != PlayerTeam::AwayTeam));
                aPriorities.push_back(aInfo->Priority());
            }
            if (tInfo) {
                tNames.push_back(Swap(tInfo->GetRandomAnimName(), targetSide == PlayerTeam::AwayTeam));
                tPriorities.push_back(tInfo->Priority());
            }
            const AnimActionID aAction = aInfo ? aInfo->animActionID : AnimActionID::None;
            const AnimActionID tAction = tInfo ? tInfo->animActionID : AnimActionID::None;
            // A pair the target started belongs to the other team: on the home side's turn, the
            // away side's answer is filed under AwayTeam.
            const PlayerTeam side = pair.instigatedByTarget ? (turn != PlayerTeam::AwayTeam ? PlayerTeam::AwayTeam : PlayerTeam::HomeTeam) : turn;
            // When both sides have an animation the pair is a strike with a reaction. A pair
            // instigated by the target swaps the roles, so the target's widget acts and the
            // caster's GUID becomes the one that reacts.
            if (pair.attacker != CombatAnimID::None && pair.target != CombatAnimID::None) {
                ++n;
                if (pair.instigatedByTarget)
                    AddPairedAnimToExecution(event, pair.target, n, target, attacker, tAction, aAction, side, {event.caster.AsString()},
                                             aNames, aPriorities, getCard);
                else
                    AddPairedAnimToExecution(event, pair.attacker, n, attacker, target, aAction, tAction, side, targets, tNames,
                                             tPriorities, getCard);
            } else if (pair.attacker != CombatAnimID::None || pair.target != CombatAnimID::None) {
                // The number is taken before the check below, so a one-sided pair whose info or
                // widget can't be found leaves a gap: the pairs around it keep numbers 1 and 3.
                ++n;
                const auto* info = aInfo ? aInfo : tInfo;
                CardUI* on = aInfo ? attacker : target;
                if (!info || !on) continue;
                // A lone reaction uses the fixed name, with no random pick and no ME to THEM swap.
                // It is copied into the function, which doesn't depend on the info pointer later.
                const std::string fixed = info->GetNonRandomAnimName();
                event.animationsDuringExecution.push_back(MakeCardAnimation<CardAnimation>(
                    side, on, [fixed] { return fixed; }, info->Priority(), info->startTime, info->animActionID, std::string(),
                    std::string(), std::string(), std::string(), std::string(), std::string(), -1, std::map<std::string, std::string>(), n,
                    "reaction on frame " + Frame()));
            } else {
                // An empty pair is logged and takes no number, so the following pair moves up into
                // its place.
                VuLogger::LogError("Double None reaction pair not expected");
            }
        }
    }
    // Without the attacker's widget there is no closing pause either; whatever the loop added
    // stays in the event.
    if (!attacker) return;
    // No target widget means a plain paragon strike. Here n is still 0, so the strike gets 1 and
    // the pause 2. If the target was found but the simulation gave no pairs, this is skipped and
    // only the pause is added, under 1.
    if (pairs.empty() && !target) {
        const auto* info = GetAnimInfo(CombatAnimID::ATTACK_Paragon);
        const AnimActionID action = info ? info->animActionID : AnimActionID::None;
        event.animationsDuringExecution.push_back(MakeCardAnimation<CardAttackAnimation>(
            turn, attacker, ParagonStrikeName(), info ? info->Priority() : 0, action != AnimActionID::None ? NameOf(action) : std::string(),
            action, AnimActionID::None, targets, GetCardUIFromGUID(), std::vector<std::vector<std::string>>(), std::vector<std::vector<int>>(),
            std::map<std::string, std::string>(), n + 1, "ME_ParagonAttack on frame " + Frame()));
        ++n;
    }
    // The pause goes one past the last number used: after two pairs it gets 3.
    AddPause(event, Tuning("ExtraPauseAfterAttack"), n + 1);
}

// Adds the cast on the caster, then one reaction for each target that has a widget. A skill
// without targets shows nothing at all, not even its cast.
void GenerateSkill(CombatEvent& event, PlayerTeam turn, const CardFieldUI::GetCardUIFromGUID& getCard) {
    const auto* skillId = std::get_if<Skills>(&event.context);
    if (event.targets.size() == 0 || !skillId) return;
    const SkillData* skill = GetSkillData(*skillId);
    if (!skill) return;
    const float minimum = Tuning("MinimumTimeForSkillAnim");
    bool cast = false;
    CardUI* caster = event.caster.AsString().empty() ? nullptr : getCard(event.caster.AsString());
    if ((!skill->FXName.empty() || !skill->FXAction1.empty()) && caster) {
        std::map<std::string, std::string> extra;
        // A missing skill index is logged but doesn't stop the cast; the animation then goes
        // without the "skillIndex" entry.
        if (event.context2) extra["skillIndex"] = std::to_string(*event.context2);
        else VuLogger::LogError("No skillIndex supplied in context2 for " + NameOf(*skillId));
        // The cast passes the icon on only if its effect name also starts with "STATUS_". The
        // reactions further down go by useStatusIcon alone.
        const bool icon = skill->useStatusIcon && skill->FXName.rfind("STATUS_", 0) == 0;
        const std::string fx = skill->FXName;
        event.animationsDuringExecution.push_back(MakeCardAnimation<CardAnimation>(
            turn, caster, [fx] { return fx; }, skill->Priority, -1.0f, AnimActionID::None, skill->FXAction1, skill->FXAction1Event,
            skill->sfxPrimary, skill->sfxSecondary, skill->sfxEnd, icon ? skill->icon : std::string(), -1, std::move(extra), 1,
            "frame " + Frame() + " by skill"));
        // Carries the cast's own number, unlike the pause after an attack, which gets a number of
        // its own.
        AddPause(event, minimum, 1);
        cast = true;
    }
    for (const auto& guid : event.targets) {
        CardUI* card = getCard(guid.AsString());
        if (!card || (skill->reactFXName.empty() && skill->FXReactAction1.empty())) continue;
        const std::string fx = skill->reactFXName;
        // Reactions share number 1 with the cast. If no cast was added they use 0, and their
        // pauses follow the same rule.
        event.animationsDuringExecution.push_back(MakeCardAnimation<CardAnimation>(
            turn, card, [fx] { return fx; }, skill->Priority, -1.0f, skill->animActionID, skill->FXReactAction1,
            skill->FXReactAction1Event, skill->sfxPrimary, skill->sfxSecondary, skill->sfxEnd,
            skill->useStatusIcon ? skill->icon : std::string(), -1, std::map<std::string, std::string>(), cast ? 1 : 0,
            "frame " + Frame() + " by Skill reaction"));
        // Added for each reacting target, all under one number: three targets give three pauses
        // with the same index.
        AddPause(event, minimum, cast ? 1 : 0);
    }
}

std::string DamageMark(const CombatAnimInfo* info) { return info && info->isDamageReaction ? "(damage)" : ""; }

}  // namespace

void CardFieldUI::OnCombatEvent(CombatEvent& event, CombatInstance& combatInstance) {
    // Scans lane by lane from the left, the home card before the away card, and centres the first
    // match. The loop runs to the end of the longer row: with two home and four away cards, lanes
    // 2 and 3 test the away side alone.
    auto centreFirst = [this](const auto& matches) {
        for (std::size_t i = 0; i < homeTeamCards.size() || i < awayTeamCards.size(); ++i) {
            for (const auto* list : {&homeTeamCards, &awayTeamCards}) {
                auto* card = i < list->size() ? (*list)[i].Get() : nullptr;
                if (card && card->instance() && matches(card->instance()->guid().AsString())) {
                    CentreCardAtIndex(static_cast<int>(i));
                    return true;
                }
            }
        }
        return false;
    };
    const std::string& caster = event.caster.AsString();
    // The caster's lane comes first. If the caster is empty or not on the field, the leftmost
    // target is centred, whatever its place in the event's target list. With no match the field
    // isn't scrolled.
    if (caster.empty() || !centreFirst([&](const std::string& guid) { return guid == caster; }))
        centreFirst([&](const std::string& guid) {
            for (const auto& target : event.targets)
                if (target.AsString() == guid) return true;
            return false;
        });
    GenerateAnimsForCombatEvent(&event, turn, combatInstance, homeTeamCards, awayTeamCards,
                                [this](const std::string& guid) { return FindCardUIForGUID(guid); });
}

// Sorts the event by kind and appends the results to its animationsDuringExecution. A null event
// or an empty lookup function leaves everything untouched.
void CardFieldUI::GenerateAnimsForCombatEvent(CombatEvent* event, PlayerTeam turn, CombatInstance& battle,
                                              const std::vector<Engine::Ref<CardUI>>&, const std::vector<Engine::Ref<CardUI>>&,
                                              const GetCardUIFromGUID& getCardFunc) {
    if (!event || !getCardFunc) return;
    switch (event->kind) {
        case CombatEvent::Kind::Attack:
            if (!event->caster.AsString().empty()) GenerateAttack(*event, turn, battle, getCardFunc);
            return;
        case CombatEvent::Kind::Skill:
            GenerateSkill(*event, turn, getCardFunc);
            return;
        case CombatEvent::Kind::TeamSkill:
            // Both tests are needed: the context may hold another type, and the shared pointer in
            // it may be null. The popup and its pause both get number 1.
            if (const auto* data = std::get_if<std::shared_ptr<TeamSkillAnimationData>>(&event->context); data && *data) {
                event->animationsDuringExecution.push_back(MakeTeamSkillAnimation(**data, 1, turn));
                AddPause(*event, Tuning("ExtraPauseAfterTeamSkill"), 1);
            }
            return;
        default:
            return;
    }
}

// Writes one line per pair, attacker on the left, with the arrow pointing left when the target
// instigated it. "None" also stands for an id that has no animation info, so it doesn't prove the
// id itself was None.
std::string CardFieldUI::CreateReactPairListStr(const std::vector<CombatReactionPair>& pairs) {
    std::ostringstream text;
    for (const auto& pair : pairs) {
        const char* arrow = pair.instigatedByTarget ? "<-" : "->";
        const auto* a = pair.attacker == CombatAnimID::None ? nullptr : GetAnimInfo(pair.attacker);
        const auto* t = pair.target == CombatAnimID::None ? nullptr : GetAnimInfo(pair.target);
        if (a) text << NameOf(pair.attacker) << DamageMark(a) << ' ' << arrow << ' ';
        else text << "None    " << arrow << ' ';
        if (t) text << NameOf(pair.target) << DamageMark(t) << '\n';
        else text << "None\n";
    }
    return text.str();
}

void CardFieldUI::LogReactPairList(const std::vector<CombatReactionPair>& pairs, const std::string& owner) {
    VuLogger::Log("<b>React list " + std::to_string(pairs.size()) + "</b> for " + owner + "\n" + CreateReactPairListStr(pairs));
}

namespace {
constexpr const char* kOneDamageReaction =
    "The reaction list should have 0 or 1 damage reactions, and it should always be the first. The reactions were ";
}

// Returns nothing when the list is in order, otherwise the problems joined into one text. Only the
// target's reactions are tested for damage; the attacker's are not.
std::optional<std::string> CardFieldUI::ValidateReactPairList(const std::vector<CombatReactionPair>& pairs) {
    std::string problems;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        if (pairs[i].attacker == CombatAnimID::None && pairs[i].target == CombatAnimID::None)
            problems += "At least one of the reaction pairs were both None";
        const auto* t = pairs[i].target == CombatAnimID::None ? nullptr : GetAnimInfo(pairs[i].target);
        // The first place is exempt: damage then other passes, while other then damage, or damage
        // twice, fails. The scan stops at the first offence because the message already prints the
        // whole list.
        if (i > 0 && t && t->isDamageReaction) {
            problems += kOneDamageReaction + CreateReactPairListStr(pairs);
            break;
        }
    }
    if (problems.empty()) return std::nullopt;
    return problems;
}

// Starts at the second id, so lists with no id or one id pass without a lookup.
std::optional<std::string> CardFieldUI::ValidateReactList(const std::vector<CombatAnimID>& ids) {
    bool wrong = false;
    for (std::size_t i = 1; i < ids.size(); ++i) {
        const auto* info = GetAnimInfo(ids[i]);
        if (info && info->isDamageReaction) wrong = true;
    }
    if (!wrong) return std::nullopt;
    std::string text = kOneDamageReaction;
    // Prints the full list, the first id included, with the damage reactions marked, so the
    // misplaced one can be seen in its order.
    for (const auto id : ids) text += NameOf(id) + DamageMark(GetAnimInfo(id)) + ", ";
    return text;
}

}  // namespace Zeph
