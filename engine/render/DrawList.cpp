#include "engine/render/DrawList.h"

namespace Engine {

void DrawList::FillRect(const Rect& destination, const Color& color, std::optional<Rect> clip) {
    DrawCommand c;
    c.destination = destination;
    c.color = color;
    c.clip = clip;
    m_commands.push_back(std::move(c));
}

void DrawList::DrawTexture(std::shared_ptr<Texture> texture, const Rect& source, const Rect& destination, const Color& color,
                           std::shared_ptr<const Material> material, std::optional<Rect> clip) {
    DrawCommand c;
    c.texture = std::move(texture);
    c.source = source;
    c.destination = destination;
    c.color = color;
    c.material = std::move(material);
    c.clip = clip;
    m_commands.push_back(std::move(c));
}

void DrawList::DrawText(std::string text, Vector2 topLeft, int fontSize, const Color& color, FontStyle style, std::optional<Rect> clip,
                        std::shared_ptr<const UI::Font> font) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::Text;
    c.text = std::move(text);
    c.destination = {topLeft.x, topLeft.y, 0, 0};
    c.fontSize = fontSize;
    c.fontStyle = style;
    c.color = color;
    c.clip = clip;
    c.font = std::move(font);
    m_commands.push_back(std::move(c));
}

} // namespace Engine
