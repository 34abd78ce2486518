/*
 * Builds small UI trees for tests, with no layout files involved. The child builders stack on each
 * other: a button or text is a box with components added, and a box is a rect with its anchors
 * fixed at the parent's centre. Each returns a raw pointer and leaves the object in the scene.
 */
#include "tests/support/UiBuilders.h"

namespace TestSupport {

Engine::SceneObject* MakeCanvas(const std::string& name, int sortingOrder, Engine::Vector2 referenceResolution) {
    auto* o = Engine::SceneObject::Create(name);
    o->AddComponent<Engine::RectTransform>();
    // Only x decides: {1080, 1920} adds a scaler, while the default {} leaves the canvas without
    // one.
    if (referenceResolution.x > 0) {
        auto* scaler = o->AddComponent<Engine::UI::CanvasScaler>();
        scaler->uiScaleMode = Engine::UI::ScaleMode::ScaleWithScreenSize;
        scaler->referenceResolution = referenceResolution;
    }
    auto* canvas = o->AddComponent<Engine::UI::Canvas>();
    canvas->sortingOrder = sortingOrder;
    // Comes last, when the scaler and the sorting order are already set.
    canvas->UpdateScreenPlacement();
    return o;
}

Engine::RectTransform* MakeRect(Engine::SceneObject* parent, const std::string& name, Engine::Vector2 anchorMin, Engine::Vector2 anchorMax,
                                Engine::Vector2 sizeDelta, Engine::Vector2 anchoredPosition) {
    auto* o = Engine::SceneObject::Create(name, parent);
    auto* rt = o->AddComponent<Engine::RectTransform>();
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->sizeDelta = sizeDelta;
    rt->anchoredPosition = anchoredPosition;
    return rt;
}

Engine::RectTransform* MakeBox(Engine::SceneObject* parent, const std::string& name, Engine::Vector2 center, Engine::Vector2 size) {
    // With both anchors on one point the anchors span nothing, so the size delta is the whole size
    // whatever the parent measures.
    return MakeRect(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, size, center);
}

Engine::UI::Button* MakeButton(Engine::SceneObject* parent, const std::string& name, Engine::Vector2 center, Engine::Vector2 size, int* clicks) {
    auto* rt = MakeBox(parent, name, center, size);
    rt->sceneObject()->AddComponent<Engine::UI::Image>();
    auto* button = rt->sceneObject()->AddComponent<Engine::UI::Button>();
    // The listener keeps the raw pointer, so the counter has to outlive the button's last click.
    if (clicks != nullptr) button->onClick.AddListener([clicks] { ++*clicks; });
    return button;
}

Engine::UI::Text* MakeText(Engine::SceneObject* parent, const std::string& name, const std::string& text, Engine::Vector2 size) {
    auto* rt = MakeBox(parent, name, {}, size);
    auto* t = rt->sceneObject()->AddComponent<Engine::UI::Text>();
    t->setText(text);
    return t;
}

} // namespace TestSupport
