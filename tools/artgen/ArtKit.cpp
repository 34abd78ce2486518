// The art generator's shared pieces (see ArtKit.h).

#include "tools/artgen/ArtKit.h"

#include <cmath>
#include <stdexcept>

#include "tools/artgen/Painter.h"

namespace ArtGen {

// The table is built on the first call and shared by reference afterwards. Keys must match the
// data's spelling and case exactly. Its size and sorted order also decide which team look each
// paragon gets in Generate.
const std::map<std::string, float>& TeamHues() {
    static const std::map<std::string, float> hues = {{"KIT", 210}, {"Pirates", 190}, {"Medieval", 0},   {"Strays", 30},
                                                      {"ChronoCats", 280}, {"Dragon", 120}, {"FantasyFelines", 320}};
    return hues;
}

// A team missing from the table still gets a stable hue from 0 to 359, hashed from its name, so
// new teams work without an entry here.
float TeamHue(const std::string& team) {
    const auto it = TeamHues().find(team);
    return it != TeamHues().end() ? it->second : static_cast<float>(Hash(team) % 360);
}

// "common" has no branch: it shares the grey at the end with every unknown rarity.
Color RarityColor(const std::string& rarity) {
    if (rarity == "uncommon") return {0.30f, 0.72f, 0.35f, 1};
    if (rarity == "rare") return {0.25f, 0.50f, 0.95f, 1};
    if (rarity == "epic") return {0.62f, 0.32f, 0.88f, 1};
    if (rarity == "legendary") return {0.98f, 0.76f, 0.20f, 1};
    return {0.62f, 0.62f, 0.66f, 1};
}

// Every trait comes from the hash of the id, while the team sets the backdrop and the mark, so one
// id gives the same cat at any size. Only the width is read, so the texture should be square.
// Parts are painted from back to front.
void DrawCat(Texture& t, const std::string& id, const std::string& team) {
    Painter p(t);
    const float s = static_cast<float>(t.width());
    const std::uint32_t h = Hash(id);
    const float hue = TeamHue(team);
    p.VerticalGradient(0, 0, s, s, Hsv(hue, 0.35f, 0.95f), Hsv(hue + 20, 0.65f, 0.55f));
    // The centre lies below the picture and the top of the circle reaches half its height, so only
    // the shoulders show behind the head.
    p.Circle(s * 0.5f, s * 1.05f, s * 0.55f, Hsv(hue, 0.45f, 0.45f, 0.6f));
    static const Color furs[] = {{0.93f, 0.58f, 0.22f, 1}, {0.55f, 0.55f, 0.58f, 1}, {0.18f, 0.17f, 0.20f, 1}, {0.96f, 0.94f, 0.90f, 1},
                                 {0.55f, 0.36f, 0.22f, 1}, {0.85f, 0.75f, 0.55f, 1}, {0.40f, 0.42f, 0.55f, 1}};
    const Color fur = furs[h % 7];
    const Color dark = Shade(fur, 0.6f);
    const Color light = Shade(fur, 1.45f);
    // The face is laid out from the head's centre and radius: a 96 pixel portrait has its centre
    // at 48, 53.76 and a radius of 28.8. Scaling r scales all the features together.
    const float cx = s * 0.5f, cy = s * 0.56f, r = s * 0.30f;
    const float ear = 0.12f + Unit(h, 8) * 0.08f;
    p.Triangle({cx - r * 0.95f, cy - r * 0.35f}, {cx - r * (0.35f + ear), cy - r * 1.45f}, {cx - r * 0.1f, cy - r * 0.85f}, fur);
    p.Triangle({cx + r * 0.95f, cy - r * 0.35f}, {cx + r * (0.35f + ear), cy - r * 1.45f}, {cx + r * 0.1f, cy - r * 0.85f}, fur);
    p.Triangle({cx - r * 0.78f, cy - r * 0.5f}, {cx - r * (0.38f + ear), cy - r * 1.2f}, {cx - r * 0.25f, cy - r * 0.8f}, Color{0.95f, 0.65f, 0.70f, 1});
    p.Triangle({cx + r * 0.78f, cy - r * 0.5f}, {cx + r * (0.38f + ear), cy - r * 1.2f}, {cx + r * 0.25f, cy - r * 0.8f}, Color{0.95f, 0.65f, 0.70f, 1});
    p.Ellipse(cx, cy, r, r * 0.9f, fur);
    // Pattern 0 has no branch and leaves the fur plain; 1 draws three forehead stripes and 2 a
    // single patch whose sideways position also comes from the hash.
    const int pattern = static_cast<int>((h >> 4) % 3);
    if (pattern == 1) {
        for (int i = -1; i <= 1; ++i) p.Line({cx + static_cast<float>(i) * r * 0.3f, cy - r * 0.88f}, {cx + static_cast<float>(i) * r * 0.22f, cy - r * 0.45f}, r * 0.1f, dark);
    } else if (pattern == 2) {
        p.Ellipse(cx + r * (Unit(h, 12) - 0.5f) * 0.8f, cy - r * 0.4f, r * 0.35f, r * 0.28f, dark);
    }
    // The muzzle follows the pattern so that it covers any marking that reaches it, and comes
    // before the nose and mouth that sit on it.
    p.Ellipse(cx, cy + r * 0.38f, r * 0.55f, r * 0.38f, light);
    static const Color irises[] = {{0.45f, 0.80f, 0.30f, 1}, {0.95f, 0.80f, 0.20f, 1}, {0.35f, 0.65f, 0.95f, 1}, {0.90f, 0.55f, 0.15f, 1}};
    const Color iris = irises[(h >> 16) % 4];
    const float eyeY = cy - r * 0.05f, eyeDx = r * 0.4f, eyeR = r * (0.17f + Unit(h, 20) * 0.06f);
    for (const float side : {-1.0f, 1.0f}) {
        p.Ellipse(cx + side * eyeDx, eyeY, eyeR, eyeR * 1.1f, Color{1, 1, 1, 1});
        p.Ellipse(cx + side * eyeDx, eyeY, eyeR * 0.8f, eyeR * 0.9f, iris);
        p.Ellipse(cx + side * eyeDx, eyeY, eyeR * 0.25f, eyeR * 0.75f, Color{0.05f, 0.05f, 0.08f, 1});
        // The glint's offset is not multiplied by side, so it sits at the upper left of both eyes,
        // as if lit from one direction.
        p.Circle(cx + side * eyeDx - eyeR * 0.3f, eyeY - eyeR * 0.4f, eyeR * 0.18f, Color{1, 1, 1, 0.9f});
    }
    p.Triangle({cx - r * 0.1f, cy + r * 0.22f}, {cx + r * 0.1f, cy + r * 0.22f}, {cx, cy + r * 0.34f}, Color{0.85f, 0.40f, 0.50f, 1});
    p.Line({cx, cy + r * 0.34f}, {cx - r * 0.12f, cy + r * 0.48f}, r * 0.04f, dark);
    p.Line({cx, cy + r * 0.34f}, {cx + r * 0.12f, cy + r * 0.48f}, r * 0.04f, dark);
    // Whiskers start 0.08 r apart and end 0.14 r apart, so they fan outwards. The width is at
    // least one pixel; at 96 pixels r * 0.025 would be only 0.72.
    for (const float side : {-1.0f, 1.0f})
        for (int i = 0; i < 3; ++i)
            p.Line({cx + side * r * 0.35f, cy + r * (0.3f + 0.08f * static_cast<float>(i))},
                   {cx + side * r * 1.1f, cy + r * (0.18f + 0.14f * static_cast<float>(i))}, std::max(1.0f, r * 0.025f), Color{1, 1, 1, 0.8f});
    // The team's mark.
    const Color accent = Hsv(hue, 0.8f, 0.9f);
    // The mark is drawn last because it covers finished features: the patch, 1.2 eye radii wide,
    // hides the whole right eye. "KIT" and unknown teams take the final branch, a collar with a
    // bell.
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


// Callers need no check of their own: an unreadable file throws with its path in the message, and
// malformed JSON throws from parse. The second argument to ReadFile is 64 MiB.
nlohmann::json ReadJson(const fs::path& file) {
    const auto text = Engine::FileUtil::ReadFile(file, 64u * 1024u * 1024u);
    if (!text) throw std::runtime_error("cannot read " + file.string());
    return nlohmann::json::parse(*text);
}

} // namespace ArtGen
