/*
 * Links cards the battle passes by reference to the pointers that own them, and moves card widgets
 * between the battle screens and the shared pool. ShareCard searches the battle's own lists, so
 * its result shares ownership with the battle. TakeCardWidget and ReturnCardWidget are a pair: a
 * widget taken from the pool goes back through the latter.
 */
#include "battle/field/FieldCards.h"

#include "campaign/CampaignData.h"
#include "campaign/CampaignManager.h"
#include "cards/ui/CardUI.h"
#include "combat/CombatCardInstance.h"
#include "combat/CombatInstance.h"
#include "combat/PlayerInstance.h"
#include "engine/scene/RectTransform.h"

namespace Zeph {

std::shared_ptr<CombatCardInstance> ShareCard(ICombatController* controller, PlayerTeam side, const CombatCardInstance& card) {
    auto* battle = dynamic_cast<CombatInstance*>(controller);
    if (battle == nullptr) return nullptr;
    auto* player = side == PlayerTeam::HomeTeam ? battle->homeTeam() : side == PlayerTeam::AwayTeam ? battle->awayTeam() : nullptr;
    if (player == nullptr) return nullptr;
    // Matches by address, so a copy of a held card is not found.
    for (const auto* list : {&player->handCards(), &player->fieldCards()})
        for (const auto& held : *list)
            if (held.get() == &card) return held;
    return nullptr;
}

std::string SideName(PlayerTeam side) {
    const auto name = Hexling::Core::Json::EnumName(side);
    // A value without an enumeration name is written as its number.
    return name ? std::string(*name) : std::to_string(static_cast<int>(side));
}

CardUI* TakeCardWidget() {
    auto* pool = CardPool::Get();
    CardUI* widget = pool ? pool->Pop() : nullptr;
    if (widget == nullptr) return nullptr;
    if (auto* rect = dynamic_cast<Engine::RectTransform*>(widget->transform())) {
        rect->anchorMin = {0.5f, 0.5f};
        rect->anchorMax = {0.5f, 0.5f};
    }
    return widget;
}

void ReturnCardWidget(CardUI& card) {
    auto* object = card.sceneObject();
    // A widget whose object is already destroyed must not re-enter the pool.
    if (object == nullptr || object->destroyed()) return;
    if (auto* pool = CardPool::Get()) {
        pool->Push(&card);
        return;
    }
    // Detaching first means the parent stops counting it as a child straight away.
    object->SetParent(static_cast<Engine::SceneObject*>(nullptr), false);
    Engine::Object::Destroy(object);
}

bool CanShowCardDetails(ICombatController* controller, PlayerTeam turn) {
    if (controller == nullptr || controller->phase() != CombatPhase::WaitingForCard || turn != PlayerTeam::HomeTeam) return false;
    const auto manager = CampaignManager::Get();
    const auto* mission = manager ? manager->combatInfo.mission : nullptr;
    // A battle without a mission allows details too.
    return mission == nullptr || mission->restartSequenceOnReplay.empty();
}

}  // namespace Zeph
