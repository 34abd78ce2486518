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
} // namespace

SceneRenderer::SceneRenderer(std::unique_ptr<RenderDevice> device)
    : m_device(std::move(device)), m_self(std::make_shared<SceneRenderer*>(this)) {}

std::unique_ptr<SceneRenderer> SceneRenderer::CreateOffscreen(int width, int height, std::string* error) {
    auto device = RenderDevice::CreateOffscreen(width, height, error);
    if (!device) return nullptr;
    return std::make_unique<SceneRenderer>(std::move(device));
}

SceneRenderer::~SceneRenderer() {
    *m_self = nullptr;
    if (g_installed == this) g_installed = nullptr;
}

SceneRenderer* SceneRenderer::Current() { return g_installed; }

void SceneRenderer::SetSortingLayers(std::vector<std::string> names) {
    if (std::find(names.begin(), names.end(), "Default") == names.end()) names.insert(names.begin(), "Default");
    m_layers = std::move(names);
}

int SceneRenderer::SortingLayerIndex(const std::string& name) const {
    const auto it = std::find(m_layers.begin(), m_layers.end(), name);
    if (it != m_layers.end()) return static_cast<int>(it - m_layers.begin());
    return static_cast<int>(std::find(m_layers.begin(), m_layers.end(), "Default") - m_layers.begin());
}

void SceneRenderer::BuildFrame(DrawList& list, int width, int height) const {
    WorldView view = camera;
    view.width = width;
    view.height = height;
    if (auto* runtime = Runtime::Current()) {
        auto drawables = runtime->FindObjectsOfType<WorldDrawable>();
        std::erase_if(drawables, [](const WorldDrawable* d) { return !d->isActiveAndEnabled(); });
        std::vector<std::pair<int, const WorldDrawable*>> sorted;
        sorted.reserve(drawables.size());
        for (const auto* d : drawables) sorted.emplace_back(SortingLayerIndex(d->sortingLayerName), d);
        std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
            if (a.first != b.first) return a.first < b.first;
            return a.second->sortingOrder < b.second->sortingOrder;
        });
        for (const auto& [layer, d] : sorted) d->Draw(list, view);
    }
    // A pass may remove itself while it runs: walk a copy.
    const auto overlays = m_overlays;
    for (const auto& o : overlays)
        if (o.placement == OverlayPlacement::BelowCanvases) o.pass(list, width, height);
    AppendCanvases(list, width, height);
    for (const auto& o : overlays)
        if (o.placement == OverlayPlacement::AboveCanvases) o.pass(list, width, height);
}

void SceneRenderer::RenderFrame() {
    m_device->BeginFrame();
    m_device->Clear(backgroundColor);
    m_list.Clear();
    BuildFrame(m_list, m_device->width(), m_device->height());
    m_device->Draw(m_list);
    m_device->Present();
    ++m_framesDrawn;
}

void SceneRenderer::RenderTo(RenderTexture& target) {
    DrawList list;
    BuildFrame(list, target.width(), target.height());
    target.Clear(backgroundColor);
    target.Draw(list);
}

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
        if (auto s = self.lock(); s && g_installed == *s) g_installed = nullptr;
    });
}

Subscription SceneRenderer::AddOverlayPass(OverlayPass pass, OverlayPlacement placement) {
    const int id = m_nextOverlayId++;
    m_overlays.push_back({id, placement, std::move(pass)});
    return Subscription([self = std::weak_ptr<SceneRenderer*>(m_self), id] {
        if (auto s = self.lock(); s && *s) std::erase_if((*s)->m_overlays, [id](const auto& o) { return o.id == id; });
    });
}

} // namespace Engine
