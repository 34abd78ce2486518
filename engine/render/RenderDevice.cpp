// RenderDevice over SDL2. Sections: creation, uploads and derived textures,
// drawing one command, read-back.

#include "engine/render/RenderDevice.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <utility>
#include <vector>

#include <SDL.h>

#include "engine/platform/Log.h"
#include "engine/render/TextRaster.h"

namespace Engine {

namespace {

std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// A rectangle on whole pixels with both edges rounded, so pieces that share an edge (the nine
// parts of a sliced image, cells of a layout) meet without a gap or an overlap; SDL itself cuts
// fractions off the position and the size apart, which leaves a one-pixel seam.
SDL_Rect Snapped(const Rect& d) {
    // Position 10.4 and width 5.2 give edges 10 and 16, so a width of 6; a neighbour that starts
    // at 15.6 starts on pixel 16 too. The size never falls below one pixel, so a thin line stays
    // visible.
    const int x0 = static_cast<int>(std::lround(d.x)), y0 = static_cast<int>(std::lround(d.y));
    const int x1 = static_cast<int>(std::lround(d.x + d.width)), y1 = static_cast<int>(std::lround(d.y + d.height));
    return SDL_Rect{x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0)};
}

// A rectangle of target pixels as SDL's: the limit and the covered area hold whole pixels.
SDL_Rect Whole(const Rect& r) {
    return SDL_Rect{static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.width), static_cast<int>(r.height)};
}

SDL_Rect ClipRect(const Rect& c) {
    // Rounds outwards, so a partly covered pixel stays inside the clip: x 1.5 and width 2.2 give 1
    // to 4. Unlike Snapped it sets no minimum size, so an empty clip can stay empty, and DrawOne
    // draws nothing for it.
    const int x0 = static_cast<int>(std::floor(c.x)), y0 = static_cast<int>(std::floor(c.y));
    return SDL_Rect{x0, y0, static_cast<int>(std::ceil(c.x + c.width)) - x0, static_cast<int>(std::ceil(c.y + c.height)) - y0};
}

// The largest picture kept scaled (pixels): a bigger one (a picture zoomed far past the
// target) is scaled by SDL as it is drawn.
constexpr long long kMaxScaledPixels = 4096LL * 2048LL;

bool KeepableSize(const SDL_Rect& dst) {
    // Both the sides and the area are limited. A 3840 x 2160 picture passes with 8,294,400 pixels,
    // and a strip of 16384 x 512 lies exactly on the area limit. DrawOne, CutsExactly and Hides
    // share this test and must agree on it.
    return dst.w <= 16384 && dst.h <= 16384 && static_cast<long long>(dst.w) * dst.h <= kMaxScaledPixels;
}

Color Multiply(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// The weights add up to 1, so the result stays in the range of its input: Derived passes bytes,
// DrawOne passes 0..1. A red of 255 alone gives 76.
float Luminance(float r, float g, float b) { return 0.299f * r + 0.587f * g + 0.114f * b; }

// One pass of a box blur along rows (horizontal) or columns, edges clamped.
void BoxBlurPass(const Texture& in, Texture& out, int radius, bool horizontal) {
    // Keeps a running sum for each channel, so the cost per pixel does not grow with the radius.
    // The two textures must have the same size and must be different objects: the pixel that
    // leaves the window is read from the input after its output place was written.
    const int w = in.width();
    const int h = in.height();
    const int lines = horizontal ? h : w;
    const int length = horizontal ? w : h;
    auto src = in.pixels();
    auto dst = out.pixels();
    const auto at = [&](int line, int i) {
        const int x = horizontal ? i : line;
        const int y = horizontal ? line : i;
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x);
    };
    const int window = radius * 2 + 1;
    for (int line = 0; line < lines; ++line) {
        int sum[4] = {0, 0, 0, 0};
        // The first window is centred on pixel 0, so the places before the edge repeat the edge
        // pixel. With radius 1 and the values 0, 30, 60 it sums 0 + 0 + 30 and writes 10.
        for (int k = -radius; k <= radius; ++k) {
            const Color32 c = src[at(line, std::clamp(k, 0, length - 1))];
            sum[0] += c.r; sum[1] += c.g; sum[2] += c.b; sum[3] += c.a;
        }
        for (int i = 0; i < length; ++i) {
            dst[at(line, i)] = {static_cast<std::uint8_t>(sum[0] / window), static_cast<std::uint8_t>(sum[1] / window),
                                static_cast<std::uint8_t>(sum[2] / window), static_cast<std::uint8_t>(sum[3] / window)};
            // Slides the window by one after writing. In the same row the sum goes from 30 to 90
            // (0 leaves, 60 enters) and then to 150, where the clamped edge enters again, so the
            // outputs are 10, 30, 50.
            const Color32 leaving = src[at(line, std::clamp(i - radius, 0, length - 1))];
            const Color32 entering = src[at(line, std::clamp(i + radius + 1, 0, length - 1))];
            sum[0] += entering.r - leaving.r; sum[1] += entering.g - leaving.g;
            sum[2] += entering.b - leaving.b; sum[3] += entering.a - leaving.a;
        }
    }
}

} // namespace

// ---- creation ----

std::unique_ptr<RenderDevice> RenderDevice::CreateOffscreen(int width, int height, std::string* error) {
    // A size outside the range is brought into it rather than refused, so zero or a negative
    // number gives one pixel. The device reports the clamped size, not the one asked for.
    width = std::clamp(width, 1, Texture::kMaxDimension);
    height = std::clamp(height, 1, Texture::kMaxDimension);
    std::unique_ptr<RenderDevice> device(new RenderDevice());
    device->m_surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!device->m_surface) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    // The renderer draws straight into the surface's memory but does not own it, so the surface
    // has to outlive it. On failure the device's destructor releases what was made so far.
    device->m_renderer = SDL_CreateSoftwareRenderer(device->m_surface);
    if (!device->m_renderer) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    device->m_width = width;
    device->m_height = height;
    SDL_SetRenderDrawBlendMode(device->m_renderer, SDL_BLENDMODE_BLEND);
    device->m_software = true;
    return device;
}

