/*
 * Draws a run of text through SDL2_ttf into a Texture, and measures runs without drawing them.
 * Both RasterizeText overloads go through Rasterize, which differs only in whether it may reuse a
 * texture from the caller's spares. The terminated copy of the text lives in one static buffer, so
 * these functions must not run on several threads at once.
 */
#include "engine/render/TextRaster.h"

#include <algorithm>
#include <string>

#include <SDL.h>
#include <SDL_ttf.h>

namespace Engine {

namespace {

// The text as SDL2_ttf takes it (ended by a zero), in storage kept between calls.
const char* Terminated(std::string_view utf8) {
    // The returned pointer is good only until the next call, which overwrites or reallocates this
    // storage.
    static std::string kept;
    kept.assign(utf8);
    return kept.c_str();
}

std::shared_ptr<Texture> Rasterize(const UI::Font& font, std::string_view utf8, int size, UI::FontStyle style,
                                   std::vector<std::shared_ptr<Texture>>* spares) {
    TTF_Font* face = font.Handle(size, style);
    if (face == nullptr || utf8.empty()) return nullptr;
    SDL_Surface* glyphs = TTF_RenderUTF8_Blended(face, Terminated(utf8), SDL_Color{255, 255, 255, 255});
    if (glyphs == nullptr) return nullptr;
    // RGBA32 fixes the byte order in memory as r, g, b, a on any platform, which the copy below
    // relies on.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(glyphs);
    if (rgba == nullptr) return nullptr;
    std::shared_ptr<Texture> texture;
    if (spares) {
        const auto fits = std::find_if(spares->begin(), spares->end(), [&](const std::shared_ptr<Texture>& t) {
            // A use count of 1 means the spares list is the only owner, so no one else sees the
            // pixels change. The size must match exactly because the copy replaces every pixel and
            // never resizes.
            return t && t.use_count() == 1 && t->width() == rgba->w && t->height() == rgba->h;
        });
        if (fits != spares->end()) {
            texture = std::move(*fits);
            // The move left an empty pointer in this slot, so the slot is removed.
            spares->erase(fits);
        }
    }
    if (!texture) texture = std::make_shared<Texture>(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    auto pixels = texture->pixels();
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are stepped by pitch, since SDL may pad them beyond w * 4 bytes.
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x)
            pixels[static_cast<std::size_t>(y * rgba->w + x)] = {row[x * 4], row[x * 4 + 1], row[x * 4 + 2], row[x * 4 + 3]};
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    // Writes through pixels() are followed by an explicit version bump, so that users comparing
    // versions notice a reused texture's new content.
    texture->MarkChanged();
    return texture;
}

} // namespace

std::shared_ptr<Texture> RasterizeText(const UI::Font& font, std::string_view utf8, int size, UI::FontStyle style) {
    return Rasterize(font, utf8, size, style, nullptr);
}

std::shared_ptr<Texture> RasterizeText(const UI::Font& font, std::string_view utf8, int size, UI::FontStyle style,
                                       std::vector<std::shared_ptr<Texture>>& spares) {
    return Rasterize(font, utf8, size, style, &spares);
}

Vector2 MeasureTextRun(const UI::Font& font, std::string_view utf8, int size, UI::FontStyle style) {
    TTF_Font* face = font.Handle(size, style);
    if (face == nullptr) return {};
    int w = 0;
    int h = 0;
    if (!utf8.empty()) TTF_SizeUTF8(face, Terminated(utf8), &w, &h);
    // Height comes from the font, not the text, so an empty run measures zero wide but still one
    // line high.
    return {static_cast<float>(w), static_cast<float>(TTF_FontHeight(face))};
}

} // namespace Engine
