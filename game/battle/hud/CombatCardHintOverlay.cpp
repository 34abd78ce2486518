/*
 * Counts how long the player has waited and starts the base class's drag animation over the card
 * an AI would choose. Each frame Update first asks CanHint, then adds to the wait, and past the
 * limit turns the result of PickCardToHint into start and stop positions. The disable and enable
 * events flip isDisabled, which CanHint reads.
 */
#include "battle/hud/CombatCardHintOverlay.h"

#include <cmath>

#include "battle/hud/CombatUI.h"
#include "combat/CombatInstance.h"
#include "combat/PlayerInstance.h"
#include "core/events/VuEvents.h"
#include "engine/frame/Time.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneObject.h"
#include "rules/tuning/VuStaticVariables.h"

namespace Zeph {

namespace {

// A missing table becomes NaN, so one finite test sends both that and an unusable value to the
// fallback.
float Tuning(const char* key, float fallback) {
    const auto table = Pemble::Core::VuStaticVariables::instance();
    const float value = table ? table->GetFloat(key) : std::nanf("");
    return std::isfinite(value) ? value : fallback;
}

}  // namespace

void CombatCardHintOverlay::BeginInitialize() {
    AbstractDragOverlay::BeginInitialize();
    // The member's own value is the fallback, so without tuning the wait stays at 2 seconds.
    timeRequiredToStartDrag = Tuning("combatHintWaitDuration", timeRequiredToStartDrag);
    combatInstance = arguments.GetParameter<CombatInstance*>(ARG_COMBAT_INSTANCE, nullptr);
    combatUI = arguments.GetParameter<CombatUI*>(ARG_COMBAT_UI, nullptr);
    hintAI = std::make_unique<StandardAI>();
    hintAI->randomizer = &m_hintRandom;
    using Hexling::Core::VuEvents;
    VuEvents::RegisterEventListener(EVENT_DISABLE_COMBAT_CARD_HINTS, *this, [this] {
        isDisabled = true;
        if (isAnimatingDrag) StopDragAnimation();
    });
    VuEvents::RegisterEventListener(EVENT_ENABLE_COMBAT_CARD_HINTS, *this, [this] { isDisabled = false; });
}

void CombatCardHintOverlay::LateTerminate() {
    // The listeners capture this overlay, so they go before the state they use is cleared.
    Hexling::Core::VuEvents::RemoveListener(*this);
    AbstractDragOverlay::LateTerminate();
    combatInstance = nullptr;
    combatUI = nullptr;
    hintAI.reset();
}

bool CombatCardHintOverlay::CanHint() const {
    // The battle lives as long as its HUD: a HUD gone with its scene means the battle is gone too.
    if (combatInstance == nullptr || combatUI.Get() == nullptr || isDisabled) return false;
    if (combatInstance->phase() != CombatPhase::WaitingForCard) return false;
    const auto* home = combatInstance->homeTeam();
    return home != nullptr && !home->handCards().empty();
}

void CombatCardHintOverlay::Update() {
    if (!CanHint()) {
        // Any interruption restarts the wait from zero, so the next turn gets its full time.
        timeSinceLastAction = 0.0f;
        if (isAnimatingDrag) StopDragAnimation();
        return;
    }
    if (isAnimatingDrag) return;
    timeSinceLastAction += Engine::Time::unscaledDeltaTime();
    if (timeSinceLastAction <= timeRequiredToStartDrag) return;
    const auto card = PickCardToHint();
    if (!card) return;   // nothing on screen shows the AI's choice: keep waiting
    auto* self = transform();
    const Engine::Vector3 scale = self ? self->lossyScale() : Engine::Vector3::one();
    // Offset from pivot to centre: a 200 by 300 card with pivot (0.5, 0) gives (0, 150), which the
    // world scale then converts.
    const Engine::Vector3 toCentre{card->size.x * (0.5f - card->pivot.x), card->size.y * (0.5f - card->pivot.y), 0.0f};
    startWorldPosition = card->position + Engine::Vector3::Scale(scale, toCentre);
    stopWorldPosition = startWorldPosition + Engine::Vector3::Scale(scale, {0.0f, Tuning("combatHintScreenDistance", 0.0f), 0.0f});
    startDuration = 0.0f;
    moveDuration = Tuning("combatHintMoveDuration", moveDuration);
    finishDuration = Tuning("combatHintHoldDuration", finishDuration);
    // The wait for a repeat starts from zero and is counted only after this animation ends.
    timeSinceLastAction = 0.0f;
    StartDragAnimation();
}

std::optional<CombatCardHintOverlay::HintRect> CombatCardHintOverlay::PickCardToHint() {
    auto* hud = combatUI.Get();
    if (combatInstance == nullptr || hud == nullptr || !hintAI) return std::nullopt;
    const auto* home = combatInstance->homeTeam();
    const auto* away = combatInstance->awayTeam();
    if (home == nullptr || away == nullptr || home->handCards().empty()) return std::nullopt;
    const auto choice = hintAI->PlayCard(home->handCards(), home->fieldCards(), away->fieldCards());
    if (!choice) return std::nullopt;
    for (const auto& widget : hud->handCards()) {
        auto* card = widget.Get();
        // The AI's choice is matched by identity, so two equal cards in hand are not confused.
        if (card == nullptr || card->instance().get() != choice.get()) continue;
        auto* rect = dynamic_cast<Engine::RectTransform*>(card->sceneObject()->transform());
        if (rect == nullptr) continue;
        return HintRect{rect->position(), rect->size(), rect->pivot};
    }
    return std::nullopt;
}

}  // namespace Zeph
