// Text layout. Sections: UTF-8 and colours; rich-text tags; measuring and
// line breaking; placing runs.

#include "engine/ui/text/TextLayout.h"

#include "engine/platform/Utf8.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <span>

namespace Engine::UI {

namespace {

// --- UTF-8 and colours -------------------------------------------------------

using Utf8::NextCodepoint;

void AppendUtf8(std::string& out, char32_t cp) { Utf8::Append(out, cp); }

// Returns -1 for anything but a hex digit, which ParseColor uses to reject the whole colour.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// --- rich-text tags ----------------------------------------------------------

enum class TagKind { Bold, Italic, Color, Size };

// Saving the full style, not just the changed property, lets a closing tag restore everything in
// one assignment.
struct OpenTag {
    TagKind kind;
    TextSpan style;    // the style before the tag
};

// Relies on the enum values being bits: Bold 1 and Italic 2 combine to 3, which is BoldAndItalic.
// Adding a style that is already set changes nothing.
FontStyle With(FontStyle s, FontStyle add) {
    return static_cast<FontStyle>(static_cast<std::uint8_t>(s) | static_cast<std::uint8_t>(add));
}

// Strips one matching pair of single or double quotes. A lone or mismatched quote is kept, which
// makes the value fail to parse afterwards.
std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return v.substr(1, v.size() - 2);
    return v;
}

// Applies the tag in body (between < and >) to the current style; false when it is no tag of ours.
bool ApplyTag(std::string_view body, TextSpan& current, std::vector<OpenTag>& open) {
    if (!body.empty() && body.front() == '/') {
        const auto name = body.substr(1);
        TagKind kind;
        if (name == "b") kind = TagKind::Bold;
        else if (name == "i") kind = TagKind::Italic;
        else if (name == "color") kind = TagKind::Color;
        else if (name == "size") kind = TagKind::Size;
        else return false;
        // Searches from the innermost tag outwards. In "<b><i>x</b>y</i>" the </b> restores the
        // style from before <b> and drops both tags, so the later </i> matches nothing and is
        // shown as text.
        for (auto it = open.rbegin(); it != open.rend(); ++it) {
            if (it->kind != kind) continue;
            // Closing an outer tag closes the ones opened inside it.
            current = it->style;
            // A reverse iterator's base() points one element past it, so std::next(it).base() is
            // the matched tag itself, and the erase removes it and all tags opened after it. The
            // style has to be copied out before this.
            open.erase(std::next(it).base(), open.end());
            return true;
        }
        return false;
    }
    if (body == "b") {
        open.push_back({TagKind::Bold, current});
        current.style = With(current.style, FontStyle::Bold);
        return true;
    }
    if (body == "i") {
        open.push_back({TagKind::Italic, current});
        current.style = With(current.style, FontStyle::Italic);
        return true;
    }
    if (body.starts_with("color=")) {
        Color c;
        // Parsed into a local first, so a bad colour leaves both the style and the open tags
        // untouched.
        if (!TextLayout::ParseColor(Unquote(body.substr(6)), c)) return false;
        open.push_back({TagKind::Color, current});
        current.color = c;
        return true;
    }
    if (body.starts_with("size=")) {
        const auto v = Unquote(body.substr(5));
        int size = 0;
        const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), size);
        // The whole value must be a number from 1 to 1024: "20px" fails because characters are
        // left over, and "+20" because from_chars takes no plus sign. A rejected tag appears as
        // literal text.
        if (ec != std::errc() || end != v.data() + v.size() || size <= 0 || size > 1024) return false;
        open.push_back({TagKind::Size, current});
        current.fontSize = size;
        return true;
    }
    return false;
}

// --- measuring and line breaking ---------------------------------------------

struct Atom {
    char32_t cp;
    int span;
    float advance;
};

struct LineSpan {
    std::size_t begin, end;   // atoms [begin, end)
    float width;              // without trailing spaces
};

// A newline is not a space here, as BreakLines handles it separately. U+3000 is the ideographic
// space.
bool IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }

