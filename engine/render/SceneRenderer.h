#pragma once
// SceneRenderer: draws the scene at the end of each frame into its target, an
// off-screen surface (headless pictures, no display needed) or a window.
// Each frame: clear to backgroundColor, the world-space drawables by sorting
// layer and order through the world view, the overlay passes placed below the
// canvases, the UI toolkit's canvases by sorting order, then the overlay
// passes placed above them, each group in the order added.
// A frame whose commands, textures, materials and background are those of the
// last frame drawn into a target that keeps its pixels (off-screen, a window's
// frame picture) is not drawn again: the target already shows it (a window is
// shown again). When only some commands changed, or commands came or went
// between the same first and last ones, only the area they cover (before and
// after) is cleared and drawn again, taking in whole every turned picture or
// triangle that crosses its edge, unless it is most of the target. What an
// opaque picture covering the area hides is not drawn.
// Install() hooks it into the current runtime's draw stage; the subscription
// it returns removes it. Subscriptions may outlive the renderer. Main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/object/Signal.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/render/WorldView.h"

namespace Engine {

class RenderTexture;
class WorldDrawable;

// Adds commands for screen-space content (target pixels) after the world.
using OverlayPass = std::function<void(DrawList&, int width, int height)>;
enum class OverlayPlacement { BelowCanvases, AboveCanvases };

class SceneRenderer : public Renderer {
public:
    explicit SceneRenderer(std::unique_ptr<RenderDevice> device);
    ~SceneRenderer() override;
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;
    static std::unique_ptr<SceneRenderer> CreateOffscreen(int width, int height, std::string* error = nullptr);

    void RenderFrame() override;
    std::shared_ptr<Texture> ReadPixels() const override { return m_device->ReadPixels(); }
    int width() const override { return m_device->width(); }
    int height() const override { return m_device->height(); }

    void RenderTo(RenderTexture& target);                             // the same scene into a render texture (snapshots)
    void BuildFrame(DrawList& list, int width, int height) const;     // this frame's commands, without drawing
    [[nodiscard]] Subscription Install();                             // render at every draw stage of the current runtime
    [[nodiscard]] Subscription AddOverlayPass(OverlayPass pass, OverlayPlacement placement = OverlayPlacement::AboveCanvases);
    void SetSortingLayers(std::vector<std::string> names);            // bottom first; "Default" is added first when absent
    int SortingLayerIndex(const std::string& name) const;
    static SceneRenderer* Current();                                  // the installed renderer, or null

    Color backgroundColor{0.08f, 0.07f, 0.12f, 1.0f};
    WorldView camera;                                                 // width/height follow the target
    RenderDevice& device() { return *m_device; }
    int framesDrawn() const { return m_framesDrawn; }                // frames rendered, repainted or not
    int framesRepainted() const { return m_framesRepainted; }        // of those, the ones drawn again
    int framesRepaintedInPart() const { return m_framesInPart; }     // of those, the ones drawn again in part

private:
    std::unique_ptr<RenderDevice> m_device;
    std::vector<std::string> m_layers{"Default"};
    struct Overlay {
        int id;
        OverlayPlacement placement;
        std::shared_ptr<const OverlayPass> pass;
    };
    std::vector<Overlay> m_overlays;
    // What building a frame walks, kept between frames and emptied at each frame's end.
    struct Lists {
        std::vector<WorldDrawable*> drawables;
        std::vector<std::pair<int, const WorldDrawable*>> sorted;
        std::vector<Overlay> overlays;
    };
    mutable Lists m_lists;
    mutable bool m_buildingFrame = false;
    int m_nextOverlayId = 0;
    int m_framesDrawn = 0;
    int m_framesRepainted = 0;
    int m_framesInPart = 0;
    DrawList m_list;
    // What the target shows: the last frame drawn, with the versions its textures and
    // materials had then, the background and the device's paint count after it.
    struct Shown {
        std::uint64_t texture = 0;
        std::uint64_t material = 0;
        std::uint64_t materialTexture = 0;
        std::string shader;
    };
    enum class Change { None, Area, All };
    Change Changed(const DrawList& list, Rect& area);               // since the frame shown; area: what to draw again
    void RememberShown();
    DrawList m_shownList;
    std::vector<Rect> m_covers;                                       // this frame's commands' areas, while the change is found
    std::vector<Shown> m_shown;
    Color m_shownBackground;
    std::uint64_t m_shownPaints = 0;
    bool m_hasShown = false;
    std::shared_ptr<SceneRenderer*> m_self;                           // read by subscriptions that may outlive this
};

} // namespace Engine
