/*
 * Turns the scene into a draw list each frame and repaints only what differs from the frame
 * already on the target. BuildFrame gathers world drawables, overlay passes and canvases; Changed
 * compares that list with the one last painted; RenderFrame paints nothing, an area or the whole
 * target accordingly, then keeps the list with its texture and material versions for the next
 * comparison. Install hooks RenderFrame into the runtime's Draw stage. Hooks and subscriptions
 * reach the renderer through a shared cell that the destructor empties, so they may outlive it.
 */
#include "engine/render/SceneRenderer.h"

#include <algorithm>

#include "engine/platform/Log.h"
#include "engine/frame/Runtime.h"
#include "engine/render/CanvasPass.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/WorldDrawable.h"

namespace Engine {

namespace {
SceneRenderer* g_installed = nullptr;

std::uint64_t VersionOf(const std::shared_ptr<Texture>& texture) { return texture ? texture->version() : 0; }

std::shared_ptr<Texture> MaterialTexture(const DrawCommand& command) {
    return command.material ? command.material->GetTexture("_MainTex") : nullptr;
}

// Textures and materials are compared by identity here, so an edit inside one goes unnoticed;
// Changed checks their versions for that.
bool SameCommand(const DrawCommand& a, const DrawCommand& b) {
    return a.kind == b.kind && a.texture == b.texture && a.source == b.source && a.destination == b.destination &&
           a.rotation == b.rotation && a.center == b.center && a.flipX == b.flipX && a.flipY == b.flipY && a.color == b.color &&
           a.material == b.material && a.clip == b.clip && a.fontSize == b.fontSize && a.fontStyle == b.fontStyle &&
           a.font == b.font && a.text == b.text && a.vertices == b.vertices;
}
} // namespace

SceneRenderer::SceneRenderer(std::unique_ptr<RenderDevice> device)
    : m_device(std::move(device)), m_self(std::make_shared<SceneRenderer*>(this)) {}

std::unique_ptr<SceneRenderer> SceneRenderer::CreateOffscreen(int width, int height, std::string* error) {
    auto device = RenderDevice::CreateOffscreen(width, height, error);
    if (!device) return nullptr;
    return std::make_unique<SceneRenderer>(std::move(device));
}

// Empties the shared cell first, so hooks and subscriptions still alive find null instead of a
// dead renderer.
SceneRenderer::~SceneRenderer() {
    *m_self = nullptr;
    if (g_installed == this) g_installed = nullptr;
}

SceneRenderer* SceneRenderer::Current() { return g_installed; }

// The order of names is the drawing order, first at the back. Default is put in front when
// missing, because SortingLayerIndex falls back to it.
void SceneRenderer::SetSortingLayers(std::vector<std::string> names) {
    if (std::find(names.begin(), names.end(), "Default") == names.end()) names.insert(names.begin(), "Default");
    m_layers = std::move(names);
}

int SceneRenderer::SortingLayerIndex(const std::string& name) const {
    const auto it = std::find(m_layers.begin(), m_layers.end(), name);
    if (it != m_layers.end()) return static_cast<int>(it - m_layers.begin());
    return static_cast<int>(std::find(m_layers.begin(), m_layers.end(), "Default") - m_layers.begin());
}

// Appends to the list without clearing it, back to front: world drawables, overlays below the
// canvases, the canvases, overlays above them. Without a runtime the world part is skipped.
void SceneRenderer::BuildFrame(DrawList& list, int width, int height) const {
    WorldView view = camera;
    view.width = width;
    view.height = height;
    // The lists are kept between frames (capacity kept) and emptied before this returns, so
    // none holds a pointer past the frame; a frame built inside another (a pass drawing into
    // a render texture) uses lists of its own.
    Lists local;
    Lists& lists = m_buildingFrame ? local : m_lists;
    const bool outer = !m_buildingFrame;
    m_buildingFrame = true;
    // A destructor does the emptying, so it also happens when a drawable or pass throws. Only the
    // outermost build lowers the flag; otherwise a second nested build would take the lists still
    // in use.
    struct Done {
        Lists& lists;
        bool& building;
        bool outer;
        ~Done() {
            lists.drawables.clear();
            lists.sorted.clear();
            lists.overlays.clear();
            if (outer) building = false;
        }
    } done{lists, m_buildingFrame, outer};
    if (auto* runtime = Runtime::Current()) {
        auto& drawables = lists.drawables;
        runtime->FindObjectsOfType<WorldDrawable>(drawables);
        std::erase_if(drawables, [](const WorldDrawable* d) { return !d->isActiveAndEnabled(); });
        auto& sorted = lists.sorted;
        sorted.reserve(drawables.size());
        // By layer, then order, then as found. The key holds the layer above the index found at,
        // so an unstable sort (which needs no buffer, unlike a stable one) keeps that order.
        constexpr int kIndexBits = 20;
        constexpr int kIndexMask = (1 << kIndexBits) - 1;
        // Layer 2 and index 5 pack into 2097157, which gives back 2 when shifted right by 20 and 5
        // when masked. The bounds keep the index within its 20 bits and the key positive in an
        // int; beyond them the key is the layer alone and the stable sort keeps the found order.
        const bool keyed = drawables.size() <= static_cast<std::size_t>(kIndexMask) && m_layers.size() < (1u << 10);
        for (std::size_t i = 0; i < drawables.size(); ++i) {
            const int layer = SortingLayerIndex(drawables[i]->sortingLayerName);
            sorted.emplace_back(keyed ? (layer << kIndexBits) | static_cast<int>(i) : layer, drawables[i]);
        }
        if (keyed) {
            std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
                if ((a.first >> kIndexBits) != (b.first >> kIndexBits)) return (a.first >> kIndexBits) < (b.first >> kIndexBits);
                if (a.second->sortingOrder != b.second->sortingOrder) return a.second->sortingOrder < b.second->sortingOrder;
                return (a.first & kIndexMask) < (b.first & kIndexMask);
            });
        } else {
            std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
                if (a.first != b.first) return a.first < b.first;
                return a.second->sortingOrder < b.second->sortingOrder;
            });
        }
        for (const auto& [layer, d] : sorted) d->Draw(list, view);
    }
    // A pass may remove itself while it runs: walk a copy (sharing the passes).
    auto& overlays = lists.overlays;
    overlays.assign(m_overlays.begin(), m_overlays.end());
    for (const auto& o : overlays)
        if (o.placement == OverlayPlacement::BelowCanvases) (*o.pass)(list, width, height);
    AppendCanvases(list, width, height);
    for (const auto& o : overlays)
        if (o.placement == OverlayPlacement::AboveCanvases) (*o.pass)(list, width, height);
}

