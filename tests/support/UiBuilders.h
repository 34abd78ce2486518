#pragma once
// Small builders for UI trees in tests: a root canvas covering the screen and
// rect transforms placed by anchors, with the usual widgets on them.

#include <string>

#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"

namespace TestSupport {

// A root canvas named name, scaled 1:1 unless a reference resolution is given.
Engine::SceneObject* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0, Engine::Vector2 referenceResolution = {});

// A child rect: anchored at anchorMin..anchorMax, size delta and anchored position as given.
Engine::RectTransform* MakeRect(Engine::SceneObject* parent, const std::string& name, Engine::Vector2 anchorMin = {0.5f, 0.5f},
                                Engine::Vector2 anchorMax = {0.5f, 0.5f}, Engine::Vector2 sizeDelta = {100, 100},
                                Engine::Vector2 anchoredPosition = {});

// A rect with a fixed size centred at a position relative to the parent's centre.
Engine::RectTransform* MakeBox(Engine::SceneObject* parent, const std::string& name, Engine::Vector2 center, Engine::Vector2 size);

// A button (image plus button) counting its clicks into *clicks when given.
Engine::UI::Button* MakeButton(Engine::SceneObject* parent, const std::string& name, Engine::Vector2 center, Engine::Vector2 size,
                               int* clicks = nullptr);

Engine::UI::Text* MakeText(Engine::SceneObject* parent, const std::string& name, const std::string& text, Engine::Vector2 size = {400, 100});

} // namespace TestSupport
