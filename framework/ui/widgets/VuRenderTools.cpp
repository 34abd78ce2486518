/*
 * Sets sorting, materials and shaders on world renderers, greys out, tints or restores UI
 * graphics, and rescales textures through an off-screen target. Shader changes on both renderers
 * and graphics first pass through one lookup that turns a resource path into an engine shader
 * name, and an empty result stops the change. Scaling draws the source into a target held in a
 * single static slot, then reads the pixels back from it. Two pieces of static state outlive the
 * calls: that slot and a map of shader names by graphic id.
 */
#include "ui/widgets/VuRenderTools.h"

#include <algorithm>

#include "engine/platform/Log.h"
#include "engine/render/SpriteRenderer.h"

namespace ZephVulmar {

// The colour type serves here as a carrier for four floats, so the result holds bounds and not
// something to display.
Engine::Color VuRenderTools::CreateScreenSpaceClipBounds(float minX, float minY, float maxX, float maxY) { return {minX, minY, maxX, maxY}; }

// A null list is logged and ignored, while null entries inside a list are skipped silently, so one
// missing renderer does not keep the rest from being updated.
void VuRenderTools::SetRenderLayerAndOrder(const std::vector<Engine::WorldDrawable*>* renderers, const std::string& layer, int order) {
    if (!renderers) {
        Engine::Log::Error("Calling SetSpriteLayer with NULL renderers");
        return;
    }
    for (auto* r : *renderers) {
        if (!r) continue;
        r->sortingLayerName = layer;
        r->sortingOrder = order;
    }
}

// Leaves each renderer's sorting layer as it is, so the new order ranks it within the layer it
// already has.
void VuRenderTools::SetRenderOrder(const std::vector<Engine::WorldDrawable*>* renderers, int order) {
    if (!renderers) {
        Engine::Log::Error("Calling SetSpriteLayer with NULL renderers");
        return;
    }
    for (auto* r : *renderers)
        if (r) r->sortingOrder = order;
}

// The property is checked first, so a misspelt or unsupported name ends in a log entry and an
// unchanged material.
void VuRenderTools::CheckAndSetMatVector(Engine::Material& mat, const std::string& property, Engine::Color value) {
    if (!mat.HasProperty(property)) {
        Engine::Log::Error("mat does not have " + property + " property");
        return;
    }
    mat.SetColor(property, value);
}

// The integer is stored through the float setter. Whole numbers up to 16777216 survive that
// conversion exactly; larger ones may be rounded.
void VuRenderTools::CheckAndSetMatInt(Engine::Material& mat, const std::string& property, int value) {
    if (!mat.HasProperty(property)) {
        Engine::Log::Error("mat does not have " + property + " property");
        return;
    }
    mat.SetFloat(property, static_cast<float>(value));
}

namespace {

// The main texture a renderer draws: its material's "_MainTex", else its sprite's texture.
std::shared_ptr<Engine::Texture> MainTextureOf(const Engine::SpriteRenderer& renderer) {
    // A material whose "_MainTex" is unset does not end the search; it falls through to the sprite
    // below.
    if (renderer.material)
        if (auto texture = renderer.material->GetTexture("_MainTex")) return texture;
    return renderer.sprite ? renderer.sprite->texture() : nullptr;
}

// Shared walk behind both shader replacements. The change callback receives a renderer and the
// resolved shader name, and returns the material it installed, or null if it left that renderer
// alone; only non-null results are collected.
template <class Change>
std::optional<std::vector<std::shared_ptr<Engine::Material>>> ReplaceOnRenderers(Engine::SceneObject* object, const std::string& shaderName,
                                                                                  Change change) {
    const std::string shader = Pemble::Unity::UI::VuImageTools::ShaderFor(shaderName);
    if (!object || shader.empty()) return std::nullopt;
    std::vector<std::shared_ptr<Engine::Material>> made;
    for (auto* renderer : object->GetComponentsInChildren<Engine::SpriteRenderer>(Engine::FindInactive::Exclude))
        if (auto material = change(*renderer, shader)) made.push_back(std::move(material));
    // An empty list is turned into nullopt, so a caller that gets a value can rely on at least one
    // material in it.
    if (made.empty()) return std::nullopt;
    return made;
}

} // namespace

std::optional<std::vector<std::shared_ptr<Engine::Material>>> VuRenderTools::ReplaceShader(Engine::SceneObject* object, const std::string& shaderName) {
    return ReplaceOnRenderers(object, shaderName, [](Engine::SpriteRenderer& renderer, const std::string& shader) -> std::shared_ptr<Engine::Material> {
        auto texture = MainTextureOf(renderer);
        // Returning null here leaves the renderer with its present material and keeps it out of
        // the returned list.
        if (!texture) return nullptr;
        auto material = Engine::Material::Create(shader);
        material->SetTexture("_MainTex", texture);
        renderer.material = material;
        return material;
    });
}

std::optional<std::vector<std::shared_ptr<Engine::Material>>> VuRenderTools::ReplaceSpriteShader(Engine::SceneObject* object,
                                                                                                 const std::string& shaderName) {
    return ReplaceOnRenderers(object, shaderName, [](Engine::SpriteRenderer& renderer, const std::string& shader) {
        // Copying the material keeps its other properties and leaves renderers that share the old
        // one untouched. A renderer without a material starts from a fresh one.
        auto material = renderer.material ? std::make_shared<Engine::Material>(*renderer.material) : Engine::Material::Create(shader);
        material->shader = shader;
        renderer.material = material;
        return material;
    });
}

RendererCache::RendererCache(Engine::SceneObject* go) : mGO(go) { UpdateCache(); }

// The list holds plain pointers and does not follow the scene, so call this again after renderers
// are added or destroyed below the object. Inactive children are included, unlike in the shader
// replacements.
void RendererCache::UpdateCache() {
    // Clearing comes before the object is looked up, so once the object is gone the list is empty
    // and does not keep old pointers.
    mRenderers.clear();
    if (auto* go = mGO.Get()) mRenderers = go->GetComponentsInChildren<Engine::WorldDrawable>(Engine::FindInactive::Include);
}

} // namespace ZephVulmar

