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
#include "tools/artgen/ArtKit.h"
#include "tools/artgen/BattleArtGen.h"
#include "tools/artgen/CampaignRewardArt.h"
#include "tools/artgen/CardArt.h"
#include "tools/artgen/InboxSettingsArt.h"
#include "tools/artgen/PvpArt.h"
#include "tools/artgen/Painter.h"

namespace fs = std::filesystem;
using ArtGen::DrawCat;
using ArtGen::Hash;
using ArtGen::Hsv;
using ArtGen::Mix;
using ArtGen::Output;
using ArtGen::Painter;
using ArtGen::RarityColor;
using ArtGen::ReadJson;
using ArtGen::Shade;
using ArtGen::Sheet;
using ArtGen::TeamHue;
using ArtGen::TeamHues;
using ArtGen::Unit;
using Engine::Color;
using Engine::Texture;
using Engine::Vector2;

namespace {

// ---- card frames ----

void DrawFrame(Texture& t, const std::string& rarity) {
    // Each shape paints over the one before, so the rounded rectangles must go from largest to
    // smallest. Insets of 3, 8 and 14 pixels leave a dark rim, the rarity colour, a light inner
    // edge and a dark window, 68 by 100 on the 96 by 128 cell that Generate passes.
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
    // All the measures are fractions of the width, and the height is never read, so the texture
    // has to be square.
    const float s = static_cast<float>(t.width());
    const float hue = TeamHue(team);
    const Color base = Hsv(hue, 0.7f, 0.75f);
    // A shield: a rounded top and a point below.
    p.RoundedRect(s * 0.12f, s * 0.08f, s * 0.76f, s * 0.5f, s * 0.12f, Shade(base, 0.5f));
    // The triangle starts at 0.45 of the height while the rectangle above reaches 0.58, so the two
    // overlap and no seam shows across the shield. The lighter pair below repeats this slightly
    // smaller, which leaves the dark pair visible as an outline.
    p.Triangle({s * 0.12f, s * 0.45f}, {s * 0.88f, s * 0.45f}, {s * 0.5f, s * 0.95f}, Shade(base, 0.5f));
    p.RoundedRect(s * 0.17f, s * 0.13f, s * 0.66f, s * 0.42f, s * 0.1f, base);
    p.Triangle({s * 0.17f, s * 0.45f}, {s * 0.83f, s * 0.45f}, {s * 0.5f, s * 0.88f}, base);
    const Color mark{1, 0.95f, 0.85f, 1};
    const float cx = s * 0.5f, cy = s * 0.45f;
    // A paw print, the same for every team; a star of as many points as the team's name has letters tells them apart too.
    p.Ellipse(cx, cy + s * 0.06f, s * 0.12f, s * 0.1f, mark);
    // The toes sit on an arc from 1.15 pi to 1.84 pi, about 207 to 331 degrees. The sine is
    // negative there and y grows downwards, so all four land above the pad, spread almost evenly
    // about the vertical.
    for (int i = 0; i < 4; ++i) {
        const float a = std::numbers::pi_v<float> * (1.15f + 0.23f * static_cast<float>(i));
        p.Circle(cx + std::cos(a) * s * 0.17f, cy + s * 0.02f + std::sin(a) * s * 0.17f, s * 0.05f, mark);
    }
    // The remainder keeps the star between 3 and 7 points whatever the length of the name.
    // "Pirates" has 7 letters and gets 3 + 2 = 5 points; "KIT" and "Medieval" both get 6, so the
    // hue is still needed to tell those two apart.
    p.Star(cx, s * 0.2f, s * 0.06f, s * 0.025f, 3 + static_cast<int>(team.size() % 5), Color{0.98f, 0.80f, 0.25f, 1});
}

void DrawTeamBackground(Texture& t, const std::string& team) {
    Painter p(t);
    const float w = static_cast<float>(t.width()), h = static_cast<float>(t.height());
    const float hue = TeamHue(team);
    p.VerticalGradient(0, 0, w, h, Hsv(hue, 0.5f, 0.55f), Hsv(hue + 30, 0.7f, 0.2f));
    const std::uint32_t seed = Hash(team);
    for (int i = 0; i < 14; ++i) {
        // Every circle gets its own hash from the team name and its index, so there is no random
        // state to carry and a rerun places the circles identically. Changing the seed or the loop
        // count alters every team's backdrop.
        const std::uint32_t k = Hash(team, static_cast<std::uint32_t>(i) + seed);
        // Position and radius read the hash at different offsets, so that they vary separately. At
        // an alpha of 0.08 the circles only tint the gradient, and overlapping ones build up
        // softly.
        p.Circle(Unit(k, 0) * w, Unit(k, 8) * h, 6 + Unit(k, 16) * 30, Hsv(hue + 40, 0.3f, 1.0f, 0.08f));
    }
}

// ---- icons ----

void DrawSkillIcon(Texture& t, const std::string& id, const std::string& type) {
    Painter p(t);
    const float s = static_cast<float>(t.width());
    float hue = 0;
    // The three named types have fixed hues. Any other type, including the empty one Generate
    // passes when a skill has none, hashes into 15 to 54, a warm range that stays clear of the
    // fixed hues.
    if (type == "Buff") hue = 130;
    else if (type == "Debuff") hue = 280;
    else if (type == "Heal") hue = 340;
    else hue = 15 + static_cast<float>(Hash(type) % 40);
    const Color base = Hsv(hue, 0.7f, 0.85f);
    p.Circle(s / 2, s / 2, s * 0.48f, Shade(base, 0.45f));
    p.Circle(s / 2, s / 2, s * 0.42f, base);
    const Color mark{1, 1, 1, 0.95f};
    // Generate passes the icon name as the id, so shape and pips belong to the icon and not to a
    // single skill. Reordering the cases below would change existing icons.
    const std::uint32_t h = Hash(id);
    switch (h % 5) {
    case 0: p.Star(s / 2, s / 2, s * 0.28f, s * 0.12f, 5, mark); break;
    case 1:    // a shield
        p.RoundedRect(s * 0.3f, s * 0.25f, s * 0.4f, s * 0.25f, s * 0.06f, mark);
        // The point begins at 0.45, above the rectangle's lower edge at 0.5, so that the white
        // mark has no gap.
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
    // The pips use higher bits than the shape choice, which gives 1 to 3 of them largely
    // independent of the shape.
    const int pips = static_cast<int>((h >> 8) % 3) + 1;    // a small difference between icons of one shape
    // The row is centred for any count by subtracting half of pips - 1. Three pips fall at 0.38,
    // 0.50 and 0.62 of the width, two at 0.44 and 0.56.
    for (int i = 0; i < pips; ++i) p.Circle(s * (0.5f + 0.12f * (static_cast<float>(i) - (static_cast<float>(pips) - 1) / 2)), s * 0.88f, s * 0.04f, mark);
}

// The names match the list in Generate. A name without a branch of its own falls through to the
// shard picture, so a new currency needs a branch here as well as an entry there.
void DrawCurrency(Texture& t, const std::string& name) {
    Painter p(t);
    const float s = static_cast<float>(t.width());
    if (name == "coin") {
        p.Circle(s / 2, s / 2, s * 0.45f, Color{0.75f, 0.52f, 0.10f, 1});
        p.Circle(s / 2, s / 2, s * 0.38f, Color{0.98f, 0.80f, 0.25f, 1});
        p.Star(s / 2, s / 2, s * 0.2f, s * 0.09f, 5, Color{0.85f, 0.60f, 0.12f, 1});
    } else if (name == "gem") {
        p.Triangle({s * 0.2f, s * 0.38f}, {s * 0.8f, s * 0.38f}, {s * 0.5f, s * 0.9f}, Color{0.20f, 0.45f, 0.95f, 1});
        // This triangle and the next split the gem's upper facet along one diagonal, from the top
        // left corner to the right end of the girdle. Their different blues make the cut visible.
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
        // Both halves share the vertical edge at the middle, and the lighter left half makes the
        // shard look folded.
        p.Triangle({s * 0.5f, s * 0.08f}, {s * 0.72f, s * 0.6f}, {s * 0.5f, s * 0.92f}, Color{0.70f, 0.40f, 0.95f, 1});
        p.Triangle({s * 0.5f, s * 0.08f}, {s * 0.28f, s * 0.6f}, {s * 0.5f, s * 0.92f}, Color{0.85f, 0.60f, 1.0f, 1});
    }
}

// ---- widgets ----

void DrawWidget(Texture& t, const Color& base, bool raised) {
    Painter p(t);
    const float w = static_cast<float>(t.width()), h = static_cast<float>(t.height());
    // A raised widget shows a lip: on a 64 pixel cell the dark shape spans 4 to 64 and the face 0
    // to 58, leaving 6 dark pixels at the bottom. For a flat widget both shapes use the same
    // rectangle, so no lip appears.
    p.RoundedRect(0, raised ? 4 : 0, w, h - (raised ? 4 : 0), 14, Shade(base, 0.5f));
    p.RoundedRect(0, 0, w, h - (raised ? 6 : 0), 14, base);
    // The highlight covers 45 percent of the face's height, not the cell's, so it moves with the
    // raised offset: 58 * 0.45 is about 26 pixels, starting at 4.
    p.RoundedRect(4, 4, w - 8, (h - (raised ? 6 : 0)) * 0.45f, 10, Shade(base, 1.25f));
}

// ---- backgrounds and logo ----

void DrawBackground(Texture& t, float hue, const std::string& name) {
    Painter p(t);
    const float w = static_cast<float>(t.width()), h = static_cast<float>(t.height());
    p.VerticalGradient(0, 0, w, h, Hsv(hue, 0.45f, 0.40f), Hsv(hue + 25, 0.65f, 0.12f));
    for (int i = 0; i < 24; ++i) {
        // The hash takes the background's name, so renaming a background also moves its prints.
        const std::uint32_t k = Hash(name, static_cast<std::uint32_t>(i));
        const float x = Unit(k, 0) * w, y = Unit(k, 8) * h, r = 3 + Unit(k, 16) * 9;
        // Paw prints scattered over the backdrop.
        p.Ellipse(x, y + r * 0.4f, r, r * 0.8f, Hsv(hue + 50, 0.2f, 1, 0.06f));
        for (int j = 0; j < 3; ++j) p.Circle(x + (static_cast<float>(j) - 1) * r * 0.8f, y - r * 0.7f, r * 0.35f, Hsv(hue + 50, 0.2f, 1, 0.06f));
    }
}

// ---- sounds ----

std::string Sound(float seconds, int rate, const std::function<float(float t)>& wave) {
    // The length is rounded down to whole samples: 2 seconds at 16000 Hz makes 32000. The wave
    // function is then called once per sample with the time in seconds, starting at 0.
    std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * static_cast<float>(rate)));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(rate);
        // The clamp must come before the cast, because a wave may exceed 1; the hit sound's two
        // sines can add up to nearly 1.5. Full scale is 20000 out of 32767, which leaves headroom
        // for mixing and cannot overflow 16 bits.
        samples[i] = static_cast<std::int16_t>(std::lround(std::clamp(wave(t), -1.0f, 1.0f) * 20000.0f));
    }
    return Engine::WaveFile::Encode(samples, rate, 1);
}

