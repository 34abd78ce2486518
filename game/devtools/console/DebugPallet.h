#pragma once
// The debug console's four-colour theme: DebugPallet (a scene singleton with the colours of
// panels, accents, background and text) and DebugColorDecorator, which paints the graphic on
// its own object with one of them before its first frame and on every "debugPalletChanged".
// A decorator without a palette leaves its graphic as authored. Main thread only.
#include "core/events/IEventListener.h"
#include "core/loader/VuSingletonBehaviour.h"
#include "engine/scene/Math.h"

namespace Hexling::Unity::Debugging {

enum class DebugPalletColor : int { panels = 0, accents = 1, background = 2, text = 3 };

class DebugPallet : public VuSingletonBehaviour<DebugPallet> {
public:
    static constexpr const char* EVENT_PALLET_CHANGED = "debugPalletChanged";

    Engine::Color panels{0.13f, 0.14f, 0.18f, 0.96f};
    Engine::Color accents{0.33f, 0.62f, 0.94f, 1.0f};
    Engine::Color background{0.05f, 0.05f, 0.07f, 0.9f};
    Engine::Color text{0.93f, 0.94f, 0.96f, 1.0f};

    Engine::Color GetPalletColor(DebugPalletColor entry) const;   // magenta for a value outside the four
    void SetPalletColor(DebugPalletColor entry, Engine::Color colour);   // edits it and tells the decorators
};

class DebugColorDecorator : public VuBaseMonoBehaviour, public Hexling::Core::IEventListener {
public:
    DebugPalletColor palletColor = DebugPalletColor::panels;
    void Apply();

protected:
    void Start() override;
};

}  // namespace Hexling::Unity::Debugging
