// The campaign, quest and reward screens' art.
//   Sheets        a picture of equal cells and its sprite sidecar
//   Backgrounds   one scene per campaign map
//   Marks         pips, stars, lock, swords, arrows, power, check
//   Quests        one emblem per quest icon the quest files name
//   Rewards       box icons, placeholders, the deck slot and the reward boxes' parts
#include "tools/artgen/CampaignRewardArt.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <numbers>
#include <set>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/FileUtil.h"
#include "engine/render/SpriteAtlas.h"
#include "tools/artgen/Painter.h"

namespace ArtGen {

namespace {

namespace fs = std::filesystem;
using Engine::Texture;
using Engine::Vector2;
using Writer = std::function<bool(const std::string&, const std::string&)>;

// The salt is mixed into the start value, so one id can give many unrelated numbers: Hash(id, 0),
// Hash(id, 1) and so on. The multiplication wraps at 32 bits by design, and the loop reads bytes
// as unsigned so that non-ASCII ids hash alike whatever the sign of char. Changing any constant
// here moves the sparks and blotches and recolours the quest icons.
std::uint32_t Hash(std::string_view text, std::uint32_t salt = 0) {
    std::uint32_t h = 2166136261u ^ salt;
    for (const unsigned char c : text) h = (h ^ c) * 16777619u;
    return h;
}

// Takes one byte of the hash as a fraction from 0 to 1, both ends included. Shifts of 0, 8 and 16
// read separate bytes, so a single hash supplies an x, a y and a radius.
float Unit(std::uint32_t h, int shift) { return static_cast<float>((h >> shift) & 0xFF) / 255.0f; }

// The ".png" is added here, so callers pass paths without an extension. The string is built from
// pointer and length because PNG data contains zero bytes, which would cut a C string short.
bool Picture(const Writer& write, const std::string& path, const Texture& t) {
    const auto png = t.EncodeToPng();
    return write(path + ".png", {reinterpret_cast<const char*>(png.data()), png.size()});
}

// ---- sheets ----

class CellSheet {
public:
    // The column count is held between 1 and count, and the rows round up: 10 cells in 5 columns
    // give (10 + 4) / 5 = 2 rows. The texture gets its full size here and does not grow later, so
    // count must cover every Add that follows.
    CellSheet(int cellWidth, int cellHeight, int count, int columns)
        : m_w(cellWidth), m_h(cellHeight), m_columns(std::max(1, std::min(columns, count))),
          m_texture(m_columns * cellWidth, ((count + m_columns - 1) / m_columns) * cellHeight) {}
    Texture Cell() const { return Texture(m_w, m_h); }
    // Cells fill left to right, then top to bottom, in the order of the calls. With 5 columns of
    // 96 pixel cells, the eighth cell has index 7 and lands at column 2, row 1, which is pixel
    // (192, 96). The cell must have the sheet's cell size, as Cell() gives it.
    void Add(const std::string& name, const Texture& cell) {
        const int index = static_cast<int>(m_names.size());
        const int x0 = (index % m_columns) * m_w, y0 = (index / m_columns) * m_h;
        for (int y = 0; y < m_h; ++y)
            for (int x = 0; x < m_w; ++x) m_texture.SetPixel32(x0 + x, y0 + y, cell.GetPixel32(x, y));
        m_names.push_back(name);
        m_rects.push_back({static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(m_w), static_cast<float>(m_h)});
    }
    // The sprites hold their texture through a shared pointer, hence the copy of the sheet. The
    // picture goes out first, and if that write fails the sidecar is not attempted.
    bool Save(const Writer& write, const std::string& path) const {
        auto shared = std::make_shared<Texture>(m_texture);
        std::vector<std::shared_ptr<Engine::Sprite>> sprites;
        for (std::size_t i = 0; i < m_names.size(); ++i)
            sprites.push_back(std::make_shared<Engine::Sprite>(shared, m_rects[i], Vector2{0.5f, 0.5f}, Engine::SpriteBorder{}, m_names[i]));
        return Picture(write, path, m_texture) && write(path + ".sprites.json", Engine::SpriteAtlas::ToSidecar(sprites).dump(1) + "\n");
    }

private:
    // m_columns must stay declared before m_texture: members are initialised in declaration order,
    // and the texture's size is computed from m_columns.
    int m_w, m_h, m_columns;
    Texture m_texture;
    // Runs parallel to m_rects, where entry i of both describes cell i. Its length is also the
    // index of the next free cell, so names and cells must stay one to one.
    std::vector<std::string> m_names;
    std::vector<Engine::Rect> m_rects;
};

// Failure is reported by exception: a runtime_error when there is nothing to read, and the JSON
// library's own parse error when the text is malformed.
nlohmann::json ReadJson(const fs::path& file) {
    const auto text = Engine::FileUtil::ReadFile(file, 64u * 1024u * 1024u);
    if (!text) throw std::runtime_error("cannot read " + file.string());
    return nlohmann::json::parse(*text);
}

// ---- backgrounds ----

void DrawMap(Texture& t, const std::string& id) {
    Painter p(t);
    const float w = static_cast<float>(t.width()), h = static_cast<float>(t.height());
    const std::uint32_t seed = Hash(id);
    // The scene is picked by a substring of the id, and the first match wins: an id with both
    // "castle" and "volcano" becomes a castle, and one with neither gets the alley.
    if (id.find("castle") != std::string::npos) {
        p.VerticalGradient(0, 0, w, h, Hsv(215, 0.45f, 0.55f), Hsv(250, 0.55f, 0.18f));
        p.Circle(w * 0.78f, h * 0.16f, 26, Color{0.98f, 0.96f, 0.85f, 0.9f});
        const Color stone = Hsv(240, 0.25f, 0.22f);
        p.Rect(w * 0.12f, h * 0.42f, w * 0.76f, h * 0.58f, stone);
        // Three towers start at 0.10, 0.44 and 0.78 of the width and are 0.14 wide, so the outer
        // two overhang the wall, which spans 0.12 to 0.88. Each roof juts out 6 pixels on both
        // sides.
        for (int i = 0; i < 3; ++i) {
            const float x = w * (0.1f + 0.34f * static_cast<float>(i));
            p.Rect(x, h * 0.3f, w * 0.14f, h * 0.7f, Shade(stone, 1.1f));
            p.Triangle({x - 6, h * 0.3f}, {x + w * 0.14f + 6, h * 0.3f}, {x + w * 0.07f, h * 0.2f}, Hsv(355, 0.6f, 0.45f));
            p.RoundedRect(x + w * 0.045f, h * 0.38f, w * 0.05f, h * 0.06f, 5, Color{1.0f, 0.85f, 0.45f, 0.85f});
        }
        // Battlements: blocks 0.045 wide every 0.08 leave gaps of 0.035. They reach down to 0.425
        // of the height, slightly past the wall's top at 0.42, so no sky shows between them and
        // the wall.
        for (int i = 0; i < 10; ++i) p.Rect(w * 0.12f + static_cast<float>(i) * w * 0.08f, h * 0.4f, w * 0.045f, h * 0.025f, stone);
    } else if (id.find("volcano") != std::string::npos) {
        p.VerticalGradient(0, 0, w, h, Hsv(15, 0.7f, 0.55f), Hsv(350, 0.8f, 0.15f));
        const Color rock = Hsv(10, 0.4f, 0.16f);
        // The base corners lie outside the picture, so the slopes run off its left and right edges
        // instead of ending in visible corners.
        p.Triangle({-w * 0.2f, h}, {w * 1.2f, h}, {w * 0.5f, h * 0.32f}, rock);
        p.Triangle({w * 0.42f, h * 0.38f}, {w * 0.58f, h * 0.38f}, {w * 0.5f, h * 0.32f}, Color{1.0f, 0.55f, 0.10f, 1});
        // The lava streams start close together at the crater, 0.46 to 0.55 of the width, and fan
        // out to 0.35 to 0.71 lower down.
        for (int i = 0; i < 4; ++i)
            p.Line({w * (0.46f + 0.03f * static_cast<float>(i)), h * 0.38f}, {w * (0.35f + 0.12f * static_cast<float>(i)), h * 0.75f}, 5,
                   Color{1.0f, 0.45f, 0.08f, 0.9f});
        // Sparks, each placed by its own salted hash: they stay in the top 35% of the picture and
        // have radii from 2 to 5 pixels.
        for (int i = 0; i < 18; ++i) {
            const std::uint32_t k = Hash(id, static_cast<std::uint32_t>(i));
            p.Circle(Unit(k, 0) * w, Unit(k, 8) * h * 0.35f, 2 + Unit(k, 16) * 3, Color{1.0f, 0.75f, 0.3f, 0.7f});
        }
    } else {
        // The alley: brick walls on both sides, a lamp and a crescent moon.
        p.VerticalGradient(0, 0, w, h, Hsv(265, 0.45f, 0.42f), Hsv(290, 0.55f, 0.12f));
        p.Circle(w * 0.55f, h * 0.14f, 24, Color{0.98f, 0.95f, 0.80f, 0.95f});
        // Makes the crescent by covering part of the moon with a smaller disc in the sky
        // gradient's first colour. Change that sky colour and this one together, or the disc
        // shows.
        p.Circle(w * 0.59f, h * 0.125f, 22, Hsv(265, 0.45f, 0.42f));
        const Color brick = Hsv(15, 0.55f, 0.32f);
        for (const float side : {0.0f, 1.0f}) {
            const float x0 = side * w * 0.7f;
            p.Rect(x0, h * 0.2f, w * 0.3f, h * 0.8f, Shade(brick, 0.7f));
            // A row step of 0.029 with bricks 0.024 high leaves a thin joint where the darker wall
            // shows through. 28 rows from 0.2 carry the last one just past the bottom edge, so no
            // bare strip remains.
            for (int row = 0; row < 28; ++row)
                for (int col = 0; col < 3; ++col) {
                    // Odd rows shift by half a brick step for a running bond. The ground is
                    // painted after the walls and covers the brick ends that reach into the alley
                    // at its level.
                    const float bx = x0 + static_cast<float>(col) * w * 0.1f + ((row % 2) ? w * 0.05f : 0.0f) - w * 0.02f;
                    p.Rect(bx, h * 0.2f + static_cast<float>(row) * h * 0.029f, w * 0.09f, h * 0.024f, brick);
                }
        }
        p.Rect(w * 0.3f, h * 0.85f, w * 0.4f, h * 0.15f, Hsv(250, 0.2f, 0.15f));
        p.Rect(w * 0.72f, h * 0.4f, 4, h * 0.45f, Color{0.15f, 0.12f, 0.12f, 1});
        p.Circle(w * 0.72f + 2, h * 0.4f, 9, Color{1.0f, 0.85f, 0.45f, 0.95f});
    }
    // Faint blotches over whichever scene was drawn. Adding the id's own hash to the salt gives
    // them positions unrelated to the volcano's sparks, which use the bare index.
    for (int i = 0; i < 14; ++i) {
        const std::uint32_t k = Hash(id, static_cast<std::uint32_t>(i) + seed);
        const float x = Unit(k, 0) * w, y = Unit(k, 8) * h, r = 3 + Unit(k, 16) * 7;
        p.Ellipse(x, y + r * 0.4f, r, r * 0.8f, Color{1, 1, 1, 0.05f});
    }
}

// ---- marks ----

const std::map<std::string, Color>& DifficultyColors() {
    // A std::map iterates by key, so the star sheet runs bronze, gold, onyx, platinum, silver, not
    // in the order written here.
    static const std::map<std::string, Color> colors = {{"bronze", {0.80f, 0.50f, 0.25f, 1}}, {"silver", {0.78f, 0.80f, 0.86f, 1}},
                                                         {"gold", {0.98f, 0.80f, 0.22f, 1}}, {"onyx", {0.28f, 0.26f, 0.34f, 1}},
                                                         {"platinum", {0.70f, 0.92f, 0.98f, 1}}};
    return colors;
}

// Everything is a fraction of the width, so the same mark fits a 64 pixel sheet cell and a 128
// pixel quest icon; the texture is expected to be square. It paints over what is already there,
// which DrawQuestIcon relies on. An unknown name draws nothing.
void DrawMark(Texture& t, const std::string& name) {
    Painter p(t);
    const float s = static_cast<float>(t.width());
    const Color white{1, 1, 1, 1};
    if (name == "pip") {
        p.Circle(s / 2, s / 2, s * 0.42f, Color{0.60f, 0.40f, 0.05f, 1});
        p.Circle(s / 2, s / 2, s * 0.34f, Color{1.0f, 0.82f, 0.25f, 1});
        p.Circle(s * 0.42f, s * 0.4f, s * 0.1f, Color{1, 1, 1, 0.7f});
    } else if (name == "pip_shadow") {
        p.Circle(s / 2, s / 2, s * 0.42f, Color{0, 0, 0, 0.55f});
        p.Ring(s / 2, s / 2, s * 0.4f, s * 0.06f, Color{1, 1, 1, 0.35f});
    } else if (name == "lock") {
        // The shackle is a full ring; the body painted next hides its lower part.
        p.Ring(s / 2, s * 0.38f, s * 0.2f, s * 0.08f, Color{0.75f, 0.75f, 0.80f, 1});
        p.RoundedRect(s * 0.22f, s * 0.42f, s * 0.56f, s * 0.46f, s * 0.08f, Color{0.95f, 0.75f, 0.25f, 1});
        p.Circle(s / 2, s * 0.6f, s * 0.06f, Color{0.35f, 0.22f, 0.05f, 1});
        p.Rect(s * 0.47f, s * 0.6f, s * 0.06f, s * 0.15f, Color{0.35f, 0.22f, 0.05f, 1});
    } else if (name == "swords") {
        // One sword per pass, mirrored by the sign of side: for 1 the blade runs from x 0.18 to
        // 0.76, for -1 from 0.82 to 0.24.
        for (const float side : {-1.0f, 1.0f}) {
            p.Line({s * (0.5f - side * 0.32f), s * 0.18f}, {s * (0.5f + side * 0.26f), s * 0.78f}, s * 0.09f, Color{0.88f, 0.90f, 0.95f, 1});
            p.Line({s * (0.5f + side * 0.1f), s * 0.62f}, {s * (0.5f + side * 0.38f), s * 0.62f}, s * 0.07f, Color{0.75f, 0.55f, 0.20f, 1});
            p.Circle(s * (0.5f + side * 0.3f), s * 0.84f, s * 0.06f, Color{0.75f, 0.55f, 0.20f, 1});
        }
    } else if (name == "arrow_left" || name == "arrow_right") {
        const float d = name == "arrow_left" ? -1.0f : 1.0f;
        p.Triangle({s * (0.5f - d * 0.22f), s * 0.18f}, {s * (0.5f - d * 0.22f), s * 0.82f}, {s * (0.5f + d * 0.28f), s * 0.5f}, white);
    } else if (name == "power") {
        p.Star(s / 2, s / 2, s * 0.44f, s * 0.22f, 8, Color{0.95f, 0.45f, 0.20f, 1});
        p.Star(s / 2, s / 2, s * 0.28f, s * 0.14f, 8, Color{1.0f, 0.85f, 0.30f, 1});
    } else if (name == "check") {
        p.Circle(s / 2, s / 2, s * 0.45f, Color{0.25f, 0.70f, 0.30f, 1});
        p.Line({s * 0.28f, s * 0.52f}, {s * 0.44f, s * 0.68f}, s * 0.1f, white);
        p.Line({s * 0.44f, s * 0.68f}, {s * 0.74f, s * 0.34f}, s * 0.1f, white);
    } else if (name == "new") {
        p.Circle(s / 2, s / 2, s * 0.45f, Color{0.91f, 0.26f, 0.24f, 1});
        p.Text("!", s / 2, s / 2, static_cast<int>(s * 0.6f), white);
    }
}

void DrawStar(Texture& t, const Color& c, bool shadow) {
    Painter p(t);
    const float s = static_cast<float>(t.width());
    // The shadow ignores the colour, so the shadow cells of all difficulties look alike.
    if (shadow) {
        p.Star(s / 2, s * 0.52f, s * 0.46f, s * 0.2f, 5, Color{0, 0, 0, 0.5f});
        return;
    }
    p.Star(s / 2, s * 0.53f, s * 0.47f, s * 0.21f, 5, Shade(c, 0.5f));
    p.Star(s / 2, s * 0.52f, s * 0.42f, s * 0.18f, 5, c);
    p.Star(s * 0.47f, s * 0.46f, s * 0.2f, s * 0.09f, 5, Shade(c, 1.35f));
}

// ---- quests ----

void DrawQuestIcon(Texture& t, const std::string& id) {
    Painter p(t);
    const float s = static_cast<float>(t.width());
    const std::uint32_t h = Hash(id);
    // The hue comes from the id alone, so adding quests does not recolour existing icons.
    const float hue = static_cast<float>(h % 360);
    p.Circle(s / 2, s / 2, s * 0.47f, Hsv(hue, 0.6f, 0.35f));
    p.Circle(s / 2, s / 2, s * 0.41f, Hsv(hue, 0.55f, 0.75f));
    const Color mark{1, 0.97f, 0.9f, 1};
    // Plain substring tests, tried in order: "win_star" gets the swords, not the star, and "start"
    // counts as "star". Put a more specific word above a broader one.
    if (id.find("battle") != std::string::npos || id.find("win") != std::string::npos) {
        DrawMark(t, "swords");
    } else if (id.find("star") != std::string::npos || id.find("story") != std::string::npos) {
        p.Star(s / 2, s / 2, s * 0.3f, s * 0.13f, 5, mark);
    } else if (id.find("deck") != std::string::npos) {
        // Cards are drawn back to front, each further right and higher, with shades of 0.76, 0.88
        // and 1.0, so the brightest ends up on top.
        for (int i = 0; i < 3; ++i)
            p.RoundedRect(s * (0.28f + 0.08f * static_cast<float>(i)), s * (0.3f - 0.03f * static_cast<float>(i)), s * 0.3f, s * 0.42f, s * 0.04f,
                          Shade(mark, 1.0f - 0.12f * static_cast<float>(2 - i)));
    } else if (id.find("paragon") != std::string::npos) {
        p.Triangle({s * 0.25f, s * 0.66f}, {s * 0.75f, s * 0.66f}, {s * 0.5f, s * 0.26f}, mark);
        p.Star(s / 2, s * 0.5f, s * 0.1f, s * 0.05f, 5, Hsv(hue, 0.7f, 0.6f));
    } else if (id.find("event") != std::string::npos) {
        p.RoundedRect(s * 0.26f, s * 0.3f, s * 0.48f, s * 0.42f, s * 0.05f, mark);
        p.Rect(s * 0.26f, s * 0.3f, s * 0.48f, s * 0.1f, Color{0.9f, 0.3f, 0.3f, 1});
    } else {
        // A paw print.
        p.Ellipse(s / 2, s * 0.58f, s * 0.14f, s * 0.12f, mark);
        // Toe angles run from 1.15 to 1.84 pi. The sine is negative there and y grows downwards,
        // so the toes arch above the pad.
        for (int i = 0; i < 4; ++i) {
            const float a = std::numbers::pi_v<float> * (1.15f + 0.23f * static_cast<float>(i));
            p.Circle(s / 2 + std::cos(a) * s * 0.2f, s * 0.55f + std::sin(a) * s * 0.2f, s * 0.06f, mark);
        }
    }
}

// ---- rewards ----

Color BoxColor(const std::string& name) {
    // The first match wins, so "premium" outranks the other words. Icons and box parts both take
    // their colour from here, which keeps a kind the same in both; box_default and box_placeholder
    // fall through to the last line.
    if (name.find("premium") != std::string::npos) return Hsv(280, 0.6f, 0.75f);
    if (name.find("quest") != std::string::npos) return Hsv(140, 0.55f, 0.6f);
    if (name.find("pvp") != std::string::npos) return Hsv(355, 0.6f, 0.7f);
    if (name.find("basic") != std::string::npos) return Hsv(30, 0.55f, 0.65f);
    return Hsv(210, 0.55f, 0.7f);
}

// A chest: body below, lid above, both from one colour.
void DrawBoxIcon(Texture& t, const Color& c) {
    Painter p(t);
    const float s = static_cast<float>(t.width());
    p.RoundedRect(s * 0.12f, s * 0.42f, s * 0.76f, s * 0.44f, s * 0.05f, Shade(c, 0.6f));
    p.RoundedRect(s * 0.15f, s * 0.45f, s * 0.7f, s * 0.38f, s * 0.04f, c);
    p.RoundedRect(s * 0.1f, s * 0.24f, s * 0.8f, s * 0.2f, s * 0.06f, Shade(c, 0.7f));
    p.RoundedRect(s * 0.13f, s * 0.26f, s * 0.74f, s * 0.15f, s * 0.05f, Shade(c, 1.2f));
    // The strap spans lid and body, 0.24 to 0.86, and must come after both. The clasp then covers
    // the strap where lid and body meet.
    p.Rect(s * 0.46f, s * 0.24f, s * 0.08f, s * 0.62f, Color{0.98f, 0.80f, 0.25f, 1});
    p.RoundedRect(s * 0.42f, s * 0.42f, s * 0.16f, s * 0.12f, s * 0.03f, Color{0.85f, 0.62f, 0.12f, 1});
}

// Body and lid each fill a cell of their own. The strap sits at 0.45 to 0.55 of the width in both,
// so it lines up when the two are stacked at equal width.
void DrawBoxPart(Texture& t, const Color& c, bool lid) {
    Painter p(t);
    const float w = static_cast<float>(t.width()), h = static_cast<float>(t.height());
    if (lid) {
        p.RoundedRect(0, h * 0.05f, w, h * 0.9f, h * 0.16f, Shade(c, 0.6f));
        p.RoundedRect(w * 0.03f, h * 0.12f, w * 0.94f, h * 0.76f, h * 0.13f, Shade(c, 1.15f));
        p.Rect(w * 0.45f, h * 0.05f, w * 0.1f, h * 0.9f, Color{0.98f, 0.80f, 0.25f, 1});
        return;
    }
    p.RoundedRect(0, 0, w, h, h * 0.08f, Shade(c, 0.55f));
    p.RoundedRect(w * 0.03f, h * 0.04f, w * 0.94f, h * 0.9f, h * 0.06f, c);
    for (int i = 1; i < 4; ++i) p.Rect(w * 0.03f, h * (0.04f + 0.225f * static_cast<float>(i)), w * 0.94f, h * 0.02f, Shade(c, 0.8f));
    p.Rect(w * 0.45f, 0, w * 0.1f, h, Color{0.98f, 0.80f, 0.25f, 1});
    p.RoundedRect(w * 0.4f, h * 0.02f, w * 0.2f, h * 0.22f, h * 0.04f, Color{0.85f, 0.62f, 0.12f, 1});
}

// Unlike DrawMark, an unknown name is not left blank: it becomes a chest in BoxColor's colour.
// That is how pool ids get an icon without a case here, and a misspelt mark name would turn into a
// chest too.
void DrawRewardMark(Texture& t, const std::string& name) {
    Painter p(t);
    const float s = static_cast<float>(t.width());
    if (name == "shard_placeholder") {
        p.Triangle({s * 0.5f, s * 0.1f}, {s * 0.75f, s * 0.55f}, {s * 0.5f, s * 0.9f}, Color{0.55f, 0.55f, 0.62f, 1});
        p.Triangle({s * 0.5f, s * 0.1f}, {s * 0.25f, s * 0.55f}, {s * 0.5f, s * 0.9f}, Color{0.72f, 0.72f, 0.78f, 1});
    } else if (name == "fragment_placeholder") {
        for (int i = 0; i < 3; ++i)
            p.Triangle({s * (0.2f + 0.22f * static_cast<float>(i)), s * 0.75f}, {s * (0.35f + 0.22f * static_cast<float>(i)), s * 0.75f},
                       {s * (0.28f + 0.22f * static_cast<float>(i)), s * 0.3f}, Color{0.75f, 0.65f, 0.95f, 1});
    } else if (name == "deck_slot") {
        p.RoundedRect(s * 0.22f, s * 0.15f, s * 0.56f, s * 0.72f, s * 0.08f, Color{0.30f, 0.55f, 0.90f, 1});
        p.RoundedRect(s * 0.28f, s * 0.21f, s * 0.44f, s * 0.6f, s * 0.06f, Color{0.85f, 0.92f, 1.0f, 1});
        p.Rect(s * 0.46f, s * 0.36f, s * 0.08f, s * 0.3f, Color{0.30f, 0.55f, 0.90f, 1});
        p.Rect(s * 0.35f, s * 0.47f, s * 0.3f, s * 0.08f, Color{0.30f, 0.55f, 0.90f, 1});
    } else if (name == "glow") {
        // Ten faint discs with radii from 0.5 down to 0.05 of the width. The centre lies under all
        // ten and the rim under one, which makes the light fade outwards.
        for (int i = 10; i > 0; --i) p.Circle(s / 2, s / 2, s * 0.05f * static_cast<float>(i), Color{1.0f, 0.92f, 0.6f, 0.06f});
    } else {
        DrawBoxIcon(t, BoxColor(name));
    }
}

}  // namespace

// A failed write does not stop the run: each call stands before "&& ok", so it is made even after
// an earlier failure, and the result is false if any failed. Exceptions from ReadJson are not
// caught and leave the pictures written so far in place.
bool DrawCampaignAndRewardArt(const fs::path& data, const Writer& write) {
    bool ok = true;
    // One background per campaign map, at the path the map names.
    const auto maps = ReadJson(data / "StaticData/MapData.json");
    for (const auto& map : maps) {
        Texture bg(270, 480);
        const std::string name = map.value("background", std::string());
        // A map without a background, or with an empty one, is skipped and does not count as a
        // failure.
        if (name.empty()) continue;
        DrawMap(bg, name);
        ok = Picture(write, "Art/Backgrounds/" + name, bg) && ok;
    }

    const char* marks[] = {"pip", "pip_shadow", "lock", "swords", "arrow_left", "arrow_right", "power", "check", "new"};
    // The count must follow the list above; a new mark means raising it.
    CellSheet markSheet(64, 64, 9, 9);
    for (const char* name : marks) {
        auto cell = markSheet.Cell();
        DrawMark(cell, name);
        markSheet.Add(name, cell);
    }
    ok = markSheet.Save(write, "Art/Campaign/CampaignUI") && ok;

    // Ten cells are five difficulties times a star and its shadow, so a new entry in
    // DifficultyColors needs two more.
    CellSheet stars(96, 96, 10, 5);
    for (const auto& [name, color] : DifficultyColors()) {
        auto cell = stars.Cell();
        DrawStar(cell, color, false);
        stars.Add("star_" + name, cell);
        auto shadow = stars.Cell();
        DrawStar(shadow, color, true);
        stars.Add("star_" + name + "_shadow", shadow);
    }
    ok = stars.Save(write, "Art/Campaign/CampaignStars") && ok;

    // Quest icons at the paths the quest files name.
    std::set<std::string> icons;
    // The set merges icons shared by several quests or files, so each is drawn and written once.
    for (const char* file : {"Quests", "DailyQuests", "EventQuests"}) {
        for (const auto& quest : ReadJson(data / "StaticData" / (std::string(file) + ".json"))) {
            const std::string icon = quest.value("icon", std::string());
            if (!icon.empty()) icons.insert(icon);
        }
    }
    for (const auto& icon : icons) {
        Texture t(128, 128);
        // Only the part after the last slash picks the emblem and hue, so folder names have no
        // influence. Without a slash, npos + 1 wraps to 0 and the whole string is used.
        DrawQuestIcon(t, icon.substr(icon.find_last_of('/') + 1));
        ok = Picture(write, icon, t) && ok;
    }

    // Reward icons: a box per gachapon pool and per box kind, the placeholders and the deck slot.
    std::vector<std::string> rewardMarks = {"box_default", "box_pvp", "box_placeholder", "shard_placeholder", "fragment_placeholder", "deck_slot", "glow"};
    for (const auto& pool : ReadJson(data / "StaticData/GachaponPools.json")) {
        const std::string id = pool.value("id", std::string());
        // Searching backwards from position 0 can match only at the start, so this tests for the
        // prefix "box_".
        if (id.rfind("box_", 0) == 0) rewardMarks.push_back(id);
    }
    // Sized from the finished list, so the pools must be collected first. With three box pools
    // there are 10 names, giving 2 rows of 6 columns.
    CellSheet rewardSheet(96, 96, static_cast<int>(rewardMarks.size()), 6);
    for (const auto& name : rewardMarks) {
        auto cell = rewardSheet.Cell();
        DrawRewardMark(cell, name);
        rewardSheet.Add(name, cell);
    }
    ok = rewardSheet.Save(write, "Art/Rewards/RewardUI") && ok;

    // The reward boxes' skeleton parts: a body and a lid per box kind.
    CellSheet parts(256, 160, 6, 2);
    // With two columns, each kind takes one row, body left and lid right. Another kind needs two
    // more cells in the count above.
    for (const char* kind : {"box_default", "box_pvp", "box_premium"}) {
        auto body = parts.Cell();
        DrawBoxPart(body, BoxColor(kind), false);
        parts.Add(std::string(kind) + "_body", body);
        auto lid = parts.Cell();
        DrawBoxPart(lid, BoxColor(kind), true);
        parts.Add(std::string(kind) + "_lid", lid);
    }
    ok = parts.Save(write, "Art/Rewards/Boxes") && ok;
    return ok;
}

}  // namespace ArtGen
