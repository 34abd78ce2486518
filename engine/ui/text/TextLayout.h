#pragma once
// Text layout: rich-text tags parsed into styled spans, spans measured with a
// Font, broken into lines, aligned in a rectangle and cut to it. The result
// is plain data, glyph runs with their size, style, colour and pen positions,
// which the renderer draws glyph for glyph with the same font.
//
// Coordinates of a result: relative to the top-left corner of the text's
// rectangle, x to the right, y downward; a run's baseline is its pen line.
// Tags: <b>, <i>, <color=#rrggbb>, <color=#rrggbbaa>, <color=name>,
// <size=n>, each closed by its </tag>. A tag that does not parse, or that
// closes nothing open, is shown as written.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Math.h"
#include "engine/ui/text/Font.h"

namespace Engine::UI {

enum class TextAnchor : std::uint8_t {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};
enum class HorizontalWrapMode : std::uint8_t { Wrap, Overflow };
enum class VerticalWrapMode : std::uint8_t { Truncate, Overflow };
enum class RichText : std::uint8_t { Plain, Tags };

struct TextSettings {
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    Color color = Color::white();
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    float lineSpacing = 1.0f;
    RichText richText = RichText::Tags;
    Vector2 extents{100.0f, 100.0f};          // the rectangle's width and height
};

// A stretch of text with one style, as the tags give it.
struct TextSpan {
    std::string text;
    int fontSize = 14;
    FontStyle style = FontStyle::Normal;
    Color color;
};

struct PlacedGlyph {
    char32_t codepoint = 0;
    float x = 0;                               // pen position
    float advance = 0;
};

struct GlyphRun {
    int fontSize = 14;
    FontStyle style = FontStyle::Normal;
    Color color;
    int line = 0;
    float x = 0;                               // pen position of the first glyph
    float baseline = 0;
    float width = 0;                           // sum of the advances
    std::string text;                          // the run's characters, UTF-8
    std::vector<PlacedGlyph> glyphs;
};

struct TextLine {
    float top = 0;
    float baseline = 0;
    float height = 0;
    float width = 0;                           // without trailing spaces
    int firstRun = 0;
    int runCount = 0;
};

struct TextLayoutResult {
    std::vector<GlyphRun> runs;
    std::vector<TextLine> lines;
    float contentWidth = 0;                    // the widest line
    float contentHeight = 0;                   // every line, before any cut
    bool truncated = false;                    // lines were cut at the bottom
    void Clear();                              // empty, keeping the capacity
};

class TextLayout {
public:
    static std::vector<TextSpan> Parse(std::string_view text, const TextSettings& settings);   // spans by the tags (one span when plain)
    static std::string StripTags(std::string_view text);                                      // the characters shown, without tags
    static void Build(std::string_view text, const TextSettings& settings, const Font& font, TextLayoutResult& out);
    static float PreferredWidth(std::string_view text, const TextSettings& settings, const Font& font);    // widest line, no wrapping
    static float PreferredHeight(std::string_view text, const TextSettings& settings, const Font& font);   // all lines, wrapped at the extents' width
    static bool ParseColor(std::string_view text, Color& out);                                // "#rrggbb", "#rrggbbaa" or a colour name
};

} // namespace Engine::UI
