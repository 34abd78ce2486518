/*
 * Bridges a paragon's team skills between the battle core and the presentation. TeamSkillEvent is
 * a coroutine that steps the core through the shell and turns its records into combat events one
 * at a time. The other functions keep no state: they compare card bases, choose which played cards
 * stand for a team, and pack skills and cards into the objects an event carries.
 */
#include "combat/ParagonTeamSkills.h"

#include <algorithm>

#include "combat/BattleShell.h"
#include "combat/CombatInstance.h"
#include "combat/CombatServices.h"
#include "combat/PlayerInstance.h"
#include "combat/state/BattlePool.h"

namespace Zeph::ParagonTeamSkills {

using Hexling::Core::HashedString;

namespace {

CardTeam TeamOf(const CardInstance& card) { return card.data() ? card.data()->team : CardTeam::None; }
std::string_view IdOf(const CardInstance& card) { return card.data() ? std::string_view(card.data()->id) : std::string_view(); }

}  // namespace

// The coroutine keeps references to the paragon and the battle, so both must outlive the
// generator. Without a shell the stream ends with no events.
Generator<CombatEventPtr> TeamSkillEvent(ParagonInstance& paragon, const std::vector<CombatCardPtr>&, CombatInstance& combat) {
    BattleShell* shell = combat.coreShell();
    if (!shell) co_return;
    for (const PlayerTeam team : {PlayerTeam::HomeTeam, PlayerTeam::AwayTeam}) {
        // The side is found by the paragon's address, so a copy of a paragon matches neither side
        // and yields nothing.
        if (shell->ParagonOf(team) != &paragon) continue;
        // The progress lives in the coroutine's frame, which lets each resumption continue where
        // the last event left off.
        BattleCore::Battle::TeamSteps steps;
        shell->core().BeginTeamSteps(steps, shell->SideOf(team));
        BattleCore::EventRecord record;
        while (shell->HeardCore().NextTeamStepsEvent(steps, record)) {
            shell->Settle();
            co_yield shell->OutsideEvent(record);
        }
        // The closing step returns no record but is settled too, as every step before it was.
        shell->Settle();
        co_return;
    }
}

// Health is not consulted: being on the field is what counts. With 4 field cards and lastCard 1,
// lanes 0 to 2 are compared, which keeps the card just played from matching itself. A lastCard as
// large as the field compares nothing and gives false.
bool CheckIfSameBaseIsAlive(const CardInstance& playedCard, const std::vector<CombatCardPtr>& fieldCards, int lastCard) {
    const std::string_view played = IdOf(playedCard);
    const int looked = static_cast<int>(fieldCards.size()) - lastCard;
    for (int i = 0; i < looked; ++i)
        if (fieldCards[static_cast<std::size_t>(i)] && CombatServices::DoCardsHaveSameBaseData(IdOf(*fieldCards[static_cast<std::size_t>(i)]), played))
            return true;
    return false;
}

std::vector<std::shared_ptr<CardInstance>> GetCardInstancesPlayedFromList(ParagonInstance& paragon,
                                                                          const CombatCardInstance* combatCardInstance,
                                                                          CardTeam team) {
    std::vector<std::shared_ptr<CardInstance>> taken;
    std::vector<std::string> bases;
    if (!paragon.playerInstance) return taken;
    for (const auto& card : paragon.playerInstance->allCardsPlayed()) {
        const std::string base = CombatServices::GetCardBaseID(std::string(IdOf(*card)));
        // One card per base, the earliest played. A base is recorded only when its card is taken,
        // so a card passed over for its team does not block a later one.
        if (std::find(bases.begin(), bases.end(), base) != bases.end()) continue;
        // A card of another team joins only if it is the very instance passed in, has Adapt and
        // still has health.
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
    // The lists are moved in, but the paragon is passed as a plain pointer and must outlive its
    // use through this data.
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

}  // namespace Zeph::ParagonTeamSkills
