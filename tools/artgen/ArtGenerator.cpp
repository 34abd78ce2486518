// The art generator: draws the game's pictures and sounds from its static data
// into the resources folder. Everything follows from the inputs (ids, teams,
// rarities), so running it again writes the same pixels and samples.
//
//   zeph_artgen --data <resources folder> [--out <folder>]    (out defaults to data)
//
// Sections: output, portraits, card frames, team art, icons, widgets,
// backgrounds and logo, sounds, main.

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/WaveFile.h"
#include "engine/platform/FileUtil.h"
#include "engine/platform/Random.h"
#include "engine/render/SpriteAtlas.h"
#include "tools/artgen/CampaignRewardArt.h"
#include "tools/artgen/Painter.h"

namespace fs = std::filesystem;
using ArtGen::Hsv;
using ArtGen::Mix;
using ArtGen::Painter;
using ArtGen::Shade;
using Engine::Color;
using Engine::Texture;
using Engine::Vector2;

namespace {

// ---- output ----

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
std::uint32_t Hash(std::string_view text, std::uint32_t salt = 0) {
    std::uint32_t h = 2166136261u ^ salt;
    for (const unsigned char c : text) h = (h ^ c) * 16777619u;
    return h;
}

float Unit(std::uint32_t h, int shift) { return static_cast<float>((h >> shift) & 0xFF) / 255.0f; }

// A sheet of equal cells, written as one picture and its sidecar.
class Sheet {
public:
    Sheet(int cellWidth, int cellHeight, int count, int columns)
        : m_w(cellWidth), m_h(cellHeight), m_columns(std::max(1, std::min(columns, count))),
          m_texture((m_columns * cellWidth), ((count + m_columns - 1) / m_columns) * cellHeight) {}
    // A texture for one cell: draw into it, then Add it.
    Texture Cell() const { return Texture(m_w, m_h); }
    void Add(const std::string& name, const Texture& cell, Engine::SpriteBorder border = {}) {
        const int index = static_cast<int>(m_names.size());
        const int x0 = (index % m_columns) * m_w;
        const int y0 = (index / m_columns) * m_h;
        for (int y = 0; y < m_h; ++y)
            for (int x = 0; x < m_w; ++x) m_texture.SetPixel32(x0 + x, y0 + y, cell.GetPixel32(x, y));
        m_names.push_back(name);
        m_sprites.push_back(std::make_shared<Engine::Sprite>(nullptr, Engine::Rect{}, Vector2{0.5f, 0.5f}, border, name));
        m_rects.push_back({static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(m_w), static_cast<float>(m_h)});
    }
    bool Save(Output& out, const std::string& path) {
        auto shared = std::make_shared<Texture>(m_texture);
        std::vector<std::shared_ptr<Engine::Sprite>> sprites;
        for (std::size_t i = 0; i < m_names.size(); ++i)
            sprites.push_back(std::make_shared<Engine::Sprite>(shared, m_rects[i], Vector2{0.5f, 0.5f}, m_sprites[i]->border, m_names[i]));
        return out.Picture(path, m_texture) && out.Write(path + ".sprites.json", Engine::SpriteAtlas::ToSidecar(sprites).dump(1) + "\n");
    }

private:
    int m_w, m_h, m_columns;
    Texture m_texture;
    std::vector<std::string> m_names;
    std::vector<std::shared_ptr<Engine::Sprite>> m_sprites;
    std::vector<Engine::Rect> m_rects;
};

const std::map<std::string, float>& TeamHues() {
    static const std::map<std::string, float> hues = {{"KIT", 210}, {"Pirates", 190}, {"Medieval", 0},   {"Strays", 30},
                                                      {"ChronoCats", 280}, {"Dragon", 120}, {"FantasyFelines", 320}};
    return hues;
}

float TeamHue(const std::string& team) {
    const auto it = TeamHues().find(team);
    return it != TeamHues().end() ? it->second : static_cast<float>(Hash(team) % 360);
}

Color RarityColor(const std::string& rarity) {
    if (rarity == "uncommon") return {0.30f, 0.72f, 0.35f, 1};
    if (rarity == "rare") return {0.25f, 0.50f, 0.95f, 1};
    if (rarity == "epic") return {0.62f, 0.32f, 0.88f, 1};
    if (rarity == "legendary") return {0.98f, 0.76f, 0.20f, 1};
    return {0.62f, 0.62f, 0.66f, 1};
}

// ---- portraits ----

// A cat's face: fur, pattern, eyes and an accessory all follow from the id; the team sets the backdrop and the hat.
void DrawCat(Texture& t, const std::string& id, const std::string& team) {
    Painter p(t);
    const float s = static_cast<float>(t.width());
    const std::uint32_t h = Hash(id);
    const float hue = TeamHue(team);
    p.VerticalGradient(0, 0, s, s, Hsv(hue, 0.35f, 0.95f), Hsv(hue + 20, 0.65f, 0.55f));
    p.Circle(s * 0.5f, s * 1.05f, s * 0.55f, Hsv(hue, 0.45f, 0.45f, 0.6f));
    static const Color furs[] = {{0.93f, 0.58f, 0.22f, 1}, {0.55f, 0.55f, 0.58f, 1}, {0.18f, 0.17f, 0.20f, 1}, {0.96f, 0.94f, 0.90f, 1},
                                 {0.55f, 0.36f, 0.22f, 1}, {0.85f, 0.75f, 0.55f, 1}, {0.40f, 0.42f, 0.55f, 1}};
    const Color fur = furs[h % 7];
    const Color dark = Shade(fur, 0.6f);
    const Color light = Shade(fur, 1.45f);
    const float cx = s * 0.5f, cy = s * 0.56f, r = s * 0.30f;
    const float ear = 0.12f + Unit(h, 8) * 0.08f;
    p.Triangle({cx - r * 0.95f, cy - r * 0.35f}, {cx - r * (0.35f + ear), cy - r * 1.45f}, {cx - r * 0.1f, cy - r * 0.85f}, fur);
    p.Triangle({cx + r * 0.95f, cy - r * 0.35f}, {cx + r * (0.35f + ear), cy - r * 1.45f}, {cx + r * 0.1f, cy - r * 0.85f}, fur);
    p.Triangle({cx - r * 0.78f, cy - r * 0.5f}, {cx - r * (0.38f + ear), cy - r * 1.2f}, {cx - r * 0.25f, cy - r * 0.8f}, Color{0.95f, 0.65f, 0.70f, 1});
    p.Triangle({cx + r * 0.78f, cy - r * 0.5f}, {cx + r * (0.38f + ear), cy - r * 1.2f}, {cx + r * 0.25f, cy - r * 0.8f}, Color{0.95f, 0.65f, 0.70f, 1});
    p.Ellipse(cx, cy, r, r * 0.9f, fur);
    const int pattern = static_cast<int>((h >> 4) % 3);
    if (pattern == 1) {
        for (int i = -1; i <= 1; ++i) p.Line({cx + static_cast<float>(i) * r * 0.3f, cy - r * 0.88f}, {cx + static_cast<float>(i) * r * 0.22f, cy - r * 0.45f}, r * 0.1f, dark);
    } else if (pattern == 2) {
        p.Ellipse(cx + r * (Unit(h, 12) - 0.5f) * 0.8f, cy - r * 0.4f, r * 0.35f, r * 0.28f, dark);
    }
    p.Ellipse(cx, cy + r * 0.38f, r * 0.55f, r * 0.38f, light);
    static const Color irises[] = {{0.45f, 0.80f, 0.30f, 1}, {0.95f, 0.80f, 0.20f, 1}, {0.35f, 0.65f, 0.95f, 1}, {0.90f, 0.55f, 0.15f, 1}};
    const Color iris = irises[(h >> 16) % 4];
    const float eyeY = cy - r * 0.05f, eyeDx = r * 0.4f, eyeR = r * (0.17f + Unit(h, 20) * 0.06f);
    for (const float side : {-1.0f, 1.0f}) {
        p.Ellipse(cx + side * eyeDx, eyeY, eyeR, eyeR * 1.1f, Color{1, 1, 1, 1});
        p.Ellipse(cx + side * eyeDx, eyeY, eyeR * 0.8f, eyeR * 0.9f, iris);
        p.Ellipse(cx + side * eyeDx, eyeY, eyeR * 0.25f, eyeR * 0.75f, Color{0.05f, 0.05f, 0.08f, 1});
        p.Circle(cx + side * eyeDx - eyeR * 0.3f, eyeY - eyeR * 0.4f, eyeR * 0.18f, Color{1, 1, 1, 0.9f});
    }
    p.Triangle({cx - r * 0.1f, cy + r * 0.22f}, {cx + r * 0.1f, cy + r * 0.22f}, {cx, cy + r * 0.34f}, Color{0.85f, 0.40f, 0.50f, 1});
    p.Line({cx, cy + r * 0.34f}, {cx - r * 0.12f, cy + r * 0.48f}, r * 0.04f, dark);
    p.Line({cx, cy + r * 0.34f}, {cx + r * 0.12f, cy + r * 0.48f}, r * 0.04f, dark);
    for (const float side : {-1.0f, 1.0f})
        for (int i = 0; i < 3; ++i)
            p.Line({cx + side * r * 0.35f, cy + r * (0.3f + 0.08f * static_cast<float>(i))},
                   {cx + side * r * 1.1f, cy + r * (0.18f + 0.14f * static_cast<float>(i))}, std::max(1.0f, r * 0.025f), Color{1, 1, 1, 0.8f});
    // The team's mark.
    const Color accent = Hsv(hue, 0.8f, 0.9f);
    if (team == "Pirates") {
        p.Ellipse(cx + eyeDx, eyeY, eyeR * 1.2f, eyeR * 1.2f, Color{0.08f, 0.08f, 0.08f, 1});
        p.Line({cx - r, cy - r * 0.55f}, {cx + r, cy - r * 0.05f}, r * 0.06f, Color{0.08f, 0.08f, 0.08f, 1});
    } else if (team == "Medieval") {
        p.Rect(cx - r * 0.45f, cy - r * 1.25f, r * 0.9f, r * 0.3f, Color{0.98f, 0.80f, 0.25f, 1});
        for (int i = 0; i < 3; ++i)
            p.Triangle({cx - r * 0.45f + static_cast<float>(i) * r * 0.3f, cy - r * 1.25f}, {cx - r * 0.15f + static_cast<float>(i) * r * 0.3f, cy - r * 1.25f},
                       {cx - r * 0.3f + static_cast<float>(i) * r * 0.3f, cy - r * 1.55f}, Color{0.98f, 0.80f, 0.25f, 1});
    } else if (team == "ChronoCats") {
        p.Ring(cx - eyeDx, eyeY, eyeR * 1.4f, eyeR * 0.35f, Color{0.75f, 0.55f, 0.25f, 1});
        p.Ring(cx + eyeDx, eyeY, eyeR * 1.4f, eyeR * 0.35f, Color{0.75f, 0.55f, 0.25f, 1});
    } else if (team == "Dragon") {
        p.Triangle({cx - r * 0.3f, cy - r * 0.8f}, {cx - r * 0.1f, cy - r * 0.8f}, {cx - r * 0.25f, cy - r * 1.3f}, accent);
        p.Triangle({cx + r * 0.3f, cy - r * 0.8f}, {cx + r * 0.1f, cy - r * 0.8f}, {cx + r * 0.25f, cy - r * 1.3f}, accent);
    } else if (team == "FantasyFelines") {
        p.Triangle({cx - r * 0.55f, cy - r * 0.75f}, {cx + r * 0.55f, cy - r * 0.75f}, {cx + r * 0.1f, cy - r * 1.7f}, Hsv(hue, 0.6f, 0.5f));
        p.Star(cx, cy - r * 1.05f, r * 0.16f, r * 0.07f, 5, Color{1, 0.95f, 0.5f, 1});
    } else if (team == "Strays") {
        p.Line({cx - r * 0.65f, cy - r * 0.4f}, {cx - r * 0.3f, cy + r * 0.1f}, r * 0.05f, Color{0.85f, 0.35f, 0.35f, 1});
    } else {
        p.RoundedRect(cx - r * 0.6f, cy + r * 0.75f, r * 1.2f, r * 0.18f, r * 0.09f, accent);
        p.Circle(cx, cy + r * 0.95f, r * 0.12f, Color{0.98f, 0.80f, 0.25f, 1});
    }
}

// ---- card frames ----

void DrawFrame(Texture& t, const std::string& rarity) {
    Painter p(t);
    const float w = static_cast<float>(t.width()), h = static_cast<float>(t.height());
    const Color c = RarityColor(rarity);
    p.RoundedRect(0, 0, w, h, 18, Shade(c, 0.55f));
    p.RoundedRect(3, 3, w - 6, h - 6, 15, c);
    p.RoundedRect(8, 8, w - 16, h - 16, 11, Shade(c, 1.3f));
    p.RoundedRect(14, 14, w - 28, h - 28, 7, Color{0.12f, 0.10f, 0.16f, 1});
    p.Circle(w / 2, 10, 7, Shade(c, 1.6f));
    p.Circle(w / 2, 10, 4, Shade(c, 0.7f));
}

// ---- team art ----

void DrawEmblem(Texture& t, const std::string& team) {
    Painter p(t);
    const float s = static_cast<float>(t.width());
    const float hue = TeamHue(team);
    const Color base = Hsv(hue, 0.7f, 0.75f);
    // A shield: a rounded top and a point below.
    p.RoundedRect(s * 0.12f, s * 0.08f, s * 0.76f, s * 0.5f, s * 0.12f, Shade(base, 0.5f));
    p.Triangle({s * 0.12f, s * 0.45f}, {s * 0.88f, s * 0.45f}, {s * 0.5f, s * 0.95f}, Shade(base, 0.5f));
    p.RoundedRect(s * 0.17f, s * 0.13f, s * 0.66f, s * 0.42f, s * 0.1f, base);
    p.Triangle({s * 0.17f, s * 0.45f}, {s * 0.83f, s * 0.45f}, {s * 0.5f, s * 0.88f}, base);
    const Color mark{1, 0.95f, 0.85f, 1};
    const float cx = s * 0.5f, cy = s * 0.45f;
    // A paw print, the same for every team; a star of as many points as the team's name has letters tells them apart too.
    p.Ellipse(cx, cy + s * 0.06f, s * 0.12f, s * 0.1f, mark);
    for (int i = 0; i < 4; ++i) {
        const float a = std::numbers::pi_v<float> * (1.15f + 0.23f * static_cast<float>(i));
        p.Circle(cx + std::cos(a) * s * 0.17f, cy + s * 0.02f + std::sin(a) * s * 0.17f, s * 0.05f, mark);
    }
    p.Star(cx, s * 0.2f, s * 0.06f, s * 0.025f, 3 + static_cast<int>(team.size() % 5), Color{0.98f, 0.80f, 0.25f, 1});
}

void DrawTeamBackground(Texture& t, const std::string& team) {
    Painter p(t);
    const float w = static_cast<float>(t.width()), h = static_cast<float>(t.height());
    const float hue = TeamHue(team);
    p.VerticalGradient(0, 0, w, h, Hsv(hue, 0.5f, 0.55f), Hsv(hue + 30, 0.7f, 0.2f));
    const std::uint32_t seed = Hash(team);
    for (int i = 0; i < 14; ++i) {
        const std::uint32_t k = Hash(team, static_cast<std::uint32_t>(i) + seed);
        p.Circle(Unit(k, 0) * w, Unit(k, 8) * h, 6 + Unit(k, 16) * 30, Hsv(hue + 40, 0.3f, 1.0f, 0.08f));
    }
}

// ---- icons ----

void DrawSkillIcon(Texture& t, const std::string& id, const std::string& type) {
    Painter p(t);
    const float s = static_cast<float>(t.width());
    float hue = 0;
    if (type == "Buff") hue = 130;
    else if (type == "Debuff") hue = 280;
    else if (type == "Heal") hue = 340;
    else hue = 15 + static_cast<float>(Hash(type) % 40);
    const Color base = Hsv(hue, 0.7f, 0.85f);
    p.Circle(s / 2, s / 2, s * 0.48f, Shade(base, 0.45f));
    p.Circle(s / 2, s / 2, s * 0.42f, base);
    const Color mark{1, 1, 1, 0.95f};
    const std::uint32_t h = Hash(id);
    switch (h % 5) {
    case 0: p.Star(s / 2, s / 2, s * 0.28f, s * 0.12f, 5, mark); break;
    case 1:    // a shield
        p.RoundedRect(s * 0.3f, s * 0.25f, s * 0.4f, s * 0.25f, s * 0.06f, mark);
        p.Triangle({s * 0.3f, s * 0.45f}, {s * 0.7f, s * 0.45f}, {s * 0.5f, s * 0.78f}, mark);
        break;
    case 2:    // a drop
        p.Circle(s / 2, s * 0.58f, s * 0.17f, mark);
        p.Triangle({s * 0.34f, s * 0.54f}, {s * 0.66f, s * 0.54f}, {s * 0.5f, s * 0.22f}, mark);
        break;
    case 3:    // a bolt
        p.Triangle({s * 0.55f, s * 0.18f}, {s * 0.32f, s * 0.55f}, {s * 0.52f, s * 0.52f}, mark);
        p.Triangle({s * 0.48f, s * 0.48f}, {s * 0.68f, s * 0.45f}, {s * 0.45f, s * 0.82f}, mark);
        break;
    default:    // claw marks
        for (int i = -1; i <= 1; ++i)
            p.Line({s * (0.42f + 0.12f * static_cast<float>(i)), s * 0.25f}, {s * (0.52f + 0.12f * static_cast<float>(i)), s * 0.75f}, s * 0.07f, mark);
    }
    const int pips = static_cast<int>((h >> 8) % 3) + 1;    // a small difference between icons of one shape
    for (int i = 0; i < pips; ++i) p.Circle(s * (0.5f + 0.12f * (static_cast<float>(i) - (static_cast<float>(pips) - 1) / 2)), s * 0.88f, s * 0.04f, mark);
}

void DrawCurrency(Texture& t, const std::string& name) {
    Painter p(t);
    const float s = static_cast<float>(t.width());
    if (name == "coin") {
        p.Circle(s / 2, s / 2, s * 0.45f, Color{0.75f, 0.52f, 0.10f, 1});
        p.Circle(s / 2, s / 2, s * 0.38f, Color{0.98f, 0.80f, 0.25f, 1});
        p.Star(s / 2, s / 2, s * 0.2f, s * 0.09f, 5, Color{0.85f, 0.60f, 0.12f, 1});
    } else if (name == "gem") {
        p.Triangle({s * 0.2f, s * 0.38f}, {s * 0.8f, s * 0.38f}, {s * 0.5f, s * 0.9f}, Color{0.20f, 0.45f, 0.95f, 1});
        p.Triangle({s * 0.3f, s * 0.15f}, {s * 0.7f, s * 0.15f}, {s * 0.8f, s * 0.38f}, Color{0.45f, 0.75f, 1.0f, 1});
        p.Triangle({s * 0.3f, s * 0.15f}, {s * 0.2f, s * 0.38f}, {s * 0.8f, s * 0.38f}, Color{0.35f, 0.65f, 1.0f, 1});
    } else if (name == "energy") {
        p.Triangle({s * 0.58f, s * 0.08f}, {s * 0.25f, s * 0.55f}, {s * 0.55f, s * 0.52f}, Color{1.0f, 0.85f, 0.2f, 1});
        p.Triangle({s * 0.45f, s * 0.45f}, {s * 0.75f, s * 0.45f}, {s * 0.42f, s * 0.92f}, Color{1.0f, 0.85f, 0.2f, 1});
    } else if (name == "ticket") {
        p.RoundedRect(s * 0.1f, s * 0.28f, s * 0.8f, s * 0.44f, s * 0.06f, Color{0.95f, 0.35f, 0.40f, 1});
        p.Circle(s * 0.1f, s * 0.5f, s * 0.08f, Color{0, 0, 0, 0});
        p.Star(s / 2, s / 2, s * 0.14f, s * 0.06f, 5, Color{1, 0.95f, 0.8f, 1});
    } else {    // shard
        p.Triangle({s * 0.5f, s * 0.08f}, {s * 0.72f, s * 0.6f}, {s * 0.5f, s * 0.92f}, Color{0.70f, 0.40f, 0.95f, 1});
        p.Triangle({s * 0.5f, s * 0.08f}, {s * 0.28f, s * 0.6f}, {s * 0.5f, s * 0.92f}, Color{0.85f, 0.60f, 1.0f, 1});
    }
}

// ---- widgets ----

void DrawWidget(Texture& t, const Color& base, bool raised) {
    Painter p(t);
    const float w = static_cast<float>(t.width()), h = static_cast<float>(t.height());
    p.RoundedRect(0, raised ? 4 : 0, w, h - (raised ? 4 : 0), 14, Shade(base, 0.5f));
    p.RoundedRect(0, 0, w, h - (raised ? 6 : 0), 14, base);
    p.RoundedRect(4, 4, w - 8, (h - (raised ? 6 : 0)) * 0.45f, 10, Shade(base, 1.25f));
}

// ---- backgrounds and logo ----

void DrawBackground(Texture& t, float hue, const std::string& name) {
    Painter p(t);
    const float w = static_cast<float>(t.width()), h = static_cast<float>(t.height());
    p.VerticalGradient(0, 0, w, h, Hsv(hue, 0.45f, 0.40f), Hsv(hue + 25, 0.65f, 0.12f));
    for (int i = 0; i < 24; ++i) {
        const std::uint32_t k = Hash(name, static_cast<std::uint32_t>(i));
        const float x = Unit(k, 0) * w, y = Unit(k, 8) * h, r = 3 + Unit(k, 16) * 9;
        // Paw prints scattered over the backdrop.
        p.Ellipse(x, y + r * 0.4f, r, r * 0.8f, Hsv(hue + 50, 0.2f, 1, 0.06f));
        for (int j = 0; j < 3; ++j) p.Circle(x + (static_cast<float>(j) - 1) * r * 0.8f, y - r * 0.7f, r * 0.35f, Hsv(hue + 50, 0.2f, 1, 0.06f));
    }
}

// ---- sounds ----

std::string Sound(float seconds, int rate, const std::function<float(float t)>& wave) {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * static_cast<float>(rate)));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(rate);
        samples[i] = static_cast<std::int16_t>(std::lround(std::clamp(wave(t), -1.0f, 1.0f) * 20000.0f));
    }
    return Engine::WaveFile::Encode(samples, rate, 1);
}

