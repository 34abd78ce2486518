#pragma once
// CombatCardHintOverlay ("ui_combat_card_hint_overlay"): when the player hesitates while the
// battle waits for their card, a finger drags the hand card the standard AI would play straight
// up towards the field, over and over, until the battle moves on, the hand empties or the hints
// are turned off ("disableCombatCardHints" / "enableCombatCardHints"). The wait is counted in
// real time, so a faster battle does not hurry the hint. The battle controller spawns it when
// the profile's combat hints are on; the end of battle despawns it.
//
// The overlay asks an AI of its own, with its own randomizer: a hint never draws from the
// battle's random numbers, so a watched battle with hints plays as the computed one. Main
// thread only.
#include <memory>
#include <optional>

#include "battle/hud/CombatUI.h"
#include "combat/CombatAI.h"
#include "core/events/IEventListener.h"
#include "core/math/Randomizers.h"
#include "engine/scene/Math.h"
#include "engine/object/Ref.h"
#include "ui/widgets/AbstractDragOverlay.h"

namespace Zeph {

class CombatInstance;

class CombatCardHintOverlay final : public AbstractDragOverlay, public Hexling::Core::IEventListener {
public:
    static constexpr const char* PROTOTYPE_ID = "ui_combat_card_hint_overlay";
    static constexpr const char* ARG_COMBAT_INSTANCE = "combatInstance";
    static constexpr const char* ARG_COMBAT_UI = "combatUI";
    static constexpr const char* EVENT_DISABLE_COMBAT_CARD_HINTS = "disableCombatCardHints";
    static constexpr const char* EVENT_ENABLE_COMBAT_CARD_HINTS = "enableCombatCardHints";

    float timeRequiredToStartDrag = 2.0f;   // real seconds of hesitation; "combatHintWaitDuration"
    float timeSinceLastAction = 0.0f;
    bool isDisabled = false;
    std::unique_ptr<StandardAI> hintAI;
    CombatInstance* combatInstance = nullptr;
    Engine::Ref<CombatUI> combatUI;

    void BeginInitialize() override;
    void LateTerminate() override;
    void Update() override;

    // The world rectangle of the hand card widget showing the card the AI would play; none when
    // the battle, a side or the HUD is missing or no live widget shows that card.
    struct HintRect {
        Engine::Vector3 position;   // the rectangle's pivot in the world
        Engine::Vector2 size;       // in local units
        Engine::Vector2 pivot;
    };
    std::optional<HintRect> PickCardToHint();

private:
    bool CanHint() const;
    Hexling::Core::Math::VuSystemRandomizer m_hintRandom;
};

}  // namespace Zeph
