/*
 * Stores a text's content and settings and works out the fitted font size, the placed layout and
 * the preferred sizes only when asked. A changed setting raises the version, and cached results
 * are reused while the version and the extents they depend on still match; the preferred width is
 * instead reset by Changed. Drawing uses the fitted size, while preferred sizes use the text's
 * own, so best fit does not feed back into the layout that sizes the rectangle.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <vector>

#include "engine/scene/RectTransform.h"

namespace Engine::UI {

void Text::Changed() {
    // A negative width means not measured yet, so preferredWidth measures again on its next call.
    m_preferredWidth = -1;
    SetVerticesDirty();
    SetLayoutDirty();
}

void Text::setText(std::string text) {
    if (text == m_text) return;
    m_text = std::move(text);
    Changed();
}

void Text::setFontSize(int size) {
    if (size == m_settings.fontSize) return;
    m_settings.fontSize = size;
    Changed();
}

void Text::setFontStyle(FontStyle style) {
    if (style == m_settings.fontStyle) return;
    m_settings.fontStyle = style;
    Changed();
}

void Text::setAlignment(TextAnchor alignment) {
    if (alignment == m_settings.alignment) return;
    m_settings.alignment = alignment;
    // Alignment moves lines without changing the room they need, so the layout system is not
    // involved; the raised version still makes layout() place the runs again.
    SetVerticesDirty();
}

void Text::setHorizontalOverflow(HorizontalWrapMode mode) {
    if (mode == m_settings.horizontalOverflow) return;
    m_settings.horizontalOverflow = mode;
    Changed();
}

void Text::setVerticalOverflow(VerticalWrapMode mode) {
    if (mode == m_settings.verticalOverflow) return;
    m_settings.verticalOverflow = mode;
    Changed();
}

void Text::setLineSpacing(float spacing) {
    if (spacing == m_settings.lineSpacing) return;
    m_settings.lineSpacing = spacing;
    Changed();
}

const std::shared_ptr<Font>& Text::font() const {
    // The default font is stored on first use, hence the cast in a const getter. Passing null to
    // setFont brings the default back.
    if (!m_font) const_cast<Text*>(this)->m_font = Font::Default();
    return m_font;
}

void Text::setFont(std::shared_ptr<Font> font) {
    m_font = std::move(font);
    Changed();
}

void Text::setResizeTextForBestFit(bool on) {
    if (on == m_bestFit) return;
    m_bestFit = on;
    Changed();
}

void Text::setResizeTextMinSize(int size) {
    if (size == m_bestFitMin) return;
    m_bestFitMin = size;
    Changed();
}

void Text::setResizeTextMaxSize(int size) {
    if (size == m_bestFitMax) return;
    m_bestFitMax = size;
    Changed();
}

TextSettings Text::OwnSettings() const {
    TextSettings s = m_settings;
    s.color = color();
    s.richText = supportRichText ? RichText::Tags : RichText::Plain;
    if (auto* rt = rectTransform()) {
        const Rect r = rt->rect();
        s.extents = {r.width, r.height};
    }
    return s;
}

TextSettings Text::Settings() const {
    TextSettings s = OwnSettings();
    if (m_bestFit) s.fontSize = FittedSize(s);
    return s;
}

int Text::drawnFontSize() const { return m_bestFit ? FittedSize(OwnSettings()) : m_settings.fontSize; }

int Text::FittedSize(const TextSettings& own) const {
    if (m_fittedVersion == version() && m_fittedExtents == own.extents) return m_fittedSize;
    // Odd limits still give a valid range: a minimum of 40 with a maximum of 10 searches only size
    // 10, and sizes below 1 are raised to 1.
    const int smallest = std::max(1, std::min(m_bestFitMin, m_bestFitMax));
    const int largest = std::max(smallest, m_bestFitMax);
    // A size fits when all its lines fit the height and, when wrapping, no word runs past the sides
    // or has to be broken inside: a line that ends without a space and without a line break in
    // the text was cut inside a word.
    const auto hardBreaks = static_cast<int>(std::count(m_text.begin(), m_text.end(), '\n'));
    // Kept between fittings (main thread only, as every layout): a trial allocates nothing once grown.
    static TextLayoutResult trial;
    static std::vector<char32_t> lastOfLine;
    const auto fits = [&](int size) {
        TextSettings s = own;
        s.fontSize = size;
        TextLayout::Build(m_text, s, *font(), trial);
        if (trial.truncated || trial.contentHeight > s.extents.y + 0.5f) return false;
        // Lines that may run past the sides are not wrapped, so the height alone decides.
        if (s.horizontalOverflow != HorizontalWrapMode::Wrap) return true;
        if (trial.contentWidth > s.extents.x + 0.5f) return false;
        // Lines start out as ending in a space, so a line without glyphs is not counted as a cut
        // word.
        lastOfLine.assign(trial.lines.size(), U' ');
        for (const auto& run : trial.runs)
            if (!run.glyphs.empty() && run.line >= 0 && static_cast<std::size_t>(run.line) < lastOfLine.size())
                lastOfLine[static_cast<std::size_t>(run.line)] = run.glyphs.back().codepoint;
        int unspacedEnds = 0;
        // The last line is left out because it ends with the text. For "Hello world\nBye", the
        // lines "Hello ", "world" and "Bye" give one unspaced end against one line break, which
        // fits; cutting "world" in two gives two, which does not.
        for (std::size_t li = 0; li + 1 < lastOfLine.size(); ++li)
            if (lastOfLine[li] != U' ' && lastOfLine[li] != U'\t') ++unspacedEnds;
        return unspacedEnds <= hardBreaks;
    };
    int lo = smallest, hi = largest;   // the answer lies in [lo, hi]; lo when nothing fits
    if (fits(largest)) {
        lo = largest;
    } else {
        // Halving relies on smaller sizes fitting whenever a larger one does. Here hi is known not
        // to fit, and lo either fits or is the untested minimum: for 10 to 40, once 40 fails, 25
        // is tried, then 32 or 17.
        while (lo < hi - 1) {
            const int mid = lo + (hi - lo) / 2;
            (fits(mid) ? lo : hi) = mid;
        }
    }
    m_fittedSize = lo;
    m_fittedVersion = version();
    m_fittedExtents = own.extents;
    return m_fittedSize;
}

const TextLayoutResult& Text::layout() const {
    const TextSettings s = Settings();
    // The rebuild reuses m_layout in place, so a reference returned earlier shows the new runs
    // afterwards.
    if (m_layoutVersion != version() || m_layoutExtents != s.extents) {
        TextLayout::Build(m_text, s, *font(), m_layout);
        m_layoutVersion = version();
        m_layoutExtents = s.extents;
    }
    return m_layout;
}

std::string Text::shownText() const {
    if (!supportRichText) return m_text;
    return TextLayout::StripTags(m_text);
}

float Text::preferredWidth() const {
    if (m_preferredWidth < 0) m_preferredWidth = TextLayout::PreferredWidth(m_text, OwnSettings(), *font());
    return m_preferredWidth;
}

float Text::preferredHeight() const {
    const TextSettings s = OwnSettings();
    // Only the width is compared, since wrapping depends on it: a rectangle that just grows taller
    // keeps the cached height.
    if (m_preferredHeightVersion != version() || m_preferredHeightWidth != s.extents.x) {
        m_preferredHeight = TextLayout::PreferredHeight(m_text, s, *font());
        m_preferredHeightVersion = version();
        m_preferredHeightWidth = s.extents.x;
    }
    return m_preferredHeight;
}

} // namespace Engine::UI
