#pragma once
// The UI toolkit's plain text component: a text with a whole-number font
// size. Changing either marks the geometry dirty.

#include "engine/ui/Graphic.h"

#include <string>

namespace Engine::UI {

class Text : public Graphic {
public:
    const std::string& text() const { return m_text; }
    void setText(std::string text) {
        if (text == m_text) return;
        m_text = std::move(text);
        SetVerticesDirty();
    }
    int fontSize() const { return m_fontSize; }
    void setFontSize(int size) {
        if (size == m_fontSize) return;
        m_fontSize = size;
        SetVerticesDirty();
    }
    bool supportRichText = true;

private:
    std::string m_text;
    int m_fontSize = 14;
};

} // namespace Engine::UI
