// The battle scene's art, deterministic like the rest of the generator's.
#include "tools/artgen/BattleArtGen.h"

#include <cmath>
#include <numbers>

#include "tools/artgen/Painter.h"

namespace ArtGen {

namespace {

using Engine::Texture;

constexpr int kCell = 128;
constexpr Engine::SpriteBorder kSliced{32, 32, 32, 32};

Texture Cell() { return Texture(kCell, kCell); }

// A lane: a translucent slot with a bright rim, where a card lands.
Texture LaneSlot() {
    auto t = Cell();
    Painter p(t);
    p.RoundedRect(2, 2, 124, 124, 22, Color{0.95f, 0.85f, 0.60f, 0.55f});
    p.RoundedRect(7, 7, 114, 114, 18, Color{0.16f, 0.12f, 0.20f, 0.85f});
    p.RoundedRect(12, 12, 104, 104, 14, Color{0.30f, 0.24f, 0.34f, 0.55f});
    return t;
}

// The strip of empty ground between the sides: a dark band with a light seam.
Texture NoMansLand() {
    auto t = Cell();
    Painter p(t);
    p.VerticalGradient(0, 0, 128, 128, Color{0.10f, 0.07f, 0.10f, 0.0f}, Color{0.10f, 0.07f, 0.10f, 0.0f});
    p.VerticalGradient(0, 34, 128, 30, Color{0.12f, 0.08f, 0.10f, 0.0f}, Color{0.12f, 0.08f, 0.10f, 0.75f});
    p.VerticalGradient(0, 64, 128, 30, Color{0.12f, 0.08f, 0.10f, 0.75f}, Color{0.12f, 0.08f, 0.10f, 0.0f});
    p.Rect(0, 62, 128, 4, Color{0.98f, 0.80f, 0.35f, 0.8f});
    return t;
}

// The glow around the panel of the side whose turn it is: a bright rim fading inwards.
Texture TurnGlow() {
    auto t = Cell();
    Painter p(t);
    for (int i = 0; i < 24; ++i) {
        const float d = static_cast<float>(i);
        const Color c{1.0f, 0.82f, 0.30f, 0.9f * (1.0f - d / 24.0f)};
        p.Rect(d, d, 128 - 2 * d, 1, c);
        p.Rect(d, 127 - d, 128 - 2 * d, 1, c);
        p.Rect(d, d + 1, 1, 126 - 2 * d, c);
        p.Rect(127 - d, d + 1, 1, 126 - 2 * d, c);
    }
    return t;
}

Texture ProfileFrame() {
    auto t = Cell();
    Painter p(t);
    p.RoundedRect(0, 0, 128, 128, 24, Color{0.55f, 0.38f, 0.16f, 1});
    p.RoundedRect(5, 5, 118, 118, 20, Color{0.98f, 0.80f, 0.32f, 1});
    p.RoundedRect(10, 10, 108, 108, 16, Color{0.20f, 0.15f, 0.26f, 0.95f});
    return t;
}

Texture Banner(const Color& cloth) {
    auto t = Cell();
    Painter p(t);
    p.RoundedRect(0, 14, 128, 100, 18, Shade(cloth, 0.5f));
    p.RoundedRect(4, 18, 120, 92, 15, cloth);
    p.RoundedRect(10, 24, 108, 40, 12, Shade(cloth, 1.25f));
    return t;
}

// Rays of light behind a victory's portrait.
Texture StarBurst() {
    auto t = Cell();
    Painter p(t);
    const float c = 64;
    for (int i = 0; i < 16; ++i) {
        const float a = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / 16.0f;
        const float b = a + 0.09f;
        p.Triangle({c, c}, {c + std::cos(a) * 64, c + std::sin(a) * 64}, {c + std::cos(b) * 64, c + std::sin(b) * 64}, Color{1.0f, 0.90f, 0.45f, 0.55f});
    }
    p.Circle(c, c, 26, Color{1.0f, 0.95f, 0.70f, 0.6f});
    return t;
}

// A speaker with waves (sound on) or a cross (off).
Texture Speaker(bool on) {
    auto t = Cell();
    Painter p(t);
    const Color ink{1, 1, 1, 1};
    p.Rect(24, 50, 22, 28, ink);
    p.Triangle({44, 50}, {70, 28}, {70, 100}, ink);
    p.Triangle({44, 78}, {70, 100}, {44, 50}, ink);
    if (on) {
        p.Ring(70, 64, 22, 6, Color{1, 1, 1, 0.9f});
        p.Ring(70, 64, 38, 6, Color{1, 1, 1, 0.7f});
    } else {
        p.Line({82, 46}, {110, 82}, 8, Color{0.95f, 0.30f, 0.30f, 1});
        p.Line({110, 46}, {82, 82}, 8, Color{0.95f, 0.30f, 0.30f, 1});
    }
    return t;
}

// The hint's finger: a round fingertip with a nail.
Texture Finger(bool pressed) {
    auto t = Cell();
    Painter p(t);
    const Color skin{0.99f, 0.86f, 0.72f, 1};
    p.RoundedRect(44, 30, 40, 92, 20, Shade(skin, 0.8f));
    p.RoundedRect(47, 33, 34, 86, 17, skin);
    p.RoundedRect(54, 38, 20, 18, 8, Color{1, 0.95f, 0.92f, 1});
    if (pressed) p.Ring(64, 30, 22, 4, Color{1, 1, 1, 0.8f});
    return t;
}

// A skill tip's pointer: a triangle towards the icon it explains.
Texture TipPointer() {
    auto t = Cell();
    Painter p(t);
    p.Triangle({20, 20}, {108, 20}, {64, 108}, Color{0.96f, 0.91f, 0.80f, 1});
    return t;
}

// A skill's hexagonal border in the team-skill popup: brown for a skill on one target, gold
// for one that hits every target.
void Hexagon(Painter& p, float cx, float cy, float r, const Color& c) {
    Engine::Vector2 corners[6];
    for (int i = 0; i < 6; ++i) {
        const float a = 3.14159265f / 3.0f * static_cast<float>(i) + 3.14159265f / 6.0f;
        corners[i] = {cx + r * std::cos(a), cy + r * std::sin(a)};
    }
    for (int i = 0; i < 6; ++i) p.Triangle({cx, cy}, corners[i], corners[(i + 1) % 6], c);
}

Texture SkillHex(bool all) {
    auto t = Cell();
    Painter p(t);
    const Color rim = all ? Color{1.0f, 0.80f, 0.25f, 1} : Color{0.45f, 0.30f, 0.22f, 1};
    Hexagon(p, 64, 64, 60, rim);
    Hexagon(p, 64, 64, 50, Color{0.98f, 0.94f, 0.86f, 1});
    return t;
}

// The forcefield: soft hexagons that tile when the texture wraps.
Texture Shield() {
    Texture t(64, 64);
    Painter p(t);
    p.Fill(Color{0.6f, 0.95f, 1.0f, 0.35f});
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            const float x = static_cast<float>(col) * 32 + (row % 2 ? 16 : 0), y = static_cast<float>(row) * 28;
            p.Ring(x, y, 14, 2.5f, Color{1, 1, 1, 0.75f});
        }
    return t;
}

// The team-skill popup's speed lines: streaks that wrap horizontally.
Texture SpeedLines(bool home) {
    Texture t(256, 128);
    Painter p(t);
    const Color base = home ? Color{0.20f, 0.45f, 0.85f, 1} : Color{0.80f, 0.22f, 0.22f, 1};
    p.VerticalGradient(0, 0, 256, 128, Shade(base, 1.2f), Shade(base, 0.6f));
    for (int i = 0; i < 18; ++i) {
        const float y = 4 + static_cast<float>((i * 37) % 120);
        const float x = static_cast<float>((i * 53) % 256);
        p.RoundedRect(x, y, 60 + static_cast<float>((i * 29) % 90), 3 + static_cast<float>(i % 3), 2, Color{1, 1, 1, 0.35f});
    }
    return t;
}

}  // namespace

