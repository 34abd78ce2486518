/*
 * Sets sorting and material values on renderers, caches the renderers under an object, and greys,
 * tints or restores UI graphics. The two public graphic calls both go through Apply, which picks a
 * shader by path and gives the graphic a material of its own. A static map shared by all graphics
 * remembers replaced shaders by instance id until ForgetGraphic drops the entry.
 */
#include "ui/widgets/VuRenderTools.h"

#include "engine/platform/Log.h"

namespace ZephVulmar {

// The colour is just a carrier for four floats, not something to be shown.
Engine::Color VuRenderTools::CreateScreenSpaceClipBounds(float minX, float minY, float maxX, float maxY) { return {minX, minY, maxX, maxY}; }

// A null list is logged as an error, while null entries inside a list are skipped silently.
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

void VuRenderTools::SetRenderOrder(const std::vector<Engine::WorldDrawable*>* renderers, int order) {
    if (!renderers) {
        Engine::Log::Error("Calling SetSpriteLayer with NULL renderers");
        return;
    }
    for (auto* r : *renderers)
        if (r) r->sortingOrder = order;
}

void VuRenderTools::CheckAndSetMatVector(Engine::Material& mat, const std::string& property, Engine::Color value) {
    if (!mat.HasProperty(property)) {
        Engine::Log::Error("mat does not have " + property + " property");
        return;
    }
    mat.SetColor(property, value);
}

// The integer is written through SetFloat, so very large values lose precision.
void VuRenderTools::CheckAndSetMatInt(Engine::Material& mat, const std::string& property, int value) {
    if (!mat.HasProperty(property)) {
        Engine::Log::Error("mat does not have " + property + " property");
        return;
    }
    mat.SetFloat(property, static_cast<float>(value));
}

RendererCache::RendererCache(Engine::SceneObject* go) : mGO(go) { UpdateCache(); }

// The list is emptied first, so it stays empty when the object is gone. It holds raw pointers:
// call this again after renderers under the object are added or destroyed.
void RendererCache::UpdateCache() {
    mRenderers.clear();
    if (auto* go = mGO.Get()) mRenderers = go->GetComponentsInChildren<Engine::WorldDrawable>(Engine::FindInactive::Include);
}

} // namespace ZephVulmar

namespace Pemble::Unity::UI {

std::map<int, std::string>& VuImageTools::cachedShaders() {
    static std::map<int, std::string> shaders;
    return shaders;
}

// Compares the path's text, not the pointer. An unknown path gives an empty string, which Apply
// treats as a failed load.
std::string VuImageTools::ShaderFor(const std::string& path) {
    if (path == desaturateShaderResourcePath) return std::string(Engine::Material::kGrayscaleShader);
    if (path == tintShaderResourcePath) return std::string(Engine::Material::kTintedShader);
    if (path == saturateShaderResourcePath) return std::string(Engine::Material::kDefaultShader);
    return {};
}

void VuImageTools::ForgetGraphic(const Engine::UI::Graphic& graphic) { cachedShaders().erase(graphic.instanceId()); }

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
        // Restoring clears the material instead of writing a shader back, so the next effect on
        // this graphic takes the branch that creates a new one.
        graphic->material = nullptr;
        return;
    }
    const std::string shader = ShaderFor(shaderPath);
    if (shader.empty()) {
        Engine::Log::Error("[VuImageTools] SaturateSprite: Could not load shader");
        return;
    }
    // This is a reference to the graphic's own pointer, so assigning graphic->material also
    // changes current; everything needed from the old material must be read before that.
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
    // Copying the whole material keeps its other properties; only the shader and, if given, the
    // multiply colour change.
    auto own = std::make_shared<Engine::Material>(*current);
    if (color) own->SetColor("_MultiplyColor", *color);
    own->shader = shader;
    graphic->material = own;
}

// hasColor means the graphic should show its normal colours, so true restores and false greys it.
void VuImageTools::SetGraphicSaturation(Engine::UI::Graphic* graphic, bool hasColor, bool replaceMaterial) {
    Apply(graphic, hasColor, desaturateShaderResourcePath, nullptr, replaceMaterial);
}

// The flag is inverted because Apply expects "restore". The address of the by-value colour is
// enough, as Apply reads it only during the call.
void VuImageTools::MonoChromeTintGraphic(Engine::UI::Graphic* graphic, bool isTinted, Engine::Color color, bool replaceMaterial) {
    Apply(graphic, !isTinted, tintShaderResourcePath, &color, replaceMaterial);
}

} // namespace Pemble::Unity::UI
