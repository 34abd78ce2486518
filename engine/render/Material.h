#pragma once
// Material: a named shader and a property bag of colours, floats and textures
// by name ("_Color", "_MultiplyColor", "_MainTex", "_Radius"). The renderer
// knows the shaders below; any other name draws as the default shader, with
// one warning per name. Materials are shared values: one material may sit on
// many graphics, and a change shows on all of them at the next draw.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/scene/Math.h"
#include "engine/render/Texture.h"

namespace Engine {

class Material {
public:
    static constexpr std::string_view kDefaultShader = "Default";     // texture × vertex colour × _Color
    static constexpr std::string_view kTintedShader = "Tinted";       // also × _MultiplyColor
    static constexpr std::string_view kGrayscaleShader = "Grayscale"; // luminance of the result, alpha kept
    static constexpr std::string_view kBlurShader = "Blur";           // box blur of the texture, _Radius (or _Size) pixels, × _MultiplyColor

    explicit Material(std::string shader = std::string(kDefaultShader)) : shader(std::move(shader)) {}

    std::string shader;
    std::string name;

    void SetColor(std::string_view property, const Color& color) { m_colors[std::string(property)] = color; ++m_version; }
    void SetFloat(std::string_view property, float value) { m_floats[std::string(property)] = value; ++m_version; }
    void SetTexture(std::string_view property, std::shared_ptr<Texture> texture) { m_textures[std::string(property)] = std::move(texture); ++m_version; }
    std::optional<Color> GetColor(std::string_view property) const;
    std::optional<float> GetFloat(std::string_view property) const;
    std::shared_ptr<Texture> GetTexture(std::string_view property) const;     // null when unset
    bool HasProperty(std::string_view property) const;
    std::uint64_t version() const { return m_version; }                   // bumps on every property set

    static std::shared_ptr<Material> Create(std::string_view shader) { return std::make_shared<Material>(std::string(shader)); }

private:
    std::map<std::string, Color, std::less<>> m_colors;
    std::map<std::string, float, std::less<>> m_floats;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> m_textures;
    std::uint64_t m_version = 0;
};

} // namespace Engine
