#pragma once
// Marks layouts for rebuild and rebuilds them. A change anywhere in a chain of
// layout groups marks the top of that chain (the layout root); the frame's
// layout stage rebuilds each marked root once, parents before children:
// every element's horizontal input bottom-up, every controller's horizontal
// layout top-down, then the same vertically. Marks made while a rebuild runs
// (controllers writing sizes) are ignored: the rebuild already covers them.

namespace Engine { class RectTransform; class SceneObject; }

namespace Engine::UI {

class LayoutRebuilder {
public:
    static void MarkLayoutForRebuild(RectTransform& rect);          // rebuilt in this frame's layout stage
    static void ForceRebuildLayoutImmediate(RectTransform& rect);   // rebuild rect's subtree now
    static void HierarchyChanged(SceneObject& object);              // an object was (de)activated or moved: its parent's layout
    static void Rebuild(RectTransform& root);                       // the layout stage's work for one root
};

} // namespace Engine::UI
