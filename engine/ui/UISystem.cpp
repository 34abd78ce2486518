/*
 * Drives the UI in stages: input events are handed to the event system, queued layout roots are
 * rebuilt, and the enabled canvases are flattened into one list of graphics in drawing order.
 * Layout requests gather in a queue between layout stages, and a stage counter stamped on each
 * rect keeps it from being queued twice. Canvases and watched rects are held as raw pointers, so
 * they must be unregistered before they die.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <array>

#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/platform/Log.h"
#include "engine/internal/RuntimeState.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/UIComponentTypes.h"
#include "engine/ui/UIRoles.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/layout/LayoutRebuilder.h"

namespace Engine::UI {

namespace {

// Counts the object itself: a root has depth 1 and null has depth 0.
int Depth(const SceneObject* o) {
    int d = 0;
    for (; o != nullptr; o = o->parent()) ++d;
    return d;
}

bool IsAncestorOrSelf(const SceneObject* ancestor, const SceneObject* o) {
    for (; o != nullptr; o = o->parent()) {
        if (o == ancestor) return true;
    }
    return false;
}

// Rects that do not overlap give zero size, never a negative one. {0, 0, 10, 10} with {6, 4, 10,
// 10} gives {6, 4, 4, 6}.
Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

bool HasNestedCanvas(const SceneObject& o) {
    for (const auto& c : o.components()) {
        if (auto* canvas = AsClass<Canvas>(c.get(), Role::Canvas); canvas != nullptr && canvas->enabled()) return true;
    }
    return false;
}

// Walks one canvas depth first, parents before children. Alpha, blocks and clip are passed by
// value, so a group or mask affects its own object and what lies below, not its siblings.
struct Walk {
    std::vector<DrawnGraphic>& out;
    Canvas* canvas;
    int order;

    void Visit(SceneObject& o, float alpha, bool blocks, Rect clip) {
        if (o.destroyed() || !o.activeInHierarchy()) return;
        std::uint32_t all = 0;
        for (const auto& c : o.components()) {
            const auto roles = RolesOf(*c);
            all |= roles;
            if ((roles & (Role::CanvasGroup | Role::Clipper)) == 0 || c->destroyed()) continue;
            if (auto* group = AsClass<CanvasGroup>(c.get(), Role::CanvasGroup)) {
                if (!group->enabled()) continue;
                // Drops what was inherited: under a parent at 0.5, an ignoring group of 0.8 ends
                // at 0.8 and not 0.4. The clip is not reset.
                if (group->ignoreParentGroups) {
                    alpha = 1.0f;
                    blocks = true;
                }
                alpha *= group->alpha;
                blocks = blocks && group->blocksRaycasts;
            } else if (auto* mask = AsRole<IClipper>(c.get(), Role::Clipper); mask != nullptr && mask->clipping()) {
                if (auto* rt = dynamic_cast<RectTransform*>(o.transform())) clip = Intersect(clip, mask->ClipRect(*rt));
            }
        }
        // A second pass, so that groups and masks apply to every graphic of the object, whatever
        // the component order.
        if (all & Role::Graphic) {
            for (const auto& c : o.components()) {
                auto* g = AsClass<Graphic>(c.get(), Role::Graphic);
                if (g == nullptr || !g->enabled()) continue;
                out.push_back({g, canvas, order, alpha, blocks, clip});
            }
        }
        for (const auto& child : o.children()) {
            if (HasNestedCanvas(*child)) continue;   // drawn with its own order
            Visit(*child, alpha, blocks, clip);
        }
    }
};

} // namespace

UISystem::UISystem() : m_eventSystem(std::make_unique<EventSystem>()) {
    RegisterUiComponentTypes();
    m_queue.reserve(64);
    m_ordered.reserve(64);
}

UISystem::~UISystem() = default;

UISystem* UISystem::Current() {
    auto* s = CurrentStateOrNull();
    return s != nullptr ? s->ui.get() : nullptr;
}

void UISystem::RunInputStage(InputSystem& input) {
    input.BeginFrame();
    InputEvent e;
    while (input.TakeNext(e)) {
        // A handler that throws (a button's action) is logged like a hook that throws; the
        // other events of the frame are still delivered.
        try {
            m_eventSystem->Handle(e);
        } catch (...) {
            Log::Exception(std::current_exception(), "[EventSystem] A handler of an input event threw");
        }
    }
    m_eventSystem->EndInputStage();
}

// A stamp equal to the current stage means the rect is already in the queue.
void UISystem::QueueLayoutRoot(RectTransform& root) {
    if (root.m_layoutQueuedIn == m_stageCount) return;
    root.m_layoutQueuedIn = m_stageCount;
    m_queue.emplace_back(&root);
}

// Restores the previous flag instead of clearing it, so a call made during the layout stage does
// not end that stage's rebuilding state.
void UISystem::RebuildNow(RectTransform& root) {
    const bool was = m_rebuilding;
    m_rebuilding = true;
    LayoutRebuilder::Rebuild(root);
    m_rebuilding = was;
}

void UISystem::RunLayoutStage() {
    m_rootsRebuilt = 0;
    for (auto* canvas : m_canvases) canvas->UpdateScreenPlacement();
    if (!m_queue.empty()) {
        // Parents first; a root inside another queued root is covered by it.
        m_ordered.clear();
        for (const auto& ref : m_queue) {
            // Rects that died since they were queued are dropped here.
            if (auto* rt = ref.Get()) m_ordered.emplace_back(Depth(rt->sceneObject()), rt);
        }
        m_queue.clear();
        ++m_stageCount;   // a rect marked from here on queues again
        std::sort(m_ordered.begin(), m_ordered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        m_rebuilding = true;
        for (std::size_t i = 0; i < m_ordered.size(); ++i) {
            auto* rt = m_ordered[i].second;
            bool covered = false;
            // An ancestor has a smaller depth and so sorts earlier, which makes the entries before
            // i enough to check. With a panel at depth 2 and a list inside it at depth 4 queued,
            // only the panel is rebuilt.
            for (std::size_t k = 0; k < i && !covered; ++k) covered = IsAncestorOrSelf(m_ordered[k].second->sceneObject(), rt->sceneObject());
            if (covered || !rt->sceneObject()->activeInHierarchy()) continue;
            LayoutRebuilder::Rebuild(*rt);
            ++m_rootsRebuilt;
            ++m_totalRebuilt;
        }
        m_rebuilding = false;
        m_ordered.clear();
    }
    // Runs even when nothing was queued, and after the rebuilds so that sizes are settled. The
    // index keeps the loop valid if a notification adds a watcher and the vector reallocates.
    for (std::size_t i = 0; i < m_watched.size(); ++i) m_watched[i]->NotifyIfDimensionsChanged();
}

void UISystem::RegisterCanvas(Canvas* canvas) {
    if (std::find(m_canvases.begin(), m_canvases.end(), canvas) == m_canvases.end()) m_canvases.push_back(canvas);
}

void UISystem::UnregisterCanvas(Canvas* canvas) { std::erase(m_canvases, canvas); }

void UISystem::CollectDrawOrder(std::vector<DrawnGraphic>& out) const {
    out.clear();
    // Canvases by sorting order; equal orders keep the order they were enabled in.
    const std::size_t n = m_canvases.size();
    // Up to 64 canvases are sorted on the stack; more than that use the vector.
    std::array<std::pair<int, Canvas*>, 64> small{};
    std::vector<std::pair<int, Canvas*>> big;
    std::pair<int, Canvas*>* sorted = small.data();
    if (n > small.size()) {
        big.resize(n);
        sorted = big.data();
    }
    for (std::size_t i = 0; i < n; ++i) sorted[i] = {m_canvases[i]->effectiveSortingOrder(), m_canvases[i]};
    // Insertion sort: stable, and no buffer to allocate.
    for (std::size_t i = 1; i < n; ++i) {
        // The strict comparison leaves equal orders alone: 5, 0, 5 becomes 0, then the first 5,
        // then the second.
        for (std::size_t k = i; k > 0 && sorted[k].first < sorted[k - 1].first; --k) std::swap(sorted[k], sorted[k - 1]);
    }
    for (std::size_t i = 0; i < n; ++i) {
        auto* canvas = sorted[i].second;
        if (canvas->destroyed() || !canvas->isActiveAndEnabled()) continue;
        // Starts at the parent because Visit applies the canvas object's own groups; starting at
        // the canvas would count them twice.
        const auto inherited = canvas->sceneObject()->parent() ? CombinedGroupState(*canvas->sceneObject()->parent()) : GroupState{};
        Walk walk{out, canvas, sorted[i].first};
        // Reaches from -1e30 to 1e30 on both axes, so the first mask's rect decides the clip.
        Rect clip{-1e30f, -1e30f, 2e30f, 2e30f};
        if (!canvas->isRootCanvas()) {
            // A nested canvas keeps the clipping of the masks above it.
            for (auto* o = canvas->sceneObject()->parent(); o != nullptr; o = o->parent()) {
                for (const auto& c : o->components()) {
                    auto* mask = AsRole<IClipper>(c.get(), Role::Clipper);
                    auto* rt = dynamic_cast<RectTransform*>(o->transform());
                    if (mask != nullptr && rt != nullptr && mask->clipping()) clip = Intersect(clip, mask->ClipRect(*rt));
                }
            }
        }
        walk.Visit(*canvas->sceneObject(), inherited.alpha, inherited.blocksRaycasts, clip);
    }
}

void UISystem::WatchDimensions(RectTransform* rect) {
    if (auto* ui = Current()) ui->m_watched.push_back(rect);
}

void UISystem::UnwatchDimensions(RectTransform* rect) {
    // Removes every entry for the rect, including repeats, and does nothing when no UI system
    // exists.
    if (auto* ui = Current()) std::erase(ui->m_watched, rect);
}

} // namespace Engine::UI
