/*
 * Supplies debug draws and a field limit for a battle. Both decks look up card definitions once,
 * when they are built, and wrap one in a new combat card at each draw. A deck built while there is
 * no catalogue stays empty and draws null. The limiter is independent of them and acts on the
 * change to BeforeCombat.
 */
#include "battle/devtools/DebugDecks.h"

#include "cards/CharacterManager.h"
#include "combat/CombatCardInstance.h"
#include "combat/CombatInstance.h"
#include "core/math/VuRandomizer.h"

namespace Zeph {

ConstantCardDebugDeck::ConstantCardDebugDeck(const std::string& cardID) {
    if (const auto catalogue = CharacterManager::GetAsIs()) cardData = catalogue->GetCardData(cardID);
}

std::shared_ptr<CombatCardInstance> ConstantCardDebugDeck::DrawCard(PlayerTeam side) {
    if (!cardData) return nullptr;
    return std::make_shared<CombatCardInstance>(cardData, side);
}

ConstantTeamDebugDeck::ConstantTeamDebugDeck(CardTeam team) {
    const auto catalogue = CharacterManager::GetAsIs();
    if (!catalogue) return;
    for (const auto& definition : catalogue->DebugGetAllCardData())
        if (definition && definition->team == team && definition->fusionLevel == 1) data.push_back(definition);
}

std::shared_ptr<CombatCardInstance> ConstantTeamDebugDeck::DrawCard(PlayerTeam side) {
    if (data.empty()) return nullptr;
    const auto index = Hexling::Core::Math::VuRandomizer::Range(std::int32_t{0}, static_cast<std::int32_t>(data.size()));
    return std::make_shared<CombatCardInstance>(data[static_cast<std::size_t>(index)], side);
}

namespace Debugging {

void FieldCardLimiter::OnPhaseChanged(CombatPhase phase, CombatInstance& battle) {
    if (phase != CombatPhase::BeforeCombat) return;
    for (auto* side : {battle.homeTeam(), battle.awayTeam()}) {
        if (side == nullptr) continue;
        // A copy: a felled card may leave the list while it is walked.
        const auto cards = side->fieldCards();
        for (std::size_t lane = 0; lane < cards.size(); ++lane) {
            // With fieldLimit 2, lanes 0 and 1 are spared and lane 2 onwards is hit; an empty lane
            // is skipped.
            if (static_cast<int>(lane) < fieldLimit || !cards[lane]) continue;
            cards[lane]->ApplyDamage(DamageEvent::FromSystemEvent(cards[lane]->health(), DamageType::None));
        }
    }
}

}  // namespace Debugging

}  // namespace Zeph
