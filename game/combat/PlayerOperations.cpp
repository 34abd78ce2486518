// A battle side's operations on the battle core's side: drawing (from a debug deck outside
// production builds), playing a hand card to the field, removing the dead, the random picks
// of its field's cards, and the team tallies and team-skill preview the team-skill rules read.
//
// Sections: drawing, playing and the field; random picks; team tallies.

#include <algorithm>

#include "combat/BattleShell.h"
#include "combat/CombatInstance.h"
#include "combat/CombatServices.h"
#include "combat/PlayerInstance.h"
#include "core/base/VuLogger.h"

namespace Zeph {

using BattleCore::Ref;
using BattleCore::kNoRef;

// This is null while the side has no battle or its battle has no core shell, so each method below
// that goes through it tests for null and answers with its own empty result.
BattleShell* PlayerInstance::Shell() const { return m_battle ? m_battle->coreShell() : nullptr; }

// --- drawing, playing and the field --------------------------------------------------------------

CombatCardPtr PlayerInstance::DrawCardFromDeck() {
    BattleShell* shell = Shell();
    if (!shell) return nullptr;
    // DrawFor answers with the hand's last card only when the hand grew. An empty deck therefore
    // gives kNoRef and ends as a null pointer here. The false argument holds back the draw
    // notification to the sink, while the card's own health and attack changes are still told.
    const Ref card = shell->HeardCore().DrawFor(SideIndex(), false);
    shell->Settle();
    return card == kNoRef ? nullptr : shell->CardPtrOf(card);
}

// The card's team joins the teams played before anything is checked.
bool PlayerInstance::PlayCardToField(const CombatCardPtr& cardInstance, const WorldPosition&) {
    const CombatCardPtr card = cardInstance;  // the caller's reference may be a hand entry
    if (!card) return false;
    // A card without data counts as CardTeam::None, and None takes a place in teamsPlayed like any
    // other team.
    const CardTeam team = card->data() ? card->data()->team : CardTeam::None;
    // Each team enters once, at the place of its first play, and a later play does not move it.
    // GetHighestTeamCounter reads these places as the order of play, so sorting the list or adding
    // duplicates would change its answer.
    if (std::find(teamsPlayed.begin(), teamsPlayed.end(), team) == teamsPlayed.end()) teamsPlayed.push_back(team);
    BattleShell* shell = Shell();
    const Ref ref = shell ? shell->RefOf(card.get()) : kNoRef;
    // Without a shell, ref is kNoRef, so the first test also keeps the null shell from being used.
    // PlaceOnField fails when the card is not in this side's hand. Unlike the core's PlayCard, it
    // checks neither the phase nor whose turn it is.
    if (ref == kNoRef || !shell->HeardCore().PlaceOnField(SideIndex(), ref)) return false;
    shell->Settle();
    shell->SidePlayed(SideIndex(), ref);
    return true;
}

// Dead means health below 1. The core call also forgets its note that this side was found clean at
// the turn's end, so the next round clean-up walks the field again.
void PlayerInstance::RemoveDeadCards() {
    if (BattleShell* shell = Shell()) {
        shell->HeardCore().RemoveDeadCardsOf(SideIndex());
        shell->Settle();
    }
}

// --- random picks -------------------------------------------------------------------------------------

CombatCardPtr PlayerInstance::GetRandomFieldCard(CardTeam team, bool isParagon) {
    BattleShell* shell = Shell();
    if (!shell) return nullptr;
    const Ref card = shell->HeardCore().PickFieldCard(SideIndex(), team, isParagon);
    return card == kNoRef ? nullptr : shell->CardPtrOf(card);
}

// The same circular scan from a random lane: a living card below its maximum health (hidden
// ones too without a team filter; with one, visible and of the team).
CombatCardPtr PlayerInstance::GetRandomDamagedCard(CardTeam team) {
    BattleShell* shell = Shell();
    // Both the side's own list and the core's row, tested below, must hold cards. No random number
    // is drawn when either is empty.
    if (!shell || m_fieldCards.empty()) return nullptr;
    BattleCore::Battle& core = shell->HeardCore();
    const BattleCore::RefList& row = core.side(SideIndex()).field;
    const int n = row.count;
    if (n == 0) return nullptr;
    // One number is drawn per call, whatever the scan finds. With four cards and a start of 3, the
    // lanes are tried as 3, 0, 1, 2. A card that follows lanes that do not fit is therefore
    // favoured: if just lanes 0 and 1 fit, starts 0, 2 and 3 all lead to lane 0.
    const int start = core.DrawRange(0, n);
    for (int step = 0; step < n; ++step) {
        const BattleCore::CardState& c = core.card(row[(start + step) % n]);
        if (c.health < 1 || !(c.health < c.maxHealth)) continue;
        if (team != CardTeam::None && (c.invisibility > 0 || c.def->team != team)) continue;
        return shell->CardPtrOf(row[(start + step) % n]);
    }
    return nullptr;
}

// Up to 50 draws of a random field card; the first living, visible, debuffed card of the team
// wins, and the search stops once every card has failed at least once.
CombatCardPtr PlayerInstance::GetRandomDebuffedFieldCard(CardTeam team) {
    BattleShell* shell = Shell();
    if (!shell) return nullptr;
    BattleCore::Battle& core = shell->HeardCore();
    const BattleCore::RefList& row = core.side(SideIndex()).field;
    const int n = row.count;
    if (n == 0) return nullptr;
    // One mark per lane, so a lane drawn again uses up a draw without counting as another failure.
    // With three cards that all fail, the loop ends at the draw that reaches the third different
    // lane.
    std::vector<bool> failed(static_cast<std::size_t>(n), false);
    int failedCount = 0;
    for (int draw = 0; draw < 50 && failedCount < n; ++draw) {
        const int lane = core.DrawRange(0, n);
        const BattleCore::CardState& c = core.card(row[lane]);
        const bool fits = c.health >= 1 && c.invisibility <= 0 && (c.effectFlags & BattleCore::EffectFlag::Debuff) != 0 &&
                          (team == CardTeam::None || c.def->team == team);
        if (fits) return shell->CardPtrOf(row[lane]);
        if (!failed[static_cast<std::size_t>(lane)]) {
            failed[static_cast<std::size_t>(lane)] = true;
            ++failedCount;
        }
    }
    return nullptr;
}

// A lane chosen by the weights (each rewritten to rise from lane to lane), clamped to the cards given.
int PlayerInstance::GetRandomNumber(int numberOfCards) {
    // A reference, so the rewriting stays in the member. Once the weights are positive and
    // strictly rising, another call leaves them as they are.
    std::vector<int>& weights = randomWeights;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        if (weights[i] == 0) weights[i] = 1;
        // Weights 0, 0, 3 become 1, 2, 3, and 5, 2, 2 become 5, 6, 7.
        if (i > 0 && weights[i] <= weights[i - 1]) weights[i] = weights[i - 1] + 1;
    }
    int result = -1;
    if (!weights.empty()) {
        int sum = 0;
        for (const int w : weights) sum += w;
        BattleShell* shell = Shell();
        const int r = shell ? shell->HeardCore().DrawRange(0, sum) : Range(0, sum);
        // The last lane is the default and takes each number the loop does not place. Each weight
        // is compared with r directly, not as a running total: with weights 1, 2, 3 the sum is 6,
        // so 0 gives lane 0, 1 gives lane 1, and 2 to 5 give lane 2.
        result = static_cast<int>(weights.size()) - 1;
        for (std::size_t i = 0; i + 1 < weights.size(); ++i)
            if (r < weights[i]) {
                result = static_cast<int>(i);
                break;
            }
    }
    // Reached with no weights (result -1) or with more weights than cards: lane 2 of two cards is
    // logged and becomes 1. With no cards the answer is still 0, so the caller must check the
    // count before using it as an index.
    if (result < 0 || result >= numberOfCards) {
        Hexling::Core::VuLogger::LogErrorFormat("Combat", "GetRandomNumber logic has chosen {0} when the valid range is 0-{1}", result,
                                                numberOfCards);
        result = std::clamp(result, 0, std::max(numberOfCards - 1, 0));
    }
    return result;
}