namespace Pemble::Unity::UI {

// Built on first use and kept for the life of the program; an entry stays until ForgetGraphic
// erases it or a later change overwrites it.
std::map<int, std::string>& VuImageTools::cachedShaders() {
    static std::map<int, std::string> shaders;
    return shaders;
}

// The three resource paths map to engine shaders, for example "Shaders/VertexLitBW" to the
// greyscale one. A name that is already an engine shader passes through unchanged, and anything
// else gives an empty string, which callers must test for.
std::string VuImageTools::ShaderFor(const std::string& path) {
    if (path == desaturateShaderResourcePath) return std::string(Engine::Material::kGrayscaleShader);
    if (path == tintShaderResourcePath) return std::string(Engine::Material::kTintedShader);
    if (path == saturateShaderResourcePath) return std::string(Engine::Material::kDefaultShader);
    for (auto known : {Engine::Material::kDefaultShader, Engine::Material::kTintedShader, Engine::Material::kGrayscaleShader, Engine::Material::kBlurShader})
        if (path == known) return path;
    return {};
}

std::shared_ptr<Engine::Texture> VuImageTools::GetTextureFromAtlasedSprite(const Engine::Sprite* sprite) {
    if (!sprite || !sprite->texture()) return nullptr;
    const auto& source = *sprite->texture();
    const Engine::Rect rect = sprite->rect();
    // Fractions are cut off and the size is at least one pixel: a width of 10.7 becomes 10, and
    // 0.4 becomes 1.
    const int width = std::max(1, static_cast<int>(rect.width));
    const int height = std::max(1, static_cast<int>(rect.height));
    auto copy = std::make_shared<Engine::Texture>(width, height);
    copy->name = sprite->name;
    const int left = static_cast<int>(rect.x);   // sprite rectangles are in texture pixels from the top left
    const int top = static_cast<int>(rect.y);
    // Each pixel is read at the rectangle's offset. With left 32 and top 16, pixel (0, 0) of the
    // copy comes from (32, 16) of the atlas.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) copy->SetPixel32(x, y, source.GetPixel32(left + x, top + y));
    copy->filterMode = source.filterMode;
    copy->MarkChanged();
    return copy;
}

void VuImageTools::ForgetGraphic(const Engine::UI::Graphic& graphic) { cachedShaders().erase(graphic.instanceId()); }

// Common path for greying, tinting and restoring. Restoring clears the graphic's material;
// otherwise the graphic gets either a fresh material, when replaceMaterial is set or it has none,
// or a modified copy of its current one. A null color means no tint is written.
void VuImageTools::Apply(Engine::UI::Graphic* graphic, bool restore, const char* shaderPath, const Engine::Color* color, bool replaceMaterial) {
    if (!graphic) {
        Engine::Log::Error("[VuImageTools] SaturateSprite: Graphic is null");
        return;
    }
    if (restore) {
        auto it = cachedShaders().find(graphic->instanceId());
        const std::string shader = it != cachedShaders().end() ? it->second : ShaderFor(saturateShaderResourcePath);
        if (shader.empty()) {
            Engine::Log::Error("[VuImageTools] SaturateSprite: Could not load shader");
            return;
        }
        graphic->material = nullptr;
        return;
    }
    const std::string shader = ShaderFor(shaderPath);
    if (shader.empty()) {
        Engine::Log::Error("[VuImageTools] SaturateSprite: Could not load shader");
        return;
    }
    // This is a reference to the graphic's own field, so it changes as soon as graphic->material
    // is assigned. Everything needed from the old material must be read before that.
    auto& current = graphic->material;
    if (replaceMaterial || !current) {
        if (current && current->shader == shader) return;
        auto own = Engine::Material::Create(shader);
        if (color) own->SetColor("_MultiplyColor", *color);
        graphic->material = own;
        return;
    }
    // In place, but on this graphic's own copy: another graphic sharing the material keeps its look.
    if (!current->shader.empty() && current->shader != shader) cachedShaders()[graphic->instanceId()] = current->shader;
    // The copy carries over textures and other settings; only the shader and, if given, the
    // multiply colour differ.
    auto own = std::make_shared<Engine::Material>(*current);
    if (color) own->SetColor("_MultiplyColor", *color);
    own->shader = shader;
    graphic->material = own;
}

// hasColor is passed on as the restore flag: true brings the normal look back, false applies the
// desaturating shader.
void VuImageTools::SetGraphicSaturation(Engine::UI::Graphic* graphic, bool hasColor, bool replaceMaterial) {
    Apply(graphic, hasColor, desaturateShaderResourcePath, nullptr, replaceMaterial);
}

// The flag is inverted, since Apply expects to be told when to restore. The pointer to color is
// used only during the call.
void VuImageTools::MonoChromeTintGraphic(Engine::UI::Graphic* graphic, bool isTinted, Engine::Color color, bool replaceMaterial) {
    Apply(graphic, !isTinted, tintShaderResourcePath, &color, replaceMaterial);
}

} // namespace Pemble::Unity::UI

