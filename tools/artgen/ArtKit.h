#pragma once
// What the art generator's drawings share: the output folder, sheets of equal cells with
// their sidecar, stable hashes of ids, the team hues and rarity colours, the cat portrait,
// and reading the static data. Every area's drawing (one source file each) builds on it.

#include <cstdint>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/FileUtil.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/Texture.h"

namespace ArtGen {

namespace fs = std::filesystem;
using Engine::Color;
using Engine::Texture;
using Engine::Vector2;

struct Output {
    fs::path folder;
    int files = 0;
    std::uintmax_t bytes = 0;

    bool Write(const std::string& relative, const std::string& contents) {
        std::string error;
        if (!Engine::FileUtil::WriteFileAtomically(folder / relative, contents, &error)) {
            std::cerr << "zeph_artgen: cannot write " << relative << ": " << error << '\n';
            return false;
        }
        ++files;
        bytes += contents.size();
        return true;
    }
    bool Picture(const std::string& path, const Texture& t) {
        const auto png = t.EncodeToPng();
        return Write(path + ".png", {reinterpret_cast<const char*>(png.data()), png.size()});
    }
};

// FNV-1a: a stable hash of an id, the same on every machine and run.
inline std::uint32_t Hash(std::string_view text, std::uint32_t salt = 0) {
    std::uint32_t h = 2166136261u ^ salt;
    for (const unsigned char c : text) h = (h ^ c) * 16777619u;
    return h;
}

inline float Unit(std::uint32_t h, int shift) { return static_cast<float>((h >> shift) & 0xFF) / 255.0f; }

// A sheet of equal cells, written as one picture and its sidecar.
class Sheet {
public:
    Sheet(int cellWidth, int cellHeight, int count, int columns)
        : m_w(cellWidth), m_h(cellHeight), m_columns(std::max(1, std::min(columns, count))),
          m_texture((m_columns * cellWidth), ((count + m_columns - 1) / m_columns) * cellHeight) {}
    // A texture for one cell: draw into it, then Add it.
    Texture Cell() const { return Texture(m_w, m_h); }
    void Add(const std::string& name, const Texture& cell, Engine::SpriteBorder border = {}) {
        const int index = m_cells++;   // aliases name cells, they take none
        const int x0 = (index % m_columns) * m_w;
        const int y0 = (index / m_columns) * m_h;
        for (int y = 0; y < m_h; ++y)
            for (int x = 0; x < m_w; ++x) m_texture.SetPixel32(x0 + x, y0 + y, cell.GetPixel32(x, y));
        m_names.push_back(name);
        m_sprites.push_back(std::make_shared<Engine::Sprite>(nullptr, Engine::Rect{}, Vector2{0.5f, 0.5f}, border, name));
        m_rects.push_back({static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(m_w), static_cast<float>(m_h)});
    }
    // Another name for an added cell (several ids drawn alike share one picture).
    void Alias(const std::string& name, const std::string& of) {
        for (std::size_t i = 0; i < m_names.size(); ++i)
            if (m_names[i] == of) {
                m_names.push_back(name);
                m_sprites.push_back(std::make_shared<Engine::Sprite>(nullptr, Engine::Rect{}, Vector2{0.5f, 0.5f}, m_sprites[i]->border, name));
                m_rects.push_back(m_rects[i]);
                return;
            }
    }
    std::string Sidecar() const {
        auto shared = std::make_shared<Texture>(m_texture);
        std::vector<std::shared_ptr<Engine::Sprite>> sprites;
        for (std::size_t i = 0; i < m_names.size(); ++i)
            sprites.push_back(std::make_shared<Engine::Sprite>(shared, m_rects[i], Vector2{0.5f, 0.5f}, m_sprites[i]->border, m_names[i]));
        return Engine::SpriteAtlas::ToSidecar(sprites).dump(1) + "\n";
    }
    std::string Png() const {
        const auto png = m_texture.EncodeToPng();
        return {reinterpret_cast<const char*>(png.data()), png.size()};
    }
    bool Save(Output& out, const std::string& path) { return out.Picture(path, m_texture) && out.Write(path + ".sprites.json", Sidecar()); }

private:
    int m_w, m_h, m_columns;
    int m_cells = 0;
    Texture m_texture;
    std::vector<std::string> m_names;
    std::vector<std::shared_ptr<Engine::Sprite>> m_sprites;
    std::vector<Engine::Rect> m_rects;
};

const std::map<std::string, float>& TeamHues();
float TeamHue(const std::string& team);
Color RarityColor(const std::string& rarity);
// A cat's face: fur, pattern, eyes and an accessory follow from the id; the team sets the backdrop and the hat.
void DrawCat(Texture& t, const std::string& id, const std::string& team);
nlohmann::json ReadJson(const fs::path& file);   // throws when the file cannot be read

} // namespace ArtGen