// --- team tallies --------------------------------------------------------------------------------------

int PlayerInstance::GetTotalUniqueCardsIfCardPlayed(const CombatCardInstance& cardInstance, const std::vector<CardTeam>*,
                                                    int adaptValue) const {
    BattleShell* shell = Shell();
    if (!shell) return 0;
    // The core works the total out from its own tallies. The list of teams passed in is not read.
    return shell->core().TotalUniqueIfPlayedOf(SideIndex(), shell->RefOf(&cardInstance), adaptValue);
}

CardTeam PlayerInstance::LastTeamAttackTeam(CardTeam team) const {
    BattleShell* shell = Shell();
    return shell ? shell->core().LastTeamAttackTeamOf(SideIndex(), team) : CardTeam::None;
}

void PlayerInstance::SetLastTeamAttackTeam(CardTeam team) {
    if (BattleShell* shell = Shell()) shell->HeardCore().NoteTeamAttack(SideIndex(), team);
}

// A coroutine that keeps the card as a reference, so the card and this side must outlive the
// generator's use. A missing shell or a card the core does not know ends the sequence with nothing
// yielded.
Generator<std::pair<TeamSkill, CardTeam>> PlayerInstance::GetTeamSkillsIfPlayedCard(const CombatCardInstance& cardInstance) const {
    BattleShell* shell = Shell();
    if (!shell) co_return;
    const Ref card = shell->RefOf(&cardInstance);
    if (card == kNoRef) co_return;
    // Held by value in the coroutine, so the count and the skills stay the same between one yield
    // and the next.
    const auto preview = shell->core().TeamSkillsIfPlayed(SideIndex(), card);
    for (int i = 0; i < preview.count; ++i) co_yield preview.skills[static_cast<std::size_t>(i)];
}

