/*
 * Commands are built in reusable slots: Next hands out the slot at m_size, and the other builders
 * fill it in place or move a whole command into it. Clear puts the used slots back to defaults but
 * keeps their text and vertex buffers. Slots at or past m_size therefore hold default values, and
 * the fill methods set only the fields they need.
 */
#include "engine/render/DrawList.h"

#include <algorithm>

namespace Engine {

// The reference holds only until another command is added, since growing the vector may move the
// slots.
DrawCommand& DrawList::Next() {
    if (m_size == m_commands.size()) m_commands.emplace_back();
    return m_commands[m_size++];
}

void DrawList::Add(DrawCommand command) {
    DrawCommand& c = Next();
    // The slot's buffers are set aside because the move assignment would replace them. With 64
    // characters of room here and 20 in the command, the text is copied into the larger buffer.
    std::string text = std::move(c.text);
    std::vector<Vertex> vertices = std::move(c.vertices);
    c = std::move(command);
    if (c.text.capacity() < text.capacity()) {
        text.assign(c.text);
        c.text = std::move(text);
    }
    if (c.vertices.capacity() < vertices.capacity()) {
        vertices.assign(c.vertices.begin(), c.vertices.end());
        c.vertices = std::move(vertices);
    }
}

void DrawList::Clear() {
    for (std::size_t i = 0; i < m_size; ++i) {
        // Back to a default command, keeping the text's and the vertices' storage.
        auto& c = m_commands[i];
        std::string text = std::move(c.text);
        std::vector<Vertex> vertices = std::move(c.vertices);
        text.clear();
        vertices.clear();
        c = DrawCommand{};
        c.text = std::move(text);
        c.vertices = std::move(vertices);
    }
    m_size = 0;
}

void DrawList::FillRect(const Rect& destination, const Color& color, std::optional<Rect> clip) {
    DrawCommand& c = Next();
    c.destination = destination;
    c.color = color;
    c.clip = clip;
}

void DrawList::DrawTexture(std::shared_ptr<Texture> texture, const Rect& source, const Rect& destination, const Color& color,
                           std::shared_ptr<const Material> material, std::optional<Rect> clip) {
    DrawCommand& c = Next();
    c.texture = std::move(texture);
    c.source = source;
    c.destination = destination;
    c.color = color;
    c.material = std::move(material);
    c.clip = clip;
}

void DrawList::DrawText(std::string_view text, Vector2 topLeft, int fontSize, const Color& color, FontStyle style, std::optional<Rect> clip,
                        std::shared_ptr<const UI::Font> font) {
    DrawCommand& c = Next();
    c.kind = DrawCommand::Kind::Text;
    // A slot's text grows with room to spare: the slots' texts shift as what is drawn changes.
    constexpr std::size_t kTextRoom = 64;
    // A 20-character text that does not fit reserves 64, a 100-character one reserves 100.
    if (text.size() > c.text.capacity()) c.text.reserve(std::max(text.size(), kTextRoom));
    c.text.assign(text);
    c.destination = {topLeft.x, topLeft.y, 0, 0};
    c.fontSize = fontSize;
    c.fontStyle = style;
    c.color = color;
    c.clip = clip;
    c.font = std::move(font);
}

} // namespace Engine
