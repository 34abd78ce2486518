#pragma once
// The art the battle screens show, by the names the catalogue's records give: a paragon's full
// picture in a skin, a paragon's background. None when the picture does not load (the caller
// keeps what it shows).
#include <memory>

#include "cards/ParagonData.h"
#include "engine/render/Sprite.h"

namespace Zeph::BattleArt {

std::shared_ptr<Engine::Sprite> ParagonPortrait(const ParagonView& view);
std::shared_ptr<Engine::Sprite> ParagonBackground(const ParagonView& view);

}  // namespace Zeph::BattleArt
