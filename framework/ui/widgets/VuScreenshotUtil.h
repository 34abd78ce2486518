#pragma once
// VuScreenshotUtil: turns the last rendered frame into a blurred backdrop for a
// popup: at the end of a frame it reads the screen, shrinks it to an eighth and
// shows it through a blur material on an image, optionally fading out another
// part of the interface. The capture and the material belong to the component
// and are released with it. Also a texture resampler with three filters.
// Main thread only.
#include <memory>

#include "engine/object/Behaviour.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

namespace Pemble::Unity::UI {

class VuScreenshotUtil : public Engine::Behaviour {
public:
    enum class ImageFilterMode : std::int32_t { Nearest = 0, Biliner = 1, Average = 2 };
    static inline bool isActive = true;                     // captures are made at all

    std::shared_ptr<Engine::Material> blurMaterial;
    Engine::Ref<Engine::UI::CanvasGroup> canvasGroupToHide;
    Engine::Ref<Engine::UI::Image> image;                   // the object's own image when empty
    std::shared_ptr<Engine::Texture> tex;                   // the current capture
    Engine::Ref<Engine::UI::Image> background;

    void CaptureScreen(bool alreadyEnabled);                // wired on templates
    static std::shared_ptr<Engine::Texture> Resize(std::shared_ptr<Engine::Texture> source, int newWidth, int newHeight);
    static std::shared_ptr<Engine::Texture> ResizeTexture(const Engine::Texture& source, ImageFilterMode mode, float scale);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Engine::Routine Capture(bool alreadyEnabled);
};

} // namespace Pemble::Unity::UI
