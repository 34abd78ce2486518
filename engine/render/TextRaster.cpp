#include "engine/render/TextRaster.h"

#include <string>

#include <SDL.h>
#include <SDL_ttf.h>

namespace Engine {

std::shared_ptr<Texture> RasterizeText(const UI::Font& font, std::string_view utf8, int size, UI::FontStyle style) {
    TTF_Font* face = font.Handle(size, style);
    if (face == nullptr || utf8.empty()) return nullptr;
    SDL_Surface* glyphs = TTF_RenderUTF8_Blended(face, std::string(utf8).c_str(), SDL_Color{255, 255, 255, 255});
    if (glyphs == nullptr) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(glyphs);
    if (rgba == nullptr) return nullptr;
    auto texture = std::make_shared<Texture>(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    auto pixels = texture->pixels();
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x)
            pixels[static_cast<std::size_t>(y * rgba->w + x)] = {row[x * 4], row[x * 4 + 1], row[x * 4 + 2], row[x * 4 + 3]};
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    texture->MarkChanged();
    return texture;
}

Vector2 MeasureTextRun(const UI::Font& font, std::string_view utf8, int size, UI::FontStyle style) {
    TTF_Font* face = font.Handle(size, style);
    if (face == nullptr) return {};
    int w = 0;
    int h = 0;
    if (!utf8.empty()) TTF_SizeUTF8(face, std::string(utf8).c_str(), &w, &h);
    return {static_cast<float>(w), static_cast<float>(TTF_FontHeight(face))};
}

} // namespace Engine
