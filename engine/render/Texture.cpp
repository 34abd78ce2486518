/*
 * Holds an RGBA image in memory, with pixel access, filtered sampling, resizing, and image loading
 * and PNG encoding. Pixels are stored row by row from the top, and both dimensions are at least 1,
 * which the clamping and wrapping code needs. Sample picks a filter, and both filters read through
 * GetWrappedPixel32, which applies the wrap mode. The editing methods raise m_version when they
 * change pixels, so a holder can tell its copy is stale. Loading runs from LoadResource through
 * LoadFromFile to LoadFromMemory, which does the decoding.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>
#include <SDL_image.h>
#include <png.h>

#include "engine/platform/FileUtil.h"
#include "engine/platform/Log.h"
#include "engine/resources/Resources.h"

namespace Engine {

namespace {

// Clamps first, then rounds to nearest: 0.5 gives 127.5 and so 128, and 1.7 gives 255.
std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// The lower bound of 1 keeps m_width - 1 from going negative and the modulo in GetWrappedPixel32
// from dividing by zero.
int ClampDimension(int v) { return std::clamp(v, 1, Texture::kMaxDimension); }

// Expects t in 0..1, as the bilinear fractions are; the result is cast to a byte without clamping.
Color32 Lerp(Color32 a, Color32 b, float t) {
    const auto mix = [t](std::uint8_t x, std::uint8_t y) {
        return static_cast<std::uint8_t>(std::lround(static_cast<float>(x) + (static_cast<float>(y) - static_cast<float>(x)) * t));
    };
    return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), mix(a.a, b.a)};
}

} // namespace

Color32 Color32::FromColor(const Color& c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

Color Color32::ToColor() const {
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
            static_cast<float>(a) / 255.0f};
}

Texture::Texture(int width, int height, Color32 fill)
    : m_width(ClampDimension(width)), m_height(ClampDimension(height)),
      m_pixels(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height), fill) {}

// Coordinates outside read the nearest edge pixel, which is also how sampling gets its clamp
// behaviour.
Color32 Texture::GetPixel32(int x, int y) const {
    x = std::clamp(x, 0, m_width - 1);
    y = std::clamp(y, 0, m_height - 1);
    return m_pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x)];
}

void Texture::SetPixel32(int x, int y, Color32 color) {
    // Unlike reads, writes outside are dropped instead of moved to the edge, and they leave the
    // version alone.
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
    m_pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x)] = color;
    ++m_version;
}

Color32 Texture::Sample(float u, float v) const {
    return filterMode == FilterMode::Point ? SamplePoint(u, v) : SampleBilinear(u, v);
}

Color32 Texture::GetWrappedPixel32(int x, int y) const {
    if (wrapMode == TextureWrapMode::Repeat) {
        x %= m_width;
        // In C++ the remainder keeps the sign of x, so with width 4, x -1 stays -1 and becomes 3
        // here.
        if (x < 0) x += m_width;
        y %= m_height;
        if (y < 0) y += m_height;
    }
    return GetPixel32(x, y);
}

Color32 Texture::SamplePoint(float u, float v) const {
    // floor, not a plain cast, because a cast rounds toward zero: -0.3 must land on texel -1 to
    // wrap or clamp properly, not on texel 0.
    const int x = static_cast<int>(std::floor(u * static_cast<float>(m_width)));
    const int y = static_cast<int>(std::floor(v * static_cast<float>(m_height)));
    return GetWrappedPixel32(x, y);
}

// With width 4, u 0.5 gives fx 1.5, an even blend of texels 1 and 2. At u 0, fx is -0.5, so texel
// -1 takes part: clamped it is texel 0 again, repeated it is texel 3.
Color32 Texture::SampleBilinear(float u, float v) const {
    // Texel centres sit at (i + 0.5) / size; between them the four neighbours blend.
    const float fx = u * static_cast<float>(m_width) - 0.5f;
    const float fy = v * static_cast<float>(m_height) - 0.5f;
    const int x0 = static_cast<int>(std::floor(fx));
    const int y0 = static_cast<int>(std::floor(fy));
    const float tx = fx - static_cast<float>(x0);
    const float ty = fy - static_cast<float>(y0);
    const Color32 top = Lerp(GetWrappedPixel32(x0, y0), GetWrappedPixel32(x0 + 1, y0), tx);
    const Color32 bottom = Lerp(GetWrappedPixel32(x0, y0 + 1), GetWrappedPixel32(x0 + 1, y0 + 1), tx);
    return Lerp(top, bottom, ty);
}

void Texture::Fill(Color32 color) {
    std::fill(m_pixels.begin(), m_pixels.end(), color);
    ++m_version;
}

// Resamples through Sample, so the current filter and wrap modes shape the result. Bilinear reads
// four neighbours per new pixel however large the reduction: going from 8 wide to 2, the first
// pixel has u 0.25 and fx 1.5, so it blends texels 1 and 2 while 0 and 3 add nothing.
void Texture::Resize(int width, int height) {
    width = ClampDimension(width);
    height = ClampDimension(height);
    // Compared after clamping, so a request that clamps to the present size changes neither pixels
    // nor version.
    if (width == m_width && height == m_height) return;
    std::vector<Color32> resized(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(height);
        for (int x = 0; x < width; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(width);
            resized[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] = Sample(u, v);
        }
    }
    // The members change only after the loop, because Sample reads the old size and pixels until
    // then.
    m_width = width;
    m_height = height;
    m_pixels = std::move(resized);
    ++m_version;
}

std::shared_ptr<Texture> Texture::LoadFromMemory(std::span<const std::uint8_t> bytes, std::string* error) {
    const auto fail = [error](std::string message) -> std::shared_ptr<Texture> {
        if (error) *error = std::move(message);
        return nullptr;
    };
    if (bytes.empty()) return fail("no image data");
    // This check also comes before the size is narrowed to int for SDL.
    if (bytes.size() > kMaxFileBytes) return fail("the image data is larger than " + std::to_string(kMaxFileBytes) + " bytes");
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!stream) return fail(SDL_GetError());
    // The 1 makes SDL_image close the stream, on failure too, so it is not freed here.
    SDL_Surface* decoded = IMG_Load_RW(stream, 1);
    if (!decoded) return fail(std::string("cannot decode the image: ") + IMG_GetError());
    // Oversized images are refused before a Texture is made: its constructor would clamp the size,
    // and the copy below, indexed by the decoded width, would no longer match the buffer.
    if (decoded->w <= 0 || decoded->h <= 0 || decoded->w > kMaxDimension || decoded->h > kMaxDimension) {
        const std::string size = std::to_string(decoded->w) + "x" + std::to_string(decoded->h);
        SDL_FreeSurface(decoded);
        return fail("the image is " + size + ", outside 1.." + std::to_string(kMaxDimension));
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(decoded);
    if (!rgba) return fail(SDL_GetError());
    auto texture = std::make_shared<Texture>(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    const auto* rows = static_cast<const std::uint8_t*>(rgba->pixels);
    for (int y = 0; y < rgba->h; ++y) {
        // pitch is the row length in bytes and may include padding, so rows cannot be copied as
        // one block.
        const std::uint8_t* row = rows + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            texture->m_pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(rgba->w) + static_cast<std::size_t>(x)] = {
                row[x * 4], row[x * 4 + 1], row[x * 4 + 2], row[x * 4 + 3]};
        }
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    // Data from memory starts out repeating; LoadFromFile sets clamping afterwards.
    texture->wrapMode = TextureWrapMode::Repeat;
    return texture;
}

std::shared_ptr<Texture> Texture::LoadFromFile(const std::filesystem::path& path, std::string* error) {
    std::string readError;
    const auto bytes = FileUtil::ReadFile(path, kMaxFileBytes, &readError);
    if (!bytes) {
        if (error) *error = readError.empty() ? "cannot read " + path.string() : readError;
        return nullptr;
    }
    auto texture = LoadFromMemory({reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()}, error);
    if (texture) {
        // The file name without folder or extension, so "Art/Icons.png" becomes "Icons".
        // Sprite::Create passes it on to the sprite.
        texture->name = path.stem().string();
        texture->wrapMode = TextureWrapMode::Clamp;
    }
    return texture;
}

std::vector<std::uint8_t> Texture::EncodeToPng() const {
    // The pixel vector is handed to libpng as raw RGBA bytes, which needs Color32 to be exactly
    // four bytes.
    static_assert(sizeof(Color32) == 4);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(m_width);
    image.height = static_cast<png_uint_32>(m_height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With no buffer, this call only works out the size needed. A row stride of 0 tells libpng
    // that the rows are tightly packed.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, m_pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return {};
    }
    std::vector<std::uint8_t> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, m_pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return {};
    }
    // The second call sets size to the bytes actually written, so the buffer is cut to that.
    out.resize(size);
    return out;
}

bool Texture::SavePng(const std::filesystem::path& path, std::string* error) const {
    const auto png = EncodeToPng();
    // An empty result is how EncodeToPng reports failure; returning here leaves the target path
    // untouched.
    if (png.empty()) {
        if (error) *error = "cannot encode the image as PNG";
        return false;
    }
    return FileUtil::WriteFileAtomically(path, {reinterpret_cast<const char*>(png.data()), png.size()}, error);
}

std::shared_ptr<Texture> Texture::LoadResource(std::string_view path) {
    const auto file = Resources::FindFile(path, {".png", ".jpg", ".jpeg"});
    // A missing file gives null without a message, while a file that is found but cannot be loaded
    // is logged below.
    if (file.empty()) return nullptr;
    std::string error;
    auto texture = LoadFromFile(file, &error);
    if (!texture) {
        Log::Error("[Texture] Cannot load \"" + std::string(path) + "\": " + error);
        return nullptr;
    }
    return texture;
}

} // namespace Engine