SceneRenderer::Change SceneRenderer::Changed(const DrawList& list, Rect& area) {
    // A paint count other than the remembered one means something else drew on the device since,
    // so its pixels no longer match the remembered list.
    if (!m_hasShown || !m_device->keepsPixels() || m_device->paintCount() != m_shownPaints || backgroundColor != m_shownBackground)
        return Change::All;
    const auto& now = list.commands();
    const auto& shown = m_shownList.commands();
    bool changed = false;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // Empty rectangles are left out, or their corner would stretch the area towards it; x1 <= x0
    // marks an area that has nothing yet.
    const auto grow = [&](const Rect& r) {
        if (r.width <= 0 || r.height <= 0) return;
        if (x1 <= x0) {
            x0 = r.x; y0 = r.y; x1 = r.x + r.width; y1 = r.y + r.height;
            return;
        }
        x0 = std::min(x0, r.x); y0 = std::min(y0, r.y);
        x1 = std::max(x1, r.x + r.width); y1 = std::max(y1, r.y + r.height);
    };
    // Takes a separate index for the shown list, since the same command may sit at another
    // position there. The versions catch a texture or material edited in place.
    const auto same = [&](const DrawCommand& command, std::size_t shownIndex) {
        const Shown& s = m_shown[shownIndex];
        return SameCommand(command, shown[shownIndex]) && VersionOf(command.texture) == s.texture &&
               (!command.material || (command.material->version() == s.material && command.material->shader == s.shader &&
                                      VersionOf(MaterialTexture(command)) == s.materialTexture));
    };
    if (now.size() == shown.size()) {
        for (std::size_t i = 0; i < now.size(); ++i) {
            if (same(now[i], i)) continue;
            changed = true;
            grow(m_device->Covers(shown[i]));
            grow(m_device->Covers(now[i]));
        }
    } else {
        // Commands came or went: the commands both frames start and end with stay, and what
        // lies between them, shown and new, is drawn again.
        const std::size_t common = std::min(now.size(), shown.size());
        std::size_t head = 0;
        while (head < common && same(now[head], head)) ++head;
        // Stops at common - head so that no command counts in both head and tail. With A B C shown
        // and A X B C now, head is 1 and tail 2, leaving only X to cover.
        std::size_t tail = 0;
        while (tail < common - head && same(now[now.size() - 1 - tail], shown.size() - 1 - tail)) ++tail;
        changed = true;
        for (std::size_t i = head; i < shown.size() - tail; ++i) grow(m_device->Covers(shown[i]));
        for (std::size_t i = head; i < now.size() - tail; ++i) grow(m_device->Covers(now[i]));
    }
    if (!changed) return Change::None;
    const float target = static_cast<float>(m_device->width()) * static_cast<float>(m_device->height());
    const auto tooLarge = [&] { return (x1 - x0) * (y1 - y0) > target * 0.5f; };
    // A command that crosses the area's edge and would draw differently cut is taken in whole.
    m_covers.resize(now.size());
    for (std::size_t i = 0; i < now.size(); ++i)
        m_covers[i] = m_device->CutsExactly(now[i]) ? Rect{} : m_device->Covers(now[i]);
    // Taking in one command can make the area reach another, so the pass repeats until no
    // rectangle crosses the edge. Rectangles left empty above, for commands that cut exactly, are
    // skipped.
    for (bool grew = x1 > x0; grew && !tooLarge();) {
        grew = false;
        for (const Rect& r : m_covers) {
            if (r.width <= 0 || x1 <= x0) continue;
            const bool meets = r.x < x1 && r.x + r.width > x0 && r.y < y1 && r.y + r.height > y0;
            const bool inside = r.x >= x0 && r.y >= y0 && r.x + r.width <= x1 && r.y + r.height <= y1;
            if (meets && !inside) {
                grow(r);
                grew = true;
            }
        }
    }
    if (tooLarge()) return Change::All;
    area = Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    return Change::Area;
}

