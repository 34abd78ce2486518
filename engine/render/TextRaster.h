#pragma once
// Text rasterising for the renderer and the art tools: one run of UTF-8 text
// drawn white on clear with the UI toolkit's font handles, the same faces the
// text layout measures with. Main thread only. A font without a usable face
// (missing files) draws nothing and measures zero.

#include <memory>
#include <string_view>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/scene/Math.h"
#include "engine/ui/text/Font.h"

namespace Engine {

std::shared_ptr<Texture> RasterizeText(const UI::Font& font, std::string_view utf8, int size, UI::FontStyle style);   // null when nothing drawn
// The same, drawn into one of `spares` (textures nobody else holds) when one has the raster's
// size: that one leaves the spares, changed (its version bumped).
std::shared_ptr<Texture> RasterizeText(const UI::Font& font, std::string_view utf8, int size, UI::FontStyle style,
                                       std::vector<std::shared_ptr<Texture>>& spares);
Vector2 MeasureTextRun(const UI::Font& font, std::string_view utf8, int size, UI::FontStyle style);   // the raster's width and height, pixels

} // namespace Engine
