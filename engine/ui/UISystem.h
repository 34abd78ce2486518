#pragma once
// The UI toolkit's per-runtime state and its two frame stages.
//
// The input stage hands each queued input event to Input's state and then to
// the event system, in the order they were posted. The layout stage (after
// scene loading and deferred destruction, before drawing) places the root
// canvases on the screen and rebuilds the marked layout roots, parents before
// children, then tells dimension listeners whose rectangles changed size. A
// frame with nothing marked rebuilds nothing, and steady frames allocate
// nothing. Owned by the Runtime; main thread.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/object/Ref.h"
#include "engine/scene/Math.h"
#include "engine/scene/RectTransform.h"

namespace Engine {
class InputSystem;
class RectTransform;
class SceneObject;
}

namespace Engine::UI {

class Canvas;
class EventSystem;
class Graphic;

// A graphic as drawn: in draw order, with what the groups above it allow.
struct DrawnGraphic {
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
    int sortingOrder = 0;
    float alpha = 1.0f;
    bool blocksRaycasts = true;
    Rect clip{-1e30f, -1e30f, 2e30f, 2e30f};     // screen pixels the masks above leave visible
};

class UISystem {
public:
    UISystem();
    ~UISystem();

    static UISystem* Current();                                    // null without a runtime

    void RunInputStage(InputSystem& input);
    void RunLayoutStage();

    void QueueLayoutRoot(RectTransform& root);
    void RebuildNow(RectTransform& root);
    bool rebuilding() const { return m_rebuilding; }
    int layoutRootsRebuilt() const { return m_rootsRebuilt; }      // in the last layout stage
    std::uint64_t layoutRebuildCount() const { return m_totalRebuilt; }

    void RegisterCanvas(Canvas* canvas);
    void UnregisterCanvas(Canvas* canvas);
    const std::vector<Canvas*>& canvases() const { return m_canvases; }
    void CollectDrawOrder(std::vector<DrawnGraphic>& out) const;   // every visible graphic, back to front

    static void WatchDimensions(RectTransform* rect);
    static void UnwatchDimensions(RectTransform* rect);

    EventSystem& eventSystem() { return *m_eventSystem; }

private:
    std::vector<Canvas*> m_canvases;
    std::vector<Ref<RectTransform>> m_queue;           // handles: a queued rect may be freed before the stage
    std::vector<std::pair<int, RectTransform*>> m_ordered;
    std::vector<RectTransform*> m_watched;
    std::unique_ptr<EventSystem> m_eventSystem;
    std::uint64_t m_stageCount = 1;
    bool m_rebuilding = false;
    int m_rootsRebuilt = 0;
    std::uint64_t m_totalRebuilt = 0;
};

} // namespace Engine::UI
