#pragma once
// DrawList: what one pass draws, in order, in target pixels (origin top left,
// y down). A quad maps a source rectangle of a texture (or a solid colour when
// there is no texture) onto a destination rectangle, optionally rotated about
// a point; triangles carry their own positions, colours and texture
// coordinates (filled images, skeleton parts). Every command may carry a clip
// rectangle (masks) and a material. Built by the scene renderer and by code
// drawing into render textures; consumed by a RenderDevice. A list keeps its
// commands' storage when cleared (their texts and vertex lists keep their
// capacity, their pictures, materials and fonts are let go), so a list built
// again each frame allocates nothing once it has been built at its size.

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Math.h"
#include "engine/ui/Gui.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/ui/text/Font.h"

namespace Engine {

struct Vertex {
    Vector2 position;   // target pixels
    Color color;
    Vector2 uv;         // 0..1 of the texture, top left origin

    friend bool operator==(const Vertex&, const Vertex&) = default;
};

struct DrawCommand {
    enum class Kind { Quad, Triangles, Text };
    Kind kind = Kind::Quad;
    std::shared_ptr<Texture> texture;            // null: a solid colour (or the material's _MainTex)
    Rect source;                                 // texture pixels; empty: the whole texture
    Rect destination;                            // target pixels
    float rotation = 0.0f;                       // degrees, clockwise on screen, about `center`
    Vector2 center;                              // relative to destination.x/y
    bool flipX = false;
    bool flipY = false;
    Color color = Color::white();
    std::shared_ptr<const Material> material;    // null: the default shader
    std::optional<Rect> clip;                    // target pixels
    std::vector<Vertex> vertices;                // Kind::Triangles, three per triangle
    std::string text;                            // Kind::Text: one run drawn at destination.x/y (top left of its line)
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    std::shared_ptr<const UI::Font> font;        // Kind::Text: the face drawn with; null: the default font
};

class DrawList {
public:
    void FillRect(const Rect& destination, const Color& color, std::optional<Rect> clip = {});
    void DrawTexture(std::shared_ptr<Texture> texture, const Rect& source, const Rect& destination, const Color& color = Color::white(),
                     std::shared_ptr<const Material> material = {}, std::optional<Rect> clip = {});
    void DrawText(std::string_view text, Vector2 topLeft, int fontSize, const Color& color, FontStyle style = FontStyle::Normal,
                  std::optional<Rect> clip = {}, std::shared_ptr<const UI::Font> font = {});
    // A whole command at the end; the slot keeps its text's and vertices' storage where the
    // command's own is smaller.
    void Add(DrawCommand command);
    // A new command at the end, as a default one, to fill in place: its text and vertices
    // reuse the storage of the command built there before.
    DrawCommand& Next();
    void Clear();

    std::span<const DrawCommand> commands() const { return {m_commands.data(), m_size}; }
    std::size_t size() const { return m_size; }

private:
    std::vector<DrawCommand> m_commands;   // the first m_size are the list's; the rest are kept for reuse
    std::size_t m_size = 0;
};

} // namespace Engine
