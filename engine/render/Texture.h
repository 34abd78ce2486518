#pragma once
// Texture: an RGBA image kept on the CPU side. Pixels are read and written
// directly; the renderer uploads (or, in software, samples) the pixels when it
// draws, and notices changes through version(). Row 0 is the top of the image.
// PNG and JPEG files are read through SDL2_image, PNG written through it.
// Main thread only; a texture shared by sprites and atlases is one object.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/resources/HideFlags.h"
#include "engine/scene/Math.h"

namespace Engine {

struct Color32 {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;

    friend constexpr bool operator==(const Color32&, const Color32&) = default;
    static Color32 FromColor(const Color& c);                       // clamped to 0..1, rounded
    Color ToColor() const;
};

enum class FilterMode {
    Point,      // nearest texel
    Bilinear,   // blend of the four nearest texels
};

// What sampling does beyond the edge: Repeat wraps around to the opposite edge (so a
// bilinear sample at the edge blends with the far side), Clamp stays on the edge texel.
enum class TextureWrapMode {
    Repeat,
    Clamp,
};

class Texture {
public:
    static constexpr int kMaxDimension = 8192;                      // larger images are refused
    static constexpr std::size_t kMaxFileBytes = 64u * 1024u * 1024u;

    Texture(int width, int height, Color32 fill = {});              // sizes clamped to 1..kMaxDimension

    int width() const { return m_width; }
    int height() const { return m_height; }
    std::string name;
    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Clamp;              // decoded bytes repeat, resources art clamps
    HideFlags hideFlags = HideFlags::None;

    Color32 GetPixel32(int x, int y) const;                         // coordinates clamped to the edge
    Color32 GetWrappedPixel32(int x, int y) const;                  // coordinates by wrapMode
    void SetPixel32(int x, int y, Color32 color);                   // outside the image: ignored
    Color GetPixel(int x, int y) const { return GetPixel32(x, y).ToColor(); }
    void SetPixel(int x, int y, const Color& color) { SetPixel32(x, y, Color32::FromColor(color)); }
    Color32 Sample(float u, float v) const;                         // u, v in 0..1 (texel centres), by filterMode
    Color32 SamplePoint(float u, float v) const;
    Color32 SampleBilinear(float u, float v) const;
    void Fill(Color32 color);
    void Resize(int width, int height);                             // rescales the contents with filterMode

    std::span<Color32> pixels() { return m_pixels; }                // row-major, top row first; call MarkChanged after writing
    std::span<const Color32> pixels() const { return m_pixels; }
    void MarkChanged() { ++m_version; }
    std::uint64_t version() const { return m_version; }             // bumps on every change

    // Files and bytes. Loading fails (null, error set) for unreadable, oversized or undecodable input.
    // A texture decoded from bytes repeats, as the platform's decoder leaves it; one read from a
    // file or the resources folder clamps, as imported art does.
    static std::shared_ptr<Texture> LoadFromMemory(std::span<const std::uint8_t> bytes, std::string* error = nullptr);
    static std::shared_ptr<Texture> LoadFromFile(const std::filesystem::path& path, std::string* error = nullptr);
    std::vector<std::uint8_t> EncodeToPng() const;                  // empty on failure
    bool SavePng(const std::filesystem::path& path, std::string* error = nullptr) const;   // replaced atomically

    // Resources: the .png/.jpg/.jpeg file at a resources path.
    static std::shared_ptr<Texture> LoadResource(std::string_view path);

private:
    int m_width;
    int m_height;
    std::vector<Color32> m_pixels;
    std::uint64_t m_version = 0;
};

} // namespace Engine
