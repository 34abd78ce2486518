/*
 * Holds the four colours of the debug console and applies them to graphics. Setting a colour
 * raises an event, and each started decorator answers it by reading its entry from the pallet
 * again.
 */
#include "devtools/console/DebugPallet.h"

#include "core/events/VuEvents.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Graphic.h"

namespace Hexling::Unity::Debugging {

Engine::Color DebugPallet::GetPalletColor(DebugPalletColor entry) const {
    switch (entry) {
        case DebugPalletColor::panels: return panels;
        case DebugPalletColor::accents: return accents;
        case DebugPalletColor::background: return background;
        case DebugPalletColor::text: return text;
    }
    // Reached only by a value outside the four entries; opaque magenta makes it easy to spot.
    return Engine::Color{1.0f, 0.0f, 1.0f, 1.0f};
}

void DebugPallet::SetPalletColor(DebugPalletColor entry, Engine::Color colour) {
    switch (entry) {
        case DebugPalletColor::panels: panels = colour; break;
        case DebugPalletColor::accents: accents = colour; break;
        case DebugPalletColor::background: background = colour; break;
        case DebugPalletColor::text: text = colour; break;
    }
    // Sent even when the colour is unchanged.
    Hexling::Core::VuEvents::DispatchEvent(EVENT_PALLET_CHANGED);
}

void DebugColorDecorator::Start() {
    VuBaseMonoBehaviour::Start();
    Apply();
    // The event covers later changes only, so Apply runs once before this.
    Hexling::Core::VuEvents::RegisterEventListener(DebugPallet::EVENT_PALLET_CHANGED, *this, Hexling::Core::EventWithoutMessage([this] { Apply(); }));
}

void DebugColorDecorator::Apply() {
    auto* pallet = DebugPallet::Get();
    auto* graphic = sceneObject() ? sceneObject()->GetComponent<Engine::UI::Graphic>() : nullptr;
    // Without a pallet or a graphic the current colour stays.
    if (pallet == nullptr || graphic == nullptr) return;
    graphic->setColor(pallet->GetPalletColor(palletColor));
}

}  // namespace Hexling::Unity::Debugging
