#pragma once
// Fonts for the UI toolkit: one typeface family (regular, bold, italic, bold
// italic files) opened through SDL2_ttf at any pixel size. The text layout
// measures with it and the renderer draws with the very same TTF handles, so
// what is measured is what is drawn.
//
// Font::Default() is DejaVu Sans: "Fonts/DejaVuSans.ttf" in the resources
// folder when present, else the system's copy. When no file can be opened the
// font logs one error and measures with fixed metrics (half the size per
// glyph) so screens still lay out. Main thread only.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>

struct _TTF_Font;

namespace Engine::UI {

enum class FontStyle : std::uint8_t { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

// One glyph's metrics at one size, in pixels (y up from the baseline).
struct GlyphMetrics {
    float advance = 0;
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
};

// The vertical metrics of a face at one size, in pixels.
struct FaceMetrics {
    float ascent = 0;          // above the baseline
    float descent = 0;         // below the baseline (positive)
    float lineHeight = 0;      // recommended distance between baselines
};

class Font {
public:
    struct Files {
        std::filesystem::path regular, bold, italic, boldItalic;   // empty style files fall back to the regular one
    };
    explicit Font(Files files, std::string name = "DejaVuSans");
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    static std::shared_ptr<Font> Default();                        // DejaVu Sans, opened once per process
    static std::filesystem::path FindDefaultFile(FontStyle style); // where the default face's file is; empty when none

    const std::string& name() const { return m_name; }
    bool usable() const;                                           // a real face opened (else fixed metrics)
    const std::filesystem::path& file(FontStyle style) const;      // the file drawn for a style

    GlyphMetrics Glyph(char32_t codepoint, int size, FontStyle style) const;   // cached
    float Kerning(char32_t left, char32_t right, int size, FontStyle style) const;   // the face's pair kerning (SDL2_ttf's run drawing does not apply it)
    FaceMetrics Face(int size, FontStyle style) const;
    _TTF_Font* Handle(int size, FontStyle style) const;            // the SDL2_ttf font the renderer draws with; null when unusable

private:
    struct Sized;
    Sized& At(int size, FontStyle style) const;

    Files m_files;
    std::string m_name;
    mutable std::unordered_map<std::uint32_t, std::unique_ptr<Sized>> m_sized;   // key: size << 2 | style
    mutable bool m_reportedFailure = false;
};

} // namespace Engine::UI
