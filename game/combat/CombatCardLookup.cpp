// Finding a battle card by its identity on the two fields, and the request that moves a card
// of the player's draw pile to its top.

#include <string>
#include <utility>

#include "combat/CombatInstance.h"
#include "combat/CombatServices.h"
#include "combat/BattleShell.h"
#include "core/base/VuLogger.h"

namespace Zeph {

using Hexling::Core::HashedString;
using Hexling::Core::VuLogger;

namespace {
// The last card of the row with the identity, or none.
const CombatCardPtr* LastWithGuid(const PlayerInstance* side, const HashedString& cardGuid) {
    if (!side) return nullptr;
    const auto& row = side->fieldCards();
    for (auto it = row.rbegin(); it != row.rend(); ++it)
        if ((*it)->guid() == cardGuid) return &*it;
    return nullptr;
}
}  // namespace

CombatCardPtr CombatInstance::FindTargetWithGuid(const HashedString& cardGuid) const {
    const CombatCardPtr* found = LastWithGuid(GetOpposingPlayerInstance(), cardGuid);
    if (!found) found = LastWithGuid(GetCurrentPlayerInstance(), cardGuid);
    return found ? *found : nullptr;
}

CombatCardInstance* CombatInstance::FindCardWithGuid(const HashedString& cardGuid) const {
    const CombatCardPtr* found = LastWithGuid(GetOpposingPlayerInstance(), cardGuid);
    if (!found) found = LastWithGuid(GetCurrentPlayerInstance(), cardGuid);
    return found ? found->get() : nullptr;
}

bool CombatInstance::isTargetAlive(const HashedString& target) const {
    const CombatCardInstance* card = FindCardWithGuid(target);
    return card && card->health() >= 1;
}

void CombatInstance::ForceCardToTopDeck(const Hexling::Core::EventParamsInfo& epi) {
    const std::string id = epi.GetParameter<std::string>(PARAM_CARD_ID, std::string());
    if (BattleShell* shell = m_shell ? m_shell.get() : m_deal.get()) {  // the core's pile (dealt while the battle was built)
        shell->MoveCardToTopDeck(id);
        return;
    }
    if (!m_homeTeam) {
        VuLogger::Log("Null reference top deck");
        return;
    }
    auto& deck = m_homeTeam->deckCards();
    const std::string base = CombatServices::GetCardBaseID(id);
    for (std::size_t i = 0; i < deck.size(); ++i) {
        if (deck[i]->data() && CombatServices::GetCardBaseID(deck[i]->data()->id) == base) {
            std::swap(deck[i], deck.back());
            m_topDeckRequests.push_back(id);  // for the battle core, which deals from the pile as it was built
            return;
        }
    }
}

}  // namespace Zeph
