#include "engine/ui/Text.h"

#include "engine/scene/RectTransform.h"

namespace Engine::UI {

void Text::Changed() {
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
    if (!m_font) const_cast<Text*>(this)->m_font = Font::Default();
    return m_font;
}

void Text::setFont(std::shared_ptr<Font> font) {
    m_font = std::move(font);
    Changed();
}

TextSettings Text::Settings() const {
    TextSettings s = m_settings;
    s.color = color();
    s.richText = supportRichText ? RichText::Tags : RichText::Plain;
    if (auto* rt = rectTransform()) {
        const Rect r = rt->rect();
        s.extents = {r.width, r.height};
    }
    return s;
}

const TextLayoutResult& Text::layout() const {
    const TextSettings s = Settings();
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
    if (m_preferredWidth < 0) m_preferredWidth = TextLayout::PreferredWidth(m_text, Settings(), *font());
    return m_preferredWidth;
}

float Text::preferredHeight() const {
    const TextSettings s = Settings();
    if (m_preferredHeightVersion != version() || m_preferredHeightWidth != s.extents.x) {
        m_preferredHeight = TextLayout::PreferredHeight(m_text, s, *font());
        m_preferredHeightVersion = version();
        m_preferredHeightWidth = s.extents.x;
    }
    return m_preferredHeight;
}

} // namespace Engine::UI