float Sine(float f, float t) { return std::sin(2 * std::numbers::pi_v<float> * f * t); }

// ---- main ----

nlohmann::json ReadJson(const fs::path& file) {
    const auto text = Engine::FileUtil::ReadFile(file, 64u * 1024u * 1024u);
    if (!text) throw std::runtime_error("cannot read " + file.string());
    return nlohmann::json::parse(*text);
}

int Generate(const fs::path& data, Output& out) {
    const auto teams = ReadJson(data / "StaticData/TeamData.json");
    const auto catalogue = ReadJson(data / "StaticData/CardDataCatalogue.json").at("catalogue");
    const auto paragons = ReadJson(data / "StaticData/ParagonData.json");
    const auto skills = ReadJson(data / "StaticData/SkillData.json");
    bool ok = true;

    // Card portraits: one per card of every card file the catalogue names, in the catalogue's order.
    std::vector<std::pair<std::string, std::string>> cards;    // id, team
    std::map<std::string, nlohmann::json> files;
    for (const auto& [id, file] : catalogue.items()) {
        const std::string path = file.get<std::string>();
        if (!files.contains(path)) files[path] = ReadJson(data / (path + ".json"));
        const auto& card = files[path].at(id);
        cards.emplace_back(id, card.value("team", std::string()));
    }
    Sheet portraits(96, 96, static_cast<int>(cards.size()), 16);
    for (const auto& [id, team] : cards) {
        auto cell = portraits.Cell();
        DrawCat(cell, id, team);
        portraits.Add(id, cell);
    }
    ok = portraits.Save(out, "Art/Portraits/Cards") && ok;

    // Paragons: a full picture and an icon each.
    Sheet paragonSheet(128, 128, static_cast<int>(paragons.size()) * 2, 8);
    for (const auto& [id, paragon] : paragons.items()) {
        const auto& skin = paragon.at("skins").at(0);
        auto full = paragonSheet.Cell();
        DrawCat(full, id, std::next(TeamHues().begin(), static_cast<long>(Hash(id) % TeamHues().size()))->first);
        paragonSheet.Add(skin.value("fullImageID", id + "_full"), full);
        Texture icon(128, 128);
        DrawCat(icon, id, std::next(TeamHues().begin(), static_cast<long>(Hash(id) % TeamHues().size()))->first);
        Painter(icon).Ring(64, 64, 63, 6, RarityColor(paragon.value("rarity", "common")));
        paragonSheet.Add(skin.value("iconImageID", id + "_icon"), icon);
    }
    ok = paragonSheet.Save(out, "Art/Portraits/Paragons") && ok;

    // Card frames per rarity, sliced: the corners and edges keep their size.
    const char* rarities[] = {"common", "uncommon", "rare", "epic", "legendary"};
    Sheet frames(96, 128, 5, 5);
    for (const char* rarity : rarities) {
        auto cell = frames.Cell();
        DrawFrame(cell, rarity);
        frames.Add(std::string("frame_") + rarity, cell, {22, 22, 22, 22});
    }
    ok = frames.Save(out, "Art/Cards/Frames") && ok;

    // Team emblems and backdrops at the paths the team data names.
    for (const auto& [team, record] : teams.items()) {
        Texture hq(128, 128);
        DrawEmblem(hq, team);
        Texture lq(hq);
        lq.Resize(48, 48);
        Texture bg(135, 240);
        DrawTeamBackground(bg, team);
        ok = out.Picture(record.value("teamIconPathHighQuality", "Teams/HQ/team_icon_" + team), hq) && ok;
        ok = out.Picture(record.value("teamIconPathLowQuality", "Teams/LQ/team_icon_" + team), lq) && ok;
        ok = out.Picture(record.value("teamBackgroundPath", "Teams/Backgrounds/team_bg_" + team), bg) && ok;
    }

    // Skill icons by their icon names, currencies by theirs.
    std::map<std::string, std::string> icons;    // icon -> skill type (sorted by icon)
    for (const auto& [id, skill] : skills.items()) icons.emplace(skill.value("icon", "icon_skill_" + id), skill.value("type", std::string()));
    Sheet skillSheet(64, 64, static_cast<int>(icons.size()), 8);
    for (const auto& [icon, type] : icons) {
        auto cell = skillSheet.Cell();
        DrawSkillIcon(cell, icon, type);
        skillSheet.Add(icon, cell);
    }
    ok = skillSheet.Save(out, "Art/Icons/Skills") && ok;
    const char* currencies[] = {"coin", "gem", "energy", "ticket", "shard"};
    Sheet currencySheet(64, 64, 5, 5);
    for (const char* name : currencies) {
        auto cell = currencySheet.Cell();
        DrawCurrency(cell, name);
        currencySheet.Add(name, cell);
    }
    ok = currencySheet.Save(out, "Art/Icons/Currencies") && ok;

    // Buttons and panels, sliced.
    struct Widget { const char* name; Color color; bool raised; };
    const Widget widgets[] = {{"button_primary", {0.98f, 0.58f, 0.20f, 1}, true},  {"button_secondary", {0.25f, 0.55f, 0.90f, 1}, true},
                              {"button_disabled", {0.55f, 0.55f, 0.58f, 1}, true}, {"panel", {0.96f, 0.91f, 0.80f, 1}, false},
                              {"panel_dark", {0.20f, 0.17f, 0.28f, 0.95f}, false}, {"bar_back", {0.12f, 0.10f, 0.16f, 1}, false},
                              {"bar_fill", {0.35f, 0.85f, 0.40f, 1}, false}};
    Sheet widgetSheet(64, 64, 7, 7);
    for (const auto& w : widgets) {
        auto cell = widgetSheet.Cell();
        DrawWidget(cell, w.color, w.raised);
        widgetSheet.Add(w.name, cell, {20, 20, 20, 20});
    }
    ok = widgetSheet.Save(out, "Art/UI/Widgets") && ok;

    // Backgrounds and the logo.
    const std::pair<const char*, float> backgrounds[] = {{"bg_main", 265}, {"bg_battle", 15}, {"bg_collection", 200}};
    for (const auto& [name, hue] : backgrounds) {
        Texture bg(270, 480);
        DrawBackground(bg, hue, name);
        ok = out.Picture(std::string("Art/Backgrounds/") + name, bg) && ok;
    }
    Texture logo(256, 256);
    DrawCat(logo, "zephyra", "FantasyFelines");
    // The logo is a medallion: the portrait cut to a circle inside a gold ring.
    Texture medallion(256, 256);
    Painter ring(medallion);
    ring.Circle(128, 128, 127, Color{0.98f, 0.80f, 0.25f, 1});
    ring.Circle(128, 128, 118, Color{0.55f, 0.35f, 0.10f, 1});
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            const float dx = static_cast<float>(x) - 127.5f, dy = static_cast<float>(y) - 127.5f;
            if (dx * dx + dy * dy <= 114.0f * 114.0f) medallion.SetPixel32(x, y, logo.GetPixel32(x, y));
        }
    logo = medallion;
    ok = out.Picture("Art/Logo", logo) && ok;

    ok = ArtGen::DrawCampaignAndRewardArt(data, [&out](const std::string& path, const std::string& bytes) { return out.Write(path, bytes); }) && ok;

    // Sounds: short tones and a loop, 22.05 kHz mono.
    constexpr int rate = 22050;
    ok = out.Write("Audio/sfx_click.wav", Sound(0.06f, rate, [](float t) { return Sine(1200, t) * (1 - t / 0.06f); })) && ok;
    ok = out.Write("Audio/sfx_card_deal.wav", Sound(0.18f, rate, [](float t) { return Sine(500 + 1800 * t, t) * 0.6f * (1 - t / 0.18f); })) && ok;
    ok = out.Write("Audio/sfx_hit.wav", Sound(0.2f, rate, [](float t) { return (Sine(90, t) + 0.5f * Sine(173, t)) * std::exp(-t * 18); })) && ok;
    ok = out.Write("Audio/sfx_reward.wav", Sound(0.6f, rate, [](float t) {
        const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};
        const int i = std::min(3, static_cast<int>(t / 0.15f));
        return Sine(notes[i], t) * 0.7f * std::exp(-(t - static_cast<float>(i) * 0.15f) * 6);
    })) && ok;
    ok = out.Write("Audio/music_menu_loop.wav", Sound(2.0f, 16000, [](float t) {
        const float bass[] = {130.81f, 174.61f, 196.0f, 164.81f};
        const int bar = static_cast<int>(t / 0.5f) % 4;
        return 0.35f * Sine(bass[bar], t) + 0.15f * Sine(bass[bar] * 3, t) * (0.5f + 0.5f * Sine(2, t));
    })) && ok;
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    fs::path data;
    fs::path out;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i];
        if (arg == "--data") data = argv[i + 1];
        else if (arg == "--out") out = argv[i + 1];
    }
    if (data.empty()) {
        std::cerr << "usage: zeph_artgen --data <resources folder> [--out <folder>]\n";
        return 2;
    }
    Output output{out.empty() ? data : out};
    try {
        const int code = Generate(data, output);
        std::cout << "zeph_artgen: wrote " << output.files << " files, " << output.bytes << " bytes, into " << output.folder.string() << '\n';
        return code;
    } catch (const std::exception& e) {
        std::cerr << "zeph_artgen: " << e.what() << '\n';
        return 1;
    }
}