// Advances as SDL2_ttf places glyphs when it draws a run (its shaped
// advances, which carry no pair kerning for this face), so a run measured
// here is exactly as wide as the renderer draws it.
void Measure(std::span<const TextSpan> spans, const Font& font, std::vector<Atom>& atoms) {
    atoms.clear();
    for (std::size_t si = 0; si < spans.size(); ++si) {
        const auto& span = spans[si];
        // The loop has no increment of its own: NextCodepoint moves i past the bytes it reads.
        for (std::size_t i = 0; i < span.text.size();) {
            const char32_t cp = NextCodepoint(span.text, i);
            const float advance = cp == '\n' ? 0.0f : font.Glyph(cp, span.fontSize, span.style).advance;
            atoms.push_back({cp, static_cast<int>(si), advance});
        }
    }
}

float TrimmedWidth(const std::vector<Atom>& atoms, std::size_t begin, std::size_t end) {
    while (end > begin && IsSpace(atoms[end - 1].cp)) --end;
    // Leaving out the trailing spaces lets right-aligned text end at its last visible glyph. A
    // line of nothing but spaces has width 0.
    float w = 0;
    for (std::size_t i = begin; i < end; ++i) w += atoms[i].advance;
    return w;
}

// Greedy breaking. With "aa bb cc", 10 per character and maxWidth 50, "aa bb" just fits, the
// following space hangs over the edge, and the first c would need 70. The first line becomes atoms
// [0, 6) with trimmed width 50, and "cc" starts the second.
void BreakLines(const std::vector<Atom>& atoms, HorizontalWrapMode wrap, float maxWidth, std::vector<LineSpan>& lines) {
    lines.clear();
    std::size_t start = 0;
    std::size_t lastBreak = 0;     // first atom after the last space run, 0 when none
    float width = 0;
    for (std::size_t i = 0; i < atoms.size(); ++i) {
        const auto& a = atoms[i];
        if (a.cp == '\n') {
            // The newline belongs to neither line. Text ending in one therefore gets an extra
            // empty line from the final push.
            lines.push_back({start, i, TrimmedWidth(atoms, start, i)});
            start = i + 1;
            lastBreak = 0;
            width = 0;
            continue;
        }
        // Spaces never cause a wrap. The 0.01 absorbs rounding in the summed advances, so text
        // measured to fit exactly does not break. The i > start test keeps at least one atom on a
        // line even if it is wider than maxWidth; otherwise empty lines would be emitted.
        if (wrap == HorizontalWrapMode::Wrap && !IsSpace(a.cp) && width + a.advance > maxWidth + 0.01f && i > start) {
            if (lastBreak > start) {
                lines.push_back({start, lastBreak, TrimmedWidth(atoms, start, lastBreak)});
                start = lastBreak;
            } else {
                // No space to break at, so the word itself is split: "abcdef" at 10 per character
                // and maxWidth 30 becomes "abc" and "def".
                lines.push_back({start, i, TrimmedWidth(atoms, start, i)});
                start = i;
            }
            lastBreak = 0;
            width = 0;
            // The part of the word already passed moves to the new line, so its width is summed
            // again. In "aa bbb" with maxWidth 45 the wrap comes at the second b, and the new line
            // starts with the 10 of the first.
            for (std::size_t k = start; k < i; ++k) width += atoms[k].advance;
        }
        width += a.advance;
        // Recorded only at the last space of a run, so the whole run stays at the end of the
        // earlier line and the next line starts with a visible character.
        if (IsSpace(a.cp) && i + 1 < atoms.size() && !IsSpace(atoms[i + 1].cp)) lastBreak = i + 1;
    }
    // Runs unconditionally, so even empty text yields one line and takes up one line's height.
    lines.push_back({start, atoms.size(), TrimmedWidth(atoms, start, atoms.size())});
}