std::unique_ptr<RenderDevice> RenderDevice::CreateForWindow(SDL_Window* window, int logicalWidth, int logicalHeight, std::string* error) {
    std::unique_ptr<RenderDevice> device(new RenderDevice());
    // m_window is the renderer of the window, not the window itself, which stays the caller's. An
    // accelerated renderer that waits for the display is tried first, then SDL's software one.
    device->m_window = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!device->m_window) device->m_window = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!device->m_window) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    device->m_width = logicalWidth;
    device->m_height = logicalHeight;
    SDL_RenderSetLogicalSize(device->m_window, logicalWidth, logicalHeight);
    SDL_SetRenderDrawBlendMode(device->m_window, SDL_BLENDMODE_BLEND);
    // The frame picture: drawn as off-screen, shown by one scaled copy.
    device->m_surface = SDL_CreateRGBSurfaceWithFormat(0, logicalWidth, logicalHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    // Up to two renderers live side by side here: m_renderer draws the frame into m_surface in
    // memory, and m_window puts that frame on the screen in Present. Each step runs only if the
    // one before worked, so testing m_frameTexture alone tells whether the whole chain stands.
    if (device->m_surface) device->m_renderer = SDL_CreateSoftwareRenderer(device->m_surface);
    if (device->m_renderer)
        device->m_frameTexture = SDL_CreateTexture(device->m_window, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, logicalWidth, logicalHeight);
    if (device->m_frameTexture) {
        // The frame replaces what the window holds. With blending on, the alpha left in the frame
        // picture would let the cleared background show through.
        SDL_SetTextureBlendMode(device->m_frameTexture, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(device->m_frameTexture, SDL_ScaleModeLinear);
        SDL_SetRenderDrawBlendMode(device->m_renderer, SDL_BLENDMODE_BLEND);
        device->m_software = true;
        return device;
    }
    Log::Warning(std::string("[RenderDevice] No frame picture for the window, drawing straight into it: ") + SDL_GetError());
    // The renderer goes before the surface it draws into. From here on m_renderer and m_window are
    // the same renderer, which the destructor checks so as not to destroy it twice, and the null
    // m_surface tells ReadPixels to ask the renderer for its size.
    if (device->m_renderer) SDL_DestroyRenderer(device->m_renderer);
    if (device->m_surface) SDL_FreeSurface(device->m_surface);
    device->m_surface = nullptr;
    device->m_renderer = device->m_window;
    SDL_RendererInfo info{};
    // Even without a frame picture the window's renderer may be a software one, and then drawing
    // still goes through the kept scaled pictures. If the query fails, the device counts as not
    // software.
    device->m_software = SDL_GetRendererInfo(device->m_renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    return device;
}

RenderDevice::~RenderDevice() {
    // Textures go before the renderer that made them, because SDL_DestroyRenderer frees its
    // remaining textures and would leave these handles dangling. The surface goes last, since the
    // off-screen renderer draws into it.
    for (auto& [key, upload] : m_uploadCache) SDL_DestroyTexture(upload.handle);
    for (auto& [key, scaled] : m_scaled) DropScaled(scaled);
    if (m_frameTexture) SDL_DestroyTexture(m_frameTexture);
    if (m_renderer) SDL_DestroyRenderer(m_renderer);
    if (m_window && m_window != m_renderer) SDL_DestroyRenderer(m_window);
    if (m_surface) SDL_FreeSurface(m_surface);
}

// ---- uploads and derived textures ----

void RenderDevice::BeginFrame() {
    // The frame number is the clock of the text and scaled caches: their entries store it as
    // lastUse, and the sweeps below compare against it.
    ++m_frame;
    for (auto it = m_uploadCache.begin(); it != m_uploadCache.end();) {
        // The successor is taken while the entry is still in the map, because Keep is handed that
        // entry to set it aside for reuse. The other sweeps follow the same order.
        const auto next = std::next(it);
        if (it->second.texture.expired()) {
            SDL_DestroyTexture(it->second.handle);
            m_spareUploads.Keep(m_uploadCache, it);
        }
        it = next;
    }
    // A derived picture is owned by its entry and goes with its source. Its upload was looked at
    // before this line, so that one is found expired at the next BeginFrame at the earliest.
    std::erase_if(m_derived, [](const auto& entry) { return entry.second.source.expired(); });
    for (auto it = m_textCache.begin(); it != m_textCache.end();) {
        const auto next = std::next(it);
        // A text last used in frame 10 is still kept in frame 130 and goes in frame 131.
        if (m_frame - it->second.lastUse > 120) {
            auto& texture = it->second.texture;
            constexpr std::size_t kMostSpareTextTextures = 32;
            // A count of one means that the cache is the sole owner, so the texture can be handed
            // to RasterizeText for another text without changing a picture someone else holds. At
            // 32 spares the one at the front, the longest kept, makes room.
            if (texture && texture.use_count() == 1) {
                if (m_spareTextTextures.size() >= kMostSpareTextTextures) m_spareTextTextures.erase(m_spareTextTextures.begin());
                m_spareTextTextures.push_back(std::move(texture));
            }
            m_spareTexts.Keep(m_textCache, it);
        }
        it = next;
    }
    TrimScaled();
}

// Drops scaled pictures whose texture is gone or changed, those not drawn for a while, and then
// the least recently drawn until the kept bytes are within the budget.
void RenderDevice::TrimScaled() {
    for (auto it = m_scaled.begin(); it != m_scaled.end();) {
        const auto next = std::next(it);
        const auto texture = it->second.texture.lock();
        // The lock also guards against a new texture at an old address: the key holds a bare
        // pointer, which alone could match a different object.
        if (!texture || texture->version() != it->second.version || m_frame - it->second.lastUse > 120) {
            DropScaled(it->second);
            m_spareScaled.Keep(m_scaled, it);
        }
        it = next;
    }
    // The budget is enforced here, once per frame, and not while drawing, so the kept bytes may
    // exceed it until the next BeginFrame.
    if (m_scaledBytes <= kScaledBudgetBytes) return;
    auto& byUse = m_byUse;
    byUse.clear();
    byUse.reserve(m_scaled.size());
    // The keys are copied out first, because the loop below takes entries out of the map and could
    // not walk the map itself in order of use. The list is a member so that its storage serves the
    // next trim.
    for (const auto& [key, entry] : m_scaled) byUse.emplace_back(entry.lastUse, key);
    std::sort(byUse.begin(), byUse.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [use, key] : byUse) {
        if (m_scaledBytes <= kScaledBudgetBytes) break;
        const auto it = m_scaled.find(key);
        DropScaled(it->second);
        m_spareScaled.Keep(m_scaled, it);
    }
    byUse.clear();
}

void RenderDevice::DropScaled(ScaledEntry& entry) {
    // Leaves an empty entry in the map; removing the node is up to the caller. Resetting the
    // fields, bytes included, means that a second call frees nothing and subtracts nothing.
    if (entry.handle) SDL_DestroyTexture(entry.handle);
    if (entry.plain) SDL_FreeSurface(entry.plain);
    m_scaledBytes -= entry.bytes;
    entry = {};
}

// The source rectangle of a texture scaled to the drawn size with its filter (SDL's own
// stretchers, as its software renderer scales a copy) and flipped as drawn, kept until the
// texture changes, with the colour multiplied in by SDL's blitter (drawing it then needs
// SDL's plain alpha blending, not its much slower colour-multiplying blend).
SDL_Texture* RenderDevice::Scaled(const std::shared_ptr<Texture>& texture, const ScaledKey& key, std::uint32_t color, bool& opaque) {
    // The colour is packed with red in the lowest byte and alpha in the highest, as DrawOne builds
    // it. This differs from the ARGB pixels below, where blue is lowest.
    const bool white = color == 0xffffffffu;
    auto found = m_scaled.find(key);
    if (found == m_scaled.end()) found = m_spareScaled.Add(m_scaled, [&key](ScaledKey& k) { k = key; });
    auto& entry = found->second;
    // Three cases make the kept picture useless: the pixels changed, the address now belongs to
    // another texture, or a new colour is wanted and no uncoloured copy is left to make it from.
    // White is exempt from the last: without an uncoloured copy the handle was itself baked white,
    // so it matches below.
    if (entry.handle && (entry.version != texture->version() || entry.texture.lock() != texture || (!white && !entry.plain && entry.color != color)))
        DropScaled(entry);
    // Set after the drop above, which clears the whole entry; set earlier, the new picture would
    // count as unused since frame 0.
    entry.lastUse = m_frame;
    // The common case: the same picture in the same colour costs a lookup and no pixel work.
    if (entry.handle && entry.color == color) {
        opaque = entry.opaque && (color >> 24) == 255u;
        return entry.handle;
    }
    // If a handle survived to this point, just the colour differs, and the kept uncoloured copy is
    // recoloured below without scaling again. A fade therefore scales its picture once, at its
    // first coloured step.
    SDL_Surface* plain = entry.plain;
    if (!entry.handle) {
        // The source rectangle as a surface of the target's format, then scaled.
        SDL_Surface* source = SDL_CreateRGBSurfaceWithFormat(0, key.w, key.h, 32, SDL_PIXELFORMAT_ARGB8888);
        plain = SDL_CreateRGBSurfaceWithFormat(0, key.width, key.height, 32, SDL_PIXELFORMAT_ARGB8888);
        entry.handle = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, key.width, key.height);
        bool made = source && plain && entry.handle;
        if (made) {
            const auto pixels = texture->pixels();
            bool full = true;
            for (int y = 0; y < key.h; ++y) {
                auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(source->pixels) + static_cast<std::ptrdiff_t>(y) * source->pitch);
                // Reads without a bounds check, so the key's rectangle must lie wholly inside the
                // texture. DrawOne makes sure of that before it calls.
                const Color32* from = pixels.data() + static_cast<std::size_t>(key.y + y) * static_cast<std::size_t>(texture->width()) + key.x;
                for (int x = 0; x < key.w; ++x) {
                    const Color32 c = from[x];
                    // Opacity is judged on the source pixels, before the colour. Scaling mixes
                    // neighbours, so a fully opaque source gives a fully opaque picture, while one
                    // translucent pixel makes the whole entry need blending.
                    full = full && c.a == 255;
                    row[x] = (std::uint32_t{c.a} << 24) | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | std::uint32_t{c.b};
                }
            }
            entry.opaque = full;
            made = (key.point ? SDL_SoftStretch(source, nullptr, plain, nullptr) : SDL_SoftStretchLinear(source, nullptr, plain, nullptr)) == 0;
        }
        // The flip is baked into the pixels once, which is why flipX and flipY are part of the
        // key; the later copy is then a plain one.
        if (made && (key.flipX || key.flipY)) {
            auto* base = static_cast<std::uint8_t*>(plain->pixels);
            const auto rowAt = [&](int y) { return reinterpret_cast<std::uint32_t*>(base + static_cast<std::ptrdiff_t>(y) * plain->pitch); };
            if (key.flipX)
                for (int y = 0; y < key.height; ++y) std::reverse(rowAt(y), rowAt(y) + key.width);
            // Swapping stops at half the height, or the rows would be swapped back. With 5 rows, 0
            // changes with 4, 1 with 3, and the middle row stays.
            if (key.flipY)
                for (int y = 0; y < key.height / 2; ++y) std::swap_ranges(rowAt(y), rowAt(y) + key.width, rowAt(key.height - 1 - y));
        }
        if (source) SDL_FreeSurface(source);
        entry.texture = texture;
        entry.version = texture->version();
        // Counted before the failure check, so that DropScaled takes off exactly what was added,
        // whether the picture came out or not.
        entry.bytes = static_cast<std::size_t>(key.width) * static_cast<std::size_t>(key.height) * 4u;
        m_scaledBytes += entry.bytes;
        ++m_scaledMade;
        // The entry does not own the uncoloured surface yet, so it is freed here by hand;
        // DropScaled frees just what the entry holds. On null DrawOne falls back to an ordinary
        // copy.
        if (!made) {
            if (plain) SDL_FreeSurface(plain);
            Log::Error(std::string("[RenderDevice] Cannot keep a scaled picture: ") + SDL_GetError());
            DropScaled(entry);
            m_spareScaled.Keep(m_scaled, found);
            return nullptr;
        }
        // A window's renderer may scale it once more to the window's size.
        SDL_SetTextureScaleMode(entry.handle, key.point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        SDL_SetTextureBlendMode(entry.handle, SDL_BLENDMODE_BLEND);
    }
    // The colour multiplied in: the uncoloured picture copied into the texture through SDL's
    // colour-multiplying copy.
    void* locked = nullptr;
    int pitch = 0;
    bool baked = false;
    if (SDL_LockTexture(entry.handle, nullptr, &locked, &pitch) == 0) {
        // A surface laid over the locked texture memory, with the pitch SDL gave for it, so the
        // blit writes into the texture directly. Freeing this surface leaves the pixels alone, as
        // SDL does not own memory passed in this way.
        if (SDL_Surface* into = SDL_CreateRGBSurfaceWithFormatFrom(locked, key.width, key.height, 32, pitch, SDL_PIXELFORMAT_ARGB8888)) {
            // Without blending the copy overwrites alpha as well. With blending it would mix with
            // whatever the locked memory holds, which SDL does not promise to be the earlier
            // picture.
            SDL_SetSurfaceBlendMode(plain, SDL_BLENDMODE_NONE);
            SDL_SetSurfaceColorMod(plain, static_cast<Uint8>(color), static_cast<Uint8>(color >> 8), static_cast<Uint8>(color >> 16));
            SDL_SetSurfaceAlphaMod(plain, static_cast<Uint8>(color >> 24));
            baked = SDL_BlitSurface(plain, nullptr, into, nullptr) == 0;
            SDL_FreeSurface(into);
        }
        SDL_UnlockTexture(entry.handle);
    }
    if (!baked) {
        // The surface may be new and still owned by this call, or already the entry's. Just the
        // first is freed here, because DropScaled frees the second and freeing it twice would
        // corrupt memory.
        if (plain != entry.plain) SDL_FreeSurface(plain);
        Log::Error(std::string("[RenderDevice] Cannot colour a scaled picture: ") + SDL_GetError());
        DropScaled(entry);
        m_spareScaled.Keep(m_scaled, found);
        return nullptr;
    }
    entry.color = color;
    // Kept uncoloured only while it is drawn coloured (a fading or tinted picture).
    const std::size_t plainBytes = static_cast<std::size_t>(key.width) * static_cast<std::size_t>(key.height) * 4u;
    // A picture drawn white gives up its uncoloured copy, as the texture now holds the same
    // pixels. At 200 x 100 pixels the texture counts 80,000 bytes, and a coloured one counts
    // 160,000 with its copy. The first colour after white therefore scales again.
    if (white) {
        if (plain) SDL_FreeSurface(plain);
        if (entry.plain) {
            m_scaledBytes -= plainBytes;
            entry.bytes -= plainBytes;
        }
        entry.plain = nullptr;
    } else if (!entry.plain) {
        // Ownership passes to the entry here, so from now on DropScaled frees the surface.
        entry.plain = plain;
        entry.bytes += plainBytes;
        m_scaledBytes += plainBytes;
    }
    opaque = entry.opaque && (color >> 24) == 255u;
    return entry.handle;
}

SDL_Texture* RenderDevice::Upload(const std::shared_ptr<Texture>& texture, bool* opaque) {
    // The key is a bare pointer and keeps nothing alive; the entry's weak pointer tells whether
    // the address still means the same texture.
    auto found = m_uploadCache.find(texture.get());
    if (found == m_uploadCache.end()) found = m_spareUploads.Add(m_uploadCache, [&texture](const Texture*& k) { k = texture.get(); });
    auto& entry = found->second;
    const bool sameObject = !entry.texture.expired() && entry.texture.lock() == texture;
    // A hit needs the same object, version and size. Opacity is remembered with the upload, so a
    // hit does not scan the pixels.
    if (entry.handle && sameObject && entry.version == texture->version() && entry.width == texture->width() &&
        entry.height == texture->height()) {
        if (opaque) *opaque = entry.opaque;
        return entry.handle;
    }
    // A texture whose pixels changed but not its size keeps its handle and has the new pixels
    // written into it. A new size or another object needs a new SDL texture, as an SDL texture
    // cannot be resized.
    if (entry.handle && (!sameObject || entry.width != texture->width() || entry.height != texture->height())) {
        SDL_DestroyTexture(entry.handle);
        entry.handle = nullptr;
    }
    if (!entry.handle) {
        entry.handle = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, texture->width(), texture->height());
        if (!entry.handle) {
            Log::Error(std::string("[RenderDevice] Cannot create a texture: ") + SDL_GetError());
            m_spareUploads.Keep(m_uploadCache, found);
            return nullptr;
        }
        SDL_SetTextureBlendMode(entry.handle, SDL_BLENDMODE_BLEND);
    }
    SDL_SetTextureScaleMode(entry.handle, texture->filterMode == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    auto& packed = m_packed;
    // The pixels are repacked into the ARGB layout of the SDL texture, through a buffer kept
    // between uploads so that small pictures do not allocate each time.
    packed.resize(texture->pixels().size());
    std::transform(texture->pixels().begin(), texture->pixels().end(), packed.begin(), [](Color32 c) {
        return (std::uint32_t{c.a} << 24) | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | std::uint32_t{c.b};
    });
    SDL_UpdateTexture(entry.handle, nullptr, packed.data(), texture->width() * 4);
    // Kept for the next upload while small (texts, icons); a big picture's is let go.
    constexpr std::size_t kKeptPackedPixels = 512u * 512u;
    // Swapping with an empty vector gives the memory back, which clear or resize would not do. The
    // limit is 262,144 pixels, or 1 MiB.
    if (packed.capacity() > kKeptPackedPixels) std::vector<std::uint32_t>().swap(packed);
    entry.opaque = std::all_of(texture->pixels().begin(), texture->pixels().end(), [](Color32 c) { return c.a == 255; });
    if (opaque) *opaque = entry.opaque;
    entry.texture = texture;
    entry.version = texture->version();
    entry.width = texture->width();
    entry.height = texture->height();
    ++m_uploads;
    return entry.handle;
}

std::shared_ptr<Texture> RenderDevice::Derived(const std::shared_ptr<Texture>& source, std::string_view shader, float radius) {
    const bool gray = shader == Material::kGrayscaleShader;
    const bool blur = shader == Material::kBlurShader;
    // The radius is a whole number from 0 to 64, so 2.6 and 3.2 share one kept picture. The upper
    // end also bounds the cost of one blur and the number of variants a changing radius can leave
    // in m_derived.
    const int blurRadius = std::clamp(static_cast<int>(std::lround(radius)), 0, 64);
    // With nothing to derive the source itself comes back, so the caller can pass a null texture
    // or one with another shader. A blur of 0.4 rounds to 0 and counts as none.
    if (!source || (!gray && !(blur && blurRadius > 0))) return source;
    auto& entry = m_derived[{source.get(), std::string(shader), gray ? 0 : blurRadius}];
    // The source is compared through its weak pointer and version, because the key's address alone
    // could belong to a newer texture or to changed pixels.
    if (entry.result && entry.source.lock() == source && entry.version == source->version()) return entry.result;
    auto result = std::make_shared<Texture>(*source);
    if (gray) {
        for (auto& p : result->pixels()) {
            const auto l = static_cast<std::uint8_t>(std::lround(Luminance(p.r, p.g, p.b)));
            p = {l, l, l, p.a};
        }
    } else {
        Texture scratch(*source);
        for (int pass = 0; pass < 2; ++pass) {    // two box passes each way: close to a Gaussian
            // Each pass goes across into the scratch picture and then down into the result, since
            // BoxBlurPass cannot work in place. The second pass starts from the result of the
            // first.
            BoxBlurPass(pass == 0 ? *source : *result, scratch, blurRadius, true);
            BoxBlurPass(scratch, *result, blurRadius, false);
        }
    }
    result->MarkChanged();
    entry = {source, source->version(), result};
    return result;
}

void RenderDevice::WarnUnknownShader(const std::string& shader) {
    // insert reports whether the name was new, so a shader drawn each frame is logged once per
    // device.
    if (m_warnedShaders.insert(shader).second)
        Log::Warning("[RenderDevice] Unknown shader \"" + shader + "\"; drawing it as the default shader");
}

SDL_Texture* RenderDevice::TextTexture(const DrawCommand& command, int& width, int& height) {
    // Resolved before the key is built, so a command without a font shares its entries with one
    // that names the default font.
    std::shared_ptr<const UI::Font> font = command.font ? command.font : UI::Font::Default();
    const auto style = static_cast<UI::FontStyle>(command.fontStyle);
    // Looked up without copying the text; only a text not drawn lately is stored.
    const TextKeyView key{font.get(), command.text, command.fontSize, static_cast<int>(style)};
    auto it = m_textCache.find(key);
    if (it == m_textCache.end()) {
        it = m_spareTexts.Add(m_textCache, [&](TextKey& k) {
            std::get<0>(k) = font.get();
            std::get<1>(k).assign(command.text);   // into a kept node's text storage where there is one
            std::get<2>(k) = command.fontSize;
            std::get<3>(k) = static_cast<int>(style);
        });
    }
    auto& entry = it->second;
    // A new entry has no font, and that marks it as not yet rasterized. Testing the texture
    // instead would rasterize a text that gives no picture again at each draw. The entry then
    // holds the font, so the address in the key cannot pass to another font while the entry lives.
    if (!entry.font) {
        entry.texture = RasterizeText(*font, command.text, command.fontSize, style, m_spareTextTextures);
        entry.font = std::move(font);
    }
    entry.lastUse = m_frame;
    if (!entry.texture) return nullptr;
    width = entry.texture->width();
    height = entry.texture->height();
    return Upload(entry.texture);
}

// ---- drawing ----

void RenderDevice::Clear(const Color& color) {
    // Present compares this count with the one it last showed, so code that changes the frame has
    // to raise it.
    ++m_paints;
    // A clip left from earlier drawing would cut the fill of the limited area.
    SDL_RenderSetClipRect(m_renderer, nullptr);
    // Clearing replaces pixels, alpha included; with blending on, a translucent colour would mix
    // with the old frame. Blending is turned back on at the end because the solid fills in DrawOne
    // rely on it.
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m_renderer, Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a));
    if (m_limit) {
        const SDL_Rect area = Whole(*m_limit);
        SDL_RenderFillRect(m_renderer, &area);
    } else {
        SDL_RenderClear(m_renderer);
    }
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
}