// The phase is f times t, which holds for a constant f. When a caller varies f with t, the pitch
// heard moves twice as fast as f does.
float Sine(float f, float t) { return std::sin(2 * std::numbers::pi_v<float> * f * t); }

// ---- main ----


int Generate(const fs::path& data, Output& out, Output* bundles) {
    // The inputs are read before anything is drawn, so an unreadable or malformed one throws
    // before the first file is written. main catches the exception.
    const auto teams = ReadJson(data / "StaticData/TeamData.json");
    const auto catalogue = ReadJson(data / "StaticData/CardDataCatalogue.json").at("catalogue");
    const auto paragons = ReadJson(data / "StaticData/ParagonData.json");
    const auto skills = ReadJson(data / "StaticData/SkillData.json");
    // Every later step has the form "call && ok", with the call first. Writing "ok && call" would
    // skip all remaining output after the first failure; this way the rest is still written and
    // the failure still reaches the exit code.
    bool ok = true;

    // Card portraits: one per card of every card file the catalogue names, in the catalogue's order.
    std::vector<std::pair<std::string, std::string>> cards;    // id, team
    std::map<std::string, nlohmann::json> files;
    for (const auto& [id, file] : catalogue.items()) {
        const std::string path = file.get<std::string>();
        // Many cards can share a file, so each file is parsed once and kept by its path. The
        // catalogue names the path without its extension.
        if (!files.contains(path)) files[path] = ReadJson(data / (path + ".json"));
        // A card that the catalogue lists but its file lacks throws here and ends the run. A card
        // without a team is accepted and gets a hashed hue and the plain collar from DrawCat.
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
        // Only the first skin is drawn, and a paragon with no skins throws. The sheet was sized
        // for two cells per paragon, so a further picture in this loop needs a larger count.
        const auto& skin = paragon.at("skins").at(0);
        auto full = paragonSheet.Cell();
        // Paragons borrow a team's look, picked by the hash from the sorted team table: remainder
        // 3 of 7 gives "KIT". The icon below repeats the expression and must stay the same to show
        // the same cat. Adding a team to TeamHues reshuffles these choices.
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
        // The 22 pixel borders exceed both the 18 pixel corner radius and the 14 pixel frame
        // thickness, so stretching the centre distorts neither.
        frames.Add(std::string("frame_") + rarity, cell, {22, 22, 22, 22});
    }
    ok = frames.Save(out, "Art/Cards/Frames") && ok;

    // Team emblems and backdrops at the paths the team data names.
    for (const auto& [team, record] : teams.items()) {
        Texture hq(128, 128);
        DrawEmblem(hq, team);
        // The small icon is a resized copy, so both sizes show the same emblem and hq keeps its
        // 128 pixels for the write below.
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
    for (const auto& [id, skill] : skills.items()) {
        const std::string icon = skill.value("icon", "icon_skill_" + id);   // a sprite path: the name before '@'
        // Skills may share an icon, and emplace keeps the first entry, so the type of the first
        // skill in iteration order sets the colour. With no '@' in the path, find returns npos and
        // substr keeps the whole string.
        icons.emplace(icon.substr(0, icon.find('@')), skill.value("type", std::string()));
    }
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
        // Borders of 20 pixels hold the 14 pixel corners and leave a 24 pixel middle to stretch.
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
            // The middle of pixels 0 to 255 is 127.5, which keeps the cut symmetrical. The limit
            // of 114 is inside the brown circle's 118, so a thin brown line remains between
            // portrait and gold.
            const float dx = static_cast<float>(x) - 127.5f, dy = static_cast<float>(y) - 127.5f;
            if (dx * dx + dy * dy <= 114.0f * 114.0f) medallion.SetPixel32(x, y, logo.GetPixel32(x, y));
        }
    // The assignment has to wait until the loop is done, since the loop still reads the portrait
    // from logo.
    logo = medallion;
    ok = out.Picture("Art/Logo", logo) && ok;

    ok = ArtGen::DrawCampaignAndRewardArt(data, [&out](const std::string& path, const std::string& bytes) { return out.Write(path, bytes); }) && ok;
    // The battle art gets two callbacks, one for single pictures and one that packs named cells
    // into a sheet, so its files go through the same Output as everything else.
    ok = ArtGen::DrawBattleArt({[&](const std::string& path, const Texture& picture) { return out.Picture(path, picture); },
                                [&](const std::string& path, int width, int height, const std::vector<ArtGen::SheetCell>& cells) {
                                    Sheet sheet(width, height, static_cast<int>(cells.size()), 8);
                                    for (const auto& cell : cells) sheet.Add(cell.name, cell.picture, cell.border);
                                    return sheet.Save(out, path);
                                }}) && ok;

    // Sounds: short tones and a loop, 22.05 kHz mono.
    constexpr int rate = 22050;
    // The fade divides by the sound's own length, so it reaches zero just as the sound ends.
    // Change both numbers together: with a longer sound the factor would turn negative and the
    // tone would swell again.
    ok = out.Write("Audio/sfx_click.wav", Sound(0.06f, rate, [](float t) { return Sine(1200, t) * (1 - t / 0.06f); })) && ok;
    // The phase works out to 500t + 1800t², so the pitch heard is 500 + 3600t and climbs from 500
    // Hz to about 1148 Hz at 0.18 seconds.
    ok = out.Write("Audio/sfx_card_deal.wav", Sound(0.18f, rate, [](float t) { return Sine(500 + 1800 * t, t) * 0.6f * (1 - t / 0.18f); })) && ok;
    ok = out.Write("Audio/sfx_hit.wav", Sound(0.2f, rate, [](float t) { return (Sine(90, t) + 0.5f * Sine(173, t)) * std::exp(-t * 18); })) && ok;
    ok = out.Write("Audio/sfx_reward.wav", Sound(0.6f, rate, [](float t) {
        const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};
        // Each note lasts 0.15 seconds and its decay restarts with it: t = 0.32 gives note 2,
        // already 0.02 seconds old. The min keeps the index within the four notes at the very end.
        const int i = std::min(3, static_cast<int>(t / 0.15f));
        return Sine(notes[i], t) * 0.7f * std::exp(-(t - static_cast<float>(i) * 0.15f) * 6);
    })) && ok;
    ok = out.Write("Audio/music_menu_loop.wav", Sound(2.0f, 16000, [](float t) {
        const float bass[] = {130.81f, 174.61f, 196.0f, 164.81f};
        // Each bass note holds for half a second, so t = 1.2 picks index 2, 196 Hz. The remainder
        // keeps the index valid if the loop is made longer than 2 seconds.
        const int bar = static_cast<int>(t / 0.5f) % 4;
        return 0.35f * Sine(bass[bar], t) + 0.15f * Sine(bass[bar] * 3, t) * (0.5f + 0.5f * Sine(2, t));
    })) && ok;
    // The card kit: card and paragon art, the card atlas, avatars and the built-in bundles.
    ok = ArtGen::DrawCardKit(data, out, bundles) && ok;
    ok = ArtGen::DrawInboxAndSettingsArt(out) && ok;   // the inbox's and the settings' pictures
    ok = ArtGen::DrawPvpArt(out) && ok;                // the versus screen's pictures
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    fs::path data;
    fs::path out;
    fs::path bundlesFolder;
    // Arguments are read in pairs. An unknown flag is skipped with its value, and a last flag
    // without a value is ignored, so "--data d --out" writes into d.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i];
        if (arg == "--data") data = argv[i + 1];
        else if (arg == "--out") out = argv[i + 1];
        else if (arg == "--bundles") bundlesFolder = argv[i + 1];
    }
    if (data.empty()) {
        std::cerr << "usage: zeph_artgen --data <resources folder> [--out <folder>] [--bundles <folder>]\n";
        // Exit code 2 means wrong usage; 1 means that reading, drawing or writing failed.
        return 2;
    }
    Output output{out.empty() ? data : out};
    // The built-in asset bundles go beside the resources folder, as the game looks for them;
    // a run into another folder writes them only where asked.
    if (bundlesFolder.empty() && out.empty()) bundlesFolder = data.parent_path() / "StreamingAssets";
    Output bundles{bundlesFolder};
    try {
        // An empty folder becomes a null pointer, which tells the card kit that no bundles are
        // wanted. The summary below prints even when Generate returns 1, so scripts should check
        // the exit code. After an exception, files already written stay in place.
        const int code = Generate(data, output, bundlesFolder.empty() ? nullptr : &bundles);
        std::cout << "zeph_artgen: wrote " << output.files << " files, " << output.bytes << " bytes, into " << output.folder.string() << '\n';
        if (!bundlesFolder.empty())
            std::cout << "zeph_artgen: wrote " << bundles.files << " bundles, " << bundles.bytes << " bytes, into " << bundles.folder.string() << '\n';
        return code;
    } catch (const std::exception& e) {
        std::cerr << "zeph_artgen: " << e.what() << '\n';
        return 1;
    }
}
