#pragma once
// VuUILayer: a named layer of the UI canvas ("Fullscreen", "Popups"). Layers
// nest through the scene tree, give every resource under them its "ui://"
// address and hold their entities in drawing order (later on top) under their
// entity container. A layer without a parent layer registers itself with the
// UI manager as a top-level layer before its first frame. Main thread only.
#include <string>
#include <string_view>
#include <vector>

#include "ui/manager/VuUIResource.h"

namespace Pemble::Unity::UI {

class VuUIEntityInstance;
class VuUIContentBlocker;

class VuUILayer : public VuUIResource {
public:
    static constexpr const char* EXTENSION = "layer";

    std::string m_id;                                   // authored id
    Engine::Ref<Engine::Transform> entityContainer;     // where entities go; the layer's transform when empty

    const std::string& id() const override { return m_id; }
    std::string extension() const override { return EXTENSION; }

    std::vector<VuUILayer*> childrenLayers() const;             // live child layers, in order
    std::vector<VuUIEntityInstance*> entities() const;          // live entities, oldest first
    bool hasEntities() const;                                   // any live entity (no list made)
    VuUIEntityInstance* FindEntity(std::string_view id) const;  // the oldest live entity with the id, or none
    std::vector<VuUIContentBlocker*> contentBlockers() const;   // live content blockers

    bool AddUIEntity(VuUIEntityInstance* entity, bool rebuild);      // moves it under the container, last
    bool RemoveUIEntity(VuUIEntityInstance* entity, bool rebuild);   // false when it was not listed
    void AddContentBlocker(VuUIContentBlocker* blocker);
    Engine::Transform* containerTransform();                         // the entity container or the own transform
    VuUIResource* GetRelativeResource(const std::string& relativeURI);
    void RelinkLayers();                                             // recomputes its place in the layer tree

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    std::vector<VuWeakLink<VuUILayer>> m_childrenLayers;
    std::vector<VuWeakLink<VuUIEntityInstance>> m_entities;
    std::vector<VuWeakLink<VuUIContentBlocker>> m_contentBlockers;
};

} // namespace Pemble::Unity::UI
