/*
 * Works out which team skills a newly played card sets off for its paragon and yields them as
 * combat events. TeamSkillEvent drives it: it first tries the card's own team, then, for a card
 * with Adapt, the team that last attacked on that side. Each pass that finds skills yields one
 * announcing event followed by the events of each skill's cast. The paragon's last card, its used
 * teams and the side's last attack team carry state from one play to the next, so the order in
 * which they are read and written matters.
 */
#include "combat/ParagonTeamSkills.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "combat/CombatInstance.h"
#include "combat/CombatServices.h"
#include "combat/PlayerInstance.h"
#include "combat/state/BattlePool.h"
#include "combat/state/RecycledLists.h"

namespace Zeph::ParagonTeamSkills {

using Hexling::Core::HashedString;
using NV = CombatServices::NamedValue;

namespace {

// A card without data counts as having no team, and IdOf gives it an empty id.
CardTeam TeamOf(const CardInstance& card) { return card.data() ? card.data()->team : CardTeam::None; }
std::string_view IdOf(const CardInstance& card) { return card.data() ? std::string_view(card.data()->id) : std::string_view(); }

// Announces a fired team skill to the event bus's listeners.
void AnnounceTeamSkillUse(CardTeam team, int level, int proficiency, PlayerTeam side, int teamSize, int adaptLevel,
                          bool isNewTeam) {
    static const CombatServices::EventName teamSkillUsed(ParagonInstance::EVENT_TEAM_SKILL_USED);
    CombatServices::DispatchNamed(teamSkillUsed,
                                  {{ParagonInstance::PARAM_CARD_TEAM, NV::Kind::Team, double(int(team)), {}},
                                   {ParagonInstance::PARAM_TEAM_SKILL_LEVEL, NV::Kind::Int, double(level), {}},
                                   {ParagonInstance::PARAM_PARAGON_PROFICIENCY, NV::Kind::Int, double(proficiency), {}},
                                   {ParagonInstance::PARAM_PLAYER_TEAM, NV::Kind::Side, double(int(side)), {}},
                                   {ParagonInstance::PARAM_TEAM_SIZE, NV::Kind::Int, double(teamSize), {}},
                                   {ParagonInstance::PARAM_ADAPT_LEVEL, NV::Kind::Int, double(adaptLevel), {}},
                                   {ParagonInstance::PARAM_IS_NEW_TEAM, NV::Kind::Bool, isNewTeam ? 1.0 : 0.0, {}}});
}

// The announcement's numbers packed small enough for std::function's own storage (no heap
// block per team-skill event); numbers that do not fit take the full-width closure.
struct PackedTeamSkillUse {
    // TeamSkillUseFunc fills these by position, so the order here and there must stay the same.
    // The widest members come first, which keeps the struct at 12 bytes.
    std::int16_t level = 0;
    std::int16_t proficiency = 0;
    std::int16_t teamSize = 0;
    std::int16_t adaptLevel = 0;
    std::int8_t team = 0;
    std::int8_t side = 0;
    bool isNewTeam = false;
};

template <typename Narrow>
bool Fits(int value) {
    return value >= std::numeric_limits<Narrow>::min() && value <= std::numeric_limits<Narrow>::max();
}

// Builds the action that announces the skill when it is called, not when the event is made. A
// level of 40000, for example, exceeds the 16-bit limit of 32767 and so takes the full-width
// closure. Both closures return null, as there is no action to follow.
ActionInfo::ActionFunc TeamSkillUseFunc(CardTeam team, int level, int proficiency, PlayerTeam side, int teamSize,
                                        int adaptLevel, bool isNewTeam) {
    if (Fits<std::int16_t>(level) && Fits<std::int16_t>(proficiency) && Fits<std::int16_t>(teamSize) &&
        Fits<std::int16_t>(adaptLevel) && Fits<std::int8_t>(static_cast<int>(team)) && Fits<std::int8_t>(static_cast<int>(side))) {
        const PackedTeamSkillUse use{static_cast<std::int16_t>(level),      static_cast<std::int16_t>(proficiency),
                                     static_cast<std::int16_t>(teamSize),   static_cast<std::int16_t>(adaptLevel),
                                     static_cast<std::int8_t>(team),        static_cast<std::int8_t>(side),
                                     isNewTeam};
        return [use]() -> ActionInfoPtr {
            AnnounceTeamSkillUse(static_cast<CardTeam>(use.team), use.level, use.proficiency, static_cast<PlayerTeam>(use.side),
                                 use.teamSize, use.adaptLevel, use.isNewTeam);
            return nullptr;
        };
    }
    return [team, level, proficiency, side, teamSize, adaptLevel, isNewTeam]() -> ActionInfoPtr {
        AnnounceTeamSkillUse(team, level, proficiency, side, teamSize, adaptLevel, isNewTeam);
        return nullptr;
    };
}

CombatEventPtr MakeTeamSkillEvent(ParagonInstance& paragon, std::shared_ptr<TeamSkillAnimationData> data,
                                  const char* debugName, CardTeam team, int level, int proficiency, int teamSize,
                                  int adaptLevel, bool isNewTeam) {
    auto action = MakePooled<ActionInfo>(
        std::string(), std::string(), false,
        TeamSkillUseFunc(team, level, proficiency, paragon.playerTeam, teamSize, adaptLevel, isNewTeam), nullptr,
        debugName);
    return CreateCombatEvent(paragon.guid, CombatEvent::Kind::TeamSkill, std::move(action), std::move(data));
}

// Tells whether the paragon uses this team for the first time. The lookup has to come before the
// insert, or the answer would always be false. Both passes of TeamSkillEvent share the set.
bool MarkTeamUsed(ParagonInstance& paragon, CardTeam team) {
    const bool isNew = paragon.teamSkillTeamsUsed.find(team) == paragon.teamSkillTeamsUsed.end();
    paragon.teamSkillTeamsUsed.insert(team);
    return isNew;
}

}  // namespace

// The last `lastCard` entries are left out of the search, so a played card at the end of the list
// does not match itself: with 5 cards and a `lastCard` of 1, indexes 0 to 3 are checked. If
// nothing remains, the answer is false.
bool CheckIfSameBaseIsAlive(const CardInstance& playedCard, std::span<const CombatCardPtr> fieldCards, int lastCard) {
    const std::string_view id = IdOf(playedCard);
    const int limit = static_cast<int>(fieldCards.size()) - lastCard;
    for (int i = 0; i < limit; ++i)
        if (CombatServices::DoCardsHaveSameBaseData(IdOf(*fieldCards[static_cast<std::size_t>(i)]), id)) return true;
    return false;
}

// Collects one played card per base id, in the order the side lists them. Without a player
// instance the list is empty.
std::vector<std::shared_ptr<CardInstance>> GetCardInstancesPlayedFromList(ParagonInstance& paragon,
                                                                          const CombatCardInstance* combatCardInstance,
                                                                          CardTeam team) {
    std::vector<std::shared_ptr<CardInstance>> taken;
    std::vector<std::string> bases;
    if (!paragon.playerInstance) return taken;
    for (const auto& card : paragon.playerInstance->allCardsPlayed()) {
        const std::string base = CombatServices::GetCardBaseID(std::string(IdOf(*card)));
        // Only bases already taken are skipped. A copy that was passed over for its team does not
        // block a later copy with the same base.
        if (std::find(bases.begin(), bases.end(), base) != bases.end()) continue;
        // The given card may join a team that is not its own if it has Adapt and at least 1
        // health. Passing null turns this off, as the own-team pass does.
        const bool adaptJoins = card.get() == combatCardInstance && card->HasAnyOfTheseSkills({Skills::Adapt}) &&
                                card->health() >= 1;
        if (TeamOf(*card) == team || adaptJoins) {
            taken.push_back(card);
            bases.push_back(base);
        }
    }
    return taken;
}

std::vector<CardSkill> CreateCardSkillsWithTeamSkills(std::span<const TeamSkill> teamSkills) {
    std::vector<CardSkill> skills;
    skills.reserve(teamSkills.size());
    for (const auto& t : teamSkills) skills.push_back(t.ToCardSkill());
    return skills;
}

std::shared_ptr<TeamSkillAnimationData> CreateTeamSkillAnimationData(std::vector<std::shared_ptr<CardInstance>> cardInstances,
                                                                     CardTeam team, ParagonInstance* paragonInstance,
                                                                     std::vector<CardSkill> beforeParagon,
                                                                     std::vector<CardSkill> afterParagon,
                                                                     int paragonProficiency, int teamSkillLevel) {
    auto data = std::make_shared<TeamSkillAnimationData>();
    data->cardInstance = std::move(cardInstances);
    data->skillsBeforeParagon = std::move(beforeParagon);
    data->skillsAfterParagon = std::move(afterParagon);
    data->teamSkillLevel = teamSkillLevel;
    data->paragon = paragonInstance;
    data->cardTeam = team;
    data->paragonProficiency = paragonProficiency;
    return data;
}

CombatEventPtr CreateCombatEvent(const HashedString& guid, CombatEvent::Kind kind, ActionInfoPtr info,
                                 CombatEvent::Context context) {
    auto event = MakePooled<CombatEvent>();
    event->caster = guid;
    event->kind = kind;
    event->actionInfo = std::move(info);
    event->context = std::move(context);
    return event;
}

// The card list is taken by value because the coroutine reads it after its first suspension, while
// the paragon and the combat are references and must outlive the generator. State changes happen
// as the caller advances it, so a caller that stops early leaves the later ones undone.
Generator<CombatEventPtr> TeamSkillEvent(ParagonInstance& paragon, PooledVector<CombatCardPtr> cards, CombatInstance& combat) {
    if (cards.empty() || !paragon.playerInstance) co_return;
    PlayerInstance& side = *paragon.playerInstance;
    const CombatCardPtr C = cards.back();
    const CardTeam T = TeamOf(*C);
    PlayerInstance* current = combat.GetCurrentPlayerInstance();
    // Nothing fires if another listed card shares the base, if this card was the last one handled,
    // or if the current player is missing or has not played a card. The card is still remembered.
    if (CheckIfSameBaseIsAlive(*C, cards, 1) || paragon.lastCard.get() == C.get() || !current || !current->hasPlayedCard) {
        paragon.lastCard = C;
        co_return;
    }
    // Stored before the first yield, so a second run for the same card ends at the check above.
    paragon.lastCard = C;
    // The popup's data (the team's cards, the skills before the paragon's bonus) is made only
    // for a watched battle: nothing else reads it.
    const bool shown = combat.IsWatched();
    const std::vector<CardTeam> usedTeams;
    const int total = side.GetTotalUniqueCardsIfCardPlayed(*C, &usedTeams, 0);
    const int A = C->GetCardSkillIntensity(Skills::Adapt);
    const int R = combat.teamCardsRequired();

    bool ownRan = false;
    if (total >= R) {
        ownRan = true;
        // A card with no team keeps level 1 and leaves the reputation alone. Otherwise, with 4
        // cards required and 6 present, the reputation becomes 2 and the base level 3.
        int b = 1;
        if (T != CardTeam::None) {
            RecycledNodes<decltype(paragon.currentTeamRep)>::Set(paragon.currentTeamRep, T, total - R);
            static const CombatServices::EventName repChanged(ParagonInstance::EVENT_PARAGON_TEAM_REP_CHANGED);
            // Sent after the new reputation is stored, since the event carries no value and a
            // listener has to read it from the paragon.
            CombatServices::Dispatch(repChanged);
            b = total - R + 1;
        }
        auto before = shown ? CreateCardSkillsWithTeamSkills(CombatServices::GetTeamSkill(b, T)) : std::vector<CardSkill>();
        const int p = paragon.GetTeamLevel(T);
        const bool isNewTeam = MarkTeamUsed(paragon, T);
        // The paragon's own level for the team is added on top: base 3 and paragon level 2 look up
        // the skills of level 5.
        const int level = b + p;
        const TeamSkillSet S = CombatServices::GetTeamSkill(level, T);  // held by value across the yields
        auto data = shown ? CreateTeamSkillAnimationData(GetCardInstancesPlayedFromList(paragon, nullptr, T), T, &paragon,
                                                         std::move(before), CreateCardSkillsWithTeamSkills(S), p, level)
                          : nullptr;
        // With no skills at this level no event is yielded, but the reputation and the used team
        // have already been recorded.
        if (!S.empty()) {
            co_yield MakeTeamSkillEvent(paragon, data, "TeamSkill A", T, b + p, p, total, 0, isNewTeam);
            for (std::size_t i = 0; i < S.size(); ++i) {
                // The nested generator is drained before the next skill starts, so one skill's
                // events never mix with another's. The index tells the cast which skill of the set
                // it is.
                auto casts = combat.CardSkillCast(S[i].ToCardSkill(), &paragon, static_cast<int>(i));
                while (casts.MoveNext()) co_yield std::move(casts.Current());
            }
        }
        // Without Adapt the team is recorded at once. With Adapt this waits until the end, because
        // the second pass must still read the team that attacked before this card.
        if (A == 0) side.SetLastTeamAttackTeam(T);
    }
    if (A < 1) {
        paragon.lastCard = C;
        co_return;
    }
    const CardTeam L = side.LastTeamAttackTeam(T);
    // Adapt needs an earlier attack by a different team; the card's own team was dealt with above.
    if (L != CardTeam::None && L != T) {
        const int size = side.GetTotalUniqueCardsIfCardPlayed(*C, &usedTeams, A);
        if (size >= R) {
            // Adapt's intensity raises the level directly: 5 cards counted, 4 required and an
            // intensity of 2 give 3. It is at least 1 here, so the level is too.
            const int b = size - R + A;
            TeamSkillSet S = CombatServices::GetTeamSkill(b, L);
            auto before = shown ? CreateCardSkillsWithTeamSkills(S) : std::vector<CardSkill>();
            const int p = paragon.GetTeamLevel(L);
            const bool isNewTeam = MarkTeamUsed(paragon, L);
            int level = b;
            // The skills are looked up again only if the paragon adds levels. Otherwise the base
            // set stands, and the popup's list of skills after the bonus stays empty.
            if (p >= 1) {
                level = b + p;
                S = CombatServices::GetTeamSkill(level, L);
            }
            auto data = shown ? CreateTeamSkillAnimationData(GetCardInstancesPlayedFromList(paragon, C.get(), L), L, &paragon,
                                                             std::move(before),
                                                             p >= 1 ? CreateCardSkillsWithTeamSkills(S) : std::vector<CardSkill>(),
                                                             p, level)
                              : nullptr;
            if (!S.empty()) {
                co_yield MakeTeamSkillEvent(paragon, data, "TeamSkill B", L, b + p, p, size, A, isNewTeam);
                for (std::size_t i = 0; i < S.size(); ++i) {
                    auto casts = combat.CardSkillCast(S[i].ToCardSkill(), &paragon, static_cast<int>(i));
                    while (casts.MoveNext()) co_yield std::move(casts.Current());
                }
            }
        }
    }
    // The write held back above for Adapt cards, made only if the card's own team reached the
    // required count. An adapted attack alone leaves the side's last team unchanged.
    if (ownRan && A > 0) side.SetLastTeamAttackTeam(T);
    paragon.lastCard = C;
}

}  // namespace Zeph::ParagonTeamSkills
