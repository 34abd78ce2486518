#pragma once
// RenderDevice: draws DrawLists through an SDL renderer, either SDL's software
// renderer on an off-screen surface (headless pictures, render textures; no
// display needed) or the renderer of a window. CPU textures are uploaded when
// first drawn and again when their version changes; uploads of textures
// nobody holds any more are dropped at the next frame. Materials are applied
// here: colours multiplied, grayscale and blur through derived textures kept
// until their source changes. On a software target, a picture drawn at another
// size than its own (unturned) is scaled once, with its filter, into a picture
// of the drawn size kept until its texture changes (bounded by bytes, the
// least recently drawn dropped first), then copied at its own size: cheaper,
// and a clip cuts it exactly. Main thread only; one device per target.

#include <compare>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"
#include "engine/ui/text/Font.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Vertex;
struct SDL_Window;

namespace Engine {

class RenderDevice {
public:
    static std::unique_ptr<RenderDevice> CreateOffscreen(int width, int height, std::string* error = nullptr);
    // A device drawing into a window at a logical size, scaled to fit (letterboxed). The frame is
    // drawn on the CPU into a picture of the logical size that keeps its pixels (as off-screen),
    // and each Present copies it into the window scaled, once; without a picture for it, the
    // window's renderer draws every command itself.
    static std::unique_ptr<RenderDevice> CreateForWindow(SDL_Window* window, int logicalWidth, int logicalHeight, std::string* error = nullptr);
    ~RenderDevice();
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    int width() const { return m_width; }
    int height() const { return m_height; }
    void Clear(const Color& color);                       // the whole target, clip ignored
    void Draw(const DrawList& list, std::size_t first = 0);   // its commands from `first` on
    void Present();                                       // windows: show the frame; off-screen: nothing
    bool isWindow() const { return m_window != nullptr; }
    std::shared_ptr<Texture> ReadPixels() const;          // the target's pixels, RGBA
    void BeginFrame();                                    // drops uploads of textures nobody holds
    int uploadCount() const { return m_uploads; }         // uploads done so far (textures changed or new)
    // Off-screen targets and a window's frame picture keep their pixels between frames; a
    // window drawn straight by its renderer loses them with every Present (drawn in full).
    bool keepsPixels() const { return m_surface != nullptr; }
    std::uint64_t paintCount() const { return m_paints; } // Clear and Draw calls so far: the target changed
    // Limits what Clear and Draw touch to a rectangle of whole target pixels (none: the whole
    // target); commands wholly outside it cost nothing.
    void LimitTo(std::optional<Rect> area);
    // The whole target pixels a command may touch (a pixel more at most), within its clip and
    // the target; empty when it draws nothing. Text is measured through the glyph cache.
    Rect Covers(const DrawCommand& command);
    // Whether a command cut by a limit draws, inside it, exactly the pixels it draws uncut: solid
    // fills, text and unturned pictures (scaled ones are copied from their kept scaled picture).
    // Turned and triangle drawing samples differently once cut, so a limit must take such a
    // command whole or leave it out.
    bool CutsExactly(const DrawCommand& command) const;
    // Whether a command replaces every pixel of an area of the target (an opaque fill or an
    // opaque picture drawn before, unturned, at full alpha): what is drawn below it there is
    // hidden. False when unsure.
    bool Hides(const DrawCommand& command, const Rect& area);
    // Bytes of scaled pictures kept at most, and kept now.
    static constexpr std::size_t kScaledBudgetBytes = 48u * 1024u * 1024u;
    std::size_t scaledBytes() const { return m_scaledBytes; }
    int scaledMade() const { return m_scaledMade; }

