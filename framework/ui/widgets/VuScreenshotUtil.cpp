/*
 * Drives the capture as a coroutine: the part before the wait blanks the image, the part after it
 * reads the finished frame, shrinks it with Resize and hands it to the image through the blur
 * material. The member tex and blurMaterial carry the result until the next capture or OnDestroy.
 * OnDisable undoes the fading of canvasGroupToHide, so a capture's effect on the rest of the
 * interface ends with the component being disabled. ResizeTexture stands apart from this path and
 * works on whatever texture it is given.
 */
#include "ui/widgets/VuScreenshotUtil.h"

#include <algorithm>
#include <cmath>

#include "engine/render/SceneRenderer.h"
#include "engine/scene/SceneObject.h"

namespace Pemble::Unity::UI {

namespace {
constexpr const char* kBlurShader = "NewBlur";
} // namespace

void VuScreenshotUtil::OnEnable() {
    if (!image) image = sceneObject()->GetComponent<Engine::UI::Image>();
}

void VuScreenshotUtil::OnDisable() {
    // Reverses the alpha of 0 set at the end of Capture; without it the hidden group would stay
    // invisible after the popup closes. The value is fixed at 1, whatever alpha the group had
    // before.
    if (auto* group = canvasGroupToHide.Get()) group->alpha = 1.0f;
}

void VuScreenshotUtil::OnDestroy() {
    // The capture and the material are this component's; nothing else may keep drawing them.
    if (auto* target = image.Get(); target && target->material == blurMaterial) target->material = nullptr;
    blurMaterial.reset();
    tex.reset();
}

void VuScreenshotUtil::CaptureScreen(bool alreadyEnabled) { StartCoroutine(Capture(alreadyEnabled)); }

Engine::Routine VuScreenshotUtil::Capture(bool alreadyEnabled) {
    // The image is made transparent and loses its material before the wait, so the frame about to
    // be read does not contain the previous blurred capture.
    if (!alreadyEnabled) {
        if (auto* target = image.Get()) {
            target->setColor(Engine::Color::clear());
            target->material = nullptr;
        }
        if (blurMaterial) blurMaterial->SetTexture("_MainTex", nullptr);
        blurMaterial = Engine::Material::Create(kBlurShader);
    }
    auto endOfFrame = Engine::WaitForEndOfFrame{};
    co_yield endOfFrame;
    // Tested after the wait, so switching isActive off while a capture is pending still stops it.
    // The image and the background are then left undrawn, also when alreadyEnabled is true.
    if (!isActive) {
        if (auto* target = image.Get()) {
            target->material = nullptr;
            target->setColor(Engine::Color::clear());
        }
        if (auto* back = background.Get()) back->SetEnabled(false);
        co_return;
    }
    // With alreadyEnabled the picture already on show is kept, and the call has served only for
    // the isActive check above.
    if (alreadyEnabled) co_return;
    auto* renderer = Engine::SceneRenderer::Current();
    if (!renderer) co_return;
    blurMaterial = Engine::Material::Create(kBlurShader);
    auto screen = renderer->ReadPixels();
    if (!screen) co_return;
    if (auto* target = image.Get()) target->setColor(Engine::Color::white());
    blurMaterial->SetFloat("_Size", 0.75f);
    blurMaterial->SetFloat("_Radius", 0.75f);
    // An eighth per side by whole-number division: a 1920 x 1080 frame becomes 240 x 135. The
    // full-size capture is moved in, so this coroutine holds no reference to it afterwards.
    tex = Resize(std::move(screen), renderer->width() / 8, renderer->height() / 8);
    blurMaterial->SetTexture("_MainTex", tex);
    if (auto* target = image.Get()) target->material = blurMaterial;
    if (auto* back = background.Get()) {
        back->setColor(Engine::Color::clear());
        back->SetEnabled(true);
    }
    // Done last, after the pixels are read, so the group is still part of the captured picture
    // although it disappears from the live one.
    if (auto* group = canvasGroupToHide.Get()) group->alpha = 0.0f;
}

std::shared_ptr<Engine::Texture> VuScreenshotUtil::Resize(std::shared_ptr<Engine::Texture> source, int newWidth, int newHeight) {
    if (!source) return nullptr;
    // At least one pixel per side, because dividing a small screen by eight can give 0.
    auto result = std::make_shared<Engine::Texture>(std::max(newWidth, 1), std::max(newHeight, 1));
    for (int y = 0; y < result->height(); ++y) {
        for (int x = 0; x < result->width(); ++x) {
            // The half moves the sample to the centre of the target pixel. For x = 0 at width 240,
            // u is 0.5 / 240, which on a 1920 wide source is position 4, the middle of its block
            // of eight.
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(result->width());
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(result->height());
            result->SetPixel32(x, y, source->SamplePoint(u, v));
        }
    }
    result->MarkChanged();
    return result;
}

std::shared_ptr<Engine::Texture> VuScreenshotUtil::ResizeTexture(const Engine::Texture& source, ImageFilterMode mode, float scale) {
    const int W = source.width();
    const int H = source.height();
    // Rounded to the nearest whole size but never below 1, so a tiny scale still gives a valid
    // texture.
    const int w = std::max(1, static_cast<int>(std::nearbyint(static_cast<float>(W) * scale)));
    const int h = std::max(1, static_cast<int>(std::nearbyint(static_cast<float>(H) * scale)));
    auto result = std::make_shared<Engine::Texture>(w, h);
    const float sx = static_cast<float>(W) / static_cast<float>(w);
    const float sy = static_cast<float>(H) / static_cast<float>(h);
    // Clamping is needed when enlarging: with W = 4 and w = 8 the last column maps to x = 3.5,
    // whose ceiling is 4, one past the final source pixel.
    auto at = [&](int x, int y) { return source.GetPixel(std::clamp(x, 0, W - 1), std::clamp(y, 0, H - 1)); };
    auto mix = [](Engine::Color a, Engine::Color b, float t) {
        return Engine::Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    };
    for (int i = 0; i < w * h; ++i) {
        const float x = static_cast<float>(i % w) / static_cast<float>(w) * static_cast<float>(W);
        const float y = std::floor(static_cast<float>(i / w)) / static_cast<float>(h) * static_cast<float>(H);
        Engine::Color c = Engine::Color::clear();
        switch (mode) {
        case ImageFilterMode::Nearest:
            c = at(static_cast<int>(std::nearbyint(x)), static_cast<int>(std::nearbyint(y)));
            break;
        case ImageFilterMode::Biliner: {
            const int x0 = static_cast<int>(std::floor(x)), x1 = static_cast<int>(std::ceil(x));
            const int y0 = static_cast<int>(std::floor(y)), y1 = static_cast<int>(std::ceil(y));
            const float fx = x - std::floor(x), fy = y - std::floor(y);
            // Blends the upper and lower pairs along x, then the two results along y. On a whole
            // coordinate both neighbours are the same pixel and the fraction is 0, so that pixel
            // comes through unchanged.
            c = mix(mix(at(x0, y0), at(x1, y0), fx), mix(at(x0, y1), at(x1, y1), fx), fy);
            break;
        }
        case ImageFilterMode::Average: {
            // A box one target pixel wide in source units, centred on x, with the end excluded.
            // Going from 100 to 25 columns, sx is 4 and column 10 maps to x = 40, so columns 38 to
            // 41 are averaged.
            const int xs = std::max(static_cast<int>(std::floor(x - sx / 2)), 0), xe = std::min(static_cast<int>(std::ceil(x + sx / 2)), W);
            const int ys = std::max(static_cast<int>(std::floor(y - sy / 2)), 0), ye = std::min(static_cast<int>(std::ceil(y + sy / 2)), H);
            Engine::Color sum{0, 0, 0, 0};
            int n = 0;
            for (int yy = ys; yy < ye; ++yy)
                for (int xx = xs; xx < xe; ++xx) {
                    const auto p = at(xx, yy);
                    sum = Engine::Color{sum.r + p.r, sum.g + p.g, sum.b + p.b, sum.a + p.a};
                    ++n;
                }
            // Divides by the pixels really added, because the box is cut at the borders: at x = 0
            // with sx = 4 only columns 0 and 1 remain.
            if (n > 0) c = Engine::Color{sum.r / n, sum.g / n, sum.b / n, sum.a / n};
            break;
        }
        }
        result->SetPixel(i % w, i / w, c);
    }
    result->MarkChanged();
    return result;
}

} // namespace Pemble::Unity::UI