// Writes the spans of a text into spans[0, count) and returns count, reusing the storage of
// the spans kept there from an earlier text (a kept vector allocates nothing once grown).
std::size_t ParseInto(std::string_view text, const TextSettings& settings, std::vector<TextSpan>& spans, std::vector<OpenTag>& open) {
    std::size_t count = 0;
    bool building = false;    // spans[count] is taking characters
    TextSpan style{{}, settings.fontSize, settings.fontStyle, settings.color};    // its text stays empty
    const auto put = [&](std::string_view chars) {
        // A span is opened only when characters arrive, so adjacent tags leave no empty spans:
        // "<b><i>x</i></b>" gives one span. The style is copied at that moment, and later changes
        // need a flush to take effect.
        if (!building) {
            if (count == spans.size()) spans.emplace_back();
            auto& span = spans[count];
            span.text.clear();
            span.fontSize = style.fontSize;
            span.style = style.style;
            span.color = style.color;
            building = true;
        }
        spans[count].text.append(chars);
    };
    const auto flush = [&] {
        if (!building) return;
        ++count;
        building = false;
    };
    // Plain text becomes a single span with its angle brackets intact, and an empty text still
    // gives one empty span.
    if (settings.richText == RichText::Plain) {
        put(text);
        flush();
        return count;
    }
    open.clear();
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            const auto close = text.find('>', i + 1);
            // A '<' with no '>' after it is ordinary text.
            if (close != std::string_view::npos) {
                const auto body = text.substr(i + 1, close - i - 1);
                // A tag changes the style and the open tags only when it is one of ours.
                TextSpan probe{{}, style.fontSize, style.style, style.color};
                if (ApplyTag(body, probe, open)) {
                    // Ends the span in the old style; the next character then opens one with the
                    // new style.
                    flush();
                    style = std::move(probe);
                    i = close + 1;
                    continue;
                }
            }
        }
        // Only one byte is consumed, so a rejected '<' does not swallow a tag behind it: in "a<3
        // <b>x</b>" the first body is "3 <b", which fails, and the real <b> is still found. Going
        // byte by byte keeps UTF-8 intact because '<' never occurs inside a multi-byte sequence.
        put(text.substr(i, 1));
        ++i;
    }
    flush();
    // Empty text or text made only of tags still returns one empty span in the base style.
    if (count == 0) {
        style = {{}, settings.fontSize, settings.fontStyle, settings.color};
        put({});
        flush();
    }
    return count;
}

// Working buffers kept between calls so that repeated layouts reuse their capacity. Entries of
// spans past spanCount are left over from earlier texts, so readers go through Spans().
struct Scratch {
    std::vector<TextSpan> spans;      // the first spanCount are the text's; the rest keep their storage
    std::size_t spanCount = 0;
    std::vector<OpenTag> open;
    std::vector<Atom> atoms;
    std::vector<LineSpan> lines;
    std::vector<GlyphRun> spareRuns;  // runs of layouts built again, their storage kept for the next runs
    std::span<const TextSpan> Spans() const { return {spans.data(), spanCount}; }
    void Parse(std::string_view text, const TextSettings& settings) { spanCount = ParseInto(text, settings, spans, open); }
};

// One instance serves Build, PreferredWidth and PreferredHeight, and each call overwrites the
// contents. They must not run at the same time or inside one another, and nothing may hold on to
// the buffers after returning.
Scratch& Shared() {
    static Scratch scratch;
    return scratch;
}

// Takes the largest line height and the largest ascent among the atoms' faces, separately, so
// mixed sizes share one baseline.
void LineMetrics(const std::vector<Atom>& atoms, const LineSpan& line, std::span<const TextSpan> spans, const TextSettings& settings,
                 const Font& font, float& height, float& ascent) {
    height = 0;
    ascent = 0;
    bool any = false;
    for (std::size_t i = line.begin; i < line.end; ++i) {
        const auto& span = spans[static_cast<std::size_t>(atoms[i].span)];
        const auto face = font.Face(span.fontSize, span.style);
        height = std::max(height, face.lineHeight);
        ascent = std::max(ascent, face.ascent);
        any = true;
    }
    // An empty line has no atom to ask, so it takes the face from the settings and blank lines
    // keep their height.
    if (!any) {
        const auto face = font.Face(settings.fontSize, settings.fontStyle);
        height = face.lineHeight;
        ascent = face.ascent;
    }
    // Spacing scales the height but not the ascent, so the first baseline stays put: a height of
    // 24 at spacing 1.5 becomes 36, with the added 12 below the text.
    height *= settings.lineSpacing;
}

// The share of the free width placed left of a line: none, half or all. AlignY does the same for
// the space above the block.
float AlignX(TextAnchor a) {
    switch (a) {
    case TextAnchor::UpperCenter: case TextAnchor::MiddleCenter: case TextAnchor::LowerCenter: return 0.5f;
    case TextAnchor::UpperRight: case TextAnchor::MiddleRight: case TextAnchor::LowerRight: return 1.0f;
    default: return 0.0f;
    }
}

