#pragma once
// Font: the engine's one typeface (DejaVu Sans, with its bold and oblique
// faces) through SDL2_ttf, opened once per size and style and kept for the
// process. Metrics are the real glyph metrics, so layout measures exactly what
// the renderer draws. Main thread only. When the font files are missing every
// operation answers with zero sizes and rendering draws nothing; the first
// failure is logged once.

#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/scene/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"

namespace Engine {

class Font {
public:
    static constexpr int kMinSize = 1;
    static constexpr int kMaxSize = 512;

    static bool Available();                                                           // the font files open
    static Vector2 Measure(std::string_view utf8, int size, FontStyle style = FontStyle::Normal);   // width and line height, pixels
    static float LineHeight(int size, FontStyle style = FontStyle::Normal);            // recommended line spacing
    static float Ascent(int size, FontStyle style = FontStyle::Normal);
    static float Advance(char32_t glyph, int size, FontStyle style = FontStyle::Normal);  // horizontal advance of one glyph
    static std::shared_ptr<Texture> Render(std::string_view utf8, int size, FontStyle style = FontStyle::Normal);  // white on clear
    static void SetFolder(std::filesystem::path folder);                               // where DejaVuSans*.ttf live; empty: the default
    static void* Handle(int size, FontStyle style);                                    // the TTF_Font, null when unavailable
};

} // namespace Engine
