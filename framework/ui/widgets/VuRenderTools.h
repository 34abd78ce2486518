#pragma once
// Render helpers:
//   VuRenderTools    sorting layers and orders of renderers, guarded material writes, shader replacement
//   RendererCache    the renderers under one object, read once and refreshed on request
//   VuImageTools     greying out, tinting and restoring UI graphics; each graphic gets its own
//                    material, so changing one never changes another that shared the material;
//                    copying a sprite out of its atlas
//   VuTextureTools   rescaling a texture by drawing it into an off-screen target
// Main thread only.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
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
    // The renderers of the object and its active descendants get new materials of the shader (a
    // resources path such as "Shaders/VertexLitBW" or an engine shader name): ReplaceShader only those
    // with a main texture, carrying it over; ReplaceSpriteShader every renderer, as a copy of its
    // material. Returns the new materials, or none when the shader is unknown or nothing changed.
    static std::optional<std::vector<std::shared_ptr<Engine::Material>>> ReplaceShader(Engine::SceneObject* object, const std::string& shaderName);
    static std::optional<std::vector<std::shared_ptr<Engine::Material>>> ReplaceSpriteShader(Engine::SceneObject* object, const std::string& shaderName);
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
    // A new texture of the sprite's rectangle copied out of its (atlas) texture, named like the sprite; null without a sprite.
    static std::shared_ptr<Engine::Texture> GetTextureFromAtlasedSprite(const Engine::Sprite* sprite);
    static std::string ShaderFor(const std::string& resourcePath);   // the engine's shader behind a shader path or name; empty when unknown
    static void ForgetGraphic(const Engine::UI::Graphic& graphic);   // drops the remembered shader of a graphic

private:
    static void Apply(Engine::UI::Graphic* graphic, bool restore, const char* shaderPath, const Engine::Color* color, bool replaceMaterial);
    static std::map<int, std::string>& cachedShaders();               // by the graphic's instance id
};

} // namespace Pemble::Unity::UI

namespace Pemble::Unity {

// Texture filter modes of the engine; trilinear samples as bilinear (the software renderer has no mipmaps).
enum class TextureFilter { Point, Bilinear, Trilinear };

class VuTextureTools {
public:
    // Draws src over the whole of a new off-screen target of width × height (cleared to transparent
    // black) and leaves that target as the active one.
    static Engine::RenderTexture* GPUScale(const std::shared_ptr<Engine::Texture>& src, int width, int height, TextureFilter mode);
    static std::shared_ptr<Engine::Texture> Scaled(const std::shared_ptr<Engine::Texture>& src, int width, int height, TextureFilter mode);
    static void Scale(const std::shared_ptr<Engine::Texture>& tex, int width, int height, TextureFilter mode);   // in place
    static Engine::RenderTexture* active();                          // the target of the last GPUScale, or null
    static void ReleaseActive();                                     // drops that target
};

} // namespace Pemble::Unity