float AlignY(TextAnchor a) {
    switch (a) {
    case TextAnchor::MiddleLeft: case TextAnchor::MiddleCenter: case TextAnchor::MiddleRight: return 0.5f;
    case TextAnchor::LowerLeft: case TextAnchor::LowerCenter: case TextAnchor::LowerRight: return 1.0f;
    default: return 0.0f;
    }
}

} // namespace

// clear() keeps the vectors' capacity, so a result that is built repeatedly settles without new
// allocations of its own.
void TextLayoutResult::Clear() {
    runs.clear();
    lines.clear();
    contentWidth = 0;
    contentHeight = 0;
    truncated = false;
}

// Accepts the listed names in exactly this lower-case spelling, or '#' with six or eight hex
// digits. out is written only on success, so a caller's colour survives a failed parse.
bool TextLayout::ParseColor(std::string_view text, Color& out) {
    struct Named { std::string_view name; Color color; };
    static constexpr Named kNames[] = {
        {"white", Color::white()}, {"black", Color::black()}, {"red", Color::red()}, {"green", Color::green()},
        {"blue", {0, 0, 1, 1}}, {"yellow", {1, 0.92f, 0.016f, 1}}, {"grey", {0.5f, 0.5f, 0.5f, 1}},
        {"gray", {0.5f, 0.5f, 0.5f, 1}}, {"orange", {1, 0.647f, 0, 1}}, {"purple", {0.502f, 0, 0.502f, 1}},
        {"clear", Color::clear()},
    };
    for (const auto& n : kNames) {
        if (text == n.name) { out = n.color; return true; }
    }
    if (text.size() != 7 && text.size() != 9) return false;
    if (text.front() != '#') return false;
    // Alpha starts at 1 and is replaced only by the eight-digit form.
    float parts[4] = {1, 1, 1, 1};
    // Runs three times for 7 characters and four times for 9. "#ff8000" gives 255/255 = 1, 128/255
    // = about 0.502 and 0.
    for (std::size_t k = 0; k * 2 + 1 < text.size(); ++k) {
        const int hi = HexDigit(text[1 + k * 2]);
        const int lo = HexDigit(text[2 + k * 2]);
        if (hi < 0 || lo < 0) return false;
        parts[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {parts[0], parts[1], parts[2], parts[3]};
    return true;
}

std::vector<TextSpan> TextLayout::Parse(std::string_view text, const TextSettings& settings) {
    std::vector<TextSpan> spans;
    std::vector<OpenTag> open;
    spans.resize(ParseInto(text, settings, spans, open));
    return spans;
}

std::string TextLayout::StripTags(std::string_view text) {
    TextSettings settings;
    std::string out;
    for (const auto& span : Parse(text, settings)) out += span.text;
    // Only accepted tags disappear; anything Parse kept as literal text stays in the result.
    return out;
}

void TextLayout::Build(std::string_view text, const TextSettings& settings, const Font& font, TextLayoutResult& out) {
    auto& scratch = Shared();
    // The runs built before give their storage to the runs built now (and to other layouts').
    constexpr std::size_t kMostSpareRuns = 256;
    // The runs must be moved out before out.Clear(), which would free their text and glyph
    // storage. The cap limits how much memory stays parked after a very large layout.
    for (auto& run : out.runs) {
        if (scratch.spareRuns.size() >= kMostSpareRuns) break;
        scratch.spareRuns.push_back(std::move(run));
    }
    out.Clear();
    scratch.Parse(text, settings);
    Measure(scratch.Spans(), font, scratch.atoms);
    BreakLines(scratch.atoms, settings.horizontalOverflow, settings.extents.x, scratch.lines);

    // Line boxes first: the total height places the block vertically.
    float total = 0;
    float widest = 0;
    out.lines.reserve(scratch.lines.size());
    for (const auto& l : scratch.lines) {
        float height = 0, ascent = 0;
        LineMetrics(scratch.atoms, l, scratch.Spans(), settings, font, height, ascent);
        TextLine line;
        line.top = total;
        line.height = height;
        line.baseline = total + ascent;
        line.width = l.width;
        out.lines.push_back(line);
        total += height;
        widest = std::max(widest, l.width);
    }
    // Taken before truncation, so the content size covers the lines that are cut off as well.
    out.contentWidth = widest;
    out.contentHeight = total;

    std::size_t shownLines = out.lines.size();
    if (settings.verticalOverflow == VerticalWrapMode::Truncate) {
        shownLines = 0;
        while (shownLines < out.lines.size() && out.lines[shownLines].top + out.lines[shownLines].height <= settings.extents.y + 0.01f) ++shownLines;
        out.truncated = shownLines < out.lines.size();
        out.lines.resize(shownLines);
    }
    float shownHeight = 0;
    for (const auto& l : out.lines) shownHeight += l.height;
    // Uses the height of the lines that remain, so truncated text is aligned by what is visible.
    // With extents.y 100 and 48 shown, middle alignment shifts by 26; when text overflows, the
    // shift turns negative and the block sticks out on both sides.
    const float dy = (settings.extents.y - shownHeight) * AlignY(settings.alignment);
    const float ax = AlignX(settings.alignment);

    for (std::size_t li = 0; li < shownLines; ++li) {
        auto& line = out.lines[li];
        line.top += dy;
        line.baseline += dy;
        // The same index fits both lists because truncation removed lines only from the end.
        const auto& span = scratch.lines[li];
        float pen = (settings.extents.x - line.width) * ax;
        line.firstRun = static_cast<int>(out.runs.size());
        // Reset for each line, so a span that continues across a wrap starts a new run there and
        // no run covers two lines.
        int lastSpan = -1;
        for (std::size_t i = span.begin; i < span.end; ++i) {
            const auto& a = scratch.atoms[i];
            if (a.cp == '\n') continue;
            if (a.span != lastSpan) {
                const auto& s = scratch.spans[static_cast<std::size_t>(a.span)];
                GlyphRun run;
                // A spare run still holds its old contents. Text, glyphs and width are reset here
                // because they accumulate, and the other fields are overwritten below; a field
                // added to GlyphRun has to be handled in one of the two places.
                if (!scratch.spareRuns.empty()) {
                    run = std::move(scratch.spareRuns.back());
                    scratch.spareRuns.pop_back();
                    run.text.clear();
                    run.glyphs.clear();
                    run.width = 0;
                }
                run.fontSize = s.fontSize;
                run.style = s.style;
                run.color = s.color;
                run.line = static_cast<int>(li);
                run.x = pen;
                run.baseline = line.baseline;
                out.runs.push_back(std::move(run));
                lastSpan = a.span;
            }
            auto& run = out.runs.back();
            // The stored position includes the line's alignment offset and is not relative to the
            // run. Trailing spaces are added too, so the runs of a line can be wider than
            // line.width.
            run.glyphs.push_back({a.cp, pen, a.advance});
            AppendUtf8(run.text, a.cp);
            run.width += a.advance;
            pen += a.advance;
        }
        // Runs are addressed by index and count, which stay correct while the vector grows. An
        // empty line has a count of 0.
        line.runCount = static_cast<int>(out.runs.size()) - line.firstRun;
    }
}

float TextLayout::PreferredWidth(std::string_view text, const TextSettings& settings, const Font& font) {
    auto& scratch = Shared();
    scratch.Parse(text, settings);
    Measure(scratch.Spans(), font, scratch.atoms);
    // Overflow mode breaks only at newlines, so the extents in the settings do not matter here.
    BreakLines(scratch.atoms, HorizontalWrapMode::Overflow, 0, scratch.lines);
    float widest = 0;
    for (const auto& l : scratch.lines) widest = std::max(widest, l.width);
    // Rounded up so that a rect given this width does not wrap the text: 40.2 becomes 41.
    return std::ceil(widest);
}

// The caller must put the intended width into settings.extents.x first, since wrapping decides the
// number of lines; extents.y is not read. Lines break exactly as in Build with the same settings.
float TextLayout::PreferredHeight(std::string_view text, const TextSettings& settings, const Font& font) {
    auto& scratch = Shared();
    scratch.Parse(text, settings);
    Measure(scratch.Spans(), font, scratch.atoms);
    BreakLines(scratch.atoms, settings.horizontalOverflow, settings.extents.x, scratch.lines);
    float total = 0;
    for (const auto& l : scratch.lines) {
        float height = 0, ascent = 0;
        LineMetrics(scratch.atoms, l, scratch.Spans(), settings, font, height, ascent);
        total += height;
    }
    // Rounded up so that truncation in a rect of this height does not drop the last line.
    return std::ceil(total);
}

} // namespace Engine::UI
