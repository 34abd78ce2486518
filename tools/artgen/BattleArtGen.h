#pragma once
// The battle scene's art: the field and its lanes, the HUD's frames and indicators, the win and
// defeat banners and the effects (the shield texture, the hint finger, the team-skill popup's
// speed lines). Drawn by the art generator into "Art/Battle/Battle" (a sheet) and single
// pictures under "Art/Battle/".
#include <functional>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace ArtGen {

struct SheetCell {
    std::string name;
    Engine::Texture picture;
    Engine::SpriteBorder border;   // the slicing border; none for a plain picture
};

struct BattleArtOutput {
    std::function<bool(const std::string& path, const Engine::Texture& picture)> picture;
    std::function<bool(const std::string& path, int cellWidth, int cellHeight, const std::vector<SheetCell>& cells)> sheet;
};

bool DrawBattleArt(const BattleArtOutput& out);

}  // namespace ArtGen
