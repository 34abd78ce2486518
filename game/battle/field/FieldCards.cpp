#include "battle/field/FieldCards.h"

#include "campaign/CampaignData.h"
#include "campaign/CampaignManager.h"
#include "combat/CombatCardInstance.h"
#include "combat/CombatInstance.h"
#include "combat/PlayerInstance.h"

namespace Zeph {

std::shared_ptr<CombatCardInstance> ShareCard(ICombatController* controller, PlayerTeam side, const CombatCardInstance& card) {
    auto* battle = dynamic_cast<CombatInstance*>(controller);
    if (battle == nullptr) return nullptr;
    auto* player = side == PlayerTeam::HomeTeam ? battle->homeTeam() : side == PlayerTeam::AwayTeam ? battle->awayTeam() : nullptr;
    if (player == nullptr) return nullptr;
    for (const auto* list : {&player->handCards(), &player->fieldCards()})
        for (const auto& held : *list)
            if (held.get() == &card) return held;
    return nullptr;
}

std::string SideName(PlayerTeam side) {
    const auto name = Hexling::Core::Json::EnumName(side);
    return name ? std::string(*name) : std::to_string(static_cast<int>(side));
}

bool CanShowCardDetails(ICombatController* controller, PlayerTeam turn) {
    if (controller == nullptr || controller->phase() != CombatPhase::WaitingForCard || turn != PlayerTeam::HomeTeam) return false;
    const auto manager = CampaignManager::Get();
    const auto* mission = manager ? manager->combatInfo.mission : nullptr;
    return mission == nullptr || mission->restartSequenceOnReplay.empty();
}

}  // namespace Zeph
