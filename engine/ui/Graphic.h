#pragma once
// The common base of the UI toolkit's drawable elements. A graphic marks its
// geometry dirty when what it shows changes (a text's content, an image's
// sprite); listeners registered for that hear about it at once. Rendering comes
// with the renderer; until then a graphic only keeps its state.

#include "engine/object/Behaviour.h"
#include "engine/object/Signal.h"

namespace Engine::UI {

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

class Graphic : public Behaviour {
public:
    const Color& color() const { return m_color; }
    void setColor(const Color& color) { m_color = color; SetVerticesDirty(); }
    bool raycastTarget = true;                                            // receives pointer events

    void SetVerticesDirty() { m_onDirtyVertices.Emit(); }                 // the geometry must be rebuilt
    [[nodiscard]] Subscription RegisterDirtyVerticesCallback(std::function<void()> callback) {
        return m_onDirtyVertices.Connect(std::move(callback));
    }

private:
    Color m_color;
    Signal<> m_onDirtyVertices;
};

} // namespace Engine::UI