    // The texture a material turns a source into (grayscale, blur), or the source itself.
    std::shared_ptr<Texture> Derived(const std::shared_ptr<Texture>& source, std::string_view shader, float radius);

private:
    RenderDevice() = default;
    struct Upload {
        std::weak_ptr<Texture> texture;
        SDL_Texture* handle = nullptr;
        std::uint64_t version = 0;
        int width = 0, height = 0;
        bool opaque = false;                              // every pixel's alpha is full: drawn without blending
    };
    struct DerivedEntry {
        std::weak_ptr<Texture> source;
        std::uint64_t version = 0;
        std::shared_ptr<Texture> result;
    };
    // A kept scaled picture: the source rectangle of a texture at a drawn size, flipped as drawn.
    struct ScaledKey {
        const Texture* texture = nullptr;
        int x = 0, y = 0, w = 0, h = 0;
        int width = 0, height = 0;
        bool point = false, flipX = false, flipY = false;
        friend auto operator<=>(const ScaledKey&, const ScaledKey&) = default;
    };
    struct ScaledEntry {
        std::weak_ptr<Texture> texture;
        std::uint64_t version = 0;
        SDL_Texture* handle = nullptr;                    // the scaled picture, its colour multiplied in
        SDL_Surface* plain = nullptr;                     // the scaled picture uncoloured, kept while drawn coloured
        std::uint32_t color = 0xffffffffu;                // the colour in handle, as bytes
        bool opaque = false;                              // every pixel of the source rectangle has full alpha
        std::size_t bytes = 0;
        int lastUse = 0;
    };
    // Nodes of a cache map kept after their entries leave it, so that an entry made later (a
    // picture drawn at a new size, a new text) takes one instead of allocating its own.
    template <class Map>
    struct SpareNodes {
        static constexpr std::size_t kMost = 1024;
        std::vector<typename Map::node_type> nodes;
        void Keep(Map& map, typename Map::iterator it) {
            auto node = map.extract(it);
            node.mapped() = {};    // holds nothing while kept
            if (nodes.size() < kMost) nodes.push_back(std::move(node));
        }
        // Adds an entry for a key not in the map, default-valued, its key written by setKey.
        template <class SetKey>
        typename Map::iterator Add(Map& map, SetKey&& setKey) {
            if (nodes.empty()) {
                typename Map::key_type key{};
                setKey(key);
                return map.try_emplace(std::move(key)).first;
            }
            auto node = std::move(nodes.back());
            nodes.pop_back();
            setKey(node.key());
            node.mapped() = {};
            return map.insert(std::move(node)).position;
        }
    };

    SDL_Texture* Upload(const std::shared_ptr<Texture>& texture, bool* opaque = nullptr);
    // The kept picture for a key with a colour (bytes r, g, b, a) multiplied in; opaque: whether
    // it replaces what is below.
    SDL_Texture* Scaled(const std::shared_ptr<Texture>& texture, const ScaledKey& key, std::uint32_t color, bool& opaque);
    void DropScaled(ScaledEntry& entry);
    void TrimScaled();
    SDL_Texture* TextTexture(const DrawCommand& command, int& width, int& height);
    void DrawOne(const DrawCommand& command);
    void WarnUnknownShader(const std::string& shader);

    SDL_Renderer* m_renderer = nullptr;                   // draws the commands
    SDL_Renderer* m_window = nullptr;                     // a window's renderer (the same as m_renderer without a frame picture)
    SDL_Texture* m_frameTexture = nullptr;                // a window's frame picture, uploaded when it changed
    std::uint64_t m_framePaints = ~std::uint64_t{0};      // the paint count of the picture uploaded
    SDL_Surface* m_surface = nullptr;                     // off-screen target, owned
    int m_width = 0, m_height = 0;
    int m_uploads = 0;
    std::uint64_t m_paints = 0;
    std::optional<Rect> m_limit;
    std::map<const Texture*, struct Upload> m_uploadCache;
    SpareNodes<std::map<const Texture*, struct Upload>> m_spareUploads;
    std::vector<std::uint32_t> m_packed;                  // an upload's pixels in the target's order, kept for small textures
    std::map<std::tuple<const Texture*, std::string, int>, DerivedEntry> m_derived;
    bool m_software = false;                              // the renderer draws on the CPU: scaled pictures are kept
    std::map<ScaledKey, ScaledEntry> m_scaled;
    SpareNodes<std::map<ScaledKey, ScaledEntry>> m_spareScaled;
    std::vector<std::pair<int, ScaledKey>> m_byUse;       // TrimScaled's order of last use, kept between trims
    std::size_t m_scaledBytes = 0;
    int m_scaledMade = 0;                                 // scaled pictures made so far
    struct TextEntry {
        std::shared_ptr<const UI::Font> font;   // held so its address names no other font while cached
        std::shared_ptr<Texture> texture;
        int lastUse = 0;
    };
    // Font, text, size, style; looked up by a key holding a view of the text.
    using TextKey = std::tuple<const UI::Font*, std::string, int, int>;
    using TextKeyView = std::tuple<const UI::Font*, std::string_view, int, int>;
    struct TextKeyLess {
        using is_transparent = void;
        static TextKeyView View(const TextKey& key) { return {std::get<0>(key), std::get<1>(key), std::get<2>(key), std::get<3>(key)}; }
        static const TextKeyView& View(const TextKeyView& key) { return key; }
        template <class A, class B>
        bool operator()(const A& a, const B& b) const { return View(a) < View(b); }
    };
    std::map<TextKey, TextEntry, TextKeyLess> m_textCache;
    SpareNodes<std::map<TextKey, TextEntry, TextKeyLess>> m_spareTexts;   // their texts keep their storage
    // Pictures of texts no longer drawn, nobody else holding them: a new text of the same size is
    // drawn into one (the latest kept last; the oldest let go past the bound).
    std::vector<std::shared_ptr<Texture>> m_spareTextTextures;
    int m_frame = 0;
    std::shared_ptr<Texture> m_white;
    std::vector<SDL_Vertex> m_vertices;                   // a triangles command's, kept between commands
    std::set<std::string> m_warnedShaders;
};

} // namespace Engine