bool DrawBattleArt(const BattleArtOutput& out) {
    std::vector<SheetCell> cells;
    cells.push_back({"lane_slot", LaneSlot(), kSliced});
    cells.push_back({"no_mans_land", NoMansLand(), {0, 40, 0, 40}});
    cells.push_back({"turn_glow", TurnGlow(), kSliced});
    cells.push_back({"profile_frame", ProfileFrame(), kSliced});
    cells.push_back({"banner_win", Banner(Color{0.85f, 0.22f, 0.20f, 1}), kSliced});
    cells.push_back({"banner_lose", Banner(Color{0.35f, 0.32f, 0.42f, 1}), kSliced});
    cells.push_back({"star_burst", StarBurst(), {}});
    cells.push_back({"sound_on", Speaker(true), {}});
    cells.push_back({"sound_off", Speaker(false), {}});
    cells.push_back({"finger_up", Finger(false), {}});
    cells.push_back({"finger_down", Finger(true), {}});
    cells.push_back({"tip_pointer", TipPointer(), {}});
    cells.push_back({"skill_hex", SkillHex(false), {}});
    cells.push_back({"skill_hex_all", SkillHex(true), {}});
    bool ok = out.sheet("Art/Battle/Battle", kCell, kCell, cells);
    ok = out.picture("Art/Battle/shield", Shield()) && ok;
    ok = out.picture("Art/Battle/speed_lines_home", SpeedLines(true)) && ok;
    ok = out.picture("Art/Battle/speed_lines_away", SpeedLines(false)) && ok;
    return ok;
}

}  // namespace ArtGen
