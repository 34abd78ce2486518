#pragma once
// Render helpers:
//   VuRenderTools    sorting layers and orders of renderers, guarded material writes
//   RendererCache    the renderers under one object, read once and refreshed on request
//   VuImageTools     greying out, tinting and restoring UI graphics; each graphic gets its own
//                    material, so changing one never changes another that shared the material
// Main thread only.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/WorldDrawable.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Graphic.h"

namespace ZephVulmar {

class VuRenderTools {
public:
    static Engine::Color CreateScreenSpaceClipBounds(float minX, float minY, float maxX, float maxY);   // (minX, minY, maxX, maxY)
    static void SetRenderLayerAndOrder(const std::vector<Engine::WorldDrawable*>* renderers, const std::string& sortingLayerName, int sortingOrder);
    static void SetRenderOrder(const std::vector<Engine::WorldDrawable*>* renderers, int sortingOrder);
    static void CheckAndSetMatVector(Engine::Material& mat, const std::string& property, Engine::Color value);
    static void CheckAndSetMatInt(Engine::Material& mat, const std::string& property, int value);
};

class RendererCache {
public:
    explicit RendererCache(Engine::SceneObject* go);
    void UpdateCache();
    const std::vector<Engine::WorldDrawable*>& Renderers() const { return mRenderers; }
private:
    Engine::Ref<Engine::SceneObject> mGO;
    std::vector<Engine::WorldDrawable*> mRenderers;
};

} // namespace ZephVulmar

namespace Pemble::Unity::UI {

class VuImageTools {
public:
    static constexpr const char* desaturateShaderResourcePath = "Shaders/VertexLitBW";
    static constexpr const char* saturateShaderResourcePath = "Shaders/VertexLit";
    static constexpr const char* tintShaderResourcePath = "Shaders/VertexLitMonoTinted";

    static void SetGraphicSaturation(Engine::UI::Graphic* graphic, bool hasColor, bool replaceMaterial);
    static void MonoChromeTintGraphic(Engine::UI::Graphic* graphic, bool isTinted, Engine::Color color, bool replaceMaterial);
    static std::string ShaderFor(const std::string& resourcePath);   // the engine's shader behind a shader path
    static void ForgetGraphic(const Engine::UI::Graphic& graphic);   // drops the remembered shader of a graphic

private:
    static void Apply(Engine::UI::Graphic* graphic, bool restore, const char* shaderPath, const Engine::Color* color, bool replaceMaterial);
    static std::map<int, std::string>& cachedShaders();               // by the graphic's instance id
};

} // namespace Pemble::Unity::UI
