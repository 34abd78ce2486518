// The versus screen's art.
//   UI/Versus   league_hex, league_hex_border, flame, opponent_frame (sliced), avatar_frame,
//               rank_burst, chest_<league>, trophy_<league> (bronze .. diamond)
#include "tools/artgen/PvpArt.h"

#include <cmath>

#include "tools/artgen/Painter.h"

namespace ArtGen {

namespace {

// Shape positions below are literals for this size, with (64, 64) as the centre, so they don't
// follow a change here.
constexpr int kCell = 128;
constexpr float kPi = 3.14159265f;
const Color kWhite{1, 1, 1, 1};
const Color kGold{1.0f, 0.85f, 0.35f, 1};
const Color kInk{0.29f, 0.20f, 0.15f, 1};

// A pointy-top hexagon's corners around the cell's centre.
Engine::Vector2 Corner(float radius, int i) {
    // Index 0 is the top corner and the index runs clockwise in steps of 60 degrees, since y grows
    // downwards. For radius 62, corner 0 is (64, 2) and corner 1 about (117.7, 33). Index 6 falls
    // on corner 0 again, so callers can pass i + 1 without wrapping.
    const float angle = kPi / 3.0f * static_cast<float>(i) - kPi / 2.0f;
    return {64.0f + radius * std::cos(angle), 64.0f + radius * std::sin(angle)};
}

void Hexagon(Painter& p, float radius, const Color& c) {
    for (int i = 0; i < 6; ++i) p.Triangle({64, 64}, Corner(radius, i), Corner(radius, i + 1), c);
}

void HexRim(Painter& p, float radius, float width, const Color& c) {
    // The stroke is centred on the radius: 60 with width 6 reaches 63 from the centre, just inside
    // the cell. Round line ends fill the joints at the corners.
    for (int i = 0; i < 6; ++i) p.Line(Corner(radius, i), Corner(radius, i + 1), width, c);
}

void Flame(Painter& p) {
    const Color outer{0.95f, 0.35f, 0.10f, 1}, inner{1.0f, 0.80f, 0.20f, 1};
    p.Ellipse(64, 84, 34, 32, outer);
    p.Triangle({34, 80}, {94, 80}, {64, 10}, outer);
    // The smaller, brighter flame repeats the ellipse and triangle lower down and must follow the
    // outer one, which would hide it.
    p.Ellipse(64, 92, 18, 20, inner);
    p.Triangle({48, 92}, {80, 92}, {64, 46}, inner);
}

void Chest(Painter& p, const Color& metal) {
    const Color wood{0.55f, 0.33f, 0.16f, 1};
    p.RoundedRect(16, 52, 96, 60, 8, wood);
    p.RoundedRect(12, 30, 104, 30, 12, Shade(wood, 1.2f));
    // The band covers the seam where the lid, ending at 60, overlaps the body, starting at 52. The
    // lock plate goes last, over the crossing of both bands.
    p.Rect(12, 54, 104, 8, metal);
    p.Rect(58, 30, 12, 82, metal);
    p.RoundedRect(54, 50, 20, 22, 4, Shade(metal, 0.8f));
}

void Trophy(Painter& p, const Color& metal) {
    p.Ellipse(64, 38, 38, 14, Shade(metal, 1.15f));
    p.Triangle({26, 38}, {102, 38}, {64, 86}, metal);
    // The handles are centred on the two ends of the cup's rim, at x 26 and 102, and lie over the
    // bowl.
    p.Ring(26, 52, 14, 6, Shade(metal, 0.85f));
    p.Ring(102, 52, 14, 6, Shade(metal, 0.85f));
    p.Rect(58, 80, 12, 18, Shade(metal, 0.8f));
    p.RoundedRect(38, 96, 52, 16, 4, Shade(metal, 0.7f));
}

}  // namespace

bool DrawPvpArt(Output& out) {
    // 16 cells: six single sprites and a chest and a trophy for each of five leagues.
    Sheet sheet(kCell, kCell, 16, 8);
    {
        auto cell = sheet.Cell();
        Painter p(cell);
        // The darker hexagon is 8 larger in radius, so it remains visible as an edge around the
        // white one.
        Hexagon(p, 62, Shade(kWhite, 0.72f));
        Hexagon(p, 54, kWhite);
        p.Triangle({64, 64}, Corner(54, 4), Corner(54, 5), Color{1, 1, 1, 0.35f});
        sheet.Add("league_hex", cell);
    }
    {
        auto cell = sheet.Cell();
        Painter p(cell);
        HexRim(p, 60, 6, kWhite);
        sheet.Add("league_hex_border", cell);
    }
    {
        auto cell = sheet.Cell();
        Painter p(cell);
        Flame(p);
        sheet.Add("flame", cell);
    }
    {
        auto cell = sheet.Cell();
        Painter p(cell);
        p.RoundedRect(0, 0, kCell, kCell, 20, kGold);
        p.VerticalGradient(8, 8, kCell - 16, kCell - 16, Color{0.42f, 0.30f, 0.58f, 1}, Color{0.20f, 0.14f, 0.30f, 1});
        // The border of 28 takes in the whole corner radius of 20, so stretching the frame leaves
        // its corners alone.
        sheet.Add("opponent_frame", cell, {28, 28, 28, 28});
    }
    {
        auto cell = sheet.Cell();
        Painter p(cell);
        p.Circle(64, 64, 62, kGold);
        // Covers the middle with an opaque dark disc, leaving a gold ring 8 wide; the sprite isn't
        // hollow.
        p.Circle(64, 64, 54, Color{0.20f, 0.14f, 0.30f, 1});
        sheet.Add("avatar_frame", cell);
    }
    {
        auto cell = sheet.Cell();
        Painter p(cell);
        p.Star(64, 64, 62, 36, 12, Color{1.0f, 0.90f, 0.45f, 0.85f});
        // The disc's radius of 34 stays just inside the star's inner corners at 36, and the ring's
        // outer edge matches the disc's.
        p.Circle(64, 64, 34, Color{1.0f, 0.97f, 0.80f, 1});
        p.Ring(64, 64, 34, 4, Shade(kInk, 1.4f));
        sheet.Add("rank_burst", cell);
    }
    const std::pair<const char*, Color> leagues[] = {{"bronze", {0.69f, 0.49f, 0.28f, 1}}, {"silver", {0.78f, 0.78f, 0.82f, 1}},
                                                     {"gold", {1.0f, 0.80f, 0.20f, 1}}, {"platinum", {0.55f, 0.86f, 1.0f, 1}},
                                                     {"diamond", {0.72f, 0.60f, 1.0f, 1}}};
    // The league name becomes part of the sprite name, such as chest_bronze and trophy_bronze.
    // Metal is the one colour that changes; the chest's wood is the same for all leagues.
    for (const auto& [league, metal] : leagues) {
        auto chest = sheet.Cell();
        Painter c(chest);
        Chest(c, metal);
        sheet.Add(std::string("chest_") + league, chest);
        auto trophy = sheet.Cell();
        Painter t(trophy);
        Trophy(t, metal);
        sheet.Add(std::string("trophy_") + league, trophy);
    }
    return sheet.Save(out, "Art/UI/Versus");
}

}  // namespace ArtGen
