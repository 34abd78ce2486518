/*
 * Looks up properties by name without copying the name into a std::string, since the maps compare
 * with std::less<>. GetColor and GetFloat tell unset from zero through an empty optional, while
 * GetTexture returns null both for an unset name and for one set to null, which HasProperty still
 * reports.
 */
#include "engine/render/Material.h"

namespace Engine {

std::optional<Color> Material::GetColor(std::string_view property) const {
    const auto it = m_colors.find(property);
    if (it == m_colors.end()) return std::nullopt;
    return it->second;
}

std::optional<float> Material::GetFloat(std::string_view property) const {
    const auto it = m_floats.find(property);
    if (it == m_floats.end()) return std::nullopt;
    return it->second;
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view property) const {
    const auto it = m_textures.find(property);
    return it == m_textures.end() ? nullptr : it->second;
}

bool Material::HasProperty(std::string_view property) const {
    return m_colors.contains(property) || m_floats.contains(property) || m_textures.contains(property);
}

} // namespace Engine
