#pragma once
// The UI toolkit's text: content with rich-text tags, a font, size, style,
// colour, alignment, overflow and line spacing. It lays itself out lazily
// with the font's real glyph metrics (layout() is rebuilt only after a change
// or a resize) and reports preferred sizes to the layout system. Changing
// anything that shows marks the geometry dirty and the layout for rebuild.
// With best fit the text is drawn at the largest size from the maximum down
// to the minimum at which all of it fits its rectangle (the smallest when none
// does); its preferred sizes stay those of its own font size.

#include "engine/ui/UIRoles.h"
#include <memory>
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/layout/ILayoutElement.h"
#include "engine/ui/text/TextLayout.h"

namespace Engine::UI {

class Text : public Graphic, public ILayoutElement {
public:
    std::uint32_t uiRoles() const override { return Role::Graphic | Role::LayoutElement; }
    void* uiInterface(std::uint32_t role) override { return role == Role::LayoutElement ? static_cast<ILayoutElement*>(this) : nullptr; }
    const std::string& text() const { return m_text; }
    void setText(std::string text);
    int fontSize() const { return m_settings.fontSize; }
    void setFontSize(int size);
    FontStyle fontStyle() const { return m_settings.fontStyle; }
    void setFontStyle(FontStyle style);
    TextAnchor alignment() const { return m_settings.alignment; }
    void setAlignment(TextAnchor alignment);
    HorizontalWrapMode horizontalOverflow() const { return m_settings.horizontalOverflow; }
    void setHorizontalOverflow(HorizontalWrapMode mode);
    VerticalWrapMode verticalOverflow() const { return m_settings.verticalOverflow; }
    void setVerticalOverflow(VerticalWrapMode mode);
    float lineSpacing() const { return m_settings.lineSpacing; }
    void setLineSpacing(float spacing);
    const std::shared_ptr<Font>& font() const;                  // the default font when none was set
    void setFont(std::shared_ptr<Font> font);
    bool resizeTextForBestFit() const { return m_bestFit; }
    void setResizeTextForBestFit(bool on);
    int resizeTextMinSize() const { return m_bestFitMin; }
    void setResizeTextMinSize(int size);
    int resizeTextMaxSize() const { return m_bestFitMax; }
    void setResizeTextMaxSize(int size);
    int drawnFontSize() const;                                  // the font size after best fit
    bool supportRichText = true;

    const TextLayoutResult& layout() const;                     // runs placed in the current rectangle
    std::string shownText() const;                              // the characters shown, tags stripped

    // ILayoutElement
    float minWidth() const override { return 0; }
    float preferredWidth() const override;
    float flexibleWidth() const override { return -1; }
    float minHeight() const override { return 0; }
    float preferredHeight() const override;                     // wrapped at the current width
    float flexibleHeight() const override { return -1; }
    int layoutPriority() const override { return 0; }

private:
    TextSettings Settings() const;                              // at the drawn size
    TextSettings OwnSettings() const;                           // at the text's own font size
    int FittedSize(const TextSettings& own) const;
    void Changed();

    std::string m_text;
    TextSettings m_settings;
    std::shared_ptr<Font> m_font;
    mutable TextLayoutResult m_layout;
    mutable std::uint32_t m_layoutVersion = ~0u;
    mutable Vector2 m_layoutExtents{-1, -1};
    mutable float m_preferredWidth = -1;
    mutable float m_preferredHeight = -1;
    mutable float m_preferredHeightWidth = -1;     // the width it was measured at
    mutable std::uint32_t m_preferredHeightVersion = ~0u;
    bool m_bestFit = false;
    int m_bestFitMin = 10;
    int m_bestFitMax = 40;
    mutable int m_fittedSize = -1;
    mutable std::uint32_t m_fittedVersion = ~0u;
    mutable Vector2 m_fittedExtents{-1, -1};
};

} // namespace Engine::UI
