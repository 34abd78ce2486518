/*
 * Opens typeface files on demand and answers metric queries from a cache. At() is the centre: it
 * finds or creates the entry for one size and style, and the glyph, kerning, face and handle
 * queries go through it. An entry whose file cannot be opened stays in the cache with a null
 * handle and made-up metrics, so callers get usable numbers either way. The const queries write to
 * these caches without a lock, which is why they belong on one thread.
 */
#include "engine/ui/text/Font.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <system_error>

#include "engine/platform/Log.h"
#include "engine/resources/Resources.h"

namespace Engine::UI {

namespace {

// Sizes are clamped to this range both for the cache key and for the fallback metrics.
constexpr int kMinSize = 1;
constexpr int kMaxSize = 1024;

bool EnsureTtf() {
    // The static runs this once per process, so a failed start is logged once and not tried again.
    // When something else has already started the library, TTF_Init is not called a second time.
    static const bool ready = [] {
        if (TTF_WasInit() > 0) return true;
        if (TTF_Init() != 0) {
            Log::Error(std::string("[Font] SDL2_ttf could not start: ") + TTF_GetError());
            return false;
        }
        return true;
    }();
    return ready;
}

const char* StyleFile(FontStyle style) {
    switch (style) {
    case FontStyle::Bold: return "DejaVuSans-Bold.ttf";
    case FontStyle::Italic: return "DejaVuSans-Oblique.ttf";
    case FontStyle::BoldAndItalic: return "DejaVuSans-BoldOblique.ttf";
    case FontStyle::Normal: break;
    }
    return "DejaVuSans.ttf";
}

// The error_code overload makes a failed lookup, such as a denied folder, count as absent instead
// of throwing.
bool Exists(const std::filesystem::path& p) {
    std::error_code ec;
    return !p.empty() && std::filesystem::is_regular_file(p, ec);
}

} // namespace

// Owns its TTF_Font, so an entry must not be copied; the cache holds it through a unique_ptr.
struct Font::Sized {
    TTF_Font* font = nullptr;
    FaceMetrics face;
    std::unordered_map<char32_t, GlyphMetrics> glyphs;
    ~Sized() {
        // TTF_CloseFont must not run once the library has shut down. That can happen with the
        // default font, which lives in a static until the process exits.
        if (font != nullptr && TTF_WasInit() > 0) TTF_CloseFont(font);
    }
};

Font::Font(Files files, std::string name) : m_files(std::move(files)), m_name(std::move(name)) {}

// Defined here because destroying m_sized needs the complete Sized type, which the header only
// declares.
Font::~Font() = default;

std::filesystem::path Font::FindDefaultFile(FontStyle style) {
    const char* file = StyleFile(style);
    const auto local = Resources::folder() / "Fonts" / file;
    if (Exists(local)) return local;
    const std::filesystem::path system = std::filesystem::path("/usr/share/fonts/truetype/dejavu") / file;
    if (Exists(system)) return system;
    return {};
}

std::shared_ptr<Font> Font::Default() {
    // The file search happens on the first call only; a font file added later is not picked up.
    static std::shared_ptr<Font> font = [] {
        Files files{FindDefaultFile(FontStyle::Normal), FindDefaultFile(FontStyle::Bold), FindDefaultFile(FontStyle::Italic),
                    FindDefaultFile(FontStyle::BoldAndItalic)};
        return std::make_shared<Font>(std::move(files));
    }();
    return font;
}

const std::filesystem::path& Font::file(FontStyle style) const {
    const std::filesystem::path* p = &m_files.regular;
    switch (style) {
    case FontStyle::Bold: p = &m_files.bold; break;
    case FontStyle::Italic: p = &m_files.italic; break;
    case FontStyle::BoldAndItalic: p = &m_files.boldItalic; break;
    case FontStyle::Normal: break;
    }
    // A style without a file gets the regular path, and At() recognises that by comparing paths.
    // The result is empty when the regular path is empty too.
    return p->empty() ? m_files.regular : *p;
}

// This is a real load at size 14: the first call may open the file, log the failure and leave an
// entry in the cache.
bool Font::usable() const { return At(14, FontStyle::Normal).font != nullptr; }

Font::Sized& Font::At(int size, FontStyle style) const {
    size = std::clamp(size, kMinSize, kMaxSize);
    // The style fills the low two bits: size 14 in italic gives 14 * 4 + 2 = 58. Clamping first
    // makes sizes 5000 and 1024 share one entry.
    const auto key = (static_cast<std::uint32_t>(size) << 2) | static_cast<std::uint32_t>(style);
    auto it = m_sized.find(key);
    if (it != m_sized.end()) return *it->second;
    auto sized = std::make_unique<Sized>();
    const auto& path = file(style);
    if (EnsureTtf() && !path.empty()) {
        sized->font = TTF_OpenFont(path.string().c_str(), size);
        if (sized->font != nullptr) {
            // A style without a file of its own is synthesised by SDL2_ttf.
            if (style != FontStyle::Normal && path == m_files.regular) {
                int flags = TTF_STYLE_NORMAL;
                if (style == FontStyle::Bold || style == FontStyle::BoldAndItalic) flags |= TTF_STYLE_BOLD;
                if (style == FontStyle::Italic || style == FontStyle::BoldAndItalic) flags |= TTF_STYLE_ITALIC;
                TTF_SetFontStyle(sized->font, flags);
            }
            TTF_SetFontKerning(sized->font, 1);
            sized->face.ascent = static_cast<float>(TTF_FontAscent(sized->font));
            // SDL2_ttf reports descent as a negative number below the baseline, while FaceMetrics
            // keeps it positive: -4 becomes 4.
            sized->face.descent = static_cast<float>(-TTF_FontDescent(sized->font));
            sized->face.lineHeight = static_cast<float>(TTF_FontLineSkip(sized->font));
        }
    }
    if (sized->font == nullptr) {
        // The flag belongs to the whole font, so further sizes and styles that fail stay silent.
        if (!m_reportedFailure) {
            m_reportedFailure = true;
            Log::Error("[Font] Could not open the font \"" + m_name + "\" (" + path.string() + "); measuring with fixed metrics");
        }
        const float s = static_cast<float>(size);
        // At size 20 this gives ascent 16, descent 4 and line height 24.
        sized->face = {s * 0.8f, s * 0.2f, s * 1.2f};
    }
    // The entry lives on the heap, so the returned reference stays valid when the map grows.
    return *m_sized.emplace(key, std::move(sized)).first->second;
}

GlyphMetrics Font::Glyph(char32_t codepoint, int size, FontStyle style) const {
    auto& sized = At(size, style);
    auto it = sized.glyphs.find(codepoint);
    if (it != sized.glyphs.end()) return it->second;
    GlyphMetrics m;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (sized.font != nullptr && TTF_GlyphMetrics32(sized.font, static_cast<Uint32>(codepoint), &minx, &maxx, &miny, &maxy, &advance) == 0) {
        m = {static_cast<float>(advance), static_cast<float>(minx), static_cast<float>(maxx), static_cast<float>(miny),
             static_cast<float>(maxy)};
    } else {
        const float s = static_cast<float>(std::clamp(size, kMinSize, kMaxSize));
        m = {s * 0.5f, 0, s * 0.5f, 0, s * 0.8f};
    }
    sized.glyphs.emplace(codepoint, m);
    return m;
}

float Font::Kerning(char32_t left, char32_t right, int size, FontStyle style) const {
    auto& sized = At(size, style);
    // Without a face there are no pairs to look up, and 0 leaves the spacing to the advances
    // alone.
    if (sized.font == nullptr) return 0;
    return static_cast<float>(TTF_GetFontKerningSizeGlyphs32(sized.font, static_cast<Uint32>(left), static_cast<Uint32>(right)));
}

FaceMetrics Font::Face(int size, FontStyle style) const { return At(size, style).face; }

// The handle stays owned by this Font and is closed along with it, so callers must not close it or
// keep it longer.
_TTF_Font* Font::Handle(int size, FontStyle style) const { return At(size, style).font; }

} // namespace Engine::UI