Generator<CardSkill> PlayerInstance::GetTeamCardSkillsIfPlayedCard(const CombatCardInstance& cardInstance) const {
    auto skills = GetTeamSkillsIfPlayedCard(cardInstance);
    while (skills.MoveNext()) co_yield skills.Current().first.ToCardSkill();
}

// Not a plain query: an id missing from m_playedCards makes lastCard take over lastPlayedCard.
bool PlayerInstance::HasCardBeenPlayedBefore(const CardInstance& instance) {
    const std::string id = instance.data() ? instance.data()->id : std::string();
    if (std::find(m_playedCards.begin(), m_playedCards.end(), id) == m_playedCards.end()) {
        lastCard = lastPlayedCard;
        return false;
    }
    const bool repeat = lastCard == lastPlayedCard;
    if (repeat) lastCard = lastPlayedCard;
    return repeat;
}

// Sums the Adapt intensity of the field's cards of other teams; a negative intensity means the
// card lacks the skill. With 2 on a card of the given team, 3 on another team's and -1 on a third,
// the answer is 3.
int PlayerInstance::GetFieldAdaptValue(CardTeam team) const {
    int value = 0;
    for (const CombatCardPtr& card : m_fieldCards) {
        const int intensity = card->GetSkillIntensity(Skills::Adapt);
        if (intensity < 0 || !card->data() || card->data()->team == team) continue;
        if (CombatServices::DebugEnabled())
            Hexling::Core::VuLogger::DebugFormat("Combat", "{0} {1}", card->data()->nameLocalizationKey, intensity);
        value += intensity;
    }
    return value;
}

// The team is not used. An Adapt intensity of 0 counts here, though it adds nothing to
// GetFieldAdaptValue. Cards sharing the given base id are left out, the played card's own copies
// among them.
int PlayerInstance::GetAmountOfAdaptCardsOnField(CardTeam, const std::string& currentCardBaseID) const {
    int count = 0;
    for (const CombatCardPtr& card : m_fieldCards)
        if (card->GetSkillIntensity(Skills::Adapt) >= 0 && card->data() &&
            CombatServices::GetCardBaseID(card->data()->id) != currentCardBaseID)
            ++count;
    return count;
}

// Picks, among the tallied teams not yet used, the one whose first play came latest; the tally's
// numbers do not matter. With A, B, C played in that order and C used, B wins. None means no team
// qualified.
CardTeam PlayerInstance::GetHighestTeamCounter(const std::vector<CardTeam>& usedCardTeam) const {
    CardTeam best = CardTeam::None;
    // Starting at -1 lets the team at place 0 win.
    std::ptrdiff_t bestAt = -1;
    for (const auto& [team, count] : uniqueTeamCards) {
        if (std::find(usedCardTeam.begin(), usedCardTeam.end(), team) != usedCardTeam.end()) continue;
        if (CombatServices::DebugEnabled()) Hexling::Core::VuLogger::Debug("Combat", CombatServices::TeamName(team));
        const auto at = std::find(teamsPlayed.begin(), teamsPlayed.end(), team);
        if (at != teamsPlayed.end() && at - teamsPlayed.begin() > bestAt) {
            bestAt = at - teamsPlayed.begin();
            best = team;
        }
    }
    return best;
}

}  // namespace Zeph