namespace Pemble::Unity {

namespace {
// Sole owner of the current off-screen target. Storing a new one destroys the previous one.
std::unique_ptr<Engine::RenderTexture>& ActiveTarget() {
    static std::unique_ptr<Engine::RenderTexture> target;
    return target;
}
Engine::FilterMode EngineFilter(TextureFilter mode) { return mode == TextureFilter::Point ? Engine::FilterMode::Point : Engine::FilterMode::Bilinear; }
} // namespace

// The returned pointer is not owned by the caller and is valid only until the next GPUScale,
// Scaled or Scale call with a source, or ReleaseActive. The source keeps the filter mode set here
// after the call.
Engine::RenderTexture* VuTextureTools::GPUScale(const std::shared_ptr<Engine::Texture>& src, int width, int height, TextureFilter mode) {
    if (!src) return nullptr;
    src->filterMode = EngineFilter(mode);
    src->MarkChanged();
    auto target = std::make_unique<Engine::RenderTexture>(width, height);
    target->Clear(Engine::Color{0.0f, 0.0f, 0.0f, 0.0f});
    Engine::DrawList list;
    list.DrawTexture(src, Engine::Rect{0, 0, static_cast<float>(src->width()), static_cast<float>(src->height())},
                     Engine::Rect{0, 0, static_cast<float>(target->width()), static_cast<float>(target->height())});
    target->Draw(list);
    ActiveTarget() = std::move(target);
    return ActiveTarget().get();
}

// The result is read back from the target, so src keeps its size and pixels. The target stays
// active afterwards until it is replaced or released.
std::shared_ptr<Engine::Texture> VuTextureTools::Scaled(const std::shared_ptr<Engine::Texture>& src, int width, int height, TextureFilter mode) {
    auto* target = GPUScale(src, width, height, mode);
    if (!target) return nullptr;
    auto result = target->ReadPixels();
    result->name = src->name;
    result->filterMode = src->filterMode;
    return result;
}

void VuTextureTools::Scale(const std::shared_ptr<Engine::Texture>& tex, int width, int height, TextureFilter mode) {
    auto* target = GPUScale(tex, width, height, mode);
    if (!target) return;
    auto pixels = target->ReadPixels();
    // The scaled pixels have already been read back, so tex can be resized now. Resizing must
    // precede the copy, because std::copy needs a destination with room for every pixel.
    tex->Resize(pixels->width(), pixels->height());
    std::copy(pixels->pixels().begin(), pixels->pixels().end(), tex->pixels().begin());
    tex->MarkChanged();
}

Engine::RenderTexture* VuTextureTools::active() { return ActiveTarget().get(); }

void VuTextureTools::ReleaseActive() { ActiveTarget().reset(); }

} // namespace Pemble::Unity
