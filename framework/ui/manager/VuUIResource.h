#pragma once
// VuUIResource: the common base of the three addressable UI objects (layers,
// entities, content blockers). Each has an id, an extension and a "ui://"
// address built from its ancestor layers, a state, and a canvas group that
// carries its transparency and touch blocking. Main thread only.
#include <cstdint>
#include <string>

#include "core/loader/VuBaseMonoBehaviour.h"
#include "engine/object/Ref.h"
#include "ui/manager/VuWeakLink.h"
#include "engine/ui/Canvas.h"

namespace Pemble::Unity::UI {

class VuUILayer;

enum class UIResourceState : std::int32_t {
    Invalid = 0,
    WaitingToSpawn = 1,
    Spawning = 2,
    Initializing = 3,
    Visible = 4,
    Hidden = 5,
    Terminating = 6,
    Terminated = 7,
};
const char* ToString(UIResourceState state);   // the member's name

class VuUIResource : public Hexling::Unity::VuBaseMonoBehaviour {
public:
    static constexpr const char* SCHEME = "ui";

    virtual VuUILayer* parentLayer() const;         // none for a top-level layer
    virtual UIResourceState state() const { return m_state; }
    virtual const std::string& id() const = 0;
    virtual const std::string& uri() const { return m_uri; }
    virtual std::string extension() const = 0;      // "layer", "entity" or "blocker"

    std::string RecalculateURI();                   // "ui://" + ancestor ids + "/" + id + "." + extension; stored
    void SetState(UIResourceState state) { m_state = state; }
    void SetParentLayer(VuUILayer* layer);
    Engine::UI::CanvasGroup* canvasGroup() const { return m_canvasGroup.Get(); }

protected:
    void Awake() override;                          // finds or adds the canvas group
    void DropResourceLinks();                       // forgets the address, the parent layer and the canvas group

    std::string m_uri;
    VuWeakLink<VuUILayer> m_parentLayer;
    UIResourceState m_state = UIResourceState::Invalid;
    Engine::Ref<Engine::UI::CanvasGroup> m_canvasGroup;
};

} // namespace Pemble::Unity::UI
