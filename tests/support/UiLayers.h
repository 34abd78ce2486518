#pragma once
// Steps the UI stages of several test programs share: the module loader on the game's
// resources, the UI manager's layers, and a popup entity shown front of its layer. Header
// only: the programs that use it link the core and UI libraries themselves, the support
// library links only the engine.
#include <string>

#include "core/assets/VuUnityResourceAssetLoader.h"
#include "core/loader/HexlingLoader.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneObject.h"
#include "ui/manager/VuUIEntityData.h"
#include "ui/manager/VuUILayer.h"
#include "ui/manager/VuUIManager.h"

namespace TestSupport {

// The module loader on the game's resource folder, as the game registers it; the caller runs
// frames until its primary load has completed.
inline Hexling::Unity::HexlingLoader* StartResourceLoader() {
    auto* loader = Engine::SceneObject::Create("HexlingLoader")->AddComponent<Hexling::Unity::HexlingLoader>();
    loader->Register(Hexling::Unity::VuUnityResourceAssetLoader::Create(), 0);
    return loader;
}

enum class LayerFit { AsCreated, Stretched };

// A UI layer named id under parent; `Stretched` anchors it over the whole parent.
inline Pemble::Unity::UI::VuUILayer* AddUiLayer(const std::string& id, Engine::SceneObject* parent,
                                               LayerFit fit = LayerFit::Stretched) {
    auto* object = Engine::SceneObject::Create(id, parent);
    auto* rect = object->AddComponent<Engine::RectTransform>();
    if (fit == LayerFit::Stretched) {
        rect->anchorMin = Engine::Vector2{0, 0};
        rect->anchorMax = Engine::Vector2{1, 1};
    }
    auto* layer = object->AddComponent<Pemble::Unity::UI::VuUILayer>();
    layer->m_id = id;
    return layer;
}

// Registers a popup made from prefabPath, shown front of the given layer.
inline void RegisterPopup(Pemble::Unity::UI::VuUIManager& manager, const std::string& id, const std::string& prefabPath,
                          const std::string& layerURI = "ui://Fullscreen/Popups.layer") {
    Pemble::Unity::UI::VuUIEntityData popup;
    popup.id = id;
    popup.visibility = Pemble::Unity::UI::VuUIEntityData::Visibility::FrontOfLayer;
    popup.prefabPath = prefabPath;
    popup.layerURI = layerURI;
    manager.RegisterEntityData(popup);
}

}  // namespace TestSupport
