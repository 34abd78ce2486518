/*
 * Measuring and rendering both go through Open, which starts SDL2_ttf on first use and caches one
 * TTF_Font per size and style in a single process-wide state. A null font from Open turns into
 * zero metrics or a null texture in the callers. SetFolder empties the cache, so pointers obtained
 * from Handle before it must not be used afterwards.
 */
#include "engine/render/Font.h"

#include <algorithm>
#include <cstdlib>
#include <map>

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/platform/Log.h"

namespace Engine {

namespace {

struct FontState {
    std::filesystem::path folder;
    std::map<std::pair<int, int>, TTF_Font*> open;
    bool initialized = false;
    bool reportedFailure = false;

    // Fonts live for the process; they close when it ends.
    ~FontState() {
        // Fonts have to be closed while SDL2_ttf is still running, so TTF_Quit comes last.
        for (auto& [key, font] : open) TTF_CloseFont(font);
        if (initialized) TTF_Quit();
    }
};

FontState& State() {
    static FontState state;
    return state;
}

std::filesystem::path DefaultFolder() {
    // The environment variable wins when it is not empty, then the folder set at build time, then
    // the system path.
    if (const char* env = std::getenv("ZEPH_FONT_DIR"); env && *env) return env;
#ifdef ZEPH_ENGINE_FONT_FOLDER
    return ZEPH_ENGINE_FONT_FOLDER;
#else
    return "/usr/share/fonts/truetype/dejavu";
#endif
}

const char* FileFor(FontStyle style) {
    switch (style) {
    case FontStyle::Bold: return "DejaVuSans-Bold.ttf";
    case FontStyle::Italic: return "DejaVuSans-Oblique.ttf";
    case FontStyle::BoldAndItalic: return "DejaVuSans-BoldOblique.ttf";
    case FontStyle::Normal: break;
    }
    return "DejaVuSans.ttf";
}

TTF_Font* Open(int size, FontStyle style) {
    auto& s = State();
    // Clamping before the key is made lets sizes 0 and 1 share one entry, and 600 and 512 another.
    size = std::clamp(size, Font::kMinSize, Font::kMaxSize);
    const auto key = std::make_pair(size, static_cast<int>(style));
    if (auto it = s.open.find(key); it != s.open.end()) return it->second;
    if (!s.initialized) {
        // A failed start leaves initialized false, so the next call tries again; only the log
        // message is held back.
        if (TTF_Init() != 0) {
            if (!s.reportedFailure) Log::Error(std::string("[Font] Cannot start SDL2_ttf: ") + TTF_GetError());
            s.reportedFailure = true;
            return nullptr;
        }
        s.initialized = true;
    }
    const auto folder = s.folder.empty() ? DefaultFolder() : s.folder;
    TTF_Font* font = TTF_OpenFont((folder / FileFor(style)).string().c_str(), size);
    if (!font && style != FontStyle::Normal) {
        // A missing bold or oblique face falls back to the regular one with a synthetic style.
        font = TTF_OpenFont((folder / FileFor(FontStyle::Normal)).string().c_str(), size);
        // The style is set on the handle itself. That leaves regular text alone, because the key
        // includes the style and this handle is cached apart from the Normal one of the same size.
        if (font) TTF_SetFontStyle(font, (style == FontStyle::Bold || style == FontStyle::BoldAndItalic ? TTF_STYLE_BOLD : 0) |
                                             (style == FontStyle::Italic || style == FontStyle::BoldAndItalic ? TTF_STYLE_ITALIC : 0));
    }
    // Failures are not cached: files that appear later are found by the next call.
    if (!font) {
        if (!s.reportedFailure) Log::Error("[Font] Cannot open the font in " + folder.string() + ": " + TTF_GetError());
        s.reportedFailure = true;
        return nullptr;
    }
    s.open.emplace(key, font);
    return font;
}

} // namespace

bool Font::Available() { return Open(14, FontStyle::Normal) != nullptr; }

void* Font::Handle(int size, FontStyle style) { return Open(size, style); }

void Font::SetFolder(std::filesystem::path folder) {
    auto& s = State();
    // The handles belong to the old folder, so they are closed and later calls reopen from the new
    // one. SDL2_ttf stays started, and clearing reportedFailure lets a bad new folder be logged
    // once.
    for (auto& [key, font] : s.open) TTF_CloseFont(font);
    s.open.clear();
    s.folder = std::move(folder);
    s.reportedFailure = false;
}

Vector2 Font::Measure(std::string_view utf8, int size, FontStyle style) {
    TTF_Font* font = Open(size, style);
    if (!font) return {};
    int w = 0;
    int h = 0;
    // Empty text has width 0 but still gets the font's height, so an empty line keeps its place.
    // The copy into a string supplies the terminating zero that SDL2_ttf needs and a view may
    // lack.
    if (!utf8.empty()) TTF_SizeUTF8(font, std::string(utf8).c_str(), &w, &h);
    return {static_cast<float>(w), static_cast<float>(TTF_FontHeight(font))};
}

float Font::LineHeight(int size, FontStyle style) {
    TTF_Font* font = Open(size, style);
    return font ? static_cast<float>(TTF_FontLineSkip(font)) : 0.0f;
}

float Font::Ascent(int size, FontStyle style) {
    TTF_Font* font = Open(size, style);
    return font ? static_cast<float>(TTF_FontAscent(font)) : 0.0f;
}

float Font::Advance(char32_t glyph, int size, FontStyle style) {
    TTF_Font* font = Open(size, style);
    if (!font) return 0.0f;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(font, static_cast<Uint32>(glyph), &minx, &maxx, &miny, &maxy, &advance) != 0) return 0.0f;
    return static_cast<float>(advance);
}

std::shared_ptr<Texture> Font::Render(std::string_view utf8, int size, FontStyle style) {
    TTF_Font* font = Open(size, style);
    if (!font || utf8.empty()) return nullptr;
    // The glyphs are white so that a draw colour multiplied in gives the text its colour; the
    // antialiasing is in the alpha.
    SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, std::string(utf8).c_str(), SDL_Color{255, 255, 255, 255});
    if (!glyphs) return nullptr;
    // RGBA32 means the bytes lie in the order R, G, B, A on any platform, which the copy below
    // relies on.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(glyphs);
    if (!rgba) return nullptr;
    auto texture = std::make_shared<Texture>(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    auto pixels = texture->pixels();
    for (int y = 0; y < rgba->h; ++y) {
        // Surface rows start pitch bytes apart, which may be more than 4 * w, while the texture's
        // rows are packed. At width 10, row 2 starts at byte 2 * pitch here and at pixel 20 there.
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x)
            pixels[static_cast<std::size_t>(y * rgba->w + x)] = {row[x * 4], row[x * 4 + 1], row[x * 4 + 2], row[x * 4 + 3]};
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    texture->MarkChanged();
    return texture;
}

} // namespace Engine