// Reads m_shownList and the device's paint count, so it must run after the lists are swapped and
// the drawing is done.
void SceneRenderer::RememberShown() {
    const auto& commands = m_shownList.commands();
    m_shown.resize(commands.size());
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const auto& command = commands[i];
        Shown& s = m_shown[i];
        s.texture = VersionOf(command.texture);
        if (command.material) {
            s.material = command.material->version();
            s.shader = command.material->shader;
            s.materialTexture = VersionOf(MaterialTexture(command));
        }
    }
    m_shownBackground = backgroundColor;
    m_shownPaints = m_device->paintCount();
    m_hasShown = true;
}

void SceneRenderer::RenderFrame() {
    m_list.Clear();
    BuildFrame(m_list, m_device->width(), m_device->height());
    ++m_framesDrawn;
    Rect area;
    const Change change = Changed(m_list, area);
    if (change == Change::None) {
        if (m_device->isWindow()) m_device->Present();    // a window shows its frame again every frame
        return;
    }
    m_device->BeginFrame();
    if (change == Change::Area) m_device->LimitTo(area);
    // What an opaque picture covering the whole area hides is not drawn, nor the background.
    const Rect drawn = change == Change::Area ? area : Rect{0, 0, static_cast<float>(m_device->width()), static_cast<float>(m_device->height())};
    // Walks down from the topmost command and stops just above the highest one that hides the
    // area. If command 6 of 10 does, counted from 0, first ends at 7, steps back to 6, and 6 to 9
    // are drawn without a clear.
    std::size_t first = m_list.size();
    while (first > 0 && !m_device->Hides(m_list.commands()[first - 1], drawn)) --first;
    if (first > 0) {
        --first;
    } else {
        m_device->Clear(backgroundColor);
    }
    m_device->Draw(m_list, first);
    m_device->LimitTo(std::nullopt);
    m_device->Present();
    ++m_framesRepainted;
    if (change == Change::Area) ++m_framesInPart;
    std::swap(m_list, m_shownList);
    RememberShown();
}

// Uses a list of its own and the target's device, so the remembered frame is unaffected. When a
// pass calls it during a build, BuildFrame switches to local working lists.
void SceneRenderer::RenderTo(RenderTexture& target) {
    DrawList list;
    BuildFrame(list, target.width(), target.height());
    target.Clear(backgroundColor);
    target.Draw(list);
}

// Draws once per Draw stage until the returned subscription ends; without a runtime nothing is
// installed and the subscription is empty.
Subscription SceneRenderer::Install() {
    auto* runtime = Runtime::Current();
    if (!runtime) {
        Log::Error("[SceneRenderer] No runtime to draw for");
        return {};
    }
    g_installed = this;
    auto hook = runtime->AddStageHook(FrameStage::Draw, [self = m_self] {
        if (*self) (*self)->RenderFrame();
    });
    auto shared = std::make_shared<Subscription>(std::move(hook));
    return Subscription([self = std::weak_ptr<SceneRenderer*>(m_self), shared]() mutable {
        shared.reset();
        // Another renderer may have been installed meanwhile; it then keeps its place.
        if (auto s = self.lock(); s && g_installed == *s) g_installed = nullptr;
    });
}

// Passes of one placement run in the order added. Each is held by shared pointer, so one that
// removes itself while running stays alive in the copy BuildFrame walks.
Subscription SceneRenderer::AddOverlayPass(OverlayPass pass, OverlayPlacement placement) {
    const int id = m_nextOverlayId++;
    m_overlays.push_back({id, placement, std::make_shared<const OverlayPass>(std::move(pass))});
    return Subscription([self = std::weak_ptr<SceneRenderer*>(m_self), id] {
        if (auto s = self.lock(); s && *s) std::erase_if((*s)->m_overlays, [id](const auto& o) { return o.id == id; });
    });
}

} // namespace Engine