void RenderDevice::LimitTo(std::optional<Rect> area) {
    // Grows the area to whole pixels, as Whole cuts fractions off: x 10.3 with width 5 becomes 10
    // to 16. The far edges are clamped to no less than the near ones, so an area outside the
    // target becomes empty and not negative. An empty optional lifts the limit.
    if (area) {
        const float x0 = std::clamp(std::floor(area->x), 0.0f, static_cast<float>(m_width));
        const float y0 = std::clamp(std::floor(area->y), 0.0f, static_cast<float>(m_height));
        const float x1 = std::clamp(std::ceil(area->x + area->width), x0, static_cast<float>(m_width));
        const float y1 = std::clamp(std::ceil(area->y + area->height), y0, static_cast<float>(m_height));
        area = Rect{x0, y0, x1 - x0, y1 - y0};
    }
    m_limit = area;
}

Rect RenderDevice::Covers(const DrawCommand& command) {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    const auto& d = command.destination;
    switch (command.kind) {
    case DrawCommand::Kind::Text: {
        int w = 0, h = 0;
        // A text's size is known only from its picture, so measuring goes through TextTexture,
        // which may rasterize and upload it. That work is not lost: drawing finds it in the cache.
        if (command.text.empty() || !TextTexture(command, w, h)) return {};
        x0 = d.x; y0 = d.y; x1 = d.x + static_cast<float>(w); y1 = d.y + static_cast<float>(h);
        break;
    }
    case DrawCommand::Kind::Triangles: {
        if (command.vertices.empty()) return {};
        x0 = x1 = command.vertices.front().position.x;
        y0 = y1 = command.vertices.front().position.y;
        for (const auto& v : command.vertices) {
            x0 = std::min(x0, v.position.x); x1 = std::max(x1, v.position.x);
            y0 = std::min(y0, v.position.y); y1 = std::max(y1, v.position.y);
        }
        break;
    }
    case DrawCommand::Kind::Quad:
        if (d.width <= 0 || d.height <= 0) return {};
        x0 = d.x; y0 = d.y; x1 = d.x + d.width; y1 = d.y + d.height;
        // A 100 x 20 quad at the origin, turned 90 degrees about its centre (50, 10), spans x 40
        // to 60 and y -40 to 60. The centre is given relative to the quad's corner, as SDL takes
        // it when drawing.
        if (command.rotation != 0.0f) {    // the rotated corners about the centre
            const float radians = command.rotation * 3.14159265f / 180.0f;
            const float c = std::cos(radians), s = std::sin(radians);
            const float cx = d.x + command.center.x, cy = d.y + command.center.y;
            // Seeded with the extremes, so that the first corner replaces both; seeding with the
            // unrotated box would keep area the turned quad has left.
            x0 = y0 = std::numeric_limits<float>::max();
            x1 = y1 = std::numeric_limits<float>::lowest();
            for (const auto& [px, py] : {std::pair{d.x, d.y}, {d.x + d.width, d.y}, {d.x, d.y + d.height}, {d.x + d.width, d.y + d.height}}) {
                const float rx = cx + (px - cx) * c - (py - cy) * s, ry = cy + (px - cx) * s + (py - cy) * c;
                x0 = std::min(x0, rx); x1 = std::max(x1, rx);
                y0 = std::min(y0, ry); y1 = std::max(y1, ry);
            }
        }
        break;
    }
    // A pixel more each way: rounding of positions and filtering at the edges.
    x0 = std::floor(x0) - 1; y0 = std::floor(y0) - 1; x1 = std::ceil(x1) + 1; y1 = std::ceil(y1) + 1;
    if (command.clip) {
        const SDL_Rect clip = ClipRect(*command.clip);
        x0 = std::max(x0, static_cast<float>(clip.x)); y0 = std::max(y0, static_cast<float>(clip.y));
        x1 = std::min(x1, static_cast<float>(clip.x + clip.w)); y1 = std::min(y1, static_cast<float>(clip.y + clip.h));
    }
    // Cut to the target last, after the margin was added. Callers can test the width alone for
    // "nothing", as an empty result has zero width and height.
    x0 = std::max(x0, 0.0f); y0 = std::max(y0, 0.0f);
    x1 = std::min(x1, static_cast<float>(m_width)); y1 = std::min(y1, static_cast<float>(m_height));
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

bool RenderDevice::CutsExactly(const DrawCommand& command) const {
    if (command.kind == DrawCommand::Kind::Text) return true;    // glyphs are copied at their own size
    if (command.kind != DrawCommand::Kind::Quad || command.rotation != 0.0f) return false;
    // With a texture taken from the material the conditional makes a temporary shared pointer;
    // binding it to a const reference keeps it alive to the end of the function.
    const auto& texture = command.texture ? command.texture : (command.material ? command.material->GetTexture("_MainTex") : nullptr);
    if (!texture) return true;    // a solid fill
    const SDL_Rect dst = Snapped(command.destination);
    // The kept picture is made for the whole destination, so a clip selects pixels from it and
    // does not change how it was scaled.
    if (m_software && KeepableSize(dst)) return true;    // copied from its kept scaled picture
    if (command.flipX || command.flipY) return false;
    // A derived picture (grayscale, blur) has its source's size.
    const bool hasSource = command.source.width > 0 && command.source.height > 0;
    const int sw = hasSource ? std::max(1, static_cast<int>(command.source.width)) : texture->width();
    const int sh = hasSource ? std::max(1, static_cast<int>(command.source.height)) : texture->height();
    // With neither a kept picture nor a flip, the cut is exact when one source pixel lands on one
    // target pixel; otherwise the stretching is left to the renderer.
    return dst.w == sw && dst.h == sh;
}

bool RenderDevice::Hides(const DrawCommand& command, const Rect& area) {
    // False here means "not known to hide". A material rules it out, since its colours and shader
    // can change the result. Alpha is judged as the byte that will be drawn: 0.999 rounds to 255
    // and counts as opaque.
    if (command.kind != DrawCommand::Kind::Quad || command.rotation != 0.0f || command.material || Byte(command.color.a) != 255) return false;
    const SDL_Rect dst = Snapped(command.destination);
    const SDL_Rect want = Whole(area);
    const auto contains = [&](const SDL_Rect& r) {
        return r.x <= want.x && r.y <= want.y && r.x + r.w >= want.x + want.w && r.y + r.h >= want.y + want.h;
    };
    // The clip must contain the area too: a large opaque quad seen through a small clip still
    // leaves the rest of the area visible.
    if (!contains(dst) || (command.clip && !contains(ClipRect(*command.clip)))) return false;
    const auto& texture = command.texture;
    if (!texture) return true;    // an opaque fill
    const Rect s = command.source.width > 0 && command.source.height > 0
                       ? command.source
                       : Rect{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    const SDL_Rect src{static_cast<int>(s.x), static_cast<int>(s.y), std::max(1, static_cast<int>(s.width)), std::max(1, static_cast<int>(s.height))};
    if (m_software && KeepableSize(dst)) {
        // Looks without creating, so the answer stays false until DrawOne has made the scaled
        // picture, and for one drawn at its own size, which has no entry. The key must be built
        // just as DrawOne builds it, or nothing is ever found.
        const auto it = m_scaled.find(ScaledKey{texture.get(), src.x, src.y, src.w, src.h, dst.w, dst.h,
                                                texture->filterMode == FilterMode::Point, command.flipX, command.flipY});
        return it != m_scaled.end() && it->second.handle && it->second.opaque && it->second.version == texture->version() &&
               it->second.texture.lock() == texture;
    }
    return false;
}

void RenderDevice::Draw(const DrawList& list, std::size_t first) {
    ++m_paints;
    const auto& commands = list.commands();
    // Commands are drawn in list order, so later ones land on top; those before "first" are
    // skipped.
    for (std::size_t i = first; i < commands.size(); ++i) DrawOne(commands[i]);
    SDL_RenderSetClipRect(m_renderer, nullptr);
}

void RenderDevice::DrawOne(const DrawCommand& command) {
    if (command.clip || m_limit) {
        SDL_Rect clip = command.clip ? ClipRect(*command.clip) : Whole(*m_limit);
        if (command.clip && m_limit) {
            const SDL_Rect limit = Whole(*m_limit);
            SDL_Rect both{};
            // No overlap between clip and limit means that no pixel can change, so the command
            // ends before any texture work.
            if (!SDL_IntersectRect(&clip, &limit, &both)) return;
            clip = both;
        }
        if (clip.w <= 0 || clip.h <= 0) return;
        if (m_limit) {    // wholly outside the limit: nothing to draw
            // Covers is generous by a pixel, so a command that just touches the area is still
            // drawn. The test is made only under a limit, where many commands can be expected to
            // fall outside.
            const Rect covered = Covers(command);
            const SDL_Rect area = Whole(covered);
            if (covered.width <= 0 || !SDL_HasIntersection(&area, &clip)) return;
        }
        SDL_RenderSetClipRect(m_renderer, &clip);
    } else {
        SDL_RenderSetClipRect(m_renderer, nullptr);
    }

    // The material: its shader picks the derived texture, its colours multiply.
    Color color = command.color;
    // A copy of the pointer and not a reference, because the material may replace it with its own
    // or a derived texture, which has to stay alive through the draw.
    std::shared_ptr<Texture> texture = command.texture;
    std::string_view shader = Material::kDefaultShader;
    if (const auto* material = command.material.get()) {
        shader = material->shader;
        const bool known = shader == Material::kDefaultShader || shader == Material::kTintedShader ||
                           shader == Material::kGrayscaleShader || shader == Material::kBlurShader;
        if (!known) {
            WarnUnknownShader(material->shader);
            shader = Material::kDefaultShader;
        }
        if (auto c = material->GetColor("_Color")) color = Multiply(color, *c);
        if (shader == Material::kTintedShader || shader == Material::kBlurShader) {
            if (auto m = material->GetColor("_MultiplyColor")) color = Multiply(color, *m);
        }
        // The command's own texture wins over the material's, and triangles never take "_MainTex":
        // without a texture of their own they are drawn in vertex colours.
        if (!texture && command.kind == DrawCommand::Kind::Quad) texture = material->GetTexture("_MainTex");
        // Blur strength: "_Radius" pixels, or the "_Size" other blur materials are written with.
        const float radius = material->GetFloat("_Radius").value_or(material->GetFloat("_Size").value_or(0.0f));
        texture = Derived(texture, shader, radius);
    }
    if (shader == Material::kGrayscaleShader) {
        // The tint is made gray as well, or it would colour the gray picture again: a pure red
        // tint becomes 0.299 in each channel.
        const float l = Luminance(color.r, color.g, color.b);
        color = {l, l, l, color.a};
    }
    // Tested after the material's colours are multiplied in, since any of them can bring the alpha
    // to zero.
    if (color.a <= 0.0f) return;

    if (command.kind == DrawCommand::Kind::Text) {
        int w = 0, h = 0;
        SDL_Texture* handle = TextTexture(command, w, h);
        if (!handle) return;
        // One text picture serves commands of different colours, so the colour is not in the cache
        // key and is set again for each draw. The destination gives just the position; the size is
        // that of the picture.
        SDL_SetTextureColorMod(handle, Byte(color.r), Byte(color.g), Byte(color.b));
        SDL_SetTextureAlphaMod(handle, Byte(color.a));
        const SDL_FRect dst{command.destination.x, command.destination.y, static_cast<float>(w), static_cast<float>(h)};
        SDL_RenderCopyF(m_renderer, handle, nullptr, &dst);
        return;
    }

    if (command.kind == DrawCommand::Kind::Triangles) {
        SDL_Texture* handle = texture ? Upload(texture) : nullptr;
        if (handle) {
            // The handle may still carry the colour of an earlier command; here the vertices bring
            // the colour, so it is reset to white.
            SDL_SetTextureColorMod(handle, 255, 255, 255);
            SDL_SetTextureAlphaMod(handle, 255);
        }
        auto& vertices = m_vertices;   // kept between commands, capacity kept
        vertices.clear();
        vertices.reserve(command.vertices.size());
        for (const auto& v : command.vertices) {
            Color c = Multiply(v.color, color);
            // The product with a coloured vertex can be coloured again even when the tint is gray,
            // so the luminance is taken once more.
            if (shader == Material::kGrayscaleShader) {
                const float l = Luminance(c.r, c.g, c.b);
                c = {l, l, l, c.a};
            }
            vertices.push_back({{v.position.x, v.position.y}, {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}, {v.uv.x, v.uv.y}});
        }
        // Rounds down to whole triangles: 8 vertices draw two triangles and leave the last 2 out.
        SDL_RenderGeometry(m_renderer, handle, vertices.data(), static_cast<int>(vertices.size() / 3 * 3), nullptr, 0);
        return;
    }

    const auto& d = command.destination;
    if (d.width <= 0 || d.height <= 0) return;
    if (!texture && command.rotation == 0.0f) {
        SDL_SetRenderDrawColor(m_renderer, Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a));
        const SDL_Rect dst = Snapped(d);
        SDL_RenderFillRect(m_renderer, &dst);
        return;
    }
    // SDL's rectangle fill cannot turn, so a rotated solid quad is drawn as one white pixel,
    // stretched and coloured. The pixel is made once and kept.
    if (!texture) {
        if (!m_white) m_white = std::make_shared<Texture>(1, 1, Color32{255, 255, 255, 255});
        texture = m_white;
    }
    bool opaque = false;
    SDL_Texture* handle = Upload(texture, &opaque);
    if (!handle) return;
    SDL_SetTextureColorMod(handle, Byte(color.r), Byte(color.g), Byte(color.b));
    SDL_SetTextureAlphaMod(handle, Byte(color.a));
    // Opaque pictures drawn at full alpha replace what is below: no blending needed.
    SDL_SetTextureBlendMode(handle, opaque && Byte(color.a) == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    // A texture derived from the command's own (grayscale, blur) has its layout: the sprite's
    // rectangle still picks the part of the sheet to draw.
    const bool commandLayout = texture == command.texture || (command.texture && texture->width() == command.texture->width() &&
                                                              texture->height() == command.texture->height());
    // A "_MainTex" picture drawn by a command without a texture fails the layout test, so it is
    // drawn whole and the command's source rectangle is ignored.
    const Rect s = command.source.width > 0 && command.source.height > 0 && commandLayout
                       ? command.source
                       : Rect{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    const SDL_Rect src{static_cast<int>(s.x), static_cast<int>(s.y), std::max(1, static_cast<int>(s.width)), std::max(1, static_cast<int>(s.height))};
    const SDL_FRect dst{d.x, d.y, d.width, d.height};
    const int flip = (command.flipX ? SDL_FLIP_HORIZONTAL : 0) | (command.flipY ? SDL_FLIP_VERTICAL : 0);
    if (command.rotation == 0.0f && m_software) {
        const SDL_Rect snapped = Snapped(d);
        // The source rectangle within the texture, as SDL would take it.
        SDL_Rect inside{};
        const SDL_Rect whole{0, 0, texture->width(), texture->height()};
        if (!SDL_IntersectRect(&src, &whole, &inside)) return;
        // Wholly outside the target or its clip: nothing to draw.
        SDL_Rect visible{0, 0, m_width, m_height};
        if (command.clip) {
            const SDL_Rect clip = ClipRect(*command.clip);
            // Narrows the visible area in place, so the next test covers both the target and the
            // clip. Without it a scaled picture would be made and kept for something off the
            // screen.
            if (!SDL_IntersectRect(&clip, &visible, &visible)) return;
        }
        if (!SDL_HasIntersection(&snapped, &visible)) return;
        // A kept picture pays off only where there is scaling or flipping to save. The source must
        // lie wholly inside the texture because Scaled reads it unchecked; a rectangle that sticks
        // out is left to SDL's own copy.
        if ((snapped.w != inside.w || snapped.h != inside.h || flip != 0) && KeepableSize(snapped) && inside.w == src.w && inside.h == src.h) {
            const ScaledKey key{texture.get(), src.x, src.y, src.w, src.h, snapped.w, snapped.h,
                                texture->filterMode == FilterMode::Point, command.flipX, command.flipY};
            const std::uint32_t bytes = std::uint32_t{Byte(color.r)} | (std::uint32_t{Byte(color.g)} << 8) |
                                        (std::uint32_t{Byte(color.b)} << 16) | (std::uint32_t{Byte(color.a)} << 24);
            bool keptOpaque = false;
            // On null control falls through to the copies below, so a failure to keep the picture
            // costs speed and not the picture.
            if (SDL_Texture* kept = Scaled(texture, key, bytes, keptOpaque)) {
                // The colour is already in the pixels; a colour left on the texture would be
                // multiplied in a second time.
                SDL_SetTextureColorMod(kept, 255, 255, 255);
                SDL_SetTextureAlphaMod(kept, 255);
                SDL_SetTextureBlendMode(kept, keptOpaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                SDL_RenderCopy(m_renderer, kept, nullptr, &snapped);
                return;
            }
        }
    }
    // Upright pictures land on whole pixels, so neighbours meet; turned or flipped ones keep their
    // fractional position, and SDL turns them about the given centre.
    if (command.rotation == 0.0f && flip == 0) {
        const SDL_Rect snapped = Snapped(d);
        SDL_RenderCopy(m_renderer, handle, &src, &snapped);
    } else {
        const SDL_FPoint center{command.center.x, command.center.y};
        SDL_RenderCopyExF(m_renderer, handle, &src, &dst, command.rotation, &center, static_cast<SDL_RendererFlip>(flip));
    }
}

// ---- presenting and read-back ----

void RenderDevice::Present() {
    if (!m_window) return;
    if (m_frameTexture) {
        // The frame is sent to the window's texture only if something was painted since the last
        // time. Presenting an unchanged frame again just repeats the scaled copy.
        if (m_framePaints != m_paints) {
            SDL_UpdateTexture(m_frameTexture, nullptr, m_surface->pixels, m_surface->pitch);
            m_framePaints = m_paints;
        }
        // The window is cleared to black each time, because after a present SDL does not promise
        // what the back buffer holds, and a window of another shape than the logical size has bars
        // beside the picture.
        SDL_SetRenderDrawColor(m_window, 0, 0, 0, 255);
        SDL_RenderClear(m_window);
        SDL_RenderCopy(m_window, m_frameTexture, nullptr, nullptr);
    }
    SDL_RenderPresent(m_window);
}

std::shared_ptr<Texture> RenderDevice::ReadPixels() const {
    int w = m_width;
    int h = m_height;
    if (!m_surface) SDL_GetRendererOutputSize(m_renderer, &w, &h);    // a window drawn straight: what it shows
    auto out = std::make_shared<Texture>(w, h);
    // The format names the byte order red, green, blue, alpha whatever the machine's endianness,
    // and rows follow each other without padding, four bytes to a pixel.
    SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, out->pixels().data(), w * 4);
    out->MarkChanged();
    return out;
}

} // namespace Engine
