#pragma once
// SpriteAtlas: the sprites of one sheet, a picture with a sidecar file that
// names its rectangles ("Art/Icons.png" + "Art/Icons.sprites.json"):
//
//   {"sprites": [{"name": "coin", "rect": [x, y, w, h], "pivot": [0.5, 0.5],
//                 "border": [left, bottom, right, top]}, ...]}
//
// A picture without a sidecar is a sheet of one sprite covering it, named
// after the file. A sidecar entry outside the picture or without a name is
// skipped with an error; a malformed sidecar leaves the sheet of one sprite.
// Registered with the type registry as "Engine.SpriteAtlas".

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/render/Sprite.h"

namespace Engine {

class SpriteAtlas {
public:
    static constexpr std::string_view kTypeName = "Engine.SpriteAtlas";
    static constexpr std::string_view kSidecarExtension = ".sprites.json";

    SpriteAtlas(std::string name, std::shared_ptr<Texture> texture, std::vector<std::shared_ptr<Sprite>> sprites);

    const std::string& name() const { return m_name; }
    const std::shared_ptr<Texture>& texture() const { return m_texture; }
    const std::vector<std::shared_ptr<Sprite>>& sprites() const { return m_sprites; }
    int spriteCount() const { return static_cast<int>(m_sprites.size()); }
    std::shared_ptr<Sprite> GetSprite(std::string_view name) const;      // exact name, else null

    // A sheet from a texture and the sidecar document (see above); name is for messages.
    static std::shared_ptr<SpriteAtlas> FromSidecar(std::string name, std::shared_ptr<Texture> texture, const nlohmann::json& sidecar);
    static nlohmann::json ToSidecar(const std::vector<std::shared_ptr<Sprite>>& sprites);   // the inverse, for tools
    static std::shared_ptr<SpriteAtlas> LoadResource(std::string_view path);

private:
    std::string m_name;
    std::shared_ptr<Texture> m_texture;
    std::vector<std::shared_ptr<Sprite>> m_sprites;
};

} // namespace Engine
